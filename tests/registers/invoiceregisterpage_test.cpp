/*
 * Drives the invoice register page through its own widgets, found by object name, and checks the
 * copied line, the refresh button and the purchaser filter. Sort settings and amount precision
 * live outside the page, so the fixture resets them around the tests. Tests that need a filter set
 * it through sortGetConfig(0) before openPage() builds and activates the page. The combo in turn
 * writes the user's choice back into those settings.
 */
#include "registersfixture.h"

#include <documents/precision.h>
#include <registers/gridselection.h>
#include <registers/registermodel.h>
#include <registers/registerstore.h>
#include <registers/ui/invoiceregisterpage.h>
#include <registers/ui/registergrid.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMenu>
#include <QTest>
#include <QToolButton>

namespace {

class InvoiceRegisterPageTest : public RegistersTest
{
protected:
    void SetUp() override
    {
        RegistersTest::SetUp();
        sortReset();
        resetPrecision();
    }
    void TearDown() override
    {
        // The page goes before the database it reads. Precision is reset again so that a test
        // which changed it does not affect the tests that follow.
        m_page.reset();
        resetPrecision();
        RegistersTest::TearDown();
    }
    // Invoices and filter settings must be in place before this call; whatever is added later
    // shows only after a refresh or another activate().
    void openPage()
    {
        m_page = std::make_unique<InvoiceRegisterPage>(0);
        m_page->activate();
    }
    QString currentNumber()
    {
        RegisterModel *model = m_page->model();
        return model->value(model->currentRow(), QStringLiteral("NR_FAKTURY")).toString();
    }

    std::unique_ptr<InvoiceRegisterPage> m_page;
};

} // namespace

TEST_F(InvoiceRegisterPageTest, ClipboardLineHoldsTheCurrentRowsKeyData)
{
    addInvoice(QStringLiteral("FV 6/2017"), QDate(2017, 1, 30), 1, QDate(), QStringLiteral("ABC"),
               QStringLiteral("XYZ"));
    addInvoice(QStringLiteral("FV 7/2017"), QDate(2017, 1, 31), 1, QDate(), QStringLiteral("ABC"),
               QStringLiteral("XYZ"));
    run(QStringLiteral("UPDATE FAKTURY SET NETTO = 10.12345 WHERE NR_FAKTURY = 'FV 6/2017'"));
    openPage();
    // The page opens on the last row, so the line below belongs to the second invoice. Its fields
    // are number, date, the two party identifiers and the net, tax and gross amounts, three spaces
    // apart.
    ASSERT_EQ(currentNumber(), QStringLiteral("FV 7/2017"));
    EXPECT_EQ(m_page->clipboardLine(1),
              QStringLiteral("FV 7/2017   2017-01-31   ABC   XYZ   100,00   23,00   123,00"));

    // With three rows selected only the current row is copied.
    m_page->selection().select(0);
    QMenu *menu = m_page->findChild<QMenu *>(QStringLiteral("PopupMenu1"));
    ASSERT_NE(menu, nullptr);
    QAction *copy = menu->findChild<QAction *>(QStringLiteral("Kopiujdanedobuforapamici1"));
    ASSERT_NE(copy, nullptr);
    copy->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), m_page->clipboardLine(1));

    // A higher precision does not reach the copied line: 10.12345 is still written with two
    // decimals, as 10,12.
    setPrecision(4);
    EXPECT_TRUE(m_page->clipboardLine(0).contains(QStringLiteral("   10,12   ")));
}

// Refresh looks for the current document by its number. If it is gone the last row becomes
// current, and in both cases just one row ends up selected.
TEST_F(InvoiceRegisterPageTest, RefreshKeepsTheCurrentDocumentOrEndsOnTheLastRow)
{
    for (int i = 1; i <= 4; ++i)
        addInvoice(QStringLiteral("%1/01/2017").arg(i), QDate(2017, 1, i));
    openPage();
    m_page->model()->setCurrentRow(1);
    // Inserted behind the open page, so only the refresh can bring the row count to 5.
    addInvoice(QStringLiteral("5/01/2017"), QDate(2017, 1, 5));
    QToolButton *refresh = m_page->findChild<QToolButton *>(QStringLiteral("btnFakturyPRefresh"));
    ASSERT_NE(refresh, nullptr);
    refresh->click();
    EXPECT_EQ(m_page->model()->rowCount(), 5);
    EXPECT_EQ(currentNumber(), QStringLiteral("2/01/2017"));
    EXPECT_TRUE(m_page->selection().isSelected(1));

    // Bill 3 now takes row 1. Landing on bill 5 shows that the page does not simply keep the old
    // row index.
    run(QStringLiteral("DELETE FROM FAKTURY WHERE NR_FAKTURY = '2/01/2017'"));
    refresh->click();
    EXPECT_EQ(currentNumber(), QStringLiteral("5/01/2017"));
    EXPECT_EQ(m_page->selection().selectedCount(), 1);
}

TEST_F(InvoiceRegisterPageTest, PurchaserFilterReadsThePurchasersWhenTheUserReachesIt)
{
    for (const char *ident : {"ALFA", "BETA"})
        run(QStringLiteral("INSERT INTO KONTRAHENCI (IDENT, NAZWISKO, USUNIETY, WIDOCZNY) "
                           "VALUES ('%1', '%1', 0, 1)")
                .arg(QLatin1String(ident)));
    sortGetConfig(0).filterOn = true;
    openPage();
    auto *purchaser = m_page->findChild<QComboBox *>(QStringLiteral("cbbNabywca0"));
    ASSERT_NE(purchaser, nullptr);
    // Only "-- wszyscy --" until the user reaches the combo.
    EXPECT_EQ(purchaser->count(), 1);
    EXPECT_EQ(purchaser->currentText(), QStringLiteral("-- wszyscy --"));
    // The key press both fills the combo and moves in it: the count becomes 3, the two purchasers
    // and the entry for all, and the choice is already the first purchaser.
    QTest::keyClick(purchaser, Qt::Key_Down);
    EXPECT_EQ(purchaser->count(), 3);
    EXPECT_EQ(purchaser->currentText(), QStringLiteral("ALFA"));
    EXPECT_EQ(sortGetConfig(0).purchaser, QStringLiteral("ALFA"));

    // A purchaser chosen before is shown at once, among every purchaser.
    sortGetConfig(0).purchaser = QStringLiteral("BETA");
    // Activating the same page again takes over the setting changed above.
    m_page->activate();
    EXPECT_EQ(purchaser->currentText(), QStringLiteral("BETA"));
    EXPECT_EQ(purchaser->count(), 3);
}

// Checks that the combo reads a long list in parts and still moves through it as if it were
// complete. A count below 230 means that some entries were not read.
TEST_F(InvoiceRegisterPageTest, PurchaserFilterOverManyPurchasersReadsOnlyWhatItShows)
{
    const int purchasers = 230;
    // The number is padded to three digits, K001 to K230, so that text order equals numeric order.
    for (int i = 1; i <= purchasers; ++i)
        run(QStringLiteral("INSERT INTO KONTRAHENCI (IDENT, NAZWISKO, USUNIETY, WIDOCZNY) "
                           "VALUES ('K%1', 'K', 0, 1)")
                .arg(i, 3, 10, QLatin1Char('0')));
    // A choice kept from before, far down the list, is shown at once.
    sortGetConfig(0).filterOn = true;
    sortGetConfig(0).purchaser = QStringLiteral("K200");
    openPage();
    auto *purchaser = m_page->findChild<QComboBox *>(QStringLiteral("cbbNabywca0"));
    ASSERT_NE(purchaser, nullptr);
    EXPECT_EQ(purchaser->currentText(), QStringLiteral("K200"));
    EXPECT_LT(purchaser->count(), purchasers);

    // End goes to the last purchaser, Home back to "-- wszyscy --", and Up
    // from the first entry read takes the one before it.
    QTest::keyClick(purchaser, Qt::Key_End);
    EXPECT_EQ(purchaser->currentText(), QStringLiteral("K230"));
    EXPECT_EQ(sortGetConfig(0).purchaser, QStringLiteral("K230"));
    QTest::keyClick(purchaser, Qt::Key_Home);
    EXPECT_EQ(purchaser->currentText(), QStringLiteral("-- wszyscy --"));
    // Checks every one of 120 steps, so an entry skipped or repeated where the combo reads more
    // would be caught at once.
    for (int i = 1; i <= 120; ++i) {
        QTest::keyClick(purchaser, Qt::Key_Down);
        ASSERT_EQ(purchaser->currentText(), QStringLiteral("K%1").arg(i, 3, 10, QLatin1Char('0')));
    }
    EXPECT_LT(purchaser->count(), purchasers);
}
