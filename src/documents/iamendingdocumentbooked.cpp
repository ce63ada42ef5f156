#include "iamendingdocument.h"

#include "amendingtables.h"
#include "documentsql.h"

#include <database/statementcolumns.h>
#include <database/tformdatabase.h>
#include <frame/amounts.h>
#include <frame/money.h>

#include <QHash>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <array>
#include <iterator>

// The state the registers book for a corrected document, read from its lines
// and from every stored correction's own change, whatever links they keep.

using namespace AmendingTables;

namespace {

// A document's lines summed by VAT rate: net, VAT and gross.
using RateSums = QMap<QString, std::array<double, 3>>;

bool sameSums(const RateSums &a, const RateSums &b)
{
    QSet<QString> rates;
    for (auto it = a.cbegin(); it != a.cend(); ++it)
        rates.insert(it.key());
    for (auto it = b.cbegin(); it != b.cend(); ++it)
        rates.insert(it.key());
    for (const QString &rate : rates) {
        const std::array<double, 3> x = a.value(rate, {0, 0, 0});
        const std::array<double, 3> y = b.value(rate, {0, 0, 0});
        for (int i = 0; i < 3; ++i) {
            if (qAbs(x[i] - y[i]) >= 0.005)
                return false;
        }
    }
    return true;
}

void addSums(RateSums *to, const RateSums &what, double sign)
{
    for (auto it = what.cbegin(); it != what.cend(); ++it) {
        std::array<double, 3> &sums = (*to)[it.key()];
        for (int i = 0; i < 3; ++i)
            sums[i] += sign * it.value()[i];
    }
}

// Reads "key, VAT, net, VAT amount, gross" rows into sums per key and rate.
bool readSums(const QString &sql, const QString &number, QHash<QString, RateSums> *sums)
{
    QSqlQuery query(documentDatabase());
    query.setForwardOnly(true);
    QString error;
    if (!runStatement(query, sql, {number}, &error)) {
        logFailure("IAmendingDocument::latestCorrection", error);
        return false;
    }
    while (query.next()) {
        std::array<double, 3> &line =
                (*sums)[query.value(0).toString()][query.value(1).toString().trimmed()];
        for (int i = 0; i < 3; ++i)
            line[i] += query.value(2 + i).toDouble();
    }
    return true;
}

} // namespace

// Of the corrections no later one was made after (heads), the one whose
// lines are the state the registers book for the corrected document: its
// lines plus, for every correction, its lines less those of the one it was
// made after (or of the document, for one that names none). Empty when none
// is, or the lines cannot be read.
QString IAmendingDocument::bookedCorrection(const QString &headerTable,
                                            const QString &correctedNumber, int target,
                                            const QStringList &heads)
{
    const OriginalTable *original = originalTable(target);
    if (!original)
        return QString();
    static const char *const documentLines[] = {"WYST_POZYCJE", "WYST_POZYCJE_ZAL",
                                                "POZYCJE_ZAK"};
    const bool purchase = headerTable == QLatin1String("FAKTURY_KORYG_RR");
    const QString itemTable =
            purchase ? QStringLiteral("WYST_POZYCJE_KORYG_RR") : QStringLiteral("WYST_POZYCJE_KORYG");
    QString kindFilter;
    if (!purchase)
        kindFilter = target == 2 ? QStringLiteral(" AND K.RODZAJ_KOR IN ('T', 'True')")
                                 : QStringLiteral(" AND K.RODZAJ_KOR IN ('F', 'False')");
    QHash<QString, RateSums> document;
    QHash<QString, RateSums> corrections;
    if (!readSums(QStringLiteral("SELECT L.%2, L.VAT, SUM(L.NETTO), SUM(L.KWOTAVAT), "
                                 "SUM(L.BRUTTO) FROM %1 L WHERE L.%2 = ? GROUP BY L.%2, L.VAT")
                          .arg(QLatin1String(documentLines[target - 1]),
                               QLatin1String(original->numberColumn)),
                  correctedNumber, &document)
        || !readSums(QStringLiteral("SELECT L.NR_F_KORYG, L.VAT, SUM(L.NETTO), SUM(L.KWOTAVAT), "
                                    "SUM(L.BRUTTO) FROM %1 L JOIN %2 K ON K.NR_F_KORYG = "
                                    "L.NR_F_KORYG WHERE K.NR_FAKTURY = ?%3 "
                                    "GROUP BY L.NR_F_KORYG, L.VAT")
                             .arg(itemTable, headerTable, kindFilter),
                     correctedNumber, &corrections))
        return QString();
    QSqlQuery links(documentDatabase());
    links.setForwardOnly(true);
    QString error;
    if (!runStatement(links,
                      QStringLiteral("SELECT K.NR_F_KORYG, K.NR_KOREKTY_POPRZ FROM %1 K "
                                     "WHERE K.NR_FAKTURY = ?%2")
                              .arg(headerTable, kindFilter),
                      {correctedNumber}, &error)) {
        logFailure("IAmendingDocument::latestCorrection", error);
        return QString();
    }
    const RateSums start = document.value(correctedNumber);
    RateSums booked = start;
    while (links.next()) {
        const QString previous = links.value(1).toString();
        addSums(&booked, corrections.value(links.value(0).toString()), 1);
        addSums(&booked, previous.isEmpty() ? start : corrections.value(previous), -1);
    }
    for (const QString &head : heads) {
        if (sameSums(corrections.value(head), booked))
            return head;
    }
    return QString();
}

namespace {

// The stored lines of one document or correction by LP, in LP order.
struct LineSet
{
    QList<int> order;
    QHash<int, QSqlRecord> byLp;
};

bool readLines(const QString &sql, const QString &number, LineSet *set)
{
    QSqlDatabase db = documentDatabase();
    QSqlQuery query(db);
    query.setForwardOnly(true);
    QString error;
    if (!runStatement(query, sql, {number}, &error)) {
        logFailure("IAmendingDocument::bookedLines", error);
        return false;
    }
    QSqlRecord row;
    bool described = false;
    while (query.next()) {
        if (!described) {
            row = statementColumns(db, sql, query);
            described = true;
        }
        takeCurrentRow(row, query);
        const int lp = row.value(QStringLiteral("LP")).toInt();
        if (!set->byLp.contains(lp))
            set->order.append(lp);
        set->byLp.insert(lp, row);
    }
    return true;
}

// The amounts of a line that a correction changes and the registers add up.
const char *const changedAmounts[] = {"ILOSC", "NETTO_JEDN", "NETTO", "KWOTAVAT", "BRUTTO"};

double amountOf(const LineSet &set, int lp, const char *column)
{
    const auto it = set.byLp.constFind(lp);
    return it == set.byLp.cend() ? 0.0 : it->value(QLatin1String(column)).toDouble();
}

} // namespace

std::optional<QList<QSqlRecord>> IAmendingDocument::bookedLines(const QString &headerTable,
                                                                 const QString &correctedNumber,
                                                                 int target)
{
    const OriginalTable *original = originalTable(target);
    if (!isHeaderTable(headerTable) || !original)
        return QList<QSqlRecord>();
    static const char *const documentLines[] = {"WYST_POZYCJE", "WYST_POZYCJE_ZAL",
                                                "POZYCJE_ZAK"};
    const bool purchase = headerTable == QLatin1String("FAKTURY_KORYG_RR");
    const QString itemTable =
            purchase ? QStringLiteral("WYST_POZYCJE_KORYG_RR") : QStringLiteral("WYST_POZYCJE_KORYG");
    // A sales correction with a stored booked state (B) was measured against
    // the state booked when it was opened: its lines are the state after it.
    QString sql = purchase
            ? QStringLiteral("SELECT K.NR_F_KORYG, K.NR_KOREKTY_POPRZ, K.DATA_WYST, 0 FROM %1 K "
                             "WHERE K.NR_FAKTURY = ?")
                      .arg(headerTable)
            : QStringLiteral("SELECT K.NR_F_KORYG, K.NR_KOREKTY_POPRZ, K.DATA_WYST, "
                             "CASE WHEN B.NR_DOK IS NULL THEN 0 ELSE 1 END FROM %1 K "
                             "LEFT JOIN KWOTY_DOKUMENTOW B ON B.RODZAJ_DOK = 'B' AND "
                             "B.NR_DOK = K.NR_F_KORYG WHERE K.NR_FAKTURY = ?")
                      .arg(headerTable);
    if (!purchase)
        sql += target == 2 ? QStringLiteral(" AND K.RODZAJ_KOR IN ('T', 'True')")
                           : QStringLiteral(" AND K.RODZAJ_KOR IN ('F', 'False')");
    struct Correction
    {
        QString number;
        QString previous;
        QDate issued;
        bool fromBooked;
    };
    QList<Correction> corrections;
    {
        QSqlQuery query(documentDatabase());
        query.setForwardOnly(true);
        QString error;
        if (!runStatement(query, sql, {correctedNumber}, &error)) {
            logFailure("IAmendingDocument::bookedLines", error);
            return std::nullopt;
        }
        while (query.next())
            corrections.append({query.value(0).toString(), query.value(1).toString(),
                                query.value(2).toDate(), query.value(3).toInt() == 1});
    }
    if (corrections.isEmpty())
        return QList<QSqlRecord>();
    // In the order they were issued: the latest that holds a line gives its
    // texts (name, rate, unit).
    std::sort(corrections.begin(), corrections.end(),
              [](const Correction &a, const Correction &b) {
                  if (a.issued != b.issued)
                      return a.issued < b.issued;
                  return numberIsLater(b.number, a.number);
              });

    LineSet document;
    if (!readLines(QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY LP")
                           .arg(QLatin1String(documentLines[target - 1]),
                                QLatin1String(original->numberColumn)),
                   correctedNumber, &document))
        return std::nullopt;
    QHash<QString, LineSet> lines;
    for (const Correction &correction : std::as_const(corrections)) {
        if (!readLines(QStringLiteral("SELECT * FROM %1 WHERE NR_F_KORYG = ? ORDER BY LP")
                               .arg(itemTable),
                       correction.number, &lines[correction.number]))
            return std::nullopt;
    }

    // The document's lines plus each correction's own change: its lines less
    // the state booked before it where it was measured against that state,
    // else less those of the correction it names as the one before it, or
    // less the document's where it names none the document has.
    QList<int> order = document.order;
    QHash<int, QSqlRecord> shape = document.byLp;
    QHash<int, std::array<double, std::size(changedAmounts)>> amounts;
    for (const int lp : std::as_const(document.order)) {
        for (std::size_t i = 0; i < std::size(changedAmounts); ++i)
            amounts[lp][i] = amountOf(document, lp, changedAmounts[i]);
    }
    for (const Correction &correction : std::as_const(corrections)) {
        const LineSet &after = lines.value(correction.number);
        const LineSet &before = lines.contains(correction.previous)
                                        ? lines[correction.previous]
                                        : document;
        QList<int> touched = after.order;
        if (correction.fromBooked) {
            for (const int lp : std::as_const(order)) {
                if (!touched.contains(lp))
                    touched.append(lp);
            }
        } else {
            for (const int lp : before.order) {
                if (!touched.contains(lp))
                    touched.append(lp);
            }
        }
        for (const int lp : std::as_const(touched)) {
            if (!amounts.contains(lp)) {
                order.append(lp);
                amounts[lp].fill(0.0);
            }
            for (std::size_t i = 0; i < std::size(changedAmounts); ++i) {
                if (correction.fromBooked)
                    amounts[lp][i] = amountOf(after, lp, changedAmounts[i]);
                else
                    amounts[lp][i] += amountOf(after, lp, changedAmounts[i])
                                      - amountOf(before, lp, changedAmounts[i]);
            }
            if (after.byLp.contains(lp))
                shape.insert(lp, after.byLp.value(lp));
        }
    }
    std::sort(order.begin(), order.end());
    QList<QSqlRecord> booked;
    for (const int lp : std::as_const(order)) {
        QSqlRecord line = shape.value(lp);
        for (std::size_t i = 0; i < std::size(changedAmounts); ++i)
            line.setValue(QLatin1String(changedAmounts[i]), roundMoney(amounts[lp][i], 4));
        booked.append(line);
    }
    return booked;
}
