/*
 * Loads, stores, lists and prints correction notes, each of which gives a text before and a text
 * after for one invoice. The invoice may be a sale (FAKTURY) or a purchase (ZAKUPOWE), and
 * m_purchaseSide carries that choice through the whole class: it selects the tables for the header
 * and the goods, the stored TYP and the order of the parties on the printout. It must therefore be
 * settled before loadGoodsLines() runs. The register list is separate from the single notes: its
 * sort column is shared by the whole program, set by sortBy() and read by registerStatement().
 */
#include "notakorygujaca.h"

#include "printouthelpers.h"

#include <documents/headerrow.h>
#include <documents/numeration.h>
#include <documents/printsettings.h>
#include <frame/dateconversions.h>
#include <frame/logging.h>
#include <frame/messages.h>
#include <frame/notices.h>
#include <frame/numbertemplates.h>
#include <frame/questions.h>
#include <frame/textconversions.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>
#include <platform/clock.h>
#include <printing/report.h>
#include <printing/tformreports.h>

#include <QSqlError>
#include <QSqlQuery>

static constexpr int s_template = 13;

namespace {

// Shared by all notes and kept while the program runs. An empty text means no ORDER BY.
QString s_sortColumn = QStringLiteral("nr_noty");

void logFailure(const char *method, const QString &text)
{
    getLogging().error(QStringLiteral("BrindelCode\\reports\\RepNotaKorygujaca notaKorygujaca::")
                       + QLatin1String(method) + QLatin1Char(' ') + text);
}

// The header of the invoice the note names: its date, currency and parties.
struct CorrectedInvoice
{
    // Stays false both when the number is missing and when the query failed, so callers treat the
    // two alike.
    bool found = false;
    QString seller;
    QString buyer;
    QDateTime date;
    QString currency;
};

// Both statements select the same columns in the same order, so the reading below serves either
// table. A failed query is logged here, as the caller cannot tell it from a missing invoice.
CorrectedInvoice correctedInvoice(const QString &number, bool purchase)
{
    CorrectedInvoice invoice;
    QSqlQuery query(auxDatabase());
    const QString sql = purchase
            ? QStringLiteral("SELECT ID_SPRZEDAWCY, ID_KONTRAHENTA, DATA_WYST, WALUTA FROM "
                             "ZAKUPOWE WHERE NR_FAKTURY = ?")
            : QStringLiteral("SELECT ID_SPRZEDAWCY, ID_KONTRAHENTA, DATA_WYST, WALUTA FROM "
                             "FAKTURY WHERE NR_FAKTURY = ?");
    if (!runBound(query, sql, {number})) {
        logFailure("load", query.lastError().text());
        return invoice;
    }
    if (query.next()) {
        invoice.found = true;
        invoice.seller = query.value(0).toString();
        invoice.buyer = query.value(1).toString();
        invoice.date = query.value(2).toDateTime();
        invoice.currency = query.value(3).toString();
    }
    return invoice;
}

// The memos keep CR LF line ends; the printout breaks lines at LF.
QString plainLines(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

// Makes an empty note with its own new parties, ready for load(). The goods lines stay empty until
// then, because there is no invoice number to read them by.
notaKorygujaca::notaKorygujaca()
    : m_seller(new Vendor)
    , m_buyer(new Purchaser)
    , m_issueDate(currentDateTime())
    , m_invoiceDate(currentDateTime())
{
}

notaKorygujaca::notaKorygujaca(Vendor *seller, Purchaser *buyer, const QString &noteNumber,
                               const QString &invoiceNumber, const QString &textBefore,
                               const QString &textAfter, const QDateTime &issueDate,
                               const QDateTime &invoiceDate, bool purchaseSide)
    : m_seller(shareRef(seller))
    , m_buyer(shareRef(buyer))
    , m_noteNumber(noteNumber)
    , m_invoiceNumber(invoiceNumber)
    , m_textBefore(textBefore)
    , m_textAfter(textAfter)
    , m_issueDate(issueDate)
    , m_invoiceDate(invoiceDate)
    , m_purchaseSide(purchaseSide)
{
    // The goods query uses the invoice number and the side, so it runs in the body, after both
    // members are set.
    loadGoodsLines();
}

// Gives back the one reference held to each party, from new or from shareRef().
notaKorygujaca::~notaKorygujaca()
{
    m_seller->release();
    m_buyer->release();
}

bool notaKorygujaca::locate(const QString &number, bool report)
{
    return locateHeaderRow(QStringLiteral("FAKTURY_NOTY"), QStringLiteral("NR_NOTY"), number,
                           report,
                           QStringLiteral("BrindelCode\\reports\\RepNotaKorygujaca notaKorygujaca::locate"));
}

// Reads the note's row, finds the invoice it names, then reads the goods and both parties. The
// note's own fields are already replaced when a later step fails, so after false the object may be
// a mix of old and new values.
bool notaKorygujaca::load(const QString &number, bool report)
{
    QSqlQuery row(auxDatabase());
    if (!readNumberedRow(row,
                         QStringLiteral("SELECT NR_NOTY, TRESCPRZED, TRESCPO, DATA_WYST, NR_FAKTURY, "
                                        "TYP FROM FAKTURY_NOTY WHERE NR_NOTY = ?"),
                         number, report, [](const QString &text) { logFailure("load", text); }))
        return false;
    m_noteNumber = row.value(0).toString();
    m_textBefore = row.value(1).toString();
    m_textAfter = row.value(2).toString();
    m_issueDate = row.value(3).toDateTime();
    m_invoiceNumber = row.value(4).toString();

    // Notes stored before TYP existed say 0: the invoice decides.
    CorrectedInvoice invoice;
    // A TYP other than 0 settles the side at once. save() writes 0 for sales notes too, so those
    // also take the longer way below.
    if (row.value(5).toInt() != 0) {
        m_purchaseSide = true;
        invoice = correctedInvoice(m_invoiceNumber, true);
    } else {
        invoice = correctedInvoice(m_invoiceNumber, true);
        // Either sign is enough. A number such as 7/ZAK/2024 counts as a purchase even if ZAKUPOWE
        // does not hold it; FAKTURY is then not searched and the load ends with the notice below.
        m_purchaseSide = m_invoiceNumber.contains(QStringLiteral("/ZAK")) || invoice.found;
        // Only here is the sales table read; the new result replaces the empty one from the
        // purchase lookup.
        if (!m_purchaseSide)
            invoice = correctedInvoice(m_invoiceNumber, false);
    }
    if (!invoice.found) {
        showNotice(78);
        return false;
    }
    m_invoiceDate = invoice.date;
    m_currency = invoice.currency;
    // A re-opened note fills its texts from the goods as a new one does.
    loadGoodsLines();
    // The parties come from the invoice, since the note's row does not name them. If the seller
    // cannot be loaded, the buyer is not tried.
    return m_seller->load(invoice.seller, report) && m_buyer->load(invoice.buyer, report);
}

bool notaKorygujaca::save()
{
    if (!partiesExist(*m_seller, *m_buyer))
        return false;
    // The search is silent because a new number is expected to be missing. Only a number already
    // in use leads to the question about overwriting.
    const bool stored = locate(m_noteNumber, false);
    if (stored && !askConfirmation(4))
        return false;
    QString error;
    // The six values stand in the order of both statements, and the UPDATE takes the number once
    // more for its WHERE. TYP and the table named for the invoice both follow m_purchaseSide, so
    // they must be changed together. Only the date part of the issue time is stored.
    if (!writeNumberedRow(stored,
                          QStringLiteral("UPDATE FAKTURY_NOTY SET TRESCPRZED = ?, TRESCPO = ?, "
                                         "DATA_WYST = ?, NR_NOTY = ?, NR_FAKTURY = ?, TYP = ? "
                                         "WHERE NR_NOTY = ?"),
                          QStringLiteral("INSERT INTO FAKTURY_NOTY (TRESCPRZED, TRESCPO, "
                                         "DATA_WYST, NR_NOTY, NR_FAKTURY, TYP) VALUES (?, ?, ?, "
                                         "?, ?, ?)"),
                          {m_textBefore, m_textAfter, m_issueDate.date(), m_noteNumber,
                           m_invoiceNumber, m_purchaseSide ? 1 : 0},
                          m_noteNumber, m_seller->getNumerationId(), 18, m_issueDate.date(),
                          {{m_purchaseSide ? QStringLiteral("ZAKUPOWE") : QStringLiteral("FAKTURY"),
                            QStringLiteral("NR_FAKTURY"), m_invoiceNumber, 61}},
                          &error)) {
        // The text is filled in when the database failed; without it there is nothing to log or
        // show.
        if (!error.isEmpty()) {
            logFailure("save", error);
            showMessageText(MessageType::Error, error);
        }
        return false;
    }
    return true;
}

// One row is enough for true. A failed query also answers false, without a log entry.
bool notaKorygujaca::isNoteExist(const QString &invoiceNumber)
{
    QSqlQuery query(auxDatabase());
    return runBound(query, QStringLiteral("SELECT NR_NOTY FROM FAKTURY_NOTY WHERE NR_FAKTURY = ?"),
                    {invoiceNumber})
           && query.next();
}

// Builds one text for each item of the invoice. With PKWiU 62.01 and class A the second line is
// "PKWiU: 62.01, klasa: A"; with the class alone it is "Klasa: A"; with neither there is no second
// line. The lines are joined with CR LF, as in the memos.
void notaKorygujaca::loadGoodsLines()
{
    // load() may run on a note that already has lines, so the old ones go first. If the query
    // fails, the list stays empty.
    m_goodsLines.clear();
    QSqlQuery query(auxDatabase());
    const QString sql = m_purchaseSide
            ? QStringLiteral("SELECT NAZWA, PKWIU, KLASA FROM POZYCJE_ZAK WHERE NR_FAKTURY = ?")
            : QStringLiteral("SELECT NAZWA, PKWIU, KLASA, OPIS FROM WYST_POZYCJE WHERE "
                             "NR_FAKTURY = ?");
    if (!runBound(query, sql, {m_invoiceNumber})) {
        logFailure("loadGoodsLines", query.lastError().text());
        return;
    }
    while (query.next()) {
        QString text = query.value(0).toString();
        const QString pkwiu = query.value(1).toString();
        const QString klasa = query.value(2).toString();
        if (!pkwiu.isEmpty())
            text += QStringLiteral("\r\nPKWiU: ") + pkwiu;
        if (!klasa.isEmpty())
            text += (pkwiu.isEmpty() ? QStringLiteral("\r\nKlasa: ") : QStringLiteral(", klasa: "))
                    + klasa;
        // The side is tested first because the purchase query has only three columns and no value
        // 3 to read.
        if (!m_purchaseSide && !query.value(3).toString().isEmpty())
            text += QStringLiteral("\r\nOpis: ") + query.value(3).toString();
        m_goodsLines.append(text);
    }
}

void notaKorygujaca::sortBy(const QString &field)
{
    // Only the register's own fields order the list; anything else (the note
    // column has no field) leaves it in the stored order.
    static const QStringList fields = {QStringLiteral("NR_NOTY"), QStringLiteral("DATA_WYST"),
                                       QStringLiteral("NR_FAKTURY"), QStringLiteral("TRESCPRZED"),
                                       QStringLiteral("TRESCPO"), QStringLiteral("NOTATKA")};
    // The name becomes part of the SQL text, where a column cannot be bound, so only names from
    // the list get through. The comparison ignores case by raising the field to capitals:
    // "nr_noty" matches NR_NOTY and is kept as it was written.
    s_sortColumn = fields.contains(field.toUpper()) ? field : QString();
}

QString notaKorygujaca::sortColumn()
{
    return s_sortColumn;
}

QString notaKorygujaca::registerStatement()
{
    QString sql = QStringLiteral(
        "SELECT Nr_noty,Nr_faktury,Data_wyst,TRESCPRZED,TRESCPO,NOTATKA FROM FAKTURY_NOTY");
    // No direction is given, so the order is ascending.
    if (!s_sortColumn.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + s_sortColumn;
    return sql;
}

QString notaKorygujaca::fileName() const
{
    // The number and the company are converted separately, so the underscore between them is
    // always there.
    return QStringLiteral("Nota_korygująca_") + sanitizeFileName(m_noteNumber) + QLatin1Char('_')
           + documentNumberToFileName(m_buyer->getCompany());
}

std::pair<bool, QString> notaKorygujaca::prepare(int mode)
{
    TFormReports *host = nullptr;
    std::unique_ptr<Report> report = auxReport(s_template, &host);
    // Both parties are checked before the report is filled, so a refusal leaves the host's
    // datasets untouched.
    if (!report || !partiesExist(*m_seller, *m_buyer))
        return {false, QString()};
    // This print setting affects only the buyer's text.
    const bool swift = getPrintSettings()->swift;
    report->setVariable(QStringLiteral("bLogo"), m_seller->isLogoPrinted());
    report->setVariable(QStringLiteral("bPodpis"), m_seller->isSignaturePrinted());
    setReportText(*report, "dataWystawienia", formatDatePl(m_issueDate.date()));
    setReportText(*report, "dataKorygowanego", formatDatePl(m_invoiceDate.date()));
    setReportText(*report, "numer", m_noteNumber);
    setReportText(*report, "numerKorygowanego", m_invoiceNumber);
    // Only the printed copy has its line ends changed; the members keep CR LF for storing.
    setReportText(*report, "przed", plainLines(m_textBefore));
    setReportText(*report, "po", plainLines(m_textAfter));
    const QString sellerName = m_seller->getDisplayName();
    const QString sellerText = m_seller->getDocumentText(0);
    const QString buyerName = m_buyer->getDisplayName();
    const QString buyerText = m_buyer->getDocumentText(swift, 0);
    // For a purchase the two parties change places in the four heading texts: the buyer's name and
    // text go into the seller's fields and the reverse. The datasets filled below and the logo and
    // signature switches above are not exchanged.
    setReportText(*report, "sBoldNaglSprzedawca", m_purchaseSide ? buyerName : sellerName);
    setReportText(*report, "sNaglSprzedawca", m_purchaseSide ? buyerText : sellerText);
    setReportText(*report, "sBoldNaglKontrahent", m_purchaseSide ? sellerName : buyerName);
    setReportText(*report, "sNaglKontrahent", m_purchaseSide ? sellerText : buyerText);
    fillPartyDatasets(*host, *m_seller, *m_buyer);
    // A note without a number takes the general name as its title.
    report->setDocumentTitle(m_noteNumber.isEmpty() ? QStringLiteral("Nota korygująca")
                                                    : m_noteNumber);
    return host->outputReport(mode, report.get(), fileName());
}
