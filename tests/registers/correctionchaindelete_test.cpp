/*
 * Checks that corrections made one after another can be deleted only from the end of their chain.
 * storeChain writes the corrections and their lines with SQL and opens a register list on them;
 * remove selects one row, queues a Yes and runs deleteDocuments with the rules of that kind. The
 * tests then compare the returned lists, the texts shown and the rows left in the tables. Model
 * and grid are shared fixture state, so storeChain has to run before remove.
 */
#include "registersfixture.h"
#include "../frame/editionconfiguration.h"

#include <registers/documentdelete.h>
#include <registers/gridselection.h>
#include <registers/registermodel.h>
#include <registers/registerqueries.h>
#include <registers/registerstore.h>

namespace {

// One kind of correction chain: where its corrections and their lines are
// stored, the register list that shows them and the RODZAJ_KOR of a sales
// correction (an invoice's or a bill's, an advance invoice's).
struct ChainKind
{
    // Used only to label a failure with the kind of chain.
    const char *name;
    const char *table;
    const char *lines;
    // The number sortRefresh takes to choose the register list for this kind.
    int list;
    const char *advanceFlag; // nullptr for the RR corrections' table
};

// Invoice and advance corrections share their tables and their list and differ only in the flag;
// RR corrections have tables and a list of their own.
const ChainKind chainKinds[] = {
    {"invoice", "FAKTURY_KORYG", "WYST_POZYCJE_KORYG", 4, "False"},
    {"advance", "FAKTURY_KORYG", "WYST_POZYCJE_KORYG", 4, "True"},
    {"RR", "FAKTURY_KORYG_RR", "WYST_POZYCJE_KORYG_RR", 9, nullptr},
};

// The corrections of one document, each made after the one before it, as the
// issuing tab stores them (written here in SQL: the registers stand below the
// issuing roads that write them).
class CorrectionChainDeleteTest : public RegistersTest
{
protected:
    void SetUp() override
    {
        RegistersTest::SetUp();
        // The sort state is not kept in this fixture, so it is reset for each test to start from
        // the same order.
        sortReset();
    }
    void TearDown() override
    {
        // The grid points at the model and the model uses the database, so they go in this order,
        // before the base class tears down.
        m_grid.reset();
        m_model.reset();
        RegistersTest::TearDown();
    }

    // Writes a chain of the given length, opens the list on it and returns the numbers from the
    // oldest to the newest, so that index i + 1 is the correction made after index i.
    QStringList storeChain(const ChainKind &kind, int length)
    {
        QStringList numbers;
        for (int i = 1; i <= length; ++i) {
            const QString number = QStringLiteral("%1/01/2017/KOR").arg(i);
            // The first correction has no predecessor and stores a typed null; each later one
            // stores the number before it, and this link is what makes the rows a chain.
            const QVariant previous = numbers.isEmpty() ? QVariant(QMetaType(QMetaType::QString))
                                                        : QVariant(numbers.last());
            // The RR insert has no RODZAJ_KOR column, so a null flag chooses the shorter
            // statement. Dates run from 21 January upwards, one day per correction.
            if (kind.advanceFlag)
                run(QStringLiteral("INSERT INTO %1 (NR_F_KORYG, NR_FAKTURY, DATA_WYST, NETTO, "
                                   "RODZAJ_KOR, NR_KOREKTY_POPRZ) VALUES (?, 'FV 1/2017', ?, "
                                   "-10, ?, ?)")
                            .arg(QLatin1String(kind.table)),
                    {number, QDate(2017, 1, 20 + i), QLatin1String(kind.advanceFlag), previous});
            else
                run(QStringLiteral("INSERT INTO %1 (NR_F_KORYG, NR_FAKTURY, DATA_WYST, NETTO, "
                                   "NR_KOREKTY_POPRZ) VALUES (?, 'RR 1/2017', ?, -10, ?)")
                            .arg(QLatin1String(kind.table)),
                    {number, QDate(2017, 1, 20 + i), previous});
            // Two lines per correction, so that a delete can be seen to take both and a refusal or
            // a neighbour's delete to take neither.
            for (int lp = 1; lp <= 2; ++lp)
                run(QStringLiteral("INSERT INTO %1 (NR_F_KORYG, LP, NAZWA, ILOSC, NETTO) "
                                   "VALUES (?, ?, 'Usługa', 1, 40)")
                            .arg(QLatin1String(kind.lines)),
                    {number, lp});
            numbers.append(number);
        }
        m_model = std::make_unique<RegisterModel>(database());
        m_model->setColumns({{QStringLiteral("NR_F_KORYG"), QStringLiteral("Numer"), 80}});
        m_model->setUpdateRule({QLatin1String(kind.table), QStringLiteral("NR_F_KORYG"), {}});
        m_grid = std::make_unique<GridSelection>(m_model.get());
        // No statement is set on the model here; the refresh supplies it for the list. The check
        // is an EXPECT because an ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(sortRefresh(kind.list, *m_model, m_grid.get()));
        return numbers;
    }

    // Deletes one correction the way a user would: only its row is selected and current, and the
    // question is answered with Yes.
    DocumentDeleteResult remove(const ChainKind &kind, const QString &number)
    {
        // Leftover selected rows would be deleted along with the wanted one.
        m_grid->clear();
        const int row = m_model->locate(QStringLiteral("NR_F_KORYG"), number);
        EXPECT_GE(row, 0) << number.toStdString();
        m_grid->select(row);
        m_model->setCurrentRow(row);
        // The number column serves twice: as the key of the document and as the link from its
        // lines. The refusals are chosen by table.
        const DocumentDeleteRules rules{QLatin1String(kind.table),
                                        QStringLiteral("NR_F_KORYG"),
                                        QLatin1String(kind.lines),
                                        QStringLiteral("NR_F_KORYG"),
                                        correctionDeleteRefusals(QLatin1String(kind.table)),
                                        QString(),
                                        {},
                                        10};
        // Has to be queued before the call, because the question is asked inside deleteDocuments.
        m_env.presenter().queueAnswer(MessageAnswer::Yes);
        return deleteDocuments(*m_grid, rules, "test");
    }

    // Sorting by date gives the order of issue, because storeChain dates each correction a day
    // after the previous one; the result can be compared with the chain directly.
    QStringList stored(const ChainKind &kind)
    {
        return column(QStringLiteral("SELECT NR_F_KORYG FROM %1 ORDER BY DATA_WYST")
                              .arg(QLatin1String(kind.table)));
    }
    // An empty result falls back to a default string, which converts to 0.
    int lineCount(const ChainKind &kind, const QString &number)
    {
        return column(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE NR_F_KORYG = ?")
                              .arg(QLatin1String(kind.lines)),
                      {number})
                .value(0)
                .toInt();
    }

    // Declared before the grid so that the grid, which points at the model, is destroyed first.
    std::unique_ptr<RegisterModel> m_model;
    std::unique_ptr<GridSelection> m_grid;
};

} // namespace

// Every kind of chain, two and three corrections long: a correction another
// one was made after stays (the box names the later one) with its lines; the
// last one goes, and then the one before it is the last and goes too.
TEST_F(CorrectionChainDeleteTest, OnlyTheLastCorrectionOfAChainCanBeDeleted)
{
    EditionConfiguration edition(0);
    for (const ChainKind &kind : chainKinds) {
        for (int length : {2, 3}) {
            SCOPED_TRACE(std::string(kind.name) + " chain of " + std::to_string(length));
            // Invoice and advance chains share tables and every round reuses the same numbers, so
            // both tables are emptied before each chain is stored.
            run(QStringLiteral("DELETE FROM %1").arg(QLatin1String(kind.lines)));
            run(QStringLiteral("DELETE FROM %1").arg(QLatin1String(kind.table)));
            const QStringList chain = storeChain(kind, length);
            ASSERT_EQ(stored(kind), chain);

            // Visits every correction that has a successor: index 0 in a chain of two, 0 and 1 in
            // a chain of three.
            for (int middle = 0; middle + 1 < length; ++middle) {
                forgetBoxes();
                const DocumentDeleteResult refused = remove(kind, chain.at(middle));
                EXPECT_EQ(refused.refused, QStringList{chain.at(middle)});
                EXPECT_TRUE(refused.deleted.isEmpty());
                const QStringList texts = shownTexts();
                // Two boxes appear: one before the refusal, and the refusal itself as the last.
                ASSERT_EQ(texts.size(), 2);
                EXPECT_EQ(texts.last(),
                          QStringLiteral("Brak możliwości usunięcia faktury korygującej %1, "
                                         "ponieważ wystawiona została po niej faktura "
                                         "korygująca %2. Najpierw należy usunąć %2.")
                                  .arg(chain.at(middle), chain.at(middle + 1)));
            }
            // The refusals must have left every row in place before the deletes begin.
            EXPECT_EQ(stored(kind), chain);

            // Works from the newest back to the oldest. For three corrections last is 2, 1, 0, and
            // mid(0, last) leaves two, one and no rows.
            for (int last = length - 1; last >= 0; --last) {
                forgetBoxes();
                const DocumentDeleteResult deleted = remove(kind, chain.at(last));
                EXPECT_EQ(deleted.deleted, QStringList{chain.at(last)});
                // A delete that succeeds shows a single box, with no refusal after it.
                EXPECT_EQ(shownTexts().size(), 1) << shownTexts().join('|').toStdString();
                EXPECT_EQ(stored(kind), chain.mid(0, last));
                EXPECT_EQ(lineCount(kind, chain.at(last)), 0);
                if (last > 0) {
                    // The correction that is now last must keep both its lines when its successor
                    // goes.
                    EXPECT_EQ(lineCount(kind, chain.at(last - 1)), 2);
                }
            }
        }
    }
}

// The bills edition speaks of its bills' corrections; an RR correction stays
// an invoice's.
TEST_F(CorrectionChainDeleteTest, TheBillsEditionNamesABillCorrectionFollowedByAnother)
{
    EditionConfiguration edition(1);
    const QStringList bills = storeChain(chainKinds[0], 2);
    // Only the wording matters here, so the returned result is not looked at.
    remove(chainKinds[0], bills.at(0));
    EXPECT_EQ(shownTexts().last(),
              QStringLiteral("Brak możliwości usunięcia rachunku korygującego 1/01/2017/KOR, "
                             "ponieważ wystawiony został po nim rachunek korygujący "
                             "2/01/2017/KOR. Najpierw należy usunąć 2/01/2017/KOR."));

    // The RR chain goes into its own tables, so it can use the same numbers while the bills'
    // corrections are still stored.
    const QStringList rr = storeChain(chainKinds[2], 2);
    remove(chainKinds[2], rr.at(0));
    EXPECT_TRUE(shownTexts().last().startsWith(
            QStringLiteral("Brak możliwości usunięcia faktury korygującej 1/01/2017/KOR")));
    EXPECT_EQ(stored(chainKinds[2]), rr);
}
