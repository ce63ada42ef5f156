/*
 * Drives the correction-note and accounting-note windows from the registers page and checks what
 * they store, print and list. The helper withWindow takes whatever opens a window and a callback
 * that works in it, so the checks inside a callback run while that window is open and the table
 * checks mostly follow once it is closed. Answers to message boxes are queued before the step that
 * asks, and the texts of the boxes are compared afterwards. Within a test the steps build on each
 * other: the stored notes, the counters and the row order left by one step are what the next one
 * expects.
 */
#include "registerpagefixture.h"
#include "../printing/pdftext.h"

#include <auxdocs/ui/correctionnoteregisterpage.h>
#include <auxdocs/ui/tformarchiwumnot.h>
#include <auxdocs/ui/tformnotakorygujaca.h>
#include <auxdocs/ui/tformnotaksiegowa.h>
#include <registers/gridselection.h>
#include <registers/registermodel.h>

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>

namespace {

// Correction notes and accounting notes written from the registers page.
class NotesWindowTest : public RegisterPageTest
{
protected:
    // Selects the whole text first, so that the typed text replaces it instead of being added to
    // it.
    static void typeMemo(QPlainTextEdit *memo, const QString &text)
    {
        memo->setFocus();
        QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
        typeText(memo, text);
    }
    // Picks an item of the accounting-note menu, which opens its window.
    std::function<void()> accountingMenu(const char *item)
    {
        // Nothing is clicked yet: the returned function runs when withWindow calls it. It keeps
        // the pointer to the item name and not a copy, so the name has to live until then, as the
        // string literals passed here do. The assertions are allowed inside it because it returns
        // nothing.
        return [this, item] {
            QTest::mouseClick(button("btnNotaKsiegowa"), Qt::LeftButton);
            auto *menu = form->findChild<QMenu *>(QStringLiteral("pop_nt"));
            ASSERT_NE(menu, nullptr);
            ASSERT_TRUE(menu->isVisible());
            QAction *action = menu->findChild<QAction *>(QLatin1String(item));
            ASSERT_NE(action, nullptr);
            // The click goes to the place where the item is drawn, which is why the menu has to be
            // on screen first.
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        };
    }
    QString pdf(const QString &name) { return env.path(name); }
    // Used in failure messages, to show which files were written when the expected PDF is not
    // found.
    QString folderListing() { return QDir(env.root()).entryList().join(' '); }
};

TEST_F(NotesWindowTest, CorrectionNoteOfABillSavesPrintsAndIsListedUnderItsSubTab)
{
    // The bill that the note will correct. Until a note exists, the notes sub-tab at index 7 stays
    // hidden.
    saveBill("100");
    showPage(PageFaktury);
    EXPECT_FALSE(subTabs()->isTabVisible(7));

    // Queued before the window opens, because the question comes up while the callback is still
    // running.
    env.presenter().queueAnswer(MessageAnswer::No);
    withWindow<TFormNotaKorygujaca>(button("btnNotaKorygujaca"), [&](TFormNotaKorygujaca *w) {
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Nota korygująca"));
        // The note and the bill both read 1/01/2017 because each is the first of its own series;
        // the two counters are separate.
        EXPECT_EQ(child<QLineEdit>(w, "edtNumerNoty")->text(), QStringLiteral("1/01/2017"));
        EXPECT_EQ(child<QLineEdit>(w, "edtNumerDokumentu")->text(), QStringLiteral("1/01/2017"));
        EXPECT_FALSE(child<QLineEdit>(w, "edtNumerDokumentu")->isEnabled());
        auto *before = child<QPlainTextEdit>(w, "memoPrzed");
        auto *after = child<QPlainTextEdit>(w, "memoPo");
        // "Towar" fills both memos with the bill's lines, replacing what was typed.
        typeMemo(before, QStringLiteral("coś"));
        click(w, "btnTowar");
        EXPECT_EQ(before->toPlainText(), QStringLiteral("Usługa księgowa\n"));
        EXPECT_EQ(after->toPlainText(), QStringLiteral("Usługa księgowa\n"));
        click(w, "btnNabywca");
        EXPECT_TRUE(before->toPlainText().startsWith(QStringLiteral("ACME Sp. z o.o.")))
            << before->toPlainText().toStdString();
        // The first memo spells the word without its accent and the second with it, so the PDF and
        // the database show which memo a text came from.
        typeMemo(before, QStringLiteral("Usługa ksiegowa"));
        typeMemo(after, QStringLiteral("Usługa księgowa za styczeń"));
        picture(w, QStringLiteral("notakorygujaca"));
        // The PDF written, the note is saved under the proposed number.
        click(w, "btnPdf");
        // The window stays open after the PDF, which lets the next step save under the same number
        // again.
        EXPECT_TRUE(w->isVisible());
        // Saving the same number again asks question 4; No keeps the row.
        typeMemo(after, QStringLiteral("Zmieniona"));
        click(w, "btnZapisz");
        click(w, "btnZamknij");
        EXPECT_FALSE(w->isVisible());
    });
    // A single text in the list means that neither the first save nor closing with the changed
    // memo asked anything.
    EXPECT_EQ(boxTexts(), QStringList({QStringLiteral(
                              "Nota o podanym numerze już istnieje. Czy chcesz nadpisać "
                              "istniejący dokument?")}));
    // Slashes, dots and spaces turn into underscores in the file name: 1/01/2017 gives 1_01_2017,
    // and "Sp. z" gives "Sp__z".
    const QString file = pdf(QStringLiteral("Nota_korygująca_1_01_2017_ACME_Sp__z_o_o.pdf"));
    ASSERT_TRUE(QFile::exists(file)) << folderListing().toStdString();
    const QString text = pdfText(file);
    for (const char *expected : {"Nota korygująca nr 1/01/2017", "1/01/2017", "Usługa ksiegowa",
                                 "Usługa księgowa za styczeń", "Treść korygowana",
                                 "Treść prawidłowa"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << text.toStdString();
    // The text from the first save is still there, so the refused overwrite did not store
    // "Zmieniona".
    EXPECT_EQ(stored(QStringLiteral("SELECT TRESCPO FROM FAKTURY_NOTY WHERE NR_NOTY = "
                                    "'1/01/2017'")),
              QStringLiteral("Usługa księgowa za styczeń"));
    // A note on an issued bill is stored with type 0; the one on a purchase invoice further down
    // gets 1.
    EXPECT_EQ(stored(QStringLiteral("SELECT TYP FROM FAKTURY_NOTY")).toInt(), 0);
    // The counter holds the next number to give. The first save moved it from 1 to 2 and the
    // refused one left it there.
    EXPECT_EQ(counter(CounterFamily::CorrectionNote), 2);

    // The notes sub-tab lists it; preview and "Popraw dokument" reach it.
    ASSERT_TRUE(subTabs()->isTabVisible(7));
    EXPECT_EQ(subTabs()->tabText(7), QStringLiteral("Noty korygujące"));
    showSubTab(7);
    RegisterGrid *grid = find<RegisterGrid>("dbgrdArchiwumNoty");
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(grid->model()->headerData(2, Qt::Horizontal).toString(),
              QStringLiteral("Numer rachunku"));
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), QStringLiteral("1/01/2017"));
    picture(form.get(), QStringLiteral("notykorygujace"));
    // Reset here so that the count below covers this one click.
    previews = 0;
    QTest::mouseClick(find<QToolButton>("btnShowArchiveDocument"), Qt::LeftButton);
    EXPECT_EQ(previews, 1);
    withWindow<TFormNotaKorygujaca>(find<QToolButton>("btnWczytajFakture"),
                                    [&](TFormNotaKorygujaca *w) {
        ASSERT_NE(w, nullptr);
        // The stored number is shown, not the next free one, which would be 2/01/2017.
        EXPECT_EQ(child<QLineEdit>(w, "edtNumerNoty")->text(), QStringLiteral("1/01/2017"));
        EXPECT_EQ(child<QPlainTextEdit>(w, "memoPrzed")->toPlainText(),
                  QStringLiteral("Usługa ksiegowa"));
        // Escape closes the window even when the key is pressed inside a memo.
        QTest::keyClick(child<QPlainTextEdit>(w, "memoPo"), Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
    });
    // Opening a stored note and leaving it uses up no number.
    EXPECT_EQ(counter(CounterFamily::CorrectionNote), 2);

    // Deleted: the number is free again and the sub-tab goes.
    clickRow(grid, 0);
    env.presenter().clear();
    env.presenter().queueAnswer(MessageAnswer::Yes);
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM FAKTURY_NOTY")).toInt(), 0);
    // The deleted note had the last number given, so the counter steps back from 2 to 1 and that
    // number can be given again.
    EXPECT_EQ(counter(CounterFamily::CorrectionNote), 1);
    EXPECT_FALSE(subTabs()->isTabVisible(7));
    // The sub-tab that was in front has just been hidden, so the first one takes its place.
    EXPECT_EQ(subTabs()->currentIndex(), 0);
}

TEST_F(NotesWindowTest, AccountingNoteEditorProposesTheNextNumberAndItsArchiveDeletesAndRewinds)
{
    saveBill("100");
    {
        // The scheme is changed in storage before the note window opens, and the number proposed
        // there follows it.
        Numeration scheme;
        ASSERT_TRUE(scheme.load(QStringLiteral("standard")));
        // With the counter at 1 and the clock in 2017 this format gives NK/1/2017.
        scheme.setFormat(QStringLiteral("NK/#N/#YYYY"));
        ASSERT_TRUE(scheme.save());
    }
    showPage(PageFaktury);
    withWindow<TFormNotaKsiegowa>(accountingMenu("nowa1"), [&](TFormNotaKsiegowa *w) {
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Nota Księgowa"));
        QLineEdit *number = child<QLineEdit>(w, "edtNumer");
        EXPECT_EQ(number->text(), QStringLiteral("NK/1/2017"));
        EXPECT_EQ(child<QComboBox>(w, "cbbWystawca")->currentText(), QStringLiteral("FIRMA"));
        EXPECT_EQ(child<QComboBox>(w, "cbbOdbiorca")->currentText(), QStringLiteral("ACME"));
        auto *text = child<QPlainTextEdit>(w, "memoTresc");
        // The cursor starts in the text, so typing can begin at once.
        EXPECT_EQ(w->focusWidget(), text);
        QLineEdit *charged = child<QLineEdit>(w, "edtObciaza");
        QLineEdit *credited = child<QLineEdit>(w, "edtUznaje");
        // A decimal point is accepted and shown as a comma with two places: 12.5 becomes 12,50.
        type(charged, QStringLiteral("12.5"));
        EXPECT_EQ(charged->text(), QStringLiteral("12,50"));
        // Text that is not a number becomes zero instead of staying in the field.
        type(credited, QStringLiteral("abc"));
        EXPECT_EQ(credited->text(), QStringLiteral("0,00"));
        // Typed amounts are rounded once from their text, halves away from zero.
        type(charged, QStringLiteral("987,645"));
        EXPECT_EQ(charged->text(), QStringLiteral("987,65"));
        // 0,125 is an exact half even in binary, so rounding halves to the even digit would give
        // 0,12 here. The earlier 987,645 has no exact binary form, so its result would depend on
        // the stored approximation if the text were not used.
        type(credited, QStringLiteral("0,125"));
        EXPECT_EQ(credited->text(), QStringLiteral("0,13"));
        typeMemo(text, QStringLiteral("Obciążamy Państwa kosztami\nza opóźnienie"));
        // A preview saves nothing.
        previews = 0;
        click(w, "btnPodglad");
        EXPECT_EQ(previews, 1);
        EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM NOTYKSG")).toInt(), 0);
        picture(w, QStringLiteral("notaksiegowa"));
        // The PDF saves the note; the editor is ready for the next one.
        click(w, "btnPdf");
        // Saving moved the counter on, so the emptied editor already offers number 2.
        EXPECT_EQ(number->text(), QStringLiteral("NK/2/2017"));
        EXPECT_EQ(charged->text(), QStringLiteral("0,00"));
        EXPECT_EQ(credited->text(), QStringLiteral("0,00"));
        EXPECT_TRUE(text->toPlainText().isEmpty());
        // The stored text is offered again.
        auto *texts = child<QListWidget>(w, "lstDostepneNoty");
        ASSERT_EQ(texts->count(), 1);
        // The button inserts the text of the current row, so a row has to be chosen first.
        texts->setCurrentRow(0);
        click(w, "btnWstawTresc");
        EXPECT_EQ(text->toPlainText(),
                  QStringLiteral("Obciążamy Państwa kosztami\nza opóźnienie"));
        // The second note has 3 credited and nothing charged; the sort by amount in the archive
        // relies on that.
        type(credited, QStringLiteral("3"));
        click(w, "btnZapisz");
        EXPECT_EQ(number->text(), QStringLiteral("NK/3/2017"));
    });
    // The format's own slashes are replaced too, so NK/1/2017 appears as NK_1_2017.
    const QString file = pdf(QStringLiteral("Nota_księgowa_NK_1_2017_ACME_Sp__z_o_o.pdf"));
    ASSERT_TRUE(QFile::exists(file)) << folderListing().toStdString();
    const QString printed = pdfText(file);
    // The amounts are looked for in their rounded form, as the fields showed them after typing.
    for (const char *expected : {"Nota księgowa nr NK/1/2017", "Obciążamy Państwa kosztami",
                                 "za opóźnienie", "987,65 zł", "0,13 zł", "Obciążyliśmy"})
        EXPECT_TRUE(printed.contains(QString::fromUtf8(expected)))
            << expected << printed.toStdString();
    // Line breaks are stored as carriage return and line feed, while the memo works with a line
    // feed alone. Reading the note back must undo this, which the editor check in the archive
    // confirms.
    EXPECT_EQ(stored(QStringLiteral("SELECT TRESC FROM NOTYKSG WHERE NR_NK = 'NK/1/2017'")),
              QStringLiteral("Obciążamy Państwa kosztami\r\nza opóźnienie"));
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("SELECT OBCIAZA FROM NOTYKSG WHERE NR_NK = "
                                           "'NK/1/2017'")).toDouble(), 987.65);
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("SELECT UZNAJE FROM NOTYKSG WHERE NR_NK = "
                                           "'NK/1/2017'")).toDouble(), 0.13);
    // Two notes were saved, so the counter went from 1 to 3.
    EXPECT_EQ(counter(CounterFamily::AccountingNote), 3);

    // The archive orders numbers by length; two notes deleted rewind the counter.
    exec(QStringLiteral("INSERT INTO NOTYKSG (NR_NK, WYSTAWCA, ODBIORCA, UZNAJE, OBCIAZA, TRESC, "
                        "DATA_WY) VALUES ('NK/10/2017', 'FIRMA', 'ACME', 0, 1, 'x', "
                        "'2017-01-31')"));
    env.presenter().clear();
    // The first Yes is for overwriting NK/2/2017 from the editor, the second for deleting two
    // notes. NK/10/2017 went straight into the table, so the counter still stands at 3.
    env.presenter().queueAnswer(MessageAnswer::Yes);
    env.presenter().queueAnswer(MessageAnswer::Yes);
    withWindow<TFormArchiwumNot>(accountingMenu("archiwum3"), [&](TFormArchiwumNot *w) {
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Archiwum: noty księgowe"));
        RegisterGrid *grid = w->grid();
        ASSERT_EQ(grid->model()->rowCount(), 3);
        // Plain text order would put NK/10/2017 ahead of NK/2/2017. Comparing lengths first, 9
        // characters against 10, keeps the numbers in counting order.
        EXPECT_EQ(grid->model()->index(1, 0).data().toString(), QStringLiteral("NK/2/2017"));
        EXPECT_EQ(grid->model()->index(2, 0).data().toString(), QStringLiteral("NK/10/2017"));
        picture(w, QStringLiteral("archiwumnot"));
        // "Edytuj": the stored note with its own values; saved again under its
        // number after question 4, the list stands on it again.
        clickRow(grid, 1);
        // The editor opens on top of the archive window, so this callback runs inside the outer
        // one and the grid behind it can be checked as soon as it ends.
        withWindow<TFormNotaKsiegowa>(child<QPushButton>(w, "btnEdytuj"),
                                      [&](TFormNotaKsiegowa *editor) {
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(child<QLineEdit>(editor, "edtNumer")->text(), QStringLiteral("NK/2/2017"));
            // The 3 typed for the second note comes back formatted with two places.
            EXPECT_EQ(child<QLineEdit>(editor, "edtUznaje")->text(), QStringLiteral("3,00"));
            EXPECT_EQ(child<QPlainTextEdit>(editor, "memoTresc")->toPlainText(),
                      QStringLiteral("Obciążamy Państwa kosztami\nza opóźnienie"));
            type(child<QLineEdit>(editor, "edtUznaje"), QStringLiteral("4"));
            click(editor, "btnZapisz");
            click(editor, "btnZamknij");
        });
        // The list is read again after the save, and row 1 has to be current as before.
        EXPECT_EQ(grid->registerModel()->currentRow(), 1);
        EXPECT_DOUBLE_EQ(stored(QStringLiteral("SELECT UZNAJE FROM NOTYKSG WHERE NR_NK = "
                                               "'NK/2/2017'")).toDouble(), 4);
        // The title "Obciąża" orders by the amount charged.
        QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(grid->horizontalHeader()->sectionViewportPosition(4) + 10, 5));
        // The charged amounts are 987.65, 0 and 1, so in rising order NK/2/2017 comes first.
        EXPECT_EQ(grid->model()->index(0, 0).data().toString(), QStringLiteral("NK/2/2017"));
        QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(grid->horizontalHeader()->sectionViewportPosition(0) + 10, 5));
        // Ordering by number again also restores the row positions that the selection below
        // depends on.
        EXPECT_EQ(grid->model()->index(2, 0).data().toString(), QStringLiteral("NK/10/2017"));
        // Printing from the archive changes nothing.
        previews = 0;
        QTest::keyClick(grid, Qt::Key_Return);
        EXPECT_EQ(previews, 1);
        // A plain click and a Shift click select rows 1 and 2, which are NK/2/2017 and NK/10/2017;
        // NK/1/2017 is left.
        clickRow(grid, 1);
        clickRow(grid, 2, Qt::ShiftModifier);
        EXPECT_EQ(grid->selection().selectedCount(), 2);
        click(w, "btnDelete");
        EXPECT_EQ(grid->model()->rowCount(), 1);
        QTest::keyClick(grid, Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
    });
    // The order of the texts follows the steps: the overwrite question from the editor, then the
    // deletion with its count. Printing and closing asked nothing.
    EXPECT_EQ(boxTexts(),
              QStringList({QStringLiteral("Nota o podanym numerze już istnieje. Czy chcesz "
                                          "nadpisać istniejący dokument?"),
                           QStringLiteral("Czy na pewno usunąć 2 wybrane pozycje?")}));
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM NOTYKSG")).toInt(), 1);
    // Only NK/1/2017 remains, so the next number is 2. Taking one off the counter for each deleted
    // note would have given 1, so the rewind depends on the numbers and not on how many notes
    // went.
    EXPECT_EQ(counter(CounterFamily::AccountingNote), 2);
}

TEST_F(NotesWindowTest, APurchaseInvoiceGetsItsCorrectionNoteFromThePurchaseRegister)
{
    openWindow(0);
    // The invoice is written straight into the table before the page is shown, so the purchase
    // register finds it when it opens.
    exec(QStringLiteral("INSERT INTO ZAKUPOWE (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, "
                        "DATA_WYST, WALUTA, NETTO, BRUTTO) VALUES ('5/01/2017/ZAK', 'FIRMA', "
                        "'ACME', '2017-01-20', 'PLN', 10, 10)"));
    showPage(PageFaktury);
    showSubTab(3);
    QToolButton *note = find<QToolButton>("btnNotaKorygZakupowe");
    ASSERT_TRUE(note->isVisible());
    // The note is written for the selected row, so the invoice is clicked before the button.
    clickRow(find<RegisterGrid>("dbgrdFaktury7"), 0);
    withWindow<TFormNotaKorygujaca>(note, [&](TFormNotaKorygujaca *w) {
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(child<QLineEdit>(w, "edtNumerDokumentu")->text(),
                  QStringLiteral("5/01/2017/ZAK"));
        // The firm is the buyer here: the first button reads "Nabywcę" and
        // still takes the firm's data.
        EXPECT_EQ(child<QPushButton>(w, "btnSprzedawca")->text(), QStringLiteral("Nabywcę"));
        EXPECT_EQ(child<QPushButton>(w, "btnNabywca")->text(), QStringLiteral("Sprzedawcę"));
        click(w, "btnSprzedawca");
        EXPECT_TRUE(child<QPlainTextEdit>(w, "memoPo")->toPlainText().startsWith(
                QStringLiteral("Firma Sp. z o.o.")));
        click(w, "btnZapisz");
        click(w, "btnZamknij");
    });
    // Type 1 marks a note on a purchase invoice, against 0 for one on an issued bill.
    EXPECT_EQ(stored(QStringLiteral("SELECT TYP FROM FAKTURY_NOTY WHERE NR_FAKTURY = "
                                    "'5/01/2017/ZAK'")).toInt(),
              1);
    EXPECT_TRUE(subTabs()->isTabVisible(7));

    // The register's pop-up menu writes one for the invoice right-clicked.
    showSubTab(3);
    auto *purchases = find<RegisterGrid>("dbgrdFaktury7");
    // The centre of a cell in viewport coordinates, which the clicks and the menu event below
    // share so that they all hit the same invoice.
    const QPoint point = purchases->visualRect(purchases->model()->index(0, 1)).center();
    QTest::mouseClick(purchases->viewport(), Qt::LeftButton, {}, point);
    QTest::mousePress(purchases->viewport(), Qt::RightButton, {}, point);
    // The context menu event is built by hand, with the position both inside the viewport and on
    // the screen, and sent between press and release of the right button. The menu has to open
    // without blocking, because sendEvent must return before the lines below can look for it.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, point,
                                purchases->viewport()->mapToGlobal(point));
    QApplication::sendEvent(purchases->viewport(), &menuEvent);
    QTest::mouseRelease(purchases->viewport(), Qt::RightButton, {}, point);
    auto *popup = purchases->findChild<QMenu *>(QStringLiteral("PopupdbgrdFaktury7"));
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->isVisible());
    QAction *item = popup->findChild<QAction *>(QStringLiteral("Wystawnotekorygujaca1"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Wystaw notę korygującą"));
    // An assertion inside the callback leaves only the callback. This flag shows that it ran and
    // was given a window.
    bool opened = false;
    withWindow<TFormNotaKorygujaca>(
            [popup, item] {
                // The item is made active and confirmed with Return, so the choice does not depend
                // on where the menu is drawn.
                popup->setActiveAction(item);
                QTest::keyClick(popup, Qt::Key_Return);
            },
            [&](TFormNotaKorygujaca *w) {
                ASSERT_NE(w, nullptr);
                opened = true;
                EXPECT_EQ(child<QLineEdit>(w, "edtNumerDokumentu")->text(),
                          QStringLiteral("5/01/2017/ZAK"));
                EXPECT_EQ(child<QPushButton>(w, "btnSprzedawca")->text(),
                          QStringLiteral("Nabywcę"));
                click(w, "btnZamknij");
            });
    EXPECT_TRUE(opened);
    showSubTab(0);
    // The button belongs to the purchases sub-tab and has to vanish when another one is in front.
    EXPECT_FALSE(note->isVisible());
}

} // namespace
