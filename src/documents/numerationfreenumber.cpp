#include "numeration.h"
#include "numerationinternal.h"

#include <frame/amounts.h>
#include <frame/textconversions.h>
#include <platform/clock.h>

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <limits>
#include <utility>

using namespace NumerationInternal;

namespace {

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

    Numeration work(QString(), m_format);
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
        const auto key = withoutTrailingBlanks;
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
