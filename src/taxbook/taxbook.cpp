/*
 * Stores and reads single entries of the table KSIEGA and builds the statement that lists them
 * together with invoices, purchases and corrections. save checks both parties and asks before
 * overwriting, then writes the row along with its numbering; load fills the same fields back from
 * a row. filter uses none of those fields and runs no query itself: it joins one SELECT per
 * document source into a union and returns the text with its values.
 */
#include "taxbook.h"

#include <auxdocs/printouthelpers.h>
#include <database/viewamounts.h>
#include <documents/numeration.h>
#include <frame/amounts.h>
#include <frame/logging.h>
#include <frame/messages.h>
#include <frame/money.h>
#include <frame/notices.h>
#include <frame/questions.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>
#include <platform/clock.h>

#include <QSqlError>
#include <QSqlQuery>

namespace {

void logFailure(const char *method, const QString &text)
{
    getLogging().error(QStringLiteral("BrindelCode\\code\\taxBook taxBook::")
                       + QLatin1String(method) + QLatin1Char(' ') + text);
}

// The union in filter matches columns by position, so this order and the one in documentSelect
// must change together. The outer SELECT of filter uses the same list again.
const char s_columns[] = "NR_KSIEGA, ID_SPRZEDAWCY, ID_KONTRAHENTA, NR_DOKUMENTU, KWOTA, "
                         "DATA_WYST, ZDARZENIE, KOL, ID_SPRZEDAWCY2, ID_KONTRAHENTA2";

// A document source of the list: its number, its net in złoty, its date, the tables it
// is read from and the alias the parties, the event and the column come from.
QString documentSelect(const QString &number, const QString &net, const QString &date,
                       const QString &from, const QString &parties)
{
    // The first column is an empty text because a document has no number in KSIEGA. All four
    // arguments are replaced in one pass, so a percent sign inside one of them is not taken for a
    // place marker; from is appended afterwards and is not scanned at all. With parties "FKT",
    // %1.KOL becomes FKT.KOL.
    return QStringLiteral(" UNION SELECT '', %1.ID_SPRZEDAWCY, %1.ID_KONTRAHENTA, %2, %3, %4, "
                          "%1.ZDARZENIE, %1.KOL, %1.ID_SPRZEDAWCY2, %1.ID_KONTRAHENTA2 FROM ")
                   .arg(parties, number, net, date)
           + from;
}

} // namespace

taxBook::taxBook(const QString &sellerId, const QString &buyerId, const QString &number,
                 const QString &documentNumber, const QString &event, const QString &column,
                 double amount, const QDate &date)
    : m_sellerId(sellerId)
    , m_buyerId(buyerId)
    , m_number(number)
    , m_documentNumber(documentNumber)
    , m_event(event)
    , m_column(column)
    , m_amount(amount)
    , m_date(date)
{
}

bool taxBook::exists(const QString &number)
{
    QSqlQuery query(auxDatabase());
    if (!runBound(query, QStringLiteral("SELECT NR_KSIEGA FROM KSIEGA WHERE NR_KSIEGA = ?"),
                  {number})) {
        // False therefore means either that no such row was found or that the query failed, which
        // only the log tells apart.
        logFailure("exists", query.lastError().text());
        return false;
    }
    return query.next();
}

bool taxBook::save(const Numeration &scheme)
{
    // An empty identifier is reported like an unknown one: the user must see why nothing
    // was stored.
    if (m_sellerId.isEmpty()) {
        showMessage(74);
        return false;
    }
    if (!Vendor::exists(m_sellerId, true))
        return false;
    if (m_buyerId.isEmpty()) {
        showMessage(78);
        return false;
    }
    if (!Purchaser::exists(m_buyerId, true))
        return false;
    // The answer is kept because it steers two things: the overwrite question, asked only for a
    // number already in the table, and the choice between the two statements below.
    const bool stored = exists(m_number);
    if (stored && !askConfirmation(7))
        return false;
    // The number was proposed for the issuing tab's date, not for the entry's own: a new
    // entry always moves the counter on.
    QString error;
    // The eight values stand in the order of the placeholders of both statements. The UPDATE has a
    // ninth one, the key in its WHERE, and m_number is passed separately after the list. The same
    // m_number is set and matched, so an update never renumbers an entry.
    if (!writeNumberedRow(stored,
                          QStringLiteral("UPDATE KSIEGA SET NR_KSIEGA = ?, ID_SPRZEDAWCY = ?, "
                                         "ID_KONTRAHENTA = ?, NR_DOKUMENTU = ?, KWOTA = ?, "
                                         "DATA_WYST = ?, ZDARZENIE = ?, KOL = ? "
                                         "WHERE NR_KSIEGA = ?"),
                          QStringLiteral("INSERT INTO KSIEGA (NR_KSIEGA, ID_SPRZEDAWCY, "
                                         "ID_KONTRAHENTA, NR_DOKUMENTU, KWOTA, DATA_WYST, "
                                         "ZDARZENIE, KOL) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                          {m_number, m_sellerId, m_buyerId, m_documentNumber,
                           roundMoney(m_amount, 4), m_date, m_event, m_column},
                          m_number, scheme.getIdent(), 19, currentDate(), {}, &error)) {
        logFailure("save", error);
        showMessageText(MessageType::Error, error);
        return false;
    }
    return true;
}

bool taxBook::load(const QString &number)
{
    QSqlQuery row(auxDatabase());
    if (!runBound(row,
                  QStringLiteral("SELECT NR_KSIEGA, ID_SPRZEDAWCY, ID_KONTRAHENTA, NR_DOKUMENTU, "
                                 "KWOTA, DATA_WYST, ZDARZENIE, KOL FROM KSIEGA "
                                 "WHERE NR_KSIEGA = ?"),
                  {number})) {
        logFailure("load", row.lastError().text());
        showNotice(15);
        return false;
    }
    // A missing row gives false without a log line or a notice, unlike a failed query. The fields
    // are assigned only after this point, so a load that fails leaves the object as it was.
    if (!row.next())
        return false;
    // The indexes follow the column order of the SELECT above.
    m_number = row.value(0).toString();
    m_sellerId = row.value(1).toString();
    m_buyerId = row.value(2).toString();
    m_documentNumber = row.value(3).toString();
    m_amount = row.value(4).toDouble();
    m_date = row.value(5).toDate();
    m_event = row.value(6).toString();
    m_column = row.value(7).toString();
    return true;
}

RegisterStatement taxBook::filter(const QDate &from, const QDate &to, const QString &sellerId)
{
    QString sources = QStringLiteral("SELECT ") + QLatin1String(s_columns)
                      + QStringLiteral(" FROM KSIEGA");
    // Every document's amount is its net in złoty as the book (V_PKPIR) reads it: the
    // register row of an invoice, a purchase and a final advance invoice, a correction's
    // change as every register books it.
    const QString fkt = QStringLiteral("FKT");
    // key names the register view's column that holds the document number. It differs between the
    // sources: NR_FAKTURY for sales and advance invoices, IDENT for purchases, in step with the ON
    // clause of each join.
    const auto bookNet = [&fkt](const char *key) {
        return ViewAmounts::registerTotals(QLatin1String(key), fkt).net;
    };
    // The LEFT JOIN keeps an invoice in the list even when the register view has no row for it.
    sources += documentSelect(QStringLiteral("FKT.NR_FAKTURY"),
                              bookNet("NR_FAKTURY"),
                              QStringLiteral("FKT.DATA_WYST"),
                              QStringLiteral("FAKTURY FKT LEFT JOIN V_REJESTR_FAKTUR_VAT_SUMAN REJ"
                                             " ON REJ.NR_FAKTURY = FKT.NR_FAKTURY"),
                              fkt);
    sources += documentSelect(QStringLiteral("FKT.NR_FAKTURY"),
                              bookNet("IDENT"),
                              QStringLiteral("FKT.DATA_WYST"),
                              QStringLiteral("ZAKUPOWE FKT LEFT JOIN V_REJESTR_FAKTUR_ZAK_SUMA REJ"
                                             " ON REJ.IDENT = FKT.NR_FAKTURY"),
                              fkt);
    // The WHERE can travel inside the table text because documentSelect puts that text last in its
    // SELECT. It leaves out advance invoices that are not final.
    sources += documentSelect(QStringLiteral("FKT.NR_F_ZAL"),
                              bookNet("NR_FAKTURY"),
                              QStringLiteral("FKT.DATA_WYST"),
                              QStringLiteral("FAKTURY_ZAL FKT LEFT JOIN "
                                             "V_REJESTR_FAKTUR_ZAL_SUMAN_DOC REJ"
                                             " ON REJ.NR_FAKTURY = FKT.NR_F_ZAL"
                                             " WHERE FKT.KONCOWA = 1"),
                              fkt);
    // These texts are shared by the three correction sources, so each of them must use the alias
    // KOR for the correction and Z for the view with its change.
    const QString change = QStringLiteral("Z.KWOTA_NETTO");
    const QString correctionNumber = QStringLiteral("KOR.NR_F_KORYG");
    const QString correctionDate = QStringLiteral("KOR.DATA_WYST");
    const QString salesChange =
            QStringLiteral(" LEFT JOIN V_KOREKTY_ZMIANA Z ON Z.NR_F_KORYG = KOR.NR_F_KORYG");
    // As in the book, a correction of an advance invoice only where that one is final.
    sources += documentSelect(correctionNumber, change, correctionDate,
                              QStringLiteral("FAKTURY_KORYG KOR JOIN FAKTURY_ZAL FKT "
                                             "ON KOR.NR_FAKTURY = FKT.NR_F_ZAL")
                                      + salesChange
                                      + QStringLiteral(" WHERE FKT.KONCOWA = 1"),
                              fkt);
    // FAKTURY_KORYG is read twice, once for corrected advance invoices and once here for ordinary
    // ones. The inner JOIN picks the corrections whose document is in the joined table, and the
    // parties, event and column come from that document, not from the correction.
    sources += documentSelect(correctionNumber, change, correctionDate,
                              QStringLiteral("FAKTURY_KORYG KOR JOIN FAKTURY FKT "
                                             "ON KOR.NR_FAKTURY = FKT.NR_FAKTURY")
                                      + salesChange,
                              fkt);
    // Corrections of purchases have their own table and change view, so salesChange cannot be
    // reused here.
    sources += documentSelect(correctionNumber, change, correctionDate,
                              QStringLiteral("FAKTURY_KORYG_RR KOR JOIN ZAKUPOWE FKT "
                                             "ON KOR.NR_FAKTURY = FKT.NR_FAKTURY"
                                             " LEFT JOIN V_KOREKTY_RR_ZMIANA Z"
                                             " ON Z.NR_F_KORYG = KOR.NR_F_KORYG"),
                              fkt);
    RegisterStatement statement;
    // Days and seller are tested once around the whole union, so a new source needs no conditions
    // of its own for them. Both days are included. Within a day the documents come first, as their
    // empty NR_KSIEGA has length 0, and the entries of KSIEGA follow. Length before text puts
    // number 9 ahead of 10 in both number columns.
    statement.sql = QStringLiteral("SELECT ") + QLatin1String(s_columns) + QStringLiteral(" FROM (")
                    + sources
                    + QStringLiteral(") BOOK WHERE DATA_WYST >= ? AND DATA_WYST <= ? "
                                     "AND ID_SPRZEDAWCY = ? ORDER BY DATA_WYST, "
                                     "char_length(trim(NR_KSIEGA)), trim(NR_KSIEGA), "
                                     "char_length(trim(NR_DOKUMENTU)), trim(NR_DOKUMENTU)");
    // Bound by position: first day, last day, seller, as in the outer WHERE.
    statement.values = {from, to, sellerId};
    return statement;
}
