/*
 * Runs the program's start, message loop and closing inside the test process and checks the
 * window, the messages shown, the files and the global form pointers left behind. A test queues
 * its callback first, because run() and programEntry() return only when the program has ended. The
 * callback copies what it needs and closes the window, which lets the run end; the expectations
 * then work on the copies.
 */
#include "apptest.h"

#include <app/entry.h>
#include <app/runsequence.h>
#include <database/firstrundatabases.h>
#include <database/tformdatabase.h>
#include <frame/messages.h>
#include <frame/password.h>
#include <frame/ipassword.h>
#include <frame/ui/tformsplashscreen.h>
#include <frame/ui/tformtextbox.h>
#include <mainwindow/mainpages.h>
#include <mainwindow/ui/tformmain.h>
#include <printing/tformreports.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <memory>

namespace {

// What the running program looked like once its message loop had started.
struct Seen
{
    QStringList tabs;
    // No tab has index -1, so a callback that never ran fails the page check.
    int page = -1;
    bool issuingEnabled = false;
    bool formsExist = false;
    bool splashGone = false;
    QString title;
};

// Copies plain values out of the widgets, since the form pointers are null after the run. Hidden
// tabs are left out of the names, but the page stays an index among all tabs, so it compares with
// the Page constants.
void look(Seen *seen)
{
    QTabWidget *pages = FormMain->mainPages();
    for (int index = 0; index < pages->count(); ++index) {
        if (pages->isTabVisible(index))
            seen->tabs << pages->tabText(index);
    }
    seen->page = pages->currentIndex();
    seen->issuingEnabled = pages->isTabEnabled(PageWystaw);
    seen->formsExist = FormDatabase && FormReports && formDatabase() == FormDatabase;
    seen->splashGone = true;
    // The list includes hidden top-level widgets, so a splash screen merely hidden still counts as
    // not gone.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<TFormSplashScreen *>(widget))
            seen->splashGone = false;
    }
    seen->title = FormMain->windowTitle();
}

const QStringList s_billsTabs{QStringLiteral("Wystaw"),     QStringLiteral("Rachunki"),
                              QStringLiteral("Sprzedawcy"), QStringLiteral("Nabywcy"),
                              QStringLiteral("Towary"),     QStringLiteral("Zlecenia"),
                              QStringLiteral("Ustawienia")};

} // namespace

TEST_F(AppTest, FreshDataFolderOpensTheWindowWithTheBillsTabs)
{
    setFirstRunDatabase([] {
        createMissingDatabases(*getConfiguration(), getIniFile(), getLogging());
    });
    App *app = newKortum();
    Seen seen;
    whenRunning([&] {
        look(&seen);
        FormMain->close();
    });
    EXPECT_TRUE(app->run());
    app->release();
    EXPECT_EQ(seen.title, QStringLiteral("Kortum Zenwick"));
    EXPECT_EQ(seen.tabs, s_billsTabs);
    EXPECT_EQ(seen.page, PageWystaw);
    EXPECT_TRUE(seen.issuingEnabled);
    EXPECT_TRUE(seen.formsExist);
    EXPECT_TRUE(seen.splashGone);
    EXPECT_EQ(env.presenter().count(), 0);
    EXPECT_EQ(FormMain, nullptr);
    EXPECT_EQ(FormDatabase, nullptr);
    EXPECT_EQ(FormReports, nullptr);
    EXPECT_EQ(formDatabase(), nullptr);
}

TEST_F(AppTest, UnreadableDatabaseOpensOnTheSettingsAndStillClosesCleanly)
{
    writeIni("[MainForm]\nWidth=1200\nHeight=700\n");
    const QString database = getConfiguration()->databasePath();
    QDir().mkpath(QFileInfo(database).path());
    {
        QFile file(database);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file exists but holds 4096 letters instead of a database, so the start meets a
        // failed opening, not a missing file. The block closes it before the run.
        file.write(QByteArray(4096, 'x'));
    }
    App *app = newKortum();
    Seen seen;
    whenRunning([&] {
        look(&seen);
        FormMain->close();
    });
    EXPECT_TRUE(app->run());
    app->release();
    EXPECT_EQ(seen.tabs, s_billsTabs);
    EXPECT_EQ(seen.page, PageUstawienia);
    EXPECT_FALSE(seen.issuingEnabled);
    // Guards the index below: with three requests, count - 2 picks the second and last() the
    // third.
    ASSERT_GE(env.presenter().count(), 2);
    EXPECT_EQ(env.presenter().requests().at(env.presenter().count() - 2).text,
              messageOf(0).text);
    // The closing archive is not made of a database that does not open.
    EXPECT_EQ(env.presenter().last().text, messageOf(32).text);
    EXPECT_EQ(FormMain, nullptr);
    // The width written before the start must survive a run whose database never opened.
    EXPECT_TRUE(read(dataFolder() + QLatin1String("Kortum.ini")).contains("Width=1200"));
}

TEST_F(AppTest, PasswordIsAskedUntilRightAndCancellingEndsWithCodeOne)
{
    QDir().mkpath(dataFolder() + QLatin1String("Settings"));
    const QByteArray old = "<XML><Record><Type>K</Type><Name>v</Name><Value>1</Value>"
                           "</Record></XML>";
    {
        QFile file(settingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    const QString passwordFile = getConfiguration()->passwordFilePath();
    {
        // The deleter hands the object back through release(), and the block ends its life before
        // the program starts.
        std::unique_ptr<IPassword, void (*)(IPassword *)> setting(
                newPassword(0, passwordFile, nullptr), [](IPassword *p) { p->release(); });
        ASSERT_TRUE(setting->accept(QStringLiteral("Abcdefg")));
    }
    EXPECT_FALSE(read(passwordFile).contains("Abcdefg"));

    bool stayedOpen = false;
    QStringList messages;
    // The zero timer fires in the first event loop to run, which is the password box's own inside
    // programEntry(). A failed ASSERT here leaves only the lambda.
    QTimer::singleShot(0, qApp, [&] {
        auto *box = qobject_cast<TFormTextBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // Differs from the stored password only in the case of its first letter.
        box->edit()->setText(QStringLiteral("abcdefg"));
        box->okButton()->click();
        stayedOpen = box->isVisible();
        // Copied before the box is closed, so the list holds only what the wrong password brought
        // up.
        for (const MessageRequest &request : env.presenter().requests())
            messages << request.text;
        box->closeButton()->click();
    });
    EXPECT_EQ(programEntry(), 1);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(messages, QStringList{messageOf(10).text});
    // A cancelled start must leave the old settings byte for byte and create no ini file.
    EXPECT_EQ(read(settingsFile()), old);
    EXPECT_FALSE(QFile::exists(dataFolder() + QLatin1String("Kortum.ini")));

    // The right password lets the program start.
    QTimer::singleShot(0, qApp, [&] {
        auto *box = qobject_cast<TFormTextBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // The blanks around the password must not make it wrong.
        box->edit()->setText(QStringLiteral(" Abcdefg "));
        box->okButton()->click();
    });
    whenRunning([] { FormMain->close(); });
    EXPECT_EQ(programEntry(), 0);
}

TEST_F(AppTest, WithoutAPasswordFileNothingIsAsked)
{
    App *app = newKortum();
    // Starts as true, so the test also fails if the callback never runs.
    bool asked = true;
    whenRunning([&] {
        asked = false;
        for (QWidget *widget : QApplication::topLevelWidgets())
            asked = asked || qobject_cast<TFormTextBox *>(widget);
        FormMain->close();
    });
    EXPECT_TRUE(app->run());
    app->release();
    EXPECT_FALSE(asked);
}

TEST(RunSequence, FreeMainFormsWithoutFormsDoesNothing)
{
    // The calls below are to be tried with null form pointers, so no earlier test may have left a
    // window.
    ASSERT_EQ(FormMain, nullptr);
    freeMainForms();
    bringMainWindowToFront();
    EXPECT_EQ(FormMain, nullptr);
    EXPECT_EQ(FormDatabase, nullptr);
    EXPECT_EQ(FormReports, nullptr);
}
