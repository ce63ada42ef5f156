/*
 * Checks the helpers for working on the rows of a register list: selection by click, moves between
 * rows, deletion, writes to one field and lookup of columns. RegisterModel holds the rows and the
 * current row, GridSelection holds the marked rows and the anchor, and the helpers act through the
 * two. Ten invoices numbered 1 to 10 are loaded in number order, so row n holds invoice n+1.
 * Results are read from the model and, for deletes and writes, from the table as well.
 */
#include "registersfixture.h"

#include <registers/gridhelpers.h>
#include <registers/gridselection.h>
#include <registers/registermodel.h>

#include <QSqlError>

namespace {

// Sorting by length before text puts the numbers in numeric order: "10" comes after "9", where a
// plain text sort would put it between "1" and "2". The trim keeps padding blanks from counting
// towards the length.
const QString invoicesByNumber = QStringLiteral(
        "SELECT FKT.* FROM FAKTURY FKT ORDER BY char_length(trim(FKT.NR_FAKTURY)), "
        "trim(FKT.NR_FAKTURY)");

class GridHelpersTest : public RegistersTest
{
protected:
    // The selection points at the model and the model uses the database, so they are released in
    // that order before the base class cleans up.
    void TearDown() override
    {
        m_grid.reset();
        m_model.reset();
        RegistersTest::TearDown();
    }

    void SetUp() override
    {
        RegistersTest::SetUp();
        for (int i = 1; i <= 10; ++i)
            addInvoice(QString::number(i), QDate(2017, 1, i));
        m_model = std::make_unique<RegisterModel>(database());
        // The second column has neither field nor caption; the caption lookup test finds it by an
        // empty string.
        m_model->setColumns({{QStringLiteral("NR_FAKTURY"), QStringLiteral("Numer"), 80},
                             {QString(), QString(), 20}});
        // ZAPLACONA is named here because the field tests write it through the model.
        m_model->setUpdateRule({QStringLiteral("FAKTURY"), QStringLiteral("NR_FAKTURY"),
                                {QStringLiteral("ZAPLACONA")}});
        m_model->setStatement(invoicesByNumber);
        ASSERT_TRUE(m_model->open());
        m_grid = std::make_unique<GridSelection>(m_model.get());
    }

    // Reads the table itself, in the same numeric order, so a delete is checked without trusting
    // the model's rows.
    QStringList numbers() { return column(QStringLiteral("SELECT NR_FAKTURY FROM FAKTURY "
                                                         "ORDER BY char_length(NR_FAKTURY), "
                                                         "NR_FAKTURY")); }

    std::unique_ptr<RegisterModel> m_model;
    std::unique_ptr<GridSelection> m_grid;
};

// One run of clicks with the selection and anchor it must end in. The name becomes part of the
// test's name, so it may hold only letters, digits and underscores.
struct ClickCase
{
    const char *name;
    std::vector<std::pair<int, Qt::KeyboardModifiers>> clicks;
    QList<int> selected;
    // Row from which a Shift click extends the selection; -1 while no click has set one.
    int anchor;
};

class GridClicks : public GridHelpersTest, public ::testing::WithParamInterface<ClickCase>
{
};

} // namespace

TEST_P(GridClicks, SelectsByPosition)
{
    for (const auto &[row, modifiers] : GetParam().clicks)
        m_grid->click(row, modifiers);
    EXPECT_EQ(m_grid->selectedRows(), GetParam().selected);
    EXPECT_EQ(m_grid->anchor(), GetParam().anchor);
    // The current row follows the last click even when that click unmarks the row: in ctrlRemoves
    // row 1 is current while only row 8 is selected.
    EXPECT_EQ(m_model->currentRow(), GetParam().clicks.back().first);
}

// A plain click selects one row and makes it the anchor. Shift marks everything between anchor and
// click, in either direction, and leaves the anchor alone. Ctrl moves the anchor when it adds a
// row but not when it removes one. In shiftAddsToCtrl the anchor is 5, so Shift on 7 marks 5 to 7,
// and row 0, marked earlier, stays. Shift without an anchor marks just the clicked row and sets no
// anchor.
INSTANTIATE_TEST_SUITE_P(
        Clicks, GridClicks,
        ::testing::Values(
                ClickCase{"plain", {{4, Qt::NoModifier}}, {4}, 4},
                ClickCase{"plainAfterPlain", {{4, Qt::NoModifier}, {6, Qt::NoModifier}}, {6}, 6},
                ClickCase{"shiftDown", {{2, Qt::NoModifier}, {6, Qt::ShiftModifier}},
                          {2, 3, 4, 5, 6}, 2},
                ClickCase{"shiftUp", {{6, Qt::NoModifier}, {2, Qt::ShiftModifier}},
                          {2, 3, 4, 5, 6}, 6},
                ClickCase{"shiftOnAnchor", {{3, Qt::NoModifier}, {3, Qt::ShiftModifier}}, {3}, 3},
                ClickCase{"shiftWithoutAnchor", {{5, Qt::ShiftModifier}}, {5}, -1},
                ClickCase{"ctrlAdds", {{1, Qt::NoModifier}, {8, Qt::ControlModifier}}, {1, 8}, 8},
                ClickCase{"ctrlRemoves",
                          {{1, Qt::NoModifier}, {8, Qt::ControlModifier},
                           {1, Qt::ControlModifier}},
                          {8}, 8},
                ClickCase{"shiftAddsToCtrl",
                          {{0, Qt::NoModifier}, {5, Qt::ControlModifier}, {7, Qt::ShiftModifier}},
                          {0, 5, 6, 7}, 5}),
        [](const auto &info) { return std::string(info.param.name); });

TEST_F(GridHelpersTest, NavigationSelectsOnlyTheNewRow)
{
    // Marks rows 2 to 5, so the move that follows has a range to drop.
    m_grid->click(2, Qt::NoModifier);
    m_grid->click(5, Qt::ShiftModifier);
    gridLast(*m_grid);
    EXPECT_EQ(m_model->currentRow(), 9);
    EXPECT_EQ(m_grid->selectedRows(), QList<int>{9});
    // Row 9 is the last of ten, so a further step stays there. The step before row 0 below is held
    // in the same way.
    gridNext(*m_grid);
    EXPECT_EQ(m_model->currentRow(), 9);
    gridPrior(*m_grid);
    EXPECT_EQ(m_grid->selectedRows(), QList<int>{8});
    gridFirst(*m_grid);
    EXPECT_EQ(m_model->currentRow(), 0);
    gridPrior(*m_grid);
    EXPECT_EQ(m_model->currentRow(), 0);
    EXPECT_EQ(m_grid->selectedRows(), QList<int>{0});
}

TEST_F(GridHelpersTest, BasicDeleteDeletesExactlyTheSelectedRows)
{
    // Rows 1, 4 and 7 hold invoices 2, 5 and 8.
    m_grid->click(1, Qt::NoModifier);
    m_grid->click(4, Qt::ControlModifier);
    m_grid->click(7, Qt::ControlModifier);
    // Makes invoice 10 current without selecting it. It must survive, which shows that the delete
    // goes by the selection and not by the current row.
    m_model->setCurrentRow(9);

    m_env.presenter().queueAnswer(MessageAnswer::Yes);
    EXPECT_TRUE(basicDelete(*m_grid));
    EXPECT_EQ(m_env.presenter().last().text, QStringLiteral("Czy na pewno usunąć 3 wybrane pozycje?"));
    EXPECT_EQ(numbers(), QStringList({"1", "3", "4", "6", "7", "9", "10"}));
    EXPECT_EQ(m_model->rowCount(), 7);
    // The current row is selected afterwards, and only it.
    EXPECT_EQ(m_grid->selectedRows(), QList<int>{m_model->currentRow()});
}

// Row 3 holds invoice 4 and the current row 6 holds invoice 7: the first must go and the second
// stay. For a single row the question uses the singular wording, without a count.
TEST_F(GridHelpersTest, BasicDeleteOfOneSelectedRowThatIsNotCurrent)
{
    m_grid->click(3, Qt::NoModifier);
    m_model->setCurrentRow(6);
    m_env.presenter().queueAnswer(MessageAnswer::Yes);
    EXPECT_TRUE(basicDelete(*m_grid));
    EXPECT_EQ(m_env.presenter().last().text, QStringLiteral("Czy na pewno usunąć wybraną pozycję?"));
    EXPECT_FALSE(numbers().contains(QStringLiteral("4")));
    EXPECT_TRUE(numbers().contains(QStringLiteral("7")));
}

TEST_F(GridHelpersTest, BasicDeleteDeclinedOrEmptyDeletesNothing)
{
    EXPECT_FALSE(basicDelete(*m_grid)); // nothing selected: no question
    EXPECT_EQ(m_env.presenter().count(), 0);

    // Declining keeps the selection as well as the rows, so the user can go on with the same
    // range.
    m_grid->click(1, Qt::NoModifier);
    m_grid->click(3, Qt::ShiftModifier);
    m_env.presenter().queueAnswer(MessageAnswer::No);
    EXPECT_FALSE(basicDelete(*m_grid));
    EXPECT_EQ(numbers().size(), 10);
    EXPECT_EQ(m_grid->selectedRows(), QList<int>({1, 2, 3}));
}

TEST_F(GridHelpersTest, BasicDeleteFailureKeepsEveryRowAndShowsMessage40)
{
    // The database refuses to delete invoice 5 half-way through the run.
    run(QStringLiteral("CREATE EXCEPTION E_KEEP_FIVE 'invoice 5 is kept'"));
    run(QStringLiteral("CREATE TRIGGER T_KEEP_FIVE FOR FAKTURY BEFORE DELETE AS BEGIN "
                       "IF (OLD.NR_FAKTURY = '5') THEN EXCEPTION E_KEEP_FIVE; END"));
    // Commits the invoices and the trigger before the delete, so that undoing the failed run
    // cannot take them back too.
    module()->commitDatabase();

    // Rows 2 to 6 hold invoices 3 to 7, so the refused invoice 5 lies in the middle. All ten
    // invoices must remain: the delete is all or nothing.
    m_grid->click(2, Qt::NoModifier);
    m_grid->click(6, Qt::ShiftModifier);
    m_env.presenter().queueAnswer(MessageAnswer::Yes);
    EXPECT_FALSE(basicDelete(*m_grid));
    EXPECT_TRUE(messageShown(40));
    EXPECT_EQ(messageOf(40).text, QStringLiteral("Wystąpił błąd podczas usuwania."));
    EXPECT_EQ(numbers().size(), 10);
}

// The toggle turns 0 into 1 and any other value into 0. Invoice 1 goes from 0 to 1 and invoice 3
// from 5 to 0, not to some inverted value.
TEST_F(GridHelpersTest, ToggleAndSetFields)
{
    run(QStringLiteral("UPDATE FAKTURY SET ZAPLACONA = 0 WHERE NR_FAKTURY = '1'"));
    run(QStringLiteral("UPDATE FAKTURY SET ZAPLACONA = 5 WHERE NR_FAKTURY = '3'"));
    // The updates above went past the model, which would otherwise toggle from the values it read
    // in SetUp.
    ASSERT_TRUE(m_model->refresh());
    m_grid->click(0, Qt::NoModifier);
    m_grid->click(2, Qt::ShiftModifier);
    EXPECT_TRUE(toggleFieldOnSelected(*m_grid, QStringLiteral("ZAPLACONA")));
    EXPECT_EQ(column(QStringLiteral("SELECT ZAPLACONA FROM FAKTURY WHERE NR_FAKTURY IN "
                                    "('1', '2', '3') ORDER BY NR_FAKTURY")),
              QStringList({"1", "0", "0"}));

    // setIntegerField() writes to the current row: row 4 holds invoice 5, and it must still be
    // current after the write.
    m_model->setCurrentRow(4);
    EXPECT_TRUE(setIntegerField(*m_grid, QStringLiteral("ZAPLACONA"), 0));
    EXPECT_EQ(column(QStringLiteral("SELECT ZAPLACONA FROM FAKTURY WHERE NR_FAKTURY = '5'")),
              QStringList{"0"});
    EXPECT_EQ(m_model->currentRow(), 4);
}

TEST_F(GridHelpersTest, FieldWritesOnAnEmptyListDoNothing)
{
    // A condition that is never true gives an open list without rows. Its current row is -1, both
    // field writes report false, and moving to the last row must not invent a row 0.
    m_model->setStatement(QStringLiteral("SELECT * FROM FAKTURY WHERE 1 = 0"));
    ASSERT_TRUE(m_model->open());
    EXPECT_FALSE(setIntegerField(*m_grid, QStringLiteral("ZAPLACONA"), 0));
    EXPECT_FALSE(toggleFieldOnSelected(*m_grid, QStringLiteral("ZAPLACONA")));
    gridLast(*m_grid);
    EXPECT_EQ(m_model->currentRow(), -1);
    EXPECT_TRUE(m_grid->selectedRows().isEmpty());
}

TEST_F(GridHelpersTest, ColumnsByCaptionAndSortMark)
{
    EXPECT_EQ(findColumnByCaption(*m_model, QStringLiteral("Numer")), 0);
    // Captions are compared with case, and a caption that is not found gives -1.
    EXPECT_EQ(findColumnByCaption(*m_model, QStringLiteral("NUMER")), -1);
    EXPECT_EQ(findColumnByCaption(*m_model, QString()), 1);
    markSortedColumn(*m_model, 1);
    EXPECT_EQ(m_model->sortedColumn(), 1);
}
