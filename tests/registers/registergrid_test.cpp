/*
 * Sends mouse and key events to a shown RegisterGrid and checks what they do to the grid and to
 * the RegisterModel behind it. The fixture fills a database, opens the model on it and lays the
 * grid over the model, so a click travels from the viewport through the grid to the selection and
 * the model's current row, and signal spies catch what the grid reports. The way back is covered
 * too: a row set in the model, a reload or a new layout must show in the grid. The last tests
 * compare painting and column widths.
 */
#include "registersfixture.h"

#include <registers/gridselection.h>
#include <registers/registermodel.h>
#include <registers/ui/registergrid.h>
#include <frame/ui/gridcolumnlayout.h>
#include <support/imagecompare.h>

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTest>

namespace {

// Twelve invoices lie behind the grid in numeric order, so row n shows number n + 1: row 2 is
// 3/01/2017, the one invoice with a note. Tests count on these positions.
class RegisterGridTest : public RegistersTest
{
protected:
    // The grid was built on a raw pointer to the model, so it goes first; the model reads through
    // the fixture's database, so it goes before the base class cleans up.
    void TearDown() override
    {
        m_grid.reset();
        m_model.reset();
        RegistersTest::TearDown();
    }

    void SetUp() override
    {
        RegistersTest::SetUp();
        for (int i = 1; i <= 12; ++i)
            addInvoice(QStringLiteral("%1/01/2017").arg(i), QDate(2017, 1, i));
        // Gives one row a note, so the note column can be tested with an icon (row 2) and without
        // one (row 1).
        run(QStringLiteral("UPDATE FAKTURY SET NOTATKA = 'pilne' WHERE NR_FAKTURY = '3/01/2017'"));
        m_model = std::make_unique<RegisterModel>(database());
        // The last column has neither field nor caption, only a width of 20: it is the note
        // column, which the tests address as column 3.
        m_model->setColumns({{QStringLiteral("NR_FAKTURY"), QStringLiteral("Numer faktury"), 85,
                              RegisterColumn::Kind::Number},
                             {QStringLiteral("DATA_WYST"), QStringLiteral("Data wyst."), 70,
                              RegisterColumn::Kind::Date},
                             {QStringLiteral("BRUTTO"), QStringLiteral("Wartość brutto"), 80,
                              RegisterColumn::Kind::Amount, true},
                             {QString(), QString(), 20}});
        // Ordering by length first puts 2/01/2017 (9 characters) before 10/01/2017 (10
        // characters); ordering by text alone would not, and the row numbers used in the tests
        // would be wrong.
        m_model->setStatement(QStringLiteral(
                "SELECT * FROM FAKTURY ORDER BY char_length(NR_FAKTURY), NR_FAKTURY"));
        ASSERT_TRUE(m_model->open());
        m_grid = std::make_unique<RegisterGrid>(m_model.get());
        m_grid->resize(400, 400);
        m_grid->show();
        // Cell positions and key events need a window that is really on screen. A fatal failure
        // here or above keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_grid.get()));
    }

    QPoint cell(int row, int column)
    {
        // visualRect answers in viewport coordinates, so these points must be used with the
        // viewport, not with the grid itself.
        return m_grid->visualRect(m_model->index(row, column)).center();
    }
    // Clicks column 0 unless told otherwise, so that an ordinary click does not land in the note
    // column.
    void click(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int column = 0)
    {
        QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, modifiers, cell(row, column));
    }
    // The rows are compared as ordered lists, so the tests also expect them ascending, whatever
    // order they were clicked in.
    QList<int> selected() { return m_grid->selection().selectedRows(); }

    std::unique_ptr<RegisterModel> m_model;
    std::unique_ptr<RegisterGrid> m_grid;
};

} // namespace

TEST_F(RegisterGridTest, MouseSelectsRowsAndKeepsTheModelsCurrentRow)
{
    QSignalSpy moved(m_model.get(), &RegisterModel::currentRowChanged);
    click(2);
    EXPECT_EQ(m_model->currentRow(), 2);
    EXPECT_EQ(m_grid->currentIndex().row(), 2);
    EXPECT_GE(moved.count(), 1);
    // Shift extends from the row clicked before, 2, through 5. Control then toggles single rows: 9
    // is added and 3 is taken out of the middle, leaving 2, 4, 5 and 9. A plain click drops them
    // all for its own row.
    click(5, Qt::ShiftModifier);
    EXPECT_EQ(selected(), QList<int>({2, 3, 4, 5}));
    click(9, Qt::ControlModifier);
    EXPECT_EQ(selected(), QList<int>({2, 3, 4, 5, 9}));
    click(3, Qt::ControlModifier);
    EXPECT_EQ(selected(), QList<int>({2, 4, 5, 9}));
    click(7);
    EXPECT_EQ(selected(), QList<int>({7}));
    // A right click on an unselected row moves neither the selection nor the current row.
    QTest::mouseClick(m_grid->viewport(), Qt::RightButton, Qt::NoModifier, cell(1, 0));
    EXPECT_EQ(selected(), QList<int>({7}));
    EXPECT_EQ(m_model->currentRow(), 7);
    // The number column may come out wider than the 85 it asked for, but not narrower; the note
    // column keeps exactly its 20.
    EXPECT_GE(m_grid->columnWidth(0), 85);
    EXPECT_EQ(m_grid->columnWidth(3), 20);
}

TEST_F(RegisterGridTest, KeysMoveSelectActivateAndAskToDelete)
{
    QSignalSpy activated(m_grid.get(), &RegisterGrid::activated);
    QSignalSpy deleteRequested(m_grid.get(), &RegisterGrid::deleteRequested);
    QSignalSpy typed(m_grid.get(), &RegisterGrid::textTyped);
    // The click sets a known start: two steps down lead from row 0 to row 2, and the selection
    // follows the current row instead of growing.
    click(0);
    QTest::keyClick(m_grid.get(), Qt::Key_Down);
    QTest::keyClick(m_grid.get(), Qt::Key_Down);
    EXPECT_EQ(m_model->currentRow(), 2);
    EXPECT_EQ(selected(), QList<int>{2});
    QTest::keyClick(m_grid.get(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(selected(), QList<int>({2, 3}));
    // Control+End goes to the last of the twelve rows, 11, and replaces the range made with Shift.
    QTest::keyClick(m_grid.get(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(m_model->currentRow(), 11);
    EXPECT_EQ(selected(), QList<int>{11});

    // The signal carries the row as its first argument, so the receiver need not ask for the
    // current one.
    QTest::keyClick(m_grid.get(), Qt::Key_Return);
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.at(0).at(0).toInt(), 11);
    // The key only emits a request; the current row is still 11 further down.
    QTest::keyClick(m_grid.get(), Qt::Key_Delete);
    EXPECT_EQ(deleteRequested.count(), 1);
    QTest::keyClicks(m_grid.get(), QStringLiteral("ab"));
    EXPECT_GE(typed.count(), 1);
    // Type-ahead is left to the register: the list is not read to search it.
    EXPECT_EQ(m_model->currentRow(), 11);

    // A double click activates like the Return key, adding exactly one signal to the one already
    // counted.
    QTest::mouseDClick(m_grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell(4, 0));
    EXPECT_EQ(activated.count(), 2);
}

TEST_F(RegisterGridTest, TitlesNoteColumnAndTheModelMovingTheGrid)
{
    QSignalSpy titles(m_grid.get(), &RegisterGrid::titleClicked);
    QSignalSpy notes(m_grid.get(), &RegisterGrid::noteClicked);
    QHeaderView *header = m_grid->horizontalHeader();
    // sectionViewportPosition allows for horizontal scrolling, and 5 pixels further in the point
    // lies within the title of column 1.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    ASSERT_EQ(titles.count(), 1);
    EXPECT_EQ(titles.at(0).at(0).toInt(), 1);

    // The same row is clicked twice, first in the note column and then in column 0. Only the first
    // click may emit noteClicked, with the row as its argument.
    click(2, Qt::NoModifier, 3);
    ASSERT_EQ(notes.count(), 1);
    EXPECT_EQ(notes.at(0).at(0).toInt(), 2);
    click(2, Qt::NoModifier, 0);
    EXPECT_EQ(notes.count(), 1);
    EXPECT_FALSE(m_model->data(m_model->index(2, 3), Qt::DecorationRole).isNull());
    EXPECT_TRUE(m_model->data(m_model->index(1, 3), Qt::DecorationRole).isNull());

    // Here the model leads: setting its row must move the grid's current index without any input
    // event.
    m_model->setCurrentRow(10);
    EXPECT_EQ(m_grid->currentIndex().row(), 10);
    EXPECT_TRUE(m_grid->isOverColumn(0, cell(10, 0)));
    EXPECT_FALSE(m_grid->isOverColumn(1, cell(10, 0)));

    // Dragging the scroll bar suspends reading rows until it is let go.
    emit m_grid->verticalScrollBar()->sliderPressed();
    EXPECT_TRUE(m_model->isReadingSuspended());
    emit m_grid->verticalScrollBar()->sliderReleased();
    EXPECT_FALSE(m_model->isReadingSuspended());

    // A reload empties the selection.
    ASSERT_TRUE(m_model->refresh());
    // Selection and current row part here: the selected rows are forgotten, while row 10 stays
    // current because the reloaded list still has it.
    EXPECT_TRUE(selected().isEmpty());
    EXPECT_EQ(m_grid->currentIndex().row(), 10);
}

// The grid draws its plain cells itself for speed; they must look as the
// style draws them: left and right aligned, coloured rows, a text cut short by
// a narrow column, beside a selected row, the current cell and a note icon.
TEST_F(RegisterGridTest, CellsLookAsTheStyleDrawsThem)
{
    // Colours rows 0, 3, 6 and 9; an invalid QColor leaves the others as they are. Row 3 thus lies
    // right beside row 4, which is selected below.
    m_model->setRowColor([](const RegisterModel &, int row) {
        return row % 3 == 0 ? QColor(128, 128, 128) : QColor();
    });
    // At 40 pixels the number column is less than half its normal 85, so its texts have to be cut.
    m_grid->setColumnWidth(0, 40);
    // Focus is taken before the click so that both pictures show the current cell in the same
    // focused state.
    m_grid->setFocus();
    click(4);
    const QImage ours = m_grid->viewport()->grab().toImage();

    // A view does not own its delegate, so the grid's own one survives the exchange and can be put
    // back. The plain delegate is a child of the grid and is deleted with it.
    auto *own = m_grid->itemDelegate();
    m_grid->setItemDelegate(new QStyledItemDelegate(m_grid.get()));
    const QImage styles = m_grid->viewport()->grab().toImage();
    m_grid->setItemDelegate(own);

    // Both pictures come from the same viewport in the same state, so a single differing pixel
    // means that the two delegates draw differently.
    EXPECT_EQ(differingPixels(ours, styles), 0);
}

// A stored layout keeps its widths, but for a number or date narrower than its values:
// it widens to them once the grid is shown, and the text column gives up the room that
// took; a column stored wider than its values stays as wide, after a reload too.
TEST_F(RegisterGridTest, AStoredLayoutWidensANumberNarrowerThanItsValues)
{
    // The purchaser column is given no kind, which makes it the text column that has to yield
    // room.
    m_model->setColumns({{QStringLiteral("NR_FAKTURY"), QStringLiteral("Numer faktury"), 85,
                           RegisterColumn::Kind::Number},
                         {QStringLiteral("ID_KONTRAHENTA"), QStringLiteral("Nabywca"), 79},
                         {QStringLiteral("DATA_WYST"), QStringLiteral("Data wyst."), 70,
                          RegisterColumn::Kind::Date},
                         {QStringLiteral("BRUTTO"), QStringLiteral("Wartość brutto"), 80,
                          RegisterColumn::Kind::Amount, true},
                         {QString(), QString(), 20}});
    ASSERT_TRUE(m_model->open());
    // The layout is applied while the grid is hidden, so the widening can only come when it is
    // shown again.
    m_grid->hide();
    QString error;
    ASSERT_TRUE(GridColumnLayout::apply(m_grid.get(),
                                        QStringLiteral("KortumColumns 1\n"
                                                       "NR_FAKTURY\tNumer faktury\t30\t1\n"
                                                       "ID_KONTRAHENTA\tNabywca\t180\t1\n"
                                                       "DATA_WYST\tData wyst.\t140\t1\n"
                                                       "BRUTTO\tWartość brutto\t95\t1\n"
                                                       "\t\t20\t1\n"),
                                        &error))
            << error.toStdString();
    m_grid->show();
    // Lets events posted by showing the grid run before the widths are read.
    QCoreApplication::processEvents();

    const QFontMetrics metrics(m_grid->font());
    // The style's text margin plus one pixel, on both sides: a margin of 2 would give 2 * (2 + 1)
    // = 6 pixels not available to the text.
    const int margins =
            2 * (m_grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_grid.get()) + 1);
    const int number = m_grid->columnWidth(0);
    // Every number must fit, not just the first: 10/01/2017 needs more room than 1/01/2017.
    for (int row = 0; row < m_model->rowCount(); ++row)
        EXPECT_LE(metrics.horizontalAdvance(m_model->index(row, 0).data().toString()),
                  number - margins);
    EXPECT_GT(number, 30);
    // What column 0 gained, the text column lost. If the number column grew from 30 to 70, the
    // purchaser would go from 180 to 140, give or take a pixel.
    EXPECT_NEAR(m_grid->columnWidth(1), 180 - (number - 30), 1);
    EXPECT_EQ(m_grid->columnWidth(2), 140);
    EXPECT_EQ(m_grid->columnWidth(3), 95);
    EXPECT_EQ(m_grid->columnWidth(4), 20);

    // The number column fits its values by now, so opening again must not widen it a second time.
    ASSERT_TRUE(m_model->open());
    QCoreApplication::processEvents();
    EXPECT_EQ(m_grid->columnWidth(0), number);
    EXPECT_EQ(m_grid->columnWidth(2), 140);
}
