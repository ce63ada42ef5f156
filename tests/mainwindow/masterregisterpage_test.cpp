/*
 * Drives the registers of sellers, purchasers and goods through the widgets of the main window and
 * checks what is left in the grids, the database, the ini file, the shown messages and the issuing
 * tab. A test opens a page, works on it with clicks, keys or direct widget calls, and compares
 * what it reads back. Handlers for dialogs are given to whenShown, and answers to questions are
 * queued in the presenter, before the action that needs them. The presenter collects messages, so
 * it is cleared ahead of steps whose messages are checked. One test also starts the window again
 * to see what was kept.
 */
#include "freshwindowfixture.h"
#include "../frame/qstringprinter.h"

#include <frame/ui/tformmemobox.h>

namespace {

using MasterRegisterPageTest = FreshWindowTest;

} // namespace

// Follows the whole path from an empty folder to a stored bill: parties and goods are added on
// their own pages, loaded into the issuing tab and saved from there. The test body inserts nothing
// with SQL, so the counts at the end depend on the pages and the tab working together.
TEST_F(MasterRegisterPageTest, AFreshFolderGetsASellerAPurchaserTwoGoodsAndASavedBill)
{
    MasterRegisterPage *sellers = open(PageSprzedawcy);
    // The page is dereferenced from here on, so a null result has to end the test at this point.
    ASSERT_NE(sellers, nullptr);
    addSeller(sellers, QStringLiteral("Moja firma"));
    EXPECT_EQ(sellers->grid->model()->rowCount(), 1);
    // The test adds just a seller, yet a numbering scheme must exist afterwards: the first seller
    // brings the row 'standard' with it.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM NUMERACJE "
                                   "WHERE ID_NUMERACJI = 'standard'")),
              1);

    MasterRegisterPage *purchasers = open(PageNabywcy);
    addPurchaser(purchasers, QStringLiteral("ACME"));
    EXPECT_EQ(purchasers->grid->model()->rowCount(), 1);

    MasterRegisterPage *goods = open(PageTowary);
    addGoods(goods, QStringLiteral("Audyt"), QStringLiteral("150"));
    addGoods(goods, QStringLiteral("Doradztwo"), QStringLiteral("99,5"));
    // An ASSERT, because rows 0 and 1 are both clicked further down and must exist.
    ASSERT_EQ(goods->grid->model()->rowCount(), 2);

    // The seller and the purchaser go to the issuing tab with Enter.
    sellers = open(PageSprzedawcy);
    clickRow(sellers->grid, 0);
    QTest::keyClick(sellers->grid, Qt::Key_Return);
    // Enter on a party's row also switches to the issuing page, which is why each register has to
    // be opened again before its next step. Loading goods behaves differently and stays on the
    // goods page.
    EXPECT_EQ(form->mainPages()->currentIndex(), PageWystaw);
    purchasers = open(PageNabywcy);
    clickRow(purchasers->grid, 0);
    QTest::keyClick(purchasers->grid, Qt::Key_Return);
    EXPECT_EQ(form->mainPages()->currentIndex(), PageWystaw);
    IssuingTabController *tab = form->issuingTab();
    EXPECT_EQ(tab->parties().vendor, QStringLiteral("Moja firma"));
    EXPECT_EQ(tab->parties().purchaser, QStringLiteral("ACME"));

    goods = open(PageTowary);
    clickRow(goods->grid, 0);
    // Control adds the row to the selection instead of replacing it, so the load button works on
    // both goods and gives two positions.
    clickRow(goods->grid, 1, Qt::ControlModifier);
    goods->btnLoad->click();
    ASSERT_EQ(tab->positions().rowCount(), 2);
    EXPECT_EQ(form->mainPages()->currentIndex(), PageTowary);

    open(PageWystaw);
    form->findChild<QPushButton *>(QStringLiteral("btnZapisz"))->click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY WHERE ID_SPRZEDAWCY = ? "
                                   "AND ID_KONTRAHENTA = ?"),
                    {QStringLiteral("Moja firma"), QStringLiteral("ACME")}),
              1);
    // The folder started empty and one bill was saved, so the count needs no filter: the two rows
    // are the lines of this bill.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE")), 2);
    // LIKE with a trailing % accepts further text after the goods' ident in the stored name. The
    // price must be the 150 typed for Audyt, not the 99,5 of the other line.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE WHERE NAZWA LIKE 'Audyt%' "
                                   "AND NETTO_JEDN = 150")),
              1);
}

// One delete over two sellers has two outcomes. Nowa has no bill, so its row is removed; Stara is
// named by a bill, so it is kept with USUNIETY = 1. The rest of the test follows Stara as a hidden
// seller: grey in the grid, absent from the issuing tab, refused when loaded, and finally shown
// again.
TEST_F(MasterRegisterPageTest, AMixedDeleteOfSellersDeletesTheUnusedAndGreysTheUsed)
{
    MasterRegisterPage *sellers = open(PageSprzedawcy);
    addSeller(sellers, QStringLiteral("Stara"));
    addSeller(sellers, QStringLiteral("Nowa"));
    // The bill refers to its seller by ident, and this one row is what makes Stara count as used.
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY) "
                                    "VALUES ('1/01/2017', 'Stara')")));
    // Space presses the button. The bill was written past the page, so the list is refreshed
    // before its rows are used.
    QTest::keyClick(sellers->btnRefresh, Qt::Key_Space);
    RegisterGrid *grid = sellers->grid;
    ASSERT_EQ(grid->model()->rowCount(), 2);
    clickRow(grid, 0);
    clickRow(grid, 1, Qt::ControlModifier);
    env.presenter().clear();
    // The question comes up while the Delete key is being handled, so its answer has to be waiting
    // already.
    env.presenter().queueAnswer(MessageAnswer::Yes);
    QTest::keyClick(grid, Qt::Key_Delete);

    EXPECT_TRUE(shown(75));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SPRZEDAWCY WHERE IDENT = 'Nowa'")), 0);
    // Here count returns the value of the selected column, not a number of rows: 1 means that the
    // seller is hidden, 0 that it is shown.
    EXPECT_EQ(count(QStringLiteral("SELECT USUNIETY FROM SPRZEDAWCY WHERE IDENT = 'Stara'")), 1);
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), QStringLiteral("Stara"));
    // The grey is the text colour of the row, read from the model through the foreground role
    // rather than from painted pixels.
    EXPECT_EQ(grid->model()->index(0, 1).data(Qt::ForegroundRole).value<QColor>(),
              QColor(128, 128, 128));
    // The hidden seller leaves the issuing tab's list.
    EXPECT_FALSE(form->issuingTab()->parties().vendorChoices.contains(QStringLiteral("Stara")));

    // A hidden seller cannot be loaded: message 57, and the page stays.
    env.presenter().clear();
    // After the delete, row 0 is Stara, the one seller left in the grid.
    clickRow(grid, 0);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_TRUE(shown(57));
    EXPECT_EQ(form->mainPages()->currentIndex(), PageSprzedawcy);

    // "Pokaż / ukryj sprzedawcę" brings it back into the issuing tab's list.
    sellers->btnShowHide->click();
    // The button flips the flag of the current row, here from 1 back to 0. Stara is still current
    // from the click above, so no new selection is needed.
    EXPECT_EQ(count(QStringLiteral("SELECT USUNIETY FROM SPRZEDAWCY WHERE IDENT = 'Stara'")), 0);
    EXPECT_TRUE(form->issuingTab()->parties().vendorChoices.contains(QStringLiteral("Stara")));
}

// The group filter matters for adding as well as for showing: a purchaser added while VIP is
// chosen gets a link in GRUPY_KONTR, and deleting the purchaser removes that link too. The
// filtered list goes from 0 rows, as Kowalski is not in the group, to 1 with Nowak and back to 0.
TEST_F(MasterRegisterPageTest, APurchaserAddedUnderTheVipFilterJoinsVipAndLeavesWithItsLinks)
{
    MasterRegisterPage *purchasers = open(PageNabywcy);
    addPurchaser(purchasers, QStringLiteral("Kowalski"));
    // The group is made in the group dialog the page opens.
    whenShown<TFormGroupAssign>([](TFormGroupAssign *groups) {
        // The second handler is set inside the first, before btnAddGroup is clicked, because that
        // click opens the group's own dialog on top of this one. Once it is accepted, the outer
        // dialog is closed with OK.
        whenShown<TFormGroupData>([](TFormGroupData *group) {
            group->edtIdent->setText(QStringLiteral("VIP"));
            group->btnOk->click();
        });
        groups->btnAddGroup->click();
        groups->btnOK->click();
    });
    purchasers->btnGroups->click();
    QComboBox *filter = purchasers->cbFilter;
    const int vip = filter->findText(QStringLiteral("VIP"));
    // findText gives -1 for a missing text and index 0 is the entry without a filter, so a group's
    // index has to be above 0.
    ASSERT_GT(vip, 0);
    filter->setCurrentIndex(vip);
    // Qt sends activated for a choice made by the user, not for setCurrentIndex, so the signal is
    // emitted by hand to make the page apply the filter.
    emit filter->activated(vip);
    EXPECT_EQ(purchasers->grid->model()->rowCount(), 0);

    addPurchaser(purchasers, QStringLiteral("Nowak"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GRUPY_KONTR WHERE ID_GRUPY = 'VIP' "
                                   "AND ID_KONTRAHENTA = 'Nowak'")),
              1);
    ASSERT_EQ(purchasers->grid->model()->rowCount(), 1);
    EXPECT_EQ(purchasers->grid->model()->index(0, 0).data().toString(), QStringLiteral("Nowak"));

    clickRow(purchasers->grid, 0);
    env.presenter().queueAnswer(MessageAnswer::Yes);
    QTest::keyClick(purchasers->grid, Qt::Key_Delete);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KONTRAHENCI WHERE IDENT = 'Nowak'")), 0);
    // Nowak's link was the only one, so the whole table must be empty now; a leftover row would
    // point to a purchaser who no longer exists.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GRUPY_KONTR")), 0);
    EXPECT_EQ(purchasers->grid->model()->rowCount(), 0);
}

// A mixed delete again, but the goods in use are refused instead of hidden. Butelka belongs to the
// package Skrzynka, so it stays and notice 69 is shown; Kubek is deleted together with its link to
// the group Naczynia.
TEST_F(MasterRegisterPageTest, APackageMemberIsRefusedWhileTheOtherGoodsGoWithTheirGroupLinks)
{
    MasterRegisterPage *goods = open(PageTowary);
    addGoods(goods, QStringLiteral("Butelka"), QStringLiteral("2"));
    addGoods(goods, QStringLiteral("Kubek"), QStringLiteral("5"));
    // The package's row names Butelka in IDENT2, and this reference is what protects Butelka from
    // the delete.
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO TOWARY (IDENT, NAZWA, ZESTAW, IDENT2, USUNIETY) "
                                    "VALUES ('Skrzynka', 'Skrzynka', 20, 'Butelka', 0)")));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO GRUPYT (IDENT) VALUES ('Naczynia')")));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO GRUPY_TOWARY (ID_GRUPY, ID_TOWARU) "
                                    "VALUES ('Naczynia', 'Kubek')")));
    goods->btnRefresh->click();
    RegisterGrid *grid = goods->grid;
    // Rows are looked up by ident, since the package is also in the list and fixed row numbers
    // would depend on the sorting.
    clickRow(grid, rowOf(grid, QStringLiteral("Butelka")));
    clickRow(grid, rowOf(grid, QStringLiteral("Kubek")), Qt::ControlModifier);
    env.presenter().clear();
    env.presenter().queueAnswer(MessageAnswer::Yes);
    goods->btnDelete->click();

    EXPECT_TRUE(noticeShown(69));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TOWARY WHERE IDENT = 'Butelka'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TOWARY WHERE IDENT = 'Kubek'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GRUPY_TOWARY")), 0);
    // rowOf gives -1 for an ident that is not in the grid.
    EXPECT_EQ(rowOf(grid, QStringLiteral("Kubek")), -1);
    EXPECT_GE(rowOf(grid, QStringLiteral("Butelka")), 0);
}

// A seller needs a numbering scheme, but here none was ever added through the sellers page. The
// copy therefore has to create the row 'standard' with its format and set ID_NUMERACJI of the new
// seller to it.
TEST_F(MasterRegisterPageTest, CopyingAPurchaserToTheSellersBringsTheStandardScheme)
{
    MasterRegisterPage *purchasers = open(PageNabywcy);
    addPurchaser(purchasers, QStringLiteral("ACME"));
    clickRow(purchasers->grid, 0);
    QAction *copy = nullptr;
    // The action is found by its visible text and triggered directly, without opening the menu.
    // The text has to match exactly, so a changed menu label ends the test at the ASSERT below.
    for (QAction *action : purchasers->popup->actions()) {
        if (action->text() == QStringLiteral("Skopiuj do bazy sprzedawców"))
            copy = action;
    }
    ASSERT_NE(copy, nullptr);
    env.presenter().clear();
    copy->trigger();
    EXPECT_TRUE(shown(55));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM NUMERACJE WHERE ID_NUMERACJI = "
                                   "'standard' AND FORMAT = '#N/#MM/#YYYY'")),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SPRZEDAWCY WHERE IDENT = 'ACME' "
                                   "AND ID_NUMERACJI = 'standard'")),
              1);
    MasterRegisterPage *sellers = open(PageSprzedawcy);
    EXPECT_EQ(rowOf(sellers->grid, QStringLiteral("ACME")), 0);
}

// Checks the search box, typing in the grid, the default goods and the printed caption on one set
// of three goods. The steps build on each other: the search must be cleared before the grid is
// used, or Bez could not be found there.
TEST_F(MasterRegisterPageTest, SearchTypeAheadDefaultsAndCaptions)
{
    MasterRegisterPage *goods = open(PageTowary);
    addGoods(goods, QStringLiteral("Alfa"), QStringLiteral("1"));
    addGoods(goods, QStringLiteral("Beta"), QStringLiteral("2"));
    addGoods(goods, QStringLiteral("Bez"), QStringLiteral("3"));

    QTest::keyClicks(goods->edtWanted, QStringLiteral("be"));
    // The search ignores case: "be" fits Beta and Bez but not Alfa.
    EXPECT_EQ(goods->grid->model()->rowCount(), 2);
    EXPECT_EQ(goods->lblFound->text(), QStringLiteral("Znaleziono 2 rekordy"));
    // keyClicks adds to the text already in the box, so the search is now for "bex", which nothing
    // fits.
    QTest::keyClicks(goods->edtWanted, QStringLiteral("x"));
    EXPECT_EQ(goods->lblFound->text(),
              QStringLiteral("Brak rekordów z szukanym hasłem: \"bex\""));
    goods->btnClearSearch->click();
    EXPECT_EQ(goods->grid->model()->rowCount(), 3);
    EXPECT_TRUE(goods->lblFound->text().isEmpty());

    // A picture of the window is saved just when this variable names a folder; otherwise the step
    // is skipped.
    const QString folder = qEnvironmentVariable("KORTUM_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        form->grab().save(QDir(folder).filePath(QStringLiteral("goodsregister.png")));

    goods->grid->setFocus();
    // The keys go to the grid, not to the search box, and move the current row. "be" fits both
    // Beta and Bez, so reaching Bez shows that the three letters are taken together.
    QTest::keyClicks(goods->grid, QStringLiteral("bez"));
    EXPECT_EQ(goods->masterRegister()->currentIdent(), QStringLiteral("Bez"));

    // The default goods is written to the ini at once.
    goods->cbDefault->setEditText(QStringLiteral("Beta"));
    EXPECT_EQ(towar::getDefault(), QStringLiteral("Beta"));
    // A second IniFile on the same path reads the stored value, independent of what the page holds
    // in its widgets.
    IniFile reread(env.path(QStringLiteral("Kortum.ini")), &log);
    EXPECT_EQ(reread.getString(QStringLiteral("Towary"), QStringLiteral("UlubionyTowar"),
                               QString()),
              QStringLiteral("Beta"));

    // The PKWiU caption: the edit follows the box, printouts follow both.
    EXPECT_FALSE(goods->edtNaglowekPkwiu->isEnabled());
    goods->checkNaglowekPkwiu->click();
    EXPECT_TRUE(goods->edtNaglowekPkwiu->isEnabled());
    goods->edtNaglowekPkwiu->setText(QStringLiteral("CN"));
    EXPECT_EQ(getPrintSettings()->getNaglowekPkwiu(), QStringLiteral("CN"));
    goods->checkNaglowekPkwiu->click();
    // Clearing the box is enough to give the standard caption back; the test never empties the
    // edit, where "CN" was put.
    EXPECT_EQ(getPrintSettings()->getNaglowekPkwiu(), QStringLiteral("PKWiU"));
}

// The goods editor names its PKWiU and unit fields as the printouts name the columns:
// the captions typed on the goods page reach an editor opened afterwards.
TEST_F(MasterRegisterPageTest, TheGoodsEditorTakesTheCaptionsTypedForThePrintedColumns)
{
    MasterRegisterPage *goods = open(PageTowary);
    // Opens the editor for new goods, copies two of its captions and cancels, so no goods are
    // added. The click returns after the editor is closed, so the list is filled by the time it is
    // returned. Calling it twice compares the captions before and after the page's settings
    // change.
    const auto captionsOfANewGoods = [goods] {
        QStringList captions;
        whenShown<TFormWare>([&captions](TFormWare *editor) {
            captions = QStringList{editor->lblPKWiU->text(), editor->lblAmount->text()};
            editor->btnCancel->click();
        });
        QTest::mouseClick(goods->btnAdd, Qt::LeftButton);
        return captions;
    };
    EXPECT_EQ(captionsOfANewGoods(),
              (QStringList{QStringLiteral("PKWiU"), QStringLiteral("Miara")}));

    QTest::mouseClick(goods->checkNaglowekPkwiu, Qt::LeftButton);
    // Selecting the text first makes the typed keys replace the caption in the edit instead of
    // adding to it.
    goods->edtNaglowekPkwiu->selectAll();
    QTest::keyClicks(goods->edtNaglowekPkwiu, QStringLiteral("CN"));
    QTest::mouseClick(goods->checkNaglowekMiara, Qt::LeftButton);
    goods->edtNaglowekMiara->selectAll();
    QTest::keyClicks(goods->edtNaglowekMiara, QStringLiteral("Jm."));
    EXPECT_EQ(captionsOfANewGoods(),
              (QStringList{QStringLiteral("CN"), QStringLiteral("Jm.")}));
}

// Three goods are selected and the middle one is hidden. The two others are loaded, and a single
// message 59 tells of the one left out.
TEST_F(MasterRegisterPageTest, HiddenGoodsStayOutOfTheBillWithMessage59AndDoubleClickEdits)
{
    MasterRegisterPage *goods = open(PageTowary);
    for (const char *ident : {"Alfa", "Beta", "Gamma"})
        addGoods(goods, QLatin1String(ident), QStringLiteral("10"));
    RegisterGrid *grid = goods->grid;
    clickRow(grid, 1);
    goods->btnShowHide->click();
    clickRow(grid, 0);
    // Beta was hidden on row 1 but stays in the grid, so it can still be selected along with its
    // neighbours.
    clickRow(grid, 1, Qt::ControlModifier);
    clickRow(grid, 2, Qt::ControlModifier);
    env.presenter().clear();
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(form->issuingTab()->positions().rowCount(), 2);
    // Exactly one message: loading the two allowed goods must not bring any further one.
    EXPECT_EQ(env.presenter().count(), 1);
    EXPECT_TRUE(shown(59));
    EXPECT_EQ(form->mainPages()->currentIndex(), PageTowary);

    // A double click opens the goods editor and loads nothing.
    bool edited = false;
    // The flag becomes true only if an editor opens and holds Alfa, so both a missing editor and
    // one for the wrong goods fail the check below.
    whenShown<TFormWare>([&edited](TFormWare *editor) {
        edited = editor->edtIdent->text() == QStringLiteral("Alfa");
        editor->btnCancel->click();
    });
    const QRect cell = grid->visualRect(grid->model()->index(0, 1));
    // visualRect gives viewport coordinates, so the double click is sent to the viewport and not
    // to the grid itself.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_TRUE(edited);
    EXPECT_EQ(form->issuingTab()->positions().rowCount(), 2);
}

// Stock keeping switched on from the settings page: the goods editor and the goods grid
// show the stock, a saved bill takes its quantities off and a line asking for more than
// the stock is cut to it with the warning.
TEST_F(MasterRegisterPageTest, WithStockKeepingABillTakesItsQuantityOffTheStock)
{
    MasterRegisterPage *goods = open(PageTowary);
    // Column 2 holds the stock and stays hidden until stock keeping is switched on.
    EXPECT_TRUE(goods->grid->isColumnHidden(2));
    open(PageUstawienia);
    auto *stockBox = form->findChild<QCheckBox *>(QStringLiteral("checkMagazyn"));
    ASSERT_NE(stockBox, nullptr);
    // The click is aimed at the left edge, where the tick box is drawn. The widget can be wider
    // than its label, and a click in the empty part beside the text would not toggle it.
    QTest::mouseClick(stockBox, Qt::LeftButton, {}, QPoint(4, stockBox->height() / 2));
    ASSERT_TRUE(towar::isWarehouseMode());

    addSeller(open(PageSprzedawcy), QStringLiteral("Moja firma"));
    addPurchaser(open(PageNabywcy), QStringLiteral("ACME"));
    goods = open(PageTowary);
    EXPECT_FALSE(goods->grid->isColumnHidden(2));
    whenShown<TFormWare>([](TFormWare *editor) {
        editor->edtIdent->setText(QStringLiteral("Kabel"));
        editor->edtName->setPlainText(QStringLiteral("Kabel miedziany"));
        editor->edtNet->setText(QStringLiteral("12"));
        EXPECT_TRUE(editor->chkWarehouse->isVisible());
        QTest::mouseClick(editor->chkWarehouse, Qt::LeftButton, {},
                          QPoint(4, editor->chkWarehouse->height() / 2));
        editor->edtWarehouse->setText(QStringLiteral("5"));
        editor->btnOk->click();
    });
    goods->btnAdd->click();
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TOWARY WHERE IDENT = 'Kabel' "
                                   "AND MAGAZYN = 5")),
              1);

    IssuingTabController *tab = form->issuingTab();
    // Emitted by hand, as Qt would do when the user picks ACME from the list.
    emit form->findChild<QComboBox *>(QStringLiteral("cbbWystawNabywca"))
            ->textActivated(QStringLiteral("ACME"));
    // Loads the goods of row 0 into the issuing tab and types the given quantity into the newest
    // line, as a user would. It returns nothing because ASSERT_NE can be used only in void
    // functions. A failed ASSERT leaves just this lambda, so the caller checks the positions
    // itself.
    const auto billOf = [&](const QString &quantity) {
        goods = open(PageTowary);
        clickRow(goods->grid, 0);
        QTest::keyClick(goods->grid, Qt::Key_Return);
        open(PageWystaw);
        QTableView *grid = form->findChild<QTableView *>(QStringLiteral("DBGrid_Pozycje"));
        // The line just loaded is the last one, whatever was in the table before.
        const int row = grid->model()->rowCount() - 1;
        const QModelIndex cell = grid->model()->index(row, positionColumnOf(QStringLiteral("ILOSC")));
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        QLineEdit *line = nullptr;
        // An open cell editor is a direct child of the viewport, so it is searched for there.
        // Hidden children are passed over, and a visible child that is not a QLineEdit gives null,
        // which the ASSERT below catches.
        for (QWidget *child : grid->viewport()->findChildren<QWidget *>(
                     QString(), Qt::FindDirectChildrenOnly)) {
            if (child->isVisible())
                line = qobject_cast<QLineEdit *>(child);
        }
        ASSERT_NE(line, nullptr);
        line->selectAll();
        QTest::keyClicks(line, quantity);
        QTest::keyClick(line, Qt::Key_Return);
        // Qt's item delegates commit the text after Return through a queued call, so the events
        // have to run before the new quantity can be read.
        QCoreApplication::processEvents();
    };
    billOf(QStringLiteral("3"));
    ASSERT_EQ(tab->positions().rowCount(), 1);
    form->findChild<QPushButton *>(QStringLiteral("btnZapisz"))->click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")), 1);
    // 5 in stock less the 3 on the saved bill leaves 2.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TOWARY WHERE IDENT = 'Kabel' "
                                   "AND MAGAZYN = 2")),
              1);

    // The next bill asks for 4 of the 2 left.
    env.presenter().clear();
    form->findChild<QPushButton *>(QStringLiteral("btnNowa"))->click();
    billOf(QStringLiteral("4"));
    bool warned = false;
    // Other messages may have been shown as well, so the requests are searched for the exact text,
    // which names the goods and the stock left.
    for (const MessageRequest &request : env.presenter().requests())
        warned = warned || request.text == QStringLiteral(
                "Brak wystarczającej ilości towaru ( Kabel miedziany ) w magazynie !\n"
                "Stan magazynu: 2");
    EXPECT_TRUE(warned);
    const RowStore &lines = tab->positions();
    // The 4 typed is more than the 2 in stock, so the line is cut to 2.
    EXPECT_DOUBLE_EQ(lines.value(lines.rowCount() - 1, QStringLiteral("ILOSC")).toDouble(), 2.0);
    // The mode is set through a free function, not through the window, so it is switched off here
    // for whatever runs next in the same process.
    towar::setWarehouseMode(false);
}

// Stores notes, a printed caption and a chosen group filter, restarts the window and expects to
// find them again. The last part gives the window a stored filter index that no longer fits its
// list.
TEST_F(MasterRegisterPageTest, NotesOfPartiesAndGoodsAndTheGroupFiltersOutliveARestart)
{
    MasterRegisterPage *purchasers = open(PageNabywcy);
    addPurchaser(purchasers, QStringLiteral("Kowalski"));
    addPurchaser(purchasers, QStringLiteral("Nowak"));
    whenShown<TFormGroupAssign>([](TFormGroupAssign *groups) {
        whenShown<TFormGroupData>([](TFormGroupData *group) {
            group->edtIdent->setText(QStringLiteral("Stali"));
            group->btnOk->click();
        });
        groups->btnAddGroup->click();
        groups->btnOK->click();
    });
    purchasers->btnGroups->click();

    // The note button of the purchasers with nothing in the list would say so; with
    // Nowak current it opens Nowak's note.
    clickRow(purchasers->grid, rowOf(purchasers->grid, QStringLiteral("Nowak")));
    // The title is copied while the box is open, as the check comes after it has been closed.
    QString caption;
    whenShown<TFormMemoBox>([&caption](TFormMemoBox *box) {
        caption = box->windowTitle();
        box->memo()->setPlainText(QStringLiteral("Płaci zawsze po terminie"));
        QTest::mouseClick(box->okButton(), Qt::LeftButton);
    });
    QTest::mouseClick(form->findChild<QToolButton *>(QStringLiteral("sbtnNotatkaNab")),
                      Qt::LeftButton);
    EXPECT_EQ(caption, QStringLiteral("Notatka dla nabywcy: Nowak"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KONTRAHENCI WHERE IDENT = 'Nowak' "
                                   "AND NOTATKA = ?"),
                    {QStringLiteral("Płaci zawsze po terminie")}),
              1);
    // The list was read again and Nowak stays current, his row with the note's icon.
    EXPECT_EQ(purchasers->masterRegister()->currentIdent(), QStringLiteral("Nowak"));
    // The note's icon is the decoration of the last column; a row without a note gives a null
    // value there.
    const auto noteIconOf = [](RegisterGrid *grid, int row) {
        const QAbstractItemModel *model = grid->model();
        return model->index(row, model->columnCount() - 1).data(Qt::DecorationRole);
    };
    EXPECT_FALSE(noteIconOf(purchasers->grid, rowOf(purchasers->grid, QStringLiteral("Nowak")))
                         .isNull());
    EXPECT_TRUE(
            noteIconOf(purchasers->grid, rowOf(purchasers->grid, QStringLiteral("Kowalski")))
                    .isNull());

    // Goods take their note through the pop-up's "Dodaj notatkę".
    MasterRegisterPage *goods = open(PageTowary);
    addGoods(goods, QStringLiteral("Alfa"), QStringLiteral("10"));
    clickRow(goods->grid, rowOf(goods->grid, QStringLiteral("Alfa")));
    QAction *addNote = nullptr;
    for (QAction *action : goods->popup->actions()) {
        if (action->text() == QStringLiteral("Dodaj notatkę"))
            addNote = action;
    }
    ASSERT_NE(addNote, nullptr);
    whenShown<TFormMemoBox>([&caption](TFormMemoBox *box) {
        caption = box->windowTitle();
        box->memo()->setPlainText(QStringLiteral("Zamawiać w marcu"));
        QTest::mouseClick(box->okButton(), Qt::LeftButton);
    });
    addNote->trigger();
    EXPECT_EQ(caption, QStringLiteral("Notatka dla towaru: Alfa"));
    // The printouts' own PKWiU caption is kept as well.
    QTest::mouseClick(goods->checkNaglowekPkwiu, Qt::LeftButton);
    goods->edtNaglowekPkwiu->selectAll();
    QTest::keyClicks(goods->edtNaglowekPkwiu, QStringLiteral("CN"));

    // The purchasers filtered to the group "Stali" (empty) when the program closes.
    purchasers = open(PageNabywcy);
    const int regulars = purchasers->cbFilter->findText(QStringLiteral("Stali"));
    ASSERT_GT(regulars, 0);
    purchasers->cbFilter->setFocus();
    // Key presses count as the user's choice in a QComboBox, so the page applies the filter
    // without a signal emitted by hand. Each press moves one entry down until the group is
    // reached.
    while (purchasers->cbFilter->currentIndex() < regulars)
        QTest::keyClick(purchasers->cbFilter, Qt::Key_Down);
    EXPECT_EQ(purchasers->grid->model()->rowCount(), 0);

    // The pages are opened anew after this, since the pointers fetched earlier belong to the
    // closed window.
    restart();
    IniFile reread(env.path(QStringLiteral("Kortum.ini")), &log);
    // The ini keeps the position in the filter list, not the group's name. The default of -1 tells
    // a missing key from a stored 0, which matters for the goods filter below.
    EXPECT_EQ(reread.getInt(QStringLiteral("Main"), QStringLiteral("GrupaNabywcy"), -1),
              regulars);
    EXPECT_EQ(reread.getInt(QStringLiteral("Main"), QStringLiteral("GrupaTowary"), -1), 0);
    purchasers = open(PageNabywcy);
    EXPECT_EQ(purchasers->cbFilter->currentText(), QStringLiteral("Stali"));
    EXPECT_EQ(purchasers->grid->model()->rowCount(), 0);
    // Back to every purchaser: the note is still there after the restart.
    purchasers->cbFilter->setFocus();
    while (purchasers->cbFilter->currentIndex() > 0)
        QTest::keyClick(purchasers->cbFilter, Qt::Key_Up);
    ASSERT_EQ(purchasers->grid->model()->rowCount(), 2);
    EXPECT_FALSE(noteIconOf(purchasers->grid, rowOf(purchasers->grid, QStringLiteral("Nowak")))
                         .isNull());
    goods = open(PageTowary);
    EXPECT_FALSE(noteIconOf(goods->grid, rowOf(goods->grid, QStringLiteral("Alfa"))).isNull());
    EXPECT_TRUE(goods->checkNaglowekPkwiu->isChecked());
    EXPECT_EQ(goods->edtNaglowekPkwiu->text(), QStringLiteral("CN"));
    EXPECT_EQ(getPrintSettings()->getNaglowekPkwiu(), QStringLiteral("CN"));
    // Only the PKWiU caption was changed, so the unit keeps its standard one.
    EXPECT_EQ(getPrintSettings()->getNaglowekMiara(), QStringLiteral("Miara"));

    // A stored index past the groups (a group deleted by hand) gives every purchaser.
    form->close();
    // The window is gone before the ini is edited, so nothing it writes while closing can replace
    // the 99.
    form.reset();
    {
        // The inner block ends this IniFile before startWindow, so the new window reads the file
        // after the edit is complete.
        IniFile edited(env.path(QStringLiteral("Kortum.ini")), &log);
        edited.setInt(QStringLiteral("Main"), QStringLiteral("GrupaNabywcy"), 99);
    }
    startWindow();
    purchasers = open(PageNabywcy);
    // The list has just two entries, 0 for everyone and 1 for Stali. An index of 99 falls back to
    // 0, and both purchasers are listed.
    EXPECT_EQ(purchasers->cbFilter->currentIndex(), 0);
    EXPECT_EQ(purchasers->grid->model()->rowCount(), 2);
}

// With no row to write a note for, the button answers with a notice that differs by page: 63 for
// sellers, 51 for purchasers, 67 for goods. No memo box may open.
TEST_F(MasterRegisterPageTest, TheNoteButtonOfAnEmptyListNamesWhatIsMissing)
{
    const std::pair<int, unsigned> pages[] = {{PageSprzedawcy, 63}, {PageNabywcy, 51},
                                              {PageTowary, 67}};
    for (const auto &[index, notice] : pages) {
        MasterRegisterPage *page = open(index);
        ASSERT_EQ(page->grid->model()->rowCount(), 0);
        env.presenter().clear();
        QTest::mouseClick(page->btnNote, Qt::LeftButton);
        // The page index is added to the failure text, as all three pages share this line.
        EXPECT_TRUE(noticeShown(notice)) << index;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}
