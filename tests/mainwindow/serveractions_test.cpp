#include "registerclicks.h"
#include "serverdeskfixture.h"
#include "waitwatch.h"

#include <database/connectionfailures.h>
#include <documents/ui/tformvendor.h>
#include <frame/ui/tformmemobox.h>
#include <issuing/controller/remarksstore.h>
#include <mainwindow/ui/maintoolbar.h>
#include <masterdata/towar.h>
#include <masterdata/ui/tformpurchaser.h>
#include <masterdata/ui/tformware.h>
#include <platform/messagepresenter.h>
#include <registers/registermodel.h>
#include <registers/ui/registergrid.h>
#include <support/firebirdtestserver.h>
#include <support/processids.h>

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QDialog>
#include <QFileDialog>
#include <QFocusEvent>
#include <QImage>
#include <QGuiApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSqlQuery>
#include <QTimer>
#include <QToolButton>

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

// Every action of the main window that reads or writes the database, taken
// from the window itself (its buttons, its menu entries, its pages and the
// archive's sub-tabs), so that a new one is a row as soon as it is there.
// Each row is pressed three times on a desk whose database lies on a server:
// with the server answering (what the action does), with the server stopped
// where it is (SIGSTOP: a hung server or a dead network path) and with the
// server killed, then started again. Stopped, the action gives up within the
// limit, under the wait cursor, with one box and the window answering;
// killed, it tells the loss at most once, and once the server is back the same
// press does what it did before the server went away, without "Nowy" first.
// No row stores a bill, and none leaves one twice or half.

namespace {

// The controls that reach no database, and why; every other control of the
// kinds below is a row.
QString withoutDatabase(const QString &name)
{
    static const std::map<QString, QString> controls{
            {QStringLiteral("Image1"), QStringLiteral("opens the maker's web page")},
            {QStringLiteral("Image2"), QStringLiteral("opens the maker's web page")},
            {QStringLiteral("btnWeb"), QStringLiteral("opens the maker's web page")},
            {QStringLiteral("btnSklep"), QStringLiteral("opens the maker's shop")},
            {QStringLiteral("btnSugestie"), QStringLiteral("writes a mail to the maker")},
            {QStringLiteral("btnMainPomoc"), QStringLiteral("opens the user's guide")},
            {QStringLiteral("btnWyjscie"),
             QStringLiteral("closes the window (its closing archive on a stopped server has "
                            "a test of its own)")},
    };
    const auto found = controls.find(name);
    if (found != controls.end())
        return found->second;
    // Whole families of controls.
    if (name.startsWith(QLatin1String("Popup_Pozycje/")))
        return QStringLiteral("shows or hides a column of the edited lines (kept in the ini file)");
    if (name.startsWith(QLatin1String("btnPath")) || name.startsWith(QLatin1String("CSpinButton")))
        return QStringLiteral("a folder or number of the settings (kept in the ini file)");
    if (name == QLatin1String("ScrollLeftButton") || name == QLatin1String("ScrollRightButton"))
        return QStringLiteral("scrolls a tab bar");
    return QString();
}

// One action of the window.
struct WindowAction
{
    QString name;
    // The tab widgets and indexes that show it, outermost first.
    QList<QPair<QPointer<QTabWidget>, int>> shownBy;
    QPointer<QAbstractButton> button;
    QPointer<QAction> action;
    // A page or sub-tab switch: the tab widget and the index reached.
    QPointer<QTabWidget> tabs;
    int index = -1;
};

// What an action did, as the user sees it.
struct Outcome
{
    QStringList boxes;
    QStringList windows;
    QList<int> gridRows;
    int page = -1;

    bool operator==(const Outcome &other) const
    {
        return boxes == other.boxes && windows == other.windows && gridRows == other.gridRows
                && page == other.page;
    }
    std::string text() const
    {
        return QStringLiteral("boxes [%1] windows [%2] rows [%3] page %4")
                .arg(boxes.join(QLatin1Char('|')), windows.join(QLatin1Char(',')))
                .arg([this] {
                    QStringList rows;
                    for (int count : gridRows)
                        rows << QString::number(count);
                    return rows.join(QLatin1Char(','));
                }())
                .arg(page)
                .toStdString();
    }
};

// Closes every window and pop-up menu the action opens (a user who changes
// nothing in them), and notes what they were.
class WindowCloser
{
public:
    explicit WindowCloser(QWidget *main)
        : m_main(main)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { closeOpen(); });
        m_timer.start(10);
    }
    QStringList opened() const { return m_opened; }

    // What the action left open once it returned: a menu popped up without
    // waiting for a choice (its press ran no event loop for the timer) is the
    // action's own, and closed before the next step, as a user's next click
    // closes it.
    void closeLeftOpen()
    {
        for (int i = 0; i < 10 && closeOpen(); ++i)
            QCoreApplication::processEvents();
    }

private:
    // Whether something was open (and is closed now).
    bool closeOpen()
    {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            m_opened << QString::fromLatin1(popup->metaObject()->className());
            popup->close();
            return true;
        }
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == m_main)
            return false;
        m_opened << QString::fromLatin1(modal->metaObject()->className());
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
        return true;
    }

    QWidget *m_main;
    QTimer m_timer;
    QStringList m_opened;
};

// Hands the first window the action opens to `inside` (which leaves it open
// or closes it); any later one is closed unchanged.
class FirstWindow
{
public:
    FirstWindow(QWidget *main, std::function<void(QDialog *)> inside)
        : m_main(main)
        , m_inside(std::move(inside))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { take(); });
        m_timer.start(10);
    }

private:
    void take()
    {
        if (m_busy)
            return;
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || dialog == m_main)
            return;
        m_busy = true;
        if (m_inside)
            std::exchange(m_inside, {})(dialog);
        if (dialog->isVisible())
            dialog->reject();
        m_busy = false;
    }

    QWidget *m_main;
    std::function<void(QDialog *)> m_inside;
    QTimer m_timer;
    bool m_busy = false;
};

// The user says "No" to every question: no row deletes or replaces anything.
class NoToQuestions : public MessagePresenter
{
public:
    explicit NoToQuestions(RecordingPresenter &recorder)
        : m_recorder(recorder)
    {
        setMessagePresenter(this);
    }
    ~NoToQuestions() override { setMessagePresenter(&m_recorder); }
    MessageAnswer present(const MessageRequest &request) override
    {
        const MessageAnswer answer = m_recorder.present(request);
        switch (request.buttons) {
        case MessageButtons::Ok:
            return answer;
        case MessageButtons::OkCancel:
        case MessageButtons::YesNoCancel:
            return MessageAnswer::Cancel;
        case MessageButtons::YesNo:
            return MessageAnswer::No;
        }
        return answer;
    }

private:
    RecordingPresenter &m_recorder;
};

// The user says "Yes" to every question (a delete goes ahead); `atQuestion`
// runs when the first one comes up (the server stops while it stands).
class YesToQuestions : public MessagePresenter
{
public:
    YesToQuestions(RecordingPresenter &recorder, std::function<void()> atQuestion)
        : m_recorder(recorder)
        , m_atQuestion(std::move(atQuestion))
    {
        setMessagePresenter(this);
    }
    ~YesToQuestions() override { setMessagePresenter(&m_recorder); }
    MessageAnswer present(const MessageRequest &request) override
    {
        m_recorder.present(request);
        if (request.buttons == MessageButtons::Ok)
            return MessageAnswer::Ok;
        if (m_atQuestion)
            std::exchange(m_atQuestion, {})();
        return MessageAnswer::Yes;
    }

private:
    RecordingPresenter &m_recorder;
    std::function<void()> m_atQuestion;
};

// How long a stopped server may hold a press before the row counts it as held
// for good: the limit of the question and a generous margin for a loaded
// machine. A press held longer is let go (the server goes on) and the row fails.
constexpr int heldPressSeconds = serverAnswerSeconds + 40;

} // namespace

class ServerActionsTest : public ServerDeskTest
{
protected:
    void TearDown() override
    {
        if (server)
            server->resume();
        ServerDeskTest::TearDown();
    }

    // The desk on the server with two bills stored.
    bool prepareDesk()
    {
        if (!startServer())
            return false;
        connectThroughWindow(server->server(), data.mainPath(), server->password());
        saveBill(QStringLiteral("A"));
        saveBill(QStringLiteral("B"));
        press("btnNowa");
        bills = storedBills();
        EXPECT_EQ(bills.size(), 2);
        return !::testing::Test::HasFatalFailure();
    }

    // The tab widgets (and their indexes) between the control and the window.
    QList<QPair<QPointer<QTabWidget>, int>> tabsShowing(QWidget *control) const
    {
        QList<QPair<QPointer<QTabWidget>, int>> chain;
        for (QWidget *up = control->parentWidget(); up && up != form.get();
             up = up->parentWidget()) {
            auto *tabs = qobject_cast<QTabWidget *>(up);
            if (!tabs)
                continue;
            for (int i = 0; i < tabs->count(); ++i) {
                if (tabs->widget(i) == control || tabs->widget(i)->isAncestorOf(control))
                    chain.prepend({tabs, i});
            }
        }
        return chain;
    }

    // Every action of the window: its buttons, its menus' entries, its pages
    // and every sub-tab of a page. Check boxes and radio buttons are states
    // that the actions read, not actions.
    QList<WindowAction> windowActions() const
    {
        QList<WindowAction> actions;
        for (QAbstractButton *button : form->findChildren<QAbstractButton *>()) {
            if (!qobject_cast<QPushButton *>(button) && !qobject_cast<QToolButton *>(button))
                continue;
            // A tab bar's scroll arrows and the like have no name.
            if (button->objectName().isEmpty() || button->objectName().startsWith(QLatin1String("qt_")))
                continue;
            WindowAction action;
            action.name = button->objectName();
            action.shownBy = tabsShowing(button);
            action.button = button;
            actions << action;
        }
        for (QMenu *menu : form->findChildren<QMenu *>()) {
            for (QAction *entry : menu->actions()) {
                if (entry->isSeparator() || entry->menu())
                    continue;
                WindowAction action;
                action.name = entry->objectName().isEmpty()
                        ? menu->objectName() + QLatin1Char('/') + entry->text()
                        : entry->objectName();
                action.shownBy = menu->parentWidget() ? tabsShowing(menu->parentWidget())
                                                      : decltype(action.shownBy)();
                action.action = entry;
                actions << action;
            }
        }
        for (QTabWidget *tabs : form->findChildren<QTabWidget *>()) {
            for (int i = 0; i < tabs->count(); ++i) {
                WindowAction action;
                action.name = QStringLiteral("tab %1/%2").arg(tabs->objectName(),
                                                             tabs->tabText(i));
                action.shownBy = tabsShowing(tabs);
                action.tabs = tabs;
                action.index = i;
                actions << action;
            }
        }
        return actions;
    }

    // The row's page shown (a page switch starts from another page), its
    // register's first row chosen; false when the user cannot reach it.
    bool reach(const WindowAction &action)
    {
        for (const auto &[tabs, index] : action.shownBy) {
            if (!tabs || !tabs->isTabVisible(index) || !tabs->isTabEnabled(index))
                return false;
            clickTab(tabs, index);
        }
        if (action.tabs) {
            if (!action.tabs->isVisible() || !action.tabs->isTabVisible(action.index)
                || !action.tabs->isTabEnabled(action.index))
                return false;
            // The switch starts from a page that reads nothing, or from the first.
            int other = action.tabs == form->mainPages() ? int(PageUstawienia) : 0;
            if (other == action.index)
                other = action.tabs == form->mainPages() ? int(PageWystaw) : 1;
            if (action.tabs->isTabVisible(other))
                clickTab(action.tabs, other);
        }
        for (RegisterGrid *grid : form->findChildren<RegisterGrid *>()) {
            if (grid->isVisible() && grid->model()->rowCount() > 0)
                clickRow(grid, 0);
        }
        QCoreApplication::processEvents();
        if (action.button)
            return action.button->isVisible() && action.button->isEnabled();
        if (action.action)
            return action.action->isEnabled();
        return true;
    }

    void trigger(const WindowAction &action)
    {
        if (action.button)
            action.button->click();
        else if (action.action)
            action.action->trigger();
        else if (action.tabs)
            clickTab(action.tabs, action.index);
    }

    // The boxes a user's step brings up, every question answered no.
    QStringList boxesOf(const std::function<void()> &step)
    {
        env.presenter().clear();
        {
            const NoToQuestions user(env.presenter());
            step();
        }
        QStringList boxes;
        for (const MessageRequest &request : env.presenter().requests())
            boxes << request.text;
        env.presenter().clear();
        return boxes;
    }

    // The boxes a click of a window's "OK" brings up.
    QStringList boxesOfOk(QAbstractButton *ok)
    {
        return boxesOf([ok] { ok->click(); });
    }

    // The action pressed once; what the user saw. The user's steps before
    // (the page shown, a row clicked) have ended: the window's event loop ran.
    Outcome pressOnce(const WindowAction &action)
    {
        QCoreApplication::processEvents();
        env.presenter().clear();
        Outcome outcome;
        {
            const NoToQuestions user(env.presenter());
            WindowCloser closer(form.get());
            trigger(action);
            QCoreApplication::processEvents();
            closer.closeLeftOpen();
            outcome.windows = closer.opened();
        }
        // Nothing of this press is left for the next one to meet.
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        // A question is marked as such: it tells nothing.
        for (const MessageRequest &request : env.presenter().requests())
            outcome.boxes << (request.icon == MessageIcon::Question ? QStringLiteral("? ")
                                                                    : QString())
                                + request.text;
        for (RegisterGrid *grid : form->findChildren<RegisterGrid *>()) {
            if (grid->isVisible())
                outcome.gridRows << grid->model()->rowCount();
        }
        outcome.page = form->mainPages()->currentIndex();
        env.presenter().clear();
        return outcome;
    }

    // The boxes that told something (the questions left out).
    static QStringList told(const Outcome &outcome)
    {
        QStringList texts;
        for (const QString &text : outcome.boxes) {
            if (!text.startsWith(QLatin1String("? ")))
                texts << text;
        }
        return texts;
    }

    // With the server answering: what the action does.
    std::optional<Outcome> pressAnswering(const WindowAction &action)
    {
        // A row before may have left the connection lost without using it,
        // or a stored bill on the issuing tab.
        reopenIfLost(data.module()->mainDatabase());
        press("btnNowa");
        if (!reach(action))
            return std::nullopt;
        env.presenter().clear();
        const Outcome outcome = pressOnce(action);
        return outcome;
    }

    // Pressed with the server stopped; whether it reached the server (and told
    // that it does not answer).
    bool pressStopped(const WindowAction &action)
    {
        if (!reach(action))
            return false;
        return runStopped([&] { return pressOnce(action); });
    }

    // Runs the press with the server stopped (or stopping as the press goes on,
    // when it stops it itself): it gives up within the limit under the wait
    // cursor, tells the silence once and the window answers meanwhile. Whether
    // it reached the server.
    bool runStopped(const std::function<Outcome()> &press, bool stopFirst = true)
    {
        if (stopFirst)
            server->stop();
        // The watchdog wakes as soon as the press returns: a press that never
        // reached the server costs no more than itself.
        std::mutex mutex;
        std::condition_variable ended;
        bool returned = false;
        std::atomic<bool> letGo{false};
        std::thread watchdog([&, pid = server->processId()] {
            std::unique_lock<std::mutex> lock(mutex);
            if (!ended.wait_for(lock, std::chrono::seconds(heldPressSeconds),
                                [&returned] { return returned; })) {
                letGo = true;
                sendSignal(pid, SIGCONT);
            }
        });
        const WaitWatch watch;
        const Outcome outcome = press();
        {
            const std::lock_guard<std::mutex> lock(mutex);
            returned = true;
        }
        ended.notify_one();
        watchdog.join();
        server->resume();
        QCoreApplication::processEvents();
        EXPECT_FALSE(letGo) << "the press waited for the stopped server";
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        const QStringList boxes = told(outcome);
        const bool silenceTold = std::any_of(boxes.cbegin(), boxes.cend(), [](const QString &text) {
            return text.contains(QLatin1String("nie odpowiada"));
        });
        if (silenceTold) {
            // Told once, after the wait cursor and with the window answering.
            EXPECT_EQ(boxes.size(), 1) << outcome.text();
            EXPECT_TRUE(watch.waitCursorShown());
            EXPECT_GT(watch.ticks(), 0);
        }
        // An action that did not reach the server waits for nothing.
        return silenceTold || letGo;
    }

    // Pressed with the server killed (told at most once), then again once the
    // server is started: the same as with the server answering.
    void pressKilledAndBack(const WindowAction &action, const Outcome &answering)
    {
        if (!reach(action))
            return;
        server->kill();
        const Outcome whileGone = pressOnce(action);
        EXPECT_LE(told(whileGone).size(), 1) << whileGone.text();
        ASSERT_TRUE(server->start()) << server->skipReason().toStdString();
        // The window as the user left it: the same press again (a page switch
        // from the page it starts from).
        if (action.tabs && !reach(action))
            return;
        const Outcome back = pressOnce(action);
        EXPECT_EQ(back.text(), answering.text());
    }

    // The row pressed in the three ways; false when the user cannot reach it.
    bool pressRow(const WindowAction &action)
    {
        SCOPED_TRACE(action.name.toStdString());
        const std::optional<Outcome> answering = pressAnswering(action);
        if (!answering)
            return false;
        const bool reachesServer = pressStopped(action);
        EXPECT_EQ(storedBills(), bills);
        // An action that reads nothing from the server has no way back to find.
        if (reachesServer) {
            pressKilledAndBack(action, *answering);
            // The test's own read: the connection may still be lost where the
            // press after the restart did not need it.
            reopenIfLost(data.module()->mainDatabase());
            EXPECT_EQ(storedBills(), bills);
        }
        return true;
    }

    // Every row of the actions whose names pass the filter, in the three ways.
    void pressEvery(const std::function<bool(const WindowAction &)> &wanted)
    {
        int rows = 0;
        for (const WindowAction &action : windowActions()) {
            if (!wanted(action) || !withoutDatabase(action.name).isEmpty())
                continue;
            if (pressRow(action))
                ++rows;
            if (::testing::Test::HasFatalFailure())
                return;
        }
        EXPECT_GT(rows, 0);
    }

    // The named rows in the order given, each reached and pressed.
    void pressNamed(const QStringList &names)
    {
        const QList<WindowAction> actions = windowActions();
        for (const QString &name : names) {
            const auto found = std::find_if(actions.cbegin(), actions.cend(),
                                            [&name](const WindowAction &action) {
                                                return action.name == name;
                                            });
            ASSERT_NE(found, actions.cend()) << name.toStdString();
            EXPECT_TRUE(pressRow(*found)) << name.toStdString();
            if (::testing::Test::HasFatalFailure())
                return;
        }
    }

    // Every parts-th row (from the part-th on) of the actions whose main page
    // passes the filter.
    void pressPart(const std::function<bool(int page)> &onPage, int part, int parts)
    {
        int row = 0;
        pressEvery([&](const WindowAction &action) {
            return onPage(pageOf(action)) && row++ % parts == part;
        });
    }

    // Whether the register beside the button has a row chosen (an empty
    // register's delete only says that nothing is chosen).
    bool hasChosenRow(const QAbstractButton *button) const
    {
        for (QWidget *up = button->parentWidget(); up; up = up->parentWidget()) {
            for (RegisterGrid *grid : up->findChildren<RegisterGrid *>()) {
                if (grid->isVisible())
                    return grid->model()->rowCount() > 0;
            }
        }
        return false;
    }

    // The main page that shows the action (-1: the toolbar, the corner buttons
    // and the page switches).
    int pageOf(const WindowAction &action) const
    {
        if (action.tabs == form->mainPages())
            return -1;
        for (const auto &[tabs, index] : action.shownBy) {
            if (tabs == form->mainPages())
                return index;
        }
        return -1;
    }
    QMap<QString, QString> bills;
};

// The rows of a page are dealt in turn to several cases (pressPart), which
// ctest runs side by side: on a loaded machine a whole page of rows (each
// pressed answering, stopped, killed and back) nears the test limit. The
// archive's sub-tabs show as their registers hold documents: those of a desk
// with bills only are the bills register's rows, and the others join once
// they show.
TEST_F(ServerActionsTest, TheToolbarAndThePageSwitchesFirstPart)
{
    if (!prepareDesk())
        GTEST_SKIP() << reason().toStdString();
    pressPart([](int page) { return page < 0; }, 0, 2);
}

TEST_F(ServerActionsTest, TheToolbarAndThePageSwitchesSecondPart)
{
    if (!prepareDesk())
        GTEST_SKIP() << reason().toStdString();
    pressPart([](int page) { return page < 0; }, 1, 2);
}

TEST_F(ServerActionsTest, TheIssuingTabFirstPart)
{
    if (!prepareDesk())
        GTEST_SKIP() << reason().toStdString();
    pressPart([](int page) { return page == PageWystaw; }, 0, 2);
}

TEST_F(ServerActionsTest, TheIssuingTabSecondPart)
{
    if (!prepareDesk())
        GTEST_SKIP() << reason().toStdString();
    pressPart([](int page) { return page == PageWystaw; }, 1, 2);
}

TEST_F(ServerActionsTest, TheArchivePageFirstPart)
{
    if (!prepareDesk())
        GTEST_SKIP() << reason().toStdString();
    pressPart([](int page) { return page == PageFaktury; }, 0, 4);
}

TEST_F(ServerActionsTest, TheArchivePageSecondPart)
{
    if (!prepareDesk())
        GTEST_SKIP() << reason().toStdString();
    pressPart([](int page) { return page == PageFaktury; }, 1, 4);
}

TEST_F(ServerActionsTest, TheArchivePageThirdPart)
{
    if (!prepareDesk())
        GTEST_SKIP() << reason().toStdString();
    pressPart([](int page) { return page == PageFaktury; }, 2, 4);
}

TEST_F(ServerActionsTest, TheArchivePageFourthPart)
{
    if (!prepareDesk())
        GTEST_SKIP() << reason().toStdString();
    pressPart([](int page) { return page == PageFaktury; }, 3, 4);
}

// "Nota księgowa" pops its menu up and returns; the row after it on the bills
// register, "Duplikat", pressed on a desk whose server was killed and started
// again, loads the duplicate as it does with the server answering (the menu
// is the row of the button that showed it, not of the next press).
TEST_F(ServerActionsTest, TheDuplicateAfterTheAccountingNoteMenu)
{
    if (!prepareDesk())
        GTEST_SKIP() << reason().toStdString();
    pressNamed({QStringLiteral("btnNotaKsiegowa"), QStringLiteral("btnDuplicate")});
}

TEST_F(ServerActionsTest, ThePartiesAndGoodsRegistersFirstPart)
{
    if (!prepareDesk())
        GTEST_SKIP() << reason().toStdString();
    pressPart([](int page) { return page >= PageSprzedawcy && page <= PageTowary; }, 0, 3);
}

TEST_F(ServerActionsTest, ThePartiesAndGoodsRegistersSecondPart)
{
    if (!prepareDesk())
        GTEST_SKIP() << reason().toStdString();
    pressPart([](int page) { return page >= PageSprzedawcy && page <= PageTowary; }, 1, 3);
}

TEST_F(ServerActionsTest, ThePartiesAndGoodsRegistersThirdPart)
{
    if (!prepareDesk())
        GTEST_SKIP() << reason().toStdString();
    pressPart([](int page) { return page >= PageSprzedawcy && page <= PageTowary; }, 2, 3);
}

TEST_F(ServerActionsTest, TheOrdersAndTheSettings)
{
    if (!prepareDesk())
        GTEST_SKIP() << reason().toStdString();
    pressEvery([this](const WindowAction &action) { return pageOf(action) > PageTowary; });
}

// The "OK" of every window that the issuing tab's buttons open (the seller,
// purchaser and goods editors among them), pressed once the server has
// stopped while the window stood open: told within the limit, the window
// stays open with what was typed, and nothing is stored.
// "Usuń pozycję" of every register the desk shows, the question answered yes:
// pressed with the server stopped before the press and with it stopping while
// the question stands, it is told once within the limit, under the wait
// cursor, and nothing is removed; with the server answering it removes (a
// purchaser that bills name is only hidden).
TEST_F(ServerActionsTest, EveryDeleteOfTheRegistersOnAStoppedServerIsToldWithinTheLimit)
{
    if (!prepareDesk())
        GTEST_SKIP() << reason().toStdString();
    ASSERT_TRUE(storeService(QStringLiteral("USLUGA")));
    // What a removal would change.
    const auto records = [this] {
        reopenIfLost(data.module()->mainDatabase());
        QStringList rows;
        QSqlQuery query(data.module()->mainDatabase());
        for (const char *sql :
             {"SELECT IDENT || USUNIETY FROM SPRZEDAWCY",
              "SELECT IDENT || USUNIETY FROM KONTRAHENCI", "SELECT IDENT FROM TOWARY",
              "SELECT NR_FAKTURY FROM FAKTURY"}) {
            EXPECT_TRUE(query.exec(QLatin1String(sql))) << sql;
            while (query.next())
                rows << query.value(0).toString();
        }
        return rows;
    };
    int presses = 0;
    QStringList removers;
    for (const WindowAction &action : windowActions()) {
        if (!action.button || !action.name.endsWith(QLatin1String("Delete")))
            continue;
        for (const bool atQuestion : {false, true}) {
            SCOPED_TRACE((action.name + (atQuestion ? QStringLiteral(", stopped at the question")
                                                    : QStringLiteral(", stopped before")))
                                 .toStdString());
            reopenIfLost(data.module()->mainDatabase());
            // From another page: the register is read anew as it is shown.
            clickTab(form->mainPages(), PageWystaw);
            if (!reach(action) || !hasChosenRow(action.button))
                break;
            const QStringList before = records();
            const bool told = runStopped(
                    [&] {
                        QCoreApplication::processEvents();
                        env.presenter().clear();
                        Outcome outcome;
                        {
                            const YesToQuestions user(env.presenter(), [&] {
                                if (atQuestion)
                                    server->stop();
                            });
                            trigger(action);
                            QCoreApplication::processEvents();
                        }
                        for (const MessageRequest &request : env.presenter().requests())
                            outcome.boxes << (request.buttons != MessageButtons::Ok
                                                      ? QStringLiteral("? ")
                                                      : QString())
                                                     + request.text;
                        env.presenter().clear();
                        return outcome;
                    },
                    !atQuestion);
            EXPECT_TRUE(told);
            EXPECT_EQ(records(), before);
            ++presses;
            if (!removers.contains(action.name))
                removers << action.name;
        }
    }
    // The bills, sellers, purchasers and goods registers at least.
    EXPECT_GE(removers.size(), 4) << removers.join(' ').toStdString();
    EXPECT_EQ(presses, 2 * removers.size());

    // With the server answering, the purchasers register removes: ACME, which
    // the bills name, is only hidden.
    MasterRegisterPage *purchasers =
            chooseRegisterRow(form.get(), PageNabywcy, QStringLiteral("ACME"));
    ASSERT_NE(purchasers, nullptr);
    env.presenter().clear();
    env.presenter().queueAnswer(MessageAnswer::Yes);
    QTest::mouseClick(purchasers->btnDelete, Qt::LeftButton);
    EXPECT_EQ(count(QStringLiteral("SELECT USUNIETY FROM KONTRAHENCI WHERE IDENT = 'ACME'")), 1);
}

TEST_F(ServerActionsTest, TheOkOfTheWindowsTheIssuingTabOpens)
{
    if (!prepareDesk())
        GTEST_SKIP() << reason().toStdString();
    // Goods, as their editor stores them; the purchaser and the goods are chosen
    // in the tab for their editors.
    towar goods(QStringLiteral("USLUGA"), QStringLiteral("Usługa"), QString(),
                QStringLiteral("szt."), QString(), QString(), 0, -1, 10, 12.3,
                QStringLiteral("23"), QString(), 1, QStringLiteral("USLUGA"), QString(), false);
    ASSERT_TRUE(goods.save(towar()));
    QStringList windows;
    QStringList reachedServer;
    for (const WindowAction &action : windowActions()) {
        if (pageOf(action) != PageWystaw || !action.button
            || !withoutDatabase(action.name).isEmpty())
            continue;
        press("btnNowa");
        emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
        emit find<QComboBox>("cbbWystawTowary")->textActivated(QStringLiteral("USLUGA"));
        if (!reach(action))
            continue;
        SCOPED_TRACE(action.name.toStdString());
        const FirstWindow opened(form.get(), [&](QDialog *dialog) {
            QPushButton *ok = nullptr;
            for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
                if (button->text() == QLatin1String("OK") && button->isVisible()
                    && button->isEnabled())
                    ok = button;
            }
            if (!ok)
                return;
            windows << (dynamic_cast<TFormVendor *>(dialog)      ? QStringLiteral("TFormVendor")
                        : dynamic_cast<TFormPurchaser *>(dialog) ? QStringLiteral("TFormPurchaser")
                        : dynamic_cast<TFormWare *>(dialog)      ? QStringLiteral("TFormWare")
                                                                  : dialog->windowTitle());
            QCoreApplication::processEvents();
            const bool reached = runStopped([&] {
                Outcome outcome;
                outcome.boxes = boxesOfOk(ok);
                return outcome;
            });
            // Told, the window stays for another "OK".
            if (reached) {
                reachedServer << windows.last();
                EXPECT_TRUE(dialog->isVisible());
            }
        });
        const NoToQuestions user(env.presenter());
        trigger(action);
        QCoreApplication::processEvents();
        EXPECT_EQ(storedBills(), bills);
    }
    // The editors' "OK" of a stored record writes it.
    for (const char *editor : {"TFormVendor", "TFormPurchaser", "TFormWare"})
        EXPECT_TRUE(reachedServer.contains(QLatin1String(editor)))
                << reachedServer.join(QLatin1Char(',')).toStdString();
}

// The "OK" of every window that the parties' and goods' registers open (the
// editors, "Notatka", the groups), and their cells' writes: pressed with the
// server answering, once the server has stopped while the window stood open
// (told once within the limit, the window stays open with what was typed) and
// once the server was killed and started again while it stood open (the same
// as with the server answering).
TEST_F(ServerActionsTest, TheOkOfTheWindowsTheRegistersOpen)
{
    if (!prepareDesk())
        GTEST_SKIP() << reason().toStdString();
    towar goods(QStringLiteral("USLUGA"), QStringLiteral("Usługa"), QString(),
                QStringLiteral("szt."), QString(), QString(), 0, -1, 10, 12.3,
                QStringLiteral("23"), QString(), 1, QStringLiteral("USLUGA"), QString(), false);
    ASSERT_TRUE(goods.save(towar()));
    // What one press of the window's "OK" did: the boxes told, and whether the
    // window closed.
    struct OkPress
    {
        QStringList boxes;
        bool closed = false;
        std::string text() const
        {
            return (boxes.join(QLatin1Char('|')) + (closed ? QStringLiteral(" / closed")
                                                           : QStringLiteral(" / open")))
                    .toStdString();
        }
    };
    // Opens the button's window and presses its "OK" after `before` ran (the
    // press itself run by `press`); the window's name, empty when the button
    // opened no window with an "OK".
    const auto throughWindow = [this](QAbstractButton *button,
                                      const std::function<void()> &before,
                                      const std::function<OkPress(QPushButton *)> &press,
                                      OkPress *pressed) {
        QString window;
        const FirstWindow opened(form.get(), [&](QDialog *dialog) {
            QPushButton *ok = nullptr;
            for (QPushButton *candidate : dialog->findChildren<QPushButton *>()) {
                if (candidate->text() == QLatin1String("OK") && candidate->isVisible()
                    && candidate->isEnabled())
                    ok = candidate;
            }
            if (!ok)
                return;
            window = dynamic_cast<TFormVendor *>(dialog)      ? QStringLiteral("TFormVendor")
                     : dynamic_cast<TFormPurchaser *>(dialog) ? QStringLiteral("TFormPurchaser")
                     : dynamic_cast<TFormWare *>(dialog)      ? QStringLiteral("TFormWare")
                              : QString::fromLatin1(dialog->metaObject()->className());
            QCoreApplication::processEvents();
            before();
            *pressed = press(ok);
            pressed->closed = !dialog->isVisible();
        });
        const NoToQuestions user(env.presenter());
        button->click();
        QCoreApplication::processEvents();
        return window;
    };
    const auto pressOk = [this](QPushButton *ok) {
        OkPress outcome;
        outcome.boxes = boxesOfOk(ok);
        return outcome;
    };
    QStringList reachedServer;
    for (int page : {int(PageSprzedawcy), int(PageNabywcy), int(PageTowary)}) {
        const QList<QAbstractButton *> buttons =
                form->page(page)->findChildren<QAbstractButton *>();
        for (QAbstractButton *button : buttons) {
            if ((!qobject_cast<QPushButton *>(button) && !qobject_cast<QToolButton *>(button))
                || button->text().isEmpty())
                continue;
            const std::string name = QStringLiteral("page %1, \"%2\"")
                                             .arg(page)
                                             .arg(button->text())
                                             .toStdString();
            SCOPED_TRACE(name);
            const auto reachButton = [&] {
                reopenIfLost(data.module()->mainDatabase());
                clickTab(form->mainPages(), page);
                for (RegisterGrid *grid : form->page(page)->findChildren<RegisterGrid *>()) {
                    if (grid->isVisible() && grid->model()->rowCount() > 0)
                        clickRow(grid, 0);
                }
                QCoreApplication::processEvents();
                return button->isVisible() && button->isEnabled();
            };
            if (!reachButton())
                continue;
            OkPress answering;
            const QString window = throughWindow(button, [] {}, pressOk, &answering);
            if (window.isEmpty())
                continue;
            // Stopped: told once within the limit, the window stays open.
            ASSERT_TRUE(reachButton());
            OkPress stopped;
            bool reached = false;
            throughWindow(
                    button, [] {},
                    [&](QPushButton *ok) {
                        OkPress outcome;
                        reached = runStopped([&] {
                            Outcome seen;
                            seen.boxes = pressOk(ok).boxes;
                            outcome.boxes = seen.boxes;
                            return seen;
                        });
                        return outcome;
                    },
                    &stopped);
            if (reached) {
                reachedServer << window;
                EXPECT_FALSE(stopped.closed) << stopped.text();
            } else {
                // A press that checks what was typed before it asks does the same.
                EXPECT_EQ(stopped.text(), answering.text());
            }
            // Killed and started again while the window stood open: as with the
            // server answering.
            ASSERT_TRUE(reachButton());
            OkPress back;
            throughWindow(
                    button,
                    [this] {
                        server->kill();
                        ASSERT_TRUE(server->start()) << server->skipReason().toStdString();
                    },
                    pressOk, &back);
            EXPECT_EQ(back.text(), answering.text());
            reopenIfLost(data.module()->mainDatabase());
            EXPECT_EQ(storedBills(), bills);
            if (::testing::Test::HasFatalFailure())
                return;
        }
    }
    // The editors' and the note's "OK" ask the server.
    for (const char *window : {"TFormVendor", "TFormPurchaser", "TFormWare", "TFormMemoBox"})
        EXPECT_TRUE(reachedServer.contains(QLatin1String(window)))
                << reachedServer.join(QLatin1Char(',')).toStdString();
}

// The cells the document registers of the archive page write: "Notatka"
// typed in its window and "OK" pressed, and the paid mark's box released.
// Each pressed with the server answering (the cell written), once the server
// has stopped while the window stood open or the row was chosen (told once
// within the limit, the note window stays open with what was typed, the cell
// and the mark's box as before) and once the server was killed and started
// again (as with the server answering: the cell written).
TEST_F(ServerActionsTest, TheNoteAndThePaidMarkOfTheDocumentRegisters)
{
    if (!prepareDesk())
        GTEST_SKIP() << reason().toStdString();
    int registers = 0;
    for (RegisterGrid *grid : form->page(PageFaktury)->findChildren<RegisterGrid *>()) {
        // The register's own page: the nearest one that holds a "Notatka".
        QWidget *page = grid->parentWidget();
        QToolButton *noteButton = nullptr;
        for (; page && !noteButton; page = noteButton ? page : page->parentWidget()) {
            for (QToolButton *button : page->findChildren<QToolButton *>()) {
                if (button->text() == QLatin1String("Notatka"))
                    noteButton = button;
            }
        }
        if (!page)
            continue;
        auto *model = static_cast<RegisterModel *>(grid->model());
        const QList<QPair<QPointer<QTabWidget>, int>> chain = tabsShowing(grid);
        // The register shown, read anew, its first row chosen; false when the
        // user cannot reach a row of it.
        const auto reachRow = [&] {
            reopenIfLost(data.module()->mainDatabase());
            for (const auto &[tabs, index] : chain) {
                if (!tabs || !tabs->isTabVisible(index) || !tabs->isTabEnabled(index))
                    return false;
                clickTab(tabs, index);
            }
            QCoreApplication::processEvents();
            if (!grid->isVisible() || model->rowCount() == 0)
                return false;
            clickRow(grid, 0);
            QCoreApplication::processEvents();
            return model->currentRow() == 0;
        };
        if (!reachRow())
            continue;
        ++registers;
        SCOPED_TRACE(QStringLiteral("register %1 of %2")
                             .arg(grid->objectName(), model->updateRule().table)
                             .toStdString());
        const ListQuery::UpdateRule rule = model->updateRule();
        const QString key = model->value(0, rule.keyColumn).toString();
        ASSERT_FALSE(rule.table.isEmpty());
        // The row's cell as the server holds it.
        const auto stored = [&](const char *column) {
            reopenIfLost(data.module()->mainDatabase());
            QSqlQuery query(data.module()->mainDatabase());
            query.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                  .arg(QLatin1String(column), rule.table, rule.keyColumn));
            query.addBindValue(key);
            EXPECT_TRUE(query.exec() && query.next()) << query.lastError().text().toStdString();
            return query.value(0).toString();
        };
        QCheckBox *paid = nullptr;
        for (QCheckBox *box : page->findChildren<QCheckBox *>()) {
            if (box->objectName().startsWith(QLatin1String("checkZaplacona")))
                paid = box;
        }
        ASSERT_NE(noteButton, nullptr);
        ASSERT_NE(paid, nullptr);

        // "Notatka": the note typed and "OK" pressed by `press` after `before`
        // ran; the boxes told and whether the window closed.
        const auto throughNote = [&](const QString &typed, const std::function<void()> &before,
                                     const std::function<QStringList(QPushButton *)> &press) {
            QStringList boxes;
            bool closed = false;
            bool shown = false;
            {
                const FirstWindow opened(form.get(), [&](QDialog *dialog) {
                    auto *box = dynamic_cast<TFormMemoBox *>(dialog);
                    if (!box)
                        return;
                    shown = true;
                    box->memo()->setPlainText(typed);
                    QCoreApplication::processEvents();
                    before();
                    boxes = press(box->okButton());
                    closed = !dialog->isVisible();
                });
                const NoToQuestions user(env.presenter());
                noteButton->click();
                QCoreApplication::processEvents();
            }
            EXPECT_TRUE(shown);
            return std::make_pair(boxes, closed);
        };
        const auto pressOk = [this](QPushButton *ok) { return boxesOfOk(ok); };
        {
            SCOPED_TRACE("\"Notatka\"");
            // Answering: written, the window closed, nothing told.
            const auto answering = throughNote(QStringLiteral("notatka 1"), [] {}, pressOk);
            EXPECT_TRUE(answering.first.isEmpty()) << answering.first.join('|').toStdString();
            EXPECT_TRUE(answering.second);
            EXPECT_EQ(stored("NOTATKA"), QStringLiteral("notatka 1"));
            // Stopped: told once within the limit, the window open, nothing written.
            ASSERT_TRUE(reachRow());
            bool reached = false;
            const auto stopped = throughNote(QStringLiteral("notatka 2"), [] {},
                                             [&](QPushButton *ok) {
                                                 QStringList boxes;
                                                 reached = runStopped([&] {
                                                     Outcome seen;
                                                     seen.boxes = boxesOfOk(ok);
                                                     boxes = seen.boxes;
                                                     return seen;
                                                 });
                                                 return boxes;
                                             });
            EXPECT_TRUE(reached) << stopped.first.join('|').toStdString();
            EXPECT_FALSE(stopped.second);
            EXPECT_EQ(stored("NOTATKA"), QStringLiteral("notatka 1"));
            // Killed and started again while the window stood open: written.
            ASSERT_TRUE(reachRow());
            const auto back = throughNote(
                    QStringLiteral("notatka 3"),
                    [this] {
                        server->kill();
                        ASSERT_TRUE(server->start()) << server->skipReason().toStdString();
                    },
                    pressOk);
            EXPECT_EQ(back, answering) << back.first.join('|').toStdString();
            EXPECT_EQ(stored("NOTATKA"), QStringLiteral("notatka 3"));
            EXPECT_EQ(storedBills(), bills);
        }
        if (::testing::Test::HasFatalFailure())
            return;
        {
            SCOPED_TRACE("the paid mark");
            // The box released once; the boxes told.
            const auto release = [&] {
                Outcome outcome;
                outcome.boxes = boxesOf([&] {
                    QTest::mouseClick(paid, Qt::LeftButton, {}, paid->rect().center());
                    QCoreApplication::processEvents();
                });
                return outcome;
            };
            ASSERT_TRUE(reachRow());
            ASSERT_TRUE(paid->isVisible() && paid->isEnabled());
            const QString before = stored("ZAPLACONA");
            const bool ticked = paid->isChecked();
            // Answering: the mark turned, nothing told.
            const Outcome answering = release();
            EXPECT_TRUE(answering.boxes.isEmpty()) << answering.text();
            const QString turned = stored("ZAPLACONA");
            EXPECT_NE(turned, before);
            EXPECT_NE(paid->isChecked(), ticked);
            // Stopped: told once within the limit; the mark and its box as they were.
            ASSERT_TRUE(reachRow());
            EXPECT_NE(paid->isChecked(), ticked);
            EXPECT_TRUE(runStopped(release));
            EXPECT_EQ(stored("ZAPLACONA"), turned);
            EXPECT_NE(paid->isChecked(), ticked);
            // Killed and started again: turned back, as with the server answering.
            ASSERT_TRUE(reachRow());
            server->kill();
            ASSERT_TRUE(server->start()) << server->skipReason().toStdString();
            const Outcome back = release();
            EXPECT_EQ(back.boxes, answering.boxes) << back.text();
            EXPECT_EQ(stored("ZAPLACONA"), before);
            EXPECT_EQ(paid->isChecked(), ticked);
            EXPECT_EQ(storedBills(), bills);
        }
        if (::testing::Test::HasFatalFailure())
            return;
    }
    // The bills' register at least: a desk with bills stored shows it.
    EXPECT_GT(registers, 0);
}

// The print texts written as their box is left (the remarks and the
// additional text of the issuing tab, the footer of the settings page), one
// row each from the store's list of them: with the server answering (the text
// written), once the server has stopped (told once within the limit, nothing
// written) and once the server was killed and started again (written, as with
// the server answering).
TEST_F(ServerActionsTest, ThePrintTextsWrittenAsTheirBoxIsLeft)
{
    if (!prepareDesk())
        GTEST_SKIP() << reason().toStdString();
    for (const RemarksStore::GuardedText &guarded : RemarksStore::guardedTexts()) {
        SCOPED_TRACE(guarded.column);
        const bool footer = guarded.field == RemarksStore::Footer;
        const char *name = guarded.field == RemarksStore::Remarks      ? "edtWystawUwagi"
                           : guarded.field == RemarksStore::Additional ? "ED_Tekst"
                                                                       : "edtStopka";
        // The text typed into its box.
        const auto type = [&](int n) {
            reopenIfLost(data.module()->mainDatabase());
            clickTab(form->mainPages(), footer ? int(PageUstawienia) : int(PageWystaw));
            find<QPlainTextEdit>(name)->setPlainText(
                    QStringLiteral("%1 %2").arg(QLatin1String(guarded.column)).arg(n));
            QCoreApplication::processEvents();
        };
        // The box left; the boxes told.
        const auto leave = [&] {
            auto *box = find<QPlainTextEdit>(name);
            Outcome outcome;
            outcome.boxes = boxesOf([box] {
                QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason);
                QCoreApplication::sendEvent(box, &left);
                QCoreApplication::processEvents();
            });
            return outcome;
        };
        const auto stored = [&] {
            reopenIfLost(data.module()->mainDatabase());
            QSqlQuery query(data.module()->mainDatabase());
            EXPECT_TRUE(query.exec(QStringLiteral("SELECT %1 FROM UWAGI")
                                           .arg(QLatin1String(guarded.column)))
                        && query.next());
            return query.value(0).toString();
        };
        const QString first = QStringLiteral("%1 1").arg(QLatin1String(guarded.column));
        type(1);
        const Outcome answering = leave();
        EXPECT_TRUE(answering.boxes.isEmpty()) << answering.text();
        EXPECT_EQ(stored(), first);
        type(2);
        EXPECT_TRUE(runStopped(leave));
        EXPECT_EQ(stored(), first);
        type(3);
        server->kill();
        ASSERT_TRUE(server->start()) << server->skipReason().toStdString();
        const Outcome back = leave();
        EXPECT_EQ(back.boxes, answering.boxes) << back.text();
        EXPECT_EQ(stored(), QStringLiteral("%1 3").arg(QLatin1String(guarded.column)));
        EXPECT_EQ(storedBills(), bills);
    }
}

// The remarks picture chosen in the file window of the issuing tab's "Obraz":
// with the server answering (stored), once the server has stopped (told once
// within the limit, nothing stored) and once the server was killed and started
// again (stored, as with the server answering).
TEST_F(ServerActionsTest, TheRemarksPictureChosenInItsFileWindow)
{
    if (!prepareDesk())
        GTEST_SKIP() << reason().toStdString();
    auto *button = find<QAbstractButton>("btnUwagiObraz");
    // The picture of the colour chosen; the boxes told after the file window.
    const auto choose = [&](const QColor &colour) {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = env.path(QStringLiteral("obraz-%1.bmp").arg(colour.name().mid(1)));
        EXPECT_TRUE(image.save(path, "BMP"));
        bool chosen = false;
        whenModal<QFileDialog>([&](QFileDialog *dialog) {
            // The hint before the file window is no answer to the press.
            env.presenter().clear();
            dialog->selectFile(path);
            static_cast<QDialog *>(dialog)->accept();
            chosen = true;
        });
        Outcome outcome;
        outcome.boxes = boxesOf([&] {
            QTest::mouseClick(button, Qt::LeftButton);
            QCoreApplication::processEvents();
        });
        EXPECT_TRUE(chosen);
        return outcome;
    };
    const auto reachButton = [&] {
        reopenIfLost(data.module()->mainDatabase());
        clickTab(form->mainPages(), PageWystaw);
        for (QWidget *up = button->parentWidget(); up; up = up->parentWidget()) {
            auto *tabs = qobject_cast<QTabWidget *>(up);
            if (!tabs)
                continue;
            for (int i = 0; i < tabs->count(); ++i) {
                if (tabs->widget(i)->isAncestorOf(button) && tabs->currentIndex() != i)
                    clickTab(tabs, i);
            }
        }
        QCoreApplication::processEvents();
        return button->isVisible() && button->isEnabled();
    };
    const auto stored = [&] {
        reopenIfLost(data.module()->mainDatabase());
        const QImage picture = RemarksStore::loadPicture();
        return picture.isNull() ? QString() : picture.pixelColor(0, 0).name();
    };
    ASSERT_TRUE(reachButton());
    const Outcome answering = choose(Qt::red);
    EXPECT_TRUE(answering.boxes.isEmpty()) << answering.text();
    EXPECT_EQ(stored(), QColor(Qt::red).name());
    ASSERT_TRUE(reachButton());
    EXPECT_TRUE(runStopped([&] { return choose(Qt::blue); }));
    EXPECT_EQ(stored(), QColor(Qt::red).name());
    ASSERT_TRUE(reachButton());
    server->kill();
    ASSERT_TRUE(server->start()) << server->skipReason().toStdString();
    const Outcome back = choose(Qt::green);
    EXPECT_EQ(back.boxes, answering.boxes) << back.text();
    EXPECT_EQ(stored(), QColor(Qt::green).name());
    EXPECT_EQ(storedBills(), bills);
}
