#include "numeration.h"

#include <database/databasetransaction.h>
#include <database/lockwaitlimit.h>
#include <database/tformdatabase.h>
#include <frame/amounts.h>
#include <frame/logging.h>
#include <frame/messages.h>
#include <frame/numbertemplates.h>
#include <frame/questions.h>
#include <platform/clock.h>

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <limits>
#include <utility>

namespace {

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

int counterIndex(CounterFamily family)
{
    return family == CounterFamily::GoodsIssue ? 0 : int(family);
}

QString counterColumn(CounterFamily family)
{
    return QString::fromLatin1(counterColumns[counterIndex(family)]);
}

QSqlDatabase mainDatabase()
{
    TFormDatabase *module = formDatabase();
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
    query.setForwardOnly(true);
    bool ok = query.prepare(sql);
    if (ok) {
        for (const QVariant &value : values)
            query.addBindValue(value);
        ok = query.exec();
    }
    if (!ok)
        logFailure(operation, query.lastError().text());
    return ok;
}

// Binds the values to the prepared statement and runs it; false (logged) when it
// fails.
bool execBound(QSqlQuery &query, const QVariantList &values, const char *operation)
{
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (query.exec())
        return true;
    logFailure(operation, query.lastError().text());
    return false;
}

// run() for a write of a scheme's row: waits a few seconds at most for another desk.
bool runWrite(QSqlQuery &query, const QString &sql, const QVariantList &values,
              const char *operation)
{
    const LockWaitLimit limit(mainDatabase());
    return run(query, sql, values, operation);
}

bool hasRow(const QString &sql, const QVariantList &values, const char *operation)
{
    QSqlQuery query(mainDatabase());
    return run(query, sql, values, operation) && query.next();
}

bool sameMonth(const QDate &a, const QDate &b)
{
    return a.year() == b.year() && a.month() == b.month();
}

// How the number listing of a month and the used-number check reach the
// stored documents of one family.
struct FamilyTable
{
    QString select;       // "SELECT <number> AS NR, <date> AS DATA_WYST FROM ... WHERE"
    QString sellerColumn;
    QString dateColumn;
};

QString defaultKindFilter(bool sharedEu)
{
    QString filter = QStringLiteral(
        "RODZAJ <> 3 AND RODZAJ <> 5 AND RODZAJ <> 9 AND RODZAJ <> 7");
    if (!sharedEu)
        filter += QStringLiteral(" AND RODZAJ <> 8");
    return filter;
}

FamilyTable listingOf(const documentTypes &types, bool sharedEu)
{
    auto plain = [](const char *numberColumn, const char *table, const QString &filter) {
        QString select = QStringLiteral("SELECT %1 AS NR, DATA_WYST FROM %2 WHERE")
                             .arg(QLatin1String(numberColumn), QLatin1String(table));
        if (!filter.isEmpty())
            select += QLatin1Char(' ') + filter + QStringLiteral(" AND");
        return FamilyTable{select, QStringLiteral("ID_SPRZEDAWCY"), QStringLiteral("DATA_WYST")};
    };
    const int kind = types.kind;
    if (types.correctionTarget == 3) {
        return {QStringLiteral("SELECT K.NR_F_KORYG AS NR, K.DATA_WYST AS DATA_WYST FROM "
                               "FAKTURY_KORYG_RR K INNER JOIN ZAKUPOWE Z ON "
                               "K.NR_FAKTURY = Z.NR_FAKTURY WHERE"),
                QStringLiteral("Z.ID_SPRZEDAWCY"), QStringLiteral("K.DATA_WYST")};
    }
    if (kind == 254 || types.correctionTarget != 0) {
        return {QStringLiteral("SELECT K.NR_F_KORYG AS NR, K.DATA_WYST AS DATA_WYST FROM "
                               "FAKTURY_KORYG K INNER JOIN FAKTURY F ON "
                               "K.NR_FAKTURY = F.NR_FAKTURY WHERE"),
                QStringLiteral("F.ID_SPRZEDAWCY"), QStringLiteral("K.DATA_WYST")};
    }
    if (types.proForma)
        return plain("NR_F_PROFORMA", "FAKTURY_PROFORMA", QString());
    switch (kind) {
    case 12: return plain("NR_F_EXPO", "FAKTURY_EXPO", QString());
    case 6: return plain("NR_F_ZAL", "FAKTURY_ZAL", QString());
    case 13: return plain("NR_FAKTURY", "ZLECENIA", QString());
    case 11: return plain("NR_FAKTURY", "ZAKUPOWE", QString());
    case 3: return plain("NR_FAKTURY", "FAKTURY", QStringLiteral("RODZAJ = 3"));
    case 5:
    case 9: return plain("NR_FAKTURY", "FAKTURY", QStringLiteral("(RODZAJ = 5 OR RODZAJ = 9)"));
    case 32:
    case 33:
        return plain("NR_FAKTURY", "ZAKUPOWE", QStringLiteral("(RODZAJ = 32 OR RODZAJ = 33)"));
    case 7: return plain("NR_FAKTURY", "FAKTURY", QStringLiteral("RODZAJ = 7"));
    case 31: return plain("NR_FAKTURY", "FAKTURY_ZAGR", QString());
    case 19: return plain("NR_KSIEGA", "KSIEGA", QString());
    case 17:
        return {QStringLiteral("SELECT NR_NK AS NR, DATA_WY AS DATA_WYST FROM NOTYKSG WHERE"),
                QStringLiteral("WYSTAWCA"), QStringLiteral("DATA_WY")};
    case 18:
        return {QStringLiteral("SELECT N.NR_NOTY AS NR, N.DATA_WYST AS DATA_WYST FROM "
                               "FAKTURY_NOTY N INNER JOIN FAKTURY F ON "
                               "N.NR_FAKTURY = F.NR_FAKTURY WHERE"),
                QStringLiteral("F.ID_SPRZEDAWCY"), QStringLiteral("N.DATA_WYST")};
    case 20:
        return {QStringLiteral("SELECT P.ID AS NR, P.DATA AS DATA_WYST FROM KP P INNER JOIN "
                               "FAKTURY F ON P.FAKTURA = F.NR_FAKTURY WHERE"),
                QStringLiteral("F.ID_SPRZEDAWCY"), QStringLiteral("P.DATA")};
    case 8:
        if (!sharedEu)
            return plain("NR_FAKTURY", "FAKTURY", QStringLiteral("RODZAJ = 8"));
        break;
    default:
        break;
    }
    return plain("NR_FAKTURY", "FAKTURY", defaultKindFilter(sharedEu));
}

// The last day before the bound (seller, first day, day after the range) on
// which the seller has a document of the family. The seller and the date lead
// the order so that the descending seller-and-date index serves it.
QString lastDayStatement(const FamilyTable &table)
{
    return QStringLiteral("%1 %2 = ? AND %3 >= ? AND %3 < ? ORDER BY %2 DESC, %3 DESC ROWS 1")
        .arg(table.select, table.sellerColumn, table.dateColumn);
}

// The seller's numbers (NR, DATA_WYST) of the family on one day (seller, day),
// the last first: by number length and number, descending.
QString dayNumbersStatement(const FamilyTable &table)
{
    return QStringLiteral("SELECT NR, DATA_WYST FROM ( %1 %2 = ? AND %3 = ?)"
                          " ORDER BY char_length(NR) DESC, NR DESC")
        .arg(table.select, table.sellerColumn, table.dateColumn);
}

// Table, number column, date column and further condition of the used-number
// check.
struct UsedCheck
{
    const char *table;
    const char *numberColumn;
    const char *dateColumn;
    QString condition;
};

UsedCheck usedCheckOf(const documentTypes &types, bool sharedEu)
{
    const int kind = types.kind;
    if (kind == 17)
        return {"NOTYKSG", "NR_NK", "DATA_WY", QString()};
    if (types.correctionTarget == 3)
        return {"FAKTURY_KORYG_RR", "NR_F_KORYG", "DATA_WYST", QString()};
    if (kind == 254 || types.correctionTarget != 0)
        return {"FAKTURY_KORYG", "NR_F_KORYG", "DATA_WYST", QString()};
    if (types.proForma)
        return {"FAKTURY_PROFORMA", "NR_F_PROFORMA", "DATA_WYST", QString()};
    switch (kind) {
    case 12: return {"FAKTURY_EXPO", "NR_F_EXPO", "DATA_WYST", QString()};
    case 6: return {"FAKTURY_ZAL", "NR_F_ZAL", "DATA_WYST", QString()};
    case 13: return {"ZLECENIA", "NR_FAKTURY", "DATA_WYST", QString()};
    case 11:
    case 32:
    case 33: return {"ZAKUPOWE", "NR_FAKTURY", "DATA_WYST", QString()};
    case 18: return {"FAKTURY_NOTY", "NR_NOTY", "DATA_WYST", QString()};
    case 20: return {"KP", "ID", "DATA", QString()};
    case 31: return {"FAKTURY_ZAGR", "NR_FAKTURY", "DATA_WYST", QString()};
    case 19: return {"KSIEGA", "NR_KSIEGA", "DATA_WYST", QString()};
    case 3: return {"FAKTURY", "NR_FAKTURY", "DATA_WYST", QStringLiteral("RODZAJ = 3")};
    case 5:
    case 9:
        return {"FAKTURY", "NR_FAKTURY", "DATA_WYST",
                QStringLiteral("(RODZAJ = 5 OR RODZAJ = 9)")};
    case 7: return {"FAKTURY", "NR_FAKTURY", "DATA_WYST", QStringLiteral("RODZAJ = 7")};
    case 8:
        if (!sharedEu)
            return {"FAKTURY", "NR_FAKTURY", "DATA_WYST", QStringLiteral("RODZAJ = 8")};
        break;
    default:
        break;
    }
    return {"FAKTURY", "NR_FAKTURY", "DATA_WYST", defaultKindFilter(sharedEu)};
}

void rewind(const QList<documentTypes> &descriptors)
{
    QStringList idents;
    {
        QSqlQuery query(mainDatabase());
        if (!run(query, QStringLiteral("SELECT ID_NUMERACJI FROM NUMERACJE ORDER BY ID_NUMERACJI"),
                 {}, "rewindCounters"))
            return;
        while (query.next())
            idents.append(query.value(0).toString());
    }
    const QDate today = currentDate();
    for (const QString &ident : std::as_const(idents)) {
        Numeration scheme;
        if (!scheme.load(ident))
            continue;
        for (const documentTypes &types : descriptors) {
            const CounterFamily family = scheme.familyOf(types);
            if (family == CounterFamily::GoodsIssue)
                continue;
            const int old = scheme.counterFor(types);
            int c = old;
            while (c > 1) {
                --c;
                scheme.counterFor(types) = c;
                if (scheme.isNumberUsed(types, scheme.formatNumber(types, today, QString()))) {
                    ++c;
                    break;
                }
            }
            scheme.counterFor(types) = c;
            if (c == old)
                continue;
            QSqlQuery query(mainDatabase());
            runWrite(query,
                     QStringLiteral("UPDATE NUMERACJE SET %1 = ? WHERE ID_NUMERACJI = ?")
                             .arg(counterColumn(family)),
                     {c, ident}, "rewindCounters");
        }
    }
}

} // namespace

Numeration::Numeration()
{
    clear();
}

Numeration::Numeration(const QString &ident, const QString &format,
                       const QString &previousIdent)
{
    clear();
    m_ident = ident;
    m_format = format;
    m_previousIdent = previousIdent;
}

Numeration::Numeration(const QString &ident, const QString &format,
                       const QString &previousIdent, const int (&counters)[CounterCount],
                       bool monthlyRestart, bool sharedEuNumbering)
    : m_ident(ident)
    , m_format(format)
    , m_previousIdent(previousIdent)
    , m_monthlyRestart(monthlyRestart)
    , m_sharedEuNumbering(sharedEuNumbering)
{
    for (int i = 0; i < CounterCount; ++i)
        m_counters[i] = counters[i];
}

void Numeration::clear()
{
    m_ident.clear();
    m_previousIdent.clear();
    m_format = defaultFormat();
    for (int &counter : m_counters)
        counter = 1;
    m_monthlyRestart = false;
    m_sharedEuNumbering = false;
}

bool Numeration::load(const QString &ident)
{
    QSqlQuery query(mainDatabase());
    if (!run(query, QStringLiteral("SELECT * FROM NUMERACJE WHERE ID_NUMERACJI = ?"), {ident},
             "Numeration::load")) {
        clear();
        showMessage(92);
        return false;
    }
    if (!query.next()) {
        clear();
        showMessage(90);
        return false;
    }
    const QSqlRecord record = query.record();
    m_ident = record.value(QStringLiteral("ID_NUMERACJI")).toString();
    m_previousIdent = m_ident;
    m_format = record.value(QStringLiteral("FORMAT")).toString();
    for (int i = 0; i < CounterCount; ++i) {
        const QVariant value = record.value(QString::fromLatin1(counterColumns[i]));
        m_counters[i] = value.isNull() ? 1 : value.toInt();
    }
    m_monthlyRestart = record.value(QStringLiteral("NOWY_MIESIAC")).toInt() > 0;
    m_sharedEuNumbering = record.value(QStringLiteral("WSP_UNIJNE_PODST")).toInt() > 0;
    return true;
}

bool Numeration::save()
{
    if (m_ident.isEmpty()) {
        showMessage(44);
        return false;
    }
    return m_previousIdent.isEmpty() ? insert() : update();
}

bool Numeration::insert()
{
    if (locate(m_ident, false)) {
        showMessage(93);
        return false;
    }
    if (!post(true, m_ident))
        return false;
    m_previousIdent = m_ident;
    return true;
}

bool Numeration::update()
{
    const bool renaming = m_ident != m_previousIdent;
    if (renaming && locate(m_ident, false)) {
        showMessage(93);
        return false;
    }
    if (!renaming) {
        if (!post(false, m_previousIdent))
            return false;
        m_previousIdent = m_ident;
        return true;
    }
    // A new name goes to every seller row (old versions included) that names the
    // scheme, together with the scheme's own row, so that no seller is left naming a
    // scheme that no longer exists.
    DatabaseTransaction transaction(mainDatabase());
    if (!transaction.isActive()) {
        showMessage(71);
        return false;
    }
    if (!post(false, m_previousIdent))
        return false;
    QSqlQuery sellers(mainDatabase());
    if (!run(sellers,
             QStringLiteral("UPDATE SPRZEDAWCY SET ID_NUMERACJI = ? WHERE ID_NUMERACJI = ?"),
             {m_ident, m_previousIdent}, "Numeration::update")
        || !transaction.commit()) {
        transaction.rollback(); // the row is let go before the box
        showMessage(71);
        return false;
    }
    m_previousIdent = m_ident;
    return true;
}

bool Numeration::post(bool inserting, const QString &rowIdent)
{
    if (m_format.isEmpty())
        m_format = defaultFormat();
    QStringList columns = {QStringLiteral("ID_NUMERACJI"), QStringLiteral("FORMAT")};
    QVariantList values = {m_ident, m_format};
    for (int i = 0; i < CounterCount; ++i) {
        columns.append(QString::fromLatin1(counterColumns[i]));
        values.append(m_counters[i]);
    }
    columns << QStringLiteral("NOWY_MIESIAC") << QStringLiteral("WSP_UNIJNE_PODST");
    values << (m_monthlyRestart ? 1 : 0) << (m_sharedEuNumbering ? 1 : 0);

    QString sql;
    if (inserting) {
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks.append(QStringLiteral("?"));
        sql = QStringLiteral("INSERT INTO NUMERACJE (%1) VALUES (%2)")
                  .arg(columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    } else {
        sql = QStringLiteral("UPDATE NUMERACJE SET %1 = ? WHERE ID_NUMERACJI = ?")
                  .arg(columns.join(QStringLiteral(" = ?, ")));
        values.append(rowIdent);
    }
    QSqlQuery query(mainDatabase());
    if (!runWrite(query, sql, values, "Numeration::post")) {
        showMessage(71);
        return false;
    }
    if (!inserting && query.numRowsAffected() != 1) {
        // The scheme was deleted meanwhile: nothing is written anywhere else.
        logFailure("Numeration::post", QStringLiteral("no row ") + rowIdent);
        showMessage(90);
        return false;
    }
    return true;
}

bool Numeration::locate(const QString &ident, bool report)
{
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
    if (!isUnusedByOthers(ident, sellerIdent)) {
        showMessage(91);
        return false;
    }
    if (!locate(ident, false))
        return false;
    QSqlQuery query(mainDatabase());
    return run(query, QStringLiteral("DELETE FROM NUMERACJE WHERE ID_NUMERACJI = ?"), {ident},
               "Numeration::remove");
}

bool Numeration::isUnusedByOthers(const QString &ident, const QString &sellerIdent)
{
    return !hasRow(QStringLiteral("SELECT IDENT FROM SPRZEDAWCY WHERE WIDOCZNY = 1 AND "
                                  "ID_NUMERACJI = ? AND IDENT <> ?"),
                   {ident, sellerIdent}, "Numeration::isUnusedByOthers");
}

int Numeration::counter(CounterFamily family) const
{
    return m_counters[counterIndex(family)];
}

void Numeration::setCounter(CounterFamily family, int value)
{
    m_counters[counterIndex(family)] = value;
}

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
        if (!m_sharedEuNumbering)
            return CounterFamily::Eu;
        break;
    case 31: return CounterFamily::Foreign;
    default: break;
    }
    return CounterFamily::Invoice;
}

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
        number = expandNumberTemplate(count + 1, date, m_format) + QLatin1Char('/')
                 + purchaserIdent;
    } else {
        number = expandNumberTemplate(m_counters[counterIndex(family)], date, m_format);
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
    return !m_monthlyRestart || sameMonth(date, currentDate());
}

bool Numeration::advance(const documentTypes &types, const QDate &date)
{
    return !advancesFor(date) || increment(types);
}

// The scheme as the last successful increment left it.
static std::optional<Numeration> &lastIncremented()
{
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
    if (!runWrite(query,
                  QStringLiteral("UPDATE NUMERACJE SET %1 = COALESCE(%1, 1) + 1 WHERE "
                                 "ID_NUMERACJI = ? RETURNING %1").arg(column),
                  {m_ident}, "Numeration::increment"))
        return false;
    if (query.numRowsAffected() != 1) {
        logFailure("Numeration::increment", QStringLiteral("no row ") + m_ident);
        return false;
    }
    if (query.next() && !query.value(0).isNull())
        m_counters[counterIndex(family)] = query.value(0).toInt();
    else
        ++m_counters[counterIndex(family)];
    lastIncremented() = *this;
    return true;
}

std::optional<Numeration> Numeration::takeLastIncremented()
{
    std::optional<Numeration> last;
    last.swap(lastIncremented());
    return last;
}

QString Numeration::nextNumber(const documentTypes &types, const QDate &issueDate,
                               const QString &purchaserIdent, const QString &sellerIdent,
                               bool refresh) const
{
    const bool scan = types.kind != 16
                      && (refresh || (m_monthlyRestart && !sameMonth(issueDate, currentDate())));
    if (!scan) {
        Numeration work(*this);
        return work.firstFreeNumber(types, issueDate, purchaserIdent);
    }

    Numeration work(QString(), m_format, QString());
    work.m_sharedEuNumbering = m_sharedEuNumbering;
    work.counterFor(types) = 1;
    // The month's numbers from the last one back: the first that the template makes
    // again from its own counter gives the next counter, so the reading stops there.
    // They are read a day at a time, the last day first: the seller-and-date index
    // finds the day without the month's rows being sorted first, and the day's few
    // rows are ordered as the whole month would order them.
    const FamilyTable table = listingOf(types, m_sharedEuNumbering);
    QSqlQuery lastDay(mainDatabase());
    QSqlQuery dayNumbers(mainDatabase());
    lastDay.setForwardOnly(true);
    dayNumbers.setForwardOnly(true);
    if (!lastDay.prepare(lastDayStatement(table))
        || !dayNumbers.prepare(dayNumbersStatement(table))) {
        logFailure("Numeration::nextNumber", lastDay.lastError().text() + QLatin1Char(' ')
                                                     + dayNumbers.lastError().text());
        return work.firstFreeNumber(types, issueDate, purchaserIdent);
    }
    const QDate first(issueDate.year(), issueDate.month(), 1);
    QDate before = first.addMonths(1);
    bool found = false;
    while (!found && execBound(lastDay, {sellerIdent, first, before}, "Numeration::nextNumber")
           && lastDay.next()) {
        const QDate day = lastDay.value(1).toDate();
        lastDay.finish();
        if (!day.isValid() || !execBound(dayNumbers, {sellerIdent, day}, "Numeration::nextNumber"))
            break;
        while (dayNumbers.next()) {
            const QString number = dayNumbers.value(0).toString();
            const int n = counterOf(number, m_format);
            if (n <= 0)
                continue;
            work.counterFor(types) = n;
            if (work.formatNumber(types, day, purchaserIdent) == number) {
                work.counterFor(types) = n + 1;
                found = true;
                break;
            }
            work.counterFor(types) = 1;
        }
        dayNumbers.finish();
        before = day;
    }
    lastDay.finish();
    return work.firstFreeNumber(types, issueDate, purchaserIdent);
}

QString Numeration::firstFreeNumber(const documentTypes &types, const QDate &date,
                                    const QString &purchaserIdent)
{
    QString number = formatNumber(types, date, purchaserIdent);
    if (familyOf(types) == CounterFamily::GoodsIssue)
        return number;
    // The number is the key of its family's table: one stored under any seller or
    // date is taken. A restarted counter thus steps over the numbers that documents
    // dated ahead already hold. The counter's own number is mostly free; past a
    // taken one, one statement answers for a batch of the numbers that follow.
    const UsedCheck check = usedCheckOf(types, m_sharedEuNumbering);
    int &counter = counterFor(types);
    constexpr int batch = 32;
    // The statement for one number, and the one for a batch, each prepared once.
    QSqlQuery single(mainDatabase());
    QSqlQuery batched(mainDatabase());
    bool singleReady = false;
    bool batchedReady = false;
    int size = 1;
    for (;;) {
        // The numbers of this counter and the ones after it; a template without a
        // counter token gives the same number whatever the counter.
        const int first = counter;
        QStringList candidates{number};
        bool fixed = false;
        while (candidates.size() < size && counter < std::numeric_limits<int>::max()) {
            ++counter;
            const QString following = formatNumber(types, date, purchaserIdent);
            if (following == candidates.last()) {
                fixed = true;
                break;
            }
            candidates.append(following);
        }
        QSqlQuery &query = size == 1 ? single : batched;
        bool &ready = size == 1 ? singleReady : batchedReady;
        bool ok = true;
        if (!ready) {
            QStringList marks;
            for (int i = 0; i < size; ++i)
                marks.append(QStringLiteral("?"));
            query.setForwardOnly(true);
            ok = query.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %1 IN (%3)")
                                   .arg(QLatin1String(check.numberColumn),
                                        QLatin1String(check.table),
                                        marks.join(QLatin1Char(','))));
            ready = ok;
        }
        // Places past the last number repeat it.
        for (int i = 0; ok && i < size; ++i)
            query.bindValue(i, candidates.value(i, candidates.last()));
        if (!ok || !query.exec()) {
            logFailure("Numeration::nextNumber", query.lastError().text());
            return number;
        }
        // Compared as the engine compares them: trailing blanks do not count.
        const auto key = [](QString text) {
            while (text.endsWith(QLatin1Char(' ')))
                text.chop(1);
            return text;
        };
        QSet<QString> taken;
        while (query.next())
            taken.insert(key(query.value(0).toString()));
        query.finish();
        for (int i = 0; i < candidates.size(); ++i) {
            if (!taken.contains(key(candidates.at(i)))) {
                counter = first + i;
                return candidates.at(i);
            }
        }
        if (fixed || counter == std::numeric_limits<int>::max())
            return candidates.last();
        ++counter;
        number = formatNumber(types, date, purchaserIdent);
        size = batch;
    }
}

int Numeration::counterOf(const QString &number, const QString &numberTemplate)
{
    const QString lower = numberTemplate.toLower();
    const int p = int(lower.indexOf(QLatin1String("#n"))) + 1;
    if (p == 0)
        return -1;
    if (p == 1) {
        bool ok = false;
        int value = -1;
        const int slash = int(number.indexOf(QLatin1Char('/')));
        if (slash >= 0)
            value = number.left(slash).toInt(&ok);
        else if (isNumber(number))
            value = number.toInt(&ok);
        return ok ? value : -1;
    }
    const int y = int(lower.indexOf(QLatin1String("#yyyy"))) + 1;
    const QString rest = number.mid(y >= p ? p - 1 : p - 2);
    if (rest.isEmpty())
        return -1;
    return counterOf(rest, numberTemplate.mid(p - 1));
}

bool Numeration::isNumberUsed(const documentTypes &types, const QString &number) const
{
    const UsedCheck check = usedCheckOf(types, m_sharedEuNumbering);
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE EXTRACT(YEAR FROM %3) = ? AND %1 = ?")
                      .arg(QLatin1String(check.numberColumn), QLatin1String(check.table),
                           QLatin1String(check.dateColumn));
    if (!check.condition.isEmpty())
        sql += QStringLiteral(" AND ") + check.condition;
    return hasRow(sql, {currentDate().year(), number}, "Numeration::isNumberUsed");
}

void Numeration::rewindCounters(const QList<CounterFamily> &families)
{
    QList<documentTypes> descriptors;
    for (CounterFamily family : families)
        descriptors.append(descriptorOf(family));
    rewind(descriptors);
}

void Numeration::rewindCounters(const QList<int> &kinds)
{
    QList<documentTypes> descriptors;
    for (int kind : kinds)
        descriptors.append(documentTypes(kind));
    rewind(descriptors);
}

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

QStringList numerationIdentifiers()
{
    QStringList idents;
    QSqlQuery query(mainDatabase());
    if (!run(query, QStringLiteral("SELECT ID_NUMERACJI FROM NUMERACJE ORDER BY ID_NUMERACJI"),
             {}, "fillNumerationCombo"))
        return idents;
    while (query.next()) {
        const QString ident = query.value(0).toString().trimmed();
        if (!ident.isEmpty())
            idents.append(ident);
    }
    return idents;
}

QString chooseNumerationEntry(const QStringList &identifiers, const QString &current)
{
    if (!current.isEmpty() && identifiers.contains(current))
        return current;
    if (identifiers.contains(QStringLiteral("standard")))
        return QStringLiteral("standard");
    return identifiers.value(0);
}

bool resetNumerationCounters(const QDate &previousStart)
{
    const QDate today = currentDate();
    QString condition;
    if (!previousStart.isValid())
        return true;
    if (today.year() > previousStart.year()) {
        // A new year: every counter of every scheme.
    } else if (today.year() == previousStart.year() && today.month() > previousStart.month()) {
        condition = QStringLiteral(" WHERE NOWY_MIESIAC = 1 AND FORMAT LIKE '%#M%'");
    } else {
        return true;
    }
    // One commit for the whole restart; a statement that fails is logged and the
    // others still run.
    DatabaseTransaction transaction(mainDatabase());
    if (!transaction.isActive())
        return false;
    bool allDone = true;
    for (const char *column : resetColumns) {
        QSqlQuery query(mainDatabase());
        if (!runWrite(query,
                      QStringLiteral("UPDATE NUMERACJE SET %1 = 1").arg(QLatin1String(column))
                              + condition,
                      {}, "resetNumerationCounters"))
            allDone = false;
    }
    return transaction.commit() && allDone;
}
