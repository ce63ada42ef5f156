/*
 * Exercises the main window as a whole: the tabs an edition shows, the order of the start-up
 * steps, what is read from the ini file at the start and written back on closing, and how errors,
 * activation and page contents are handled. A test first prepares the ini file or the error state,
 * then calls start(), which builds the services and runs init and initializeProgram. It then acts
 * on the window and checks the recorded log lines, the messages held by the presenter and the
 * stored ini values. The preparation has to precede start(), because the start-up steps act on it.
 */
#include <frame/configuration.h>
#include <frame/inifile.h>
#include <frame/ipassword.h>
#include <frame/logging.h>
#include <frame/messages.h>
#include <frame/notices.h>
#include <frame/wholefilewriter.h>
#include <frame/ui/tformgreetings.h>
#include <frame/startuperrorstate.h>
#include <mainwindow/mainpages.h>
#include <mainwindow/ui/tformmain.h>
#include <support/testenvironment.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>

namespace {

// Collects both log levels in one list in order of arrival, so a test can compare a whole sequence
// or filter out the errors. A debug call with "sortInit" is kept as "DEBUG sortInit".
class LineLog : public ILogging
{
public:
    void error(const QString &text) override { lines << QStringLiteral("ERROR ") + text; }
    void debug(const QString &text) override { lines << QStringLiteral("DEBUG ") + text; }
    QStringList lines;
};

// Lets a unique_ptr hand the configuration back through release(), where the default deleter would
// call delete.
struct ConfigurationDeleter
{
    void operator()(IConfiguration *configuration) const { configuration->release(); }
};

// The error state is reached through free functions and outlives a test, so it is reset on both
// sides; otherwise an error set with setError() would reach the next test. The window receives
// plain pointers to log, m_configuration and m_ini, so the fixture keeps them. A window held in a
// local variable of the test body is destroyed before these members are.
class FormMainTest : public ::testing::Test
{
protected:
    FormMainTest() { resetErrors(); }
    ~FormMainTest() override { resetErrors(); }

    QString iniPath() const { return env.path(QStringLiteral("Kortum.ini")); }

    // WriteOnly empties an existing file, so a second call replaces the former text and does not
    // add to it. The method returns void because ASSERT_TRUE needs that.
    void writeIni(const QByteArray &text) const
    {
        QFile file(iniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // A window of the edition, handed its services and started.
    std::unique_ptr<TFormMain> start(int edition = 1)
    {
        // A second call replaces the configuration and the ini object of the first, so
        // m_configuration and ini() then belong to the newest window. The path stays the same, so
        // values saved by an earlier window are still found.
        m_configuration.reset(newConfiguration(edition, QStringLiteral("2017.00"),
                                               QStringLiteral("/opt/kortum/kortum")));
        m_ini = std::make_unique<IniFile>(iniPath(), &log);
        auto form = std::make_unique<TFormMain>();
        form->init(m_configuration.get(), nullptr, nullptr, &log, nullptr, m_ini.get(),
                   nullptr, nullptr);
        form->initializeProgram();
        return form;
    }

    static QStringList shownTabs(const TFormMain &form)
    {
        QStringList tabs;
        // Hidden pages still count in the tab widget, so visibility has to be asked for each
        // index.
        for (int index = 0; index < form.mainPages()->count(); ++index) {
            if (form.mainPages()->isTabVisible(index))
                tabs << form.mainPages()->tabText(index);
        }
        return tabs;
    }

    // A missing key reads as "-", which tells "not written" apart from a stored "0".
    QString ini(const char *section, const char *key) const
    {
        return m_ini->getString(QLatin1String(section), QLatin1String(key), QStringLiteral("-"));
    }

    TestEnvironment env;
    LineLog log;
    std::unique_ptr<IConfiguration, ConfigurationDeleter> m_configuration;
    std::unique_ptr<IniFile> m_ini;
};

struct EditionTabs
{
    int edition;
    // The captions of the visible tabs in page order, joined by commas and encoded as UTF-8.
    const char *tabs;
};

class EditionTabsTest : public FormMainTest, public ::testing::WithParamInterface<EditionTabs>
{
};

} // namespace

TEST_P(EditionTabsTest, WindowShowsTheEditionsTabs)
{
    std::unique_ptr<TFormMain> form = start(GetParam().edition);
    EXPECT_EQ(shownTabs(*form).join(QLatin1Char(',')), QString::fromUtf8(GetParam().tabs));
    // The ten pages exist in each edition tested and the unused ones are hidden, so a page index
    // such as PageWystaw means the same page whatever the edition.
    EXPECT_EQ(form->mainPages()->count(), 10);
    EXPECT_EQ(form->windowTitle(), m_configuration->displayName());
}

// Edition 1 has Rachunki where the others have Faktury, and it has no Księga. Edition 4 is the
// shortest, without Zlecenia, while 2 adds Pojazdy and 3 adds Naprawy.
INSTANTIATE_TEST_SUITE_P(
        FormMain, EditionTabsTest,
        ::testing::Values(
                EditionTabs{0, "Wystaw,Faktury,Sprzedawcy,Nabywcy,Towary,Zlecenia,Księga,"
                               "Ustawienia"},
                EditionTabs{1, "Wystaw,Rachunki,Sprzedawcy,Nabywcy,Towary,Zlecenia,Ustawienia"},
                EditionTabs{2, "Wystaw,Faktury,Sprzedawcy,Nabywcy,Towary,Zlecenia,Pojazdy,"
                               "Księga,Ustawienia"},
                EditionTabs{3, "Wystaw,Faktury,Sprzedawcy,Nabywcy,Towary,Zlecenia,Naprawy,"
                               "Księga,Ustawienia"},
                EditionTabs{4, "Wystaw,Faktury,Sprzedawcy,Nabywcy,Towary,Ustawienia"},
                EditionTabs{5, "Wystaw,Faktury,Sprzedawcy,Nabywcy,Towary,Zlecenia,Księga,"
                               "Ustawienia"}),
        [](const ::testing::TestParamInfo<EditionTabs> &info) {
            // Names a case by its edition, such as Edition4, where the default would be its
            // position in the list.
            return "Edition" + std::to_string(info.param.edition);
        });

TEST(MainPages, TabTableKeysAreThePageIndexes)
{
    // The gaps matter: edition 1 jumps from 5 to 9, so the keys are real page indexes and not a
    // running count of the visible tabs.
    EXPECT_EQ(editionMainTabs(1).keys(), (QList<int>{0, 1, 2, 3, 4, 5, 9}));
    EXPECT_EQ(editionMainTabs(4).keys(), (QList<int>{0, 1, 2, 3, 4, 9}));
    EXPECT_EQ(editionMainTabs(7).keys(), (QList<int>{0, 1, 2, 3, 4, 5, 8, 9}));
    // 10 is the first index past the ten pages and gives an empty caption.
    EXPECT_EQ(mainPageCaption(10), QString());
    EXPECT_EQ(editionPageCaption(2, PageFaktury), QStringLiteral("Faktury"));
}

// Compares the complete log, so a step that is added, dropped or moved fails here as soon as it
// logs a line. The first two entries come from the two calls in start(); the rest are logged while
// initializeProgram runs.
TEST_F(FormMainTest, StartUpRunsItsStepsInOrder)
{
    std::unique_ptr<TFormMain> form = start();
    const QString unit = QStringLiteral("DEBUG BrindelCode\\Unit1 ");
    QStringList expected;
    for (const char *step :
         {"TFormMain::init", "TFormMain::initializeProgram", "TFormMain::loadWindowSize",
          "TFormMain::setBallonTips", "TFormMain::setTabsVisibility", "TFormMain::loadColumns",
          "TFormMain::loadSettings", "TFormMain::setSpecialValuesForModul", "TFormMain::loadIni",
          "sortInit", "TFormMain::loadSortConfiguration", "addTavrimoButton",
          "TFormMain::loadTextTable", "TFormMain::fillMainComboBoxes",
          "TFormMain::loadMainComboBoxes", "TFormMain::loadDateCurrentNumeration",
          "TFormMain::loadCurrencies", "TFormMain::loadPrintSettings",
          "TFormMain::refreshFieldsMainWindow", "TFormMain::checkVersion"})
        expected << unit + QLatin1String(step);
    EXPECT_EQ(log.lines, expected);
    EXPECT_EQ(env.presenter().count(), 0);
    EXPECT_TRUE(form->mainPages()->isTabEnabled(PageWystaw));
    EXPECT_EQ(form->mainPages()->currentIndex(), PageWystaw);
}

// A file that exists but lacks the section must still yield its other values: the sub-page 3 is
// read, while size and database folder fall back to their defaults.
TEST_F(FormMainTest, IniWithoutMainFormOpensNormalAtTheDefaultSize)
{
    writeIni("[Faktury]\nZakladkaF=3\n");
    std::unique_ptr<TFormMain> form = start();
    // The mask leaves out other state bits, such as the active one, which say nothing about the
    // size.
    EXPECT_EQ(form->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized), 0);
    EXPECT_EQ(form->size(), QSize(1036, 685));
    EXPECT_EQ(form->minimumSize(), QSize(1000, 600));
    EXPECT_EQ(form->archiveSubPage(), 3);
    EXPECT_EQ(form->getDatabaseDir(), m_configuration->dataFolder());
}

// The saved 1100 x 650 lies above the minimum of 1000 x 600, so it can be restored unchanged.
TEST_F(FormMainTest, SavedSizeOrMaximisedStateIsRestored)
{
    writeIni("[MainForm]\nWidth=1100\nHeight=650\nDatabaseDir=/srv/kopie/\n");
    std::unique_ptr<TFormMain> form = start();
    EXPECT_EQ(form->size(), QSize(1100, 650));
    EXPECT_FALSE(form->isMaximized());
    EXPECT_EQ(form->getDatabaseDir(), QStringLiteral("/srv/kopie/"));
    EXPECT_EQ(form->archiveSubPage(), 0);

    // This text replaces the earlier one, so no saved width or height is left beside InitMax.
    writeIni("[MainForm]\nInitMax=1\n");
    std::unique_ptr<TFormMain> maximised = start();
    maximised->show();
    EXPECT_TRUE(maximised->windowState() & Qt::WindowMaximized);
}

// The new size is above the minimum size, so the values written can be compared exactly with those
// passed to resize().
TEST_F(FormMainTest, ClosingANormalWindowWritesItsSize)
{
    std::unique_ptr<TFormMain> form = start();
    form->show();
    form->resize(1200, 700);
    form->setArchiveSubPage(2);
    IPassword *password = form->startupPassword();
    ASSERT_NE(password, nullptr);
    EXPECT_EQ(password->prompt(), QStringLiteral("Wprowadź hasło (7 do 30 znaków):"));
    EXPECT_TRUE(form->close());
    EXPECT_EQ(ini("MainForm", "InitMax"), QStringLiteral("0"));
    EXPECT_EQ(ini("MainForm", "Width"), QStringLiteral("1200"));
    EXPECT_EQ(ini("MainForm", "Height"), QStringLiteral("700"));
    // The bills edition opens its registers on the first sub-tab at every start.
    EXPECT_EQ(ini("Faktury", "ZakladkaF"), QStringLiteral("-"));
    // Closing also gives up the password and the original items; the password was there before
    // close(), as the assertion above shows.
    EXPECT_EQ(form->startupPassword(), nullptr);
    EXPECT_EQ(form->originalItems(), nullptr);

    // The same sub-page set in edition 0 is written, which shows that the missing key above
    // depends on the edition.
    std::unique_ptr<TFormMain> invoices = start(0);
    invoices->show();
    invoices->setArchiveSubPage(2);
    EXPECT_TRUE(invoices->close());
    EXPECT_EQ(ini("Faktury", "ZakladkaF"), QStringLiteral("2"));
}

// The stored 1111 x 666 must survive although the window is closed at the maximised size.
// Otherwise the size to return to after leaving the maximised state would be lost.
TEST_F(FormMainTest, ClosingAMaximisedWindowKeepsTheLastNormalSize)
{
    writeIni("[MainForm]\nWidth=1111\nHeight=666\n");
    std::unique_ptr<TFormMain> form = start();
    form->showMaximized();
    EXPECT_TRUE(form->close());
    EXPECT_EQ(ini("MainForm", "InitMax"), QStringLiteral("1"));
    EXPECT_EQ(ini("MainForm", "Width"), QStringLiteral("1111"));
    EXPECT_EQ(ini("MainForm", "Height"), QStringLiteral("666"));
}

TEST_F(FormMainTest, IniThatCannotBeWrittenIsLoggedAndClosingGoesOn)
{
    // A folder in the ini file's place: every write fails.
    ASSERT_TRUE(QDir().mkpath(iniPath()));
    std::unique_ptr<TFormMain> form = start();
    form->show();
    // Drops the lines of the start-up, so that the errors counted below come from closing alone.
    log.lines.clear();
    EXPECT_TRUE(form->close());
    QStringList errors = log.lines.filter(QStringLiteral("ERROR "));
    // Has to be an assertion that stops the test, since the entries 0 to 2 are indexed next.
    ASSERT_EQ(errors.size(), 3);
    // The layout marker, the window size and the settings each fail on their own.
    EXPECT_TRUE(errors[0].startsWith(
            QStringLiteral("ERROR BrindelCode\\Unit1 TFormMain::saveColumn ")));
    EXPECT_TRUE(errors[1].startsWith(
            QStringLiteral("ERROR BrindelCode\\Unit1 TFormMain::saveWindowSize ")));
    EXPECT_TRUE(errors[2].startsWith(
            QStringLiteral("ERROR BrindelCode\\Unit1 TFormMain::saveIniSettings ")));
    // Three failed writes lead to a single message for the user.
    ASSERT_EQ(env.presenter().count(), 1);
    EXPECT_TRUE(env.presenter().last().text.startsWith(
            QStringLiteral("Wystąpił błąd podczas zapisu danych do pliku konfiguracyjnego.")));
    // The clean-up at the end of closing is still reached after the failures.
    EXPECT_EQ(form->startupPassword(), nullptr);
    ASSERT_EQ(env.presenter().count(), 1);
    EXPECT_EQ(env.presenter().last().text, noticeOf(80).text);
}

// Here the file itself is in order and the failure comes from the sync step. The old contents must
// then remain byte for byte, with neither a partly written nor an emptied file.
TEST_F(FormMainTest, FullDiskAtClosingKeepsTheIniAndSaysSo)
{
    writeIni("[MainForm]\nWidth=1111\nHeight=666\n");
    std::unique_ptr<TFormMain> form = start();
    form->show();
    QFile file(iniPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    // Closed here because the same QFile object is opened again after the window has closed.
    file.close();
    env.presenter().clear();
    WholeFileWriter::setSyncFailureForTests(ENOSPC);
    // EXPECT and not ASSERT: a failed assertion would leave the test before the next line, and the
    // simulated failure would stay switched on for later tests.
    EXPECT_TRUE(form->close());
    WholeFileWriter::setSyncFailureForTests(0);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    ASSERT_EQ(env.presenter().count(), 1);
    EXPECT_EQ(env.presenter().last().text, noticeOf(80).text);
}

// With this error the start-up still runs to checkVersion, but it skips refreshing the main window
// fields, disables the issuing tab and selects the settings. Closing must work from that state
// too.
TEST_F(FormMainTest, UnusableDatabaseOpensOnTheSettingsWithMessageZero)
{
    setError(3, 0);
    const QString text = messageOf(0).text;
    std::unique_ptr<TFormMain> form = start();
    EXPECT_EQ(form->mainPages()->currentIndex(), PageUstawienia);
    EXPECT_FALSE(form->mainPages()->isTabEnabled(PageWystaw));
    ASSERT_EQ(env.presenter().count(), 1);
    EXPECT_EQ(env.presenter().last().text, text);
    EXPECT_FALSE(log.lines.contains(
            QStringLiteral("DEBUG BrindelCode\\Unit1 TFormMain::refreshFieldsMainWindow")));
    EXPECT_TRUE(log.lines.last().endsWith(QStringLiteral("TFormMain::checkVersion")));
    EXPECT_TRUE(form->close());
}

// The counterpart of the test above: another error code, set in the same way, neither blocks the
// issuing tab nor shows a message.
TEST_F(FormMainTest, SettingsErrorLeavesTheDatabaseUsable)
{
    setError(6, 0);
    std::unique_ptr<TFormMain> form = start();
    EXPECT_EQ(form->mainPages()->currentIndex(), PageWystaw);
    EXPECT_TRUE(form->mainPages()->isTabEnabled(PageWystaw));
    EXPECT_EQ(env.presenter().count(), 0);
}

TEST_F(FormMainTest, ActivationShowsTheGreetingsOncePerVersionInEditionZeroOnly)
{
    std::unique_ptr<TFormMain> bills = start(1);
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(bills.get(), &activate);
    EXPECT_EQ(ini("Admin", "Powitanie2015"), QStringLiteral("-"));

    std::unique_ptr<TFormMain> invoices = start(0);
    log.lines.clear();
    QStringList seen;
    // The greetings are modal, so sendEvent does not return until they are closed. The timer is
    // therefore queued beforehand and fires inside the dialog's own event loop, where it notes the
    // texts and presses OK. If no greetings open, the list stays empty and the comparison fails.
    QTimer::singleShot(0, [&seen] {
        if (auto *greetings = dynamic_cast<TFormGreetings *>(QApplication::activeModalWidget())) {
            seen << greetings->windowTitle() << greetings->lblCoNowego->text().section('\n', 0, 0);
            greetings->btnOK->click();
        }
    });
    QApplication::sendEvent(invoices.get(), &activate);
    // The version was stored by the first activation, so this one logs the planner reminder but no
    // greetings.
    QApplication::sendEvent(invoices.get(), &activate);
    EXPECT_EQ(seen, (QStringList{"Brindel Zenwick wer. 2017.00 -  co nowego w programie:",
                                 "Brindel Zenwick 2017.00:"}));
    EXPECT_EQ(ini("Admin", "Powitanie2015"), QStringLiteral("2017.00"));
    const QString unit = QStringLiteral("DEBUG BrindelCode\\Unit1 ");
    EXPECT_EQ(log.lines, (QStringList{unit + QLatin1String("showPlannerReminder"),
                                      unit + QLatin1String("showGreetings"),
                                      unit + QLatin1String("showPlannerReminder")}));
}

TEST_F(FormMainTest, TabContentFillsItsPage)
{
    std::unique_ptr<TFormMain> form = start();
    // Created without a parent; once it sits below the page, Qt's parent and child ownership
    // deletes it.
    auto *issuing = new QLabel(QStringLiteral("wystaw"));
    form->setPageContent(PageWystaw, issuing);
    QLabel stray;
    form->setPageContent(MainPageCount, &stray); // no such page: ignored
    EXPECT_EQ(stray.parentWidget(), nullptr);
    // In the page, scrolled where the window is smaller than what the page needs.
    EXPECT_TRUE(form->page(PageWystaw)->isAncestorOf(issuing));
    EXPECT_EQ(form->page(PageWystaw), form->mainPages()->widget(PageWystaw));
    EXPECT_EQ(form->page(-1), nullptr);
}
