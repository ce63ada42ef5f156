/*
 * Opens the main window in several editions and checks which tabs, document kinds, columns and
 * buttons each one shows, and how focus, page history and typed text behave. Input goes through
 * the widgets, and the results are read from the widgets, the controller, the database or the text
 * of a printed PDF. Opening another edition replaces the form and page that the helpers work on,
 * so widgets are looked up again after it.
 */
#include "issuingwindowfixture.h"

#include <documents/documenttypes.h>
#include <documents/idocumentitems.h>
#include <issuing/controller/issuingkindpanel.h>
#include <mainwindow/ui/maintoolbar.h>
#include <documents/ui/tformnumeration.h>

#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QTabBar>
#include <QTimer>
#include <QDialog>

namespace {

// Adds to the issuing fixture the helpers for choosing kinds, changing pages, reading PDFs and
// locating the focus. They work on the window that is open at the time of the call.
class MainWindowLayoutTest : public IssuingWindowTest
{
protected:
    // Hidden tabs still count in the tab widget and keep their index, so the visible ones are
    // picked out by name.
    QStringList shownTabs() const
    {
        QStringList tabs;
        for (int index = 0; index < form->mainPages()->count(); ++index) {
            if (form->mainPages()->isTabVisible(index))
                tabs << form->mainPages()->tabText(index);
        }
        return tabs;
    }
    // Picks a kind from the closed kind combo with the arrow keys.
    void chooseKind(const QString &kind)
    {
        // Starts from the first entry and moves down until the text matches. The loop makes no
        // more steps than there are entries, so an unknown kind ends in the failed assertion and
        // not in an endless loop.
        QComboBox *combo = find<QComboBox>("comboRodzaj");
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < combo->count() && combo->currentText() != kind; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
        ASSERT_EQ(combo->currentText(), kind);
    }
    void clickTab(int index)
    {
        // The index counts hidden tabs too, so the page constants hold in every edition.
        QTabBar *bar = form->mainPages()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }
    void clickTool(const char *name)
    {
        QTest::mouseClick(form->toolbar()->button(name), Qt::LeftButton);
    }
    QString pdfText(const QString &path)
    {
        QProcess process;
        // The dash sends the text to standard output. The tool has to be installed: if it cannot
        // start, the result is an empty text and the counts made from it fail.
        process.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
        process.closeWriteChannel();
        process.waitForFinished(120000);
        return QString::fromUtf8(process.readAllStandardOutput());
    }
    // Types text with Polish letters, one key event per character.
    static void typeText(QWidget *widget, const QString &text)
    {
        // The character travels in the event's text and the key code stays unknown, because a text
        // field inserts the text. Press and release are sent directly to the widget, so the order
        // of the letters is kept.
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(widget, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(widget, &release);
        }
    }
    bool focusInGrid() const
    {
        QWidget *focus = QApplication::focusWidget();
        QTableView *grid = page->positionsGrid();
        // An open cell editor is a child of the grid and takes the focus from it, so it counts as
        // being inside the grid as well.
        return focus && (focus == grid || grid->isAncestorOf(focus));
    }
};

} // namespace

// Compares the starting edition with editions 4, 0 and 5. The tabs are compared as a whole list,
// so a tab too many or in the wrong place fails just as a missing one does.
TEST_F(MainWindowLayoutTest, EditionsShowTheirTabsKindsAndColumns)
{
    EXPECT_EQ(shownTabs(), (QStringList{"Wystaw", "Rachunki", "Sprzedawcy", "Nabywcy", "Towary",
                                        "Zlecenia", "Ustawienia"}));
    QComboBox *kind = find<QComboBox>("comboRodzaj");
    ASSERT_EQ(kind->count(), 2);
    EXPECT_EQ(kind->itemText(0), QStringLiteral("rachunek"));
    EXPECT_EQ(kind->itemText(1), QStringLiteral("zlecenie"));
    EXPECT_FALSE(find<QWidget>("Liczod")->isVisible());
    EXPECT_EQ(form->issuingTab()->calculationBasisText(), QStringLiteral("netto"));
    QTableView *grid = page->positionsGrid();
    // Columns are found by their field name, so the check does not depend on their order in the
    // grid.
    for (const char *field : {"VAT", "KWOTAVAT", "BRUTTO_JEDN", "BRUTTO", "KLASA", "KRAJ",
                              "KODTARYFY"})
        EXPECT_TRUE(grid->isColumnHidden(positionColumnOf(QLatin1String(field)))) << field;
    for (const char *field : {"NAZWA", "ILOSC", "NETTO_JEDN", "NETTO"})
        EXPECT_FALSE(grid->isColumnHidden(positionColumnOf(QLatin1String(field)))) << field;
    // The pop-up cannot bring the edition's hidden columns back.
    for (QAction *action : page->columnPopup()->actions()) {
        if (action->text() == QStringLiteral("Klasa")) {
            EXPECT_FALSE(action->isVisible());
        }
    }
    EXPECT_EQ(find<QGroupBox>("GroupBox5")->title(), QStringLiteral("      Uwagi na rachunkach"));
    EXPECT_FALSE(find<QWidget>("GroupBox9")->isVisible()) << "no tax book in this edition";

    // The combo and the grid found above belong to the first window. From here on each widget is
    // looked up in the window that has just been opened.
    openWindow(4);
    EXPECT_EQ(shownTabs(), (QStringList{"Wystaw", "Faktury", "Sprzedawcy", "Nabywcy", "Towary",
                                        "Ustawienia"}));
    EXPECT_EQ(find<QComboBox>("comboRodzaj")->count(), 7);
    // Editions 0 and 5 must look the same here; the number after each check tells which of the two
    // failed.
    for (int edition : {0, 5}) {
        openWindow(edition);
        EXPECT_EQ(shownTabs(), (QStringList{"Wystaw", "Faktury", "Sprzedawcy", "Nabywcy",
                                            "Towary", "Zlecenia", "Księga", "Ustawienia"}))
            << edition;
        EXPECT_EQ(find<QComboBox>("comboRodzaj")->count(), 13) << edition;
        EXPECT_TRUE(find<QWidget>("Liczod")->isVisible()) << edition;
        EXPECT_FALSE(page->positionsGrid()->isColumnHidden(positionColumnOf("BRUTTO")));
    }
}

// Moves one window through several kinds in a row, so that each change must also undo what the
// kind before it had switched off or renamed.
TEST_F(MainWindowLayoutTest, PurchaseInvoiceSwapsPartyCaptionsAndStopsOutput)
{
    openWindow(0);
    chooseKind(QStringLiteral("faktura zakupowa"));
    IssuingTabController *tab = form->issuingTab();
    EXPECT_EQ(tab->items().types().kind, 11);
    EXPECT_EQ(find<QLabel>("Label1")->text(), QStringLiteral("Nabywca"));
    EXPECT_EQ(find<QLabel>("Label2")->text(), QStringLiteral("Sprzedawca"));
    // A purchase invoice can be saved but not previewed, printed, made into a PDF or mailed.
    for (const char *button : {"btnPodglad", "btnDrukujSmall", "sbtnDrukujPDF", "sbtnMail"})
        EXPECT_FALSE(find<QPushButton>(button)->isEnabled()) << button;
    EXPECT_TRUE(find<QPushButton>("btnZapisz")->isEnabled());
    EXPECT_FALSE(find<QCheckBox>("checkOdbiorca")->isEnabled());

    // Leaving the purchase invoice puts the captions and the preview back. The export kind also
    // brings up its own lower page and the language choice.
    chooseKind(QStringLiteral("faktura eksport poza UE"));
    EXPECT_EQ(find<QLabel>("Label1")->text(), QStringLiteral("Sprzedawca"));
    EXPECT_TRUE(find<QPushButton>("btnPodglad")->isEnabled());
    QTabWidget *lower = find<QTabWidget>("PageControl2");
    EXPECT_EQ(lower->currentWidget()->objectName(), QStringLiteral("TabSheet20"));
    EXPECT_TRUE(lower->isTabVisible(1));
    EXPECT_TRUE(find<QComboBox>("ComboJezyk")->isVisible());

    chooseKind(QStringLiteral("faktura zagraniczna"));
    // This kind fixes the calculation to "netto" and locks the choice. The plain invoice below
    // unlocks it and returns to the summary page.
    EXPECT_FALSE(find<QComboBox>("Liczod")->isEnabled());
    EXPECT_EQ(find<QComboBox>("Liczod")->currentText(), QStringLiteral("netto"));
    EXPECT_TRUE(find<QComboBox>("cbbWystawRodzajGB")->isVisible());
    chooseKind(QStringLiteral("faktura"));
    EXPECT_TRUE(find<QComboBox>("Liczod")->isEnabled());
    EXPECT_EQ(lower->currentWidget()->objectName(), QStringLiteral("tsPodsumowanie"));

    // A kind the combo does not list leaves it empty and issues kind 0.
    tab->kindPanel().selectDocumentKind(QStringLiteral("xyz"));
    EXPECT_EQ(find<QComboBox>("comboRodzaj")->currentIndex(), -1);
    EXPECT_EQ(tab->items().types().kind, 0);
    // The name is given in capitals and still finds the entry, so letter case does not count when
    // a kind is selected by its text.
    tab->kindPanel().selectDocumentKind(QStringLiteral("FAKTURA ZAKUPOWA"));
    EXPECT_EQ(find<QComboBox>("comboRodzaj")->currentText(), QStringLiteral("faktura zakupowa"));
}

// The history starts with the issuing page, and the three clicks make it Wystaw, Nabywcy, Towary,
// Sprzedawcy. The buttons only move a position within these four entries.
TEST_F(MainWindowLayoutTest, BackAndForwardWalkThePagesShown)
{
    clickTab(PageNabywcy);
    clickTab(PageTowary);
    clickTab(PageSprzedawcy);
    ASSERT_EQ(form->mainPages()->currentIndex(), PageSprzedawcy);
    clickTool("btnMainBack");
    // From Sprzedawcy the first step leads to Towary and the second to Nabywcy.
    clickTool("btnMainBack");
    EXPECT_EQ(form->mainPages()->currentIndex(), PageNabywcy);
    // Before Nabywcy the window showed the issuing page it starts on.
    clickTool("btnMainBack");
    EXPECT_EQ(form->mainPages()->currentIndex(), PageWystaw);
    // One step more than the history holds: the window stays on its first page.
    clickTool("btnMainBack");
    EXPECT_EQ(form->mainPages()->currentIndex(), PageWystaw);
    // Three steps forward cross the whole history, from Wystaw to Sprzedawcy, and a fourth has
    // nowhere to go.
    clickTool("btnMainNext");
    clickTool("btnMainNext");
    clickTool("btnMainNext");
    EXPECT_EQ(form->mainPages()->currentIndex(), PageSprzedawcy);
    clickTool("btnMainNext");
    EXPECT_EQ(form->mainPages()->currentIndex(), PageSprzedawcy);
    EXPECT_EQ(form->tabHistory().size(), 4) << "going back and forth adds nothing";

    // Even numbers open Nabywcy and odd ones Towary, so each of the 11 clicks changes the page.
    // Four entries and 11 more would make 15, and the history keeps 10.
    for (int i = 0; i < 11; ++i)
        clickTab(i % 2 ? PageTowary : PageNabywcy);
    EXPECT_EQ(form->tabHistory().size(), 10);
    EXPECT_TRUE(form->toolbar()->button("btnMainNotes")->isEnabled());
    EXPECT_TRUE(form->toolbar()->button("btnWyjscie")->isEnabled());
}

// Follows two texts from their fields into the saved row and onto the paper. Both contain Polish
// letters, so a wrong encoding anywhere on the way would show.
TEST_F(MainWindowLayoutTest, RemarksAdditionalTextAndCopiesReachTheBillAndItsPrint)
{
    // Set up before the print button is pressed; the path is kept for reading the result at the
    // end.
    const QString printed = printIntoPdf();
    find<QCheckBox>("checkCzysc")->click();
    compose();

    QCheckBox *remarksOn = find<QCheckBox>("checkUwagi");
    // Clicks 5 pixels from the left edge at half height, which is where the box is drawn. The text
    // field beside it accepts typing only after that.
    QTest::mouseClick(remarksOn, Qt::LeftButton, {}, QPoint(5, remarksOn->height() / 2));
    ASSERT_TRUE(remarksOn->isChecked());
    QPlainTextEdit *remarks = find<QPlainTextEdit>("edtWystawUwagi");
    ASSERT_TRUE(remarks->isEnabled());
    remarks->setFocus();
    typeText(remarks, QStringLiteral("Płatne do końca miesiąca"));
    QCheckBox *additionalOn = find<QCheckBox>("chkDodatkowy");
    QTest::mouseClick(additionalOn, Qt::LeftButton, {}, QPoint(5, additionalOn->height() / 2));
    QPlainTextEdit *additional = find<QPlainTextEdit>("ED_Tekst");
    additional->setFocus();
    typeText(additional, QStringLiteral("Dziękujemy za zakupy"));
    QComboBox *copies = find<QComboBox>("cbbWystawPrintCopy");
    copies->setFocus();
    copies->lineEdit()->selectAll();
    QTest::keyClicks(copies, QStringLiteral("2"));
    // Typed text becomes a setting only when it is confirmed, so Enter has to come before the
    // check.
    QTest::keyClick(copies, Qt::Key_Return);
    EXPECT_EQ(settings.getCopies(), 2);

    // The save button is not pressed in this test: printing has to store the bill by itself, and
    // the query below finds it.
    press("btnDrukujSmall");
    QSqlQuery query(data.module()->mainDatabase());
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT UWAGI, DODATKOWYTEKST FROM FAKTURY")));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toString(), QStringLiteral("Płatne do końca miesiąca"));
    EXPECT_EQ(query.value(1).toString(), QStringLiteral("Dziękujemy za zakupy"));
    // Two copies: the printer gets every page twice.
    const QString text = pdfText(printed);
    EXPECT_EQ(text.count(QStringLiteral("Płatne do końca miesiąca")), 2) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("Dziękujemy za zakupy")), 2);

    // Typing 0 or letters as copies counts as one.
    copies->setFocus();
    copies->lineEdit()->selectAll();
    QTest::keyClicks(copies, QStringLiteral("x"));
    QTest::keyClick(copies, Qt::Key_Return);
    EXPECT_EQ(copies->currentText(), QStringLiteral("1"));
    EXPECT_EQ(settings.getCopies(), 1);
}

// Inside the grid Tab goes from cell to cell, but at the last cell, or with Shift at the first, it
// must let the focus out. Without this a keyboard user could not get past the grid.
TEST_F(MainWindowLayoutTest, TabAndShiftTabLeaveTheGrid)
{
    compose();
    QTableView *grid = page->positionsGrid();
    QAbstractItemModel *model = grid->model();
    const int opis = positionColumnOf("OPIS");
    grid->setFocus();
    grid->setCurrentIndex(model->index(0, 1));
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_TRUE(focusInGrid()) << "inside the grid Tab moves to the next cell";
    EXPECT_EQ(grid->currentIndex().column(), 2);

    // The last row and the OPIS column make the last cell Tab can reach, so the next step has to
    // leave the grid.
    grid->setCurrentIndex(model->index(model->rowCount() - 1, opis));
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_FALSE(focusInGrid());

    grid->setFocus();
    grid->setCurrentIndex(model->index(0, 0));
    QTest::keyClick(grid, Qt::Key_Backtab);
    EXPECT_FALSE(focusInGrid());

    // From an open cell editor as well.
    grid->setFocus();
    const QModelIndex last = model->index(model->rowCount() - 1, opis);
    grid->setCurrentIndex(last);
    grid->edit(last);
    // Once editing has begun the focus is in the editor, so the focus widget is the way to reach
    // it. The assertion makes sure that it belongs to the grid before a key is sent.
    QWidget *editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && grid->isAncestorOf(editor));
    QTest::keyClick(editor, Qt::Key_Tab);
    // Lets the events posted while the editor closes be handled before the focus is looked at.
    QCoreApplication::processEvents();
    EXPECT_FALSE(focusInGrid());
}

// Measures the window at its default size: the height by the rows that fit, the width by the words
// of the column titles. Pictures are saved only on request and are not compared with anything.
TEST_F(MainWindowLayoutTest, DefaultSizeShowsSevenRowsAndWholeTitles)
{
    openWindow(1, QSize(MainWindowController::defaultWidth, MainWindowController::defaultHeight));
    QTableView *grid = page->positionsGrid();
    // The layout has to settle first, or the heights and widths below would be those from before
    // the window took its size.
    QCoreApplication::processEvents();
    // Seven lines at the least: below the grid the signatures put their captions above
    // their fields at this width and take the height those need.
    const int rows = grid->viewport()->height() / grid->verticalHeader()->defaultSectionSize();
    EXPECT_GE(rows, 7);
    QHeaderView *header = grid->horizontalHeader();
    const QFontMetrics metrics(header->font());
    for (int column = 0; column < grid->model()->columnCount(); ++column) {
        if (grid->isColumnHidden(column))
            continue;
        // Every word of a title fits its column; longer titles wrap.
        const QString title = grid->model()->headerData(column, Qt::Horizontal).toString();
        // A title wraps only at its spaces, so each word is measured alone, with 6 pixels added
        // for the margins.
        for (const QString &word : title.split(QLatin1Char(' ')))
            EXPECT_LE(metrics.horizontalAdvance(word) + 6, header->sectionSize(column))
                << title.toStdString();
    }
    compose();
    // The composed bill already has two lines, so the added ones are named Pozycja 3, 4 and 5.
    for (int i = 0; i < 3; ++i)
        addLine(QStringLiteral("Pozycja %1").arg(i + 3), "1", "10");
    const QString folder = qEnvironmentVariable("KORTUM_SCREENSHOT_DIR");
    // Runs only when the environment variable names a folder. In an ordinary run the test ends
    // here.
    if (!folder.isEmpty()) {
        form->grab().save(QDir(folder).filePath(QStringLiteral("edition1-default.png")));
        chooseKind(QStringLiteral("zlecenie"));
        form->grab().save(QDir(folder).filePath(QStringLiteral("edition1-order.png")));
        chooseKind(QStringLiteral("rachunek"));
        form->resize(1366, 740);
        QCoreApplication::processEvents();
        form->grab().save(QDir(folder).filePath(QStringLiteral("edition1-1366.png")));
        openWindow(0, QSize(1366, 740));
        compose();
        for (int i = 0; i < 3; ++i)
            addLine(QStringLiteral("Pozycja %1").arg(i + 3), "1", "10");
        form->grab().save(QDir(folder).filePath(QStringLiteral("edition0-1366.png")));
    }
}

// A number typed by hand must survive a change of date until the refresh button asks for a
// proposal. A locked issue date must survive a new document until it is unlocked.
TEST_F(MainWindowLayoutTest, NumberButtonsAndTheIssueDateLock)
{
    IssuingTabController *tab = form->issuingTab();
    QLineEdit *number = find<QLineEdit>("edtWystawNumerDokumentu");
    number->setFocus();
    number->selectAll();
    QTest::keyClicks(number, QStringLiteral("R 7/2017"));
    // Leaving the field completes the entry, and from then on the number no longer counts as a
    // proposal.
    QTest::keyClick(number, Qt::Key_Tab);
    EXPECT_FALSE(tab->numberStillProposed());
    QDateEdit *issue = find<QDateEdit>("dtWystawDataWystawienia");
    issue->setDate(QDate(2017, 1, 20));
    EXPECT_EQ(number->text(), QStringLiteral("R 7/2017")) << "a typed number stays";
    QTest::mouseClick(find<QToolButton>("btnRefreshNumberWystaw"), Qt::LeftButton);
    EXPECT_EQ(number->text(), QStringLiteral("1/01/2017"));

    // Two buttons share one place and only one is visible. The one named for unlocking shows while
    // the date is free, and clicking it locks the date and brings up the other.
    QToolButton *unlocked = find<QToolButton>("btnUnlockDataWystawienia");
    QToolButton *locked = find<QToolButton>("btnLockDataWystawienia");
    EXPECT_TRUE(unlocked->isVisible());
    EXPECT_FALSE(locked->isVisible());
    QTest::mouseClick(unlocked, Qt::LeftButton);
    EXPECT_TRUE(locked->isVisible());
    EXPECT_FALSE(unlocked->isVisible());
    press("btnNowa");
    EXPECT_EQ(issue->date(), QDate(2017, 1, 20)) << "the locked issue date survives Nowy";
    QTest::mouseClick(locked, Qt::LeftButton);
    press("btnNowa");
    // With the lock off, a new document takes the current date again in place of the 20th.
    EXPECT_EQ(issue->date(), QDate(2017, 1, 31));

    // The numbering dialog of the chosen seller opens and closes again.
    QString opened;
    // Runs once inside the dialog's loop and does not try again. If another window or none is up,
    // the text stays empty and the last check fails.
    QTimer::singleShot(0, [&opened] {
        if (auto *dialog = dynamic_cast<TFormNumeration *>(QApplication::activeModalWidget())) {
            opened = QStringLiteral("TFormNumeration");
            dialog->reject();
        }
    });
    QTest::mouseClick(find<QToolButton>("btnEdytujNumeracjeWystaw"), Qt::LeftButton);
    EXPECT_EQ(opened, QStringLiteral("TFormNumeration"));
}

// A line with the rate "zw." opens the exemption page, and saving is refused while the basis on it
// is empty.
TEST_F(MainWindowLayoutTest, ExemptLineAsksForItsBasisOnTheExemptionPage)
{
    openWindow(0);
    // Sends the signal that a user's choice would send, without opening the list.
    emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
    addLine(QStringLiteral("Szkolenie"), "1", "100");
    typeIntoVatCell(0, QStringLiteral("zw."));
    // An assertion that fails in the typing helper leaves only that helper, so the test has to ask
    // before it goes on.
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(form->issuingTab()->cellText(0, positionColumnOf("VAT")), QStringLiteral("zw."));
    QTabWidget *lower = find<QTabWidget>("PageControl2");
    EXPECT_TRUE(lower->isTabVisible(LowerExemption));
    QCheckBox *shown = find<QCheckBox>("cbTaxExemptionVisibility");
    // Leaves the page and comes back, so that the box is checked after the page has been entered
    // anew.
    lower->setCurrentIndex(LowerSummary);
    lower->setCurrentIndex(LowerExemption);
    // A first start places the basis on the invoice.
    EXPECT_TRUE(shown->isChecked());
    EXPECT_TRUE(find<QPlainTextEdit>("edtTaxExemption")->isEnabled());
    // The test moves to the summary first. Ending on the exemption page then proves that the
    // refused save brought the user there.
    lower->setCurrentIndex(LowerSummary);
    press("btnZapisz");
    EXPECT_TRUE(env.presenter().requests().size() >= 1);
    EXPECT_EQ(env.presenter().requests().last().text,
              QStringLiteral("Wpisz podstawę do zwolnienia z VAT"));
    EXPECT_EQ(lower->currentIndex(), LowerExemption);
}
