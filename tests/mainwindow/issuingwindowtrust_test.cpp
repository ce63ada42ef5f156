#include "issuingwindowfixture.h"

#include <issuing/controller/positionscolumns.h>
#include <mainwindow/ui/issuinglowerpages.h>

#include <masterdata/towar.h>
#include <platform/messagepresenter.h>
#include <support/imagecompare.h>

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QGroupBox>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>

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
            ASSERT_TRUE(ware.save(towar()));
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
    // How many presses of Tab take the focus to the target; -1 when it is never reached.
    int tabPressesTo(QWidget *target)
    {
        int presses = 0;
        while (presses < 80 && !inside(focused(), target)) {
            QTest::keyClick(focused(), Qt::Key_Tab);
            ++presses;
        }
        return target->hasFocus() ? presses : -1;
    }
    int storedBills() { return count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")); }
    QAbstractButton *exitButton() { return find<QAbstractButton>("btnWyjscie"); }
};

} // namespace

// A bill composed and saved without the mouse: the goods go in from their combo with
// Insert or Enter, each line's quantity open for typing; Ctrl+Tab leaves the grid at
// once, and Tab and Enter reach and press "Zapisz".
TEST_F(IssuingWindowTrustTest, ABillOfThreeLinesIsComposedAndSavedWithTheKeyboardAlone)
{
    chooseEntry("cbbWystawNabywca", QStringLiteral("ACME"));
    QTableView *grid = page->positionsGrid();
    const int quantity = positionColumnOf(QStringLiteral("ILOSC"));
    // Insert or Enter adds the line and opens its quantity; a typed one is taken.
    const struct
    {
        const char *ware;
        Qt::Key key;
        const char *quantity;
    } lines[] = {{"DOJAZD", Qt::Key_Insert, nullptr},
                 {"KONSULTACJA", Qt::Key_Return, "3"},
                 {"RAPORT", Qt::Key_Enter, nullptr}};
    int row = 0;
    for (const auto &line : lines) {
        chooseEntry("cbbWystawTowary", QLatin1String(line.ware));
        QTest::keyClick(focused(), line.key);
        ASSERT_EQ(grid->model()->rowCount(), row + 1) << line.ware;
        ASSERT_TRUE(inside(focused(), grid->viewport())) << line.ware;
        EXPECT_EQ(grid->currentIndex(), grid->model()->index(row, quantity));
        if (line.quantity) {
            QTest::keyClicks(focused(), QLatin1String(line.quantity));
            QTest::keyClick(focused(), Qt::Key_Return);
            QCoreApplication::processEvents();
            EXPECT_EQ(grid->model()->index(row, quantity).data().toString(),
                      QLatin1String(line.quantity));
        }
        ++row;
    }
    ASSERT_EQ(grid->model()->rowCount(), 3);
    if (grid->viewport()->isAncestorOf(focused()))
        QTest::keyClick(focused(), Qt::Key_Escape);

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

    // From the lines to "Zapisz" past the paid amount and "Nowy", not round the tab.
    QPushButton *save = find<QPushButton>("btnZapisz");
    const int presses = tabPressesTo(save);
    ASSERT_GE(presses, 0);
    EXPECT_LE(presses, 3);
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

// Goods taken from their combo with Enter, a quantity typed and Tab: the line has its
// value, so Tab leaves the grid and "Zapisz" is a few presses away, in the bills and the
// invoicing edition alike. A line still without a price keeps Tab inside for its price.
TEST_F(IssuingWindowTrustTest, TabFromTheQuantityOfACompleteLineLeavesTheGrid)
{
    // Goods as the goods editor stores them: each is its own package content.
    for (const auto &[ident, price] : {std::pair{"PROBKA", 0.0}, std::pair{"KAWA", 12.5}}) {
        const QString name = QString::fromLatin1(ident);
        towar ware(name, name, QString(), QStringLiteral("szt."), QString(), QString(), 0, 0,
                   price, price, QStringLiteral("0"), QString(), 0, name, QString(), false);
        ASSERT_TRUE(ware.save(towar()));
    }
    const int quantity = positionColumnOf(QStringLiteral("ILOSC"));
    for (const int edition : {1, 0}) {
        SCOPED_TRACE(edition);
        openWindow(edition);
        chooseEntry("cbbWystawNabywca", QStringLiteral("ACME"));
        QTableView *grid = page->positionsGrid();

        chooseEntry("cbbWystawTowary", QStringLiteral("KAWA"));
        QTest::keyClick(focused(), Qt::Key_Return);
        ASSERT_EQ(grid->currentIndex(), grid->model()->index(0, quantity));
        QTest::keyClicks(focused(), QStringLiteral("2"));
        QTest::keyClick(focused(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        EXPECT_FALSE(inside(focused(), grid)) << focused()->objectName().toStdString();
        EXPECT_EQ(grid->model()->index(0, quantity).data().toString(), QStringLiteral("2"));

        QPushButton *save = find<QPushButton>("btnZapisz");
        const int presses = tabPressesTo(save);
        ASSERT_GE(presses, 0);
        EXPECT_LE(presses, 3);
        const int before = count(QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE"));
        QTest::keyClick(save, Qt::Key_Return);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE")), before + 1);
        ASSERT_EQ(grid->model()->rowCount(), 0) << "the saved document's tab is cleared";

        chooseEntry("cbbWystawTowary", QStringLiteral("PROBKA"));
        QTest::keyClick(focused(), Qt::Key_Return);
        ASSERT_EQ(grid->currentIndex(), grid->model()->index(0, quantity));
        QTest::keyClicks(focused(), QStringLiteral("1"));
        QTest::keyClick(focused(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        EXPECT_TRUE(inside(focused(), grid)) << "the line still needs its price";
        EXPECT_GT(grid->currentIndex().column(), quantity);
    }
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

// A stored size no screen has, or one larger than the screen, opens the window whole on
// the screen, and closing writes back the size it had.
TEST_F(IssuingWindowTrustTest, AStoredSizeOpensTheWindowWholeOnTheScreen)
{
    const struct
    {
        const char *width, *height, *left;
        QSize expected; // empty: the largest that fits
    } cases[] = {
        {"999999999", "-3", "-50000", QSize(1036, 685)},
        {"5000", "3000", "0", QSize()},
        {"1200", "3000", "90000", QSize()},
    };
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(screen.size(), QSize(1600, 1000));
    for (const auto &stored : cases) {
        SCOPED_TRACE(std::string(stored.width) + "x" + stored.height);
        page = nullptr;
        form.reset();
        ini->setString(QStringLiteral("MainForm"), QStringLiteral("Width"),
                       QLatin1String(stored.width));
        ini->setString(QStringLiteral("MainForm"), QStringLiteral("Height"),
                       QLatin1String(stored.height));
        ini->setString(QStringLiteral("MainForm"), QStringLiteral("Left"),
                       QLatin1String(stored.left));
        form = std::make_unique<TFormMain>();
        form->init(configuration.get(), nullptr, nullptr, &log, mailService, ini.get(), colors,
                   &settings);
        form->initializeProgram();
        form->show();
        QCoreApplication::processEvents();
        const QRect frame = form->frameGeometry();
        EXPECT_TRUE(screen.contains(frame)) << frame.x() << "," << frame.y() << " "
                                            << frame.width() << "x" << frame.height();
        if (!stored.expected.isEmpty())
            EXPECT_EQ(form->size(), stored.expected);
        else
            EXPECT_GT(frame.height(), screen.height() - 20);
        const QSize shownSize = form->size();
        form->close();
        EXPECT_EQ(ini->getInt(QStringLiteral("MainForm"), QStringLiteral("Width"), 0),
                  shownSize.width());
        EXPECT_EQ(ini->getInt(QStringLiteral("MainForm"), QStringLiteral("Height"), 0),
                  shownSize.height());
    }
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

// A past issue date typed into the date field or picked from its calendar is shown and
// stored.
TEST_F(IssuingWindowTrustTest, APastIssueDateIsTypedOrPickedAndStored)
{
    auto *date = find<QDateEdit>("dtWystawDataWystawienia");
    const auto storedIssueDate = [this](const QString &number) {
        QSqlQuery query(data.module()->mainDatabase());
        query.prepare(QStringLiteral("SELECT DATA_WYST FROM FAKTURY WHERE NR_FAKTURY = ?"));
        query.addBindValue(number);
        return query.exec() && query.next() ? query.value(0).toDate() : QDate();
    };

    compose();
    date->setFocus(Qt::TabFocusReason);
    QTest::keyClick(date, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(date, QStringLiteral("2017-01-15"));
    QTest::keyClick(date, Qt::Key_Tab);
    EXPECT_EQ(date->date(), QDate(2017, 1, 15));
    EXPECT_EQ(form->issuingTab()->header().issueDate, QDate(2017, 1, 15));
    find<QCheckBox>("checkCzysc")->click();
    QString number = shown("edtWystawNumerDokumentu");
    press("btnZapisz");
    EXPECT_EQ(storedIssueDate(number), QDate(2017, 1, 15));
    EXPECT_EQ(date->date(), QDate(2017, 1, 15));

    // Picked: the calendar a month back, the same day.
    press("btnNowa");
    compose();
    QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(date->width() - 6, date->height() / 2));
    QWidget *popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    auto *calendar = popup->findChild<QCalendarWidget *>();
    ASSERT_NE(calendar, nullptr);
    QWidget *days = calendar->focusWidget() ? calendar->focusWidget() : calendar;
    QTest::keyClick(days, Qt::Key_PageUp);
    QTest::keyClick(days, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(date->date(), QDate(2016, 12, 31));
    EXPECT_EQ(form->issuingTab()->header().issueDate, QDate(2016, 12, 31));
    number = shown("edtWystawNumerDokumentu");
    press("btnZapisz");
    EXPECT_EQ(storedIssueDate(number), QDate(2016, 12, 31));
}

// A stored document without remarks shows an empty, unticked remarks box while it is
// loaded; "Nowy" brings back the user's own remarks.
TEST_F(IssuingWindowTrustTest, AStoredDocumentWithoutRemarksShowsNoneOfTheUsersOwn)
{
    compose();
    const QString number = shown("edtWystawNumerDokumentu");
    press("btnZapisz");
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY WHERE NR_FAKTURY = ? "
                                   "AND COALESCE(UWAGI, '') = ''"),
                    {number}),
              1);

    auto *remarks = find<QPlainTextEdit>("edtWystawUwagi");
    auto *print = find<QCheckBox>("checkUwagi");
    QTabWidget *lower = page->lowerPages();
    for (int index = 0; index < lower->count(); ++index) {
        if (lower->widget(index)->isAncestorOf(remarks))
            clickTab(lower, index);
    }
    ASSERT_TRUE(remarks->isVisible());
    if (!print->isChecked())
        QTest::mouseClick(print, Qt::LeftButton, {}, QPoint(4, print->height() / 2));
    ASSERT_TRUE(print->isChecked());
    remarks->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(remarks, QStringLiteral("Dziekujemy za zakupy"));
    print->setFocus(Qt::TabFocusReason);

    showPage(PageFaktury);
    showSubTab(0);
    auto *grid = find<QTableView>("dbgrdFaktury0");
    ASSERT_EQ(grid->model()->rowCount(), 1);
    clickRow(grid, 0);
    clickTool("btnWczytajFakture");
    ASSERT_EQ(shown("edtWystawNumerDokumentu"), number);
    EXPECT_EQ(remarks->toPlainText(), QString());
    EXPECT_FALSE(print->isChecked());

    press("btnNowa");
    EXPECT_EQ(remarks->toPlainText(), QStringLiteral("Dziekujemy za zakupy"));
    EXPECT_TRUE(print->isChecked());
}

// The bills edition speaks of bills on its settings page and offers no EU invoices'
// numbering in its numbering dialog.
TEST_F(IssuingWindowTrustTest, TheBillsEditionsWindowsSpeakOfBills)
{
    showPage(PageUstawienia);
    EXPECT_EQ(find<QGroupBox>("GroupBox6")->title(),
              QStringLiteral("Ustawienia wyglądu rachunków"));

    showPage(PageWystaw);
    QStringList offered;
    QTimer::singleShot(0, [&offered] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        for (QAbstractButton *box : dialog->findChildren<QAbstractButton *>()) {
            if (box->isVisible())
                offered << box->text();
        }
        dialog->close();
    });
    clickTool("btnEdytujNumeracjeWystaw");
    ASSERT_FALSE(offered.isEmpty());
    for (const QString &text : offered)
        EXPECT_FALSE(text.contains(QStringLiteral("unijn"))) << text.toStdString();
}

// The button with the focus is framed all round, not marked by a faint line.
TEST_F(IssuingWindowTrustTest, TheFocusedButtonIsClearlyFramed)
{
    QPushButton *save = find<QPushButton>("btnZapisz");
    find<QPushButton>("btnNowa")->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    const QImage plain = save->grab().toImage();
    save->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    const QImage framed = save->grab().toImage();
    EXPECT_GE(differingPixels(plain, framed), 2 * (plain.width() + plain.height()));
}
