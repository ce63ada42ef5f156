/*
 * Tests the register dialog against a local server, from connecting through searching to copying
 * or cancelling. Some tests run the shared dialog through showGusDialog, which blocks, so a timer
 * acts as the user. Others use the fixture's own dialog and call its steps directly, in the order
 * setData, show, connectRegister, search. The server records the requests it gets and can hold
 * back, drop or spoil an answer, while messages are collected by the environment's presenter.
 */
#include "gustestsupport.h"

#include <frame/configuration.h>
#include <frame/inifile.h>
#include <masterdata/ui/tformgus.h>
#include <support/testenvironment.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Counts the events of one type that reach a widget and runs a hook on each.
class EventWatch : public QObject
{
public:
    // The watch is installed as an event filter on the widget and sees events only from this
    // moment on, so the place where a test creates it decides what is counted.
    EventWatch(QWidget *widget, QEvent::Type type) : m_type(type)
    {
        widget->installEventFilter(this);
    }
    // Returning false passes the event on, so the widget still shows or paints itself as usual.
    // The count goes up before the hook runs.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == m_type) {
            ++count;
            if (hook)
                hook();
        }
        return false;
    }
    int count = 0;
    std::function<void()> hook;

private:
    QEvent::Type m_type;
};

// sendEvent delivers the key straight to the widget, with no need for focus, and returns when it
// has been handled. A search started by Enter is therefore over when this function returns.
void pressEnter(QWidget *widget)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
}

class GusDialogTest : public ::testing::Test
{
protected:
    // The dialog is a member and is already built when this body runs, so the addresses written
    // here can reach it only through the later setData and connectRegister calls.
    GusDialogTest()
    {
        server.setKey(QStringLiteral("KLUCZ"));
        server.answerValue("daneSzukaj", gusCompany());
        useRegister(server, 5000);
    }
    // Releases the shared dialog that showGusDialog uses, not the member. The body runs before the
    // members are destroyed, so the environment and the server still exist.
    ~GusDialogTest() override { releaseGusDialog(); }

    // A test that wants another server or time-out calls this before setData and connectRegister,
    // so that the new values are the ones used for connecting.
    void useRegister(const GusTestServer &registerServer, int timeoutMs)
    {
        IIniFile *ini = getIniFile();
        ini->setString(QStringLiteral("GUS"), QStringLiteral("Address"),
                       registerServer.address());
        ini->setString(QStringLiteral("GUS"), QStringLiteral("KeyAddress"),
                       registerServer.keyAddress());
        ini->setInt(QStringLiteral("GUS"), QStringLiteral("TimeoutMs"), timeoutMs);
    }

    // A shown dialog over data, connected to the test server.
    void openDialog()
    {
        // The record and configuration must be set before connecting. After the last call the
        // search button is enabled, provided that the server gave a key and accepted the login.
        dialog.setData(&data, getConfiguration());
        dialog.show();
        dialog.connectRegister();
    }

    // Runs showGusDialog, calling step() whenever the event loop is free
    // until the dialog closes.
    bool runDialog(GusI::GusData &record, const std::function<void(TFormGus &)> &step)
    {
        // showGusDialog returns only when the dialog closes, so step() is called from a timer
        // meanwhile. It is called again on every tick with the dialog visible, so a step needs its
        // own guard against acting twice. The result is true after "Kopiuj dane" and false after a
        // cancel.
        QTimer driver;
        driver.setInterval(5);
        QObject::connect(&driver, &QTimer::timeout, [&step]() {
            TFormGus *shown = gusDialog();
            if (shown && shown->isVisible())
                step(*shown);
        });
        driver.start();
        return showGusDialog(record, getConfiguration());
    }

    // The order of these members matters: the environment is built first and destroyed last, and
    // the dialog goes before the record it points to and the server it talks to.
    TestEnvironment env;
    GusTestServer server;
    GusI::GusData data{QStringLiteral("1234563218")};
    TFormGus dialog;
};

} // namespace

TEST_F(GusDialogTest, ASearchFillsTheDialogAndKopiujDaneEndsWithOk)
{
    GusI::GusData record(QStringLiteral(" PL 123-456-32-18 "));
    // Each step runs once: 0 waits for the connection, 1 waits for the answer, 2 means that the
    // copy was clicked. The variable lives on into the second showing, which starts at 2 and ends
    // at 3.
    int stage = 0;
    const bool copied = runDialog(record, [&stage](TFormGus &shown) {
        if (stage == 0 && shown.searchButton()->isEnabled()) {
            stage = 1;
            // Setting the record trims only the outer blanks. The inner blanks and the dashes stay
            // until the search, after which the field reads "PL1234563218".
            EXPECT_EQ(shown.nipEdit()->text(), QStringLiteral("PL 123-456-32-18"));
            EXPECT_FALSE(shown.copyButton()->isEnabled());
            shown.searchButton()->click();
        } else if (stage == 1 && shown.copyButton()->isEnabled()) {
            stage = 2;
            EXPECT_EQ(shown.valueLabel(0)->text(), QStringLiteral("FIRMA \"ALFA\" SP. Z O.O."));
            // The trailing blank belongs to the street line: it separates the street from a house
            // number, which is empty here.
            EXPECT_EQ(shown.valueLabel(2)->text(), QStringLiteral("ul. Polna "));
            EXPECT_EQ(shown.stateLabel()->text(),
                      QStringLiteral("Stan danych na dzień: 2017-01-05"));
            EXPECT_EQ(shown.nipEdit()->text(), QStringLiteral("PL1234563218"));
            shown.copyButton()->click();
        }
    });
    EXPECT_TRUE(copied);
    EXPECT_EQ(record.nip, QStringLiteral("PL1234563218"));
    EXPECT_EQ(record.nazwa, QStringLiteral("FIRMA \"ALFA\" SP. Z O.O."));
    EXPECT_EQ(record.regon, QStringLiteral("012345678"));
    // The prefix is sent to the register along with the digits, not cut off.
    EXPECT_EQ(server.requestsOf("daneSzukaj").last().body,
              QByteArray("{\"pParametryWyszukiwania\":{\"Nip\":\"PL1234563218\",\"Regon\":\"\"},"
                         "\"jestWojPowGmn\":\"true\"}"));
    EXPECT_EQ(env.presenter().count(), 0);

    // The same dialog serves the next showing: it connects again and keeps
    // its data-state text, but the new record cannot be copied unsearched.
    TFormGus *first = gusDialog();
    GusI::GusData next(QStringLiteral("5260001246"));
    const bool copiedAgain = runDialog(next, [&stage](TFormGus &shown) {
        if (stage == 2 && shown.searchButton()->isEnabled()) {
            stage = 3;
            EXPECT_FALSE(shown.copyButton()->isEnabled());
            EXPECT_EQ(shown.nipEdit()->text(), QStringLiteral("5260001246"));
            EXPECT_EQ(shown.valueLabel(0)->text(), QString());
            EXPECT_EQ(shown.stateLabel()->text(),
                      QStringLiteral("Stan danych na dzień: 2017-01-05"));
            shown.cancelButton()->click();
        }
    });
    EXPECT_FALSE(copiedAgain);
    EXPECT_EQ(gusDialog(), first);
    // Two showings make two key requests and two logins, so the key is read afresh for every
    // showing.
    EXPECT_EQ(server.requestsOf("/Wersje/Gus.txt").size(), 2);
    EXPECT_EQ(server.requestsOf("Zaloguj").size(), 2);
    EXPECT_EQ(next.nazwa, QString());
}

TEST_F(GusDialogTest, WithoutAKeyTheDialogClosesAsCancelled)
{
    // With an empty key the dialog closes by itself, so no timer is needed to end the blocking
    // call below.
    server.setKey(QString());
    GusI::GusData record(QStringLiteral("1234563218"));
    EXPECT_FALSE(showGusDialog(record, getConfiguration()));
    EXPECT_EQ(shownTexts(env.presenter()), QStringList{messageText(6)});
    EXPECT_TRUE(server.requestsOf("Zaloguj").isEmpty());
}

TEST_F(GusDialogTest, EnterSearchesOnlyWhileSzukajIsEnabled)
{
    dialog.setData(&data, getConfiguration());
    dialog.show();
    // The dialog is not connected yet, so Enter must neither send a search nor close the window as
    // a default button might.
    pressEnter(dialog.nipEdit());
    EXPECT_TRUE(server.requestsOf("daneSzukaj").isEmpty());
    EXPECT_TRUE(dialog.isVisible());

    dialog.connectRegister();
    ASSERT_TRUE(dialog.searchButton()->isEnabled());
    pressEnter(dialog.nipEdit());
    EXPECT_EQ(server.requestsOf("daneSzukaj").size(), 1);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.copyButton()->isEnabled());
}

TEST_F(GusDialogTest, AnInvalidNipShowsMessageFiveWithoutTheProgressBar)
{
    openDialog();
    // Created after the dialog has connected, so a bar shown during the connection is not counted
    // and only the search could raise the count.
    EventWatch shows(dialog.progressBar(), QEvent::Show);
    // The check digit is wrong: the weights 6, 5, 7, 2, 3, 4, 5, 6, 7 give a sum of 230, which
    // leaves 10 when divided by 11, and no single digit can match that.
    dialog.nipEdit()->setText(QStringLiteral("1234567890"));
    dialog.btnSearchClick();
    EXPECT_EQ(shownTexts(env.presenter()), QStringList{messageText(5)});
    EXPECT_TRUE(server.requestsOf("daneSzukaj").isEmpty());
    EXPECT_EQ(shows.count, 0);
    EXPECT_FALSE(dialog.copyButton()->isEnabled());
}

TEST_F(GusDialogTest, TheWindowKeepsPaintingWhileTheRegisterIsAsked)
{
    openDialog();
    dialog.nipEdit()->setText(QStringLiteral("1234563218"));
    EventWatch paints(&dialog, QEvent::Paint);
    bool barShown = false;
    // The search now waits for an answer that only a paint event can let go. If the dialog did not
    // process events while waiting, the request would run into the time-out, and the message and
    // copy button checks would fail.
    server.holdAnswers(true);
    // The answer goes out only once the dialog has painted during the request.
    server.setOnRequest([&](const GusTestServer::Request &request) {
        // The server sees other requests as well, and only the search itself is of interest.
        if (request.method != "daneSzukaj")
            return;
        // Noted while the request is under way, because the bar is hidden again by the time
        // btnSearchClick returns.
        barShown = dialog.progressBar()->isVisible();
        paints.hook = [&]() {
            paints.hook = nullptr;
            server.holdAnswers(false);
            server.release();
        };
        // update() only schedules a paint, so the event arrives when the waiting dialog gets back
        // to its event loop.
        dialog.update();
    });
    dialog.btnSearchClick();
    EXPECT_TRUE(barShown);
    EXPECT_GE(paints.count, 1);
    EXPECT_EQ(env.presenter().count(), 0);
    EXPECT_TRUE(dialog.copyButton()->isEnabled());
    EXPECT_FALSE(dialog.progressBar()->isVisible());
}

TEST_F(GusDialogTest, ASilentRegisterGivesMessageSixAfterTheTimeOut)
{
    // The short time-out has to be set before openDialog connects, and it keeps the wait for the
    // missing answer to half a second.
    useRegister(server, 500);
    openDialog();
    // Only the search goes unanswered, and only after the connection has succeeded.
    server.silence("daneSzukaj");
    dialog.nipEdit()->setText(QStringLiteral("1234563218"));
    dialog.btnSearchClick();
    EXPECT_EQ(shownTexts(env.presenter()), QStringList{messageText(6)});
    // After a failed search the session is given up, so the input, search and copy are all
    // disabled and only the cancel button is left.
    EXPECT_FALSE(dialog.nipEdit()->isEnabled());
    EXPECT_FALSE(dialog.searchButton()->isEnabled());
    EXPECT_FALSE(dialog.copyButton()->isEnabled());
    EXPECT_TRUE(dialog.cancelButton()->isEnabled());
    EXPECT_FALSE(dialog.progressBar()->isVisible());
}

TEST_F(GusDialogTest, AnUntrustedCertificateGivesMessageSix)
{
    GusTestServer untrusted(true);
    untrusted.setKey(QStringLiteral("KLUCZ"));
    useRegister(untrusted, 5000);
    dialog.setData(&data, getConfiguration());
    dialog.connectRegister();
    // Message 6 is the only one here: without the key no login is tried, so there is no question
    // about a retry.
    EXPECT_EQ(shownTexts(env.presenter()), QStringList{messageText(6)});
    EXPECT_FALSE(dialog.searchButton()->isEnabled());

    // The key from a trusted place, the register behind the untrusted one.
    env.presenter().clear();
    // The key now arrives but the login fails, which brings two boxes: Ok answers message 6 and No
    // declines another attempt. A Yes would start one more login.
    env.presenter().queueAnswer(MessageAnswer::Ok);
    env.presenter().queueAnswer(MessageAnswer::No);
    IIniFile *ini = getIniFile();
    ini->setString(QStringLiteral("GUS"), QStringLiteral("KeyAddress"), server.keyAddress());
    dialog.setData(&data, getConfiguration());
    dialog.connectRegister();
    ASSERT_EQ(env.presenter().count(), 2);
    EXPECT_EQ(env.presenter().requests().first().text, messageText(6));
    EXPECT_EQ(env.presenter().last().caption, QStringLiteral("Uwaga!"));
    EXPECT_FALSE(dialog.searchButton()->isEnabled());
    // Neither attempt got as far as a request, because the connection is broken off before one is
    // sent.
    EXPECT_TRUE(untrusted.requests.isEmpty());
}

TEST_F(GusDialogTest, TheDialogGrowsWithALongNameAndNeverShrinks)
{
    openDialog();
    // Sixteen letters repeated four times make 64 without a blank, so the name offers no place to
    // wrap between words.
    const QString longName = QStringLiteral("PRZEDSIĘBIORSTWO").repeated(4);
    server.answerValue("daneSzukaj",
                       gusAnswer(QStringLiteral("<Nazwa>%1</Nazwa><Ulica>Polna</Ulica>"
                                                "<Miejscowosc>Kraków</Miejscowosc>")
                                         .arg(longName)));
    dialog.nipEdit()->setText(QStringLiteral("1234563218"));
    dialog.btnSearchClick();
    const QRect firma = dialog.valueLabel(0)->geometry();
    // Makes sure that the label really reaches beyond 320 pixels, as otherwise the width check
    // would say nothing about growing.
    ASSERT_GT(firma.right() + 1, 320);
    // QRect::right() is one less than the true edge, hence the + 1, and 7 pixels of margin follow.
    // A label at x 100 with a width of 300 has right() 399, its edge at 400, and needs a dialog
    // 407 wide.
    EXPECT_EQ(dialog.width(), firma.right() + 1 + 7);
    EXPECT_EQ(dialog.height(), dialog.valueLabel(4)->geometry().bottom() + 1 + 7);
    // Each value row starts 7 pixels below the one before, its caption beside it.
    for (int row = 1; row < 5; ++row)
        EXPECT_EQ(dialog.valueLabel(row)->y(),
                  dialog.valueLabel(row - 1)->geometry().bottom() + 1 + 7);
    EXPECT_EQ(dialog.valueLabel(4)->text(), QStringLiteral("Kraków"));

    const int wide = dialog.width();
    // The second answer has a much shorter name, so a dialog fitted to its contents anew would
    // become narrower here.
    server.answerValue("daneSzukaj", gusCompany());
    dialog.btnSearchClick();
    EXPECT_EQ(dialog.width(), wide);
}
