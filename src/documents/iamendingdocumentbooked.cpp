#include "iamendingdocument.h"

#include "amendingtables.h"
#include "documentsql.h"

#include "idocumentitems.h"
#include "iitem.h"

#include <database/statementcolumns.h>
#include <database/storedfigures.h>
#include <database/tformdatabase.h>
#include <frame/amounts.h>
#include <frame/money.h>

#include <QHash>
#include <QMap>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <array>
#include <cmath>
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
const char *const changedAmounts[] = {"ILOSC", "NETTO_JEDN", "BRUTTO_JEDN", "NETTO", "KWOTAVAT",
                                      "BRUTTO"};

double amountOf(const LineSet &set, int lp, const char *column)
{
    const auto it = set.byLp.constFind(lp);
    return it == set.byLp.cend() ? 0.0 : it->value(QLatin1String(column)).toDouble();
}

const char *const documentLines[] = {"WYST_POZYCJE", "WYST_POZYCJE_ZAL", "POZYCJE_ZAK"};

// The stored lines of the corrected document of the target.
bool readDocumentLines(int target, const QString &number, LineSet *set)
{
    return readLines(QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY LP")
                             .arg(QLatin1String(documentLines[target - 1]),
                                  QLatin1String(originalTable(target)->numberColumn)),
                     number, set);
}

QString correctionLinesTable(const QString &headerTable)
{
    return headerTable == QLatin1String("FAKTURY_KORYG_RR")
            ? QStringLiteral("WYST_POZYCJE_KORYG_RR")
            : QStringLiteral("WYST_POZYCJE_KORYG");
}

// The corrections of one kind of corrected document: a sales correction of an
// invoice (target 1) or of an advance invoice (2).
QString kindFilter(const QString &headerTable, int target)
{
    if (headerTable == QLatin1String("FAKTURY_KORYG_RR"))
        return QString();
    return target == 2 ? QStringLiteral(" AND K.RODZAJ_KOR IN ('T', 'True')")
                       : QStringLiteral(" AND K.RODZAJ_KOR IN ('F', 'False')");
}

// A document's figures in the fields of the invoice file, in grosze of its
// currency.
using Figures = QList<qint64>;

qint64 grosze(const QVariant &value)
{
    return value.isNull() ? 0 : std::llround(value.toDouble() * 100);
}

Figures plus(Figures a, const Figures &b)
{
    for (int i = 0; i < a.size() && i < b.size(); ++i)
        a[i] += b.at(i);
    return a;
}

// One stored correction of the chain.
struct ChainEntry
{
    QString number;
    QString previous;
    QDate issued;
    QString key;
    // Measured against the state the registers booked when it was opened
    // (its lines are the whole state after it), with that state and its own
    // change as stored.
    bool fromBooked = false;
    bool hasFigures = false;
    Figures before;
    Figures change;
};

bool issuedEarlier(const ChainEntry &a, const ChainEntry &b)
{
    if (a.issued != b.issued)
        return a.issued < b.issued;
    return numberIsLater(b.number, a.number);
}

// A corrected document with its stored corrections in the order they were
// saved, and what names its stored state.
struct Chain
{
    QString documentKey;
    QList<ChainEntry> corrections;
    // The last correction measured against the booked state: its lines are
    // the state the registers book; -1 when none is.
    int lastBooked = -1;
};

bool readFigures(QSqlQuery &query, int first, Figures *figures)
{
    const int count = int(StoredFigures::fileColumns().size());
    bool any = false;
    figures->clear();
    for (int i = 0; i < count; ++i) {
        any = any || !query.value(first + i).isNull();
        figures->append(grosze(query.value(first + i)));
    }
    return any;
}

// The order the corrections were saved in. Those an earlier version stored
// (each measured against the one it names, or the document) come first, by
// their issue; each later one was measured against the state booked when it
// was saved: it comes after the correction it names, and where its links do
// not tell, it is the one whose stored state before it is the chain's state
// so far; else the first issued.
void orderAsSaved(Chain *chain, const Figures &documentFigures)
{
    QList<ChainEntry> earlier;
    QList<ChainEntry> booked;
    for (const ChainEntry &entry : std::as_const(chain->corrections))
        (entry.fromBooked ? booked : earlier).append(entry);
    std::sort(earlier.begin(), earlier.end(), issuedEarlier);
    std::sort(booked.begin(), booked.end(), issuedEarlier);

    Figures state = documentFigures;
    for (const ChainEntry &entry : std::as_const(earlier))
        state = plus(state, entry.change);
    QSet<QString> bookedNumbers;
    for (const ChainEntry &entry : std::as_const(booked))
        bookedNumbers.insert(entry.number);
    QSet<QString> placed;
    QList<ChainEntry> ordered = earlier;
    while (!booked.isEmpty()) {
        QList<int> free;
        for (int i = 0; i < booked.size(); ++i) {
            const QString &previous = booked.at(i).previous;
            if (previous.isEmpty() || !bookedNumbers.contains(previous)
                || placed.contains(previous))
                free.append(i);
        }
        // Links that go round: the issue decides.
        if (free.isEmpty())
            free.append(0);
        int chosen = free.first();
        for (const int i : std::as_const(free)) {
            const ChainEntry &entry = booked.at(i);
            if (entry.hasFigures && entry.before == state) {
                chosen = i;
                break;
            }
        }
        const ChainEntry entry = booked.takeAt(chosen);
        state = entry.hasFigures ? plus(entry.before, entry.change) : plus(state, entry.change);
        placed.insert(entry.number);
        ordered.append(entry);
    }
    chain->corrections = ordered;
    chain->lastBooked = -1;
    for (int i = 0; i < ordered.size(); ++i) {
        if (ordered.at(i).fromBooked)
            chain->lastBooked = i;
    }
}

// The corrected document's stored corrections of the kind the target names,
// in the order they were saved; none when a read failed (logged).
std::optional<Chain> readChain(const QString &headerTable, const QString &corrected, int target)
{
    const OriginalTable *original = originalTable(target);
    Chain chain;
    QSqlDatabase db = documentDatabase();
    QString error;
    {
        QSqlQuery head(db);
        head.setForwardOnly(true);
        if (!runStatement(head,
                          QStringLiteral("SELECT WALUTA, KURS, LICZOD FROM %1 WHERE %2 = ?")
                                  .arg(QLatin1String(original->table),
                                       QLatin1String(original->numberColumn)),
                          {corrected}, &error)) {
            logFailure("IAmendingDocument::bookedLines", error);
            return std::nullopt;
        }
        chain.documentKey = head.next()
                ? QStringList{corrected, head.value(0).toString(), head.value(1).toString(),
                              head.value(2).toString().trimmed()}
                          .join(QLatin1Char('|'))
                : corrected + QStringLiteral("|-");
    }
    const bool purchase = headerTable == QLatin1String("FAKTURY_KORYG_RR");
    const QStringList &fileColumns = StoredFigures::fileColumns();
    QStringList figures;
    for (const char *row : {"B", "C"}) {
        for (const QString &column : fileColumns)
            figures << (purchase ? QStringLiteral("NULL")
                                 : QStringLiteral("%1.%2").arg(QLatin1String(row), column));
    }
    // A sales correction with a stored booked state (B) was measured against
    // the state booked when it was opened: its lines are the state after it.
    const QString sql =
            purchase ? QStringLiteral("SELECT K.NR_F_KORYG, K.NR_KOREKTY_POPRZ, K.DATA_WYST, "
                                      "K.WALUTA, K.KURS, 0, %2 FROM %1 K WHERE K.NR_FAKTURY = ?")
                               .arg(headerTable, figures.join(QStringLiteral(", ")))
                     : QStringLiteral("SELECT K.NR_F_KORYG, K.NR_KOREKTY_POPRZ, K.DATA_WYST, "
                                      "K.WALUTA, K.KURS, CASE WHEN B.NR_DOK IS NULL THEN 0 ELSE 1 "
                                      "END, %2 FROM %1 K "
                                      "LEFT JOIN KWOTY_DOKUMENTOW B ON B.RODZAJ_DOK = 'B' AND "
                                      "B.NR_DOK = K.NR_F_KORYG "
                                      "LEFT JOIN KWOTY_DOKUMENTOW C ON C.RODZAJ_DOK = 'C' AND "
                                      "C.NR_DOK = K.NR_F_KORYG WHERE K.NR_FAKTURY = ?%3")
                               .arg(headerTable, figures.join(QStringLiteral(", ")),
                                    kindFilter(headerTable, target));
    bool anyBooked = false;
    {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!runStatement(query, sql, {corrected}, &error)) {
            logFailure("IAmendingDocument::bookedLines", error);
            return std::nullopt;
        }
        const int count = int(fileColumns.size());
        while (query.next()) {
            ChainEntry entry;
            entry.number = query.value(0).toString();
            entry.previous = query.value(1).toString();
            entry.issued = query.value(2).toDate();
            entry.key = QStringList{entry.number, entry.previous,
                                    entry.issued.toString(Qt::ISODate),
                                    query.value(3).toString(), query.value(4).toString()}
                                .join(QLatin1Char('|'));
            entry.fromBooked = query.value(5).toInt() == 1;
            const bool before = readFigures(query, 6, &entry.before);
            readFigures(query, 6 + count, &entry.change);
            entry.hasFigures = entry.fromBooked && before;
            anyBooked = anyBooked || entry.fromBooked;
            chain.corrections.append(entry);
        }
    }
    Figures documentFigures;
    if (anyBooked) {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!runStatement(query,
                          QStringLiteral("SELECT %1 FROM KWOTY_DOKUMENTOW WHERE RODZAJ_DOK = ? AND "
                                         "NR_DOK = ?")
                                  .arg(fileColumns.join(QStringLiteral(", "))),
                          {target == 2 ? QStringLiteral("Z") : QStringLiteral("F"), corrected},
                          &error)) {
            logFailure("IAmendingDocument::bookedLines", error);
            return std::nullopt;
        }
        if (query.next())
            readFigures(query, 0, &documentFigures);
    }
    if (documentFigures.isEmpty()) {
        for (int i = 0; i < fileColumns.size(); ++i)
            documentFigures.append(0);
    }
    orderAsSaved(&chain, documentFigures);
    return chain;
}

// The state the registers book for the chain's document, line by line; an
// empty list when it has no correction. None when a read failed (logged).
std::optional<QList<QSqlRecord>> linesOf(const Chain &chain, const QString &headerTable,
                                         const QString &corrected, int target)
{
    if (chain.corrections.isEmpty())
        return QList<QSqlRecord>();
    const QString itemTable = correctionLinesTable(headerTable);
    const QString correctionSql =
            QStringLiteral("SELECT * FROM %1 WHERE NR_F_KORYG = ? ORDER BY LP").arg(itemTable);
    // The last correction measured against the booked state holds the whole
    // state after it, each line's unit prices as they were stored.
    if (chain.lastBooked >= 0) {
        LineSet last;
        if (!readLines(correctionSql, chain.corrections.at(chain.lastBooked).number, &last))
            return std::nullopt;
        QList<QSqlRecord> booked;
        for (const int lp : std::as_const(last.order))
            booked.append(last.byLp.value(lp));
        return booked;
    }

    LineSet document;
    if (!readDocumentLines(target, corrected, &document))
        return std::nullopt;
    QHash<QString, LineSet> lines;
    for (const ChainEntry &correction : chain.corrections) {
        if (!readLines(correctionSql, correction.number, &lines[correction.number]))
            return std::nullopt;
    }

    // Corrections an earlier version stored: the document's lines plus each
    // one's own change, its lines less those of the correction it names as
    // the one before it, or less the document's where it names none the
    // document has. The texts of a line are those of the latest one holding
    // it.
    QList<int> order = document.order;
    QHash<int, QSqlRecord> shape = document.byLp;
    QHash<int, std::array<double, std::size(changedAmounts)>> amounts;
    for (const int lp : std::as_const(document.order)) {
        for (std::size_t i = 0; i < std::size(changedAmounts); ++i)
            amounts[lp][i] = amountOf(document, lp, changedAmounts[i]);
    }
    for (const ChainEntry &correction : chain.corrections) {
        const LineSet &after = lines.value(correction.number);
        const LineSet &before = lines.contains(correction.previous)
                                        ? lines[correction.previous]
                                        : document;
        QList<int> touched = after.order;
        for (const int lp : before.order) {
            if (!touched.contains(lp))
                touched.append(lp);
        }
        for (const int lp : std::as_const(touched)) {
            if (!amounts.contains(lp)) {
                order.append(lp);
                amounts[lp].fill(0.0);
            }
            for (std::size_t i = 0; i < std::size(changedAmounts); ++i)
                amounts[lp][i] += amountOf(after, lp, changedAmounts[i])
                                  - amountOf(before, lp, changedAmounts[i]);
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

QString amountText(double value)
{
    return QString::number(roundMoney(value, 4), 'f', 4);
}

QString stateLine(const QString &rate, double quantity, double net, double vat, double gross)
{
    return QStringList{rate.trimmed(), amountText(quantity), amountText(net), amountText(vat),
                       amountText(gross)}
            .join(QLatin1Char('|'));
}

} // namespace

std::optional<QList<QSqlRecord>> IAmendingDocument::bookedLines(const QString &headerTable,
                                                                 const QString &correctedNumber,
                                                                 int target, BookedState *state)
{
    const OriginalTable *original = originalTable(target);
    if (!isHeaderTable(headerTable) || !original)
        return QList<QSqlRecord>();
    const std::optional<Chain> chain = readChain(headerTable, correctedNumber, target);
    if (!chain)
        return std::nullopt;
    const std::optional<QList<QSqlRecord>> lines =
            linesOf(*chain, headerTable, correctedNumber, target);
    if (!lines || !state)
        return lines;
    // Without corrections the document's own lines are the state.
    QList<QSqlRecord> stateLines = *lines;
    if (chain->corrections.isEmpty()) {
        LineSet document;
        if (!readDocumentLines(target, correctedNumber, &document))
            return std::nullopt;
        for (const int lp : std::as_const(document.order))
            stateLines.append(document.byLp.value(lp));
    }
    *state = BookedState();
    for (const QSqlRecord &line : std::as_const(stateLines))
        state->lines.append(stateLine(line.value(QStringLiteral("VAT")).toString(),
                                      line.value(QStringLiteral("ILOSC")).toDouble(),
                                      line.value(QStringLiteral("NETTO")).toDouble(),
                                      line.value(QStringLiteral("KWOTAVAT")).toDouble(),
                                      line.value(QStringLiteral("BRUTTO")).toDouble()));
    state->documents.append(chain->documentKey);
    for (const ChainEntry &correction : chain->corrections)
        state->documents.append(correction.key);
    return lines;
}

std::optional<BookedState> IAmendingDocument::bookedState(const QString &headerTable,
                                                          const QString &correctedNumber,
                                                          int target)
{
    BookedState state;
    if (!bookedLines(headerTable, correctedNumber, target, &state))
        return std::nullopt;
    return state;
}

BookedState IAmendingDocument::stateOfLines(IdocumentItems &items)
{
    BookedState state;
    for (Iitem *line = items.first(); line; line = items.next())
        state.lines.append(stateLine(line->getVat(), line->getIlosc(), line->getNetto(),
                                     line->getKwotaVat(), line->getBrutto()));
    return state;
}

QString IAmendingDocument::latestCorrection(const QString &headerTable,
                                            const QString &correctedNumber, int target)
{
    if (!isHeaderTable(headerTable) || !originalTable(target))
        return QString();
    const std::optional<Chain> chain = readChain(headerTable, correctedNumber, target);
    if (!chain || chain->corrections.isEmpty())
        return QString();
    // The last one saved against the booked state holds that state.
    if (chain->lastBooked >= 0)
        return chain->corrections.at(chain->lastBooked).number;
    QSet<QString> followed;
    for (const ChainEntry &correction : chain->corrections) {
        if (!correction.previous.isEmpty())
            followed.insert(correction.previous);
    }
    QString latest;
    QDate latestIssued;
    QStringList heads;
    for (const ChainEntry &row : chain->corrections) {
        if (followed.contains(row.number))
            continue;
        heads.append(row.number);
        if (latest.isEmpty() || row.issued > latestIssued
            || (row.issued == latestIssued && numberIsLater(row.number, latest))) {
            latest = row.number;
            latestIssued = row.issued;
        }
    }
    if (heads.size() < 2)
        return latest;
    // Corrections stored before they named the one they were made after:
    // the registers measure each such one against the corrected document, so
    // what they book for it is the corrected document plus every change. The
    // latest is the one whose state that is; the last issued where none is.
    const QString booked = bookedCorrection(headerTable, correctedNumber, target, heads);
    return booked.isEmpty() ? latest : booked;
}
