/*
 * Takes the foreign invoices for Ireland, Great Britain and Germany from the issuing tab into
 * their own tables, out to a PDF and back through the register. The tests choose kind, country
 * and, for Ireland, variant in the combos, then compare the stored codes, the foreign counter and
 * the printed text. The register tests also cover loading, deleting, printing a stored invoice and
 * filtering by purchaser. Messages are answered through the fixture's presenter, whose answers
 * must be queued before the action that asks.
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

// The foreign invoices of the invoicing edition from the issuing tab through
// their register and back.
class ForeignWindowTest : public IssuingWindowTest
{
protected:
    void SetUp() override
    {
        sortReset();
        prepareData();
        openWindow(0);
    }
    // The number the next foreign invoice will take, so it grows by one when an invoice is issued
    // and falls back when the last one is deleted.
    int foreignCounter() { return schemeCounter(CounterFamily::Foreign); }
    void choose(const char *name, const QString &text) { chooseEntry(name, text); }
    // Opens the register by clicking the tabs and returns its grid. The checks are EXPECT because
    // a function that returns a value cannot use ASSERT, so the grid is looked up even after one
    // of them fails.
    RegisterGrid *showForeignRegister()
    {
        clickTab(form->mainPages(), PageFaktury);
        QTabWidget *subTabs = find<QTabWidget>("ZakladkiArchiwum");
        EXPECT_TRUE(subTabs->isTabVisible(9));
        EXPECT_EQ(subTabs->tabText(9), QStringLiteral("Zagraniczne"));
        clickTab(subTabs, 9);
        return find<RegisterGrid>("dbgrdFakturyZagraniczne");
    }
    // Returns bare file names, which the callers join with the root folder before reading or
    // removing a file. The list is empty when nothing matches.
    QStringList pdfs(const QString &pattern)
    {
        return QDir(env.root()).entryList({pattern}, QDir::Files);
    }
};

} // namespace

TEST_F(ForeignWindowTest, AnIrishRachunekIsPrintedListedLoadedBackAndDeleted)
{
    QTabWidget *subTabs = find<QTabWidget>("ZakladkiArchiwum");
    // The foreign register is hidden before the first foreign invoice is issued;
    // showForeignRegister later expects the same tab to be visible.
    EXPECT_FALSE(subTabs->isTabVisible(9));
    choose("comboRodzaj", QStringLiteral("faktura zagraniczna"));
    choose("cbbTypZagraniczne", QStringLiteral("Irlandia"));
    choose("cbbWystawRodzajIrlandia", QStringLiteral("rachunek"));
    const QString number = shown("edtWystawNumerDokumentu");
    compose();
    press("sbtnDrukujPDF");
    // KRAJ = 2 stands for Ireland and ITYPGB = 1 for its "rachunek" variant; the loaded document
    // shows the same two codes further down.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY_ZAGR WHERE NR_FAKTURY = ? AND "
                                   "KRAJ = 2 AND ITYPGB = 1 AND ID_KONTRAHENTA = 'ACME'"),
                    {number}),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE_ZAGR WHERE "
                                   "NR_FAKTURY = ?"),
                    {number}),
              2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")), 0);
    EXPECT_EQ(foreignCounter(), 2);
    const QStringList files = pdfs(QStringLiteral("Invoice_*.pdf"));
    ASSERT_EQ(files.size(), 1) << QDir(env.root()).entryList().join(' ').toStdString();
    // The total follows from the net sum: 399,50 x 1,23 = 491,385, printed as 491,39. The unit
    // price of the first line is 150 x 1,23 = 184,50.
    const QString text = pdfText(QDir(env.root()).filePath(files.first()));
    // The "rachunek" variant: gross unit prices (150 + 23%) and one total.
    for (const char *part : {"Invoice Date:", "Unit Price", "184,50", "Total (", "491,39"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << text.toStdString();
    // This variant prints no net sum, so its caption must be absent as well.
    EXPECT_FALSE(text.contains(QStringLiteral("Amount Ex VAT:")));

    // The register lists it; "Popraw dokument" brings it back as Irish "rachunek".
    clickTab(form->mainPages(), PageWystaw);
    // The tab is set to a new document for another country first. Otherwise the Irish choices
    // checked after loading could simply be those left over from issuing.
    press("btnNowa");
    choose("cbbTypZagraniczne", QStringLiteral("Wielka Brytania"));
    RegisterGrid *grid = showForeignRegister();
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), number);
    // The column is addressed by position, so one added before it moves this caption and fails the
    // check.
    EXPECT_EQ(grid->model()->headerData(9, Qt::Horizontal).toString(),
              QStringLiteral("Kurs [zł]"));
    const QString folder = qEnvironmentVariable("KORTUM_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        form->grab().save(QDir(folder).filePath(QStringLiteral("foreignregister.png")));
    clickRow(grid, 0);
    clickTool("btnWczytajFakture");
    ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
    EXPECT_EQ(find<QComboBox>("comboRodzaj")->currentText(),
              QStringLiteral("faktura zagraniczna"));
    EXPECT_EQ(find<QComboBox>("cbbTypZagraniczne")->currentText(), QStringLiteral("Irlandia"));
    EXPECT_EQ(find<QComboBox>("cbbWystawRodzajIrlandia")->currentText(),
              QStringLiteral("rachunek"));
    // The codes behind the combos are checked as well as their texts, since these are the values
    // the database row was found by.
    EXPECT_EQ(form->issuingTab()->items().types().irelandVariant, 1);
    EXPECT_EQ(form->issuingTab()->items().types().foreignCountry, 2);
    EXPECT_EQ(shown("edtWystawNumerDokumentu"), number);
    EXPECT_EQ(page->positionsGrid()->model()->rowCount(), 2);
    EXPECT_EQ(shown("ED_Netto"), QStringLiteral("399,50"));
    if (!folder.isEmpty())
        form->grab().save(QDir(folder).filePath(QStringLiteral("loadedforeign.png")));

    // Saved again unchanged: the same invoice, no number used up.
    press("btnZapisz");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY_ZAGR")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE_ZAGR")), 2);
    EXPECT_EQ(foreignCounter(), 2);

    // Deleting the last foreign invoice removes its lines and frees its number.
    grid = showForeignRegister();
    clickRow(grid, 0);
    // The presenter is emptied first so that the last message can only come from this deletion,
    // and the Yes is queued before the key press because the question is asked while the key is
    // handled.
    env.presenter().clear();
    env.presenter().queueAnswer(MessageAnswer::Yes);
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(env.presenter().last().text, QStringLiteral("Czy na pewno usunąć wybraną pozycję?"));
    EXPECT_EQ(grid->model()->rowCount(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY_ZAGR")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE_ZAGR")), 0);
    // From 2 back to 1: the next foreign invoice takes the number of the deleted one.
    EXPECT_EQ(foreignCounter(), 1);
}

// One date format per page: the English and Irish invoices write yyyy/mm/dd, the term
// that names a day included.
TEST_F(ForeignWindowTest, TheEnglishAndIrishInvoicesWriteEveryDateTheSameWay)
{
    // Matches a date such as 05.03.2024, the form that must not appear, while the next pattern
    // matches 2024/03/05. The word boundaries keep both from matching inside a longer run of
    // digits.
    const QRegularExpression dotted(QStringLiteral("\\b\\d\\d\\.\\d\\d\\.\\d{4}\\b"));
    const QRegularExpression slashed(QStringLiteral("\\b20\\d\\d/\\d\\d/\\d\\d\\b"));
    for (const char *country : {"Wielka Brytania", "Irlandia"}) {
        SCOPED_TRACE(country);
        press("btnNowa");
        choose("comboRodzaj", QStringLiteral("faktura zagraniczna"));
        choose("cbbTypZagraniczne", QString::fromUtf8(country));
        compose();
        QComboBox *terms = find<QComboBox>("cbbWystawPaymentDate");
        // MatchFixedString compares the whole entry without regard to case. A missing entry gives
        // -1, which the check below stops at.
        const int today = terms->findText(QStringLiteral("Dzisiaj"), Qt::MatchFixedString);
        ASSERT_GE(today, 0);
        terms->setCurrentIndex(today);
        // Setting the index from code does not emit textActivated, which Qt sends only for a
        // user's choice, so the signal is emitted by hand.
        emit terms->textActivated(terms->itemText(today));
        const QString number = shown("edtWystawNumerDokumentu");
        // Both countries write Invoice_*.pdf, so the file of the previous pass has to go before
        // exactly one is expected.
        for (const QString &file : pdfs(QStringLiteral("Invoice_*.pdf")))
            QFile::remove(QDir(env.root()).filePath(file));
        press("sbtnDrukujPDF");
        const QStringList files = pdfs(QStringLiteral("Invoice_*.pdf"));
        ASSERT_EQ(files.size(), 1);
        const QString text = pdfText(QDir(env.root()).filePath(files.first()));
        EXPECT_TRUE(text.contains(QStringLiteral("Invoice ") + number)) << text.toStdString();
        // The issue date, the due date and the term "Dzisiaj".
        EXPECT_GE(text.count(slashed), 3) << text.toStdString();
        EXPECT_FALSE(text.contains(dotted)) << text.toStdString();
    }
}

TEST_F(ForeignWindowTest, AGermanInvoiceFromTheRegisterAndThePurchaserFilter)
{
    choose("comboRodzaj", QStringLiteral("faktura zagraniczna"));
    choose("cbbTypZagraniczne", QStringLiteral("Niemcy"));
    const QString number = shown("edtWystawNumerDokumentu");
    compose();
    press("btnZapisz");
    // Germany is KRAJ = 1. The variant belongs to the Irish invoice and stays NULL here.
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY_ZAGR WHERE KRAJ = 1 AND "
                                   "ITYPGB IS NULL")),
              1);

    RegisterGrid *grid = showForeignRegister();
    ASSERT_EQ(grid->model()->rowCount(), 1);
    // "PDF" under the register prints the stored invoice in German.
    clickRow(grid, 0);
    env.presenter().queueAnswer(MessageAnswer::Yes);
    clickTool("btnPDFArchiveDocument");
    const QStringList files = pdfs(QStringLiteral("Rechnung_*.pdf"));
    ASSERT_EQ(files.size(), 1) << QDir(env.root()).entryList().join(' ').toStdString();
    const QString text = pdfText(QDir(env.root()).filePath(files.first()));
    for (const char *part : {"Rechnung", "Insgesamt", "491,39 zł", "Betrag in Worten",
                             "vierhunderteinundneunzig zł 39/100"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << text.toStdString();
    // Printing from the register leaves the user there; the invoice is not brought into the
    // issuing tab.
    EXPECT_EQ(form->mainPages()->currentIndex(), PageFaktury);

    // The purchaser combo filters at once once the filter is on; "-- wszyscy --" shows all.
    QCheckBox *filterOn = find<QCheckBox>("checkFiltruj10");
    // The click toggles, so it is made only when the filter is off.
    if (!filterOn->isChecked())
        QTest::mouseClick(filterOn, Qt::LeftButton);
    QComboBox *purchaser = find<QComboBox>("cbbNabywca10");
    ASSERT_TRUE(purchaser->isEnabled());
    // Read when the user reaches it: until then "-- wszyscy --" alone.
    EXPECT_EQ(purchaser->count(), 1);
    QSqlQuery query(data.module()->mainDatabase());
    // The period is opened to all dates, so only the purchaser decides which rows remain.
    choose("cbbPeriod10", QStringLiteral("Wszystkie"));
    choose("cbbNabywca10", QStringLiteral("ACME"));
    EXPECT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), number);
    // The row is changed directly in the database, behind the back of the grid, so the register
    // has to be refreshed before it can show the effect. The filter still asks for ACME and the
    // row now says INNY, which leaves nothing.
    ASSERT_TRUE(query.exec(QStringLiteral("UPDATE FAKTURY_ZAGR SET ID_KONTRAHENTA = 'INNY'")));
    clickTool("btnZagraniczneRefresh");
    EXPECT_EQ(grid->model()->rowCount(), 0);
    // The row was only filtered out: without a purchaser condition it is listed again, whatever
    // its purchaser is.
    choose("cbbNabywca10", QStringLiteral("-- wszyscy --"));
    EXPECT_EQ(grid->model()->rowCount(), 1);
}
