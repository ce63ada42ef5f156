/*
 * Takes pro formas and purchase invoices through the issuing tab and the register page: composed,
 * saved or printed, listed, loaded back and, for some, deleted. Pro formas and purchases have
 * tables of their own beside FAKTURY and counters of their own in the numeration scheme. A counter
 * holds the next number to give, so it reads 2 after the first save and 1 again once that document
 * is deleted. The steps of a test build on the rows and numbers left by the steps before them, so
 * their order matters.
 */
#include "issuingwindowfixture.h"
#include "../printing/pdftext.h"

#include <documents/documenttypes.h>
#include <documents/idocumentitems.h>
#include <registers/registermodel.h>
#include <registers/registerstore.h>
#include <registers/ui/registergrid.h>

#include <QFile>
#include <QRegularExpression>
#include <QTabBar>

namespace {

class ProFormaWindowTest : public IssuingWindowTest
{
protected:
    void SetUp() override
    {
        sortReset();
        IssuingWindowTest::SetUp();
    }
    // Loads the scheme anew on each call, so the result is the stored counter after the latest
    // save or delete. When the scheme can't be loaded it gives -1, which no expected counter
    // equals.
    int proFormaCounter()
    {
        Numeration scheme;
        return scheme.load(QStringLiteral("standard")) ? scheme.counter(CounterFamily::ProForma)
                                                       : -1;
    }
    // The pro-forma register shown through the archive page's sub-tab.
    RegisterGrid *showProFormaRegister()
    {
        clickTab(form->mainPages(), PageFaktury);
        QTabWidget *subTabs = find<QTabWidget>("ZakladkiArchiwum");
        // The sub-tab is shown while a pro forma is stored, so call this after one was saved. The
        // checks are EXPECT because ASSERT can't be used in a function that returns a value.
        EXPECT_TRUE(subTabs->isTabVisible(2));
        EXPECT_EQ(subTabs->tabText(2), QStringLiteral("Rachunki pro-forma"));
        clickTab(subTabs, 2);
        return find<RegisterGrid>("dbgrdFaktury1");
    }
};

} // namespace

TEST_F(ProFormaWindowTest, AProFormaBillIsSavedApartPrintedListedLoadedBackAndDeleted)
{
    IssuingTabController *tab = form->issuingTab();
    QTabWidget *subTabs = find<QTabWidget>("ZakladkiArchiwum");
    EXPECT_FALSE(subTabs->isTabVisible(2));
    // A bill first, numbered on its own.
    compose();
    press("btnZapisz");
    // The bill took 1/01/2017, so the next bill gets 2.
    EXPECT_EQ(invoiceCounter(), 2);

    compose();
    QCheckBox *proForma = find<QCheckBox>("checkProforma");
    ASSERT_TRUE(proForma->isVisible());
    QTest::mouseClick(proForma, Qt::LeftButton);
    // The number starts at 1 although the bills stand at 2: ticking the box switches to the pro
    // formas' own series, marked by "/pro".
    EXPECT_EQ(shown("edtWystawNumerDokumentu"), QStringLiteral("1/01/2017/pro"));

    // "PDF" saves the pro forma first, apart from the bills, and prints it as one.
    press("sbtnDrukujPDF");
    const QString number = QStringLiteral("1/01/2017/pro");
    // RODZAJ tells pro formas of different documents apart within one table: 4 for this bill's, 12
    // for the export one in a later test.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY_PROFORMA WHERE "
                                   "NR_F_PROFORMA = ? AND RODZAJ = 4"),
                    {number}),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE_PROFORMA WHERE "
                                   "NR_F_PROFORMA = ?"),
                    {number}),
              2);
    // The one row is the bill saved first; the pro forma added none.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")), 1);
    EXPECT_EQ(proFormaCounter(), 2);
    EXPECT_EQ(invoiceCounter(), 2);
    // The slashes of the number become underscores in the file name: 1/01/2017/pro gives
    // 1_01_2017_pro. The pattern leaves room for more text before the extension.
    const QStringList files =
        QDir(env.root()).entryList({QStringLiteral("Rachunek_1_01_2017_pro*.pdf")}, QDir::Files);
    ASSERT_EQ(files.size(), 1) << QDir(env.root()).entryList().join(' ').toStdString();
    const QString text = pdfText(QDir(env.root()).filePath(files.first()));
    // A bill's pro forma is titled as the bill will be.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Rachunek\\s+pro forma nr 1/01/2017/pro"))))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Faktura")));
    // The tab starts the next pro forma.
    EXPECT_EQ(page->positionsGrid()->model()->rowCount(), 0);
    // The tab stays with pro formas after the output, so it proposes the next number of that
    // series and not a bill's.
    EXPECT_EQ(tab->header().number, QStringLiteral("2/01/2017/pro"));

    // The register lists it; "Popraw dokument" brings it back ticked with its lines.
    RegisterGrid *grid = showProFormaRegister();
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), number);
    // The bills edition's pro-forma documents are bills.
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(),
              QStringLiteral("Numer rachunku"));
    // Pictures are saved just when this variable names a folder; no check depends on them.
    const QString folder = qEnvironmentVariable("KORTUM_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        form->grab().save(QDir(folder).filePath(QStringLiteral("proformaregister.png")));
    // The tool buttons act on the register's current row, so the row is clicked first.
    clickRow(grid, 0);
    clickTool("btnWczytajFakture");
    ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
    EXPECT_TRUE(proForma->isChecked());
    // The tick is kept in two places, the check box and the document types of the items, and both
    // must follow the loaded document.
    EXPECT_TRUE(tab->items().types().proForma);
    EXPECT_EQ(find<QComboBox>("comboRodzaj")->currentText(), QStringLiteral("rachunek"));
    EXPECT_EQ(shown("edtWystawNumerDokumentu"), number);
    QAbstractItemModel *positions = page->positionsGrid()->model();
    ASSERT_EQ(positions->rowCount(), 2);
    // The column is looked up by its field name, so the check doesn't depend on the order of the
    // grid's columns.
    const int name = positionColumnOf(QStringLiteral("NAZWA"));
    EXPECT_EQ(positions->index(0, name).data().toString(), QStringLiteral("Usługa księgowa"));
    EXPECT_EQ(positions->index(1, name).data().toString(), QStringLiteral("Doradztwo podatkowe"));
    EXPECT_EQ(shown("ED_Netto"), QStringLiteral("399,50"));
    if (!folder.isEmpty())
        form->grab().save(QDir(folder).filePath(QStringLiteral("loadedproforma.png")));

    // Saved again unchanged: the same pro forma, no number used up, no bill.
    press("btnZapisz");
    // The loaded document is written over itself: still one header and two lines, where adding the
    // lines again would give four. Its number was taken before, so the counter stays at 2.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY_PROFORMA")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE_PROFORMA")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")), 1);
    EXPECT_EQ(proFormaCounter(), 2);

    // Loading the bill after the pro forma unticks "pro-forma": saving it writes the bill.
    showProFormaRegister();
    clickTab(subTabs, 0);
    RegisterGrid *bills = find<RegisterGrid>("dbgrdFaktury0");
    ASSERT_EQ(bills->model()->rowCount(), 1);
    clickRow(bills, 0);
    clickTool("btnWczytajFakture");
    ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
    EXPECT_FALSE(proForma->isChecked());
    EXPECT_FALSE(tab->items().types().proForma);
    EXPECT_EQ(shown("edtWystawNumerDokumentu"), QStringLiteral("1/01/2017"));

    // "PDF" under the register prints the stored pro forma as one again.
    QFile::remove(QDir(env.root()).filePath(files.first()));
    grid = showProFormaRegister();
    clickRow(grid, 0);
    env.presenter().queueAnswer(MessageAnswer::Yes);
    clickTool("btnPDFArchiveDocument");
    // The file of the first output was removed above, so finding it again shows that the register
    // printed a new one.
    ASSERT_TRUE(QFile::exists(QDir(env.root()).filePath(files.first())));
    EXPECT_TRUE(pdfText(QDir(env.root()).filePath(files.first()))
                    .contains(QStringLiteral("pro forma nr 1/01/2017/pro")));
    // Printing from the register leaves the user on the register page, although the issuing tab's
    // state is touched on the way.
    EXPECT_EQ(form->mainPages()->currentIndex(), PageFaktury);
    // The tab is back as it was before the output: no pro forma.
    EXPECT_FALSE(proForma->isChecked());

    // Deleting the last pro forma frees its number for the next one.
    env.presenter().clear();
    // The answer must be queued before the key press, since the question is asked while the key is
    // handled.
    env.presenter().queueAnswer(MessageAnswer::Yes);
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(env.presenter().last().text, QStringLiteral("Czy na pewno usunąć wybraną pozycję?"));
    EXPECT_EQ(grid->model()->rowCount(), 0);
    // The two lines go together with their header.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE_PROFORMA")), 0);
    // The counter steps back from 2 to 1 because the deleted pro forma held the last number given.
    EXPECT_EQ(proFormaCounter(), 1);
    clickTab(form->mainPages(), PageWystaw);
    press("btnNowa");
    // The bill 1/01/2017 is still stored, so a new bill is number 2, while the tick below turns it
    // into pro forma number 1 again.
    EXPECT_EQ(shown("edtWystawNumerDokumentu"), QStringLiteral("2/01/2017"));
    QTest::mouseClick(proForma, Qt::LeftButton);
    EXPECT_EQ(shown("edtWystawNumerDokumentu"), number);
    clickTab(form->mainPages(), PageFaktury);
    // With the last pro forma gone the sub-tab is hidden again, as at the start of the test.
    EXPECT_FALSE(subTabs->isTabVisible(2));
}

// Purchases have a number series ending in "/ZAK", and their register swaps the parties: the
// contractor is the seller. Deleting one is refused while a correction names it.
TEST_F(ProFormaWindowTest, APurchaseInvoiceIsListedUnderZakupoweLoadedBackAndDeletedByItsRules)
{
    openWindow(0);
    QComboBox *kind = find<QComboBox>("comboRodzaj");
    kind->setFocus();
    QTest::keyClick(kind, Qt::Key_Home);
    // Walks down the list by keyboard as a user would. The entry count bounds the loop, so a
    // missing kind ends it and fails the ASSERT below instead of looping on.
    for (int i = 0; i < kind->count() && kind->currentText() != QStringLiteral("faktura zakupowa");
         ++i)
        QTest::keyClick(kind, Qt::Key_Down);
    ASSERT_EQ(kind->currentText(), QStringLiteral("faktura zakupowa"));
    const QString number = shown("edtWystawNumerDokumentu");
    EXPECT_EQ(number, QStringLiteral("1/01/2017/ZAK"));
    compose();
    press("btnZapisz");
    // The contractor chosen in the tab is stored in ID_KONTRAHENTA, although here it is the party
    // that sells.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZAKUPOWE WHERE NR_FAKTURY = ? AND "
                                   "RODZAJ = 11 AND ID_KONTRAHENTA = 'ACME'"),
                    {number}),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM POZYCJE_ZAK WHERE NR_FAKTURY = ?"),
                    {number}),
              2);
    Numeration scheme;
    ASSERT_TRUE(scheme.load(QStringLiteral("standard")));
    EXPECT_EQ(scheme.counter(CounterFamily::Purchase), 2);

    // The firm is the buyer of its purchases.
    clickTab(form->mainPages(), PageFaktury);
    QTabWidget *subTabs = find<QTabWidget>("ZakladkiArchiwum");
    ASSERT_TRUE(subTabs->isTabVisible(3));
    EXPECT_EQ(subTabs->tabText(3), QStringLiteral("Zakupowe"));
    clickTab(subTabs, 3);
    RegisterGrid *grid = find<RegisterGrid>("dbgrdFaktury7");
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(grid->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Nabywca"));
    EXPECT_EQ(grid->model()->headerData(4, Qt::Horizontal).toString(),
              QStringLiteral("Sprzedawca"));
    // ACME stands in column 4, under "Sprzedawca", not under the buyer's heading in column 3.
    EXPECT_EQ(grid->model()->index(0, 4).data().toString(), QStringLiteral("ACME"));

    clickRow(grid, 0);
    clickTool("btnWczytajFakture");
    ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
    EXPECT_EQ(kind->currentText(), QStringLiteral("faktura zakupowa"));
    EXPECT_EQ(shown("edtWystawNumerDokumentu"), number);
    EXPECT_EQ(page->positionsGrid()->model()->rowCount(), 2);
    EXPECT_EQ(shown("ED_Netto"), QStringLiteral("399,50"));

    // An RR correction naming it keeps it; without one the delete frees its number.
    QSqlQuery query(data.module()->mainDatabase());
    // The correction is written straight into its table: its NR_FAKTURY naming the purchase
    // invoice is enough to block the delete.
    ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO FAKTURY_KORYG_RR (NR_F_KORYG, NR_FAKTURY) "
                                          "VALUES ('1/01/2017/RR/KOR', '1/01/2017/ZAK')")));
    clickTab(form->mainPages(), PageFaktury);
    clickRow(grid, 0);
    env.presenter().clear();
    env.presenter().queueAnswer(MessageAnswer::Yes);
    clickTool("btnZakupoweDelete");
    // Two messages: the question, answered with Yes, and then the refusal. The reason is thus told
    // after the user confirms, and last() is the refusal.
    ASSERT_EQ(env.presenter().count(), 2);
    // Reason 0: a correction was issued to it (the wording follows the process's edition).
    EXPECT_TRUE(env.presenter().last().text.startsWith(
        QStringLiteral("Brak możliwości usunięcia ")));
    EXPECT_TRUE(env.presenter().last().text.contains(number + QStringLiteral(", ponieważ")));
    EXPECT_TRUE(env.presenter().last().text.endsWith(QStringLiteral("korygujący.")) ||
                env.presenter().last().text.endsWith(QStringLiteral("korygująca.")));
    EXPECT_EQ(grid->model()->rowCount(), 1);
    ASSERT_TRUE(query.exec(QStringLiteral("DELETE FROM FAKTURY_KORYG_RR")));
    clickRow(grid, 0);
    env.presenter().queueAnswer(MessageAnswer::Yes);
    clickTool("btnZakupoweDelete");
    EXPECT_EQ(grid->model()->rowCount(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM POZYCJE_ZAK")), 0);
    // Loaded again, so that the counter is the one stored after the delete and not the 2 read
    // earlier.
    ASSERT_TRUE(scheme.load(QStringLiteral("standard")));
    EXPECT_EQ(scheme.counter(CounterFamily::Purchase), 1);
}

// An export document has weight and delivery terms besides the usual fields. Its pro forma must
// carry them through the pro-forma table and back into the tab, together with the kind.
TEST_F(ProFormaWindowTest, AnExportProFormaOfTheInvoicingEditionComesBackWithWeightAndTerms)
{
    openWindow(0);
    QComboBox *kind = find<QComboBox>("comboRodzaj");
    kind->setFocus();
    QTest::keyClick(kind, Qt::Key_Home);
    for (int i = 0;
         i < kind->count() && kind->currentText() != QStringLiteral("faktura eksport poza UE"); ++i)
        QTest::keyClick(kind, Qt::Key_Down);
    ASSERT_EQ(kind->currentText(), QStringLiteral("faktura eksport poza UE"));
    QTest::mouseClick(find<QCheckBox>("checkProforma"), Qt::LeftButton);
    const QString number = shown("edtWystawNumerDokumentu");
    // The pro forma of an export invoice is numbered in the same form as a bill's, with nothing in
    // the number to show the kind.
    EXPECT_EQ(number, QStringLiteral("1/01/2017/pro"));
    QLineEdit *weight = find<QLineEdit>("DB_Waga");
    QLineEdit *terms = find<QLineEdit>("DB_Warunki");
    ASSERT_TRUE(weight->isVisible());
    weight->setFocus();
    QTest::keyClicks(weight, QStringLiteral("120 kg"));
    terms->setFocus();
    QTest::keyClicks(terms, QStringLiteral("DAP Berlin"));
    // Composing comes after the two export fields are typed and must leave them alone: the row
    // below is searched by their texts.
    compose();
    press("btnZapisz");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY_PROFORMA WHERE RODZAJ = 12 AND "
                                   "WAGA = '120 kg' AND WARUNKI = 'DAP Berlin'")),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY_EXPO")), 0);
    // The save empties the field, so the "120 kg" found after loading comes from the stored row
    // and is no leftover of the typing.
    EXPECT_EQ(weight->text(), QString());

    clickTab(form->mainPages(), PageFaktury);
    QTabWidget *subTabs = find<QTabWidget>("ZakladkiArchiwum");
    ASSERT_TRUE(subTabs->isTabVisible(2));
    // The invoicing edition titles this sub-tab differently from the bills edition, which is why
    // showProFormaRegister(), expecting "Rachunki pro-forma", is not used here.
    EXPECT_EQ(subTabs->tabText(2), QStringLiteral("Pro-forma"));
    clickTab(subTabs, 2);
    RegisterGrid *grid = find<RegisterGrid>("dbgrdFaktury1");
    ASSERT_EQ(grid->model()->rowCount(), 1);
    clickRow(grid, 0);
    // Return on the selected row loads the document, as "btnWczytajFakture" does in the tests
    // above.
    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
    EXPECT_EQ(kind->currentText(), QStringLiteral("faktura eksport poza UE"));
    EXPECT_TRUE(find<QCheckBox>("checkProforma")->isChecked());
    EXPECT_EQ(shown("edtWystawNumerDokumentu"), number);
    EXPECT_EQ(weight->text(), QStringLiteral("120 kg"));
    EXPECT_EQ(terms->text(), QStringLiteral("DAP Berlin"));
    EXPECT_EQ(page->positionsGrid()->model()->rowCount(), 2);
}

// Each "PDF" of a new pro forma stores it under a number of its own: the next press
// proposes the next number and asks nothing.
TEST_F(ProFormaWindowTest, ProFormasWrittenToPdfOneAfterTheOtherGetTwoNumbers)
{
    // Both editions run over the same data, the bills edition first, so the second round starts
    // with the first round's pro formas already stored.
    for (const int edition : {1, 0}) {
        SCOPED_TRACE(edition);
        openWindow(edition);
        const QString kind = edition == 1 ? QStringLiteral("rachunek")
                                          : QStringLiteral("faktura unijna");
        chooseEntry("comboRodzaj", kind);
        QCheckBox *proForma = find<QCheckBox>("checkProforma");
        // A click toggles the box, so it is made just when the box is not yet ticked.
        if (!proForma->isChecked())
            QTest::mouseClick(proForma, Qt::LeftButton);
        // Taken anew in each round, because the rows of the round before stay in the table.
        const int before = count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY_PROFORMA"));
        QStringList numbers;
        for (int press = 0; press < 2; ++press) {
            compose();
            // The number is read before the output, since the press saves the document and moves
            // the tab on to the next number.
            numbers << shown("edtWystawNumerDokumentu");
            env.presenter().clear();
            // The loop variable hides the fixture's press(), hence the explicit this.
            this->press("sbtnDrukujPDF");
            EXPECT_EQ(env.presenter().count(), 0) << press;
            // The tick has to outlast the output, or the second document would be stored as a bill
            // or an invoice.
            EXPECT_TRUE(proForma->isChecked()) << press;
        }
        EXPECT_NE(numbers.at(0), numbers.at(1));
        // Two rows more than before the round, and one for each number below: neither output
        // overwrote the other's pro forma.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY_PROFORMA")), before + 2);
        for (const QString &number : numbers)
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY_PROFORMA WHERE "
                                           "NR_F_PROFORMA = ?"),
                            {number}),
                      1)
                << number.toStdString();
    }
}
