/*
 * Stores, finds, lists and prints accounting notes held in NOTYKSG, one row per number. A note is
 * filled by its constructor or by load; save and prepare then work from the same members and both
 * stop when partiesExist refuses the seller or buyer. save uses locate to choose between
 * overwriting and appending, and leaves the row and the counter to writeNumberedRow. orderFor
 * yields the ORDER BY text that listStatement appends. Failed queries are logged with the driver's
 * text, and locate and load also show notice 15.
 */
#include "notaksiegowa.h"

#include "printouthelpers.h"

#include <documents/numeration.h>
#include <documents/printsettings.h>
#include <frame/amounts.h>
#include <frame/dateconversions.h>
#include <frame/logging.h>
#include <frame/messages.h>
#include <frame/money.h>
#include <frame/notices.h>
#include <frame/numbertemplates.h>
#include <frame/questions.h>
#include <frame/textconversions.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>
#include <platform/clock.h>
#include <printing/report.h>
#include <printing/reportformat.h>
#include <printing/tformreports.h>

#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>

static constexpr int s_template = 14;

namespace {

void logFailure(const char *method, const QString &text)
{
    getLogging().error(QStringLiteral("BrindelCode\\reports\\RepNotaKsiegowa notaKsiegowa::")
                       + QLatin1String(method) + QLatin1Char(' ') + text);
}

// A value the template shows between blanks, as one text.
void setSpacedText(Report &report, const char *name, const QString &value)
{
    // The outer quote marks and blanks become part of the variable's value; quotes inside the text
    // go through toTypographicQuotes first.
    report.setVariable(QString::fromLatin1(name),
                       QStringLiteral("\" ") + toTypographicQuotes(value) + QStringLiteral(" \""));
}

} // namespace

// The references that come with the new seller and buyer belong to the note and are given back in
// the destructor.
notaKsiegowa::notaKsiegowa()
    : m_seller(new Vendor)
    , m_buyer(new Purchaser)
    , m_date(currentDate())
{
}

// uznaje comes before obciaza here, as in the table's columns, and both are doubles, so swapped
// arguments would compile unnoticed and exchange credit and charge.
notaKsiegowa::notaKsiegowa(const QString &number, Vendor *seller, Purchaser *buyer,
                           double uznaje, double obciaza, const QString &text, const QDate &date)
    : m_seller(shareRef(seller))
    , m_buyer(shareRef(buyer))
    , m_number(number)
    , m_text(text)
    , m_uznaje(uznaje)
    , m_obciaza(obciaza)
    , m_date(date)
{
}

notaKsiegowa::~notaKsiegowa()
{
    // Released rather than deleted, because the caller of the second constructor may still hold
    // these objects.
    m_seller->release();
    m_buyer->release();
}

bool notaKsiegowa::locate(const QString &number, bool report)
{
    QSqlQuery query(auxDatabase());
    // Notice 15 for a failed query appears whatever report says; report governs only the notice
    // for a number that is not there.
    if (!runBound(query, QStringLiteral("SELECT NR_NK FROM NOTYKSG WHERE NR_NK = ?"), {number})) {
        logFailure("locate", query.lastError().text());
        showNotice(15);
        return false;
    }
    const bool found = query.next();
    if (!found && report)
        showNotice(56);
    return found;
}

bool notaKsiegowa::load(const QString &number)
{
    // The fields are read by position, so the indexes 0 to 6 below must follow the order of this
    // SELECT. Both early returns come before the first assignment, which leaves the note as it
    // was.
    QSqlQuery row(auxDatabase());
    if (!runBound(row,
                  QStringLiteral("SELECT NR_NK, WYSTAWCA, ODBIORCA, UZNAJE, OBCIAZA, TRESC, "
                                 "DATA_WY FROM NOTYKSG WHERE NR_NK = ?"),
                  {number})) {
        logFailure("load", row.lastError().text());
        showNotice(15);
        return false;
    }
    if (!row.next()) {
        showNotice(56);
        return false;
    }
    m_number = row.value(0).toString();
    // The parties are loaded into the existing objects, so pointers obtained from getVendor and
    // getPurchaser stay the same but now show the stored note's parties.
    m_seller->load(row.value(1).toString(), true);
    m_buyer->load(row.value(2).toString(), true);
    m_uznaje = row.value(3).toDouble();
    m_obciaza = row.value(4).toDouble();
    m_text = row.value(5).toString();
    m_date = row.value(6).toDate();
    return true;
}

bool notaKsiegowa::save()
{
    if (!partiesExist(*m_seller, *m_buyer))
        return false;
    // A missing number is the normal case for a new note, hence no report.
    const bool stored = locate(m_number, false);
    if (stored && !askConfirmation(4))
        return false;
    QString error;
    // The seven values serve both statements and must keep the column order the two share. The
    // UPDATE has an eighth placeholder, its WHERE number, which is not in the list but is m_number
    // again, passed after it. Amounts are rounded to four decimals before they are stored.
    if (!writeNumberedRow(stored,
                          QStringLiteral("UPDATE NOTYKSG SET NR_NK = ?, DATA_WY = ?, "
                                         "WYSTAWCA = ?, ODBIORCA = ?, UZNAJE = ?, OBCIAZA = ?, "
                                         "TRESC = ? WHERE NR_NK = ?"),
                          QStringLiteral("INSERT INTO NOTYKSG (NR_NK, DATA_WY, WYSTAWCA, "
                                         "ODBIORCA, UZNAJE, OBCIAZA, TRESC) VALUES (?, ?, ?, ?, "
                                         "?, ?, ?)"),
                          {m_number, m_date, m_seller->getIdent(), m_buyer->getIdent(),
                           roundMoney(m_uznaje, 4), roundMoney(m_obciaza, 4), m_text},
                          m_number, m_seller->getNumerationId(), 17, m_date,
                          {{QStringLiteral("SPRZEDAWCY"), QStringLiteral("IDENT"),
                            m_seller->getIdent(), 74},
                           {QStringLiteral("KONTRAHENCI"), QStringLiteral("IDENT"),
                            m_buyer->getIdent(), 78}},
                          &error)) {
        // The write can fail without an error text; then nothing is logged or shown here, and the
        // caller just gets false.
        if (!error.isEmpty()) {
            logFailure("save", error);
            showMessageText(MessageType::Error, error);
        }
        return false;
    }
    return true;
}

QString notaKsiegowa::orderFor(const QString &field)
{
    // Upper-casing lets "wystawca" match as well. The field's own text reaches the SQL only after
    // it has equalled one of the fixed column names, so a new sortable column has to be added to
    // these comparisons.
    const QString name = field.toUpper();
    if (name == QLatin1String("WYSTAWCA") || name == QLatin1String("ODBIORCA"))
        return QStringLiteral("lower(") + name + QLatin1Char(')');
    if (name == QLatin1String("DATA_WY") || name == QLatin1String("OBCIAZA")
        || name == QLatin1String("UZNAJE") || name == QLatin1String("TRESC"))
        return name;
    // Length goes first so that numbers sort by size: "9/2024" (6 characters) comes before
    // "10/2024" (7), whereas plain text order would put "10/2024" first.
    return QStringLiteral("char_length(NR_NK), lower(NR_NK)");
}

QString notaKsiegowa::listStatement(const QString &order)
{
    // The order is joined in as SQL text because a bound parameter cannot stand for a column or
    // expression.
    return QStringLiteral("SELECT NR_NK, WYSTAWCA, ODBIORCA, UZNAJE, OBCIAZA, TRESC, DATA_WY "
                          "FROM NOTYKSG ORDER BY ")
           + order;
}

QStringList notaKsiegowa::storedTexts()
{
    QStringList texts;
    QSqlQuery query(auxDatabase());
    if (!runBound(query,
                  QStringLiteral("select distinct tresc from NOTYKSG order by lower(tresc)"), {})) {
        // A failure yields an empty list and a log entry without a notice, so for the caller it
        // looks like a table with no texts.
        logFailure("storedTexts", query.lastError().text());
        return texts;
    }
    while (query.next()) {
        // DISTINCT keeps one row for notes without a text; that null is dropped, while a stored
        // empty string would stay in the list.
        if (!query.value(0).isNull())
            texts.append(query.value(0).toString());
    }
    return texts;
}

QString notaKsiegowa::fileName() const
{
    return QStringLiteral("Nota_księgowa_") + sanitizeFileName(m_number) + QLatin1Char('_')
           + documentNumberToFileName(m_buyer->getCompany());
}

QString notaKsiegowa::amountText(double value)
{
    return formatReportNumber(value, QStringLiteral("#,##0.00"));
}

std::pair<bool, QString> notaKsiegowa::prepare(int mode)
{
    TFormReports *host = nullptr;
    // auxReport hands back the report, owned here, and through host the object that will output
    // it, which is needed again at the end.
    std::unique_ptr<Report> report = auxReport(s_template, &host);
    if (!report || !partiesExist(*m_seller, *m_buyer))
        return {false, QString()};
    setSpacedText(*report, "dData1", formatDatePl(m_date));
    setReportText(*report, "sNumer", m_number);
    // The charged amount goes to the left and the credited one to the right: with m_obciaza 1234.5
    // and m_uznaje 0, sLewa gets "1 234,50".
    setReportText(*report, "sLewa", amountText(m_obciaza));
    setReportText(*report, "sPrawa", amountText(m_uznaje));
    // The editor keeps CR LF line ends; the printout breaks lines at LF.
    setReportText(*report, "sTresc",
                  QString(m_text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    setReportText(*report, "sBoldNaglSprzedawca", m_seller->getDisplayName());
    setReportText(*report, "sNaglSprzedawca", m_seller->getDocumentText(0));
    setReportText(*report, "sBoldNaglKontrahent", m_buyer->getDisplayName());
    setReportText(*report, "sNaglKontrahent",
                  m_buyer->getDocumentText(getPrintSettings()->swift, 0));
    // A note that has no number yet still needs a title, so the document's name stands in.
    report->setDocumentTitle(m_number.isEmpty() ? QStringLiteral("Nota księgowa") : m_number);
    // The host gets only a plain pointer; the report is destroyed when prepare returns.
    return host->outputReport(mode, report.get(), fileName());
}
