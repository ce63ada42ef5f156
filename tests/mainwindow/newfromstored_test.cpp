/*
 * Covers the ways a stored bill becomes a new one from the register: saved at once, loaded into
 * the issuing tab, loaded as a duplicate, or saved and mailed. SetUp issues three bills through
 * the window itself and keeps their numbers in a list. The tests select bills by those numbers,
 * trigger the command and compare the window with the FAKTURY table. Two of them move the clock to
 * February first, so that a new bill differs from its January source in date and in the month of
 * its number.
 */
#include "issuingwindowfixture.h"
#include "gridnumbers.h"
#include "../frame/mailtestserver.h"

#include <documents/documenttypes.h>
#include <documents/idocumentitems.h>
#include <frame/mailservice.h>
#include <frame/mailservicesenderdata.h>
#include <frame/ui/tformnewdocument.h>
#include <issuing/controller/issuingactions.h>
#include <registers/registermodel.h>
#include <registers/registerstore.h>
#include <registers/ui/registergrid.h>

#include <QAction>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>

namespace {

// Three bills stored on 31 January 2017 in the bills edition.
class NewFromStoredTest : public IssuingWindowTest
{
protected:
    void SetUp() override
    {
        sortReset();
        IssuingWindowTest::SetUp();
        for (int i = 0; i < 3; ++i) {
            compose();
            // The number is read before the save, while the header still belongs to the bill just
            // composed.
            bills.append(form->issuingTab()->header().number);
            press("btnZapisz");
        }
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests may count on
        // these three numbers and on 4 being the next one.
        ASSERT_EQ(bills, (QStringList{QStringLiteral("1/01/2017"), QStringLiteral("2/01/2017"),
                                      QStringLiteral("3/01/2017")}));
    }
    void clickTab(QTabWidget *tabs, int index)
    {
        QTabBar *bar = tabs->tabBar();
        // The click lands in the middle of the tab's own rectangle, so the page changes the way it
        // does for a user and not through setCurrentIndex. The assertion below leaves only this
        // helper; the calling test goes on with the failure recorded.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        ASSERT_EQ(tabs->currentIndex(), index);
    }
    // The basic register with the rows of the numbers selected, the first by a plain click.
    void selectBills(const QStringList &numbers)
    {
        // The register page has to be in front before its grid can take mouse clicks.
        clickTab(form->mainPages(), PageFaktury);
        auto *grid = find<RegisterGrid>("dbgrdFaktury0");
        selectGridNumbers(grid, numbers);
    }
    // "Wczytaj jako nowy" answered with the option; the question it asked.
    QString issueAsNew(const char *option)
    {
        // Hides the base method of the same name to check the button first. The two expectations
        // are not fatal, so the command is still tried when they fail.
        QToolButton *button = find<QToolButton>("btnWystawNowa");
        EXPECT_TRUE(button->isVisible());
        EXPECT_EQ(button->text(), QStringLiteral("Wczytaj jako nowy"));
        // The class name is needed in this call: without it the method would call itself without
        // end.
        return IssuingWindowTest::issueAsNew(option);
    }

    QStringList bills;
};

} // namespace

TEST_F(NewFromStoredTest, SaveOnThreeBillsInsertsThreeNewOnesWithConsecutiveNumbersOfToday)
{
    // The clock moves while the window is open, which changes the month in the number but does not
    // restart the count. Three bills are stored, so the next number is 4/02/2017 and not
    // 1/02/2017.
    env.setNow(QDateTime(QDate(2017, 2, 3), QTime(9, 30)));
    selectBills(bills);
    const QString question = issueAsNew("rbZapisz");
    // The question has to name how many bills are about to be issued, here 3.
    EXPECT_TRUE(question.contains(QLatin1Char('3'))) << question.toStdString();

    // Three stored bills and three new ones make six.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")), 6);
    for (const char *number : {"4/02/2017", "5/02/2017", "6/02/2017"}) {
        // Number, date, purchaser and kind are tested in one query, so a count of 1 also rules out
        // a second row with the same number.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY WHERE NR_FAKTURY = ? AND "
                                       "DATA_WYST = ? AND ID_KONTRAHENTA = 'ACME' AND "
                                       "RODZAJ = 4"),
                        {QLatin1String(number), QDate(2017, 2, 3)}),
                  1)
            << number;
        // The lines are copied with the bill: each new number has its own two rows.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE WHERE NR_FAKTURY = ?"),
                        {QLatin1String(number)}),
                  2)
            << number;
    }
    // The stored bills stay as they were; the tab is empty and the list shows all six.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY WHERE DATA_WYST = ?"),
                    {QDate(2017, 1, 31)}),
              3);
    EXPECT_EQ(page->positionsGrid()->model()->rowCount(), 0);
    EXPECT_EQ(find<RegisterGrid>("dbgrdFaktury0")->model()->rowCount(), 6);
}

TEST_F(NewFromStoredTest, LoadOpensTheCurrentBillAsANewUnsavedOne)
{
    env.setNow(QDateTime(QDate(2017, 2, 3), QTime(9, 30)));
    selectBills({bills.at(1)});
    issueAsNew("rbWczytaj");
    ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
    IssuingTabController *tab = form->issuingTab();
    // The number and the date are today's, while the purchaser and the two lines come from the
    // stored bill.
    EXPECT_EQ(tab->header().number, QStringLiteral("4/02/2017"));
    EXPECT_EQ(tab->header().issueDate, QDate(2017, 2, 3));
    EXPECT_EQ(tab->parties().purchaser, QStringLiteral("ACME"));
    EXPECT_EQ(page->positionsGrid()->model()->rowCount(), 2);
    // Loading alone writes nothing, so the table still holds the three bills.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")), 3);
    // Saving inserts it, the stored one untouched.
    press("btnZapisz");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY WHERE NR_FAKTURY = ?"),
                    {QStringLiteral("4/02/2017")}),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY WHERE NR_FAKTURY = ? AND "
                                   "DATA_WYST = ?"),
                    {bills.at(1), QDate(2017, 1, 31)}),
              1);
}

TEST_F(NewFromStoredTest, DuplicateLoadsTheBillAsANewOneMarkedDuplicate)
{
    // The clock stays in January here, so the new number is 4/01/2017.
    selectBills({bills.at(1)});
    QPushButton *duplicate = find<QPushButton>("btnDuplicate");
    ASSERT_TRUE(duplicate->isVisible());
    QTest::mouseClick(duplicate, Qt::LeftButton);
    ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
    // The mark is checked twice, in the check box the user sees and in the document data behind
    // it, since one could change without the other.
    EXPECT_TRUE(find<QCheckBox>("checkDuplikat")->isChecked());
    EXPECT_TRUE(form->issuingTab()->items().types().duplicate);
    EXPECT_EQ(form->issuingTab()->header().number, QStringLiteral("4/01/2017"));
    EXPECT_EQ(page->positionsGrid()->model()->rowCount(), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")), 3);

    // The list's menu item does the same; several rows selected are refused (notice 38).
    selectBills({bills.at(0), bills.at(2)});
    // Cleared so that the count of 1 below can come only from the refusal.
    env.presenter().clear();
    form->findChild<QAction *>(QStringLiteral("Wystawduplikat1"))->trigger();
    ASSERT_EQ(env.presenter().count(), 1);
    // Staying on the register page shows that neither of the two selected bills was loaded.
    EXPECT_EQ(form->mainPages()->currentIndex(), PageFaktury);
}

TEST_F(NewFromStoredTest, SaveAndMailSendsEachNewBillToItsPurchaser)
{
    const QString login = QStringLiteral("sprzedawca@firma.pl");
    const QString password = QStringLiteral("Tajne hasło 1");
    MailTestServer::Options options;
    // The server takes its accounts as login and password joined by a colon.
    options.users = {login + QLatin1Char(':') + password};
    MailTestServer server(options);
    ASSERT_TRUE(server.isRunning());
    // Declared before the service that holds its address, so it is destroyed after it.
    Logging mailLog;
    MailService service(&mailLog, true);
    service.setCaFile(MailTestServer::caFile());
    // The answer is fixed to true, so the test does not depend on the machine's network.
    service.setInternetCheck([] { return true; });
    IssuingActions *actions = form->issuingActions();
    actions->setMailService(&service);
    // Takes the place of the mail dialog and supplies what a user would enter. The message is set
    // only if the connection succeeded, and the result is true only when both steps did. The
    // locals are captured by reference, so the callback may run only while this test body is
    // active.
    actions->setMailDialog([&](MailServiceSenderData &sender, bool recipientPerCall,
                               const QString &to) {
        return service.connect(login, password, QStringLiteral("127.0.0.1"), server.port())
               && service.setMessage(sender.senderName, to, QStringLiteral("Rachunek %nr%"),
                                     QStringLiteral("W załączeniu rachunek."), false, false,
                                     recipientPerCall);
    });
    // The first and third bills are chosen, so the selection is not one unbroken block.
    selectBills({bills.at(0), bills.at(2)});
    issueAsNew("rbZapisEmail");

    // Two new bills on top of the three stored ones.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")), 5);
    const QList<QJsonObject> mails = server.mails();
    // One mail per bill, even though both go to the same purchaser.
    ASSERT_EQ(mails.size(), 2);
    for (const QJsonObject &mail : mails) {
        const QJsonArray to = mail[QStringLiteral("envelopeTo")].toArray();
        ASSERT_EQ(to.size(), 1);
        EXPECT_TRUE(to.first().toString().contains(QStringLiteral("faktury@acme.pl")))
            << to.first().toString().toStdString();
        EXPECT_EQ(mail[QStringLiteral("attachments")].toArray().size(), 1);
    }
    // The run must leave the actions in interactive mode, or later commands would not behave as
    // they do for a user.
    EXPECT_TRUE(actions->interactiveMode());
}
