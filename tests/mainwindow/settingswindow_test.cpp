/*
 * Drives the real main window with simulated mouse and keyboard input and checks that settings,
 * column layouts and register filters take effect and survive a restart. A restart is start(),
 * some changes, close() and start() again: closing writes the ini file and the .col layout files,
 * and the next start builds a new window, configuration and IniFile over the same path. State
 * outside the window has to be reset by hand between runs, or old values could hide a failed load.
 * The temporary data module and the test folder stay for the whole test.
 */
#include <scaffolding/temporarydatamodule.h>
#include <documents/currency.h>
#include <documents/idocumentitems.h>
#include <documents/printsettings.h>
#include <frame/commonprintsettings.h>
#include <frame/configuration.h>
#include <frame/inifile.h>
#include <frame/ipassword.h>
#include <frame/logging.h>
#include <frame/startuperrorstate.h>
#include <frame/ui/colors.h>
#include <frame/ui/tformchecklistbox.h>
#include <issuing/controller/issuingtabcontroller.h>
#include <mainwindow/mainpages.h>
#include <issuing/controller/positionscolumns.h>
#include <issuing/controller/remarksstore.h>
#include <mainwindow/ui/settingstab.h>
#include <mainwindow/ui/tformmain.h>
#include <masterdata/towar.h>
#include <platform/clock.h>
#include <registers/registerstore.h>
#include <support/testenvironment.h>
#include <support/recordinglog.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QListWidget>
#include <QStyleOptionViewItem>
#include <QRegularExpression>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct ConfigurationDeleter
{
    // The configuration is given back through release() instead of delete, as its owner here is a
    // unique_ptr with this deleter.
    void operator()(IConfiguration *configuration) const { configuration->release(); }
};

// The whole main window offscreen over a fresh data folder, reached on its "Ustawienia"
// page with the mouse.
class SettingsWindowTest : public ::testing::Test
{
protected:
    // Global state is cleared before anything is built, so nothing left by an earlier test can
    // colour the result. An ASSERT failing here makes the test body be skipped, while TearDown()
    // still runs.
    void SetUp() override
    {
        resetErrors();
        resetPrintSettings();
        ASSERT_TRUE(data.isValid()) << data.error().toStdString();
        // Hands out the address of a fixture member. TearDown() has to take it back, because the
        // member dies with the fixture and the global pointer would then dangle.
        setCommonPrintSettings(&settings);
    }
    void TearDown() override
    {
        // The window goes first: it was given plain pointers to the ini file, the log, the
        // configuration and the print settings, and must not outlive their use.
        form.reset();
        setCommonPrintSettings(nullptr);
        resetPrintSettings();
        towar::setWarehouseMode(false);
        sortReset();
        resetProgramClock();
        // The colours object is shared by the whole process, so the highlight is turned off and
        // its colour name cleared for the next test. The cast yields null for another
        // implementation, and the reset is then skipped.
        if (auto *colors = dynamic_cast<Colors *>(getColors())) {
            colors->setEnabled(false);
            colors->setColorByName(QString());
        }
    }

    // Builds and shows the window as a program start would, and leaves it on the settings page.
    // Edition 1, the default, is the bills edition, 0 the invoicing edition and 2 a service
    // edition. A fatal assertion in here ends only this helper, not the test that called it.
    void start(const QString &iniPath, int edition = 1)
    {
        // The old window has to go before the configuration and the ini file it points to are
        // replaced below. It is not closed here, so a test that wants its changes written must
        // call close() first.
        form.reset();
        // Fresh print settings in the same object: the address handed out in SetUp() stays valid,
        // while the values of the previous run are gone and have to come back from what was
        // stored.
        settings = CommonPrintSettings();
        configuration.reset(newConfiguration(edition, QStringLiteral("2017.00"),
                                             QStringLiteral("/opt/kortum/kortum")));
        ini = std::make_unique<IniFile>(iniPath, &log);
        // The what's-new window of the invoicing editions was seen already.
        if (edition != 1)
            ini->setString(QStringLiteral("Admin"), QStringLiteral("Powitanie2015"),
                           configuration->version());
        form = std::make_unique<TFormMain>();
        // The window receives raw pointers and the fixture keeps the ownership, which is why the
        // window is the last member declared and so the first destroyed.
        form->init(configuration.get(), nullptr, nullptr, &log, nullptr, ini.get(), nullptr,
                   &settings);
        form->initializeProgram();
        form->resize(1280, 800);
        form->show();
        // Keyboard focus belongs to the active window. Without this the hasFocus() checks and the
        // actions that depend on leaving a field would not work.
        QApplication::setActiveWindow(form.get());
        QTabBar *tabs = form->mainPages()->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(PageUstawienia).center());
        ASSERT_EQ(form->mainPages()->currentIndex(), PageUstawienia);
        ASSERT_EQ(form->mainPages()->tabText(PageUstawienia), QStringLiteral("Ustawienia"));
    }
    // The same path on each call, so a second start reads what the first one wrote.
    QString iniPath() const { return env.path(QStringLiteral("Kortum.ini")); }

    // Looks a widget up by object name and type. A missing one, or one of another type, is
    // recorded as a failure with its name, and the caller still gets null.
    template <typename T>
    T *find(const char *name)
    {
        T *widget = form->findChild<T *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Clicks four pixels from the left edge at half height, where a check box or radio button has
    // its indicator. The centre of a box stretched wider than its caption can lie outside the area
    // that reacts.
    void click(QAbstractButton *button)
    {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
    }
    // Replaces the whole text, as typing over a selection does. No Return is sent, so callers
    // whose field takes its value only on Return have to press it themselves.
    void retype(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // Gives "-" for a key that is not in the file, which keeps a missing key apart from one stored
    // empty.
    QString iniValue(const char *section, const char *key) const
    {
        return ini->getString(QLatin1String(section), QLatin1String(key), QStringLiteral("-"));
    }

    // Members are destroyed in reverse order, so the window goes before the ini file, the
    // configuration, the log, the settings and the data it works on.
    TestEnvironment env;
    TemporaryDataModule data;
    CommonPrintSettings settings;
    RecordingLog log;
    std::unique_ptr<IConfiguration, ConfigurationDeleter> configuration;
    std::unique_ptr<IniFile> ini;
    std::unique_ptr<TFormMain> form;
};

} // namespace

TEST_F(SettingsWindowTest, UserChangesTheSettingsAndFindsThemAfterARestart)
{
    start(iniPath());
    const QString dataFolder = configuration->dataFolder();
    auto *autoPdf = find<QCheckBox>("chkAutoPDF");
    auto *pdfPath = find<QLineEdit>("edtPDFPath");
    EXPECT_FALSE(autoPdf->isChecked());
    EXPECT_EQ(pdfPath->text(), dataFolder);
    EXPECT_EQ(settings.getPdfFolder(), dataFolder);

    // Automatic PDF into a typed folder; unticked again, the data folder.
    click(autoPdf);
    retype(pdfPath, env.path(QStringLiteral("pdf/")));
    EXPECT_TRUE(settings.isAutoPdf());
    EXPECT_EQ(settings.getPdfFolder(), env.path(QStringLiteral("pdf/")));
    click(autoPdf);
    EXPECT_EQ(settings.getPdfFolder(), dataFolder);
    // Ticked a third time so that the box is on when the window closes; the restart below expects
    // both the tick and the typed folder.
    click(autoPdf);

    // The margin is usable on letterhead paper only; its steps stop at 0.
    auto *margin = find<QLineEdit>("edtPaperMargin");
    auto *up = find<QToolButton>("CSpinButton1Up");
    auto *down = find<QToolButton>("CSpinButton1Down");
    EXPECT_FALSE(margin->isEnabled());
    click(find<QRadioButton>("rbPapierFirmowy"));
    EXPECT_TRUE(margin->isEnabled());
    EXPECT_EQ(margin->text(), QStringLiteral("2,00"));
    // One step is 0,10, so 2,00 becomes 2,10, and the print settings hold ten times the shown
    // number, here 21.
    click(up);
    EXPECT_EQ(margin->text(), QStringLiteral("2,10"));
    EXPECT_FLOAT_EQ(settings.getMargin(), 21.0f);
    // 0,05 lies less than one step above zero. The Down key would give -0,05 and stops at 0,00,
    // and the button pressed after it stays there too.
    retype(margin, QStringLiteral("0,05"));
    QTest::keyClick(margin, Qt::Key_Down);
    EXPECT_EQ(margin->text(), QStringLiteral("0,00"));
    EXPECT_FLOAT_EQ(settings.getMargin(), 0.0f);
    click(down);
    EXPECT_EQ(margin->text(), QStringLiteral("0,00"));
    // The button and the Up key share one step size: 0,00 goes to 0,10 and then to 0,20, which
    // arrives in the print settings as 2. This is also the margin expected in the file after
    // closing.
    click(up);
    QTest::keyClick(margin, Qt::Key_Up);
    EXPECT_EQ(margin->text(), QStringLiteral("0,20"));
    EXPECT_FLOAT_EQ(settings.getMargin(), 2.0f);

    // A font size that is no number becomes "9".
    auto *font = find<QComboBox>("cbbRozmiarCzcionki");
    EXPECT_EQ(font->count(), 11);
    retype(font->lineEdit(), QStringLiteral("12"));
    QTest::keyClick(font->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(settings.getFontSize(), 12);
    retype(font->lineEdit(), QStringLiteral("abc"));
    QTest::keyClick(font->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(font->currentText(), QStringLiteral("9"));
    EXPECT_EQ(settings.getFontSize(), 9);

    // The footer memo is written when the user leaves it, even while the footer is off.
    auto *footer = find<QPlainTextEdit>("edtStopka");
    footer->setFocus();
    // Typed text with Polish letters (QTest types ASCII only).
    QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("Dziękujemy za zakupy"));
    QApplication::sendEvent(footer, &typed);
    // Tab has to move the focus on instead of inserting a tab character, because losing the focus
    // is what stores the footer.
    QTest::keyClick(footer, Qt::Key_Tab);
    EXPECT_FALSE(footer->hasFocus());
    EXPECT_EQ(RemarksStore::loadFooter(), QStringLiteral("Dziękujemy za zakupy"));
    // Stored but not printed: the print settings stay empty until the footer box is ticked below.
    EXPECT_EQ(settings.getFooter(), QString());
    click(find<QCheckBox>("chkStopka"));
    EXPECT_EQ(settings.getFooter(), QStringLiteral("Dziękujemy za zakupy"));

    click(find<QCheckBox>("checkMagazyn"));
    EXPECT_TRUE(towar::isWarehouseMode());
    click(find<QCheckBox>("checkGradient"));
    EXPECT_FALSE(getPrintSettings()->gradient);
    click(find<QCheckBox>("checkMiesiacDostawy"));
    EXPECT_TRUE(getPrintSettings()->miesiacDostawy);

    // Cancelling the new-password dialog leaves the box unticked; a password typed in it
    // ticks the box.
    auto *passwordBox = find<QCheckBox>("checkPasswd");
    // The click below blocks inside the modal dialog, so the reaction has to be queued before it.
    // The timer fires in the dialog's own event loop, finds the dialog as the active modal widget
    // and ends it.
    QTimer::singleShot(0, qApp, [] {
        QWidget *dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QPushButton *>(QStringLiteral("btnClose"))->click();
    });
    click(passwordBox);
    EXPECT_FALSE(passwordBox->isChecked());
    EXPECT_FALSE(form->startupPassword()->isSet());
    QTimer::singleShot(0, qApp, [] {
        QWidget *dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("edtText")),
                         QStringLiteral("Sekretne"));
        dialog->findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
    });
    click(passwordBox);
    EXPECT_TRUE(passwordBox->isChecked());
    EXPECT_TRUE(form->startupPassword()->isSet());

    // A picture of the window is saved only when this environment variable names a folder; an
    // ordinary run leaves it unset and writes nothing.
    const QString folder = qEnvironmentVariable("KORTUM_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        form->grab().save(QDir(folder).filePath(QStringLiteral("settingswindow.png")));

    // Closing is what writes the ini file, so the keys can be checked only from here on.
    EXPECT_TRUE(form->close());
    EXPECT_EQ(iniValue("Admin", "autoPDF"), QStringLiteral("1"));
    EXPECT_EQ(iniValue("Admin", "PapierFirmowy"), QStringLiteral("0,20"));
    EXPECT_EQ(iniValue("Admin", "Rozmiar"), QStringLiteral("9"));
    EXPECT_EQ(iniValue("Faktury", "ZakladkaF"), QStringLiteral("-"));
    // These settings live outside the window and still hold the user's choices. They are put back
    // so that the second start can pass only by loading them.
    resetPrintSettings();
    towar::setWarehouseMode(false);

    // The next start shows the same and every target holds it again.
    start(iniPath());
    EXPECT_TRUE(find<QCheckBox>("chkAutoPDF")->isChecked());
    EXPECT_EQ(settings.getPdfFolder(), env.path(QStringLiteral("pdf/")));
    EXPECT_TRUE(find<QRadioButton>("rbPapierFirmowy")->isChecked());
    EXPECT_EQ(find<QLineEdit>("edtPaperMargin")->text(), QStringLiteral("0,20"));
    EXPECT_FLOAT_EQ(settings.getMargin(), 2.0f);
    EXPECT_EQ(find<QPlainTextEdit>("edtStopka")->toPlainText(),
              QStringLiteral("Dziękujemy za zakupy"));
    EXPECT_EQ(settings.getFooter(), QStringLiteral("Dziękujemy za zakupy"));
    EXPECT_TRUE(find<QCheckBox>("checkMagazyn")->isChecked());
    EXPECT_TRUE(towar::isWarehouseMode());
    EXPECT_FALSE(find<QCheckBox>("checkGradient")->isChecked());
    EXPECT_FALSE(getPrintSettings()->gradient);
    EXPECT_TRUE(getPrintSettings()->miesiacDostawy);
    EXPECT_TRUE(find<QCheckBox>("checkPasswd")->isChecked());
}

TEST_F(SettingsWindowTest, AnIniFileThatCannotBeWrittenIsToldAndTheWindowStillCloses)
{
    // A file where the ini file's folder should be: every write fails.
    QFile blocker(env.path(QStringLiteral("zajete")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    start(env.path(QStringLiteral("zajete/Kortum.ini")));
    EXPECT_TRUE(form->close());
    bool told = false;
    // Compares only the beginning of the message, so any detail that follows it does not matter.
    // The message and the log line are looked for separately: one is for the user, the other names
    // the method that failed.
    for (const MessageRequest &request : env.presenter().requests())
        told = told || request.text.startsWith(QStringLiteral(
                "Wystąpił błąd podczas zapisu danych do pliku konfiguracyjnego."));
    EXPECT_TRUE(told);
    bool logged = false;
    for (const QString &line : log.errors)
        logged = logged || line.contains(QStringLiteral("TFormMain::saveIniSettings"));
    EXPECT_TRUE(logged);
}

namespace {

// The lines grid of the issuing page, as the user arranges it.
class ColumnLayoutTest : public SettingsWindowTest
{
protected:
    QTableView *grid() { return find<QTableView>("DBGrid_Pozycje"); }
    QHeaderView *header() { return grid()->horizontalHeader(); }
    // Translates a field name into the logical column index. That index stays the same when a
    // column is dragged; only its visual index changes.
    int column(const char *field) { return positionColumnOf(QLatin1String(field)); }
    // The folder comes from the configuration, so this works only after start().
    QString layoutFile() const
    {
        return configuration->columnsFolder() + QStringLiteral("MainPozycje.col");
    }
    // Triggers the menu entry with this caption, which flips the column's state, so the column has
    // to be visible before. An unknown caption triggers nothing, and the caller should check the
    // result.
    void hideByMenu(const QString &title)
    {
        auto *menu = find<QMenu>("Popup_Pozycje");
        for (QAction *action : menu->actions()) {
            if (action->text() == title)
                action->trigger();
        }
    }
};

} // namespace

TEST_F(ColumnLayoutTest, ArrangedColumnsComeBackAfterARestart)
{
    start(iniPath());
    // In the design layout the column stands at its own logical index, which is the reference for
    // telling a moved column from an untouched one.
    EXPECT_EQ(header()->visualIndex(column("BRUTTO")), column("BRUTTO"));
    // Brutto dragged to the front, "Opis" hidden from the column menu, Nazwa widened.
    header()->moveSection(header()->visualIndex(column("BRUTTO")), 0);
    hideByMenu(QStringLiteral("Opis"));
    header()->resizeSection(column("NAZWA"), 333);
    ASSERT_TRUE(grid()->isColumnHidden(column("OPIS")));
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(QFile::exists(layoutFile()));
    // Along with the layout file, closing writes the marker 10, without which the next start would
    // not use the file.
    EXPECT_EQ(iniValue("Admin", "Kolumny"), QStringLiteral("10"));

    start(iniPath());
    EXPECT_EQ(header()->visualIndex(column("BRUTTO")), 0);
    // Brutto took the first place and pushed this column from 0 to 1, so the whole order came back
    // and not just the moved column.
    EXPECT_EQ(header()->visualIndex(column("LP")), 1);
    EXPECT_EQ(header()->sectionSize(column("NAZWA")), 333);
    EXPECT_TRUE(grid()->isColumnHidden(column("OPIS")));
    // The controller keeps its own idea of which columns are visible, and it has to agree with the
    // grid after loading, as does the tick in the column menu.
    EXPECT_FALSE(form->issuingTab()->isColumnVisible(column("OPIS")));
    EXPECT_FALSE(grid()->isColumnHidden(column("NAZWA")));
    auto *menu = find<QMenu>("Popup_Pozycje");
    for (QAction *action : menu->actions()) {
        if (action->text() == QStringLiteral("Opis")) {
            EXPECT_FALSE(action->isChecked());
        }
    }
}

TEST_F(ColumnLayoutTest, StoredLayoutsCountOnlyWithTheMarkerAndADamagedOneIsIgnored)
{
    start(iniPath());
    header()->moveSection(header()->visualIndex(column("BRUTTO")), 0);
    EXPECT_TRUE(form->close());
    form.reset();

    // Without the marker the design layout is shown.
    ini->setInt(QStringLiteral("Admin"), QStringLiteral("Kolumny"), 0);
    start(iniPath());
    EXPECT_EQ(header()->visualIndex(column("BRUTTO")), column("BRUTTO"));
    // Dropped without close(), so the design layout is not written over the stored file, which the
    // next steps still need with Brutto in front.
    form.reset();

    // A mandatory column stored hidden is shown again.
    ini->setInt(QStringLiteral("Admin"), QStringLiteral("Kolumny"), 10);
    QString text;
    {
        QFile file(layoutFile());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        text = QString::fromUtf8(file.readAll());
    }
    // Each line holds field, caption, width and visibility, parted by tabs. The pattern keeps all
    // up to the last tab and turns the 1 into a 0. With a single capture group, \10 means group 1
    // followed by a literal 0, so "LP, Lp., 40, 1" would become "LP, Lp., 40, 0".
    text.replace(QRegularExpression(QStringLiteral("^(LP\tLp.\t\\d+\t)1$"),
                                    QRegularExpression::MultilineOption),
                 QStringLiteral("\\10"));
    // Proves that the edit took hold. Had the pattern matched nothing, the column would still be
    // stored as visible and the check after the start would pass without testing anything.
    ASSERT_TRUE(text.contains(QRegularExpression(QStringLiteral("^LP\tLp.\t\\d+\t0$"),
                                                 QRegularExpression::MultilineOption)))
            << text.toStdString();
    {
        QFile file(layoutFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }
    start(iniPath());
    // Brutto in front shows that the rest of the file was accepted; only the hidden state of the
    // mandatory column is overruled.
    EXPECT_EQ(header()->visualIndex(column("BRUTTO")), 0);
    EXPECT_FALSE(grid()->isColumnHidden(column("LP")));
    form.reset();

    // A damaged file: a log line and the design layout.
    {
        QFile file(layoutFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The third field should be a number and holds a word. One such line is enough to reject
        // the file, although the marker is still 10.
        file.write("KortumColumns 1\nBRUTTO\tBrutto\tszeroko\t1\n");
    }
    // Cleared so that an entry found below can only come from this start.
    log.errors.clear();
    start(iniPath());
    EXPECT_EQ(header()->visualIndex(column("BRUTTO")), column("BRUTTO"));
    bool logged = false;
    for (const QString &line : log.errors)
        logged = logged || line.contains(QStringLiteral("TFormMain::loadColumns"));
    EXPECT_TRUE(logged);
}

TEST_F(SettingsWindowTest, ABasicRegisterFilteredOnTheCurrentWeekShowsTheNewWeekAfterARestart)
{
    // A Wednesday; the next start comes two weeks later, on a Friday.
    setProgramClock(std::make_unique<FixedClock>(QDateTime(QDate(2026, 3, 11), QTime(10, 0))));
    start(iniPath());
    QTabBar *tabs = form->mainPages()->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(PageFaktury).center());
    auto *filterOn = find<QCheckBox>("checkFiltruj0");
    auto *period = find<QComboBox>("cbbOkres0");
    EXPECT_FALSE(period->isEnabled());
    QTest::mouseClick(filterOn, Qt::LeftButton, {}, filterOn->rect().center());
    ASSERT_TRUE(period->isEnabled());
    period->setFocus();
    // Home selects the first period and two steps down lead to index 2, whatever was chosen
    // before. The same 2 is expected in the ini file after closing.
    QTest::keyClick(period, Qt::Key_Home);
    QTest::keyClick(period, Qt::Key_Down);
    QTest::keyClick(period, Qt::Key_Down);
    ASSERT_EQ(period->currentText(), QStringLiteral("Bieżący tydzień"));
    // 11 March 2026 is a Wednesday, so its week begins on Monday, 9 March.
    EXPECT_EQ(find<QDateEdit>("sortDateOd0")->date(), QDate(2026, 3, 9));
    auto *unpaid = find<QCheckBox>("checkNiezaplacone0");
    QTest::mouseClick(unpaid, Qt::LeftButton, {}, QPoint(4, unpaid->height() / 2));
    EXPECT_TRUE(form->close());
    EXPECT_EQ(iniValue("Filtruj_0", "checkFiltruj"), QStringLiteral("1"));
    // The choice of period is stored, which lets the next start work out new dates instead of
    // repeating the old ones.
    EXPECT_EQ(iniValue("Filtruj_0", "okres"), QStringLiteral("2"));
    form.reset();
    // The register filters are kept outside the window; without this the second start could show
    // values left in memory instead of those in the file.
    sortReset();

    setProgramClock(std::make_unique<FixedClock>(QDateTime(QDate(2026, 3, 27), QTime(9, 0))));
    start(iniPath());
    EXPECT_TRUE(find<QCheckBox>("checkFiltruj0")->isChecked());
    EXPECT_TRUE(find<QCheckBox>("checkNiezaplacone0")->isChecked());
    EXPECT_EQ(find<QComboBox>("cbbOkres0")->currentText(), QStringLiteral("Bieżący tydzień"));
    // Friday, 27 March falls in the week from Monday the 23rd to Sunday the 29th. The stored
    // period is applied to the new day, and the register's own configuration has to follow the
    // date fields.
    EXPECT_EQ(find<QDateEdit>("sortDateOd0")->date(), QDate(2026, 3, 23));
    EXPECT_EQ(find<QDateEdit>("sortDateDo0")->date(), QDate(2026, 3, 29));
    EXPECT_EQ(sortGetConfig(0).dateFrom, QDate(2026, 3, 23));
    EXPECT_TRUE(sortGetConfig(0).unpaidOnly);
    // The bills edition's filter group speaks of bills and has no kind filter.
    EXPECT_EQ(find<QGroupBox>("grpFiltruj0")->title(), QStringLiteral("      Filtruj rachunki"));
    // The registers' page is not the current one after a start, so isVisible() would be false for
    // everything on it. isVisibleTo() still shows whether the box itself was hidden.
    EXPECT_FALSE(find<QCheckBox>("checkRodzaj0")->isVisibleTo(form.get()));
    EXPECT_EQ(find<QComboBox>("cbbOkres0")->width(), 238);
    resetProgramClock();
}

TEST_F(SettingsWindowTest, BackupHighlightVatRatesAndStartUpBoxesAreKeptBetweenRuns)
{
    // The invoicing edition: the bills edition shows neither the VAT rates nor the
    // currency summary.
    start(iniPath(), 0);
    const QString dataFolder = configuration->dataFolder();
    // The cast gives access to the colour's state and name lookup. The object is not part of the
    // window, so the pointer is used again after the restart.
    auto *colors = dynamic_cast<Colors *>(getColors());
    ASSERT_NE(colors, nullptr);
    // A first start: monthly archives into the data folder, no cloud, highlight in
    // "kremowy", coloured registers, invoices at VAT "23".
    EXPECT_TRUE(find<QRadioButton>("rgArchiwizacja3")->isChecked());
    EXPECT_EQ(find<QLineEdit>("edtArchiwizacja")->text(), dataFolder);
    auto *dropbox = find<QCheckBox>("checkArchiwizacjaDropbox");
    auto *dropboxFolder = find<QLineEdit>("edtArchiwizacjaDropbox");
    EXPECT_FALSE(dropbox->isChecked());
    EXPECT_FALSE(dropboxFolder->isEnabled());
    EXPECT_FALSE(find<QPushButton>("btnPathArchiwizacjaDropbox")->isEnabled());
    EXPECT_TRUE(find<QRadioButton>("rgArchiwizacjaChmura0")->isChecked());
    EXPECT_TRUE(colors->isEnabled());
    EXPECT_EQ(colors->color(), colors->colorFromName(QStringLiteral("kremowy")));
    EXPECT_TRUE(find<QCheckBox>("checkKolorujFaktury")->isChecked());
    EXPECT_TRUE(sortColorRows());
    auto *vatRate = find<QComboBox>("cbbVatRate");
    EXPECT_EQ(vatRate->currentText(), QStringLiteral("23"));
    EXPECT_EQ(vatRate->count(), 15);

    click(find<QRadioButton>("rgArchiwizacja1"));
    retype(find<QLineEdit>("edtArchiwizacja"), env.path(QStringLiteral("kopie/")));
    click(dropbox);
    EXPECT_TRUE(dropboxFolder->isEnabled());
    retype(dropboxFolder, env.path(QStringLiteral("Dropbox/")));
    click(find<QRadioButton>("rgArchiwizacjaChmura1"));

    // The highlight colour from the keyboard; switched off, the list is greyed.
    auto *picker = find<QComboBox>("cbbColorPicker");
    picker->setFocus();
    // One step down from the default "kremowy" reaches "lila", and the colour in use follows the
    // list at once.
    QTest::keyClick(picker, Qt::Key_Down);
    EXPECT_EQ(picker->currentText(), QStringLiteral("lila"));
    EXPECT_EQ(colors->color(), colors->colorFromName(QStringLiteral("lila")));
    click(find<QCheckBox>("checkKolorPodswietlenia"));
    EXPECT_FALSE(colors->isEnabled());
    EXPECT_FALSE(picker->isEnabled());
    click(find<QCheckBox>("checkKolorujFaktury"));
    EXPECT_FALSE(sortColorRows());
    click(find<QCheckBox>("chkAktualizacja"));
    click(find<QCheckBox>("chkKursy"));
    click(find<QCheckBox>("checkDrukujWalutowePLN"));
    EXPECT_TRUE(form->issuingItems()->getCurrency().convert());

    // The VAT-rate list: cancelled, nothing changes; "4,8" switched off with the
    // keyboard and confirmed, neither the combo nor the lines' VAT cell offers it.
    auto *rates = find<QToolButton>("btnConfigVatRate");
    // Row 1 is toggled and the dialog is then cancelled, so the count of 15 afterwards shows that
    // toggled rows reach the combo only on confirmation.
    QTimer::singleShot(0, qApp, [] {
        auto *dialog = dynamic_cast<TFormCheckListBox *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->listBox->setCurrentRow(1);
        QTest::keyClick(dialog->listBox, Qt::Key_Space);
        dialog->btnAnuluj->click();
    });
    click(rates);
    EXPECT_EQ(vatRate->count(), 15);
    QTimer::singleShot(0, qApp, [] {
        auto *dialog = dynamic_cast<TFormCheckListBox *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->listBox->setFocus();
        dialog->listBox->setCurrentRow(1);
        QTest::keyClick(dialog->listBox, Qt::Key_Space);
        QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
    });
    click(rates);
    // Exactly one of the 15 rates is gone, and the selected "23" survives the refill of the list.
    EXPECT_EQ(vatRate->count(), 14);
    EXPECT_EQ(vatRate->findText(QStringLiteral("4,8")), -1);
    EXPECT_EQ(vatRate->currentText(), QStringLiteral("23"));
    auto *grid = find<QTableView>("DBGrid_Pozycje");
    const int vatColumn = positionColumnOf(QStringLiteral("VAT"));
    // The delegate is asked for an editor directly, with an empty index, so no document line is
    // needed. The unique_ptr owns the widget although the viewport is its parent.
    std::unique_ptr<QWidget> editor(grid->itemDelegateForColumn(vatColumn)->createEditor(
            grid->viewport(), QStyleOptionViewItem(), QModelIndex()));
    auto *vatCell = qobject_cast<QComboBox *>(editor.get());
    ASSERT_NE(vatCell, nullptr);
    EXPECT_EQ(vatCell->findText(QStringLiteral("4,8")), -1);
    EXPECT_GE(vatCell->findText(QStringLiteral("23")), 0);
    // The editor has to be deleted before the window goes; otherwise the viewport would delete its
    // child first and the unique_ptr would delete it again.
    editor.reset();

    EXPECT_TRUE(form->close());
    EXPECT_EQ(iniValue("Admin", "rgArchiwizacja"), QStringLiteral("1"));
    EXPECT_EQ(iniValue("Clouds", "Dropbox"), QStringLiteral("1"));
    EXPECT_EQ(iniValue("Clouds", "czasArchiwizacji"), QStringLiteral("1"));
    EXPECT_EQ(iniValue("Main", "PodswietlenieKolor"), QStringLiteral("lila"));
    EXPECT_EQ(iniValue("Filtruj_0", "checkKolor"), QStringLiteral("0"));
    EXPECT_EQ(iniValue("Admin", "Aktualizacja"), QStringLiteral("1"));
    form.reset();

    start(iniPath(), 0);
    EXPECT_TRUE(find<QRadioButton>("rgArchiwizacja1")->isChecked());
    EXPECT_EQ(find<QLineEdit>("edtArchiwizacja")->text(), env.path(QStringLiteral("kopie/")));
    EXPECT_TRUE(find<QCheckBox>("checkArchiwizacjaDropbox")->isChecked());
    EXPECT_TRUE(find<QLineEdit>("edtArchiwizacjaDropbox")->isEnabled());
    EXPECT_EQ(find<QLineEdit>("edtArchiwizacjaDropbox")->text(),
              env.path(QStringLiteral("Dropbox/")));
    // The cloud folder that was never ticked stays disabled, so the stored state belongs to one
    // service and does not open the others.
    EXPECT_FALSE(find<QLineEdit>("edtArchiwizacjaGoogle")->isEnabled());
    EXPECT_TRUE(find<QRadioButton>("rgArchiwizacjaChmura1")->isChecked());
    EXPECT_FALSE(find<QCheckBox>("checkKolorPodswietlenia")->isChecked());
    EXPECT_FALSE(colors->isEnabled());
    EXPECT_EQ(find<QComboBox>("cbbColorPicker")->currentText(), QStringLiteral("lila"));
    EXPECT_EQ(colors->color(), colors->colorFromName(QStringLiteral("lila")));
    EXPECT_FALSE(find<QCheckBox>("checkKolorujFaktury")->isChecked());
    EXPECT_FALSE(sortColorRows());
    EXPECT_TRUE(find<QCheckBox>("chkAktualizacja")->isChecked());
    EXPECT_TRUE(find<QCheckBox>("chkKursy")->isChecked());
    EXPECT_TRUE(find<QCheckBox>("checkDrukujWalutowePLN")->isChecked());
    EXPECT_TRUE(form->issuingItems()->getCurrency().convert());
    EXPECT_EQ(find<QComboBox>("cbbVatRate")->findText(QStringLiteral("4,8")), -1);
}

TEST_F(SettingsWindowTest, TheBillsEditionShowsItsOwnCaptionsAndKeepsTheSwiftChoiceItWasGiven)
{
    start(iniPath());
    EXPECT_EQ(find<QCheckBox>("checkDrukujOpisTowaru")->text(),
              QStringLiteral("drukuj opis towaru na rachunkach"));
    EXPECT_EQ(find<QLabel>("lblCzcionka")->text(), QStringLiteral("Rozmiar czcionki na rachunku"));
    EXPECT_EQ(find<QLabel>("lblStylNaglowka")->text(), QStringLiteral("Styl nagłówka rachunku"));
    // Bills know no VAT rate, balance, SWIFT or currency options.
    for (const char *name : {"lblDomyslnyVat", "cbbVatRate", "btnConfigVatRate",
                             "chbPodatekOdWartoscDodanej", "checkSaldo", "checkSwift",
                             "checkDrukujWalutowePLN", "checkZaplacona", "checkExtraKolumny",
                             "checkNettoPrzedRabatem"})
        EXPECT_FALSE(find<QWidget>(name)->isVisible()) << name;
    EXPECT_TRUE(find<QCheckBox>("checkGradient")->isVisible());
    // SWIFT is printed on bills unless the file says otherwise.
    EXPECT_TRUE(getPrintSettings()->swift);
    EXPECT_TRUE(form->close());
    EXPECT_EQ(iniValue("Admin", "swift"), QStringLiteral("1"));
    form.reset();

    // The user's own choice survives the starts and closes that follow.
    ini->setBool(QStringLiteral("Admin"), QStringLiteral("swift"), false);
    // The first pass shows that the stored "0" is loaded instead of the edition's default, the
    // second that closing wrote it back unchanged.
    for (int run = 0; run < 2; ++run) {
        // The flag lives outside the window, so it is reset before each start and has to come from
        // the file.
        resetPrintSettings();
        start(iniPath());
        EXPECT_FALSE(getPrintSettings()->swift) << run;
        EXPECT_TRUE(form->close());
        EXPECT_EQ(iniValue("Admin", "swift"), QStringLiteral("0")) << run;
        form.reset();
    }

    // The invoicing edition keeps the window's own captions and boxes.
    resetPrintSettings();
    // A different ini file, so that the SWIFT choice stored for the bills edition cannot leak into
    // this start.
    start(env.path(QStringLiteral("Brindel.ini")), 0);
    EXPECT_EQ(find<QCheckBox>("checkDrukujOpisTowaru")->text(),
              QStringLiteral("drukuj opis towaru na dokumentach"));
    EXPECT_EQ(find<QLabel>("lblCzcionka")->text(), QStringLiteral("Rozmiar czcionki na fakturze"));
    EXPECT_TRUE(find<QCheckBox>("checkSwift")->isVisible());
    EXPECT_TRUE(find<QComboBox>("cbbVatRate")->isVisible());
    EXPECT_FALSE(getPrintSettings()->swift);
}

TEST_F(SettingsWindowTest, AStoredEmptyBackupFolderStaysEmptyAndOtherEditionsReadTheirVatRate)
{
    ini = std::make_unique<IniFile>(iniPath(), &log);
    // An empty value is stored, not left out. A missing key gives the data folder on a first
    // start, while an empty one is taken as the user's choice.
    ini->setString(QStringLiteral("Admin"), QStringLiteral("sciezka"), QString());
    ini->setString(QStringLiteral("Admin"), QStringLiteral("DomyslnyVatWart"),
                   QStringLiteral("8"));
    ini->setString(QStringLiteral("Main"), QStringLiteral("PodswietlenieKolor"),
                   QStringLiteral("fioletowy"));
    // Drops this IniFile object; start() opens the same path with its own.
    ini.reset();
    start(iniPath());
    EXPECT_EQ(find<QLineEdit>("edtArchiwizacja")->text(), QString());
    // Bills stay at "0" whatever the file says.
    EXPECT_EQ(find<QComboBox>("cbbVatRate")->currentText(), QStringLiteral("0"));
    // A colour name that is not offered chooses nothing.
    EXPECT_EQ(find<QComboBox>("cbbColorPicker")->currentIndex(), -1);
    form.reset();

    // The window was dropped without closing, so the file still holds the "8" that the bills
    // edition ignored. A controller set to edition 0 reads that rate from it. It gets no password,
    // as load() is all that is used.
    SettingsTabController controller(&settings, nullptr, QStringLiteral("/dane/"));
    controller.setEdition(0);
    IniFile file(iniPath(), &log);
    EXPECT_EQ(controller.load(file).vatRate, QStringLiteral("8"));
    EXPECT_EQ(controller.load(file).backupFolder, QString());
    file.setString(QStringLiteral("Admin"), QStringLiteral("sciezka"), QStringLiteral("x"));
    // The folder comes back exactly as stored, with no slash added.
    EXPECT_EQ(controller.load(file).backupFolder, QStringLiteral("x"));
}

TEST_F(ColumnLayoutTest, TheRegisterGridsKeepTheirArrangementToo)
{
    start(iniPath());
    auto *goods = find<QTableView>("DBGrid_Towary");
    auto *bills = find<QTableView>("dbgrdFaktury0");
    auto *purchasers = find<QTableView>("DBGrid_Kontrahenci");
    // Dragging a column title moves the column.
    QHeaderView *goodsHeader = goods->horizontalHeader();
    EXPECT_TRUE(goodsHeader->sectionsMovable());
    QTabBar *tabs = form->mainPages()->tabBar();
    // The goods page has to be in front before the mouse events, as they need a visible header
    // with its final geometry.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(PageTowary).center());
    const int nameColumn = 1;
    // The press lands ten pixels inside the section. Nearer to its edge the header would start to
    // resize the column instead of moving it.
    const QPoint from(goodsHeader->sectionViewportPosition(nameColumn) + 10,
                      goodsHeader->height() / 2);
    QTest::mousePress(goodsHeader->viewport(), Qt::LeftButton, {}, from);
    // The pointer travels in steps of ten pixels, as a real drag does: the header needs move
    // events beyond the drag distance to start moving, and later ones to find the drop position.
    for (int x = from.x(); x >= 2; x -= 10)
        QTest::mouseMove(goodsHeader->viewport(), QPoint(x, from.y()));
    QTest::mouseRelease(goodsHeader->viewport(), Qt::LeftButton, {}, QPoint(2, from.y()));
    ASSERT_EQ(goodsHeader->visualIndex(nameColumn), 0);
    goodsHeader->resizeSection(nameColumn, 250);
    bills->horizontalHeader()->resizeSection(0, 140);
    purchasers->horizontalHeader()->moveSection(2, 0);
    EXPECT_TRUE(form->close());
    // A layout is written for each of these grids, even for one that was not touched in this run.
    for (const char *file : {"Towary2.col", "Faktury.col", "Kontrahenci.col", "Sprzedawcy.col"})
        EXPECT_TRUE(QFile::exists(configuration->columnsFolder() + QLatin1String(file))) << file;
    form.reset();

    start(iniPath());
    // The earlier pointers died with the first window, so the grids are looked up again.
    goods = find<QTableView>("DBGrid_Towary");
    EXPECT_EQ(goods->horizontalHeader()->visualIndex(nameColumn), 0);
    EXPECT_EQ(goods->horizontalHeader()->sectionSize(nameColumn), 250);
    // The bills edition's captions and hidden columns of the goods grid stay its own.
    EXPECT_TRUE(goods->isColumnHidden(2));
    EXPECT_EQ(find<QTableView>("dbgrdFaktury0")->horizontalHeader()->sectionSize(0), 140);
    EXPECT_EQ(find<QTableView>("DBGrid_Kontrahenci")->horizontalHeader()->visualIndex(2), 0);
    EXPECT_FALSE(find<QTableView>("DBGrid_Kontrahenci")->isColumnHidden(2));
}

TEST_F(SettingsWindowTest, CopiesAndTheProductLineComeFromTheIniFileAtStart)
{
    start(iniPath());
    // A first start prints two copies and carries the product line.
    auto *copies = find<QComboBox>("cbbWystawPrintCopy");
    EXPECT_EQ(copies->currentText(), QStringLiteral("2"));
    EXPECT_EQ(settings.getCopies(), 2);
    EXPECT_EQ(settings.getProgramLine(),
              configuration->displayName() + QStringLiteral(" • ") + configuration->homePage());
    QTabBar *tabs = form->mainPages()->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(PageWystaw).center());
    copies->setFocus();
    // The box has its own line edit; its text is selected so that the typed 3 replaces the 2
    // instead of making 23, and Return confirms it.
    copies->lineEdit()->selectAll();
    QTest::keyClicks(copies, QStringLiteral("3"));
    QTest::keyClick(copies, Qt::Key_Return);
    EXPECT_TRUE(form->close());
    EXPECT_EQ(iniValue("Main", "IloscKopii2013"), QStringLiteral("3"));
    EXPECT_EQ(iniValue("Admin", "Drukarka"), QStringLiteral("0"));
    form.reset();

    // A printer index beyond the installed printers and no product line wanted.
    ini->setInt(QStringLiteral("Admin"), QStringLiteral("Drukarka"), 99);
    ini->setBool(QStringLiteral("Admin"), QStringLiteral("SelvantorWydruk"), false);
    start(iniPath());
    EXPECT_EQ(find<QComboBox>("cbbWystawPrintCopy")->currentText(), QStringLiteral("3"));
    EXPECT_EQ(settings.getCopies(), 3);
    EXPECT_EQ(settings.getProgramLine(), QString());
    auto *printer = find<QComboBox>("cbbDrukarka");
    // The result depends on the machine: an index of 99 falls back to the first printer, or to -1
    // where none is installed. The print settings then hold an empty name, the same as the list's
    // current text.
    EXPECT_EQ(printer->currentIndex(), printer->count() > 0 ? 0 : -1);
    EXPECT_EQ(settings.getPrinter(), printer->currentText());
}

TEST_F(SettingsWindowTest, TheServiceEditionsFilterTheirFourKindsAndKeepTheStoredKindFilter)
{
    ini = std::make_unique<IniFile>(iniPath(), &log);
    // The kind filter is stored before the window exists. Kind 0 is the first of the four entries,
    // "faktura", so both the tick and the selection can be checked after the start.
    ini->setBool(QStringLiteral("Filtruj_0"), QStringLiteral("checkRodzaj"), true);
    ini->setInt(QStringLiteral("Filtruj_0"), QStringLiteral("rodzaj"), 0);
    ini.reset();
    start(iniPath(), 2);
    auto *kinds = find<QComboBox>("cbbRodzaj0");
    ASSERT_EQ(kinds->count(), 4);
    EXPECT_EQ(kinds->itemText(2), QStringLiteral("faktura wewnętrzna"));
    EXPECT_EQ(kinds->currentText(), QStringLiteral("faktura"));
    EXPECT_TRUE(find<QCheckBox>("checkRodzaj0")->isChecked());
    EXPECT_NE(find<QGroupBox>("grpFiltruj0")->title(), QStringLiteral("      Filtruj rachunki"));
}

// The registers beside the basic one show their stored filters after a restart, each
// with its stored period and dates, and keep their column arrangement.
TEST_F(ColumnLayoutTest, TheOtherRegistersKeepTheirFiltersAndColumnsAfterARestart)
{
    {
        // A separate IniFile writes the filters and goes out of scope before start() opens the
        // same path.
        IniFile stored(iniPath(), nullptr);
        const struct
        {
            const char *section;
            bool unpaid;
        } lists[] = {{"Filtruj_2", true}, {"Filtruj_3", false}, {"Filtruj_4", false},
                     {"Filtruj_8", false}};
        for (const auto &list : lists) {
            const QString section = QLatin1String(list.section);
            stored.setBool(section, QStringLiteral("checkFiltruj"), true);
            // With period 0 the stored dates are shown as they are. A period such as the current
            // week would work out its own dates and hide the stored ones.
            stored.setInt(section, QStringLiteral("okres"), 0);
            stored.setDate(section, QStringLiteral("dataOd"), QDate(2016, 5, 2));
            stored.setDate(section, QStringLiteral("dataDo"), QDate(2016, 5, 20));
            stored.setBool(section, QStringLiteral("checkNiezaplacone"), list.unpaid);
        }
    }
    start(iniPath());
    // The names follow no single scheme: the filter stored under Filtruj_8 shows up in the
    // controls ending in 20, and that register's period list is called cbbOkres20 instead of
    // cbbPeriod.
    const struct
    {
        const char *filter, *period, *from, *to;
    } controls[] = {{"checkFiltruj2", "cbbPeriod2", "sortDateOd2", "sortDateDo2"},
                    {"checkFiltruj3", "cbbPeriod3", "sortDateOd3", "sortDateDo3"},
                    {"checkFiltruj4", "cbbPeriod4", "sortDateOd4", "sortDateDo4"},
                    {"checkFiltruj20", "cbbOkres20", "sortDateOd20", "sortDateDo20"}};
    for (const auto &control : controls) {
        SCOPED_TRACE(control.filter);
        EXPECT_TRUE(find<QCheckBox>(control.filter)->isChecked());
        EXPECT_EQ(find<QComboBox>(control.period)->currentIndex(), 0);
        EXPECT_EQ(find<QDateEdit>(control.from)->date(), QDate(2016, 5, 2));
        EXPECT_EQ(find<QDateEdit>(control.to)->date(), QDate(2016, 5, 20));
        EXPECT_TRUE(find<QDateEdit>(control.from)->isEnabled());
    }
    // One list is stored with the unpaid box on and another with it off, so a value taken from the
    // wrong section would show.
    EXPECT_TRUE(find<QCheckBox>("checkNiezaplacone2")->isChecked());
    EXPECT_FALSE(find<QCheckBox>("checkNiezaplacone3")->isChecked());

    // Widths set by the user come back with the next start.
    const char *const grids[] = {"dbgrdFaktury1", "dbgrdFaktury4", "dbgrdArchiwum20"};
    for (const char *name : grids)
        find<QTableView>(name)->horizontalHeader()->resizeSection(0, 171);
    EXPECT_TRUE(form->close());
    for (const char *file : {"ProForma.col", "Zakupowa.col", "Korygujace.col", "Zlecenia.col"})
        EXPECT_TRUE(QFile::exists(configuration->columnsFolder() + QLatin1String(file))) << file;
    form.reset();
    // Empties the filter state in memory, so the tick checked after this start has to come from
    // the file.
    sortReset();
    start(iniPath());
    for (const char *name : grids)
        EXPECT_EQ(find<QTableView>(name)->horizontalHeader()->sectionSize(0), 171) << name;
    EXPECT_TRUE(find<QCheckBox>("checkFiltruj20")->isChecked());
    // A reload of the list keeps the arrangement.
    find<QCheckBox>("checkFiltruj20")->click();
    EXPECT_EQ(find<QTableView>("dbgrdArchiwum20")->horizontalHeader()->sectionSize(0), 171);
}

TEST_F(SettingsWindowTest, TheMainWindowsFocusedFieldTakesTheHighlightColour)
{
    start(iniPath());
    auto *colors = dynamic_cast<Colors *>(getColors());
    ASSERT_NE(colors, nullptr);
    ASSERT_TRUE(colors->isEnabled());
    // Taken from the name of the default colour, so the test holds no colour value of its own.
    const QColor cream = colors->colorFromName(QStringLiteral("kremowy"));
    const auto showPage = [this](int index) {
        QTabBar *tabs = form->mainPages()->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
        ASSERT_EQ(form->mainPages()->currentIndex(), index);
    };
    showPage(PageWystaw);
    QLineEdit *number = find<QLineEdit>("edtWystawNumerDokumentu");
    QComboBox *purchaser = find<QComboBox>("cbbWystawNabywca");
    ASSERT_TRUE(number->isVisible());

    // Focus is given by mouse here and by setFocus() below, and leaves by Tab or by another field
    // taking it. The highlight has to follow in each case, and the window colour has to return.
    QTest::mouseClick(number, Qt::LeftButton);
    ASSERT_TRUE(number->hasFocus());
    EXPECT_EQ(number->palette().color(QPalette::Base), cream);
    QTest::keyClick(number, Qt::Key_Tab);
    EXPECT_EQ(number->palette().color(QPalette::Base), Colors::windowColor());

    purchaser->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(purchaser->palette().color(QPalette::Base), cream);
    number->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(purchaser->palette().color(QPalette::Base), Colors::windowColor());

    // Switched off on the settings page, a field keeps the window colour.
    showPage(PageUstawienia);
    // The switch works at once, without a restart: the field focused next has to keep the window
    // colour.
    click(find<QCheckBox>("checkKolorPodswietlenia"));
    ASSERT_FALSE(colors->isEnabled());
    showPage(PageWystaw);
    purchaser->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(purchaser->palette().color(QPalette::Base), Colors::windowColor());
}
