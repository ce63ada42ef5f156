#include "issuingwindowfixture.h"

#include <masterdata/towar.h>
#include <platform/messagepresenter.h>

#include <QAbstractButton>
#include <QGroupBox>
#include <QHeaderView>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>

namespace {

// The issuing window of the bills edition with three goods in the register.
class IssuingWindowTrustTest : public IssuingWindowTest
{
protected:
    void SetUp() override
    {
        prepareData();
        for (const auto &[ident, price] : {std::pair{"KONSULTACJA", 200.0},
                                           std::pair{"DOJAZD", 40.0},
                                           std::pair{"RAPORT", 150.0}}) {
            const QString name = QString::fromLatin1(ident);
            towar ware(name, name, QString(),
                       QStringLiteral("szt."), QString(), QString(), 0, 0, price, price,
                       QStringLiteral("0"), QString(), 0, QString(), QString(), false);
            ASSERT_TRUE(ware.save());
        }
        openWindow(1);
    }

    static QWidget *focused() { return QApplication::focusWidget(); }
    static bool inside(QWidget *widget, QWidget *container)
    {
        return widget && (widget == container || container->isAncestorOf(widget));
    }
    // Presses the key on the focused control until the focus is in the target.
    bool tabTo(QWidget *target, int limit = 80)
    {
        for (int i = 0; i < limit && !inside(focused(), target); ++i)
            QTest::keyClick(focused(), Qt::Key_Tab);
        return inside(focused(), target);
    }
    int storedBills() { return count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")); }
    QAbstractButton *exitButton() { return find<QAbstractButton>("btnWyjscie"); }
};

} // namespace

// A bill composed and saved without the mouse: the goods go in from their combo with
// Insert, Ctrl+Tab leaves the grid at once, and Tab and Enter reach and press "Zapisz".
TEST_F(IssuingWindowTrustTest, ABillOfThreeLinesIsComposedAndSavedWithTheKeyboardAlone)
{
    chooseEntry("cbbWystawNabywca", QStringLiteral("ACME"));
    for (const char *ware : {"DOJAZD", "KONSULTACJA", "RAPORT"}) {
        chooseEntry("cbbWystawTowary", QLatin1String(ware));
        QTest::keyClick(focused(), Qt::Key_Insert);
    }
    QTableView *grid = page->positionsGrid();
    ASSERT_EQ(grid->model()->rowCount(), 3);

    ASSERT_TRUE(tabTo(grid));
    EXPECT_TRUE(grid->hasFocus());
    QTest::keyClick(focused(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_FALSE(inside(focused(), grid)) << focused()->objectName().toStdString();
    // Shift+Ctrl+Tab comes back over the grid from the control after it.
    QWidget *after = focused();
    ASSERT_TRUE(tabTo(grid));
    QTest::keyClick(focused(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(inside(focused(), grid));
    EXPECT_NE(focused(), after);

    // Into the grid again and out of it through an open cell editor.
    ASSERT_TRUE(tabTo(grid));
    QTest::keyClick(focused(), Qt::Key_F2);
    ASSERT_NE(focused(), grid);
    ASSERT_TRUE(inside(focused(), grid));
    QTest::keyClick(focused(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_FALSE(inside(focused(), grid));

    QPushButton *save = find<QPushButton>("btnZapisz");
    ASSERT_TRUE(tabTo(save));
    QTest::keyClick(save, Qt::Key_Return);
    EXPECT_EQ(storedBills(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE WHERE NR_FAKTURY = ?"),
                    {QStringLiteral("1/01/2017")}),
              3);
}

// Tab from the last cell of the last line leaves the grid too.
TEST_F(IssuingWindowTrustTest, TabFromTheLastCellLeavesTheGrid)
{
    compose();
    QTableView *grid = page->positionsGrid();
    int last = grid->model()->columnCount() - 1;
    while (last > 0 && grid->isColumnHidden(last))
        --last;
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(grid->model()->rowCount() - 1, last));
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_FALSE(inside(focused(), grid));
}

// Closing with a changed, unsaved bill asks first and does what the answer says;
// a saved bill closes without a question.
TEST_F(IssuingWindowTrustTest, ClosingAnUnsavedBillAsksWhetherToSaveIt)
{
    compose();
    press("btnZapisz");
    ASSERT_EQ(storedBills(), 1);
    env.presenter().clear();
    exitButton()->click();
    EXPECT_EQ(env.presenter().count(), 0);
    EXPECT_FALSE(form->isVisible());

    openWindow(1);
    compose();
    env.presenter().clear();
    env.presenter().queueAnswer(MessageAnswer::Cancel);
    exitButton()->click();
    ASSERT_EQ(env.presenter().count(), 1);
    EXPECT_EQ(env.presenter().last().buttons, MessageButtons::YesNoCancel);
    EXPECT_TRUE(env.presenter().last().text.contains(QStringLiteral("nie został zapisany")));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(page->positionsGrid()->model()->rowCount(), 2);
    EXPECT_EQ(storedBills(), 1);

    // The title bar's close button asks the same.
    env.presenter().queueAnswer(MessageAnswer::Yes);
    form->close();
    EXPECT_EQ(env.presenter().count(), 2);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(storedBills(), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE WHERE NR_FAKTURY = ?"),
                    {QStringLiteral("2/01/2017")}),
              2);

    openWindow(1);
    compose();
    env.presenter().queueAnswer(MessageAnswer::No);
    exitButton()->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(storedBills(), 2);
}

// "Odśwież po zapisie" off: the PDF after "Zapisz" is that of the saved bill; a change
// makes the next output a new bill.
TEST_F(IssuingWindowTrustTest, PdfRightAfterASaveWritesTheSavedBillAndIssuesNoOther)
{
    find<QCheckBox>("checkCzysc")->click();
    compose();
    press("btnZapisz");
    ASSERT_EQ(storedBills(), 1);
    EXPECT_EQ(form->issuingTab()->header().number, QStringLiteral("2/01/2017"));

    press("sbtnDrukujPDF");
    EXPECT_EQ(storedBills(), 1);
    EXPECT_EQ(QDir(env.root())
                      .entryList({QStringLiteral("Rachunek_1_01_2017*.pdf")}, QDir::Files)
                      .size(),
              1)
            << QDir(env.root()).entryList().join(' ').toStdString();
    EXPECT_EQ(form->issuingTab()->header().number, QStringLiteral("2/01/2017"));
    EXPECT_EQ(shown("edtWystawNumerDokumentu"), QStringLiteral("2/01/2017"));

    typeIntoCell(0, "ILOSC", QStringLiteral("3"));
    press("sbtnDrukujPDF");
    EXPECT_EQ(storedBills(), 2);
    EXPECT_EQ(QDir(env.root())
                      .entryList({QStringLiteral("Rachunek_2_01_2017*.pdf")}, QDir::Files)
                      .size(),
              1);
}

// "Wpłacono" shows the amount it took from an expression, and a click into it selects
// the text, so that typing replaces it.
TEST_F(IssuingWindowTrustTest, PaidFieldShowsTheValueOfTheExpression)
{
    compose();
    QLineEdit *paid = find<QLineEdit>("edtWystawWplacono");
    ASSERT_TRUE(paid->isVisible());
    QTest::mouseClick(paid, Qt::LeftButton, {}, paid->rect().center());
    QCoreApplication::processEvents();
    ASSERT_TRUE(paid->hasFocus());
    EXPECT_EQ(paid->selectedText(), paid->text());
    QTest::keyClicks(paid, QStringLiteral("12x3.5"));
    QTest::keyClick(paid, Qt::Key_Return);
    EXPECT_EQ(paid->text(), QStringLiteral("123,50"));
    EXPECT_EQ(form->issuingTab()->totals().paid, QStringLiteral("123,50"));
    EXPECT_EQ(shown("edtWystawPozostalo"), QStringLiteral("276,00"));
}

// A stored size no screen has opens the window whole on the screen.
TEST_F(IssuingWindowTrustTest, AHostileStoredSizeOpensTheWindowWholeOnTheScreen)
{
    page = nullptr;
    form.reset();
    ini->setString(QStringLiteral("MainForm"), QStringLiteral("Width"),
                   QStringLiteral("999999999"));
    ini->setString(QStringLiteral("MainForm"), QStringLiteral("Height"), QStringLiteral("-3"));
    ini->setString(QStringLiteral("MainForm"), QStringLiteral("Left"), QStringLiteral("-50000"));
    form = std::make_unique<TFormMain>();
    form->init(configuration.get(), nullptr, nullptr, &log, mailService, ini.get(), colors,
               &settings);
    form->initializeProgram();
    form->show();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The default size in place of the hostile one, its title bar on the screen.
    const QRect frame = form->frameGeometry();
    EXPECT_EQ(form->size(), QSize(1036, 685));
    EXPECT_GE(frame.left(), screen.left());
    EXPECT_GE(frame.top(), screen.top());
    EXPECT_GT(form->width(), 0);
}

// No page or sub-tab of the bills edition titles a column with the database's name of it.
TEST_F(IssuingWindowTrustTest, NoGridShowsARawColumnName)
{
    static const QRegularExpression raw(QStringLiteral("^[A-Z0-9]+(_[A-Z0-9]+)+$"));
    static const QStringList forbidden = {QStringLiteral("NETTO"), QStringLiteral("BRUTTO"),
                                          QStringLiteral("POZOSTALO"), QStringLiteral("ODSETKI"),
                                          QStringLiteral("WPLACONO"), QStringLiteral("ZAPLACONA"),
                                          QStringLiteral("Wplacono")};
    const auto checkShownGrids = [this](const QString &where) {
        for (QTableView *grid : form->findChildren<QTableView *>()) {
            if (!grid->isVisible() || !grid->model())
                continue;
            for (int column = 0; column < grid->model()->columnCount(); ++column) {
                if (grid->isColumnHidden(column))
                    continue;
                const QString title =
                        grid->model()->headerData(column, Qt::Horizontal).toString().trimmed();
                EXPECT_FALSE(raw.match(title).hasMatch() || forbidden.contains(title))
                        << where.toStdString() << " " << grid->objectName().toStdString()
                        << " column " << column << ": " << title.toStdString();
                // Not a word of the title is cut.
                const QFontMetrics metrics(grid->horizontalHeader()->font());
                for (const QString &word : title.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    EXPECT_GE(grid->columnWidth(column), metrics.horizontalAdvance(word))
                            << where.toStdString() << " " << grid->objectName().toStdString()
                            << ": " << title.toStdString();
            }
        }
    };
    QTabWidget *pages = form->mainPages();
    for (int index = 0; index < pages->count(); ++index) {
        if (!pages->isTabVisible(index) || !pages->isTabEnabled(index))
            continue;
        showPage(index);
        checkShownGrids(pages->tabText(index));
        if (index != PageFaktury)
            continue;
        QTabWidget *subTabs = find<QTabWidget>("ZakladkiArchiwum");
        for (int sub = 0; sub < subTabs->count(); ++sub) {
            if (!subTabs->isTabVisible(sub) || !subTabs->isTabEnabled(sub))
                continue;
            showSubTab(sub);
            checkShownGrids(subTabs->tabText(sub));
        }
    }
}

// At the default window size every settings group keeps the height its controls need;
// the page scrolls to the ones below, whose controls the keyboard then reaches.
TEST_F(IssuingWindowTrustTest, SettingsGroupsAreWholeAndReachableAtTheDefaultSize)
{
    openWindow(1, QSize(1036, 685));
    showPage(PageUstawienia);
    for (const char *name : {"rgWydrukNaPapierze", "grbStopka", "grbLokalizacjaPDF"}) {
        auto *group = find<QGroupBox>(name);
        EXPECT_GE(group->height(), group->minimumSizeHint().height()) << name;
    }
    auto *letterhead = find<QRadioButton>("rbPapierFirmowy");
    letterhead->setFocus(Qt::TabFocusReason);
    QTest::keyClick(letterhead, Qt::Key_Space);
    EXPECT_TRUE(letterhead->isChecked());
    EXPECT_TRUE(find<QLineEdit>("edtPaperMargin")->isEnabled());
    EXPECT_GT(find<QLineEdit>("edtPaperMargin")->height(), 0);
}

// A stored letterhead margin or header style the controls cannot hold gives their default.
TEST_F(IssuingWindowTrustTest, HostileSettingsValuesFallBackToTheirDefaults)
{
    ini->setString(QStringLiteral("Admin"), QStringLiteral("PapierFirmowy"), QStringLiteral("xyz"));
    ini->setString(QStringLiteral("Admin"), QStringLiteral("StylFaktury"), QStringLiteral("99"));
    ini->setString(QStringLiteral("Admin"), QStringLiteral("Rozmiar"), QStringLiteral("-4"));
    openWindow(1);
    EXPECT_EQ(shown("edtPaperMargin"), QStringLiteral("2,00"));
    EXPECT_EQ(find<QComboBox>("cbbStylNaglowkaDokumentu")->currentIndex(), 0);
    EXPECT_EQ(find<QComboBox>("cbbRozmiarCzcionki")->currentText(), QStringLiteral("9"));
}
