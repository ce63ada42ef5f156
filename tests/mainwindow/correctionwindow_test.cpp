/*
 * These tests drive the issuing window as a user would: they click buttons, type into cells and
 * queue answers to message boxes, then check the window, the database rows, the stock and the text
 * of the written PDF. The fixture saves two goods and opens the bills edition, and its helpers add
 * lines, read rows back as text and run a scenario of two corrections in a row. Underneath lies
 * one rule: a correction's total is the difference between the lines before and after it, while
 * its stored lines are the state after. A further correction takes that state as its own "before",
 * so order matters both when issuing and when deleting. Warehouse mode is shared static state,
 * switched on again after a window opens and off at the end of each test.
 */
#include "issuingwindowfixture.h"
#include "../printing/pdftext.h"
#include "../frame/qstringprinter.h"

#include <documents/iamendingdocument.h>
#include <documents/idocumentitems.h>
#include <documents/numeration.h>
#include <issuing/controller/issuingkindpanel.h>
#include <masterdata/towar.h>
#include <registers/registermodel.h>
#include <registers/registerstore.h>
#include <registers/ui/registergrid.h>
#include <support/texts.h>

#include <QDateEdit>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QTabBar>

namespace {

// The bills edition's window over two stock-kept goods: 10 mugs at 50,00 and
// 10 plates at 30,00.
class CorrectionWindowTest : public IssuingWindowTest
{
protected:
    // The goods are saved before the window opens, with warehouse mode already on. Edition 1 is
    // the bills edition; a test that needs the invoicing one opens the window again with 0.
    void SetUp() override
    {
        sortReset();
        prepareData();
        towar::setWarehouseMode(true);
        for (const auto &goods : {std::pair<const char *, double>{"KUBEK", 50},
                                  std::pair<const char *, double>{"TALERZ", 30}}) {
            towar ware(QLatin1String(goods.first), QLatin1String(goods.first), QString(),
                       QStringLiteral("szt."), QString(), QString(), 10, 0, goods.second,
                       goods.second, QStringLiteral("0"), QString(), 0, QString(), QString(),
                       false);
            // A fatal failure here leaves SetUp at once, and the test framework then skips the
            // test body but still runs TearDown.
            ASSERT_TRUE(ware.save(towar()));
        }
        openWindow(1);
        // The window takes the mode from its settings, where it is off.
        towar::setWarehouseMode(true);
    }
    // The mode is static and outlives the fixture object, so it is switched off here or it would
    // leak into the tests that run next in the same process.
    void TearDown() override
    {
        towar::setWarehouseMode(false);
        IssuingWindowTest::TearDown();
    }

    // Adds one line through the same controls a user has, then types the quantity and net price
    // over whatever the new line came with. The ident has to be one of the goods saved in SetUp.
    void addGoods(const char *ident, const char *quantity, const char *price)
    {
        // Emitting the signal runs the connected slots as a user's choice would, but it does not
        // change the combo box's own selection.
        emit find<QComboBox>("cbbWystawTowary")->textActivated(QLatin1String(ident));
        find<QToolButton>("btnDodajTowar")->click();
        // The new line is taken to be the last one: with one line already in the grid, the second
        // gets row 1.
        const int row = page->positionsGrid()->model()->rowCount() - 1;
        typeIntoCell(row, "ILOSC", QLatin1String(quantity));
        typeIntoCell(row, "NETTO_JEDN", QLatin1String(price));
    }
    // Turns a query result into one comparable string: NAME=value pairs joined by spaces, rows
    // joined by "|". No rows give an empty string, and a NULL reads the same as an empty text, as
    // in "NR_KOREKTY_POPRZ=". A query that fails gives "<failed>", so it can't pass for an empty
    // result.
    QString stored(const QString &sql, const QString &number)
    {
        QSqlQuery query(data.module()->mainDatabase());
        query.prepare(sql);
        // Just one value is bound, so the SQL passed in must hold exactly one placeholder.
        query.addBindValue(number);
        QStringList rows;
        if (!query.exec())
            return QStringLiteral("<failed>");
        // Rows are joined in the order the database returns them, so a query that yields several
        // needs its own ORDER BY to compare reliably.
        while (query.next()) {
            const QSqlRecord record = query.record();
            QStringList values;
            for (int i = 0; i < record.count(); ++i)
                values.append(record.fieldName(i) + QLatin1Char('=')
                              + record.value(i).toString());
            rows.append(values.join(QLatin1Char(' ')));
        }
        return rows.join(QLatin1Char('|'));
    }
    // Loads the goods anew by ident on each call instead of keeping the objects from SetUp, whose
    // quantity would not follow the saves. A failed load gives -1, which matches none of the
    // expected quantities.
    double stock(const char *ident)
    {
        towar ware;
        return ware.load(QLatin1String(ident), false) ? ware.getStock() : -1;
    }
    // Issues a bill (an invoice in the invoicing edition) of two mugs and a
    // plate for ACME, corrects it from the register to one mug and then again
    // to no plate: the second correction starts from the first's lines after,
    // prints them as before, and the register's sum over the bill is what the
    // last correction says it is now.
    void correctTwice(int edition)
    {
        // SetUp has already opened edition 1, so only another edition needs a new window, and with
        // it the warehouse mode set once more.
        if (edition != 1) {
            openWindow(edition);
            towar::setWarehouseMode(true);
        }
        emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
        addGoods("KUBEK", "2", "50");
        addGoods("TALERZ", "1", "30");
        // The number is read from the field before saving, so the later checks name this very
        // document whichever edition issued it.
        const QString bill = shown("edtWystawNumerDokumentu");
        press("btnZapisz");
        // Opens a correction of the bill, changes one quantity and returns the new number, but
        // leaves the saving to the caller, so that the open correction can still be examined. It
        // uses EXPECT throughout because the ASSERT macros return without a value and won't
        // compile in a function that returns one.
        const auto correct = [this](int row, const char *quantity) {
            showPage(PageFaktury);
            showSubTab(0);
            // Both rounds start from the bill's own row, not from the first correction. Finding
            // the lines that the first correction left is up to the program.
            clickRow(find<RegisterGrid>("dbgrdFaktury0"), 0);
            QTest::mouseClick(find<QPushButton>("btnFakturaKorygujaca"), Qt::LeftButton);
            EXPECT_EQ(form->mainPages()->currentIndex(), PageWystaw);
            QLineEdit *reason = find<QLineEdit>("ED_Przyczyna");
            reason->setFocus();
            QTest::keyClicks(reason, QStringLiteral("Zwrot"));
            const QString number = shown("edtWystawNumerDokumentu");
            // Before any change: the lines before are the tab's lines.
            EXPECT_DOUBLE_EQ(form->issuingTab()->originalItems().grossTotal(false),
                             form->issuingTab()->items().grossTotal(false));
            typeIntoCell(row, "ILOSC", QLatin1String(quantity));
            return number;
        };
        // The mugs go from 2 to 1, so the total falls from 2 x 50 + 30 = 130 to 80.
        const QString first = correct(0, "1");
        press("btnZapisz");
        // The plate goes from 1 to 0, so the total falls from 80 to 50. This correction stays
        // unsaved while the next checks look at it.
        const QString second = correct(1, "0");
        QAbstractItemModel *lines = page->positionsGrid()->model();
        // The bill itself still says 2 mugs; a 1 here shows that the lines came from the first
        // correction.
        EXPECT_EQ(lines->index(0, positionColumnOf(QStringLiteral("ILOSC"))).data().toString(),
                  QStringLiteral("1"));
        EXPECT_DOUBLE_EQ(form->issuingTab()->originalItems().grossTotal(false), 80);
        EXPECT_DOUBLE_EQ(form->issuingTab()->items().grossTotal(false), 50);
        press("btnZapisz");

        // The difference is 50 - 80 = -30. Measured against the bill's 130 it would be -80 and
        // count the returned mug a second time. NR_FAKTURY still names the bill, while
        // NR_KOREKTY_POPRZ names the correction before this one.
        EXPECT_EQ(stored(QStringLiteral("SELECT NR_FAKTURY, BRUTTO, NR_KOREKTY_POPRZ FROM "
                                        "FAKTURY_KORYG WHERE NR_F_KORYG = ?"),
                         second),
                  QStringLiteral("NR_FAKTURY=%1 BRUTTO=-30 NR_KOREKTY_POPRZ=%2").arg(bill, first));
        // The plate comes back once: the mug was back with the first.
        EXPECT_EQ(stock("KUBEK"), 9);
        // One plate was sold and one came back: 10 - 1 + 1 = 10. For the mugs it is 10 - 2 + 1 =
        // 9.
        EXPECT_EQ(stock("TALERZ"), 10);
        // Adds up the bill and its corrections for one seller: 130 - 50 - 30 = 50. The net sum is
        // gathered from the separate rate columns, and the casts fix both sums at two decimals.
        // Net equals gross because these goods add no tax.
        const QString sums = QStringLiteral(
                "SELECT CAST(SUM(KWOTA_BRUTTO) AS NUMERIC(18,2)) AS BRUTTO, "
                "CAST(SUM(KWOTA_NETTO_STAWKA_23 + KWOTA_NETTO_STAWKA_8 + KWOTA_NETTO_STAWKA_5 "
                "+ KWOTA_NETTO_STAWKA_0 + KWOTA_NETTO_ZWOLNIENIE + KWOTA_NETTO_NIEDOTYCZY + "
                "KWOTA_NETTO_STAWKA_X) AS NUMERIC(18,2)) AS NETTO FROM "
                "V_REJESTR_FAKTUR_ALL_SUMAN WHERE ID_SPRZEDAWCY = ?");
        EXPECT_EQ(stored(sums, QStringLiteral("FIRMA")), QStringLiteral("BRUTTO=50 NETTO=50"));
        EXPECT_EQ(stored(QStringLiteral("SELECT KWOTA_BRUTTO FROM V_REJESTR_FAKTUR_ALL_SUMAN "
                                        "WHERE NR_FAKTURY = ?"),
                         second),
                  QStringLiteral("KWOTA_BRUTTO=-30"));

        // Printed from the register, its "before" is the first correction's "after".
        showPage(PageFaktury);
        showSubTab(4);
        RegisterGrid *corrections = find<RegisterGrid>("dbgrdFaktury4");
        // The row is looked up by number, so the test does not depend on how the register sorts.
        // If the number is absent, the loop ends with row equal to the row count, which the
        // assertion below catches before the click.
        int row = 0;
        while (row < corrections->model()->rowCount()
               && corrections->model()->index(row, 0).data().toString() != second)
            ++row;
        // A fatal failure here leaves only this helper; the test that called it carries on with
        // its next statement.
        ASSERT_LT(row, corrections->model()->rowCount());
        clickRow(corrections, row);
        env.presenter().clear();
        // The click runs its handler before it returns, so the answer has to be queued beforehand.
        env.presenter().queueAnswer(MessageAnswer::Yes);
        QTest::mouseClick(find<QToolButton>("btnPDFArchiveDocument"), Qt::LeftButton);
        // The pattern leaves the start of the name open because a bill's correction is written as
        // "RachunekK_" and an invoice's as "FakturaK_". The slashes of the number 2/01/2017/KOR
        // are underscores in the file name.
        const QStringList files =
                QDir(env.root()).entryList({QStringLiteral("*K_2_01_2017_KOR_*.pdf")}, QDir::Files);
        ASSERT_EQ(files.size(), 1) << QDir(env.root()).entryList().join(' ').toStdString();
        const QString text = pdfText(QDir(env.root()).filePath(files.at(0)));
        EXPECT_TRUE(text.contains(QStringLiteral("80,00"))) << text.toStdString();
        // 130,00 is the bill's first total and would show up if the "before" part were printed
        // from the bill instead of from the first correction.
        EXPECT_FALSE(text.contains(QStringLiteral("130,00"))) << text.toStdString();
        EXPECT_TRUE(matches(text, QStringLiteral("Do zwrotu:\\s+30,00 zł"))) << text.toStdString();

        // "Popraw dokument" reads it back against the same lines before, and
        // saved again it keeps its change and the correction it was made after.
        QTest::mouseClick(find<QToolButton>("btnWczytajFakture"), Qt::LeftButton);
        ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
        EXPECT_EQ(shown("edtWystawNumerDokumentu"), second);
        EXPECT_DOUBLE_EQ(form->issuingTab()->originalItems().grossTotal(false), 80);
        // Saving a reopened correction must replace it. Counted twice, it would bring the
        // register's sum to 130 - 50 - 30 - 30 = 20 instead of 50.
        press("btnZapisz");
        EXPECT_EQ(stored(QStringLiteral("SELECT BRUTTO, NR_KOREKTY_POPRZ FROM FAKTURY_KORYG "
                                        "WHERE NR_F_KORYG = ?"),
                         second),
                  QStringLiteral("BRUTTO=-30 NR_KOREKTY_POPRZ=%1").arg(first));
        EXPECT_EQ(stored(sums, QStringLiteral("FIRMA")), QStringLiteral("BRUTTO=50 NETTO=50"));
    }
    // Reads the stored correction counter of the "standard" scheme, or gives -1 if the scheme
    // can't be loaded. The tests compare it only with an earlier reading, one higher or one lower,
    // so two failed loads would not pass as a match.
    int correctionCounter()
    {
        Numeration scheme;
        return scheme.load(QStringLiteral("standard")) ? scheme.counter(CounterFamily::Correction)
                                                       : -1;
    }
};

} // namespace

// Follows one correction through its whole life: issued, listed, printed, reopened and saved
// again, and then standing in the way of deleting or changing its bill. Each stage works on what
// the one before stored, so the steps can't be reordered.
TEST_F(CorrectionWindowTest, BillCorrectedFromTheRegisterIsStoredListedPrintedAndGuardsTheBill)
{
    emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
    addGoods("KUBEK", "2", "50");
    addGoods("TALERZ", "1", "30");
    press("btnZapisz");
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY WHERE NR_FAKTURY = ?"),
                    {QStringLiteral("1/01/2017")}),
              1);
    // Issuing the bill takes the goods from stock: 10 - 2 = 8 mugs and 10 - 1 = 9 plates.
    EXPECT_EQ(stock("KUBEK"), 8);
    EXPECT_EQ(stock("TALERZ"), 9);
    // Read after the bill is saved, so that any later change comes from corrections alone.
    const int counter = correctionCounter();

    // "Rachunek korygujący" beside the register turns the selected bill into a correction.
    showPage(PageFaktury);
    RegisterGrid *bills = find<RegisterGrid>("dbgrdFaktury0");
    clickRow(bills, 0);
    QPushButton *correct = find<QPushButton>("btnFakturaKorygujaca");
    EXPECT_EQ(correct->text(), QStringLiteral("Rachunek korygujący"));
    QTest::mouseClick(correct, Qt::LeftButton);
    ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
    QLabel *caption = find<QLabel>("Labelkorekta");
    EXPECT_TRUE(caption->isVisible());
    EXPECT_EQ(caption->text(), QStringLiteral("Rachunek korygujący"));
    EXPECT_FALSE(find<QComboBox>("comboRodzaj")->isVisible());
    EXPECT_EQ(shown("edtWystawStaryNumer"), QStringLiteral("1/01/2017"));
    EXPECT_EQ(shown("edtWystawNumerDokumentu"), QStringLiteral("1/01/2017/KOR"));
    QLineEdit *reason = find<QLineEdit>("ED_Przyczyna");
    ASSERT_TRUE(reason->isVisible());
    reason->setFocus();
    QTest::keyClicks(reason, QStringLiteral("Zwrot kubka"));

    // One mug comes back.
    typeIntoCell(0, "ILOSC", QStringLiteral("1"));
    // Screenshots are taken only when this variable names a folder. The result of saving them is
    // ignored, so a wrong folder does not fail the test.
    const QString folder = qEnvironmentVariable("KORTUM_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        form->grab().save(QDir(folder).filePath(QStringLiteral("billcorrection.png")));
    press("btnZapisz");

    // The header stores the difference, 80 - 130 = -50, not the new total.
    EXPECT_EQ(stored(QStringLiteral("SELECT NR_FAKTURY, BRUTTO, RODZAJ_KOR, PRZYCZ_KOR, "
                                    "DATA_WYST FROM FAKTURY_KORYG WHERE NR_F_KORYG = ?"),
                     QStringLiteral("1/01/2017/KOR")),
              QStringLiteral("NR_FAKTURY=1/01/2017 BRUTTO=-50 RODZAJ_KOR=False "
                             "PRZYCZ_KOR=Zwrot kubka DATA_WYST=2017-01-31"));
    // The lines, unlike the header, hold the state after the correction: one mug for 50, and the
    // plate in full although nothing about it changed. Their sum of 80 is what a next correction
    // would start from.
    EXPECT_EQ(stored(QStringLiteral("SELECT LP, NAZWA, ILOSC, BRUTTO FROM WYST_POZYCJE_KORYG "
                                    "WHERE NR_F_KORYG = ? ORDER BY LP"),
                     QStringLiteral("1/01/2017/KOR")),
              QStringLiteral("LP=1 NAZWA=KUBEK ILOSC=1 BRUTTO=50|"
                             "LP=2 NAZWA=TALERZ ILOSC=1 BRUTTO=30"));
    // Stock moves by the difference only: 8 + 1 = 9 mugs, while the plate stays at 9.
    EXPECT_EQ(stock("KUBEK"), 9);
    EXPECT_EQ(stock("TALERZ"), 9);
    EXPECT_EQ(correctionCounter(), counter + 1);

    // The sub-tab lists it; "PDF" writes it from the stored rows.
    showPage(PageFaktury);
    QTabWidget *subTabs = find<QTabWidget>("ZakladkiArchiwum");
    EXPECT_TRUE(subTabs->isTabVisible(4));
    EXPECT_EQ(subTabs->tabText(4), QStringLiteral("Rachunki korygujące"));
    showSubTab(4);
    RegisterGrid *corrections = find<RegisterGrid>("dbgrdFaktury4");
    ASSERT_EQ(corrections->model()->rowCount(), 1);
    EXPECT_EQ(corrections->model()->index(0, 0).data().toString(),
              QStringLiteral("1/01/2017/KOR"));
    if (!folder.isEmpty())
        form->grab().save(QDir(folder).filePath(QStringLiteral("correctionregister.png")));
    // The gross amount sits in column 2 in this edition and in column 4 in the invoicing one, so
    // column numbers can't be carried over between the tests.
    EXPECT_EQ(corrections->model()->index(0, 2).data().toString(), QStringLiteral("-50,00"));
    clickRow(corrections, 0);
    env.presenter().clear();
    env.presenter().queueAnswer(MessageAnswer::Yes);
    QTest::mouseClick(find<QToolButton>("btnPDFArchiveDocument"), Qt::LeftButton);
    const QStringList files = QDir(env.root()).entryList({QStringLiteral("RachunekK_*.pdf")},
                                                         QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files.at(0).startsWith(QStringLiteral("RachunekK_1_01_2017_KOR_")));
    const QString text = pdfText(QDir(env.root()).filePath(files.at(0)));
    EXPECT_TRUE(text.contains(QStringLiteral("Przed korektą"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Po korekcie")));
    // A bill's correction is titled as the bill: "Rachunek", not "Faktura".
    EXPECT_TRUE(text.contains(QStringLiteral("Rachunek korygujący")));
    EXPECT_TRUE(text.contains(QStringLiteral("Rachunek korygowany nr")));
    EXPECT_FALSE(text.contains(QStringLiteral("Faktura")));
    EXPECT_TRUE(text.contains(QStringLiteral("Zwrot kubka")));
    EXPECT_TRUE(matches(text, QStringLiteral("Do zwrotu:\\s+50,00 zł"))) << text.toStdString();
    // A bill shows no tax, so neither the word VAT nor any spelling of "netto" in upper or lower
    // case may reach its correction's print.
    EXPECT_FALSE(text.contains(QStringLiteral("VAT")));
    EXPECT_FALSE(text.contains(QStringLiteral("netto"), Qt::CaseInsensitive));

    // "Popraw dokument" brings the stored correction back against the stored bill.
    QTest::mouseClick(find<QToolButton>("btnWczytajFakture"), Qt::LeftButton);
    ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
    EXPECT_EQ(shown("edtWystawNumerDokumentu"), QStringLiteral("1/01/2017/KOR"));
    EXPECT_EQ(shown("edtWystawStaryNumer"), QStringLiteral("1/01/2017"));
    EXPECT_EQ(find<QLineEdit>("ED_Przyczyna")->text(), QStringLiteral("Zwrot kubka"));
    EXPECT_TRUE(find<QLabel>("Labelkorekta")->isVisible());
    ASSERT_EQ(page->positionsGrid()->model()->rowCount(), 2);
    EXPECT_EQ(form->issuingTab()->originalItems().count(), 2);
    // Saved again unchanged: the same row, no question, stock and counter untouched.
    env.presenter().clear();
    press("btnZapisz");
    EXPECT_TRUE(env.presenter().requests().isEmpty());
    EXPECT_EQ(stock("KUBEK"), 9);
    EXPECT_EQ(correctionCounter(), counter + 1);
    // The two lines are replaced on saving; added again, they would make four.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE_KORYG")), 2);

    // The corrected bill stays: the register refuses to delete it.
    showPage(PageFaktury);
    showSubTab(0);
    clickRow(bills, 0);
    env.presenter().clear();
    env.presenter().queueAnswer(MessageAnswer::Yes);
    QTest::mouseClick(find<QToolButton>("btnFakturyPDelete"), Qt::LeftButton);
    // The first box is the question that the queued Yes answers, the second is the refusal. A
    // delete that goes through shows the question alone.
    ASSERT_EQ(env.presenter().requests().size(), 2);
    EXPECT_EQ(env.presenter().requests().at(1).text,
              QStringLiteral("Brak możliwości usunięcia rachunku 1/01/2017, ponieważ wystawiony "
                             "został do niego rachunek korygujący."));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")), 1);

    // "Popraw dokument" on the corrected bill shows it; "PDF" writes it as
    // stored without a box. Changed, its "Zapisz" is refused with a box that
    // names the correction, and nothing of the bill moves.
    const auto billRows = [&] {
        // Takes all columns of the bill and its lines in one string, so a change to any stored
        // field shows up in the comparison, not just one to the amounts.
        return stored(QStringLiteral("SELECT * FROM FAKTURY WHERE NR_FAKTURY = ?"),
                      QStringLiteral("1/01/2017"))
               + stored(QStringLiteral("SELECT * FROM WYST_POZYCJE WHERE NR_FAKTURY = ? "
                                       "ORDER BY LP"),
                        QStringLiteral("1/01/2017"));
    };
    const QString billBefore = billRows();
    clickRow(bills, 0);
    QTest::mouseClick(find<QToolButton>("btnWczytajFakture"), Qt::LeftButton);
    ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
    ASSERT_EQ(shown("edtWystawNumerDokumentu"), QStringLiteral("1/01/2017"));
    env.presenter().clear();
    press("sbtnDrukujPDF");
    EXPECT_TRUE(env.presenter().requests().isEmpty())
            << env.presenter().requests().value(0).text.toStdString();
    // The underscore right after "Rachunek" keeps the correction's own file, which starts with
    // "RachunekK_", out of this count.
    EXPECT_EQ(QDir(env.root())
                      .entryList({QStringLiteral("Rachunek_1_01_2017_*.pdf")}, QDir::Files)
                      .size(),
              1);
    showPage(PageFaktury);
    showSubTab(0);
    clickRow(bills, 0);
    QTest::mouseClick(find<QToolButton>("btnWczytajFakture"), Qt::LeftButton);
    ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
    typeIntoCell(1, "ILOSC", QStringLiteral("2"));
    env.presenter().clear();
    press("btnZapisz");
    ASSERT_EQ(env.presenter().requests().size(), 1);
    // The expected text comes from the same function the program offers for it, so rewording the
    // message does not break this check, while the two numbers still have to be right.
    EXPECT_EQ(env.presenter().requests().at(0).text,
              IAmendingDocument::correctedDocumentText(QStringLiteral("1/01/2017"),
                                                       {QStringLiteral("1/01/2017/KOR")}));
    EXPECT_EQ(billRows(), billBefore);
    // Had the change from 1 to 2 plates gone through, the stock would have dropped to 8.
    EXPECT_EQ(stock("TALERZ"), 9);
}

// Covers what bills lack: two tax rates, the VAT register and the tax book. The lines are typed by
// hand rather than picked from the goods, so the warehouse mode is not switched on again after the
// window reopens.
TEST_F(CorrectionWindowTest, InvoiceCorrectionOfTheInvoicingEditionPrintsTheDifferencePerRate)
{
    openWindow(0);
    // The invoice issued on the tab under a number of its own: a line at 23% and one at 8%.
    QLineEdit *number = find<QLineEdit>("edtWystawNumerDokumentu");
    number->setFocus();
    // Selecting the suggested number first makes the typed one replace it instead of being added
    // to it.
    number->selectAll();
    QTest::keyClicks(number, QStringLiteral("FV 7/2017"));
    emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
    addLine(QStringLiteral("Usługa projektowa"), "2", "100");
    typeIntoVatCell(0, QStringLiteral("23"));
    addLine(QStringLiteral("Książka"), "1", "50");
    typeIntoVatCell(1, QStringLiteral("8"));
    press("btnZapisz");
    // Line one is 2 x 100 = 200 net with 46 tax, line two is 50 net with 4 tax: 250 + 50 = 300.
    ASSERT_EQ(stored(QStringLiteral("SELECT NETTO, WARTOSCVAT, BRUTTO FROM FAKTURY "
                                    "WHERE NR_FAKTURY = ?"),
                     QStringLiteral("FV 7/2017")),
              QStringLiteral("NETTO=250 WARTOSCVAT=50 BRUTTO=300"));

    showPage(PageFaktury);
    EXPECT_EQ(find<QTabWidget>("ZakladkiArchiwum")->tabText(4), QStringLiteral("Korygujące"));
    RegisterGrid *invoices = find<RegisterGrid>("dbgrdFaktury0");
    ASSERT_EQ(invoices->model()->rowCount(), 1);
    clickRow(invoices, 0);
    QPushButton *correct = find<QPushButton>("btnFakturaKorygujaca");
    EXPECT_EQ(correct->text(), QStringLiteral("Faktura korygująca"));
    QTest::mouseClick(correct, Qt::LeftButton);
    ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
    EXPECT_EQ(find<QLabel>("Labelkorekta")->text(), QStringLiteral("Faktura korygująca"));
    EXPECT_EQ(shown("edtWystawStaryNumer"), QStringLiteral("FV 7/2017"));
    // Corrections have a number series of their own; nothing of the invoice's typed number goes
    // into it.
    EXPECT_EQ(shown("edtWystawNumerDokumentu"), QStringLiteral("1/01/2017/KOR"));
    EXPECT_FALSE(find<QComboBox>("TypFaktury")->isVisible());
    typeIntoCell(0, "ILOSC", QStringLiteral("1"));
    QLineEdit *reason = find<QLineEdit>("ED_Przyczyna");
    reason->setFocus();
    QTest::keyClicks(reason, QStringLiteral("Korekta ilosci"));
    press("btnZapisz");
    // One unit of 100 net at 23% is taken back: 100 net and 23 tax, 123 in all. The 8% line is
    // unchanged and adds nothing.
    EXPECT_EQ(stored(QStringLiteral("SELECT NETTO, WARTOSCVAT, BRUTTO, RODZAJ_KOR FROM "
                                    "FAKTURY_KORYG WHERE NR_F_KORYG = ?"),
                     QStringLiteral("1/01/2017/KOR")),
              QStringLiteral("NETTO=-100 WARTOSCVAT=-23 BRUTTO=-123 RODZAJ_KOR=False"));
    // The stored correction reaches the sales VAT register and the tax book.
    EXPECT_EQ(stored(QStringLiteral("SELECT KWOTA_BRUTTO, KWOTA_VAT FROM "
                                    "V_REJESTR_FAKTUR_ALL_SUMAN WHERE NR_FAKTURY = ?"),
                     QStringLiteral("1/01/2017/KOR")),
              QStringLiteral("KWOTA_BRUTTO=-123 KWOTA_VAT=-23"));
    // The tax book takes the net amount, -100, whereas the VAT register above carries gross and
    // tax.
    EXPECT_EQ(stored(QStringLiteral("SELECT KWOTA_NETTO FROM V_PKPIR WHERE NR_FAKTURY = ?"),
                     QStringLiteral("1/01/2017/KOR")),
              QStringLiteral("KWOTA_NETTO=-100"));

    showPage(PageFaktury);
    showSubTab(4);
    RegisterGrid *corrections = find<RegisterGrid>("dbgrdFaktury4");
    ASSERT_EQ(corrections->model()->rowCount(), 1);
    EXPECT_EQ(corrections->model()->index(0, 4).data().toString(), QStringLiteral("-123,00"));
    EXPECT_EQ(corrections->model()->index(0, 5).data().toString(), QStringLiteral("FV 7/2017"));
    clickRow(corrections, 0);
    env.presenter().queueAnswer(MessageAnswer::Yes);
    QTest::mouseClick(find<QToolButton>("btnPDFArchiveDocument"), Qt::LeftButton);
    const QStringList files = QDir(env.root()).entryList({QStringLiteral("FakturaK_*.pdf")},
                                                         QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files.at(0).startsWith(QStringLiteral("FakturaK_1_01_2017_KOR_")));
    const QString text = pdfText(QDir(env.root()).filePath(files.at(0)));
    // Net, rate, tax and gross must follow one another in the extracted text; the pattern accepts
    // any whitespace between them because the spacing there is not fixed.
    EXPECT_TRUE(matches(text, QStringLiteral("-100,00\\s+23%\\s+-23,00\\s+-123,00")))
        << text.toStdString();
    // A rate whose lines did not change is still printed, with zeros.
    EXPECT_TRUE(matches(text, QStringLiteral("0,00\\s+8%\\s+0,00\\s+0,00")));
    EXPECT_TRUE(matches(text, QStringLiteral("Do zwrotu:\\s+123,00 zł")));
    EXPECT_TRUE(text.contains(QStringLiteral("Korekta ilosci")));
}

TEST_F(CorrectionWindowTest, ASecondBillCorrectionStartsWhereTheFirstLeftTheBill)
{
    correctTwice(1);
}

// Runs the same steps in the invoicing edition. The expected amounts are the same for both
// editions because the goods add no tax.
TEST_F(CorrectionWindowTest, ASecondInvoiceCorrectionStartsWhereTheFirstLeftTheInvoice)
{
    correctTwice(0);
}

// Issues two corrections of one bill, the first with the issue date locked and the second with it
// unlocked. Their different dates and line names then serve the searches, and the second is
// deleted at the end.
TEST_F(CorrectionWindowTest, IssueDateLockKeepsTheBillsDatesAndTheRegisterSearchesTwoWays)
{
    // A bill issued on the 20th.
    find<QDateEdit>("dtWystawDataWystawienia")->setDate(QDate(2017, 1, 20));
    emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
    addGoods("KUBEK", "2", "50");
    press("btnZapisz");
    ASSERT_EQ(stored(QStringLiteral("SELECT DATA_WYST FROM FAKTURY WHERE NR_FAKTURY = ?"),
                     QStringLiteral("1/01/2017")),
              QStringLiteral("DATA_WYST=2017-01-20"));

    // Locked: the correction keeps the dates the bill brought.
    QTest::mouseClick(find<QToolButton>("btnUnlockDataWystawienia"), Qt::LeftButton);
    showPage(PageFaktury);
    RegisterGrid *bills = find<RegisterGrid>("dbgrdFaktury0");
    clickRow(bills, 0);
    QTest::mouseClick(find<QPushButton>("btnFakturaKorygujaca"), Qt::LeftButton);
    IssuingTabController *tab = form->issuingTab();
    EXPECT_EQ(tab->header().issueDate, QDate(2017, 1, 20));
    // Of the two buttons, the visible one shows the present state and a click on it reverses that:
    // this one is shown while the date is locked, and clicking it further down unlocks the date.
    EXPECT_TRUE(find<QToolButton>("btnLockDataWystawienia")->isVisible());
    typeIntoCell(0, "ILOSC", QStringLiteral("1"));
    press("btnZapisz");

    // Unlocked: today.
    QTest::mouseClick(find<QToolButton>("btnLockDataWystawienia"), Qt::LeftButton);
    showPage(PageFaktury);
    clickRow(bills, 0);
    QTest::mouseClick(find<QPushButton>("btnFakturaKorygujaca"), Qt::LeftButton);
    EXPECT_EQ(tab->header().issueDate, QDate(2017, 1, 31));
    EXPECT_EQ(tab->header().paymentDate, QDate(2017, 1, 31));
    // Only the name changes, so the amounts before and after are equal. Such a correction is
    // stored too, and its new name is what the search by line looks for later.
    typeIntoCell(0, "NAZWA", QStringLiteral("Kubek duzy"));
    press("btnZapisz");
    EXPECT_EQ(stored(QStringLiteral("SELECT NR_F_KORYG, DATA_WYST FROM FAKTURY_KORYG WHERE "
                                    "NR_FAKTURY = ? ORDER BY NR_F_KORYG"),
                     QStringLiteral("1/01/2017")),
              QStringLiteral("NR_F_KORYG=1/01/2017/KOR DATA_WYST=2017-01-20|"
                             "NR_F_KORYG=2/01/2017/KOR DATA_WYST=2017-01-31"));
    EXPECT_EQ(stored(QStringLiteral("SELECT NAZWA FROM WYST_POZYCJE_KORYG WHERE NR_F_KORYG = ?"),
                     QStringLiteral("2/01/2017/KOR")),
              QStringLiteral("NAZWA=Kubek duzy"));

    // The corrections register searches the numbers or the lines.
    showPage(PageFaktury);
    showSubTab(4);
    RegisterGrid *corrections = find<RegisterGrid>("dbgrdFaktury4");
    ASSERT_EQ(corrections->model()->rowCount(), 2);
    QLineEdit *search = find<QLineEdit>("edtWantedKoryg");
    search->setFocus();
    // "2/" occurs in 2/01/2017/KOR but nowhere in 1/01/2017/KOR, so one row must remain.
    QTest::keyClicks(search, QStringLiteral("2/"));
    ASSERT_EQ(corrections->model()->rowCount(), 1);
    EXPECT_EQ(corrections->model()->index(0, 0).data().toString(),
              QStringLiteral("2/01/2017/KOR"));
    QTest::mouseClick(find<QToolButton>("btnCleanSearchKoryg"), Qt::LeftButton);
    EXPECT_EQ(corrections->model()->rowCount(), 2);
    QRadioButton *byItem = find<QRadioButton>("rbItemKoryg");
    // On the button's circle: a wide radio button answers only there and on its text.
    QTest::mouseClick(byItem, Qt::LeftButton, {}, QPoint(8, byItem->height() / 2));
    ASSERT_TRUE(byItem->isChecked());
    search->setFocus();
    // The word stands at the end of "Kubek duzy", so the search has to match inside a name and not
    // only at its start.
    QTest::keyClicks(search, QStringLiteral("duzy"));
    ASSERT_EQ(corrections->model()->rowCount(), 1);
    EXPECT_EQ(corrections->model()->index(0, 0).data().toString(),
              QStringLiteral("2/01/2017/KOR"));

    // Deleting the newest correction takes its lines and frees its number.
    const int counter = correctionCounter();
    // The search is still in force, so row 0 is the one row left, the second correction.
    clickRow(corrections, 0);
    env.presenter().clear();
    env.presenter().queueAnswer(MessageAnswer::Yes);
    QTest::mouseClick(find<QToolButton>("btnKorygujaceDelete"), Qt::LeftButton);
    EXPECT_EQ(env.presenter().requests().size(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY_KORYG")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE_KORYG WHERE NR_F_KORYG = "
                                   "'2/01/2017/KOR'")),
              0);
    // The counter steps back by one, so the number of the deleted correction can be given out
    // again.
    EXPECT_EQ(correctionCounter(), counter - 1);
}

// The first of two corrections of a bill stays while the second, made from its
// lines after, exists: the corrections register refuses its delete naming the
// second, and "Popraw dokument" refuses a change of its lines. The second one
// goes, and then the first.
TEST_F(CorrectionWindowTest, TheFirstOfTwoBillCorrectionsStaysWhileTheSecondExists)
{
    // Leaves the bill with two saved corrections, the first worth -50 and the second -30, and with
    // the stock at 9 mugs and 10 plates.
    correctTwice(1);
    const QString first = QStringLiteral("1/01/2017/KOR");
    const QString second = QStringLiteral("2/01/2017/KOR");
    showPage(PageFaktury);
    showSubTab(4);
    RegisterGrid *corrections = find<RegisterGrid>("dbgrdFaktury4");
    // Clicks the row with the given number and reports whether there was one. Rows shift after a
    // delete, so the row is looked up again before each use.
    const auto select = [this, corrections](const QString &number) {
        for (int row = 0; row < corrections->model()->rowCount(); ++row) {
            if (corrections->model()->index(row, 0).data().toString() == number) {
                clickRow(corrections, row);
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(select(first));
    env.presenter().clear();
    env.presenter().queueAnswer(MessageAnswer::Yes);
    QTest::mouseClick(find<QToolButton>("btnKorygujaceDelete"), Qt::LeftButton);
    ASSERT_EQ(env.presenter().requests().size(), 2);
    EXPECT_EQ(env.presenter().requests().at(1).text,
              QStringLiteral("Brak możliwości usunięcia rachunku korygującego 1/01/2017/KOR, "
                             "ponieważ wystawiony został po nim rachunek korygujący "
                             "2/01/2017/KOR. Najpierw należy usunąć 2/01/2017/KOR."));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY_KORYG")), 2);

    // The plate taken back as well on the first one: refused, nothing stored moves.
    ASSERT_TRUE(select(first));
    QTest::mouseClick(find<QToolButton>("btnWczytajFakture"), Qt::LeftButton);
    ASSERT_EQ(shown("edtWystawNumerDokumentu"), first);
    typeIntoCell(1, "ILOSC", QStringLiteral("0"));
    env.presenter().clear();
    press("btnZapisz");
    // Gathers the texts of all boxes shown, since the refusal need not be the first; exactly one
    // of them must name the correction to remove beforehand.
    QStringList told;
    for (const MessageRequest &request : env.presenter().requests())
        told.append(request.text);
    EXPECT_EQ(told.filter(QStringLiteral("najpierw usuń korektę 2/01/2017/KOR")).size(), 1)
            << told.join('|').toStdString();
    // Still -50: with the plate taken back as well it would have been -80. The empty
    // NR_KOREKTY_POPRZ marks this correction as the first in the chain.
    EXPECT_EQ(stored(QStringLiteral("SELECT BRUTTO, NR_KOREKTY_POPRZ FROM FAKTURY_KORYG WHERE "
                                    "NR_F_KORYG = ?"),
                     first),
              QStringLiteral("BRUTTO=-50 NR_KOREKTY_POPRZ="));
    EXPECT_EQ(stock("TALERZ"), 10);

    showPage(PageFaktury);
    showSubTab(4);
    // The newest goes first: once nothing is built on the first correction any more, its delete
    // passes with the question alone and no refusal.
    for (const QString &number : {second, first}) {
        SCOPED_TRACE(number.toStdString());
        ASSERT_TRUE(select(number));
        env.presenter().clear();
        env.presenter().queueAnswer(MessageAnswer::Yes);
        QTest::mouseClick(find<QToolButton>("btnKorygujaceDelete"), Qt::LeftButton);
        EXPECT_EQ(env.presenter().requests().size(), 1);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY_KORYG WHERE NR_F_KORYG = ?"),
                        {number}),
                  0);
    }
}
