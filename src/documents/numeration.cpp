/*
 * Stores numbering schemes as rows of NUMERACJE and turns their counters into document numbers. A
 * document descriptor is mapped to a counter family, the family to an index into both the counter
 * array and the column names, and the counter is then put into the scheme's template. Formatting a
 * number changes nothing; the stored counter moves in a separate step that leaves a copy of the
 * scheme for one later pick-up. Editing starts from a loaded copy, whose values as read go with
 * the edited ones into the update. The statements built here run through one helper that logs
 * failures.
 */
#include "numeration.h"
#include "numerationinternal.h"

#include "numerationformat.h"

#include <database/connectionfailures.h>
#include <database/databasetransaction.h>
#include <database/lockwaitlimit.h>
#include <database/tformdatabase.h>
#include <frame/configuration.h>
#include <frame/logging.h>
#include <frame/messages.h>
#include <frame/numbertemplates.h>
#include <frame/questions.h>
#include <masterdata/recordremoval.h>
#include <masterdata/recordupdate.h>
#include <masterdata/rowmerge.h>
#include <masterdata/writescope.h>
#include <platform/clock.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <utility>

namespace {

// The trailing space parts the prefix from the operation name, which logFailure appends directly.
const char *const logSource = "CommonCode\\classDb\\Numeration ";

// NUMERACJE columns of the counters, in the order of CounterFamily.
const char *const counterColumns[Numeration::CounterCount] = {
    "AKTUALNY_NUMER", "NRFAKTURYPR", "NR_ZAK", "NRFAKTURYKOR", "NRZLECENIA", "NRPARAGONU",
    "NRFAKTURYEXPO", "NRFAKTURYWEW", "NRFAKTURYZAL", "NR_RRFUN", "NRNOTYKOR", "NR_NK",
    "NR_KP", "NR_PKPIR", "NR_ZAGRANICZNA", "NR_UNIJNA", "NR_KORYGUJACE_RR",
};

// Every counter the monthly and yearly restarts set to 1, in their order.
const char *const resetColumns[] = {
    "Aktualny_numer", "NrFakturyExpo", "NrFakturyZal", "NrFakturyPr", "NrFakturyKor",
    "NRNOTYKOR", "NR_RRFUN", "NRFAKTURYWEW", "NRZLECENIA", "NR_ZAK", "NR_NK", "NR_KP",
    "NR_PKPIR", "NR_ZBIORCZEJ", "NRPARAGONU", "NR_ZAGRANICZNA", "NR_UNIJNA",
    "NR_KORYGUJACE_RR",
};


// GoodsIssue is enumerator 17, one past the end of the 17-element counter arrays, so it must be
// mapped to a valid index; it shares 0 with Invoice. A new family with a counter has to go before
// GoodsIssue, with its column at the same place in counterColumns and CounterCount raised.
int counterIndex(CounterFamily family)
{
    return family == CounterFamily::GoodsIssue ? 0 : int(family);
}

} // namespace

namespace NumerationInternal {

// The name is put into the SQL text by increment(), because a column name cannot be bound as a
// parameter. It therefore has to come from the fixed table.
QString counterColumn(CounterFamily family)
{
    return QString::fromLatin1(counterColumns[counterIndex(family)]);
}

QSqlDatabase mainDatabase()
{
    TFormDatabase *module = formDatabase();
    // Without a database module the result is an invalid connection, so a statement on it fails
    // and is logged instead of a null pointer being followed.
    return module ? module->mainDatabase() : QSqlDatabase();
}

void logFailure(const char *operation, const QString &text)
{
    getLogging().error(QString::fromLatin1(logSource) + QString::fromLatin1(operation)
                       + QLatin1Char(' ') + text);
}

// Prepares and runs the statement; false (logged) when it fails.
bool run(QSqlQuery &query, const QString &sql, const QVariantList &values,
         const char *operation)
{
    // Qt wants this set before the statement runs. Callers can then only walk the result forwards,
    // once, with next().
    query.setForwardOnly(true);
    bool ok = query.prepare(sql);
    if (ok) {
        // Values are bound by position, so their order must be that of the question marks in the
        // statement.
        for (const QVariant &value : values)
            query.addBindValue(value);
        ok = query.exec();
    }
    if (!ok)
        logFailure(operation, query.lastError().text());
    return ok;
}

// run() for a write of a scheme's row: waits a few seconds at most for another desk.
bool runWrite(QSqlQuery &query, const QString &sql, const QVariantList &values,
              const char *operation)
{
    // A named local, so that the limit spans the whole of run() and ends when this function
    // returns.
    const LockWaitLimit limit(mainDatabase());
    return run(query, sql, values, operation);
}

// False means either no match or a failed statement; only the log tells the two apart.
bool hasRow(const QString &sql, const QVariantList &values, const char *operation)
{
    QSqlQuery query(mainDatabase());
    return run(query, sql, values, operation) && query.next();
}

bool sameMonth(const QDate &a, const QDate &b)
{
    // The year counts too: March 2016 and March 2017 are different months here.
    return a.year() == b.year() && a.month() == b.month();
}

} // namespace NumerationInternal

using namespace NumerationInternal;

Numeration::Numeration()
{
    // The counter array has no initializer in the class, so without this call its values would be
    // indeterminate.
    clear();
}

Numeration::Numeration(const QString &ident, const QString &format)
{
    // Sets the counters to 1 and leaves the previous identifier empty, which is what makes save()
    // insert.
    clear();
    m_ident = ident;
    m_format = format;
}

Numeration::Numeration(const QString &ident, const QString &format,
                       const int (&counters)[CounterCount], bool monthlyRestart,
                       bool sharedEuNumbering)
    : m_ident(ident)
    , m_format(format)
    , m_monthlyRestart(monthlyRestart)
    , m_sharedEuNumbering(sharedEuNumbering)
{
    // Fills the whole array, so clear() is not needed here; the parameter type makes the compiler
    // refuse an array of another length.
    for (int i = 0; i < CounterCount; ++i)
        m_counters[i] = counters[i];
}

void Numeration::clear()
{
    // Emptying both identifiers also cuts the tie to a stored row: a later save() with a new
    // identifier inserts.
    m_ident.clear();
    m_previousIdent.clear();
    m_format = defaultFormat();
    for (int &counter : m_counters)
        counter = 1;
    m_monthlyRestart = false;
    m_sharedEuNumbering = false;
    m_read.clear();
}

bool Numeration::load(const QString &ident)
{
    QSqlQuery query(mainDatabase());
    // A failed read is told as what it is (a lost connection as such), never
    // as a scheme not found.
    if (!run(query, QStringLiteral("SELECT * FROM NUMERACJE WHERE ID_NUMERACJI = ?"), {ident},
             "Numeration::load")) {
        clear();
        tellFailedRead(mainDatabase().isOpen() ? query.lastError() : closedConnectionError(), 92);
        return false;
    }
    if (!query.next()) {
        clear();
        // next() answers false both at the end of the result and when fetching fails, so the error
        // decides which message is shown.
        if (query.lastError().isValid())
            tellFailedRead(query.lastError(), 92);
        else
            showMessage(90);
        return false;
    }
    const QSqlRecord record = query.record();
    m_ident = record.value(QStringLiteral("ID_NUMERACJI")).toString();
    // From here on save() updates instead of inserting, and this identifier finds the row even
    // after setIdent() has changed the other one.
    m_previousIdent = m_ident;
    m_format = record.value(QStringLiteral("FORMAT")).toString();
    for (int i = 0; i < CounterCount; ++i) {
        const QVariant value = record.value(QString::fromLatin1(counterColumns[i]));
        // A null counter counts as 1, the same reading as COALESCE in increment(), so the number
        // shown and the stored step agree.
        m_counters[i] = value.isNull() ? 1 : value.toInt();
    }
    m_monthlyRestart = record.value(QStringLiteral("NOWY_MIESIAC")).toInt() > 0;
    m_sharedEuNumbering = record.value(QStringLiteral("WSP_UNIJNE_PODST")).toInt() > 0;
    // Keeps the raw values, nulls included, rather than the converted members. Their order is that
    // of rowColumns(), the same order in which update() lists the edited values.
    m_read.clear();
    for (const QString &column : rowColumns())
        m_read.append(record.value(column));
    return true;
}

bool Numeration::save()
{
    if (m_ident.isEmpty()) {
        showMessage(44);
        return false;
    }
    // An empty previous identifier is the mark of a scheme not yet stored.
    return m_previousIdent.isEmpty() ? insert() : update();
}

bool Numeration::insert()
{
    // Asks without a message, since here a missing row is the wanted answer.
    if (locate(m_ident, false)) {
        showMessage(93);
        return false;
    }
    if (!post())
        return false;
    // The object now stands for a stored row: the next save() becomes an update, measured against
    // the values just written.
    m_previousIdent = m_ident;
    m_read = rowValues();
    return true;
}

// The order must match rowValues() item by item, as post() and update() pair the two lists by
// index: identifier, format, 17 counters, two switches, 21 in all.
QStringList Numeration::rowColumns() const
{
    QStringList columns = {QStringLiteral("ID_NUMERACJI"), QStringLiteral("FORMAT")};
    for (const char *column : counterColumns)
        columns.append(QString::fromLatin1(column));
    columns << QStringLiteral("NOWY_MIESIAC") << QStringLiteral("WSP_UNIJNE_PODST");
    return columns;
}

QVariantList Numeration::rowValues() const
{
    QVariantList values = {m_ident, m_format};
    for (int counter : m_counters)
        values.append(counter);
    // The switches are stored as 1 and 0; load() takes a value above 0 as on.
    values << (m_monthlyRestart ? 1 : 0) << (m_sharedEuNumbering ? 1 : 0);
    return values;
}

namespace {

// What the numbering settings call a column of the scheme's row.
QString columnCaption(const QString &column)
{
    if (column == QLatin1String("ID_NUMERACJI"))
        return QStringLiteral("Identyfikator");
    if (column == QLatin1String("FORMAT"))
        return QStringLiteral("Format");
    if (column == QLatin1String("NOWY_MIESIAC"))
        return QStringLiteral("nowa numeracja w miesiącu");
    if (column == QLatin1String("WSP_UNIJNE_PODST"))
        return QStringLiteral("wspólna numeracja dla faktur unijnych i podstawowych");
    // Without a configuration, edition 1 decides which captions are tried first.
    const int edition = getConfiguration() ? getConfiguration()->editionType() : 1;
    // A counter the edition does not show is named as the full list names it.
    for (const int shown : {edition, 0}) {
        for (const NumerationCounterField &field : numerationCounterFields(shown)) {
            if (column == QLatin1String(counterColumns[field.counter]))
                return field.caption;
        }
    }
    // A column with no caption in either list is told by its raw name, so the result is not empty.
    return column;
}

} // namespace

bool Numeration::update()
{
    const bool renaming = m_ident != m_previousIdent;
    // The check runs only for a new name; with the name unchanged it would find the scheme's own
    // row and refuse each save.
    if (renaming && locate(m_ident, false)) {
        showMessage(93);
        return false;
    }
    // Has to come before rowValues() gathers the format, or the empty one would be written.
    if (m_format.isEmpty())
        m_format = defaultFormat();
    RowValues edited;
    const QStringList columns = rowColumns();
    const QVariantList values = rowValues();
    for (int i = 0; i < columns.size(); ++i)
        edited.set(columns.at(i), values.at(i));
    RecordUpdate update;
    update.table = QStringLiteral("NUMERACJE");
    update.keyColumn = QStringLiteral("ID_NUMERACJI");
    // The stored row still bears the old name; the new one travels among the edited values.
    update.key = m_previousIdent;
    update.whose = QStringLiteral("numeracji");
    // Deleted meanwhile: nothing is written anywhere else.
    update.missingMessage = 90;
    update.failedMessage = 71;
    update.log = [](const QString &text) { logFailure("Numeration::update", text); };
    update.captionOf = columnCaption;
    // A document's save holds the row while it numbers.
    update.limitLockWait = true;
    // A new name goes to every seller row (old versions included) that names
    // the scheme, together with the scheme's own row, so that no seller is
    // left naming a scheme that no longer exists.
    if (renaming)
        update.alongside = [this](const DbContext &joined, QString *error) {
            // Reads both identifiers from the object when it runs, so the previous one may change
            // only after save() has returned.
            return joined.exec(QStringLiteral("UPDATE SPRZEDAWCY SET ID_NUMERACJI = ? "
                                              "WHERE ID_NUMERACJI = ?"),
                               {m_ident, m_previousIdent}, error);
        };
    // A copy is handed over, so m_read is still the row as first read when the save fails and the
    // user tries again.
    QVariantList read = m_read;
    if (!update.save(DbContext(mainDatabase()), &read, edited))
        return false;
    m_previousIdent = m_ident;
    m_read = values;
    return true;
}

// Shows message 71 itself on failure, so insert() only passes the false on.
bool Numeration::post()
{
    if (m_format.isEmpty())
        m_format = defaultFormat();
    const QStringList columns = rowColumns();
    QStringList marks;
    // One mark for each column: the statement keeps in step when rowColumns() and rowValues() grow
    // together.
    for (int i = 0; i < columns.size(); ++i)
        marks.append(QStringLiteral("?"));
    const QString sql = QStringLiteral("INSERT INTO NUMERACJE (%1) VALUES (%2)")
                                .arg(columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    QSqlQuery query(mainDatabase());
    if (!runWrite(query, sql, rowValues(), "Numeration::post")) {
        showMessage(71);
        return false;
    }
    return true;
}

bool Numeration::locate(const QString &ident, bool report)
{
    // An empty identifier is answered without a query and without message 90, even when a report
    // was asked for.
    if (ident.isEmpty())
        return false;
    const bool found = hasRow(QStringLiteral("SELECT ID_NUMERACJI FROM NUMERACJE WHERE "
                                             "ID_NUMERACJI = ?"),
                              {ident}, "Numeration::locate");
    if (!found && report)
        showMessage(90);
    return found;
}

bool Numeration::remove(const QString &ident, const QString &sellerIdent)
{
    if (!askQuestion(11))
        return false;
    RowValues chosen;
    chosen.set(QStringLiteral("ID_NUMERACJI"), ident);
    RecordRemoval removal(QStringLiteral("NUMERACJE"), QStringLiteral("ID_NUMERACJI"), ident,
                          chosen, QStringLiteral("numeracji"));
    removal.missingMessage = 90;
    // The sellers that name the scheme, looked for with its row locked: a seller
    // saved at another desk naming it, and a document saved on it, lock the
    // row too.
    removal.check = [&ident, &sellerIdent](const DbContext &joined, QString *error) {
        // The seller being edited is left out, as are sellers not visible. If sellers A and B both
        // name the scheme, removing it from A finds B and keeps it; if only A names it, it is
        // deleted.
        const bool used = joined.hasRow(QStringLiteral("SELECT IDENT FROM SPRZEDAWCY WHERE "
                                                       "WIDOCZNY = 1 AND ID_NUMERACJI = ? "
                                                       "AND IDENT <> ?"),
                                        {ident, sellerIdent}, error);
        // Must be tested before the answer is used: a failed query has no reliable answer, and
        // false would lead to Delete.
        if (!error->isEmpty())
            return RecordRemoval::Verdict::Failed;
        return used ? RecordRemoval::Verdict::Keep : RecordRemoval::Verdict::Delete;
    };
    removal.tellKept = [] { showMessage(91); };
    removal.tellFailed = [] { showMessage(40); };
    removal.log = [](const QString &text) { logFailure("Numeration::remove", text); };
    // Only a real deletion answers true; a scheme kept, missing or failed gives false.
    return removal.remove(DbContext(mainDatabase())) == RecordRemoval::Outcome::Deleted;
}

int Numeration::counter(CounterFamily family) const
{
    return m_counters[counterIndex(family)];
}

void Numeration::setCounter(CounterFamily family, int value)
{
    m_counters[counterIndex(family)] = value;
}

// The order of the tests decides. Kind 12 alone gives Export, with correctionTarget 1 it gives
// Correction, with 3 RrCorrection, and with proForma set it gives ProForma whatever the rest says.
CounterFamily Numeration::familyOf(const documentTypes &types) const
{
    if (types.proForma)
        return CounterFamily::ProForma;
    if (types.correctionTarget == 3)
        return CounterFamily::RrCorrection;
    if (types.kind == 254 || types.correctionTarget != 0)
        return CounterFamily::Correction;
    switch (types.kind) {
    case 3: return CounterFamily::Internal;
    case 5:
    case 9:
    case 32:
    case 33: return CounterFamily::Rr;
    case 12: return CounterFamily::Export;
    case 7: return CounterFamily::Receipt;
    case 17: return CounterFamily::AccountingNote;
    case 18: return CounterFamily::CorrectionNote;
    case 6: return CounterFamily::Advance;
    case 13: return CounterFamily::Order;
    case 11: return CounterFamily::Purchase;
    case 16: return CounterFamily::GoodsIssue;
    case 20: return CounterFamily::CashReceipt;
    case 19: return CounterFamily::TaxBook;
    case 8:
        // With shared numbering, kind 8 falls through to Invoice: it uses the invoice counter and
        // formatNumber() adds no "/U".
        if (!m_sharedEuNumbering)
            return CounterFamily::Eu;
        break;
    case 31: return CounterFamily::Foreign;
    default: break;
    }
    return CounterFamily::Invoice;
}

// Writing through the reference changes this object only; the stored row follows through save() or
// increment().
int &Numeration::counterFor(const documentTypes &types)
{
    return m_counters[counterIndex(familyOf(types))];
}

QString Numeration::formatNumber(const documentTypes &types, const QDate &date,
                                 const QString &purchaserIdent) const
{
    const CounterFamily family = familyOf(types);
    QString number;
    if (family == CounterFamily::GoodsIssue) {
        QString sql = QStringLiteral("SELECT NR_FAKTURY FROM ZBIORCZE WHERE ID_KONTRAHENTA = ? "
                                     "AND EXTRACT(YEAR FROM DATA_WYST) = ?");
        // Bound in the order of the marks; the month is appended last, together with its
        // condition.
        QVariantList values = {purchaserIdent, date.year()};
        if (m_monthlyRestart) {
            sql += QStringLiteral(" AND EXTRACT(MONTH FROM DATA_WYST) = ?");
            values.append(date.month());
        }
        int count = 0;
        QSqlQuery query(mainDatabase());
        if (run(query, sql, values, "Numeration::formatNumber")) {
            while (query.next())
                ++count;
        }
        // Three notes already found for purchaser ABC in 2017 give 4, so a March note under
        // "#N/#MM/#YYYY" becomes "4/03/2017/ABC".
        number = expandNumberTemplate(count + 1, date, m_format) + QLatin1Char('/')
                 + purchaserIdent;
    } else {
        number = expandNumberTemplate(m_counters[counterIndex(family)], date, m_format);
        // The suffix keeps families with equal counters apart: 12 in March 2017 gives "12/03/2017"
        // for an invoice and "12/03/2017/KOR" for a correction. Families under default get no
        // suffix, so there only the counter and template shape the number.
        switch (family) {
        case CounterFamily::ProForma: number += QStringLiteral("/pro"); break;
        case CounterFamily::RrCorrection: number += QStringLiteral("/RR/KOR"); break;
        case CounterFamily::Correction: number += QStringLiteral("/KOR"); break;
        case CounterFamily::Internal: number += QStringLiteral("/W"); break;
        case CounterFamily::Rr: number += QStringLiteral("/RR"); break;
        case CounterFamily::Export: number += QStringLiteral("/E"); break;
        case CounterFamily::Receipt: number += QStringLiteral("/PAR"); break;
        case CounterFamily::Advance:
            number += types.advanceStage == 2 ? QStringLiteral("/ZALK") : QStringLiteral("/ZAL");
            break;
        case CounterFamily::Purchase: number += QStringLiteral("/ZAK"); break;
        case CounterFamily::CashReceipt: number += QStringLiteral("/KP"); break;
        case CounterFamily::Eu: number += QStringLiteral("/U"); break;
        default: break;
        }
    }
    return number.left(25);
}

bool Numeration::advancesFor(const QDate &date) const
{
    // In a monthly scheme the counter belongs to the current month. With today in April, a
    // document dated in March must not use up an April number.
    return !m_monthlyRestart || sameMonth(date, currentDate());
}

bool Numeration::advance(const documentTypes &types, const QDate &date)
{
    // When nothing is due, increment() is not called and the answer is true, so false always means
    // a failed step.
    return !advancesFor(date) || increment(types);
}

// The scheme as the last successful increment left it.
static std::optional<Numeration> &lastIncremented()
{
    // One slot for the whole program, shared by all Numeration objects; each successful increment
    // overwrites it.
    static std::optional<Numeration> s_last;
    return s_last;
}

bool Numeration::increment(const documentTypes &types)
{
    const CounterFamily family = familyOf(types);
    if (family == CounterFamily::GoodsIssue)
        return true;
    const QString column = counterColumn(family);
    // The new counter comes back with the update itself.
    QSqlQuery query(mainDatabase());
    // The database adds the 1 to its own value, not to this object's copy, which may be old. With
    // 7 stored, two desks stepping in turn get 8 and 9. A null counts as 1 and becomes 2.
    if (!runWrite(query,
                  QStringLiteral("UPDATE NUMERACJE SET %1 = COALESCE(%1, 1) + 1 WHERE "
                                 "ID_NUMERACJI = ? RETURNING %1").arg(column),
                  {m_ident}, "Numeration::increment"))
        return false;
    // An UPDATE that matches no row is no SQL error, so a scheme deleted meanwhile shows only in
    // this count.
    if (query.numRowsAffected() != 1) {
        logFailure("Numeration::increment", QStringLiteral("no row ") + m_ident);
        return false;
    }
    // The row has been changed by now; if the returned value cannot be read, the local copy steps
    // on by itself.
    if (query.next() && !query.value(0).isNull())
        m_counters[counterIndex(family)] = query.value(0).toInt();
    else
        ++m_counters[counterIndex(family)];
    // Copied after the counter was set, so that the copy carries the new number.
    lastIncremented() = *this;
    return true;
}

std::optional<Numeration> Numeration::takeLastIncremented()
{
    std::optional<Numeration> last;
    // The swap hands over the value and empties the slot in one step; a second call without a new
    // increment gets nothing.
    last.swap(lastIncremented());
    return last;
}

// Gives one descriptor for each family, the reverse of familyOf(): Rr yields kind 5, though 9, 32
// and 33 belong to it too. Under a scheme with shared EU numbering, the Eu descriptor (kind 8)
// leads back to Invoice.
documentTypes Numeration::descriptorOf(CounterFamily family)
{
    documentTypes types;
    switch (family) {
    case CounterFamily::Invoice: break;
    case CounterFamily::ProForma: types.proForma = true; break;
    case CounterFamily::Purchase: types.kind = 11; break;
    case CounterFamily::Correction: types.kind = 254; break;
    case CounterFamily::Order: types.kind = 13; break;
    case CounterFamily::Receipt: types.kind = 7; break;
    case CounterFamily::Export: types.kind = 12; break;
    case CounterFamily::Internal: types.kind = 3; break;
    case CounterFamily::Advance: types.kind = 6; break;
    case CounterFamily::Rr: types.kind = 5; break;
    case CounterFamily::CorrectionNote: types.kind = 18; break;
    case CounterFamily::AccountingNote: types.kind = 17; break;
    case CounterFamily::CashReceipt: types.kind = 20; break;
    case CounterFamily::TaxBook: types.kind = 19; break;
    case CounterFamily::Foreign: types.kind = 31; break;
    case CounterFamily::Eu: types.kind = 8; break;
    case CounterFamily::RrCorrection: types.correctionTarget = 3; break;
    case CounterFamily::GoodsIssue: types.kind = 16; break;
    }
    return types;
}

bool resetNumerationCounters(const QDate &previousStart)
{
    const QDate today = currentDate();
    QString condition;
    // With no known previous start there is nothing to compare with, so no counter is touched and
    // this counts as success.
    if (!previousStart.isValid())
        return true;
    // The year is tested first because the month may be smaller: from December 2016 to January
    // 2017 it goes from 12 to 1. The condition stays empty, so the statements reach all rows.
    if (today.year() > previousStart.year()) {
        // A new year: every counter of every scheme.
    } else if (today.year() == previousStart.year() && today.month() > previousStart.month()) {
        // The pattern also matches "#MM". A template without the month is left out, since a
        // restart would give the same numbers again within the year.
        condition = QStringLiteral(" WHERE NOWY_MIESIAC = 1 AND FORMAT LIKE '%#M%'");
    } else {
        // Same month, or a clock now behind the previous start: nothing to restart.
        return true;
    }
    // One commit for the whole restart; a statement that fails is logged and the
    // others still run.
    DatabaseTransaction transaction(mainDatabase());
    if (!transaction.isActive())
        return false;
    bool allDone = true;
    // One statement for each column, covering the 17 family counters and NR_ZBIORCZEJ, which has
    // no family.
    for (const char *column : resetColumns) {
        QSqlQuery query(mainDatabase());
        if (!runWrite(query,
                      QStringLiteral("UPDATE NUMERACJE SET %1 = 1").arg(QLatin1String(column))
                              + condition,
                      {}, "resetNumerationCounters"))
            allDone = false;
    }
    // The commit stands first so that it runs even after a failed statement; the other way round,
    // the short circuit would skip it and the restarts that worked would not be committed.
    return transaction.commit() && allDone;
}
