/*
 * Drives the main window through key and mouse events and checks the messages, files, ini entries
 * and database rows that result. A dialog opened by a click holds the test inside its own event
 * loop, so each test first hands whenShown the steps to run in the dialog and only then presses
 * the button. Those steps copy what they see into locals of the test, close the dialog, and the
 * expectations follow. The fixture ties the data module to the window's configuration and ini for
 * one test at a time.
 */
#include "filedialoganswer.h"
#include "issuingwindowfixture.h"

#include <database/databasecreator.h>
#include <database/exportimport.h>
#include <database/schemaupgrade.h>
#include <frame/configuration.h>
#include <frame/filehelpers.h>
#include <frame/messages.h>
#include <frame/ui/tformcloudinfo.h>
#include <frame/ui/tformselectdirectory.h>
#include <mainwindow/ui/datasafety.h>
#include <mainwindow/ui/maintoolbar.h>
#include <mainwindow/ui/settingstab.h>
#include <mainwindow/ui/tformlogin.h>

#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>
#include <QTreeView>

#include <functional>

namespace {

// Runs the action on the next modal dialog of the type once it is up.
template <typename Dialog>
void whenShown(std::function<void(Dialog *)> action)
{
    // The zero timer fires in the next event loop that runs, which is the dialog's own loop once
    // the caller's click has opened it. This must therefore be called before the click. The action
    // has to close the dialog, or the click never returns to the test.
    QTimer::singleShot(0, [action] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        // The cast gives null both when no modal window is up and when the one on top is of
        // another type. In either case the function arms a new timer with the same action and
        // waits for another turn of the loop.
        if (!dialog) {
            whenShown<Dialog>(action);
            return;
        }
        action(dialog);
    });
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

// Selecting everything first makes the first typed key replace the old text. Without it the new
// path would be typed into the old one.
void retype(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

} // namespace

// The main window's windows over the whole database: the connection dialog, the repair and
// reset buttons of the settings page, the folder picker and the cloud help. The data module
// reads the same ini file as the window, as in the program.
class MaintenanceWindowTest : public IssuingWindowTest
{
protected:
    void SetUp() override
    {
        // The base class comes first because the lines after it use the data module, the
        // configuration and the ini that it provides.
        IssuingWindowTest::SetUp();
        data.module()->setup(configuration.get(), ini.get(), &log);
    }
    void TearDown() override
    {
        // Takes the pointers to the configuration, the ini and the log back from the data module
        // before the base class tears down. The module is asked for first, as it may be gone by
        // then.
        if (data.module())
            data.module()->setup(nullptr, nullptr, nullptr);
        // The upgrade function is set on the class and not on one window, so the one the repair
        // test installs would otherwise stay for the tests that run after it.
        TFormDatabase::setSchemaUpgrade({});
        IssuingWindowTest::TearDown();
    }

    QString iniPath() const { return env.path(QStringLiteral("Kortum.ini")); }
    // The toolbar button reached with the keyboard: focused and pressed with the space bar.
    void pressWithKeyboard(const char *name)
    {
        QToolButton *button = form->toolbar()->button(name);
        // A failed ASSERT leaves only this helper, and the calling test goes on. The button is
        // checked here because a disabled one ignores the key and the dialog would simply not
        // appear.
        ASSERT_TRUE(button->isEnabled()) << name;
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
    }
    void showSettingsPage()
    {
        QTabBar *tabs = form->mainPages()->tabBar();
        // Clicks the middle of the tab, so the page changes the way it does for a user. The
        // settings widgets used after this call are then on the visible page.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(PageUstawienia).center());
        ASSERT_EQ(form->mainPages()->currentIndex(), int(PageUstawienia));
    }
    // Reads the list anew on each call, so a test can compare the purchasers before and after the
    // database has changed.
    QStringList purchasersOffered()
    {
        auto *combo = find<QComboBox>("cbbWystawNabywca");
        // The combo reads its entries when the user reaches it.
        QTest::mouseClick(combo->lineEdit(), Qt::LeftButton);
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }
};

// Walks one dialog through three states: a refused folder, the reset fields and the cancel. The
// window has to stay connected and on the issuing page, with its ini file unchanged to the byte.
TEST_F(MaintenanceWindowTest, ConnectionDialogRefusesAFolderAndCancelWritesNothing)
{
    const QByteArray before = fileBytes(iniPath());
    // Filled inside the dialog and checked after it has closed, since its fields can be read only
    // while it is up.
    QString shownServer, shownPath, resetServer, resetPath;
    bool databaseFocused = false;
    MessageRequest warning;
    whenShown<TFormLogin>([&](TFormLogin *dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Połączenie z bazą danych"));
        auto *database = dialog->findChild<QLineEdit *>(QStringLiteral("Database"));
        auto *server = dialog->findChild<QLineEdit *>(QStringLiteral("Server"));
        shownServer = server->text();
        shownPath = database->text();
        // A folder without a database file: Enter presses "Połącz".
        retype(database, env.root());
        QTest::keyClick(database, Qt::Key_Return);
        // Read at once, while the dialog is still open: last() gives the newest message, and the
        // steps that follow could add another.
        warning = env.presenter().last();
        // After the refusal the cursor must be back in the path field, ready for a correction.
        // This has to be read before the click on the reset button.
        databaseFocused = dialog->focusWidget() == database;
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnReset")),
                          Qt::LeftButton);
        resetServer = server->text();
        resetPath = database->text();
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnAnuluj")),
                          Qt::LeftButton);
    });
    pressWithKeyboard("btnMainPolacz");
    EXPECT_EQ(shownServer, QStringLiteral("localhost"));
    EXPECT_EQ(shownPath, configuration->databasePath());
    EXPECT_EQ(warning.caption, QStringLiteral("Uwaga!"));
    EXPECT_EQ(warning.icon, MessageIcon::Warning);
    EXPECT_EQ(warning.text, QStringLiteral("Ścieżka do bazy danych nie zawiera nazwy pliku z "
                                           "bazą.\nDomyślnym plikiem jest \"")
                                    + configuration->databaseFileName() + QStringLiteral("\"."));
    EXPECT_TRUE(databaseFocused);
    EXPECT_EQ(resetServer, QStringLiteral("localhost"));
    EXPECT_EQ(resetPath, configuration->databasePath());
    // The refused folder never reached the ini. The next test shows the other side: a path that
    // passes the name check is stored even when the connection then fails.
    EXPECT_EQ(fileBytes(iniPath()), before);
    EXPECT_TRUE(isConnected());
    EXPECT_EQ(form->mainPages()->currentIndex(), int(PageWystaw));
}

// Connects first to a missing file, then to a fresh one, and in a second dialog back to the
// original. The purchaser ACME serves as the mark of the original database: it is offered there
// and not in the fresh copy.
TEST_F(MaintenanceWindowTest, ConnectionDialogMovesToAnotherFileAndBack)
{
    const QString other = env.path(QStringLiteral("siec/INNA.FDB"));
    QDir().mkpath(env.path(QStringLiteral("siec")));
    QString error;
    ASSERT_TRUE(copyFreshDatabase(TemporaryDatabase::Main, other, &error)) << error.toStdString();
    ASSERT_TRUE(purchasersOffered().contains(QStringLiteral("ACME")));

    // Ends in ".old" and lies in a folder that is not created, so it gets past the name check and
    // fails only when the connection is tried.
    const QString wrong = env.path(QStringLiteral("brak/kopia.fdb.old"));
    QString failureText, expectedFailure, storedAfterFailure;
    bool stayedOpen = false;
    whenShown<TFormLogin>([&](TFormLogin *dialog) {
        auto *database = dialog->findChild<QLineEdit *>(QStringLiteral("Database"));
        auto *connectButton = dialog->findChild<QPushButton *>(QStringLiteral("btnPolacz"));
        // ".fdb" anywhere passes the name test; the file is not there.
        retype(database, wrong);
        QTest::mouseClick(connectButton, Qt::LeftButton);
        failureText = env.presenter().last().text;
        expectedFailure = messageOf(0).text;
        // Must be read before the second attempt, which overwrites the entry with the path that
        // works.
        storedAfterFailure = ini->getString(QStringLiteral("Connection"),
                                            QStringLiteral("Database"), QString());
        stayedOpen = dialog->isVisible();
        // The same dialog is used again after the failure. A successful connection closes it, so
        // this action needs no cancel click at its end.
        retype(database, other);
        QTest::mouseClick(connectButton, Qt::LeftButton);
    });
    pressWithKeyboard("btnMainPolacz");
    EXPECT_EQ(failureText, expectedFailure);
    EXPECT_EQ(storedAfterFailure, wrong);
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(isConnected());
    EXPECT_EQ(form->mainPages()->currentIndex(), int(PageWystaw));
    EXPECT_EQ(ini->getString(QStringLiteral("Connection"), QStringLiteral("Database"), QString()),
              other);
    // The other file has no purchasers; the issuing tab's lists were filled again.
    EXPECT_FALSE(purchasersOffered().contains(QStringLiteral("ACME")));

    // Shown again: the stored settings, then back to the edition's own database.
    QString shownPath;
    // The reset button only refills the fields; the connect button then stores the path and opens
    // the database. That is why both are clicked here, while the first test ends with cancel and
    // keeps its ini.
    whenShown<TFormLogin>([&](TFormLogin *dialog) {
        shownPath = dialog->findChild<QLineEdit *>(QStringLiteral("Database"))->text();
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnReset")),
                          Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnPolacz")),
                          Qt::LeftButton);
    });
    pressWithKeyboard("btnMainPolacz");
    EXPECT_EQ(shownPath, other);
    EXPECT_EQ(ini->getString(QStringLiteral("Connection"), QStringLiteral("Database"), QString()),
              configuration->databasePath());
    EXPECT_TRUE(purchasersOffered().contains(QStringLiteral("ACME")));
}

// Checks the reset twice, once declined and once accepted. Acceptance has to archive the database,
// delete the listed files, report where the archive is, and leave a window that writes nothing
// when it closes.
TEST_F(MaintenanceWindowTest, ResetRemovesTheDataAfterItsArchiveAndSavesNothingAtClosing)
{
    // The files a reset removes, as a used installation has them.
    ASSERT_TRUE(writeTextFile(configuration->iniFilePath(), QStringLiteral("[Main]\nx=1\n")));
    QDir().mkpath(configuration->columnsFolder());
    ASSERT_TRUE(writeTextFile(configuration->columnsFolder() + QStringLiteral("Faktury.col"),
                              QStringLiteral("x")));
    QDir().mkpath(configuration->settingsFolder());
    ASSERT_TRUE(writeTextFile(configuration->settingsFolder() + QStringLiteral("Settings.xml"),
                              QStringLiteral("<x/>")));
    ASSERT_TRUE(writeTextFile(configuration->mailPasswordFilePath(), QStringLiteral("x")));
    showSettingsPage();
    // The final slash matters, because the expected archive path is later made by putting the file
    // name straight after this text.
    const QString folder = env.path(QStringLiteral("kopie/"));
    QDir().mkpath(folder);
    retype(find<QLineEdit>("edtArchiwizacja"), folder);

    // Declined: nothing happens.
    env.presenter().clear();
    // The answer has to be queued before the click, since the question is asked and answered
    // within it.
    env.presenter().queueAnswer(MessageAnswer::No);
    QTest::mouseClick(find<QPushButton>("btnClearProgram"), Qt::LeftButton);
    // One message means that the question was asked and that nothing followed it.
    ASSERT_EQ(env.presenter().count(), 1);
    EXPECT_EQ(env.presenter().last().caption,
              QStringLiteral("UWAGA! TA OPERACJA WYCZYŚCI WSZYSTKIE DANE Z PROGRAMU!"));
    // No is the default, so pressing Enter without reading does not wipe the data.
    EXPECT_EQ(env.presenter().last().defaultButton, MessageAnswer::No);
    EXPECT_TRUE(isConnected());
    EXPECT_TRUE(QFileInfo::exists(configuration->databasePath()));

    // Cleared again so that the count of two below covers this click alone: the question and the
    // final report.
    env.presenter().clear();
    env.presenter().queueAnswer(MessageAnswer::Yes);
    QTest::mouseClick(find<QPushButton>("btnClearProgram"), Qt::LeftButton);
    // Taken after the reset and before the closing, so a later difference could come only from the
    // closing itself.
    const QByteArray windowIni = fileBytes(iniPath());
    const QString archive = folder + form->dataSafety()->exportImport().archiveFileName();
    ASSERT_EQ(env.presenter().count(), 2);
    EXPECT_EQ(env.presenter().last().text,
              QStringLiteral("Dane zostały zarchiwizowane w folderze:\n ") + archive
                      + QStringLiteral("\n\nReset danych programu został zakończony "
                                       "powodzeniem.\nProgram zostanie zamknięty. Proszę "
                                       "uruchomić go ponownie."));
    EXPECT_TRUE(form->dataSafety()->exportImport().archiveHoldsDatabase(archive));
    // (The folders' accessors create them: their paths are named here.)
    const QString data = configuration->dataFolder();
    // Goes through what the reset must delete: the ini, the database, the two settings folders and
    // the stored mail password.
    for (const QString &path : {configuration->iniFilePath(), configuration->databasePath(),
                                data + QStringLiteral("Columns"), data + QStringLiteral("Settings"),
                                configuration->mailPasswordFilePath()})
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    // The program ends without its closing sequence: nothing is written back.
    form->close();
    EXPECT_EQ(fileBytes(iniPath()), windowIni);
    // The closing must not create the deleted ini again, or the next start would find settings
    // from before the reset.
    EXPECT_FALSE(QFileInfo::exists(configuration->iniFilePath()));
}

// The day's archive was made before a bill was issued: the reset puts the data it
// deletes into an archive of its own, which holds that bill.
TEST_F(MaintenanceWindowTest, ResetAfterTheDaysArchiveArchivesWhatWasEnteredLater)
{
    // The reset needs an ini file it can delete. Without one it stops with an error and keeps the
    // database, as a later test shows.
    ASSERT_TRUE(writeTextFile(configuration->iniFilePath(), QStringLiteral("[Main]\nx=1\n")));
    ExportImport &archives = form->dataSafety()->exportImport();
    const QString dayArchive = configuration->dataFolder() + archives.archiveFileName();
    QString dialog;
    // The answer for the file dialog is prepared before the export button is clicked, because the
    // dialog opens during that click.
    answerFileDialog(dayArchive, &dialog);
    QTest::mouseClick(form->toolbar()->button("btnMainExport"), Qt::LeftButton);
    ASSERT_EQ(env.presenter().last().text, QStringLiteral("Archiwizacja zakończona powodzeniem!"));
    compose();
    press("btnZapisz");
    // Proves that the bill was saved after the day's archive was made, which is what the
    // comparison at the end rests on.
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")), 1);

    showSettingsPage();
    env.presenter().clear();
    env.presenter().queueAnswer(MessageAnswer::Yes);
    QTest::mouseClick(find<QPushButton>("btnClearProgram"), Qt::LeftButton);
    ASSERT_EQ(env.presenter().count(), 2);
    // The archive's path is taken from the message itself: the group catches the text between the
    // line break with a space and the empty line. The test therefore opens the very file that the
    // user is told about.
    const QRegularExpressionMatch shown =
            QRegularExpression(QStringLiteral("^Dane zostały zarchiwizowane w folderze:\n (.+)\n\n"
                                              "Reset danych programu został zakończony"))
                    .match(env.presenter().last().text);
    ASSERT_TRUE(shown.hasMatch()) << env.presenter().last().text.toStdString();
    const QString resetArchive = shown.captured(1);
    // The time of day is added to the date, so a reset at 12:30:00 gives
    // dane_Kortum_2017-01-31_12-30-00.zip. The archive made earlier that day keeps its name and
    // its content.
    EXPECT_EQ(QFileInfo(resetArchive).fileName(),
              QStringLiteral("dane_Kortum_2017-01-31_%1.zip")
                      .arg(currentTime().toString(QStringLiteral("HH-mm-ss"))));
    EXPECT_FALSE(QFileInfo::exists(configuration->databasePath()));
    form->close();

    // Bills in each archive, read from a copy unpacked by the program.
    const auto billsIn = [&](const QString &archive) {
        // The archive's name without ".zip" becomes the name of the unpacked file, so the two
        // archives do not unpack over each other.
        const QString unpacked = env.path(QStringLiteral("sprawdzenie/")
                                          + QFileInfo(archive).completeBaseName() + QStringLiteral(".fdb"));
        QDir().mkpath(QFileInfo(unpacked).absolutePath());
        // Failing to unpack, to connect or to query gives -1, which cannot be mistaken for an
        // archive with 0 bills.
        if (!archives.importZipData(unpacked, archive))
            return -1;
        QString error;
        int bills = -1;
        if (openDatabaseConnection(QStringLiteral("sprawdzenie"), unpacked, DatabaseCredentials(),
                                   &error)) {
            // The false only fetches the handle and does not try to open the connection, which the
            // call above has already opened.
            QSqlDatabase db = QSqlDatabase::database(QStringLiteral("sprawdzenie"), false);
            {
                // The inner block ends the query before the connection is closed. The handle goes
                // out of scope one brace later, before removeDatabase, because Qt warns about a
                // connection that is still in use when it is removed.
                QSqlQuery q(db);
                if (q.exec(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")) && q.next())
                    bills = q.value(0).toInt();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("sprawdzenie"));
        return bills;
    };
    // The bill separates the two archives: 0 in the one made before it, 1 in the one made by the
    // reset.
    EXPECT_EQ(billsIn(dayArchive), 0);
    EXPECT_EQ(billsIn(resetArchive), 1);
}

// Covers two refusals. With another server in the ini, both buttons give one message and ask
// nothing. With no ini to delete, the reset makes its archive, then stops with an error before it
// removes the database.
TEST_F(MaintenanceWindowTest, ResetAndRepairRefuseAnotherServerAndResetKeepsTheDatabaseWithoutIni)
{
    showSettingsPage();
    // Even the loopback address is refused here, while "localhost" is accepted below.
    ini->setString(QStringLiteral("Connection"), QStringLiteral("Server"),
                   QStringLiteral("127.0.0.1"));
    for (const char *button : {"btnClearProgram", "btnRepairDatabase"}) {
        env.presenter().clear();
        QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton);
        ASSERT_EQ(env.presenter().count(), 1) << button;
        EXPECT_EQ(env.presenter().last().text,
                  QStringLiteral("Ta operacja może zostać wykonana tylko na komputerze "
                                 "pełniącym funkcję serwera."));
        EXPECT_TRUE(isConnected());
    }
    // Put back so that the reset that follows gets past the server check and reaches the missing
    // ini file.
    ini->setString(QStringLiteral("Connection"), QStringLiteral("Server"),
                   QStringLiteral("localhost"));

    // No ini file to delete: message 38, and the database stays.
    QFile::remove(configuration->iniFilePath());
    env.presenter().clear();
    env.presenter().queueAnswer(MessageAnswer::Yes);
    QTest::mouseClick(find<QPushButton>("btnClearProgram"), Qt::LeftButton);
    // No archive folder was entered in this test, so the archive is expected in the data folder.
    const QString archive =
            configuration->dataFolder() + form->dataSafety()->exportImport().archiveFileName();
    EXPECT_EQ(env.presenter().last().text, messageOf(38, archive).text);
    EXPECT_EQ(env.presenter().last().icon, MessageIcon::Error);
    EXPECT_TRUE(QFileInfo::exists(configuration->databasePath()));
    // The archive exists although the reset failed, so it was made before the deleting began.
    EXPECT_TRUE(QFileInfo::exists(archive));
}

// Issues a bill, repairs the database and counts the bill's lines again. The schema version shows
// that the upgrade ran, and the closing must leave the ini as the repair left it.
TEST_F(MaintenanceWindowTest, RepairRebuildsTheDatabaseKeepingItsRowsAndEndsTheProgram)
{
    compose();
    press("btnZapisz");
    const int lines = count(QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE"));
    ASSERT_EQ(lines, 2);
    // The repair's reconnection runs the whole upgrade from the version it reset.
    TFormDatabase::setSchemaUpgrade(&runSchemaUpgrade);
    showSettingsPage();
    env.presenter().clear();
    QTest::mouseClick(find<QPushButton>("btnRepairDatabase"), Qt::LeftButton);
    const QByteArray windowIni = fileBytes(iniPath());
    // The single message is the final report: unlike the reset, the repair starts without a
    // question.
    ASSERT_EQ(env.presenter().count(), 1);
    EXPECT_EQ(env.presenter().last().text,
              QStringLiteral("Naprawa bazy danych przebiegła pomyślnie.\nProszę uruchomić "
                             "program ponownie."));
    EXPECT_FALSE(find<QProgressBar>("progressBarRepair")->isVisible());
    ASSERT_TRUE(isConnected());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE")), lines);
    // A version above 100 shows that the upgrade steps ran again after the repair had set the
    // version back.
    EXPECT_GT(count(QStringLiteral("SELECT MAX(VERSION) FROM VERSION")), 100);
    // The archive put aside before the repair.
    const QString archive =
            configuration->dataFolder() + form->dataSafety()->exportImport().archiveFileName();
    EXPECT_TRUE(form->dataSafety()->exportImport().archiveHoldsDatabase(archive));
    form->close();
    EXPECT_EQ(fileBytes(iniPath()), windowIni);
}

TEST_F(MaintenanceWindowTest, FolderPickerFillsTheFieldWithAFinalSeparator)
{
    showSettingsPage();
    auto *edit = find<QLineEdit>("edtArchiwizacja");
    // Has no final slash, so the slash expected in the field below can come only from the picker.
    const QString chosen = env.path(QStringLiteral("kopie"));
    QDir().mkpath(chosen);
    // This folder is never created, which makes the picker fall back to its starting folder.
    retype(edit, env.path(QStringLiteral("usuniety/")));

    // A folder that is gone opens the picker in the data folder; Enter takes the folder.
    QString startedAt;
    whenShown<TFormSelectDirectory>([&](TFormSelectDirectory *dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Lokalizacja"));
        startedAt = dialog->findChild<QLabel *>(QStringLiteral("panelPath"))->text();
        // The tree works on a file system model, so a folder can be selected by its path without
        // opening the branches above it.
        auto *model = qobject_cast<QFileSystemModel *>(dialog->tree()->model());
        dialog->tree()->setCurrentIndex(model->index(chosen));
        QTest::keyClick(dialog->tree(), Qt::Key_Return);
    });
    QTest::mouseClick(find<QPushButton>("btnPathArchiwizacja"), Qt::LeftButton);
    EXPECT_EQ(startedAt, configuration->dataFolder());
    EXPECT_EQ(edit->text(), chosen + QLatin1Char('/'));

    // Escape and "Anuluj" leave the field as it was.
    whenShown<TFormSelectDirectory>([&](TFormSelectDirectory *dialog) {
        startedAt = dialog->findChild<QLabel *>(QStringLiteral("panelPath"))->text();
        // Another folder is selected before Escape. Otherwise the unchanged field would not prove
        // that the selection was dropped.
        dialog->tree()->setCurrentIndex(
                qobject_cast<QFileSystemModel *>(dialog->tree()->model())->index(env.root()));
        QTest::keyClick(dialog->tree(), Qt::Key_Escape);
    });
    QTest::mouseClick(find<QPushButton>("btnPathArchiwizacja"), Qt::LeftButton);
    // The field now holds a folder that exists, so the picker starts there and not in the data
    // folder.
    EXPECT_EQ(startedAt, chosen + QLatin1Char('/'));
    EXPECT_EQ(edit->text(), chosen + QLatin1Char('/'));
    whenShown<TFormSelectDirectory>([](TFormSelectDirectory *dialog) {
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnAnuluj")),
                          Qt::LeftButton);
    });
    QTest::mouseClick(find<QPushButton>("btnPathArchiwizacja"), Qt::LeftButton);
    EXPECT_EQ(edit->text(), chosen + QLatin1Char('/'));

    // The cloud folders have their pickers once their boxes are ticked.
    QTest::mouseClick(find<QCheckBox>("checkArchiwizacjaDropbox"), Qt::LeftButton, {},
                      QPoint(4, 4));
    // The box has to be ticked before the folder button is clicked, as a disabled button ignores
    // the mouse.
    whenShown<TFormSelectDirectory>([&](TFormSelectDirectory *dialog) {
        dialog->tree()->setCurrentIndex(
                qobject_cast<QFileSystemModel *>(dialog->tree()->model())->index(chosen));
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnOk")),
                          Qt::LeftButton);
    });
    QTest::mouseClick(find<QPushButton>("btnPathArchiwizacjaDropbox"), Qt::LeftButton);
    EXPECT_EQ(find<QLineEdit>("edtArchiwizacjaDropbox")->text(), chosen + QLatin1Char('/'));
}

// Collects the texts of the labels while the dialog is open and looks for whole sentences in them
// afterwards, so the labels of the steps need no names of their own.
TEST_F(MaintenanceWindowTest, CloudInfoNamesTheProgramInItsSteps)
{
    showSettingsPage();
    QString title, name;
    QStringList texts;
    whenShown<TFormCloadInfo>([&](TFormCloadInfo *dialog) {
        title = dialog->windowTitle();
        name = dialog->findChild<QLabel *>(QStringLiteral("lblName"))->text();
        for (QLabel *label : dialog->findChildren<QLabel *>())
            texts << label->text();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QTest::mouseClick(find<QPushButton>("btnInfoArchiwizacjaChmura"), Qt::LeftButton);
    EXPECT_EQ(title, QStringLiteral("Konfiguracja danych w chmurze"));
    EXPECT_EQ(name, QStringLiteral("Kortum Zenwick"));
    EXPECT_TRUE(texts.contains(QStringLiteral("3. W programie Kortum Zenwick zaznacz opcję Dropbox")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Konfiguracja danych w chumurze")));
    EXPECT_TRUE(texts.contains(QStringLiteral("4. W programie Kortum Zenwick zaznacz opcję Google Drive")));
}

// The program's last closing packs the due archive and leaves the main connection closed;
// only the scratch database is open again for the shutdown to empty.
TEST_F(MaintenanceWindowTest, ClosingThatEndsTheProgramLeavesTheDatabaseClosed)
{
    showSettingsPage();
    // Clicks near the corner, where the round mark is. The middle of a stretched radio button can
    // lie outside the part that reacts to the mouse.
    QTest::mouseClick(find<QRadioButton>("rgArchiwizacja1"), Qt::LeftButton, {}, QPoint(4, 4));
    const QString folder = env.path(QStringLiteral("kopie/"));
    QDir().mkpath(folder);
    retype(find<QLineEdit>("edtArchiwizacja"), folder);
    // Must be set before the closing, which is when the window decides whether it also ends the
    // program.
    form->dataSafety()->setClosingEndsProgram(true);
    form->close();
    EXPECT_TRUE(form->dataSafety()->exportImport().archiveHoldsDatabase(
            folder + form->dataSafety()->exportImport().archiveFileName()));
    EXPECT_FALSE(isConnected());
    EXPECT_TRUE(formDatabase()->tempDatabase().isOpen());
    // The closing also notes the day of the archive in the ini, so the stored date has to be
    // today's.
    EXPECT_EQ(ini->getDate(QStringLiteral("Admin"), QStringLiteral("Data_archiwizacji_local"),
                           QDate()),
              currentDate());
}
