/*
 * Prints an advance invoice or the closing invoice that settles earlier advances. prepare gives
 * the shared output a callback that sets columns, variables and datasets, then adjusts the header
 * and installs hooks that run while the report is laid out. The order matters: the heading line is
 * composed in setVariables and read back afterwards to decide whether the dates move down. The
 * figures come from two sources, the document's items and the advance items, and the list of
 * earlier advances fills a table of its own.
 */
#include "fakturazalprintout.h"

#include "report.h"
#include "reportdataset.h"
#include "reportformat.h"
#include "templatehookparts.h"
#include "templatehooks.h"

#include <documents/advancedocumentitems.h>
#include <documents/currency.h>
#include <documents/documenttypes.h>
#include <documents/idocumentitems.h>
#include <documents/kindtables.h>
#include <documents/printsettings.h>
#include <documents/rowstore.h>
#include <frame/textconversions.h>

#include <QHash>

static constexpr int s_template = 7;
// A VAT procedure number; it equals s_template in value but has nothing to do with it, so the two
// must not be merged.
static constexpr int s_reverseCharge = 7;
// A heading line above the dates moves the date and term lines down.
static constexpr qreal s_headingLine = 16;

// The advance items are kept as a plain pointer and read again during output, so the object has to
// stay alive until prepare has returned. A null pointer is accepted here and turned away in
// prepare.
fakturaZalPrintout::fakturaZalPrintout(PrintoutData data, advanceDocumentItems *advance,
                                       QList<EarlierAdvance> earlier)
    : DocumentPrintout(std::move(data))
    , m_advance(advance)
    , m_earlier(std::move(earlier))
{
}

QString fakturaZalPrintout::procedureCaption(int procedure)
{
    // Procedures without a caption, such as 0 and 2, give an empty text, and sProcedura is then
    // set empty.
    switch (procedure) {
    case 1: return QStringLiteral("FAKTURA UPROSZCZONA");
    case 3: return QStringLiteral("Procedura marży dla biur podróży");
    case 4: return QStringLiteral("Procedura marży - towary używane");
    case 5: return QStringLiteral("Procedura marży - dzieła sztuki");
    case 6: return QStringLiteral("Procedura marży - przedmioty kolekcjonerskie i antyki");
    case 7: return QStringLiteral("Odwrotne obciążenie");
    case 8: return QStringLiteral("METODA KASOWA");
    case 9: return QStringLiteral("Samofakturowanie");
    default: return QString();
    }
}

static void show(Report &report, const char *name, bool visible)
{
    if (ReportObject *object = report.findObject(QLatin1String(name)))
        object->visible = visible;
}

static void showBand(Report &report, const char *name, bool visible)
{
    if (ReportBand *band = report.findBand(QLatin1String(name)))
        band->visible = visible;
}

void fakturaZalPrintout::setColumns(Report &report) const
{
    IdocumentItems &items = *m_data.items;
    const bool extra = getPrintSettings()->extraKolumny;
    show(report, "lblRabat", items.hasPartialDiscount());
    show(report, "lblPKWiU", items.hasPkwiu());
    show(report, "edtOpis", getPrintSettings()->drukujOpisTowaru && items.hasDescription());

    // The order of the fields is the order of the values in each row of the switch below, so the
    // two must change together.
    struct Columns
    {
        bool vat, vatAmount, netPrice, netValue, grossPrice, grossValue, summary, rates;
    };
    Columns c;
    const int procedure = items.types().vatProcedure;
    switch (procedure) {
    // Cash method and self-billing: no VAT amount column, and both net columns only with extra.
    // This is the only row that keeps the Podsumowanie band.
    case 8:
    case 9: c = {true, false, extra, extra, true, true, true, true}; break;
    case 3:
    case 4:
    case 5:
    case 6: c = {false, false, false, false, true, true, false, false}; break;
    case s_reverseCharge: c = {false, false, true, true, false, false, false, false}; break;
    // A simplified invoice ignores extra and prints no per-rate rows, which is what sets it apart
    // from the default row.
    case 1: c = {true, true, true, true, false, true, false, false}; break;
    default: c = {true, true, true, true, extra, true, false, true}; break;
    }
    // Must come before the columns are shown or hidden, because it may exchange the unit price
    // columns in the row just chosen.
    pricesOfBasis(grossBasis(), c.netPrice, c.grossPrice);
    show(report, "lblVAT", c.vat);
    show(report, "lblKwotaVAT", c.vatAmount);
    show(report, "lblCenaNetto", c.netPrice);
    show(report, "lblWartNetto", c.netValue);
    show(report, "lblCenaBrutto", c.grossPrice);
    show(report, "lblWartBrutto", c.grossValue);
    showBand(report, "Podsumowanie", c.summary);
    show(report, "lblPodsBrutto", c.summary);
    showBand(report, "DataStawkiVAT", c.rates);
    // The position is set for each procedure and not only for 8 and 9. Those two lack the VAT
    // amount column, so the rate moves left to 460 with the extra net columns and to 300 without
    // them; the others use 500.
    if (ReportObject *vat = report.findObject(QStringLiteral("lblVAT")))
        vat->left = procedure == 8 || procedure == 9 ? (extra ? 460 : 300) : 500;

    // The totals follow the columns: VAT cells the VAT column; without the
    // caption row the net and gross cells their value columns.
    for (const char *name : {"mRazemStawka", "mRazemVAT", "mVATP"})
        show(report, name, c.vat);
    // Procedures 8 and 9 have the caption row, so their net and gross totals are left as the
    // template has them, even where the net columns are hidden.
    if (!c.summary) {
        for (const char *name : {"mRazemNetto", "mNettoP"})
            show(report, name, c.netValue);
        for (const char *name : {"mRazemBrutto", "mBruttoP"})
            show(report, name, c.grossValue);
    }
    // Margin schemes settle the advance in gross only.
    if (procedure >= 3 && procedure <= 6) {
        for (const char *name : {"lblZalNetto", "lblZalVAT", "lblZalKwotaVAT", "cZalNetto",
                                 "cZalVAT", "cZalKwotaVAT", "mZalNetto", "mZalStawka",
                                 "mZalVAT", "mZalNettoP", "mZalVATP"})
            show(report, name, false);
        // Hiding the cells alone would leave empty rows; a height of 0 makes the band take no room
        // as well.
        if (ReportBand *rates = report.findBand(QStringLiteral("DataZaliczka")))
            rates->height = 0;
        show(report, "cZalBrutto", false);
    }
}

void fakturaZalPrintout::setVariables(Report &report)
{
    IdocumentItems &items = *m_data.items;
    const documentTypes &types = items.types();
    const currency &money = items.getCurrency();
    const printSettings &flags = *getPrintSettings();
    const PrintoutHeader &header = m_data.header;
    const bool reverseCharge = types.vatProcedure == s_reverseCharge;

    setPartyVariables(report);
    report.setVariable(QStringLiteral("sTlo"), m_data.seller.backgroundPath);
    setHeadingVariables(report);
    report.setVariable(QStringLiteral("iTypFaktury"), int(types.vatProcedure));
    setText(report, "sProcedura", procedureCaption(types.vatProcedure));
    report.setVariable(QStringLiteral("sNetto"), items.netTotal(false));
    report.setVariable(QStringLiteral("sVAT"), items.vatTotal(false));
    report.setVariable(QStringLiteral("sBrutto"), items.grossTotal(false));
    setText(report, "sWaluta", currencyWord());
    report.setVariable(QStringLiteral("sZALNetto"), m_advance->net(false));
    report.setVariable(QStringLiteral("sZALVAT"), m_advance->vat(false));
    report.setVariable(QStringLiteral("sZALBrutto"), m_advance->gross(false));
    // Everything paid so far: the advances before this document plus the payment on it. Earlier
    // advances of 300 and a payment of 200 give 500. sSumaZaliczek below repeats the same sum as
    // text and must be kept in step.
    report.setVariable(QStringLiteral("sZALKwota"), m_advance->previousAdvances() + items.paid());
    const QString code = money.getCode();
    // An empty currency code counts as PLN. A foreign currency is converted only when its rate is
    // to be printed; otherwise the amounts in the second currency are not set and bPrzelicz tells
    // the template so.
    const bool converted = !code.isEmpty() && code != QLatin1String("PLN") && money.printRate();
    report.setVariable(QStringLiteral("bPrzelicz"), converted);
    if (converted) {
        setText(report, "sKurs", money.describe());
        report.setVariable(QStringLiteral("sNettoP"), items.netTotal(true));
        report.setVariable(QStringLiteral("sVATP"), items.vatTotal(true));
        report.setVariable(QStringLiteral("sBruttoP"), items.grossTotal(true));
        report.setVariable(QStringLiteral("sZALNettoP"), m_advance->net(true));
        report.setVariable(QStringLiteral("sZALVATP"), m_advance->vat(true));
        report.setVariable(QStringLiteral("sZALBruttoP"), m_advance->gross(true));
    }
    // Under reverse charge the buyer pays the net amount. The figure, its words and the text with
    // the currency all use this one value, so they stay equal.
    const double toPay = reverseCharge ? items.netTotal(false) : items.grossTotal(false);
    report.setVariable(QStringLiteral("sDoZaplaty"), toPay);
    setText(report, "sSlownie", inWords(toPay, currencyWord()));
    report.setVariable(QStringLiteral("sPozostalo"), items.remaining());
    setText(report, "sZamowienie", header.order);
    setSignatureVariables(report);
    setBankAccountVariables(report, true);
    setText(report, "sPkwiu", flags.getNaglowekPkwiu());
    setText(report, "sMiara", flags.getNaglowekMiara());
    report.setVariable(QStringLiteral("sNaglowek"), duplicateCaption(types.duplicate));
    report.setVariable(QStringLiteral("bOryginal"), flags.drukujOryginal);
    // Reads back the duplicate caption set a few lines above, so sNaglowek has to be set first.
    QString heading = report.variableText(QStringLiteral("sNaglowek"));
    // The gap is added only after a duplicate caption, so ORYGINAŁ/KOPIA on its own starts at the
    // beginning of the line. With neither part the text stays empty, and prepare relies on that to
    // leave the dates where they are.
    if (!heading.isEmpty())
        heading += QStringLiteral("        ");
    if (flags.drukujOryginal)
        heading += QStringLiteral("ORYGINAŁ/KOPIA");
    setText(report, "sLiniaNaglowka", heading);
    // The amounts of the payment and closing lines with their currency.
    const QString word = QLatin1Char(' ') + currencyWord();
    const auto amountText = [](double value) {
        return formatReportNumber(value, QStringLiteral("#,##0.00"));
    };
    setText(report, "sKwotaDoZaplaty", amountText(toPay) + word);
    setText(report, "sSumaZaliczek",
            amountText(m_advance->previousAdvances() + items.paid()) + word);
    setText(report, "sKwotaPozostalo", amountText(items.remaining()) + word);
    // Stage 2 marks the closing invoice; the template picks its closing parts by this variable.
    report.setVariable(QStringLiteral("bKoncowa"), types.advanceStage == 2);
    setText(report, "sPodstawaZwolnienia", items.exemptionBasis());
}

void fakturaZalPrintout::fillAdvanceDatasets(TFormReports &host)
{
    // Fills the common datasets first; the two below are added for this printout and are skipped
    // if the host does not have them.
    fillDatasets(host);
    if (ReportDataset *rates = host.dataset(QStringLiteral("stawkiVATZaliczkowe"))) {
        // Emptied before filling, so that rows from an earlier run are not printed twice.
        rates->clear();
        const RowStore &spread = m_advance->spread();
        // One row per VAT rate of the advance, copied column by column under the names the
        // template reads.
        for (int row = 0; row < spread.rowCount(); ++row) {
            rates->addRow({{QStringLiteral("VAT"), spread.value(row, QStringLiteral("VAT"))},
                           {QStringLiteral("NETTO"), spread.value(row, QStringLiteral("NETTO"))},
                           {QStringLiteral("KWOTAVAT"),
                            spread.value(row, QStringLiteral("KWOTAVAT"))},
                           {QStringLiteral("BRUTTO"),
                            spread.value(row, QStringLiteral("BRUTTO"))}});
        }
    }
    if (ReportDataset *earlier = host.dataset(QStringLiteral("Tmp"))) {
        earlier->clear();
        int number = 0;
        for (const EarlierAdvance &advance : std::as_const(m_earlier))
            earlier->addRow({{QStringLiteral("LP"), ++number},
                             {QStringLiteral("NR_F_ZAL"), advance.number},
                             {QStringLiteral("DATA_WYST"), advance.issueDate},
                             {QStringLiteral("WPLACONO"), advance.paid}});
    }
}

DocumentPrintout::Result fakturaZalPrintout::prepare(int mode)
{
    // Both objects are dereferenced without further checks in the callback, so a missing one ends
    // here with a failed result and no output.
    if (!m_advance || !m_data.items)
        return {false, QString()};
    return output(mode, s_template, QStringLiteral("Faktura_"), [this](Report &report,
                                                                      TFormReports &host) {
        setColumns(report);
        setVariables(report);
        fillAdvanceDatasets(host);

        // Can be asked only after setVariables, which composes the line.
        const bool heading = !report.variableText(QStringLiteral("sLiniaNaglowka")).isEmpty();
        const QStringList titleBlock = {
            QStringLiteral("lblTytul"), QStringLiteral("mNumer"),
            QStringLiteral("mNumerKoncowa"), QStringLiteral("mNaglowek")};
        const QStringList dateBlock = {
            QStringLiteral("lblDataWyst"), QStringLiteral("mDataWyst"),
            QStringLiteral("lblDataDost"), QStringLiteral("lblDataDostKoncowa"),
            QStringLiteral("mDataDost"), QStringLiteral("lblForma"), QStringLiteral("mForma"),
            QStringLiteral("lblTypFaktury")};
        // The dates move down by 16 and the title band grows by the same 16, so what stands below
        // keeps its distance. This adds to the present position, so it belongs in this callback
        // and not in the start hook, where a second layout would move the dates again.
        if (heading) {
            for (const QString &name : dateBlock) {
                if (ReportObject *object = report.findObject(name))
                    object->top += s_headingLine;
            }
            if (ReportBand *title = report.findBand(QStringLiteral("Tytul")))
                title->height += s_headingLine;
        }
        // The mirrored header is a setting of the host, known once it starts.
        // Positions are set absolutely: the report may be laid out twice.
        QHash<QString, qreal> design;
        // Remembers the designed left edge of every header object that the template has; names it
        // lacks are left out.
        for (const QString &name : titleBlock + dateBlock + QStringList{QStringLiteral("picLogo")}) {
            if (const ReportObject *object = report.findObject(name))
                design.insert(name, object->left);
        }
        // Setting a start hook replaces the one the template installed, so the old one is kept and
        // called first from the new one. Without that its own preparations would be lost.
        Report::Hook templateStart = report.startHook();
        // The old hook and the positions are captured by value, because the hook can run after
        // these local variables are gone.
        report.setStartHook([templateStart, design](Report &r) {
            if (templateStart)
                templateStart(r);
            const bool mirrored = r.isVariableTrue(QStringLiteral("bStylNaglowka"));
            for (auto it = design.constBegin(); it != design.constEnd(); ++it) {
                ReportObject *object = r.findObject(it.key());
                if (!object)
                    continue;
                // The logo goes to the left edge in a mirrored header while the other objects move
                // by the common shift. Both branches start from the remembered position, so a
                // second layout gives the same result as the first.
                if (it.key() == QLatin1String("picLogo"))
                    object->left = mirrored ? 0 : it.value();
                else
                    object->left = it.value() + (mirrored ? mirroredHeaderShift : 0);
            }
        });
        // Runs before each band is printed and sets the rate variable for that very row; the item
        // lines and the per-rate rows have separate variables and datasets.
        report.setBeforeBandHook([](Report &r, ReportBand &band, int row) {
            if (band.name == QLatin1String("Pozycje"))
                setRateVariable(r, "sStawka", "pozycje", row);
            else if (band.name == QLatin1String("DataStawkiVAT"))
                setRateVariable(r, "sStawkaVat", "stawkiVAT", row);
            if (band.name == QLatin1String("DataStawkiVAT")) {
                // Rows count from 0, so with three VAT rates the caption stands beside the first
                // and is hidden for the other two. It is set on each row, which brings it back
                // when the band starts again at row 0.
                if (ReportObject *first = r.findObject(QStringLiteral("lblWTym")))
                    first->visible = row == 0;
            }
        });
    });
}
