/*
 * Drives the main window with mouse clicks, combo box signals and typed cells, then compares the
 * issuing tab, the database tables, the presenter's messages and the printed PDF text. Goods-issue
 * notes are saved into ZBIORCZE and POZYCJE_ZBIORCZE, picked in their register, and merged back
 * into the issuing tab as an invoice or a bill, which is saved into FAKTURY. The packing-list
 * tests reopen the window as edition 1, save a bill and tick its lines in a separate window, which
 * marks WYDANO in WYST_POZYCJE. Order matters throughout: answers to questions are queued before
 * the click that asks them, and a document's number is read before it is saved.
 */
#include "issuingwindowfixture.h"
#include "gridnumbers.h"
#include "../printing/pdftext.h"

#include <auxdocs/ui/tformwydanie.h>
#include <documents/idocumentitems.h>
#include <issuing/controller/issuingactions.h>
#include <masterdata/towar.h>
#include <registers/registermodel.h>
#include <registers/registerstore.h>
#include <registers/ui/registergrid.h>

#include <QLabel>
#include <QPrinter>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>

#include <functional>

namespace {

// The window of the reduced edition (4), which issues goods-issue notes and
// bills, over two stock-kept goods: 10 mugs at 50,00 and 10 plates at 30,00,
// and a second purchaser "BETA".
class GoodsIssueWindowTest : public IssuingWindowTest
{
protected:
    // Goods and purchaser are stored before the window opens, so it starts over complete data. A
    // failed ASSERT here makes the framework skip the test body, while TearDown still runs.
    void SetUp() override
    {
        sortReset();
        prepareData();
        for (const auto &goods : {std::pair<const char *, double>{"KUBEK", 50},
                                  std::pair<const char *, double>{"TALERZ", 30}}) {
            // The 10 is the opening stock that the tests count down from: a note of 2 mugs leaves
            // 8, a note of 1 plate leaves 9. The price is passed twice, and both goods use their
            // ident as their name.
            towar ware(QLatin1String(goods.first), QLatin1String(goods.first), QString(),
                       QStringLiteral("szt."), QString(), QString(), 10, 0, goods.second,
                       goods.second, QStringLiteral("23"), QString(), 0, QString(), QString(),
                       false);
            ASSERT_TRUE(ware.save(towar()));
        }
        // The second purchaser is written straight into the table, since only its existence
        // matters and not how it was entered.
        QSqlQuery copy(data.module()->mainDatabase());
        ASSERT_TRUE(copy.exec(QStringLiteral(
            "INSERT INTO KONTRAHENCI (IDENT, FIRMA, NIP, USUNIETY) "
            "VALUES ('BETA', 'Beta S.A.', '526-000-12-46', 0)")))
            << copy.lastError().text().toStdString();
        // Tests of the bills edition call openWindow(1) on top of this one, over the same data.
        openWindow(4);
        towar::setWarehouseMode(true);
    }
    void TearDown() override
    {
        // The warehouse mode is static and outlives the fixture, so it is switched off here or
        // later tests in the same process would inherit it.
        towar::setWarehouseMode(false);
        IssuingWindowTest::TearDown();
    }

    // Changing the index from code does not emit textActivated, which Qt keeps for a user's
    // choice, so the signal is sent by hand. A kind missing from the list gives index -1; the
    // check of the header reports it if the kind was not taken over. A failed ASSERT leaves only
    // this helper, not the calling test.
    void chooseKind(const QString &kind)
    {
        QComboBox *kinds = find<QComboBox>("comboRodzaj");
        kinds->setCurrentIndex(kinds->findText(kind));
        emit kinds->textActivated(kind);
        ASSERT_EQ(form->issuingTab()->header().kind, kind);
    }
    // Only the signal is sent; the text shown in the box is not set here.
    void choosePurchaser(const char *ident)
    {
        emit find<QComboBox>("cbbWystawNabywca")->textActivated(QLatin1String(ident));
    }
    // The quantity goes into the last row, counted after the click, so this relies on a new line
    // being appended at the end of the grid.
    void addGoods(const char *ident, const char *quantity)
    {
        emit find<QComboBox>("cbbWystawTowary")->textActivated(QLatin1String(ident));
        find<QToolButton>("btnDodajTowar")->click();
        const int row = page->positionsGrid()->model()->rowCount() - 1;
        typeIntoCell(row, "ILOSC", QLatin1String(quantity));
    }
    // Saves a goods-issue note of one typed line for the purchaser; its number.
    QString saveNote(const char *purchaser, const QString &name, const char *quantity,
                     const char *price)
    {
        chooseKind(QStringLiteral("WZ"));
        choosePurchaser(purchaser);
        addLine(name, quantity, price);
        // Taken before the save, while the header still surely belongs to this note; the count
        // below confirms that the note was stored under it.
        const QString number = form->issuingTab()->header().number;
        press("btnZapisz");
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZBIORCZE WHERE NR_FAKTURY = ?"),
                        {number}),
                  1);
        return number;
    }
    // Clicks the middle of the tab through real mouse events, so a tab that cannot be clicked
    // fails here instead of being switched to from code.
    void clickTab(QTabWidget *tabs, int index)
    {
        QTabBar *bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        ASSERT_EQ(tabs->currentIndex(), index);
    }
    // Uses EXPECT for its own checks because ASSERT needs a function returning void. Tests call it
    // again after each merge or save, as those leave the issuing page in front.
    RegisterGrid *showGoodsIssueRegister()
    {
        clickTab(form->mainPages(), PageFaktury);
        QTabWidget *subTabs = find<QTabWidget>("ZakladkiArchiwum");
        EXPECT_TRUE(subTabs->isTabVisible(1));
        EXPECT_EQ(subTabs->tabText(1), QStringLiteral("Dokumenty WZ"));
        clickTab(subTabs, 1);
        return find<RegisterGrid>("dbgrdWZ");
    }
    // Selects the rows holding the numbers, the first one by a plain click.
    void selectNumbers(RegisterGrid *grid, const QStringList &numbers)
    {
        selectGridNumbers(grid, numbers);
    }
    void clickTool(const char *name) { QTest::mouseClick(find<QToolButton>(name), Qt::LeftButton); }
    // Reads the goods afresh from storage at each call. A failed load gives -1, which cannot be
    // mistaken for any stock the tests expect.
    double stock(const char *ident)
    {
        towar ware;
        return ware.load(QLatin1String(ident), false) ? ware.getStock() : -1;
    }
    // Gives each line as "LP NAZWA ILOSC" joined by a bar, so two lines read "1 KUBEK 2|2 TALERZ
    // 1". A note without lines gives an empty text, and a failed query gives "<failed>", so the
    // two cannot be confused.
    QString storedLines(const QString &number)
    {
        QSqlQuery query(data.module()->mainDatabase());
        query.prepare(QStringLiteral("SELECT LP, NAZWA, ILOSC FROM POZYCJE_ZBIORCZE WHERE "
                                     "NR_FAKTURY = ? ORDER BY LP"));
        query.addBindValue(number);
        QStringList rows;
        if (!query.exec())
            return QStringLiteral("<failed>");
        while (query.next())
            rows.append(QStringLiteral("%1 %2 %3").arg(query.value(0).toString(),
                                                       query.value(1).toString(),
                                                       query.value(2).toString()));
        return rows.join(QLatin1Char('|'));
    }
    // The issuing tab's lines as "name quantity".
    QStringList tabLines()
    {
        // Columns are looked up by field name, so the result does not depend on their order in the
        // grid. A name ending in a blank shows two blanks before its quantity.
        QAbstractItemModel *positions = page->positionsGrid()->model();
        const int name = positionColumnOf(QStringLiteral("NAZWA"));
        const int quantity = positionColumnOf(QStringLiteral("ILOSC"));
        QStringList lines;
        for (int row = 0; row < positions->rowCount(); ++row)
            lines.append(positions->index(row, name).data().toString() + QLatin1Char(' ')
                         + positions->index(row, quantity).data().toString());
        return lines;
    }
    // Adds up each column whose name starts with NR_ over all rows of NUMERACJE. Tests compare the
    // sum before and after a save to show that notes do not advance the numbering; a failed query
    // gives -1.
    int allCounters()
    {
        QSqlQuery query(data.module()->mainDatabase());
        if (!query.exec(QStringLiteral("SELECT * FROM NUMERACJE")))
            return -1;
        int sum = 0;
        while (query.next()) {
            const QSqlRecord record = query.record();
            for (int i = 0; i < record.count(); ++i) {
                if (record.fieldName(i).startsWith(QLatin1String("NR_")))
                    sum += record.value(i).toInt();
            }
        }
        return sum;
    }
};

} // namespace

// Follows one note through its first save, its reload from the register and a second save with a
// line removed. The stock must move at the first save only.
TEST_F(GoodsIssueWindowTest, NoteIsStoredInLineOrderTakesStockOnceAndIsOverwrittenInPlace)
{
    // The baseline is taken before anything is composed, so a counter moved by merely choosing the
    // kind would show up as well.
    const int counters = allCounters();
    chooseKind(QStringLiteral("WZ"));
    EXPECT_TRUE(find<QComboBox>("cbWydanie")->isVisible());
    choosePurchaser("ACME");
    addGoods("KUBEK", "2");
    addGoods("TALERZ", "1");
    const QString number = form->issuingTab()->header().number;
    ASSERT_FALSE(number.isEmpty());
    press("btnZapisz");

    // Besides the number, the row must carry the purchaser's ident, the type and the full heading,
    // so a note stored under a wrong kind would not be counted.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZBIORCZE WHERE NR_FAKTURY = ? AND "
                                   "ID_KONTRAHENTA = 'ACME' AND IRODZAJ = 1 AND "
                                   "NAGLOWEK = 'WZ (WYDANIE ZEWNĘTRZNE)'"),
                    {number}),
              1);
    EXPECT_EQ(storedLines(number), QStringLiteral("1 KUBEK 2|2 TALERZ 1"));
    EXPECT_EQ(stock("KUBEK"), 8);
    EXPECT_EQ(stock("TALERZ"), 9);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")), 0);
    EXPECT_EQ(allCounters(), counters);

    // Loaded back from its register and saved with one line less: the old
    // lines go first, the stock stays.
    RegisterGrid *grid = showGoodsIssueRegister();
    ASSERT_EQ(grid->model()->rowCount(), 1);
    selectNumbers(grid, {number});
    clickTool("btnWczytajFakture");
    ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
    EXPECT_EQ(find<QComboBox>("comboRodzaj")->currentText(), QStringLiteral("WZ"));
    EXPECT_EQ(shown("edtWystawNumerDokumentu"), number);
    EXPECT_EQ(tabLines(), (QStringList{QStringLiteral("KUBEK 2"), QStringLiteral("TALERZ 1")}));
    // Row 1 is the plates line. It has to be current before the delete button is clicked, and the
    // Yes is queued first because the question is asked during that click.
    page->positionsGrid()->setCurrentIndex(page->positionsGrid()->model()->index(1, 1));
    env.presenter().queueAnswer(MessageAnswer::Yes);
    find<QToolButton>("btnUsunPoz")->click();
    press("btnZapisz");
    // A single line with LP 1 shows that the old lines were replaced; had they been kept, the
    // plates would still be listed.
    EXPECT_EQ(storedLines(number), QStringLiteral("1 KUBEK 2"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZBIORCZE")), 1);
    EXPECT_EQ(stock("KUBEK"), 8);
    // The plates stay at 9 although their line is gone from the note: the second save neither
    // returns the removed piece nor takes the 2 mugs again.
    EXPECT_EQ(stock("TALERZ"), 9);
    EXPECT_EQ(allCounters(), counters);
}

// Three merges in one window: equal prices, different prices, different purchasers. Each starts
// with the result of the one before still in the tab, so leftovers would be noticed.
TEST_F(GoodsIssueWindowTest, InvoiceFromNotesMergesEqualGoodsAndRefusesTwoPurchasers)
{
    const QString first = saveNote("ACME", QStringLiteral("Śruba"), "10", "0,50");
    const QString second = saveNote("ACME", QStringLiteral("Śruba"), "5", "0,50");
    const QString dearer = saveNote("ACME", QStringLiteral("Śruba"), "5", "0,55");
    const QString other = saveNote("BETA", QStringLiteral("Śruba"), "1", "0,50");
    RegisterGrid *grid = showGoodsIssueRegister();
    ASSERT_EQ(grid->model()->rowCount(), 4);
    QToolButton *issueInvoice = find<QToolButton>("btnWystawFakture");
    ASSERT_TRUE(issueInvoice->isVisible());
    EXPECT_EQ(issueInvoice->toolTip(),
              QStringLiteral("Wystaw fakturę VAT z faktur zbiorczych oraz WZ dla wybranego "
                             "kontrahenta"));

    // Same goods at 0,50: one line of 15, a new invoice dated today.
    selectNumbers(grid, {first, second});
    QTest::mouseClick(issueInvoice, Qt::LeftButton);
    ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
    IssuingTabController *tab = form->issuingTab();
    // 10 and 5 pieces of the same name and price become one line of 15.
    EXPECT_EQ(tabLines(), QStringList{QStringLiteral("Śruba 15")});
    EXPECT_EQ(find<QComboBox>("comboRodzaj")->currentText(), QStringLiteral("faktura"));
    EXPECT_EQ(tab->parties().purchaser, QStringLiteral("ACME"));
    EXPECT_TRUE(tab->items().loadedFromDocuments());
    EXPECT_EQ(form->issuingActions()->mergedGoodsIssueNumbers(), (QStringList{first, second}));
    // 15 pieces at 0,50 make 7,50 net.
    EXPECT_EQ(shown("ED_Netto"), QStringLiteral("7,50"));

    // At 0,55 the goods stay apart.
    grid = showGoodsIssueRegister();
    selectNumbers(grid, {first, dearer});
    QTest::mouseClick(issueInvoice, Qt::LeftButton);
    EXPECT_EQ(tabLines(), (QStringList{QStringLiteral("Śruba 10"), QStringLiteral("Śruba 5")}));
    // The second run keeps only its own numbers.
    EXPECT_EQ(form->issuingActions()->mergedGoodsIssueNumbers(), (QStringList{first, dearer}));

    // Two purchasers: notice 37 and an empty tab.
    grid = showGoodsIssueRegister();
    selectNumbers(grid, {first, other});
    // Earlier messages are dropped so that the count of 1 below covers the refusal alone.
    env.presenter().clear();
    QTest::mouseClick(issueInvoice, Qt::LeftButton);
    ASSERT_EQ(env.presenter().count(), 1);
    EXPECT_EQ(env.presenter().last().text,
              QStringLiteral("Wybrano dokumenty wystawione dla różnych nabywców. Proszę wybrać "
                             "dokumenty dla tego samego nabywcy."));
    // The refusal stays on the register page. The lines and the note numbers of the previous merge
    // are cleared too, so a later save cannot act on notes that were not chosen.
    EXPECT_EQ(form->mainPages()->currentIndex(), PageFaktury);
    EXPECT_TRUE(tabLines().isEmpty());
    EXPECT_TRUE(form->issuingActions()->mergedGoodsIssueNumbers().isEmpty());
}

// Saves two bills from the same pair of notes, answering the question about deletion differently
// each time. A third note that is never selected guards against deleting too much.
TEST_F(GoodsIssueWindowTest, SavedBillFromNotesOffersToDeleteExactlyThoseNotes)
{
    const QString first = saveNote("ACME", QStringLiteral("Śruba"), "10", "0,50");
    const QString second = saveNote("ACME", QStringLiteral("Nakrętka"), "5", "0,20");
    const QString third = saveNote("ACME", QStringLiteral("Podkładka"), "3", "0,10");
    // No has to come first: it leaves both notes in place for the second round, whereas a Yes
    // would delete them and leave nothing to select.
    for (const MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Yes}) {
        RegisterGrid *grid = showGoodsIssueRegister();
        selectNumbers(grid, {first, second});
        QTest::mouseClick(find<QToolButton>("btnWystawFakture"), Qt::LeftButton);
        ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
        // The merge may propose another kind, so the bill is chosen before its number is read; the
        // number looked up in FAKTURY is then the bill's.
        chooseKind(QStringLiteral("rachunek"));
        const QString bill = form->issuingTab()->header().number;
        env.presenter().clear();
        env.presenter().queueAnswer(answer);
        press("btnZapisz");
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY WHERE NR_FAKTURY = ? AND "
                                       "RODZAJ = 4"),
                        {bill}),
                  1);
        // ASSERT rather than EXPECT, because taking the first request of an empty list would crash
        // the test.
        ASSERT_GE(env.presenter().count(), 1);
        EXPECT_EQ(env.presenter().requests().first().text,
                  QStringLiteral("Usunąć wczytane dokumenty o numerach:\n-  %1\n-  %2    ?")
                      .arg(first, second));
        // One value serves both tables because each note has exactly one line: after No, one
        // header and one line remain per note, after Yes none of either.
        const int left = answer == MessageAnswer::Yes ? 0 : 1;
        for (const QString &number : {first, second}) {
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZBIORCZE WHERE NR_FAKTURY = ?"),
                            {number}),
                      left);
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM POZYCJE_ZBIORCZE WHERE "
                                           "NR_FAKTURY = ?"),
                            {number}),
                      left);
        }
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZBIORCZE WHERE NR_FAKTURY = ?"),
                        {third}),
                  1);
    }
}

namespace {

// Runs check on the goods-issue window once the click opened it; check ends
// by closing it.
void whileGoodsIssueOpen(TFormMain *form, const std::function<void(TFormWydanie *)> &check)
{
    // The timer is set before the click because the check has to run while the click is still
    // being handled; callers read their results as soon as this function returns. With the form as
    // context, the timer does not fire once the form is gone.
    QTimer::singleShot(0, form, [form, check] {
        auto *window = form->findChild<TFormWydanie *>();
        // The window is found as a child of the form. A failed ASSERT leaves only this lambda, so
        // the check is then never run.
        ASSERT_NE(window, nullptr);
        check(window);
        // A failed ASSERT inside the check returns early and leaves the window open; closing it
        // here lets the click return instead of hanging the test. Checks that do not close the
        // window themselves rely on this too.
        if (window->isVisible())
            window->reject();
    });
    QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("btnWydanie")),
                      Qt::LeftButton);
}

} // namespace

// Opens the packing list of one bill three times: preview only, print of one line, and a look at
// what is left. WYDANO in the database is compared after each.
TEST_F(GoodsIssueWindowTest, PackingListOfABillMarksOnlyWhatAPrintIssued)
{
    openWindow(1);
    const QString printed = printIntoPdf();
    compose();
    const QString bill = form->issuingTab()->header().number;
    press("btnZapisz");
    clickTab(form->mainPages(), PageFaktury);
    auto *grid = find<RegisterGrid>("dbgrdFaktury0");
    selectNumbers(grid, {bill});
    auto *button = find<QPushButton>("btnWydanie");
    ASSERT_TRUE(button->isVisible());
    EXPECT_EQ(button->text(), QStringLiteral("Spec. towarowa"));
    // Queries the database at each call, so the same lambda shows the state after each of the
    // three openings.
    const auto issued = [this, &bill] {
        return count(QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE WHERE NR_FAKTURY = ? "
                                    "AND WYDANO = 1"),
                     {bill});
    };

    // Both lines offered ticked; a preview and closing mark nothing.
    const int previewsBefore = previews;
    whileGoodsIssueOpen(form.get(), [](TFormWydanie *window) {
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Specyfikacja towarowa"));
        EXPECT_EQ(window->cbbNaglowek->currentText(),
                  QStringLiteral("SPECYFIKACJA TOWAROWA (PACKLIST)"));
        EXPECT_EQ(window->edtFirmaNabywcy->text(), QStringLiteral("ACME Sp. z o.o."));
        // Nothing has been issued yet, so there are no hidden lines to show and the button is
        // absent.
        EXPECT_FALSE(window->btnPokazTowary->isVisible());
        QTableWidget *lines = window->dbgrdPozycjeWydanie;
        ASSERT_EQ(lines->rowCount(), 2);
        EXPECT_EQ(lines->item(0, 1)->text(), QStringLiteral("Usługa księgowa"));
        // Column 4 holds the tick that decides whether a line is issued; column 1 holds the name.
        EXPECT_EQ(lines->item(1, 4)->checkState(), Qt::Checked);
        QTest::mouseClick(window->btnPodglad, Qt::LeftButton);
        QTest::mouseClick(window->btnAnuluj, Qt::LeftButton);
    });
    EXPECT_EQ(previews, previewsBefore + 1);
    EXPECT_EQ(issued(), 0);

    // The second line unticked, a print marks the first only.
    whileGoodsIssueOpen(form.get(), [](TFormWydanie *window) {
        QTableWidget *lines = window->dbgrdPozycjeWydanie;
        lines->item(1, 4)->setCheckState(Qt::Unchecked);
        // Aims at the tick box at the left edge. The middle of a wide check box can lie beyond its
        // label, where Qt ignores the click.
        QTest::mouseClick(window->checkCeny, Qt::LeftButton, {},
                          QPoint(5, window->checkCeny->height() / 2));
        QTest::mouseClick(window->btnDrukuj, Qt::LeftButton);
        QTest::mouseClick(window->btnAnuluj, Qt::LeftButton);
    });
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE WHERE NR_FAKTURY = ? "
                                   "AND WYDANO = 1 AND LP = 1"),
                    {bill}),
              1);
    EXPECT_EQ(issued(), 1);
    const QString text = pdfText(printed);
    EXPECT_TRUE(text.contains(QStringLiteral("SPECYFIKACJA TOWAROWA (PACKLIST)")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Do faktury nr:"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Usługa księgowa")));
    // The unticked line must be missing from the paper as well, not just unmarked in the database;
    // the total below therefore counts the first line alone.
    EXPECT_FALSE(text.contains(QStringLiteral("Doradztwo podatkowe")));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Razem\\s+300,00"))))
        << text.toStdString();
    // The prices choice of that print is remembered.
    EXPECT_TRUE(ini->getBool(QStringLiteral("Wydanie"), QStringLiteral("ceny"), false));

    // Next time only the open line is offered; all lines on demand, the issued one unticked.
    whileGoodsIssueOpen(form.get(), [](TFormWydanie *window) {
        QTableWidget *lines = window->dbgrdPozycjeWydanie;
        ASSERT_EQ(lines->rowCount(), 1);
        EXPECT_EQ(lines->item(0, 1)->text(), QStringLiteral("Doradztwo podatkowe"));
        EXPECT_TRUE(window->lblWybraneTowary->isVisible());
        ASSERT_TRUE(window->btnPokazTowary->isVisible());
        EXPECT_TRUE(window->checkCeny->isChecked());
        // Showing the issued lines keeps the bill's order: the issued line returns to row 0 and
        // the open one moves from row 0 to row 1, still ticked.
        QTest::mouseClick(window->btnPokazTowary, Qt::LeftButton);
        EXPECT_EQ(window->btnPokazTowary->text(), QStringLiteral("Ukryj wydane towary"));
        ASSERT_EQ(lines->rowCount(), 2);
        EXPECT_EQ(lines->item(0, 4)->checkState(), Qt::Unchecked);
        EXPECT_EQ(lines->item(1, 4)->checkState(), Qt::Checked);
        // Leaves by the keyboard without printing, so the number of issued lines must stay at 1.
        QTest::keyClick(window, Qt::Key_Escape);
    });
    EXPECT_EQ(issued(), 1);
}

// Checks the field colour on focus, on losing focus and with the setting off.
TEST_F(GoodsIssueWindowTest, PackingListFieldsTakeTheHighlightColourWhileTheSettingIsOn)
{
    openWindow(1);
    auto *colours = dynamic_cast<Colors *>(getColors());
    ASSERT_NE(colours, nullptr);
    ASSERT_TRUE(colours->isEnabled());
    const QColor highlight = colours->color();
    // If both colours were equal, the comparisons below would pass without proving anything.
    ASSERT_NE(highlight, Colors::windowColor());
    compose();
    const QString bill = form->issuingTab()->header().number;
    press("btnZapisz");
    clickTab(form->mainPages(), PageFaktury);
    selectNumbers(find<RegisterGrid>("dbgrdFaktury0"), {bill});

    // Set inside the check, because a window that never opened would otherwise skip the colour
    // comparisons.
    bool opened = false;
    whileGoodsIssueOpen(form.get(), [&](TFormWydanie *window) {
        opened = true;
        // A widget gets the keyboard focus only in the active window, so the window is activated
        // before any field is focused.
        QApplication::setActiveWindow(window);
        window->cbbNaglowek->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(fieldColour(window->cbbNaglowek), highlight);
        // Moving the focus must do two things: colour the new field and give the old one its
        // window colour back.
        window->dtDataDoFaktury->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(fieldColour(window->cbbNaglowek), Colors::windowColor());
        EXPECT_EQ(fieldColour(window->dtDataDoFaktury), highlight);
        window->cbbNaglowek->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(fieldColour(window->dtDataDoFaktury), Colors::windowColor());
    });
    EXPECT_TRUE(opened);

    // Switched off on the settings page, a field keeps the window colour.
    switchHighlightOff();
    ASSERT_FALSE(colours->isEnabled());
    // Switching the setting off leads away from the register, so its page is brought back; the
    // bill is not selected again and the earlier selection has to hold.
    clickTab(form->mainPages(), PageFaktury);
    opened = false;
    whileGoodsIssueOpen(form.get(), [&](TFormWydanie *window) {
        opened = true;
        QApplication::setActiveWindow(window);
        window->cbbNaglowek->setFocus(Qt::TabFocusReason);
        // Makes sure the field really has the focus; without it the window colour would be
        // expected in any case.
        EXPECT_TRUE(window->cbbNaglowek->hasFocus());
        EXPECT_EQ(fieldColour(window->cbbNaglowek), Colors::windowColor());
    });
    EXPECT_TRUE(opened);
}

// The names differ only in the case of a letter or in a trailing blank, which shows how strictly
// lines are compared when notes are merged.
TEST_F(GoodsIssueWindowTest, OneNoteLoadsLineForLineAndOnlyExactlyEqualNamesMerge)
{
    chooseKind(QStringLiteral("WZ"));
    choosePurchaser("ACME");
    addLine(QStringLiteral("Śruba"), "2", "0,50");
    addLine(QStringLiteral("śruba"), "3", "0,50");
    addLine(QStringLiteral("Śruba"), "4", "0,50");
    const QString first = form->issuingTab()->header().number;
    press("btnZapisz");
    const QString second = saveNote("ACME", QStringLiteral("Śruba "), "1", "0,50");

    RegisterGrid *grid = showGoodsIssueRegister();
    selectNumbers(grid, {first});
    QTest::mouseClick(find<QToolButton>("btnWystawFakture"), Qt::LeftButton);
    // A single note is copied as it stands: its first and third lines have the same name and
    // price, yet stay apart.
    EXPECT_EQ(tabLines(), (QStringList{QStringLiteral("Śruba 2"), QStringLiteral("śruba 3"),
                                       QStringLiteral("Śruba 4")}));
    EXPECT_EQ(form->issuingActions()->mergedGoodsIssueNumbers(), QStringList{first});
    EXPECT_TRUE(form->issuingTab()->items().loadedFromDocuments());
    // The new document gets a number of its own and does not take over the note's.
    EXPECT_NE(form->issuingTab()->header().number, first);

    grid = showGoodsIssueRegister();
    selectNumbers(grid, {first, second});
    QTest::mouseClick(find<QToolButton>("btnWystawFakture"), Qt::LeftButton);
    // With two notes the equal lines merge, 2 + 4 = 6, at the place of the first one. The
    // lower-case name and the name with a trailing blank stay separate; the double blank in the
    // last text is the name's own plus the separator of tabLines.
    EXPECT_EQ(tabLines(), (QStringList{QStringLiteral("Śruba 6"), QStringLiteral("śruba 3"),
                                       QStringLiteral("Śruba  1")}));
}

// Pro formas merge like notes, but their numbers are not kept for deletion, so the save asks
// nothing.
TEST_F(GoodsIssueWindowTest, BillFromTwoProFormasMergesThemAndOffersNoDeletion)
{
    openWindow(1);
    QStringList proFormas;
    for (int i = 0; i < 2; ++i) {
        compose();
        // The box stays ticked for the next document.
        if (!find<QCheckBox>("checkProforma")->isChecked())
            QTest::mouseClick(find<QCheckBox>("checkProforma"), Qt::LeftButton);
        // Read after the box is ticked, so that it is the pro forma's number that is selected in
        // the register later.
        proFormas.append(form->issuingTab()->header().number);
        press("btnZapisz");
    }
    clickTab(form->mainPages(), PageFaktury);
    QTabWidget *subTabs = find<QTabWidget>("ZakladkiArchiwum");
    clickTab(subTabs, 2);
    // The bills edition has no goods-issue merge, only the pro-forma one.
    QToolButton *issueInvoice = find<QToolButton>("btnWystawFakture");
    ASSERT_TRUE(issueInvoice->isVisible());
    auto *grid = find<RegisterGrid>("dbgrdFaktury1");
    selectNumbers(grid, proFormas);
    QTest::mouseClick(issueInvoice, Qt::LeftButton);
    ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
    // Both pro formas hold the same two lines, so each quantity is doubled: 2 + 2 = 4 and 1 + 1 =
    // 2.
    EXPECT_EQ(tabLines(), (QStringList{QStringLiteral("Usługa księgowa 4"),
                                       QStringLiteral("Doradztwo podatkowe 2")}));
    // The box was left ticked by the pro formas; the merge has to untick it or the result would be
    // another pro forma.
    EXPECT_FALSE(find<QCheckBox>("checkProforma")->isChecked());
    EXPECT_EQ(find<QComboBox>("comboRodzaj")->currentText(), QStringLiteral("rachunek"));
    EXPECT_TRUE(form->issuingActions()->mergedGoodsIssueNumbers().isEmpty());
    env.presenter().clear();
    press("btnZapisz");
    EXPECT_EQ(env.presenter().count(), 0);
    // The bill is the only row in FAKTURY, and both pro formas remain in their own table.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY_PROFORMA")), 2);
}

// A packing list with prices of a bill of the gross basis states each line's gross unit
// price as the bill stored it, as typed (a line of no quantity keeping it), not the
// line's gross over its quantity, and no net unit price.
TEST_F(GoodsIssueWindowTest, PackingListPricesAreTheBillsStoredUnitPrices)
{
    openWindow(1);
    const QString printed = printIntoPdf();
    auto *basis = find<QComboBox>("Liczod");
    basis->setCurrentIndex(basis->findText(QStringLiteral("brutto")));
    emit basis->textActivated(QStringLiteral("brutto"));
    emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
    // A zero quantity leaves no unit price to work out by division, a fractional one exposes
    // rounding, and a negative one checks that the price keeps its sign.
    const struct
    {
        const char *name, *quantity, *price;
    } typed[] = {{"Serwis", "0", "1000"}, {"Klej", "1,5", "7,12345"}, {"Wkład", "-2,5", "12,34567"}};
    for (const auto &line : typed) {
        find<QToolButton>("btnDodajPoz")->click();
        const int row = page->positionsGrid()->model()->rowCount() - 1;
        // The names need UTF-8 because one holds a Polish letter; quantities and prices are plain
        // digits with a decimal comma.
        typeIntoCell(row, "NAZWA", QString::fromUtf8(line.name));
        typeIntoCell(row, "ILOSC", QLatin1String(line.quantity));
        typeIntoCell(row, "BRUTTO_JEDN", QLatin1String(line.price));
    }
    const QString bill = form->issuingTab()->header().number;
    press("btnZapisz");
    clickTab(form->mainPages(), PageFaktury);
    selectNumbers(find<RegisterGrid>("dbgrdFaktury0"), {bill});
    whileGoodsIssueOpen(form.get(), [](TFormWydanie *window) {
        // The choice of prices is remembered between openings, so the box is clicked only when it
        // is off; a blind click could switch the prices off.
        if (!window->checkCeny->isChecked())
            QTest::mouseClick(window->checkCeny, Qt::LeftButton, {},
                              QPoint(5, window->checkCeny->height() / 2));
        QTest::mouseClick(window->btnDrukuj, Qt::LeftButton);
        QTest::mouseClick(window->btnAnuluj, Qt::LeftButton);
    });
    const QString text = pdfText(printed);
    QSqlQuery stored(data.module()->mainDatabase());
    ASSERT_TRUE(stored.exec(QStringLiteral("SELECT NAZWA, NETTO_JEDN, BRUTTO_JEDN FROM "
                                           "WYST_POZYCJE WHERE NR_FAKTURY = '%1' ORDER BY LP")
                                    .arg(bill)));
    QStringList storedGross;
    while (stored.next()) {
        const QString name = stored.value(0).toString();
        // QString::number writes a decimal point whatever the locale, so it is turned into the
        // comma used on the printout: 12.34567 becomes 12,35.
        const QString gross = QString::number(stored.value(2).toDouble(), 'f', 2)
                                      .replace(QLatin1Char('.'), QLatin1Char(','));
        storedGross << gross;
        QStringList cells;
        for (const QString &row : text.split(QLatin1Char('\n'))) {
            // Cells of a printed row are separated by two or more blanks, so names and grouped
            // numbers with single blanks stay whole. If several rows hold the name, the last one
            // counts.
            if (row.contains(name))
                cells = row.trimmed().split(QRegularExpression(QStringLiteral("\\s{2,}")));
        }
        // The cells without their group blanks: 1 000,00 is 1000,00.
        cells.replaceInStrings(QRegularExpression(QStringLiteral("(\\d) (\\d)")),
                               QStringLiteral("\\1\\2"));
        // Dividing a line's rounded gross would give other figures: 1,5 at 7,12345 is 10,69, and
        // 10,69 / 1,5 is 7,13 instead of 7,12; for 2,5 at 12,34567 it would be 12,34 instead of
        // 12,35.
        EXPECT_TRUE(cells.contains(gross)) << name.toStdString() << " " << gross.toStdString()
                                           << "\n" << text.toStdString();
    }
    // The prices stored are those typed; the net ones, net over quantity, are not stated.
    EXPECT_EQ(storedGross.join(QLatin1Char(' ')), QStringLiteral("1000,00 7,12 12,35"));
    EXPECT_TRUE(text.contains(QStringLiteral("brutto"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("netto")));
}
