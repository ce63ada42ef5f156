// Opening the basic-invoice register of 100,000 documents, compared with the
// raw COUNT and SELECT of the rows a grid shows after opening (the last
// screenful) and with the raw SELECT of every row.
//
//     registeropen_bench [documents]

#include "benchtiming.h"

#include <scaffolding/temporarydatamodule.h>
#include <frame/startuperrorstate.h>
#include <platform/clock.h>
#include <registers/gridselection.h>
#include <registers/registermodel.h>
#include <registers/registerqueries.h>
#include <registers/registerstore.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

// Shared by the raw query's row range and by the loop that reads the model, so both sides of the
// first ratio cover the same number of rows.
static constexpr int visibleRows = 30;

// Builds a throwaway database, fills one table with generated invoices, then times the register
// model against hand-written queries on the same connection. The lambdas share the statement, the
// model and two row counters by reference, so the fill and the sort state must be settled before
// the first of them runs. A data module or fill that fails ends the run with 1.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Text that is not a number gives 0 from atoi, which is raised to 1.
    const int documents = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;
    QTemporaryDir folder;
    // Set before the data module is built, so that whatever looks these places up afterwards lands
    // in the temporary folder. The folder is declared before the module and therefore outlives it.
    qputenv("PUBLIC", folder.path().toUtf8());
    qputenv("HOME", folder.path().toUtf8());
    qputenv("TEMP", folder.path().toUtf8());
    resetErrors();
    TemporaryDataModule data;
    if (!data.isValid()) {
        std::fprintf(stderr, "%s\n", qPrintable(data.error()));
        return 1;
    }
    const QSqlDatabase database = data.module()->mainDatabase();
    // The query's own transaction commits when the query ends.
    auto fill = std::make_unique<QSqlQuery>(database);
    if (!fill->exec(QStringLiteral(
                "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                "INSERT INTO FAKTURY (NR_FAKTURY, DATA_WYST, DATA_PL, ZAPLACONA, NETTO, "
                "WARTOSCVAT, BRUTTO, ID_SPRZEDAWCY, ID_KONTRAHENTA, WALUTA, KURS, RODZAJ) VALUES "
                "((MOD(:I, 1000) + 1) || '/' || (:I / 1000) || '/2016', "
                "DATEADD(:I / 100 DAY TO DATE '2014-01-01'), DATE '2017-01-31', MOD(:I, 2), 100, "
                "23, 123, 'S1', 'K' || MOD(:I, 500), 'PLN', 1, 0); I = I + 1; END END")
                        .arg(documents))) {
        std::fprintf(stderr, "%s\n", qPrintable(fill->lastError().text()));
        return 1;
    }
    fill.reset();

    sortReset();
    const RegisterStatement statement = sortStatement(0);
    RegisterModel model(database);
    model.setColumns({{QStringLiteral("NR_FAKTURY"), QStringLiteral("Numer faktury"), 85},
                      {QStringLiteral("BRUTTO"), QStringLiteral("Wartość brutto"), 80,
                       RegisterColumn::Kind::Amount}});
    GridSelection selection(&model);

    // Each pass zeroes its counter first, so after five rounds it holds one pass's 30 rows, not
    // 150.
    int rawVisibleCount = 0;
    int rawAllCount = 0;
    // What a grid needs to show after opening: the count and the last screenful.
    auto rawVisible = [&] {
        rawVisibleCount = 0;
        QSqlQuery count(database);
        count.setForwardOnly(true);
        count.prepare(statement.countSql);
        for (const QVariant &value : statement.values)
            count.addBindValue(value);
        if (!count.exec() || !count.next())
            std::fprintf(stderr, "%s\n", qPrintable(count.lastError().text()));
        QSqlQuery query(database);
        query.setForwardOnly(true);
        query.prepare(statement.sql + QStringLiteral(" ROWS ? TO ?"));
        for (const QVariant &value : statement.values)
            query.addBindValue(value);
        // Bound last, since the positional marks of ROWS follow the statement's own. The range is
        // 1-based and inclusive: 100000 documents give 99971 to 100000, 30 rows.
        query.addBindValue(documents - visibleRows + 1);
        query.addBindValue(documents);
        if (!query.exec())
            std::fprintf(stderr, "%s\n", qPrintable(query.lastError().text()));
        while (query.next()) {
            query.value(0);
            ++rawVisibleCount;
        }
    };
    auto rawAll = [&] {
        rawAllCount = 0;
        QSqlQuery query(database);
        query.setForwardOnly(true);
        if (!query.exec(statement.sql))
            std::fprintf(stderr, "%s\n", qPrintable(query.lastError().text()));
        while (query.next()) {
            query.value(0);
            ++rawAllCount;
        }
    };
    auto open = [&] {
        sortRefresh(0, model, &selection);
        // Reading the cells keeps the supply of the last rows inside the measured time.
        for (int row = model.rowCount() - visibleRows; row < model.rowCount(); ++row) {
            model.data(model.index(row, 0));
            model.data(model.index(row, 1));
        }
    };

    auto probe = [&] {
        QSqlQuery query(database);
        query.setForwardOnly(true);
        // An empty range: the statement is prepared and run, but no row comes back.
        query.exec(statement.sql + QStringLiteral(" ROWS 1 TO 0"));
    };
    auto openOnly = [&] {
        model.setStatement(statement.sql, statement.values, statement.countSql);
        model.open();
    };
    std::printf("probe %.2f ms, open alone (count and last screen) %.2f ms\n", measure(3, probe),
                measure(3, openOnly));
    // Round by round with each bound: ours, bound, ours, bound…
    const Paired toVisible = measurePair(5, open, rawVisible);
    const Paired toAll = measurePair(3, open, rawAll);
    const double visible = toVisible.bound;
    const double all = toAll.bound;
    // Taken from the pairing with the visible rows; the other pairing contributes only its bound
    // and ratios.
    const double opened = toVisible.ours;
    std::printf("documents                         %d\n", documents);
    std::printf("rows read: visible %d, all %d, register %d (%d held)\n", rawVisibleCount,
                rawAllCount, model.rowCount(), model.cachedRowCount());
    std::printf("raw COUNT and last %d rows        %9.2f ms\n", visibleRows, visible);
    std::printf("raw SELECT of every row           %9.2f ms\n", all);
    std::printf("register open (count + last rows) %9.2f ms\n", opened);
    std::printf("ratio to the visible rows         %9.2f (rounds %.2f to %.2f)\n",
                toVisible.ratio, toVisible.low, toVisible.high);
    std::printf("ratio to every row                %9.2f (rounds %.2f to %.2f)\n", toAll.ratio,
                toAll.low, toAll.high);
    return 0;
}
