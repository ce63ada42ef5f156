/*
 * Drives the main window as a user would to issue export and EU invoices, and checks the outcome
 * in the database rows, the number counters and the text of the printed PDF. The tests share the
 * fixture's window, its database and the root folder into which the PDFs are written. Two tests go
 * through the export register: they start a new document, load the stored invoice back and save it
 * again, expecting the same row to be updated. Another one starts a correction from the invoice
 * register.
 */
#include "issuingwindowfixture.h"
#include "../printing/pdftext.h"

#include <documents/documenttypes.h>
#include <documents/idocumentitems.h>
#include <issuing/controller/issuingactions.h>
#include <issuing/controller/positionsmodel.h>
#include <mainwindow/mainpages.h>
#include <registers/ui/registergrid.h>

#include <QFile>

namespace {

// The EU and export invoices of the invoicing edition issued from the
// issuing tab, and an export invoice loaded back.
class EuWindowTest : public IssuingWindowTest
{
protected:
    void SetUp() override
    {
        // The data is prepared before the window opens, so the window starts on a database that
        // already has it.
        prepareData();
        openWindow(0);
    }
    // The counter holds the number the next export invoice will take: after one issued invoice it
    // reads 2.
    int exportCounter() { return schemeCounter(CounterFamily::Export); }
    // QDir::Time puts the newest file first, so the first entry is the PDF just printed even when
    // older ones match the pattern. The result is a full path, or an empty string when nothing
    // matches, which the callers rule out before they read it.
    QString newestPdf(const QString &pattern)
    {
        const QStringList files = QDir(env.root()).entryList({pattern}, QDir::Files, QDir::Time);
        return files.isEmpty() ? QString() : QDir(env.root()).filePath(files.first());
    }
    // The only export invoice of its register back into the issuing tab, by mouse.
    void loadTheExportInvoice()
    {
        // An ASSERT that fails in here returns from this helper only; the calling test then goes
        // on with its own checks.
        showPage(PageFaktury);
        QTabWidget *subTabs = find<QTabWidget>("ZakladkiArchiwum");
        // The tab is addressed by its position. The caption check that follows shows whether 6 is
        // still the export register once tabs are added or moved.
        ASSERT_TRUE(subTabs->isTabVisible(6));
        EXPECT_EQ(subTabs->tabText(6), QStringLiteral("Eksportowe"));
        showSubTab(6);
        auto *grid = find<RegisterGrid>("dbgrdFaktury2");
        ASSERT_EQ(grid->model()->rowCount(), 1);
        clickRow(grid, 0);
        QTest::mouseClick(find<QToolButton>("btnWczytajFakture"), Qt::LeftButton);
        ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
    }
    // Copies the PDF under the given name into the folder that KORTUM_KEEP_SAMPLE names, and does
    // nothing without the variable. QFile::copy does not replace a file, so a sample already lying
    // there under that name stays as it was.
    static void keep(const QString &path, const QString &name)
    {
        if (qEnvironmentVariableIsSet("KORTUM_KEEP_SAMPLE"))
            QFile::copy(path, qEnvironmentVariable("KORTUM_KEEP_SAMPLE") + QLatin1Char('/') + name);
    }
};

} // namespace

TEST_F(EuWindowTest, AnExportInvoiceIsIssuedWithItsOwnCounterAndLoadsBack)
{
    chooseEntry("comboRodzaj", QStringLiteral("faktura eksport poza UE"));
    chooseEntry("ComboJezyk", QStringLiteral("angielski"));
    // The number is read before printing, because it is the key for every later look into the
    // database and for the comparison after loading.
    const QString number = shown("edtWystawNumerDokumentu");
    EXPECT_TRUE(number.endsWith(QStringLiteral("/E"))) << number.toStdString();
    typeInto("DB_Waga", QStringLiteral("12 kg"));
    typeInto("DB_Warunki", QStringLiteral("FCA Gdynia"));
    compose();
    typeIntoCell(0, "KODTARYFY", QStringLiteral("8413 70"));
    typeIntoCell(0, "KRAJ", QStringLiteral("PL"));
    press("sbtnDrukujPDF");

    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY_EXPO WHERE NR_F_EXPO = ? AND "
                                   "WAGA = '12 kg' AND WARUNKI = 'FCA Gdynia' AND JEZYK = 1 "
                                   "AND ID_KONTRAHENTA = 'ACME'"),
                    {number}),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE_EXPO WHERE NR_F_EXPO = ?"),
                    {number}),
              2);
    // No invoice number is needed in this condition: the table holds the lines of one invoice
    // only, and LP = 1 is the row typed into as row 0 of the grid.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE_EXPO WHERE LP = 1 AND "
                                   "KODTARYFY = '8413 70' AND KRAJ = 'PL'")),
              1);
    // An export invoice lives in its own tables and draws on its own counter, so the ordinary
    // invoice table stays empty and the ordinary counter stays at 1.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")), 0);
    EXPECT_EQ(exportCounter(), 2);
    EXPECT_EQ(invoiceCounter(), 1);
    const QString pdf = newestPdf(QStringLiteral("Faktura_*.pdf"));
    ASSERT_FALSE(pdf.isEmpty()) << QDir(env.root()).entryList().join(' ').toStdString();
    keep(pdf, QStringLiteral("window-export.pdf"));
    const QString text = pdfText(pdf);
    // The literals are UTF-8, hence fromUtf8 for the Polish letters. On the export invoice the
    // foreign caption leads and the Polish one follows in brackets.
    for (const char *part : {"Invoice", "Seller (Sprzedawca)", "Total weight of the package",
                             "12 kg", "FCA Gdynia", "Usługa księgowa", "8413 70"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << text.toStdString();

    // Back into the tab from its register row: the weight, terms, language and lines.
    press("btnNowa");
    loadTheExportInvoice();
    EXPECT_EQ(find<QComboBox>("comboRodzaj")->currentText(),
              QStringLiteral("faktura eksport poza UE"));
    EXPECT_EQ(find<QComboBox>("ComboJezyk")->currentText(), QStringLiteral("angielski"));
    EXPECT_EQ(shown("edtWystawNumerDokumentu"), number);
    EXPECT_EQ(shown("DB_Waga"), QStringLiteral("12 kg"));
    EXPECT_EQ(shown("DB_Warunki"), QStringLiteral("FCA Gdynia"));
    // The model is asked for after the loading, and the columns are found by field name, so the
    // check does not depend on their order in the grid.
    QAbstractItemModel *positions = page->positionsGrid()->model();
    ASSERT_EQ(positions->rowCount(), 2);
    EXPECT_EQ(positions->index(0, positionColumnOf(QStringLiteral("KODTARYFY"))).data().toString(),
              QStringLiteral("8413 70"));
    EXPECT_EQ(positions->index(0, positionColumnOf(QStringLiteral("KRAJ"))).data().toString(),
              QStringLiteral("PL"));
    // The net total of both lines: 2 x 150,00 from the first and 99,50 from the second.
    EXPECT_EQ(shown("ED_Netto"), QStringLiteral("399,50"));

    // Saved again: the same invoice overwritten, no number used up.
    press("btnZapisz");
    // The whole table is counted here, without a number, so a copy saved under another number
    // would show as well.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY_EXPO")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE_EXPO")), 2);
    EXPECT_EQ(exportCounter(), 2);
}

TEST_F(EuWindowTest, AnEuInvoiceInFrenchIsSavedAsAnInvoiceAndPrintedInTwoLanguages)
{
    chooseEntry("comboRodzaj", QStringLiteral("faktura unijna"));
    chooseEntry("ComboJezyk", QStringLiteral("francuski"));
    const QString number = shown("edtWystawNumerDokumentu");
    compose();
    press("sbtnDrukujPDF");
    // The EU invoice goes to the ordinary invoice table, told apart by RODZAJ = 8; JEZYK is 4 for
    // French, while English is 1.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY WHERE NR_FAKTURY = ? AND "
                                   "RODZAJ = 8 AND JEZYK = 4"),
                    {number}),
              1);
    const QString pdf = newestPdf(QStringLiteral("Faktura_*.pdf"));
    ASSERT_FALSE(pdf.isEmpty()) << QDir(env.root()).entryList().join(' ').toStdString();
    keep(pdf, QStringLiteral("window-eu.pdf"));
    const QString text = pdfText(pdf);
    // Here the order of languages is the reverse of the export invoice: Polish first, the foreign
    // caption in brackets.
    for (const char *part : {"Facture", "Sprzedawca (Vendeur)", "Montant HT", "Total à payer",
                             "Usługa księgowa"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << text.toStdString();
    const QString folder = qEnvironmentVariable("KORTUM_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        form->grab().save(QDir(folder).filePath(QStringLiteral("euinvoice.png")));
}

TEST_F(EuWindowTest, AnEuInvoiceCorrectedFromTheRegisterPrintsOnTheBilingualTemplate)
{
    chooseEntry("comboRodzaj", QStringLiteral("faktura unijna"));
    chooseEntry("ComboJezyk", QStringLiteral("angielski"));
    const QString number = shown("edtWystawNumerDokumentu");
    compose();
    press("btnZapisz");
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY WHERE NR_FAKTURY = ? AND "
                                   "RODZAJ = 8 AND JEZYK = 1"),
                    {number}),
              1);

    showPage(PageFaktury);
    RegisterGrid *invoices = find<RegisterGrid>("dbgrdFaktury0");
    ASSERT_EQ(invoices->model()->rowCount(), 1);
    clickRow(invoices, 0);
    QTest::mouseClick(find<QPushButton>("btnFakturaKorygujaca"), Qt::LeftButton);
    ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
    // The correction has taken over the number of the invoice it corrects.
    EXPECT_EQ(shown("edtWystawStaryNumer"), number);
    // One of the two services (at the EU rate of 0%) is taken back: 150,00 to refund.
    typeIntoCell(0, "ILOSC", QStringLiteral("1"));
    QLineEdit *reason = find<QLineEdit>("ED_Przyczyna");
    reason->setFocus();
    QTest::keyClicks(reason, QStringLiteral("Zwrot uslugi"));
    press("sbtnDrukujPDF");
    // NR_FAKTURY in the table of corrections holds the number of the corrected invoice, not that
    // of the correction.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY_KORYG WHERE NR_FAKTURY = ?"),
                    {number}),
              1);
    // Corrections have a file prefix of their own; "Faktura_*" would not match them, as the K
    // stands before the underscore.
    const QString pdf = newestPdf(QStringLiteral("FakturaK_*.pdf"));
    ASSERT_FALSE(pdf.isEmpty()) << QDir(env.root()).entryList().join(' ').toStdString();
    keep(pdf, QStringLiteral("window-eucorrection.pdf"));
    const QString text = pdfText(pdf);
    for (const char *part : {"Faktura korygująca", "(Corrective Invoice)", "Before correction",
                             "Zwrot uslugi", "Do zwrotu:", "150,00 zł", "sto pięćdziesiąt zł 00/100",
                             "one hundred fifty zł 00/100"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << text.toStdString();
}

TEST_F(EuWindowTest, AReloadedExportInvoiceKeepsThePartyVersionsItWasIssuedWith)
{
    chooseEntry("comboRodzaj", QStringLiteral("faktura eksport poza UE"));
    const QString number = shown("edtWystawNumerDokumentu");
    compose();
    press("btnZapisz");
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY_EXPO WHERE NR_F_EXPO = ?"),
                    {number}),
              1);
    // The parties changed since: the invoice points to the versions it was issued with.
    QSqlQuery query(data.module()->mainDatabase());
    // Purchaser and recipient are both ACME but point to different versions, (1) and (2), so
    // swapping the two on saving would be noticed. Setting ID_ODBIORCY gives the invoice the
    // recipient that the checkbox shows after loading.
    ASSERT_TRUE(query.exec(QStringLiteral(
        "UPDATE FAKTURY_EXPO SET ID_ODBIORCY = 'ACME', ID_SPRZEDAWCY2 = 'FIRMA (1)', "
        "ID_KONTRAHENTA2 = 'ACME (1)', ID_ODBIORCY2 = 'ACME (2)'")));
    const auto reload = [&] {
        press("btnNowa");
        loadTheExportInvoice();
        ASSERT_EQ(shown("edtWystawNumerDokumentu"), number);
    };
    // The placeholder %1 takes the condition on the recipient's version, the question mark the
    // number. The count is 1 only if the seller's and purchaser's versions are intact too.
    const QString versions = QStringLiteral(
        "SELECT COUNT(*) FROM FAKTURY_EXPO WHERE NR_F_EXPO = ? AND ID_SPRZEDAWCY2 = 'FIRMA (1)' "
        "AND ID_KONTRAHENTA2 = 'ACME (1)' AND %1");

    // Saved again as it was: every version stays.
    reload();
    ASSERT_TRUE(find<QCheckBox>("checkOdbiorca")->isChecked());
    press("btnZapisz");
    EXPECT_EQ(count(versions.arg(QStringLiteral("ID_ODBIORCY2 = 'ACME (2)'")), {number}), 1);

    // Without its recipient the recipient's version goes; the others stay.
    reload();
    // A click toggles the box, so the next line makes sure that it ended up unchecked.
    QTest::mouseClick(find<QCheckBox>("checkOdbiorca"), Qt::LeftButton);
    ASSERT_FALSE(find<QCheckBox>("checkOdbiorca")->isChecked());
    press("btnZapisz");
    // The version has to be NULL; an empty string would not satisfy the condition.
    EXPECT_EQ(count(versions.arg(QStringLiteral("ID_ODBIORCY2 IS NULL")), {number}), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY_EXPO")), 1);
}
