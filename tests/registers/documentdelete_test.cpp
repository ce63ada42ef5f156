/*
 * Runs deleteDocuments() against five seeded bills and checks what it leaves in the tables, in the
 * model and in the invoice counter. Tests mark rows through GridSelection, queue the answer to the
 * confirmation question before the call, and then compare the returned result with what SQL reads
 * back. Grid row n holds bill n+1, and the tests rely on this when they choose rows by index.
 */
#include "registersfixture.h"

#include <documents/numeration.h>
#include <registers/documentdelete.h>
#include <registers/gridselection.h>
#include <registers/registermodel.h>
#include <registers/registerqueries.h>
#include <registers/registerstore.h>

namespace {

// Bills 1/01/2017 .. 5/01/2017 with two lines each, numbered by one scheme
// whose invoice counter stands at 6.
class DocumentDeleteTest : public RegistersTest
{
protected:
    void SetUp() override
    {
        RegistersTest::SetUp();
        sortReset();
        int counters[Numeration::CounterCount];
        for (int &counter : counters)
            counter = 1;
        // Bills 1 to 5 have used their numbers, so 6 is the next free one. The other families stay
        // at 1.
        counters[int(CounterFamily::Invoice)] = 6;
        Numeration scheme(QStringLiteral("standard"), QStringLiteral("#N/#MM/#YYYY"),
                          counters, false, false);
        ASSERT_TRUE(scheme.save());
        for (int i = 1; i <= 5; ++i) {
            const QString number = QStringLiteral("%1/01/2017").arg(i);
            // The closing 4 is the value the tests expect back in result.kinds.
            addInvoice(number, QDate(2017, 1, i), 1, QDate(), QStringLiteral("S1"),
                       QStringLiteral("K1"), 4);
            for (int lp = 1; lp <= 2; ++lp)
                run(QStringLiteral("INSERT INTO WYST_POZYCJE (NR_FAKTURY, LP, NAZWA, ILOSC, "
                                   "NETTO) VALUES (?, ?, 'Usługa', 1, 50)"),
                    {number, lp});
        }
        m_model = std::make_unique<RegisterModel>(database());
        m_model->setColumns({{QStringLiteral("NR_FAKTURY"), QStringLiteral("Numer"), 80}});
        m_model->setUpdateRule({QStringLiteral("FAKTURY"), QStringLiteral("NR_FAKTURY"), {}});
        m_grid = std::make_unique<GridSelection>(m_model.get());
        // No statement is set on the model here, so this call is what fills it. The row count
        // below proves that all five bills arrived before a test picks rows.
        ASSERT_TRUE(sortRefresh(0, *m_model, m_grid.get()));
        ASSERT_EQ(m_model->rowCount(), 5);
    }
    void TearDown() override
    {
        // The selection works on a raw pointer to the model, so it goes first. Both go before the
        // base class tears down the database they use.
        m_grid.reset();
        m_model.reset();
        RegistersTest::TearDown();
    }

    QStringList numbers()
    {
        return column(QStringLiteral("SELECT NR_FAKTURY FROM FAKTURY ORDER BY DATA_WYST"));
    }
    // One entry per line row, so a bill that still has both its lines appears twice.
    QStringList lines()
    {
        return column(QStringLiteral("SELECT NR_FAKTURY FROM WYST_POZYCJE ORDER BY NR_FAKTURY, LP"));
    }
    // Loads the saved scheme afresh, so a change made by the delete is seen. The -1 for a scheme
    // that cannot be loaded matches no expected counter.
    int counter()
    {
        Numeration scheme;
        return scheme.load(QStringLiteral("standard")) ? scheme.counter(CounterFamily::Invoice)
                                                       : -1;
    }
    // Clears first, because select() on the grid adds to the rows already marked.
    void select(const QList<int> &rows)
    {
        m_grid->clear();
        for (int row : rows)
            m_grid->select(row);
    }

    std::unique_ptr<RegisterModel> m_model;
    std::unique_ptr<GridSelection> m_grid;
};

} // namespace

TEST_F(DocumentDeleteTest, RefusedDocumentStaysAndTheOthersGoWithTheirLines)
{
    // A cash receipt naming bill 2 is enough to have that bill refused. The refusal does not end
    // the run: bill 3, which comes after it, is still deleted.
    run(QStringLiteral("INSERT INTO KP (ID, FAKTURA, KWOTA) VALUES ('KP 1/2017', '2/01/2017', 10)"));
    select({0, 1, 2});
    m_env.presenter().queueAnswer(MessageAnswer::Yes);
    const DocumentDeleteResult result =
        deleteDocuments(*m_grid, basicInvoiceDeleteRules(), "btnFakturyPDeleteClick");

    EXPECT_EQ(result.deleted, QStringList({"1/01/2017", "3/01/2017"}));
    EXPECT_EQ(result.refused, QStringList({"2/01/2017"}));
    // Two bills were deleted but their kind is listed once.
    EXPECT_EQ(result.kinds, QList<int>({4}));
    EXPECT_EQ(numbers(), QStringList({"2/01/2017", "4/01/2017", "5/01/2017"}));
    EXPECT_EQ(lines(), QStringList({"2/01/2017", "2/01/2017", "4/01/2017", "4/01/2017",
                                    "5/01/2017", "5/01/2017"}));
    const QList<MessageRequest> &boxes = m_env.presenter().requests();
    // One question, then one refusal. The question counts all three selected rows, including the
    // one that is refused afterwards.
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes.at(0).text, QStringLiteral("Czy na pewno usunąć 3 wybrane pozycje?"));
    EXPECT_TRUE(boxes.at(1).text.startsWith(QStringLiteral("Brak możliwości usunięcia ")));
    EXPECT_TRUE(boxes.at(1).text.contains(QStringLiteral("2/01/2017, ponieważ wystawiona "
                                                         "została do")));
    // The list was read again; the current row is the one selected.
    EXPECT_EQ(m_model->rowCount(), 3);
    EXPECT_EQ(m_grid->selectedCount(), 1);
    // Nothing at the end of the series was freed.
    EXPECT_EQ(counter(), 6);
}

// Bill 1 is held by a correction and bill 2 by a note. A declined question returns with started
// false and deletes nothing; after a Yes each bill is refused with its own message.
TEST_F(DocumentDeleteTest, RefusalsOfCorrectionsAndNotesAndTheQuestionDeclined)
{
    run(QStringLiteral("INSERT INTO FAKTURY_KORYG (NR_F_KORYG, NR_FAKTURY) VALUES ('K 1', '1/01/2017')"));
    run(QStringLiteral("INSERT INTO FAKTURY_NOTY (NR_NOTY, NR_FAKTURY) VALUES ('N 1', '2/01/2017')"));
    select({0, 1});
    m_env.presenter().queueAnswer(MessageAnswer::No);
    EXPECT_FALSE(deleteDocuments(*m_grid, basicInvoiceDeleteRules(), "test").started);
    EXPECT_EQ(numbers().size(), 5);

    select({0, 1});
    m_env.presenter().queueAnswer(MessageAnswer::Yes);
    const DocumentDeleteResult result = deleteDocuments(*m_grid, basicInvoiceDeleteRules(), "test");
    EXPECT_TRUE(result.deleted.isEmpty());
    EXPECT_EQ(result.refused, QStringList({"1/01/2017", "2/01/2017"}));
    // The list may also hold the questions asked earlier in this test, so the refusals are read
    // from its end, in the order of the rows.
    const QStringList texts = shownTexts();
    ASSERT_GE(texts.size(), 2);
    EXPECT_TRUE(texts.last().contains(QStringLiteral("2/01/2017, ponieważ wystawiona została do "
                                                     "niego nota korygująca.")));
    EXPECT_TRUE(texts.at(texts.size() - 2).contains(QStringLiteral("1/01/2017, ponieważ ")));

    // Drops the earlier boxes so that the count of 1 covers only the call with nothing selected.
    // That call shows its notice and asks no question, so no answer is queued.
    forgetBoxes();
    m_grid->clear();
    deleteDocuments(*m_grid, basicInvoiceDeleteRules(), "test");
    EXPECT_TRUE(noticeShown(40));
    EXPECT_EQ(m_env.presenter().count(), 1);
}

// With bills 4 and 5 gone the series ends at 3, so the counter goes from 6 back to 4. Deleting
// bills 1 and 3, as in the first test, leaves it at 6 because bill 5 still ends the series.
TEST_F(DocumentDeleteTest, DeletingTheLastOfTheSeriesRewindsItsCounter)
{
    select({3, 4});
    m_env.presenter().queueAnswer(MessageAnswer::Yes);
    const DocumentDeleteResult result = deleteDocuments(*m_grid, basicInvoiceDeleteRules(), "test");
    EXPECT_EQ(result.kinds, QList<int>({4}));
    EXPECT_EQ(counter(), 4);
}

// Each bill is deleted as a unit of its own: bill 3 is gone for good, bill 4 fails and keeps its
// row and both lines, and bill 5 is not tried. This differs from basicDelete(), where one failure
// keeps every selected row.
TEST_F(DocumentDeleteTest, FailingPositionsDeleteKeepsThatDocumentWholeAndStops)
{
    // Makes the positions delete of the second selected bill fail in the engine.
    run(QStringLiteral("CREATE EXCEPTION E_KEEP 'kept'"));
    // The trigger sits on the line table, not on FAKTURY, so the failure comes from deleting the
    // lines.
    run(QStringLiteral("CREATE TRIGGER KEEP_LINES FOR WYST_POZYCJE BEFORE DELETE AS BEGIN "
                       "IF (OLD.NR_FAKTURY = '4/01/2017') THEN EXCEPTION E_KEEP; END"));
    select({2, 3, 4});
    m_env.presenter().queueAnswer(MessageAnswer::Yes);
    const DocumentDeleteResult result = deleteDocuments(*m_grid, basicInvoiceDeleteRules(), "test");

    EXPECT_TRUE(result.failed);
    EXPECT_EQ(result.deleted, QStringList({"3/01/2017"}));
    EXPECT_TRUE(noticeShown(10));
    // The failed one is whole, the one after it untouched.
    EXPECT_EQ(numbers(), QStringList({"1/01/2017", "2/01/2017", "4/01/2017", "5/01/2017"}));
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE WHERE NR_FAKTURY = ?"),
                     {QStringLiteral("4/01/2017")}),
              QStringList({"2"}));
    // The list is read again after a failure too: five bills less the one deleted.
    EXPECT_EQ(m_model->rowCount(), 4);
}
