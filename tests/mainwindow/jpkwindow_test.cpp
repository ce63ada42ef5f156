#include "filedialoganswer.h"
#include "issuingwindowfixture.h"
#include "whenmodal.h"

#include <documents/ui/tformvendor.h>
#include <frame/ui/tformannouncement.h>
#include <jpk/ui/tformjpk.h>
#include <mainwindow/mainpages.h>
#include <mainwindow/ui/masterregisterpage.h>
#include <mainwindow/ui/maintoolbar.h>
#include <registers/ui/registergrid.h>
#include <support/jpkschemacheck.h>

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>

#include <functional>

namespace {

// Types the text key by key; unlike keyClicks it takes Polish letters.
void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

class JpkWindowTest : public IssuingWindowTest
{
protected:
    // FIRMA's invoice 7/01/2017 of 100,00 net at 23 % to ACME.
    void storeJanuaryInvoice()
    {
        QSqlQuery invoice(formDatabase()->mainDatabase());
        ASSERT_TRUE(invoice.exec(QStringLiteral(
                "INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, RODZAJ, "
                "NETTO, WARTOSCVAT, BRUTTO, DATA_WYST, DATA_SP, KURS, LICZOD, POZOSTALO, "
                "ZAPLACONA, WALUTA) VALUES ('7/01/2017', 'FIRMA', 'ACME', 1, 100, 23, 123, "
                "'2017-01-12', '2017-01-12', 1, 'netto', 0, 1, 'PLN')")));
        ASSERT_TRUE(invoice.exec(QStringLiteral(
                "INSERT INTO WYST_POZYCJE (NR_FAKTURY, LP, NAZWA, ILOSC, VAT, NETTO_JEDN, "
                "NETTO, KWOTAVAT, BRUTTO) VALUES ('7/01/2017', 1, 'Usługa', 1, '23', 100, 100, "
                "23, 123)")));
        invoice = QSqlQuery();
    }

    // A file at the target before the run: what must stay when nothing is written.
    static void writeEarlierFile(const QString &path)
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("earlier");
    }
    static void expectEarlierFile(const QString &path)
    {
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
        EXPECT_EQ(earlier.readAll(), QByteArray("earlier"));
    }
    // Presses "Generuj" and expects the refusal: the message, no file asked for
    // (a file dialog that came would be cancelled), the generator still open and
    // the earlier file as it was.
    void expectRefused(TFormJpk *dialog, const QString &path, const QString &message)
    {
        const int shown = env.presenter().count();
        const QString asked = fileDialogCancelledDuring(
                [dialog] { QTest::mouseClick(dialog->btnGenerate, Qt::LeftButton); });
        EXPECT_EQ(asked, QString());
        EXPECT_EQ(env.presenter().count(), shown + 1);
        if (env.presenter().count() > shown) {
            EXPECT_EQ(env.presenter().last().text, message);
        }
        EXPECT_TRUE(dialog->isVisible());
        expectEarlierFile(path);
    }
    // Presses "Generuj" with the path chosen in its save dialog, whose question
    // before it replaces the earlier file there is answered "Yes", expects the
    // success message and closes the generator.
    void generateReplacing(TFormJpk *dialog, const QString &path)
    {
        QString dialogName;
        answerFileDialog(path, &dialogName);
        bool replaceAsked = false;
        whenModal<QMessageBox>([&replaceAsked](QMessageBox *box) {
            replaceAsked = true;
            QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
        });
        const int shown = env.presenter().count();
        QTest::mouseClick(dialog->btnGenerate, Qt::LeftButton);
        EXPECT_EQ(dialogName, QStringLiteral("saveDialog"));
        EXPECT_TRUE(replaceAsked);
        EXPECT_EQ(env.presenter().count(), shown + 1);
        if (env.presenter().count() > shown) {
            EXPECT_EQ(env.presenter().last().text,
                      QStringLiteral("Plik został wygenerowany poprawnie!"));
        }
        QTest::keyClick(dialog, Qt::Key_Escape);
    }
    // The VAT file written at the path, which the schema must take.
    static QString validVatFile(const QString &path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(jpkSchemaProblems(QStringLiteral(KORTUM_JPK_SCHEMAS), path,
                                    QStringLiteral("Schemat_JPK_VAT(2)_v1-0.xsd")),
                  QString());
        return QString::fromUtf8(file.readAll());
    }

    // Gives FIRMA the NIP in its editor, reached from the sellers' page as a
    // user does: the page's tab, the seller's row, "Edytuj", "OK".
    void typeSellersNip(const QString &nip)
    {
        QTabBar *tabs = form->mainPages()->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(PageSprzedawcy).center());
        auto *sellers = form->page(PageSprzedawcy)->findChild<MasterRegisterPage *>();
        ASSERT_NE(sellers, nullptr);
        RegisterGrid *grid = sellers->grid;
        int row = 0;
        while (row < grid->model()->rowCount()
               && grid->model()->index(row, 0).data().toString() != QStringLiteral("FIRMA"))
            ++row;
        ASSERT_LT(row, grid->model()->rowCount());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(row, 1)).center());
        bool edited = false;
        whenModal<TFormVendor>([&](TFormVendor *editor) {
            edited = true;
            editor->edtNip->setFocus();
            editor->edtNip->selectAll();
            QTest::keyClick(editor->edtNip, Qt::Key_Delete);
            typeText(editor->edtNip, nip);
            QTest::mouseClick(editor->btnOK, Qt::LeftButton);
            if (editor->isVisible()) {
                ADD_FAILURE() << "the seller's editor stayed open";
                editor->reject();
            }
        });
        QTest::mouseClick(sellers->btnEdit, Qt::LeftButton);
        ASSERT_TRUE(edited);
        QSqlQuery stored(formDatabase()->mainDatabase());
        ASSERT_TRUE(stored.exec(QStringLiteral("SELECT NIP FROM SPRZEDAWCY WHERE IDENT = 'FIRMA'")));
        ASSERT_TRUE(stored.next());
        ASSERT_EQ(stored.value(0).toString(), nip);
    }
};

} // namespace

TEST_F(JpkWindowTest, generatorWritesTheFileChosenInItsSaveDialogAndRemembersItsChoices)
{
    ASSERT_NO_FATAL_FAILURE(storeJanuaryInvoice());

    const QString path = env.path(QStringLiteral("styczen.xml"));
    QString dialogName;
    QString proposed;
    bool driven = false;
    whenModal<TFormJpk>([&](TFormJpk *dialog) {
        driven = true;
        // A first run: January 2017, the first seller and the first office.
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Generator JPK (beta)"));
        EXPECT_EQ(dialog->dtpBeginning->date(), QDate(2017, 1, 1));
        EXPECT_EQ(dialog->dtpEnding->date(), QDate(2017, 1, 31));
        EXPECT_EQ(dialog->cbbVendor->currentText(), QStringLiteral("FIRMA"));
        EXPECT_EQ(dialog->edtTaxOfficeCode->text(), QStringLiteral("0202"));
        // The end date takes the keyboard when the window does.
        EXPECT_EQ(dialog->focusWidget(), dialog->dtpEnding);

        // The period by keyboard: "Bieżący miesiąc".
        dialog->cbbPeriod->setFocus();
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(dialog->cbbPeriod, Qt::Key_Down);
        EXPECT_EQ(dialog->cbbPeriod->currentText(), QStringLiteral("Bieżący miesiąc"));
        // The office typed by name.
        dialog->cbbTaxOffices->setFocus();
        dialog->cbbTaxOffices->lineEdit()->selectAll();
        typeText(dialog->cbbTaxOffices->lineEdit(),
                 QStringLiteral("PIERWSZY MAZOWIECKI URZĄD SKARBOWY W WARSZAWIE"));
        EXPECT_EQ(dialog->edtTaxOfficeCode->text(), QStringLiteral("1471"));

        answerFileDialog(path, &dialogName, &proposed);
        QTest::mouseClick(dialog->btnGenerate, Qt::LeftButton);
        // Checked without leaving early: the dialog still has to close below.
        EXPECT_GE(env.presenter().count(), 1);
        if (env.presenter().count() > 0) {
            EXPECT_EQ(env.presenter().last().text,
                      QStringLiteral("Plik został wygenerowany poprawnie!"));
        }
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QTest::mouseClick(form->cornerButtons()->button("btnJpk"), Qt::LeftButton);
    ASSERT_TRUE(driven);
    EXPECT_EQ(dialogName, QStringLiteral("saveDialog"));
    EXPECT_EQ(proposed, QStringLiteral("jpk_vat_31_01_2017.xml"));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(xml.contains(QStringLiteral("<tns:KodUrzedu>1471</tns:KodUrzedu>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<tns:DowodSprzedazy>7/01/2017</tns:DowodSprzedazy>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<tns:PodatekNalezny>23.00</tns:PodatekNalezny>")));

    // Closing remembered the period, seller and structure.
    IniFile saved(env.path(QStringLiteral("Kortum.ini")), &log);
    EXPECT_EQ(saved.getDate(QStringLiteral("JPK"), QStringLiteral("Poczatek"), QDate()),
              QDate(2017, 1, 1));
    EXPECT_EQ(saved.getDate(QStringLiteral("JPK"), QStringLiteral("Koniec"), QDate()),
              QDate(2017, 1, 31));
    EXPECT_EQ(saved.getInt(QStringLiteral("JPK"), QStringLiteral("Okres"), -1), 3);
    EXPECT_EQ(saved.getString(QStringLiteral("JPK"), QStringLiteral("Sprzedawca"), QString()),
              QStringLiteral("FIRMA"));
    EXPECT_EQ(saved.getString(QStringLiteral("JPK"), QStringLiteral("Struktura"), QString()),
              QStringLiteral("Ewidencja sprzedaży i zakupów VAT"));
}

TEST_F(JpkWindowTest, presetsBeforeTheFirstDayFallBackAndASellerWithoutTownWritesNothing)
{
    QSqlQuery update(formDatabase()->mainDatabase());
    ASSERT_TRUE(update.exec(QStringLiteral("UPDATE SPRZEDAWCY SET MIEJSCOWOSC = ''")));
    update = QSqlQuery();
    ini->setDate(QStringLiteral("JPK"), QStringLiteral("Poczatek"), QDate(2017, 3, 1));
    ini->setDate(QStringLiteral("JPK"), QStringLiteral("Koniec"), QDate(2017, 2, 1));
    const QString path = env.path(QStringLiteral("nic.xml"));
    QString dialogName;
    bool driven = false;
    whenModal<TFormJpk>([&](TFormJpk *dialog) {
        driven = true;
        // An end before the beginning is raised to it.
        EXPECT_EQ(dialog->dtpBeginning->date(), QDate(2017, 3, 1));
        EXPECT_EQ(dialog->dtpEnding->date(), QDate(2017, 3, 1));
        dialog->cbbPeriod->setFocus();
        QTest::keyClick(dialog->cbbPeriod, Qt::Key_End);
        EXPECT_EQ(dialog->cbbPeriod->currentIndex(), 0);
        EXPECT_EQ(dialog->dtpBeginning->date(), QDate(2017, 1, 1));
        EXPECT_EQ(dialog->dtpEnding->date(), QDate(2017, 1, 1));

        dialogName = fileDialogCancelledDuring(
                [dialog] { QTest::mouseClick(dialog->btnGenerate, Qt::LeftButton); });
        dialog->close();
    });
    QTest::mouseClick(form->cornerButtons()->button("btnJpk"), Qt::LeftButton);
    ASSERT_TRUE(driven);
    // Named once, before any file is asked for.
    EXPECT_EQ(dialogName, QString());
    ASSERT_EQ(env.presenter().count(), 1);
    EXPECT_EQ(env.presenter().last().text, QStringLiteral("Uzupełnij miejscowość sprzedawcy"));
    EXPECT_FALSE(QFileInfo::exists(path));
}

// An office name typed that is not in the table gives the code "0000", which
// no file may carry: the dialog names the field, writes nothing and stays
// open; an emptied code likewise. With an office of the list picked, the
// same dialog writes the file, and the schema takes it.
TEST_F(JpkWindowTest, anOfficeNotInTheListIsNamedAndTheEarlierFileStays)
{
    ASSERT_NO_FATAL_FAILURE(storeJanuaryInvoice());
    const QString path = env.path(QStringLiteral("styczen.xml"));
    ASSERT_NO_FATAL_FAILURE(writeEarlierFile(path));

    bool driven = false;
    whenModal<TFormJpk>([&](TFormJpk *dialog) {
        driven = true;
        dialog->cbbTaxOffices->setFocus();
        dialog->cbbTaxOffices->lineEdit()->selectAll();
        typeText(dialog->cbbTaxOffices->lineEdit(), QStringLiteral("URZĄD SKARBOWY W NIGDZIE"));
        EXPECT_EQ(dialog->edtTaxOfficeCode->text(), QStringLiteral("0000"));
        expectRefused(dialog, path, QStringLiteral("Wybierz urząd skarbowy z listy"));

        // The code overtyped empty is refused the same way.
        dialog->edtTaxOfficeCode->setFocus();
        dialog->edtTaxOfficeCode->selectAll();
        QTest::keyClick(dialog->edtTaxOfficeCode, Qt::Key_Delete);
        expectRefused(dialog, path, QStringLiteral("Wybierz urząd skarbowy z listy"));

        // Mended: an office of the list typed by its name gives its code back.
        dialog->cbbTaxOffices->setFocus();
        dialog->cbbTaxOffices->lineEdit()->selectAll();
        typeText(dialog->cbbTaxOffices->lineEdit(),
                 QStringLiteral("PIERWSZY MAZOWIECKI URZĄD SKARBOWY W WARSZAWIE"));
        EXPECT_EQ(dialog->edtTaxOfficeCode->text(), QStringLiteral("1471"));
        generateReplacing(dialog, path);
    });
    QTest::mouseClick(form->cornerButtons()->button("btnJpk"), Qt::LeftButton);
    ASSERT_TRUE(driven);
    const QString xml = validVatFile(path);
    EXPECT_TRUE(xml.contains(QStringLiteral("<tns:KodUrzedu>1471</tns:KodUrzedu>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<tns:DowodSprzedazy>7/01/2017</tns:DowodSprzedazy>")));
}

// A seller whose NIP was overtyped with a blank: the generator names the NIP,
// asks for no file and keeps the earlier one. The NIP mended in the seller's
// editor, the next run writes the file, and the schema takes it.
TEST_F(JpkWindowTest, aSellerWithoutNipIsNamedAndOnceMendedTheFileIsWritten)
{
    ASSERT_NO_FATAL_FAILURE(typeSellersNip(QStringLiteral(" ")));
    ASSERT_NO_FATAL_FAILURE(storeJanuaryInvoice());
    const QString path = env.path(QStringLiteral("styczen.xml"));
    ASSERT_NO_FATAL_FAILURE(writeEarlierFile(path));

    env.presenter().clear();
    bool driven = false;
    whenModal<TFormJpk>([&](TFormJpk *dialog) {
        driven = true;
        expectRefused(dialog, path, QStringLiteral("Uzupełnij NIP sprzedawcy"));
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QTest::mouseClick(form->cornerButtons()->button("btnJpk"), Qt::LeftButton);
    ASSERT_TRUE(driven);
    expectEarlierFile(path);

    ASSERT_NO_FATAL_FAILURE(typeSellersNip(QStringLiteral("1234563218")));
    env.presenter().clear();
    driven = false;
    whenModal<TFormJpk>([&](TFormJpk *dialog) {
        driven = true;
        generateReplacing(dialog, path);
    });
    QTest::mouseClick(form->cornerButtons()->button("btnJpk"), Qt::LeftButton);
    ASSERT_TRUE(driven);
    const QString xml = validVatFile(path);
    EXPECT_TRUE(xml.contains(QStringLiteral("<etd:NIP>1234563218</etd:NIP>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<tns:DowodSprzedazy>7/01/2017</tns:DowodSprzedazy>")));
}

// A period typed the wrong way round, and a seller whose NIP was emptied in its editor
// (not overtyped with a blank): each is named once, before a file is asked for, and
// nothing is written; the dialog stays open to mend it.
TEST_F(JpkWindowTest, aReversedPeriodAndAnEmptyNipAreNamedOnceBeforeAnyFile)
{
    ASSERT_NO_FATAL_FAILURE(storeJanuaryInvoice());
    const QString path = env.path(QStringLiteral("styczen.xml"));
    ASSERT_NO_FATAL_FAILURE(writeEarlierFile(path));

    env.presenter().clear();
    bool driven = false;
    whenModal<TFormJpk>([&](TFormJpk *dialog) {
        driven = true;
        ASSERT_EQ(dialog->dtpEnding->date(), QDate(2017, 1, 31));
        // The beginning a year on, past the end.
        dialog->dtpBeginning->setFocus(Qt::TabFocusReason);
        QTest::keyClick(dialog->dtpBeginning, Qt::Key_Up);
        ASSERT_GT(dialog->dtpBeginning->date(), dialog->dtpEnding->date());
        expectRefused(dialog, path,
                      QStringLiteral("Data rozpoczęcia okresu jest późniejsza niż data "
                                     "zakończenia"));
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QTest::mouseClick(form->cornerButtons()->button("btnJpk"), Qt::LeftButton);
    ASSERT_TRUE(driven);
    expectEarlierFile(path);

    // The editor's reminder of the seller's missing data is dismissed.
    whenModal<TFormAnnouncement>([](TFormAnnouncement *reminder) { reminder->close(); });
    ASSERT_NO_FATAL_FAILURE(typeSellersNip(QString()));
    env.presenter().clear();
    driven = false;
    whenModal<TFormJpk>([&](TFormJpk *dialog) {
        driven = true;
        // A period the right way round again.
        dialog->dtpBeginning->setFocus(Qt::TabFocusReason);
        while (dialog->dtpBeginning->date() > dialog->dtpEnding->date())
            QTest::keyClick(dialog->dtpBeginning, Qt::Key_Down);
        expectRefused(dialog, path, QStringLiteral("Uzupełnij NIP sprzedawcy"));
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QTest::mouseClick(form->cornerButtons()->button("btnJpk"), Qt::LeftButton);
    ASSERT_TRUE(driven);
    expectEarlierFile(path);
}
