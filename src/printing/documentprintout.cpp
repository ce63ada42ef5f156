/*
 * Carries a printout from its data to the report host: output fetches the template, checks the
 * parties, lets a callback fill the report and the tables, then hands the report over under a file
 * name built from the number and the buyer. The set helpers write named variables into the report,
 * and the fill helpers turn lines, VAT rates and parties into rows of the host's tables. The
 * instance helpers read m_data, which the constructor takes over. output stops when there is no
 * item list, and some helpers rely on that check.
 */
#include "documentprintout.h"

#include "report.h"
#include "reportdataset.h"

#include <documents/idocumentitems.h>
#include <documents/iitem.h>
#include <documents/currency.h>
#include <documents/vatrates.h>
#include <frame/dateconversions.h>
#include <frame/numbertemplates.h>
#include <frame/textconversions.h>

#include <documents/printlanguagetexts.h>

#include <QRegularExpression>

#include <iterator>

DocumentPrintout::DocumentPrintout(PrintoutData data)
    : m_data(std::move(data))
{
}

DocumentPrintout::~DocumentPrintout() = default;

QString DocumentPrintout::fileName(const QString &prefix, const QString &number,
                                   const QString &company)
{
    // The cut comes last and covers the whole name, so a long company name is shortened before the
    // prefix or the number loses anything.
    return leftText(prefix + slashesToUnderscores(number) + QLatin1Char('_')
                            + documentNumberToFileName(company),
                    100);
}

DocumentPrintout::Result DocumentPrintout::output(
        int mode, int templateIndex, const QString &prefix,
        const std::function<void(Report &, TFormReports &)> &fill)
{
    TFormReports *host = getFormReports();
    // The item list is checked before the callback runs, because helpers such as
    // setConversionVariables dereference it unchecked.
    if (!host || !m_data.items)
        return {false, QString()};
    std::unique_ptr<Report> report = host->getReport(templateIndex);
    if (!report)
        return {false, QString()};
    // The seller is checked first, and a failure skips the buyer check. Both come before fill, so
    // a missing party stops the printout while the report and the host's tables are not yet
    // filled.
    if (!sellerFound() || !buyerFound(true))
        return {false, QString()};
    fill(*report, *host);
    report->setDocumentTitle(m_data.number);
    // The report stays owned by this function: outputReport gets a bare pointer, and the report is
    // destroyed on return.
    return host->outputReport(mode, report.get(),
                              fileName(prefix, m_data.number, m_data.buyer.company));
}

bool DocumentPrintout::grossBasis() const
{
    // A missing item list counts as the net basis, as does a calculation basis other than 1.
    return m_data.items && m_data.items->calculationBasis() == 1;
}

void DocumentPrintout::pricesOfBasis(bool grossBasis, bool &netPrice, bool &grossPrice)
{
    // A layout that shows neither price keeps showing neither. Net true with gross false becomes
    // net false with gross true, so a price that was shown keeps a column.
    if (grossBasis && (netPrice || grossPrice)) {
        netPrice = false;
        grossPrice = true;
    }
}

void DocumentPrintout::pricesOfBasis(Report &report) const
{
    ReportObject *netPrice = report.findObject(QStringLiteral("lblCenaNetto"));
    ReportObject *grossPrice = report.findObject(QStringLiteral("lblCenaBrutto"));
    // The visible flags go in by reference, so the template's captions change directly. With only
    // one caption found nothing is altered, since hiding net without a gross caption would leave
    // no price heading.
    if (netPrice && grossPrice)
        pricesOfBasis(grossBasis(), netPrice->visible, grossPrice->visible);
}

void DocumentPrintout::priceOfBasis(Report &report, const char *caption, const char *cell,
                                    const QString &grossCaption) const
{
    const bool gross = grossBasis();
    // Set on both bases, before the early return, so the variable exists for the layout's hooks
    // either way.
    report.setVariable(QStringLiteral("bCenaBrutto"), gross);
    if (!gross)
        return;
    // The field the cell reads, in the dataset it reads: [pozycje."NETTO_JEDN"].
    static const QRegularExpression field(QStringLiteral("\\[(\\w+)\\.\"[^\"]+\"\\]"));
    // The captured dataset name is kept and only the field is swapped: [pozycje."NETTO_JEDN"]
    // becomes [pozycje."BRUTTO_JEDN"], and a cell that reads Items goes on reading Items. Text
    // around the brackets stays as it is.
    if (ReportObject *price = report.findObject(QLatin1String(cell)))
        price->text.replace(field, QStringLiteral("[\\1.\"BRUTTO_JEDN\"]"));
    if (ReportObject *title = report.findObject(QLatin1String(caption)))
        title->text = grossCaption;
}

bool DocumentPrintout::sellerFound() const
{
    // A check that was not supplied counts as passed, so a printout without the callback is not
    // stopped here.
    return !m_data.sellerExists || m_data.sellerExists(true);
}

bool DocumentPrintout::buyerFound(bool report) const
{
    return !m_data.buyerExists || m_data.buyerExists(report);
}

QString DocumentPrintout::currencyWord() const
{
    // Lines that were never given a currency are in zloty.
    const QString code = m_data.items ? m_data.items->getCurrency().getCode(true) : QString();
    return code.isEmpty() ? QStringLiteral("zł") : code;
}

QString DocumentPrintout::inWords(double amount, const QString &currencyWord)
{
    return amountInWords(amount, 0, currencyWord);
}

void DocumentPrintout::setText(Report &report, const char *name, const QString &value)
{
    // Text goes through quoteReportText, unlike the numbers and flags that callers set directly.
    // The name is read as Latin-1, not UTF-8, so plain ASCII names are the ones to pass.
    report.setVariable(QString::fromLatin1(name), quoteReportText(value));
}

void DocumentPrintout::setPartyVariables(Report &report) const
{
    setText(report, "sBoldNaglSprzedawca", m_data.seller.displayName);
    setText(report, "sNaglSprzedawca", m_data.seller.documentText);
    setText(report, "sBoldNaglKontrahent", m_data.buyer.displayName);
    setText(report, "sNaglKontrahent", m_data.buyer.documentText);
    setText(report, "sBoldNaglOdbiorca", m_data.receiver.displayName);
    setText(report, "sNaglOdbiorca", m_data.receiver.documentText);
    report.setVariable(QStringLiteral("bOdbiorca"), m_data.receiver.isDefined());
}

void DocumentPrintout::setSignatureVariables(Report &report) const
{
    const PrintoutHeader &header = m_data.header;
    report.setVariable(QStringLiteral("iUwagi"), m_data.signature.remarksType);
    setText(report, "sUwagi", m_data.signature.remarks);
    setText(report, "sDodatkowy", header.additional);
    setText(report, "sSprzedawca", m_data.signature.issuer);
    setText(report, "sKontrahent", m_data.signature.receiver);
    report.setVariable(QStringLiteral("bKontrahent"), m_data.signature.buyerSignature);
    report.setVariable(QStringLiteral("bPodpis"), m_data.seller.signaturePrinted);
}

void DocumentPrintout::setBankAccountVariables(Report &report, bool secondAccount) const
{
    setText(report, "sKonto", m_data.account);
    // When the second account is not wanted, sKonto2 is left unset and not set to an empty text.
    if (secondAccount)
        setText(report, "sKonto2", m_data.account2);
}

void DocumentPrintout::setNumber(Report &report, int language) const
{
    static const char *const numberWords[] = {"nr ", "No. ", "Nr. ", "č. ", "N° ", "č. "};
    // The array has six words, so 0 to 5 are accepted, and -1 or 6 falls back to entry 0, giving
    // "nr 5/2017". The limit comes from the array's size, so an added word widens the range by
    // itself.
    const bool known = language >= 0 && language < int(std::size(numberWords));
    setText(report, "sNumer",
            QString::fromUtf8(numberWords[known ? language : 0]) + m_data.number);
}

void DocumentPrintout::setHeadingVariables(Report &report) const
{
    const PrintoutHeader &header = m_data.header;
    report.setVariable(QStringLiteral("bLogo"), m_data.seller.logoPrinted);
    // Language 0 gives the Polish word. A printout that numbers in another language has to call
    // setNumber itself after this, since both write sNumer.
    setNumber(report, 0);
    setText(report, "dDataWystawienia", formatDatePl(header.issueDate));
    setText(report, "sDataWykonaniaUsl", header.saleDateText);
    setText(report, "sDataPlatnosci", header.paymentTermText);
    setText(report, "sMiejsce", header.place);
    setText(report, "sForma", header.paymentForm);
}

bool DocumentPrintout::setConversionVariables(Report &report, double netPln, double vatPln,
                                              double grossPln) const
{
    const currency &money = m_data.items->getCurrency();
    // PLN gives false even with printRate set. The rate text and the PLN amounts are then left
    // unset, so a template has to test bPrzelicz before it reads them.
    const bool converted = money.getCode() != QLatin1String("PLN") && money.printRate();
    report.setVariable(QStringLiteral("bPrzelicz"), converted);
    if (converted) {
        setText(report, "sKurs", money.describe());
        report.setVariable(QStringLiteral("sNettoP"), netPln);
        report.setVariable(QStringLiteral("sVATP"), vatPln);
        report.setVariable(QStringLiteral("sBruttoP"), grossPln);
    }
    return converted;
}

void DocumentPrintout::placeVatCaption(Report &report, bool visible, bool placed, bool late)
{
    if (ReportObject *vat = report.findObject(QStringLiteral("lblVAT"))) {
        vat->visible = visible;
        // placed is tested first: without it the caption goes to 500 even when late is set. The
        // position is written for a hidden caption too.
        vat->left = !placed ? 500 : late ? 460 : 300;
    }
}

// printedRate: the VAT rate as printed ("23%", "zw."), else as stored ("23").
static void fillLines(ReportDataset &lines, IdocumentItems &items, bool printedRate = false)
{
    lines.clear();
    // next() takes no position, so the list keeps track of it; nothing called inside this loop may
    // walk the same list.
    for (Iitem *line = items.first(); line; line = items.next()) {
        const QString rate = line->getVat();
        // An empty rate is passed on as it is and does not go through vatRateText.
        lines.addRow({{QStringLiteral("LP"), line->getLp()},
                      {QStringLiteral("IDENT"), line->getIdent()},
                      {QStringLiteral("NAZWA"), line->getNazwa()},
                      {QStringLiteral("ILOSC"), line->getIlosc()},
                      {QStringLiteral("VAT"),
                       printedRate && !rate.isEmpty() ? vatRateText(rate) : rate},
                      {QStringLiteral("JM"), line->getJm()},
                      {QStringLiteral("NETTO_JEDN"), line->getNettoJedn()},
                      {QStringLiteral("NETTO"), line->getNetto()},
                      {QStringLiteral("KWOTAVAT"), line->getKwotaVat()},
                      {QStringLiteral("BRUTTO"), line->getBrutto()},
                      {QStringLiteral("BRUTTO_JEDN"), line->getBruttoJedn()},
                      {QStringLiteral("PKWIU"), line->getPkwiu()},
                      {QStringLiteral("KLASA"), line->getKlasa()},
                      {QStringLiteral("RABATPR"), line->getRabatPr()},
                      {QStringLiteral("RABATOLD"), line->getRabatOld()},
                      {QStringLiteral("KODTARYFY"), line->getKodTaryfy()},
                      {QStringLiteral("KRAJ"), line->getKraj()},
                      {QStringLiteral("OPIS"), line->getOpis()},
                      {QStringLiteral("NETTOPR"), line->getNettoPr()}});
    }
}

static void fillRates(ReportDataset &rates, const VatRates &summary)
{
    // Clearing here matters for corrections, which fill the same table twice: first with the rates
    // after, then with the difference.
    rates.clear();
    for (const VatRate &rate : summary) {
        rates.addRow({{QStringLiteral("VAT"), rate.getVat()},
                      {QStringLiteral("NETTO"), rate.getNetto()},
                      {QStringLiteral("KWOTAVAT"), rate.getKwotaVat()},
                      {QStringLiteral("BRUTTO"), rate.getBrutto()}});
    }
}

// Both party tables take their common columns from here, so a renamed key changes the two of them.
// The seller's row gets its picture columns later, in fillDatasets.
static QVariantMap partyRow(const PrintoutParty &party)
{
    return {{QStringLiteral("IDENT"), party.ident},
            {QStringLiteral("FIRMA"), party.company},
            {QStringLiteral("ULICA"), party.street},
            {QStringLiteral("KOD"), party.postCode},
            {QStringLiteral("MIEJSCOWOSC"), party.town},
            {QStringLiteral("NIP"), party.nip}};
}

void DocumentPrintout::fillLineDataset(ReportDataset &lines, IdocumentItems &items)
{
    // Asks for printed rates, so a table filled here holds "23%" where "pozycje" holds "23".
    fillLines(lines, items, true);
}

void DocumentPrintout::fillRateDataset(ReportDataset &rates, const VatRates &summary)
{
    fillRates(rates, summary);
}

void DocumentPrintout::fillDatasets(TFormReports &host) const
{
    // A table the host does not have is skipped. One that is found is cleared before the data is
    // tested, so a missing item list leaves it empty and no rows of an earlier fill remain.
    if (ReportDataset *lines = host.dataset(QStringLiteral("pozycje"))) {
        lines->clear();
        if (m_data.items)
            fillLines(*lines, *m_data.items);
    }
    if (ReportDataset *rates = host.dataset(QStringLiteral("stawkiVAT"))) {
        rates->clear();
        if (m_data.items)
            fillRates(*rates, m_data.items->vatRates());
    }
    if (ReportDataset *sellers = host.dataset(QStringLiteral("Sprzedawcy"))) {
        sellers->clear();
        QVariantMap row = partyRow(m_data.seller);
        row.insert(QStringLiteral("LOGO"), m_data.seller.logo);
        row.insert(QStringLiteral("PODPIS"), m_data.seller.signaturePicture);
        sellers->addRow(row);
    }
    if (ReportDataset *buyers = host.dataset(QStringLiteral("Kontrahenci"))) {
        buyers->clear();
        // An undefined buyer leaves the table empty, whereas the seller's row above is added
        // without such a test.
        if (m_data.buyer.isDefined())
            buyers->addRow(partyRow(m_data.buyer));
    }
    if (ReportDataset *remarks = host.dataset(QStringLiteral("Uwagi"))) {
        remarks->clear();
        // The row is added without testing the picture, so this table ends up with exactly one
        // row.
        remarks->addRow({{QStringLiteral("OBRAZ"), m_data.signature.remarksPicture}});
    }
}
