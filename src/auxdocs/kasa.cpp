/*
 * Loads, stores and prints cash receipts. A receipt is either linked to a document, whose number
 * leads to the parties, date, currency and kind, or stands alone with a free title. load() needs
 * two steps, the KP row first and then the invoice it names, while save() writes the KP row and
 * updates the document's cash total along with it. prepare() works from the fields in memory, so a
 * receipt can be printed without having been stored. The seller and buyer are reference counted,
 * and each receipt holds one reference to both.
 */
#include "kasa.h"

#include "printouthelpers.h"

#include <documents/headerrow.h>
#include <database/tformdatabase.h>
#include <documents/ifaktura.h>
#include <documents/printlanguagetexts.h>
#include <frame/amounts.h>
#include <frame/dateconversions.h>
#include <frame/logging.h>
#include <frame/messages.h>
#include <frame/money.h>
#include <frame/numbertemplates.h>
#include <frame/questions.h>
#include <frame/textconversions.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>
#include <platform/clock.h>
#include <printing/report.h>
#include <printing/reportformat.h>
#include <printing/tformreports.h>

#include <QSqlError>
#include <QSqlQuery>

static constexpr int s_template = 11;

namespace {

void logFailure(const char *method, const QString &text)
{
    getLogging().error(QStringLiteral("BrindelCode\\reports\\RepKasa kasa::")
                       + QLatin1String(method) + QLatin1Char(' ') + text);
}

} // namespace

kasa::kasa()
    : m_seller(new Vendor)
    , m_buyer(new Purchaser)
    , m_receiptDate(currentDate())
    , m_invoiceDate(currentDate())
{
}

// Kind 20 marks a payment without a document: titleText() then returns the free title and does not
// use the invoice number or date.
kasa::kasa(Vendor *seller, Purchaser *buyer, const QDate &receiptDate, const QString &place,
           double amount, const QString &title)
    : m_seller(shareRef(seller))
    , m_buyer(shareRef(buyer))
    , m_receiptDate(receiptDate)
    , m_invoiceDate(currentDate())
    , m_place(place)
    , m_currency(QStringLiteral("zł"))
    , m_title(title)
    , m_amount(amount)
    , m_kind(20)
{
}

kasa::kasa(const QString &number, const QString &invoiceNumber, Vendor *seller,
           Purchaser *buyer, const QDate &receiptDate, const QDate &invoiceDate,
           const QString &place, const QString &currency, double amount, int kind)
    : m_seller(shareRef(seller))
    , m_buyer(shareRef(buyer))
    , m_receiptDate(receiptDate)
    , m_invoiceDate(invoiceDate)
    , m_number(number)
    , m_invoiceNumber(invoiceNumber)
    , m_place(place)
    , m_currency(currency)
    , m_amount(amount)
    , m_kind(kind)
{
}

// Gives back the two references, whether they came from new or from shareRef().
kasa::~kasa()
{
    m_seller->release();
    m_buyer->release();
}

bool kasa::locate(const QString &number, bool report)
{
    return locateHeaderRow(QStringLiteral("KP"), QStringLiteral("ID"), number, report,
                           QStringLiteral("BrindelCode\\reports\\RepKasa kasa::locate"));
}

bool kasa::load(const QString &number, bool report)
{
    const auto failure = [](const QString &text) { logFailure("load", text); };
    QSqlQuery row(auxDatabase());
    if (!readNumberedRow(row,
                         QStringLiteral("SELECT ID, FAKTURA, KWOTA, DATA, MIEJSCE FROM KP WHERE ID = ?"),
                         number, report, failure))
        return false;
    // The receipt's own fields are set before the invoice is looked up, because that lookup needs
    // the invoice number read here. If a later step fails, they keep the new values.
    m_number = row.value(0).toString();
    m_invoiceNumber = row.value(1).toString();
    m_amount = row.value(2).toDouble();
    m_receiptDate = row.value(3).toDate();
    m_place = row.value(4).toString();

    QSqlQuery invoice(auxDatabase());
    if (!runBound(invoice,
              QStringLiteral("SELECT ID_SPRZEDAWCY, ID_KONTRAHENTA, DATA_WYST, WALUTA, RODZAJ "
                             "FROM FAKTURY WHERE NR_FAKTURY = ?"),
              {m_invoiceNumber})) {
        logFailure("load", invoice.lastError().text());
        return false;
    }
    if (!invoice.next()) {
        if (report)
            showMessage(61);
        return false;
    }
    if (!m_seller->load(invoice.value(0).toString(), true)
        || !m_buyer->load(invoice.value(1).toString(), true))
        return false;
    // These come from the document and not from KP. The kind decides how titleText() names the
    // document.
    m_invoiceDate = invoice.value(2).toDate();
    m_currency = invoice.value(3).toString();
    m_kind = invoice.value(4).toInt();
    return true;
}

bool kasa::save()
{
    if (!partiesExist(*m_seller, *m_buyer))
        return false;
    // The search is silent because a missing number is the normal case for a new receipt. The
    // answer selects the confirmation and then the UPDATE or the INSERT.
    const bool stored = locate(m_number, false);
    if (stored && !askConfirmation(3))
        return false;
    QString error;
    // Both statements name the five values in the same order, so one list serves both; the sixth
    // question mark of the UPDATE is the number in its WHERE. The amount is rounded to four places
    // before it is stored. The callback refreshes the document's KP total, which must change
    // together with the row.
    if (!writeNumberedRow(stored,
                          QStringLiteral("UPDATE KP SET ID = ?, FAKTURA = ?, KWOTA = ?, "
                                         "MIEJSCE = ?, DATA = ? WHERE ID = ?"),
                          QStringLiteral("INSERT INTO KP (ID, FAKTURA, KWOTA, MIEJSCE, DATA) "
                                         "VALUES (?, ?, ?, ?, ?)"),
                          {m_number, m_invoiceNumber, roundMoney(m_amount, 4), m_place,
                           m_receiptDate},
                          m_number, m_seller->getNumerationId(), 20, m_receiptDate,
                          {{QStringLiteral("FAKTURY"), QStringLiteral("NR_FAKTURY"),
                            m_invoiceNumber, 61}},
                          &error, [this] { IFaktura::updatePaymentKP(m_invoiceNumber); })) {
        // An empty error text means that there is no database failure to log, so the method only
        // answers false.
        if (!error.isEmpty()) {
            logFailure("save", error);
            showMessage(62);
        }
        return false;
    }
    return true;
}

QString kasa::titleText() const
{
    if (m_kind == 20)
        return m_title;
    // Kind 4 with number 12/2024 and date 2024-03-05 gives "Rachunek 12/2024 z 2024-03-05"; a kind
    // other than 4 and 20 gives "Faktura 12/2024 z 2024-03-05".
    return (m_kind == 4 ? QStringLiteral("Rachunek ") : QStringLiteral("Faktura "))
           + m_invoiceNumber + QStringLiteral(" z ") + formatDateIso(m_invoiceDate);
}

QString kasa::fileName() const
{
    // Slashes in the number would act as folder separators, so 5/2024 starts the name as
    // "Kasa_5_2024_". The cut to 100 characters is made last, so it shortens the company and not
    // the number.
    return leftText(QStringLiteral("Kasa_") + slashesToUnderscores(m_number) + QLatin1Char('_')
                            + documentNumberToFileName(m_buyer->getCompany()),
                    100);
}

std::pair<bool, QString> kasa::prepare(int mode)
{
    TFormReports *host = nullptr;
    std::unique_ptr<Report> report = auxReport(s_template, &host);
    if (!report)
        return {false, QString()};
    // Both idents must be in their registers before anything is filled in. The seller is tested
    // first, and if that fails the buyer is not looked up.
    if (!Vendor::exists(m_seller->getIdent(), true)
        || !Purchaser::exists(m_buyer->getIdent(), true))
        return {false, QString()};
    setReportText(*report, "sData", formatDateIso(m_receiptDate));
    setReportText(*report, "sNumer", m_number);
    setReportText(*report, "sMiejsce", m_place);
    setReportText(*report, "sTresc", titleText());
    // The figure and the words are both made from m_amount, so a change to the amount has to reach
    // both.
    setReportText(*report, "sWplata", formatReportNumber(m_amount, QStringLiteral("#,##0.00")));
    setReportText(*report, "sWaluta", m_currency);
    setReportText(*report, "sSlownie", amountInWords(m_amount, 0, printedCurrency(m_currency)));
    setReportText(*report, "SprzedBasicPrintableData", m_seller->getIssuerText());
    setReportText(*report, "KontrBasicPrintableData", m_buyer->getPayerText());
    fillPartyDatasets(*host, *m_seller, *m_buyer);
    // A receipt without a number, such as an unlinked payment, still needs a title for its output.
    report->setDocumentTitle(m_number.isEmpty() ? QStringLiteral("KP") : m_number);
    return host->outputReport(mode, report.get(), fileName());
}
