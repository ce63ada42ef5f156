/*
 * Checks the guard that decides whether an action on a register list may go ahead. Each test puts
 * rows into a selection state, asks activeArchiveGrid for a page and sub-tab, and looks at the
 * answer, the selection left behind and the notice shown. The guard reaches the lists through
 * grids registered by page and sub-tab, and each grid reads its rows from a model opened on the
 * test database.
 */
#include "registersfixture.h"

#include <registers/activelistguard.h>
#include <registers/gridselection.h>
#include <registers/registermodel.h>

namespace {

class ActiveListGuardTest : public RegistersTest
{
protected:
    void TearDown() override
    {
        // Grids hold raw pointers to the models and the models use the database, so they are
        // released in that order, before the base class tears down.
        m_invoiceGrid.reset();
        m_sellerGrid.reset();
        m_invoices.reset();
        m_sellers.reset();
        RegistersTest::TearDown();
    }

    void SetUp() override
    {
        RegistersTest::SetUp();
        // Three invoices numbered 1 to 3; the statement below sorts by number, so they are rows 0
        // to 2.
        for (int i = 1; i <= 3; ++i)
            addInvoice(QString::number(i), QDate(2017, 1, i));
        m_invoices = std::make_unique<RegisterModel>(database());
        m_invoices->setColumns({{QStringLiteral("NR_FAKTURY"), QStringLiteral("Numer"), 80}});
        m_invoices->setStatement(QStringLiteral("SELECT * FROM FAKTURY ORDER BY NR_FAKTURY"));
        ASSERT_TRUE(m_invoices->open());
        m_sellers = std::make_unique<RegisterModel>(database());
        m_sellers->setColumns({{QStringLiteral("IDENT"), QStringLiteral("Sprzedawca"), 80}});
        // No seller is added in this fixture, which makes this the empty list of the tests.
        m_sellers->setStatement(QStringLiteral("SELECT * FROM SPRZEDAWCY"));
        ASSERT_TRUE(m_sellers->open());
        m_invoiceGrid = std::make_unique<GridSelection>(m_invoices.get());
        m_sellerGrid = std::make_unique<GridSelection>(m_sellers.get());
        // Page 1 holds the invoices and page 2 the sellers, both at sub-tab 0; the other places
        // stay without a grid.
        m_guard.setGrid(1, 0, m_invoiceGrid.get());
        m_guard.setGrid(2, 0, m_sellerGrid.get());
    }

    std::unique_ptr<RegisterModel> m_invoices, m_sellers;
    std::unique_ptr<GridSelection> m_invoiceGrid, m_sellerGrid;
    ActiveListGuard m_guard;
};

} // namespace

TEST_F(ActiveListGuardTest, SelectedRowsPassWithoutANotice)
{
    m_invoiceGrid->click(0, Qt::NoModifier);
    // The shift click extends the selection from row 0 to row 2, taking in row 1.
    m_invoiceGrid->click(2, Qt::ShiftModifier);
    // The current row is moved without touching the selection, to show that the guard accepts the
    // three selected rows as they are.
    m_invoices->setCurrentRow(1);
    EXPECT_TRUE(m_guard.activeArchiveGrid(1, 0, false));
    EXPECT_EQ(m_invoiceGrid->selectedRows(), QList<int>({0, 1, 2}));
    EXPECT_EQ(m_env.presenter().count(), 0);
}

TEST_F(ActiveListGuardTest, TheFlagSelectsTheCurrentRow)
{
    // Nothing is selected and the flag is off, so the guard refuses with notice 40 and does not
    // fall back on the current row.
    EXPECT_FALSE(m_guard.activeArchiveGrid(1, 0, false));
    EXPECT_TRUE(noticeShown(40));
    forgetBoxes();
    m_invoices->setCurrentRow(1);
    EXPECT_TRUE(m_guard.activeArchiveGrid(1, 0, true));
    EXPECT_EQ(m_invoiceGrid->selectedRows(), QList<int>{1});
}

TEST_F(ActiveListGuardTest, EmptyListShowsItsNoticeAndOtherPagesAnswerSilently)
{
    // With no rows there is no current row to select, so the flag makes no difference.
    for (bool flag : {true, false}) {
        forgetBoxes();
        EXPECT_FALSE(m_guard.activeArchiveGrid(2, 0, flag));
        EXPECT_TRUE(noticeShown(63));
        EXPECT_EQ(noticeOf(63).text, QStringLiteral("Sprzedawca nie został wybrany."));
    }
    // Earlier notices are dropped so that the count of 0 below speaks only for these three calls.
    forgetBoxes();
    EXPECT_FALSE(m_guard.activeArchiveGrid(9, 0, true)); // settings page
    EXPECT_FALSE(m_guard.activeArchiveGrid(1, 11, true));
    EXPECT_FALSE(m_guard.activeArchiveGrid(3, 0, true)); // purchasers not built here
    EXPECT_EQ(m_env.presenter().count(), 0);

    // Sub-tab 7 of page 1 gives the same 40 that sub-tab 0 showed above; a page without a notice
    // gives 0.
    EXPECT_EQ(ActiveListGuard::noticeOf(1, 7), 40u);
    EXPECT_EQ(ActiveListGuard::noticeOf(3, 0), 51u);
    EXPECT_EQ(ActiveListGuard::noticeOf(4, 0), 67u);
    EXPECT_EQ(ActiveListGuard::noticeOf(5, 0), 75u);
    EXPECT_EQ(ActiveListGuard::noticeOf(0, 0), 0u);
}
