/*
 * Fills and outputs the letter that reminds a buyer of unpaid documents or demands payment.
 * prepare() takes a fresh copy of the template, adjusts its captions and columns, sets the
 * variables, and then loads the parties and the document list into the host's datasets. Texts and
 * variables belong to the report copy, but the datasets belong to the shared host, so both have to
 * be ready before the output call at the end.
 */
#include "repwezwanie.h"

#include "printouthelpers.h"

#include <documents/printlanguagetexts.h>
#include <documents/printsettings.h>
#include <frame/amounts.h>
#include <frame/configuration.h>
#include <frame/dateconversions.h>
#include <frame/textconversions.h>
#include <masterdata/bank.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>
#include <platform/clock.h>
#include <printing/report.h>
#include <printing/reportformat.h>
#include <printing/tformreports.h>

static constexpr int s_template = 20;

// Only the two pointers are kept for the parties, and they are used without a null check, so both
// objects must exist until the output is done. The texts and the document list are held by value.
repWezwanie::repWezwanie(Vendor *seller, Purchaser *buyer, bool showInterest, bool final,
                         const QString &place, const QString &totalText,
                         const QString &currency, const QString &rateText, int kind,
                         const QString &additionalText, const QDate &paymentDeadline,
                         const QList<DemandInvoice> &invoices)
    : m_seller(seller)
    , m_buyer(buyer)
    , m_showInterest(showInterest)
    , m_final(final)
    , m_place(place)
    , m_total(totalText)
    , m_currency(currency)
    , m_rate(rateText)
    , m_kind(kind)
    , m_additional(additionalText)
    , m_deadline(paymentDeadline)
    , m_invoices(invoices)
{
}

void repWezwanie::showInterestColumns(Report &report) const
{
    // Visibility is set in both directions, so the template's own setting does not matter. A name
    // the template lacks is skipped.
    for (const char *name : {"lblKwota", "lblOkres", "mKwota", "mOkres", "mOdsetki"}) {
        if (ReportObject *object = report.findObject(QLatin1String(name)))
            object->visible = m_showInterest;
    }
}

QString repWezwanie::title() const
{
    // Kind 0 is the reminder and any other value gives the demand: kind 1 with final set is titled
    // "Ostateczne wezwanie do zapłaty".
    if (m_kind == 0)
        return m_final ? QStringLiteral("Ostateczne przypomnienie")
                       : QStringLiteral("Przypomnienie");
    return m_final ? QStringLiteral("Ostateczne wezwanie do zapłaty")
                   : QStringLiteral("Wezwanie do zapłaty");
}

QString repWezwanie::fileName() const
{
    // The final flag is not part of the name, so an ordinary and a final letter of the same kind
    // to the same buyer on one day share a file name.
    return (m_kind == 0 ? QStringLiteral("Przypomnienie") : QStringLiteral("Wezwanie"))
           + QLatin1Char('_') + formatDateIso(currentDate()) + QLatin1Char('_')
           + sanitizeFileName(m_buyer->getCompany());
}

std::pair<bool, QString> repWezwanie::prepare(int mode)
{
    TFormReports *host = nullptr;
    std::unique_ptr<Report> report = auxReport(s_template, &host);
    // A report is returned only when there is a host, so after this check host can be used without
    // testing it again.
    if (!report)
        return {false, QString()};
    showInterestColumns(*report);
    if (ReportObject *caption = report->findObject(QStringLiteral("lblTytul")))
        caption->text = title();
    if (ReportObject *lead = report->findObject(QStringLiteral("lblWstep"))) {
        lead->text = m_kind == 0 ? QStringLiteral("Przypominamy Państwu o zaległych zobowiązaniach:")
                                 : QStringLiteral("Wzywamy Państwa do zapłaty zobowiązań:");
    }
    const IConfiguration *configuration = host->configuration();
    if (ReportObject *column = report->findObject(QStringLiteral("lblFaktura"))) {
        // Without a configuration the built-in edition decides the column's caption.
        const int edition = configuration ? configuration->editionType() : KORTUM_EDITION;
        column->text = edition == 1 ? QStringLiteral("Rachunek") : QStringLiteral("Faktura");
    }

    setReportText(*report, "sDaneSprzedawcyBold", m_seller->getDisplayName());
    setReportText(*report, "sDaneSprzedawcy", m_seller->getDocumentText(0));
    setReportText(*report, "sDaneKontrahentBold", m_buyer->getDisplayName());
    setReportText(*report, "sDaneKontrahent",
            m_buyer->getDocumentText(getPrintSettings()->swift, 0));
    report->setVariable(QStringLiteral("bLogo"), m_seller->isLogoPrinted());
    setReportText(*report, "dData", formatDatePl(currentDate()));
    setReportText(*report, "sMiejsce", m_place);
    report->setVariable(QStringLiteral("bOstateczne"), m_final);
    double total = 0;
    // The total arrives as text that may be grouped with spaces: "1 234,50" becomes "1234,50"
    // before it is read as a number and put into words. If it cannot be read as a number, sKwota
    // prints the caller's text unchanged. A copy is stripped, so m_total keeps its spaces for that
    // case.
    const QString totalText = QString(m_total).remove(QLatin1Char(' '));
    setReportText(*report, "sKwota", parseAmountText(totalText, &total)
                          ? formatReportNumber(total, QStringLiteral("#,##0.00")) : m_total);
    // The words use the printed currency, "zł" for "PLN", while sWaluta below keeps the code as it
    // was given.
    setReportText(*report, "sSlownie",
                  numberTextInWords(totalText, 0, printedCurrency(m_currency)));
    setReportText(*report, "sWaluta", m_currency);
    setReportText(*report, "dDo", formatDatePl(m_deadline));
    // The rate is a ready text and only gets the percent sign, so "8" prints as "8 %". It is set
    // even when the interest columns are hidden.
    setReportText(*report, "sOdsetki", m_rate + QStringLiteral(" %"));
    report->setVariable(QStringLiteral("iTyp"), m_kind);
    setReportText(*report, "sDodatkowy", m_additional);
    // The account is chosen by the letter's currency, and name and number are taken from the same
    // bank so that they belong together.
    const Bank bank = m_seller->getBankForCurrency(m_currency);
    setReportText(*report, "sBank", bank.getName());
    setReportText(*report, "sNumerBanku", Bank::formatAccountNumber(bank.getNumber()));
    report->setVariable(QStringLiteral("bPodpis"), m_seller->isSignaturePrinted());

    fillPartyDatasets(*host, *m_seller, *m_buyer);
    if (ReportDataset *list = host->dataset(QStringLiteral("WZ"))) {
        // The dataset is shared through the host, so rows of an earlier letter are removed first;
        // an empty list leaves it empty.
        list->clear();
        for (const DemandInvoice &invoice : m_invoices) {
            // A document without a remaining amount gets an empty value, not 0, so the template
            // can tell an unknown amount from a settled one.
            list->addRow({{QStringLiteral("NR_FAKTURY"), invoice.number},
                          {QStringLiteral("DATA_WYST"), invoice.issueDate},
                          {QStringLiteral("NETTO"), invoice.net},
                          {QStringLiteral("BRUTTO"), invoice.gross},
                          {QStringLiteral("POZOSTALO"),
                           invoice.remaining ? QVariant(*invoice.remaining) : QVariant()},
                          {QStringLiteral("DATA_OD"), invoice.from},
                          {QStringLiteral("DATA_DO"), invoice.until},
                          {QStringLiteral("KWOTA"), invoice.interest}});
        }
    }
    report->setDocumentTitle(title());
    // The host only borrows the report, which is freed when this method returns.
    return host->outputReport(mode, report.get(), fileName());
}
