/*
 * Plays the user at the issuing window with simulated clicks and keys, and follows RR invoices
 * from composing through storing, printing and correcting to deletion. Each result is checked from
 * the outside: in the database tables, in the text of the printed PDF, in the registers and in the
 * messages queued at the presenter. RR invoices issued here go to ZAKUPOWE and their corrections
 * to FAKTURY_KORYG_RR, while one of the old kind 9 lies in FAKTURY and is corrected in
 * FAKTURY_KORYG. The fixture must save the grain and open the window before a test composes
 * anything. Within a test the steps build on each other, so their order matters.
 */
#include "issuingwindowfixture.h"
#include "../printing/pdftext.h"

#include <documents/idocumentitems.h>
#include <documents/numeration.h>
#include <issuing/controller/kindlayout.h>
#include <masterdata/towar.h>
#include <registers/registermodel.h>
#include <registers/registerstore.h>
#include <registers/ui/registergrid.h>
#include <support/texts.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QTabBar>

namespace {

// The invoicing edition's window over grain kept in stock (none yet) and the
// purchaser ACME as the farmer who sells it.
class RrWindowTest : public IssuingWindowTest
{
protected:
    void SetUp() override
    {
        // The grain has to be saved before the window opens, for the tests pick PSZENICA in it. A
        // failed save ends SetUp at once, and GoogleTest then skips the test body but still runs
        // TearDown.
        sortReset();
        prepareData();
        towar::setWarehouseMode(true);
        towar grain(QStringLiteral("PSZENICA"), QStringLiteral("Pszenica"), QString(),
                    QStringLiteral("t"), QString(), QString(), 0, 0, 700, 700,
                    QStringLiteral("7"), QString(), 0, QString(), QString(), false);
        ASSERT_TRUE(grain.save(towar()));
        openWindow(0);
        // The window takes the mode from its settings, where it is off.
        towar::setWarehouseMode(true);
    }
    void TearDown() override
    {
        // The mode is a static setting that outlives the fixture, so it is switched off here or it
        // would leak into later tests of the same process.
        towar::setWarehouseMode(false);
        IssuingWindowTest::TearDown();
    }

    // Clicks the tab itself instead of calling setCurrentIndex, so a tab the user could not reach
    // fails here: a hidden tab has no rectangle to click. Indexes count hidden tabs too. The
    // assertion ends only this helper, and the calling test runs on.
    void clickTab(QTabWidget *tabs, int index)
    {
        QTabBar *bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        ASSERT_EQ(tabs->currentIndex(), index);
    }
    // visualRect is in viewport coordinates, hence the click on the viewport and not on the grid.
    // A row that does not exist gives an empty rectangle and the click selects nothing without any
    // failure here, which is why tests check rowCount first where the count is in question.
    void clickRow(RegisterGrid *grid, int row)
    {
        const QRect rect = grid->visualRect(grid->model()->index(row, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
    }
    void clickTool(const char *name) { QTest::mouseClick(find<QToolButton>(name), Qt::LeftButton); }
    // An RR invoice with the fund levy for 10 t of wheat at 1 234,567 zł.
    void composeRrInvoice()
    {
        // Home goes to the first kind and Down steps on from there, so the choice does not depend
        // on which kind was selected before or on its position in the list.
        QComboBox *kind = find<QComboBox>("comboRodzaj");
        kind->setFocus();
        QTest::keyClick(kind, Qt::Key_Home);
        // At most count() key presses: if the kind is not offered, the loop ends and the assertion
        // below reports it, where an open loop would hang.
        for (int i = 0; i < kind->count() && kind->currentText() != QStringLiteral("faktura RR");
             ++i)
            QTest::keyClick(kind, Qt::Key_Down);
        ASSERT_EQ(kind->currentText(), QStringLiteral("faktura RR"));
        QCheckBox *fund = find<QCheckBox>("checkRR");
        ASSERT_TRUE(fund->isVisible());
        QTest::mouseClick(fund, Qt::LeftButton);
        ASSERT_TRUE(fund->isChecked());
        // The signals are raised by hand, which runs the window's handlers without opening the
        // lists. The purchaser field takes the farmer here, although the RR print shows him as the
        // seller.
        emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
        emit find<QComboBox>("cbbWystawTowary")->textActivated(QStringLiteral("PSZENICA"));
        find<QToolButton>("btnDodajTowar")->click();
        // 10 × 1 234,57 gives the net of 12 345,70 that the printed totals are checked against.
        typeIntoCell(0, "ILOSC", QStringLiteral("10"));
        typeIntoCell(0, "NETTO_JEDN", QStringLiteral("1234,57"));
    }
    // Loads the ware afresh on each call, so it sees what the last save or deletion left behind. A
    // ware that cannot be loaded gives -1, which cannot be mistaken for an empty stock of 0.
    double stock()
    {
        towar ware;
        return ware.load(QStringLiteral("PSZENICA"), false) ? ware.getStock() : -1;
    }
    // The counter holds the number the next RR correction will get: 2 once the first is stored, 1
    // again when that one is deleted. -1 means that the numbering scheme did not load.
    int rrCorrectionCounter()
    {
        Numeration scheme;
        return scheme.load(QStringLiteral("standard"))
                   ? scheme.counter(CounterFamily::RrCorrection) : -1;
    }
    // Finds the one printed file that fits the pattern and returns its text. The pattern must fit
    // a single file, since prints of one test gather in the same folder: "Faktura_" leaves out
    // corrections, which begin with "FakturaKR_". EXPECT is used because ASSERT cannot stand in a
    // function that returns a value; with no file the empty text makes the caller's matches fail
    // as well.
    QString pdfOf(const QString &pattern)
    {
        const QStringList files = QDir(env.root()).entryList({pattern}, QDir::Files);
        EXPECT_EQ(files.size(), 1) << QDir(env.root()).entryList().join(' ').toStdString();
        return files.isEmpty() ? QString() : pdfText(QDir(env.root()).filePath(files.first()));
    }
};

} // namespace

// One document's life in a fixed order: the invoice brings in 10 t, its correction lowers that to
// 8, the correction is read back and saved again, the invoice refuses to go while the correction
// exists, and at last the correction is deleted. Each stage needs the records of the one before.
TEST_F(RrWindowTest, RrInvoiceIsPrintedCorrectedInItsOwnTablesListedAndDeleted)
{
    composeRrInvoice();
    const QString invoice = QStringLiteral("1/01/2017/RR");
    EXPECT_EQ(shown("edtWystawNumerDokumentu"), invoice);
    // "PDF" stores it with the purchases, brings the grain in and prints it.
    press("sbtnDrukujPDF");
    // Kind 33 is the RR invoice with the fund ticked; without it the kind is 32. The sales table
    // FAKTURY must stay empty.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZAKUPOWE WHERE NR_FAKTURY = ? AND "
                                   "RODZAJ = 33 AND ID_KONTRAHENTA = 'ACME'"),
                    {invoice}),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")), 0);
    const QString text = pdfOf(QStringLiteral("Faktura_1_01_2017_RR_*.pdf"));
    EXPECT_EQ(stock(), 10) << text.toStdString();
    EXPECT_TRUE(matches(text, QStringLiteral("Sprzedawca - Rolnik ryczałtowy\\s+Nabywca")))
        << text.toStdString();
    EXPECT_TRUE(matches(text, QStringLiteral("ACME Sp. z o.o.\\s+Firma Sp. z o.o.")));
    // 12 345,70 net: a levy of 12, kept back from net and gross.
    EXPECT_TRUE(matches(text, QStringLiteral("Razem\\s+12 333,70")));
    EXPECT_TRUE(matches(text, QStringLiteral("w\\s+wysokości\\s+12\\s+zł")));

    // The purchase register offers the correction for the RR invoice.
    clickTab(form->mainPages(), PageFaktury);
    QTabWidget *subTabs = find<QTabWidget>("ZakladkiArchiwum");
    // The sub-tab of RR corrections is hidden as long as there are none; it is expected to be
    // visible after the first is saved.
    EXPECT_FALSE(subTabs->isTabVisible(10));
    clickTab(subTabs, 3);
    RegisterGrid *purchases = find<RegisterGrid>("dbgrdFaktury7");
    ASSERT_EQ(purchases->model()->rowCount(), 1);
    clickRow(purchases, 0);
    QPushButton *correct = find<QPushButton>("btnAmendingRR");
    ASSERT_TRUE(correct->isVisible());
    EXPECT_EQ(correct->text(), QStringLiteral("Faktura korygująca"));
    QTest::mouseClick(correct, Qt::LeftButton);
    ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
    EXPECT_TRUE(find<QLabel>("Labelkorekta")->isVisible());
    EXPECT_EQ(shown("edtWystawStaryNumer"), invoice);
    EXPECT_EQ(shown("edtWystawNumerDokumentu"), QStringLiteral("1/01/2017/RR/KOR"));
    EXPECT_TRUE(find<QCheckBox>("checkRR")->isChecked());
    EXPECT_EQ(form->issuingTab()->items().types().correctionTarget, 3);
    QLineEdit *reason = find<QLineEdit>("ED_Przyczyna");
    reason->setFocus();
    QTest::keyClicks(reason, QStringLiteral("Mniejsza dostawa"));
    // Two tonnes fewer came in.
    typeIntoCell(0, "ILOSC", QStringLiteral("8"));
    press("btnZapisz");

    const QString correction = QStringLiteral("1/01/2017/RR/KOR");
    // The header keeps the difference, not the new total: (8 − 10) × 1 234,57 = −2 469,14.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY_KORYG_RR WHERE NR_F_KORYG = ? "
                                   "AND NR_FAKTURY = '1/01/2017/RR' AND RODZAJ_KOR = 'True' AND "
                                   "PRZYCZ_KOR = 'Mniejsza dostawa' AND NETTO = -2469.14"),
                    {correction}),
              1);
    // Unlike the header, the line keeps the quantity after the correction, 8, and not the
    // difference of −2.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE_KORYG_RR WHERE "
                                   "NR_F_KORYG = ? AND ILOSC = 8"),
                    {correction}),
              1);
    // The tables of sales corrections must stay untouched, or the RR correction would turn up in
    // the wrong register.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY_KORYG")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE_KORYG")), 0);
    // The grain that did not come is taken off again.
    EXPECT_EQ(stock(), 8);
    EXPECT_EQ(rrCorrectionCounter(), 2);

    // Its own sub-tab lists it; "PDF" prints it with the farmer as the seller.
    clickTab(form->mainPages(), PageFaktury);
    ASSERT_TRUE(subTabs->isTabVisible(10));
    EXPECT_EQ(subTabs->tabText(10), QStringLiteral("Korygujące RR"));
    clickTab(subTabs, 10);
    RegisterGrid *grid = find<RegisterGrid>("dbgrdKorygujaceRR");
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), correction);
    EXPECT_EQ(grid->model()->headerData(6, Qt::Horizontal).toString(),
              QStringLiteral("Numer dokumentu korygowanego"));
    EXPECT_EQ(grid->model()->index(0, 6).data().toString(), invoice);
    // The picture is taken only when the variable names a folder; the checks do not depend on it.
    const QString folder = qEnvironmentVariable("KORTUM_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        form->grab().save(QDir(folder).filePath(QStringLiteral("rrcorrections.png")));
    clickRow(grid, 0);
    // The answer is queued before the click, because the question comes up while the click is
    // being handled.
    env.presenter().clear();
    env.presenter().queueAnswer(MessageAnswer::Yes);
    clickTool("btnPDFArchiveDocument");
    const QString printed = pdfOf(QStringLiteral("FakturaKR_1_01_2017_RR_KOR_*.pdf"));
    EXPECT_TRUE(matches(printed, QStringLiteral("Faktura korygująca RR\\s+nr 1/01/2017/RR/KOR")))
        << printed.toStdString();
    EXPECT_TRUE(matches(printed, QStringLiteral("Sprzedawca - Rolnik ryczałtowy\\s+Nabywca")));
    EXPECT_TRUE(matches(printed, QStringLiteral("ACME Sp. z o.o.\\s+Firma Sp. z o.o.")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Mniejsza dostawa")));

    // "Popraw dokument" (Enter) brings it back against the stored RR invoice.
    clickRow(grid, 0);
    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
    EXPECT_EQ(shown("edtWystawNumerDokumentu"), correction);
    EXPECT_EQ(shown("edtWystawStaryNumer"), invoice);
    EXPECT_EQ(reason->text(), QStringLiteral("Mniejsza dostawa"));
    EXPECT_TRUE(find<QCheckBox>("checkRR")->isChecked());
    // Two sets of lines are loaded: the correction's own in the grid, and those of the RR invoice
    // as the originals it is compared with.
    ASSERT_EQ(page->positionsGrid()->model()->rowCount(), 1);
    EXPECT_EQ(form->issuingTab()->originalItems().count(), 1);
    env.presenter().clear();
    // Saving again without a change must replace the stored correction and not book it once more:
    // taking the 2 t off twice would leave 6, and a second number would move the counter to 3.
    press("btnZapisz");
    EXPECT_TRUE(env.presenter().requests().isEmpty());
    EXPECT_EQ(stock(), 8);
    EXPECT_EQ(rrCorrectionCounter(), 2);

    // The corrected RR invoice stays while its correction does.
    clickTab(form->mainPages(), PageFaktury);
    clickTab(subTabs, 3);
    clickRow(purchases, 0);
    env.presenter().clear();
    env.presenter().queueAnswer(MessageAnswer::Yes);
    clickTool("btnZakupoweDelete");
    // Two messages are expected, the question answered with Yes and then the refusal, whose text
    // names the invoice and goes on with the reason.
    ASSERT_EQ(env.presenter().count(), 2);
    EXPECT_TRUE(env.presenter().last().text.contains(invoice + QStringLiteral(", ponieważ")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZAKUPOWE")), 1);

    // Deleting the last RR correction frees its number for the next one.
    clickTab(subTabs, 10);
    clickRow(grid, 0);
    env.presenter().clear();
    env.presenter().queueAnswer(MessageAnswer::Yes);
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(grid->model()->rowCount(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE_KORYG_RR")), 0);
    EXPECT_EQ(rrCorrectionCounter(), 1);
    clickTab(subTabs, 3);
    clickRow(purchases, 0);
    // The correction is started anew from the same invoice to show that the freed number really is
    // proposed again, beyond the counter reading 1.
    QTest::mouseClick(correct, Qt::LeftButton);
    ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
    EXPECT_EQ(shown("edtWystawNumerDokumentu"), correction);
}

TEST_F(RrWindowTest, RrInvoiceWithoutFundPrintsNoLevyAndOffersNoCorrectionForPurchases)
{
    QComboBox *kind = find<QComboBox>("comboRodzaj");
    composeRrInvoice();
    // "fundusz" off again: kind 32.
    QTest::mouseClick(find<QCheckBox>("checkRR"), Qt::LeftButton);
    press("sbtnDrukujPDF");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZAKUPOWE WHERE RODZAJ = 32")), 1);
    const QString text = pdfOf(QStringLiteral("Faktura_1_01_2017_RR_*.pdf"));
    EXPECT_TRUE(text.contains(QStringLiteral("Faktura VAT RR"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("fundusz"), Qt::CaseInsensitive));
    // Nothing is kept back without the fund: the total is the full 12 345,70, where the invoice
    // with the levy shows 12 333,70.
    EXPECT_TRUE(matches(text, QStringLiteral("Razem\\s+12 345,70")));

    // A plain purchase invoice has no correction button.
    press("btnNowa");
    kind->setFocus();
    QTest::keyClick(kind, Qt::Key_Home);
    for (int i = 0; i < kind->count() && kind->currentText() != QStringLiteral("faktura zakupowa");
         ++i)
        QTest::keyClick(kind, Qt::Key_Down);
    ASSERT_EQ(kind->currentText(), QStringLiteral("faktura zakupowa"));
    compose();
    press("btnZapisz");
    clickTab(form->mainPages(), PageFaktury);
    clickTab(find<QTabWidget>("ZakladkiArchiwum"), 3);
    RegisterGrid *purchases = find<RegisterGrid>("dbgrdFaktury7");
    ASSERT_EQ(purchases->model()->rowCount(), 2);
    QPushButton *correct = find<QPushButton>("btnAmendingRR");
    // The order of the two invoices in the register is not assumed. Each row is judged by its own
    // number in column 0, and the button must follow the selection in both directions.
    for (int row = 0; row < 2; ++row) {
        clickRow(purchases, row);
        const bool rr = purchases->model()->index(row, 0).data().toString().endsWith(
            QStringLiteral("/RR"));
        EXPECT_EQ(correct->isVisible(), rr) << row;
    }
}

TEST_F(RrWindowTest, OldRrInvoiceOfTheSalesSidePrintsAsStoredAndIsCorrectedAsASalesDocument)
{
    // The notice about the new RR rules was read already.
    ini->setBool(QStringLiteral("Komunikaty"), QStringLiteral("NoweRR"), false);
    // An RR invoice of the old rules (kind 9, on the sales side): no road issues one
    // any more, so it is put in by SQL as an earlier program stored it.
    QSqlQuery query(data.module()->mainDatabase());
    // The figures of header and line have to agree, as both are read as stored: 7 % of 1 499,60 is
    // 104,97, and together they make 1 604,57. The line belongs to the header through NR_FAKTURY.
    ASSERT_TRUE(query.exec(QStringLiteral(
        "INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, DATA_WYST, DATA_PL, "
        "DATA_SP, FORMA_PL, TERMIN_PL, NETTO, WARTOSCVAT, BRUTTO, WALUTA, KURS, LICZOD, RODZAJ, "
        "ITYP, ZAPLACONA, WPLACONO, POZOSTALO, ZAMOWIENIE) VALUES ('RR 3/2016', 'FIRMA', "
        "'ACME', '2016-12-20', '2016-12-27', '2016-12-20', 'przelewem', '7 dni', 1499.6, "
        "104.97, 1604.57, 'zł', 1, 'netto', 9, 0, 1, 0, 1604.57, 'Z/12')")));
    ASSERT_TRUE(query.exec(QStringLiteral(
        "INSERT INTO WYST_POZYCJE (NR_FAKTURY, LP, NAZWA, ILOSC, VAT, JM, NETTO_JEDN, NETTO, "
        "KWOTAVAT, BRUTTO) VALUES ('RR 3/2016', 1, 'Żyto', 1, '7', 't', 1499.6, 1499.6, "
        "104.97, 1604.57)")));

    // "PDF" under the basic register prints it as stored: the firm under the
    // farmer's caption, the levy of the unrounded net (1 499,60: 1 zł).
    clickTab(form->mainPages(), PageFaktury);
    RegisterGrid *invoices = find<RegisterGrid>("dbgrdFaktury0");
    ASSERT_EQ(invoices->model()->rowCount(), 1);
    clickRow(invoices, 0);
    env.presenter().queueAnswer(MessageAnswer::Yes);
    clickTool("btnPDFArchiveDocument");
    // The slash of the number becomes an underscore in the file name, while the space stays.
    const QString text = pdfOf(QStringLiteral("Faktura_RR 3_2016_*.pdf"));
    EXPECT_TRUE(matches(text, QStringLiteral("Faktura VAT RR\\s+nr RR 3/2016")))
        << text.toStdString();
    EXPECT_TRUE(matches(text, QStringLiteral("Firma Sp. z o.o.\\s+ACME Sp. z o.o.")));
    // A thousandth of 1 499,60 is 1,4996, which rounds to 1. A net rounded to 1 500 beforehand
    // would give 1,50 and could end up as 2. The total below is then 1 499,60 − 1 = 1 498,60.
    EXPECT_TRUE(matches(text, QStringLiteral("w\\s+wysokości\\s+1\\s+zł")));
    EXPECT_TRUE(matches(text, QStringLiteral("Razem\\s+1 498,60")));
    EXPECT_TRUE(matches(text, QStringLiteral("Zlecenie:\\s+Z/12")));

    // Its correction keeps the old kind and goes with the sales corrections.
    clickRow(invoices, 0);
    QTest::mouseClick(find<QPushButton>("btnFakturaKorygujaca"), Qt::LeftButton);
    ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
    EXPECT_EQ(form->issuingTab()->items().types().kind, 9);
    EXPECT_TRUE(find<QCheckBox>("checkRR")->isChecked());
    // The number comes from the series of ordinary corrections, without the "/RR" part that
    // corrections of the new RR invoices carry.
    EXPECT_EQ(shown("edtWystawNumerDokumentu"), QStringLiteral("1/01/2017/KOR"));
    // Only the price changes, for a quantity of 1, so the stored net difference is 1 000 − 1
    // 499,60 = −499,60.
    typeIntoCell(0, "NETTO_JEDN", QStringLiteral("1000"));
    press("btnZapisz");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY_KORYG WHERE NR_FAKTURY = "
                                   "'RR 3/2016' AND NETTO = -499.6")),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY_KORYG_RR")), 0);

    clickTab(form->mainPages(), PageFaktury);
    clickTab(find<QTabWidget>("ZakladkiArchiwum"), 4);
    RegisterGrid *corrections = find<RegisterGrid>("dbgrdFaktury4");
    ASSERT_EQ(corrections->model()->rowCount(), 1);
    clickRow(corrections, 0);
    env.presenter().clear();
    env.presenter().queueAnswer(MessageAnswer::Yes);
    clickTool("btnPDFArchiveDocument");
    const QString printed = pdfOf(QStringLiteral("FakturaKR_1_01_2017_KOR_*.pdf"));
    EXPECT_TRUE(printed.contains(QStringLiteral("Faktura korygująca RR"))) << printed.toStdString();
    EXPECT_TRUE(matches(printed, QStringLiteral("Firma Sp. z o.o.\\s+ACME Sp. z o.o.")));
    // The refund is the difference of the gross amounts: 1 000 plus 7 % is 1 070, and 1 604,57 − 1
    // 070 = 534,57. The levy plays no part in it.
    EXPECT_TRUE(matches(printed, QStringLiteral("Do zwrotu:\\s+534,57 zł")));
}

// An RR correction that makes a line exempt keeps its own exemption basis:
// read back from its register it shows that basis, not the RR invoice's none.
TEST_F(RrWindowTest, RrCorrectionLoadsBackWithItsOwnExemption)
{
    composeRrInvoice();
    press("btnZapisz");
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZAKUPOWE")), 1);

    clickTab(form->mainPages(), PageFaktury);
    QTabWidget *subTabs = find<QTabWidget>("ZakladkiArchiwum");
    clickTab(subTabs, 3);
    clickRow(find<RegisterGrid>("dbgrdFaktury7"), 0);
    QTest::mouseClick(find<QPushButton>("btnAmendingRR"), Qt::LeftButton);
    ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
    QLineEdit *reason = find<QLineEdit>("ED_Przyczyna");
    reason->setFocus();
    QTest::keyClicks(reason, QStringLiteral("Zwolnienie"));
    typeIntoVatCell(0, QStringLiteral("zw."));
    // A fatal assertion inside a helper ends only that helper, so the test has to ask for it and
    // stop here itself.
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(form->issuingTab()->cellText(0, positionColumnOf("VAT")), QStringLiteral("zw."));
    QTabWidget *lower = find<QTabWidget>("PageControl2");
    ASSERT_TRUE(lower->isTabVisible(LowerExemption));
    clickTab(lower, LowerExemption);
    QCheckBox *onDocument = find<QCheckBox>("cbTaxExemptionVisibility");
    // A click toggles the box, so it is made only when the box is not ticked yet; otherwise it
    // would take the basis off the document.
    if (!onDocument->isChecked())
        QTest::mouseClick(onDocument, Qt::LeftButton);
    ASSERT_TRUE(onDocument->isChecked());
    auto *basis = find<QPlainTextEdit>("edtTaxExemption");
    basis->setFocus();
    QTest::keyClicks(basis, QStringLiteral("art. 43 ust. 1"));
    press("btnZapisz");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY_KORYG_RR WHERE "
                                   "PODSTAWA_ZWOLNIENIA = 'art. 43 ust. 1'")),
              1);

    // A new document comes in between, so that the basis found afterwards has to come from the
    // stored correction and not from the text typed above.
    press("btnNowa");
    clickTab(form->mainPages(), PageFaktury);
    clickTab(subTabs, 10);
    clickRow(find<RegisterGrid>("dbgrdKorygujaceRR"), 0);
    clickTool("btnWczytajFakture");
    ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
    // The basis is checked in the document's data and in the field the user sees, since either
    // could be filled without the other.
    EXPECT_EQ(form->issuingTab()->items().exemptionBasis(), QStringLiteral("art. 43 ust. 1"));
    EXPECT_EQ(basis->toPlainText(), QStringLiteral("art. 43 ust. 1"));
    EXPECT_TRUE(find<QCheckBox>("cbTaxExemptionVisibility")->isChecked());
}
