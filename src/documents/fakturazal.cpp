/*
 * Stores advance invoices, reads them back and follows the chain that NR_POD forms between them.
 * save checks the parties and the previous number, then lets saveStoredDocument call back into
 * takeStockOf and post. locateRow is the single reader of header rows: load, locate, walkBack and
 * the sums build on it. walkBack collects the earlier invoices, from which sumEarlierPaid and
 * chainPaid add up money, while openAdvances turns them into two queries and hands the booked
 * amounts to the advance holder. Until openAdvances has run, chainNumbers and earlierAdvances are
 * empty.
 */
#include "fakturazal.h"

#include "advancedocumentitems.h"
#include "currency.h"
#include "documentheader.h"
#include "documentsql.h"
#include "documenttypes.h"
#include "headerrow.h"
#include "idocumentitems.h"
#include "itemstorage.h"
#include "kindtables.h"
#include "printsettings.h"
#include "signature.h"
#include "storedrate.h"

#include <database/statementcolumns.h>
#include <database/tformdatabase.h>
#include <frame/logging.h>
#include <frame/messages.h>
#include <frame/startuperrorstate.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString s_table = QStringLiteral("FAKTURY_ZAL");
const QString s_number = QStringLiteral("NR_F_ZAL");
const QString s_source = QStringLiteral("BrindelCode\\reports\\RepFakturaZal fakturaZal");

void logFailure(const char *operation, const QString &text)
{
    getLogging().error(s_source + QStringLiteral("::") + QLatin1String(operation)
                       + QLatin1Char(' ') + text);
}

QString text(const QSqlRecord &row, const char *column)
{
    return row.value(QLatin1String(column)).toString();
}

// Walks the chain back from the row: every invoice its NR_POD names, until
// an empty or self-naming NR_POD, a missing invoice (message 61 when asked)
// or a number met before. Answers the rows met, nearest first.
QList<QSqlRecord> walkBack(QSqlRecord row, bool ask, QSet<QString> seen)
{
    // Both row and seen are copies, so the walk can overwrite them without changing what the
    // caller holds. The starting row itself is not part of the answer.
    QList<QSqlRecord> earlier;
    seen.insert(text(row, "NR_F_ZAL"));
    for (;;) {
        const QString previous = text(row, "NR_POD");
        // The third test ends a loop in the data. Starting at C, with C naming B, B naming A and A
        // naming C, the walk collects B and A, then finds C among the numbers seen and stops.
        if (previous.isEmpty() || previous == text(row, "NR_F_ZAL") || seen.contains(previous))
            break;
        seen.insert(previous);
        // Each step is a query of its own. A missing invoice and a failed look-up both end the
        // walk here, and the rows found so far are still returned.
        const std::optional<QSqlRecord> found = fakturaZal::locateRow(previous, ask);
        if (!found)
            break;
        earlier.append(*found);
        row = *found;
    }
    return earlier;
}

} // namespace

fakturaZal::fakturaZal()
    : fakturaZal(std::make_unique<advanceDocumentItems>(), nullptr, QString(), nullptr, nullptr,
                 nullptr, nullptr, nullptr, QString())
{
}

fakturaZal::fakturaZal(const QString &number, advanceDocumentItems *advance, Vendor *seller,
                       Purchaser *buyer, signature *sign, documentHeader *header,
                       Purchaser *recipient, const QString &previousNumber)
    : fakturaZal(advance ? nullptr : std::make_unique<advanceDocumentItems>(), advance, number,
                 seller, buyer, sign, header, recipient, previousNumber)
{
}

// The base class is built before the members, so the item list is taken from owned while it still
// holds the object; the move comes afterwards. m_advance reads m_ownedAdvance and therefore has to
// stay declared after it in the class. One of advance and owned must be set, which both public
// constructors see to.
fakturaZal::fakturaZal(std::unique_ptr<advanceDocumentItems> owned,
                       advanceDocumentItems *advance, const QString &number, Vendor *seller,
                       Purchaser *buyer, signature *sign, documentHeader *header,
                       Purchaser *recipient, const QString &previousNumber)
    : IMainDocument(number, (advance ? advance : owned.get())->items(), header, seller, buyer,
                    recipient, sign)
    , m_ownedAdvance(std::move(owned))
    , m_advance(advance ? advance : m_ownedAdvance.get())
    , m_previousNumber(previousNumber)
{
}

// The destructor is defined here because the header only forward-declares advanceDocumentItems,
// and the unique_ptr needs the complete type to delete it.
fakturaZal::~fakturaZal() = default;

std::pair<bool, QString> fakturaZal::print(int)
{
    return {false, QString()};
}

bool fakturaZal::save(bool ask)
{
    // An empty identifier is refused before any look-up. Vendor::exists is asked only when
    // sellerNeedsCheck says so, and the buyer is handled in the same way.
    const QString sellerIdent = seller()->getIdent();
    if (sellerIdent.isEmpty() || (sellerNeedsCheck() && !Vendor::exists(sellerIdent, true)))
        return false;
    const QString buyerIdent = buyer()->getIdent();
    if (buyerIdent.isEmpty() || (buyerNeedsCheck() && !Purchaser::exists(buyerIdent, true)))
        return false;
    // A previous number equal to the document's own means there is no earlier invoice, so it is
    // not looked up. post follows the same rule and stores an empty NR_POD for it, and
    // openAdvances treats it as no chain.
    if (!m_previousNumber.isEmpty() && m_previousNumber != m_number
        && !locate(m_previousNumber, true))
        return false;
    return saveStoredDocument(
        *this, ask,
        {s_table, s_number, s_source,
         [this](QSqlDatabase &db, QString *error) { return takeStockOf(*this, db, error); },
         [this](QSqlDatabase &db, bool inserting, QString *error) {
             return post(db, inserting, error);
         },
         {},
         2});
}

bool fakturaZal::post(QSqlDatabase &db, bool inserting, QString *error)
{
    IdocumentItems &list = *items();
    const currency &money = list.getCurrency();
    const documentTypes &types = list.types();
    documentHeader &head = *header();
    signature &sign = *getSignature();
    // A typed null, so that an invoice without a receiver gets NULL in ID_ODBIORCY instead of an
    // empty string.
    const QVariant none(QMetaType::fromType<QString>());
    const QString receiverIdent = receiver()->getIdent();

    // KONCOWA becomes 1 only for advance stage 2; any other stage stores 0 and keeps the invoice
    // in fillAdvanceList, which offers those that may be continued.
    HeaderColumns columns = {
        {s_number, m_number},
        {QStringLiteral("NR_POD"), m_previousNumber == m_number ? QString() : m_previousNumber},
        {QStringLiteral("RODZAJ"), 6},
        {QStringLiteral("ID_ODBIORCY"), receiverIdent.isEmpty() ? none : receiverIdent},
        recipientVersionColumn(*this),
        {QStringLiteral("KURS_DATA"), money.getDate()},
        {QStringLiteral("ITYP"), types.vatProcedure},
        {QStringLiteral("ZDARZENIE"), head.getEconomicEvent()},
        {QStringLiteral("KOL"), head.getTaxBookColumn()},
        {QStringLiteral("KONCOWA"), types.advanceStage == 2 ? 1 : 0},
        {QStringLiteral("IN_SPRZED"), sign.sellerPerson},
        {QStringLiteral("IN_NAB"), sign.getInNab()},
        {QStringLiteral("MIES_SP"), getPrintSettings()->miesiacDostawy ? 1 : 0},
        {QStringLiteral("ZAMOWIENIE"), head.getOrderNumber()},
        {QStringLiteral("MIEJSCE_WYST"), head.getPlaceOfIssue()},
        {QStringLiteral("DRUKUJ_KURS"), money.printRate() ? 1 : 0},
        {QStringLiteral("DRUKUJ_TABELE"), money.printTable() ? 1 : 0},
        {QStringLiteral("PRZELICZ_WALUTE"), money.convert() ? 1 : 0},
        {QStringLiteral("PODSTAWA_ZWOLNIENIA"), list.exemptionBasis()},
        {QStringLiteral("TYP_ZWOLNIENIA"), list.exemptionType()},
    };
    columns += commonHeaderColumns(*this);
    columns += storedRateColumns(money);
    // The lines are replaced only once the header row is written; a failure of either makes the
    // whole step false.
    return writeDocumentRow(db, s_table, s_number, m_number, columns, inserting, error)
           && replaceStoredLines(db, list, QStringLiteral("WYST_POZYCJE_ZAL"), s_number, m_number,
                                 error);
}

bool fakturaZal::load(const QString &number, bool ask)
{
    const std::optional<QSqlRecord> found = locateRow(number, ask);
    if (!found)
        return false;
    const QSqlRecord &row = *found;
    IdocumentItems &list = *items();
    // The number is taken from the stored row, and loadItems below uses it to find the lines.
    m_number = text(row, "NR_F_ZAL");
    list.setPaid(row.value(QStringLiteral("WPLACONO")).toDouble());
    list.setRemaining(row.value(QStringLiteral("POZOSTALO")).toDouble());
    currency &money = list.getCurrency();
    money.setCode(text(row, "WALUTA"));
    restoreStoredRate(money, row);
    money.setDate(text(row, "KURS_DATA"));
    list.setCalculationBasis(isGrossBasis(text(row, "LICZOD")) ? 1 : 0);
    list.types().vatProcedure = qint16(row.value(QStringLiteral("ITYP")).toInt());
    list.setExemption(qint16(row.value(QStringLiteral("TYP_ZWOLNIENIA")).toInt()),
                      text(row, "PODSTAWA_ZWOLNIENIA"));
    QString error;
    if (!loadItems(list, documentDatabase(), QStringLiteral("WYST_POZYCJE_ZAL"), m_number,
                   &error)) {
        logFailure("load", error);
        return false;
    }
    // The rates are built last, after the basis, the exemption and the lines have been put into
    // the list.
    list.buildVatRates(false);
    return true;
}

std::optional<QSqlRecord> fakturaZal::locateRow(const QString &number, bool ask)
{
    const QString sql = QStringLiteral("SELECT * FROM FAKTURY_ZAL WHERE NR_F_ZAL = ?");
    QSqlQuery query(documentDatabase());
    QString error;
    if (!runStatement(query, sql, {number}, &error)) {
        logFailure("locate", error);
        ::showMessage(61);
        return std::nullopt;
    }
    // This also moves the query onto its first row, which takeCurrentRow needs further down.
    if (!query.next()) {
        if (ask)
            ::showMessage(61);
        return std::nullopt;
    }
    // The columns as described once for the connection: the driver's own
    // description reads the catalogue for each numeric column, each read a
    // transaction of its own.
    QSqlRecord row = statementColumns(documentDatabase(), sql, query);
    takeCurrentRow(row, query);
    return row;
}

bool fakturaZal::locate(const QString &number, bool ask)
{
    return locateRow(number, ask).has_value();
}

bool fakturaZal::Q_locate(const QString &number, bool ask)
{
    TFormDatabase *module = formDatabase();
    return locateListRow(module ? module->Q_Faktury_zal() : nullptr, s_number, number, ask,
                         s_source + QStringLiteral("::Q_locate"));
}

QStringList fakturaZal::fillAdvanceList(bool filter, const QDate &from, const QDate &to)
{
    QStringList numbers;
    // With no usable connection the answer is an empty list without a message, the same as when no
    // invoice matches.
    if (!isDatabaseUsable() || !formDatabase() || !formDatabase()->isConnected())
        return numbers;
    // The text ends in a space because the filter and the ordering are appended directly to it.
    QString sql = QStringLiteral("SELECT NR_F_ZAL FROM FAKTURY_ZAL WHERE KONCOWA = '0' ");
    QVariantList values;
    if (filter) {
        sql += QStringLiteral("AND DATA_WYST >= ? AND DATA_WYST <= ? ");
        // The order matches the two placeholders. Without the filter the statement has none, and
        // the list of values stays empty.
        values = {from, to};
    }
    // Length is compared before the text so that counters sort as numbers: within one month
    // 10/2024 (7 characters) comes before 9/2024 (6), whereas plain text order descending would
    // put 9/2024 first. The day of issue plays no part.
    sql += QStringLiteral("ORDER BY extract (year from DATA_WYST) DESC, extract (month from "
                          "DATA_WYST) DESC, CHAR_LENGTH(NR_F_ZAL) DESC, NR_F_ZAL DESC");
    QSqlQuery query(documentDatabase());
    QString error;
    if (!runStatement(query, sql, values, &error)) {
        logFailure("fillAdvanceList", error);
        return numbers;
    }
    while (query.next())
        numbers.append(query.value(0).toString());
    return numbers;
}

bool fakturaZal::isReferenced(const QString &number)
{
    QSqlQuery query(documentDatabase());
    QString error;
    if (!runStatement(query, QStringLiteral("SELECT NR_F_ZAL FROM FAKTURY_ZAL WHERE NR_POD = ?"),
                      {number}, &error)) {
        logFailure("isReferenced", error);
        return false;
    }
    // A single row settles the question, so the rest of the result is not read.
    return query.next();
}

double fakturaZal::sumEarlierPaid(const QString &number, bool ask)
{
    const std::optional<QSqlRecord> row = locateRow(number, ask);
    return row ? sumEarlierPaid(*row, ask) : 0;
}

double fakturaZal::sumEarlierPaid(const QSqlRecord &row, bool ask)
{
    double sum = 0;
    // The set of seen numbers can start empty, as walkBack adds the row's own number itself. With
    // payments of 100, 250 and 400 along a chain, the sum for the third invoice is 350.
    for (const QSqlRecord &earlier : walkBack(row, ask, {}))
        sum += earlier.value(QStringLiteral("WPLACONO")).toDouble();
    return sum;
}

double fakturaZal::chainPaid(const QString &number)
{
    const std::optional<QSqlRecord> row = locateRow(number, false);
    if (!row)
        return 0;
    // The invoice's own payment is added to the earlier ones: for payments of 100, 250 and 400 the
    // third invoice gives 400 + 350 = 750.
    return row->value(QStringLiteral("WPLACONO")).toDouble() + sumEarlierPaid(number, false);
}

bool fakturaZal::openAdvances()
{
    // Both lists are members, so they are emptied first; otherwise a second call would add the
    // same invoices again.
    m_chainNumbers.clear();
    m_earlier.clear();
    if (!m_previousNumber.isEmpty() && m_previousNumber != m_number) {
        const std::optional<QSqlRecord> first = locateRow(m_previousNumber, false);
        if (first) {
            m_chainNumbers.append(text(*first, "NR_F_ZAL"));
            // The document's own number counts as already seen, so a chain that leads back to it
            // stops there and the invoice is never listed among its own earlier advances.
            for (const QSqlRecord &row : walkBack(*first, false, {m_number}))
                m_chainNumbers.append(text(row, "NR_F_ZAL"));
        }
    }
    if (m_chainNumbers.isEmpty()) {
        // Having no chain is an ordinary case, not a failure: the holder is told that there are no
        // earlier advances and the answer is true. A previous number that was not found also ends
        // here.
        m_advance->setEarlierAdvances(false, {});
        return true;
    }
    QStringList marks;
    QVariantList values;
    // Each number adds one condition and one value in step. Three numbers give three conditions
    // joined by OR, and the numbers themselves are bound, never put into the SQL text.
    for (const QString &number : std::as_const(m_chainNumbers)) {
        marks.append(QStringLiteral("NR_F_ZAL = ?"));
        values.append(number);
    }
    // The early return above guarantees at least one condition, without which the WHERE would be
    // empty. The database sorts these rows oldest first while m_chainNumbers runs nearest first,
    // so an index into one list does not fit the other.
    const QString sql = QStringLiteral("SELECT NR_F_ZAL, DATA_WYST, WPLACONO FROM FAKTURY_ZAL "
                                       "WHERE %1 ORDER BY DATA_WYST, "
                                       "char_length(trim(NR_F_ZAL)), NR_F_ZAL")
                            .arg(marks.join(QStringLiteral(" OR ")));
    QSqlQuery query(documentDatabase());
    QString error;
    if (!runStatement(query, sql, values, &error)) {
        logFailure("openQuery", error);
        return false;
    }
    while (query.next()) {
        m_earlier.append({query.value(0).toString(), query.value(1).toDate(),
                          query.value(2).toDouble()});
    }
    if (query.lastError().isValid()) {
        logFailure("openQuery", query.lastError().text());
        return false;
    }
    // What each earlier invoice booked per rate, read where the registers
    // read it, so that the final invoice settles what was booked.
    marks.replaceInStrings(QStringLiteral("NR_F_ZAL"), QStringLiteral("NR_FAKTURY"));
    // The conditions now name the view's column NR_FAKTURY, but their count and order are
    // unchanged, so the same values can be bound again.
    const QString partsSql = QStringLiteral("SELECT NR_FAKTURY, VAT, NETTO, KWOTAVAT, BRUTTO "
                                            "FROM V_REJESTR_FAKTUR_ZAL_STAWKI WHERE %1")
                                     .arg(marks.join(QStringLiteral(" OR ")));
    QSqlQuery partsQuery(documentDatabase());
    if (!runStatement(partsQuery, partsSql, values, &error)) {
        logFailure("openAdvances", error);
        return false;
    }
    QList<AdvancePart> parts;
    while (partsQuery.next()) {
        // Parts are not summed here: two earlier invoices with the same rate give two entries.
        // Column 0, the invoice number, is skipped, so an entry does not tell which invoice it
        // came from.
        parts.append({partsQuery.value(1).toString(), partsQuery.value(2).toDouble(),
                      partsQuery.value(3).toDouble(), partsQuery.value(4).toDouble()});
    }
    // A fetch that fails ends the rows as their end would: what was read is
    // then short, never taken as all.
    if (partsQuery.lastError().isValid()) {
        logFailure("openAdvances", partsQuery.lastError().text());
        return false;
    }
    // Reached only when both queries were read to their end; after a failure the holder keeps what
    // it had before the call.
    m_advance->setEarlierAdvances(true, parts);
    return true;
}
