#include "issuingwindowfixture.h"
#include "filedialoganswer.h"
#include "januaryjpk.h"
#include "../printing/pdftext.h"

#include <auxdocs/rejestr.h>
#include <documents/currency.h>
#include <documents/documenttypes.h>
#include <documents/idocumentitems.h>
#include <frame/amounts.h>
#include <issuing/controller/issuingactions.h>
#include <issuing/controller/issuingkindpanel.h>
#include <issuing/controller/remarksstore.h>
#include <jpk/jpkfa.h>
#include <jpk/jpkvat.h>
#include <mainwindow/ui/tformzaliczkowa.h>
#include <auxdocs/ui/tformwydanie.h>
#include <frame/ui/tformnewdocument.h>
#include <registers/registermodel.h>
#include <registers/registerstore.h>
#include <registers/ui/registergrid.h>
#include <support/texts.h>

#include <QLabel>
#include <QAbstractItemView>
#include <QListWidget>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlError>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>

#include <functional>

namespace {

struct CorrectedChain;

// The invoicing edition's window; advance invoices are kind "faktura zaliczkowa".
class AdvanceWindowTest : public IssuingWindowTest
{
protected:
    // An advance chain whose first invoice is corrected before it goes on.
    void runCorrectedChain(const CorrectedChain &chain);
    void SetUp() override
    {
        sortReset();
        prepareData();
        openWindow(0);
    }

    void choose(const char *comboName, const QString &text)
    {
        QComboBox *combo = find<QComboBox>(comboName);
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < combo->count() && combo->currentText() != text; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
        ASSERT_EQ(combo->currentText(), text);
    }
    // Picks the entry in the combo's popup with the keyboard: one activation.
    void pickFromPopup(const char *comboName, const QString &text)
    {
        QComboBox *combo = find<QComboBox>(comboName);
        const int index = combo->findText(text);
        ASSERT_GE(index, 0);
        combo->showPopup();
        QAbstractItemView *view = combo->view();
        view->setCurrentIndex(combo->model()->index(index, 0));
        QTest::keyClick(view, Qt::Key_Return);
    }
    // Runs f on the chooser once it is up (the stage combo opens it modally).
    void whenChooserShows(std::function<void(TFormZaliczkowa *)> f)
    {
        QTimer::singleShot(0, qApp, [f] {
            auto *dialog = qobject_cast<TFormZaliczkowa *>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "no chooser";
                if (QWidget *other = QApplication::activeModalWidget())
                    other->close();
                return;
            }
            f(dialog);
            // A failed check leaves nothing open.
            if (dialog->isVisible())
                dialog->reject();
        });
    }
    static void pick(TFormZaliczkowa *dialog, const QString &number)
    {
        QListWidget *list = dialog->findChild<QListWidget *>(QStringLiteral("lstListaFaktur"));
        const QList<QListWidgetItem *> found = list->findItems(number, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << number.toStdString();
        const QRect rect = list->visualItemRect(found.first());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnOk")),
                          Qt::LeftButton);
    }
    void typePaid(const char *amount)
    {
        QLineEdit *paid = find<QLineEdit>("edtWystawWplacono");
        paid->setFocus();
        paid->selectAll();
        QTest::keyClicks(paid, QLatin1String(amount));
        QTest::keyClick(paid, Qt::Key_Tab);
    }
    int rowOf(RegisterGrid *grid, const QString &number)
    {
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            if (grid->model()->index(row, 0).data().toString() == number)
                return row;
        }
        return -1;
    }
    // A first advance invoice of ACME, one line of 1000 net at 23 % paid 500,
    // and the final invoice of its chain (730 left to pay).
    void issueChain(QString *first, QString *last)
    {
        choose("comboRodzaj", QStringLiteral("faktura zaliczkowa"));
        emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
        addLine(QStringLiteral("Projekt"), "1", "1000");
        typePaid("500");
        *first = shown("edtWystawNumerDokumentu");
        press("btnZapisz");
        press("btnNowa");
        choose("comboRodzaj", QStringLiteral("faktura zaliczkowa"));
        const QString chosen = *first;
        whenChooserShows([chosen](TFormZaliczkowa *dialog) { pick(dialog, chosen); });
        pickFromPopup("cbbWystawZaliczkowaType", QStringLiteral("końcowa"));
        *last = shown("edtWystawNumerDokumentu");
        press("btnZapisz");
        ASSERT_EQ(storedRow(*last), QStringLiteral("pod=") + *first
                                        + QStringLiteral(" koncowa=1 wplacono=730 pozostalo=0 "
                                                         "brutto=1230"));
    }
    // "Faktura korygująca" on the advance invoice in the advance register;
    // answers the number the new correction is given.
    QString startCorrection(const QString &corrected)
    {
        showPage(PageFaktury);
        showSubTab(5);
        RegisterGrid *advances = find<RegisterGrid>("dbgrdFaktury3");
        clickRow(advances, rowOf(advances, corrected));
        QTest::mouseClick(find<QPushButton>("btnKorektaZaliczkowa"), Qt::LeftButton);
        EXPECT_EQ(form->mainPages()->currentIndex(), PageWystaw);
        return shown("edtWystawNumerDokumentu");
    }
    // The correction's first line set to the net price, and its reason typed.
    void typeCorrection(const QString &price, const QString &reasonText)
    {
        typeIntoCell(0, "NETTO_JEDN", price);
        QLineEdit *reason = find<QLineEdit>("ED_Przyczyna");
        reason->setFocus();
        QTest::keyClicks(reason, reasonText);
    }
    // The same, then 900 net in place of 1000, for a discount.
    QString correctFromRegister(const QString &corrected)
    {
        const QString number = startCorrection(corrected);
        typeCorrection(QStringLiteral("900"), QStringLiteral("Rabat"));
        press("btnZapisz");
        return number;
    }
    QString storedRow(const QString &number)
    {
        QSqlQuery query(data.module()->mainDatabase());
        query.prepare(QStringLiteral("SELECT NR_POD, KONCOWA, WPLACONO, POZOSTALO, BRUTTO FROM "
                                     "FAKTURY_ZAL WHERE NR_F_ZAL = ?"));
        query.addBindValue(number);
        if (!query.exec() || !query.next())
            return QStringLiteral("<none>");
        return QStringLiteral("pod=%1 koncowa=%2 wplacono=%3 pozostalo=%4 brutto=%5")
            .arg(query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                 query.value(3).toString(), query.value(4).toString());
    }
    QString pdfOf(const QString &number, const QString &kind = QStringLiteral("Faktura_"))
    {
        QString prefix = kind + number;
        prefix.replace(QLatin1Char('/'), QLatin1Char('_'));
        const QStringList files =
            QDir(env.root()).entryList({prefix + QStringLiteral("_*.pdf")}, QDir::Files);
        if (files.size() != 1)
            return QString();
        const QString path = QDir(env.root()).filePath(files.first());
        const QString folder = qEnvironmentVariable("KORTUM_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            QFile::copy(path, QDir(folder).filePath(files.first()));
        return pdfText(path);
    }
    // A stored advance invoice of ACME with one line of 1000 net at 23%.
    void storeAdvance(const QString &number, const QString &previous, double paid, int final)
    {
        QSqlQuery query(data.module()->mainDatabase());
        query.prepare(QStringLiteral(
            "INSERT INTO FAKTURY_ZAL (NR_F_ZAL, NR_POD, ID_SPRZEDAWCY, ID_KONTRAHENTA, "
            "DATA_WYST, DATA_PL, DATA_SP, FORMA_PL, TERMIN_PL, NETTO, WARTOSCVAT, BRUTTO, "
            "WPLACONO, POZOSTALO, WALUTA, KURS, LICZOD, RODZAJ, ITYP, KONCOWA, ZAPLACONA) "
            "VALUES (?, ?, 'FIRMA', 'ACME', '2017-01-10', '2017-01-17', '2017-01-10', "
            "'przelewem', '7 dni', 1000, 230, 1230, ?, 0, 'zł', 1, 'netto', 6, 0, ?, 1)"));
        for (const QVariant &value : {QVariant(number), QVariant(previous), QVariant(paid),
                                      QVariant(final)})
            query.addBindValue(value);
        ASSERT_TRUE(query.exec());
        query.prepare(QStringLiteral(
            "INSERT INTO WYST_POZYCJE_ZAL (NR_F_ZAL, LP, NAZWA, ILOSC, VAT, JM, NETTO_JEDN, "
            "NETTO, KWOTAVAT, BRUTTO) VALUES (?, 1, 'Projekt', 1, '23', 'szt.', 1000, 1000, "
            "230, 1230)"));
        query.addBindValue(number);
        ASSERT_TRUE(query.exec());
    }
};

} // namespace

TEST_F(AdvanceWindowTest, AFirstAContinuationAndAFinalInvoiceMakeOneChainWithTheirPrintouts)
{
    // The first advance of an order of 1845,00 gross.
    choose("comboRodzaj", QStringLiteral("faktura zaliczkowa"));
    QComboBox *stage = find<QComboBox>("cbbWystawZaliczkowaType");
    EXPECT_TRUE(stage->isVisible());
    EXPECT_EQ(stage->currentText(), QStringLiteral("nowa"));
    emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
    addLine(QStringLiteral("Projekt"), "1", "1000");
    addLine(QStringLiteral("Nadzór"), "1", "500");
    typePaid("500");
    const QString first = shown("edtWystawNumerDokumentu");
    press("sbtnDrukujPDF");
    EXPECT_EQ(storedRow(first),
              QStringLiteral("pod= koncowa=0 wplacono=500 pozostalo=1345 brutto=1845"));
    const QString firstText = pdfOf(first);
    ASSERT_FALSE(firstText.isEmpty());
    EXPECT_TRUE(firstText.contains(QStringLiteral("zaliczkowa nr ") + first))
        << firstText.toStdString();
    EXPECT_TRUE(firstText.contains(QStringLiteral("Rozliczenie otrzymanej zaliczki")));
    EXPECT_FALSE(firstText.contains(QStringLiteral("Poprzednie faktury zaliczkowe")));
    EXPECT_TRUE(matches(firstText, QStringLiteral("Razem\\s+406,50\\s+93,50\\s+500,00")))
        << firstText.toStdString();
    EXPECT_TRUE(matches(firstText, QStringLiteral("Suma zaliczek:\\s+500,00 zł")));
    EXPECT_TRUE(matches(firstText, QStringLiteral("Pozostało do zapłaty:\\s+1 345,00 zł")));

    // A continuation takes the first one's lines, what remained and what was paid.
    press("btnNowa");
    choose("comboRodzaj", QStringLiteral("faktura zaliczkowa"));
    whenChooserShows([first](TFormZaliczkowa *dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Faktura zaliczkowa"));
        EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("lblRodzaj"))->text(),
                  QStringLiteral("Faktura zaliczkowa kontynuacja"));
        pick(dialog, first);
    });
    pickFromPopup("cbbWystawZaliczkowaType", QStringLiteral("kontynuacja"));
    EXPECT_EQ(stage->currentText(), QStringLiteral("kontynuacja"));
    EXPECT_EQ(page->positionsGrid()->model()->rowCount(), 2);
    EXPECT_EQ(shown("edtWplaconoBefore"), QStringLiteral("500,00"));
    EXPECT_EQ(shown("edtWystawWplacono"), QStringLiteral("1345,00"));
    typePaid("300");
    const QString second = shown("edtWystawNumerDokumentu");
    EXPECT_NE(second, first);
    press("btnZapisz");
    EXPECT_EQ(storedRow(second), QStringLiteral("pod=") + first
                                     + QStringLiteral(" koncowa=0 wplacono=300 pozostalo=1045 "
                                                      "brutto=1845"));

    // The final invoice settles the rest.
    press("btnNowa");
    choose("comboRodzaj", QStringLiteral("faktura zaliczkowa"));
    whenChooserShows([second](TFormZaliczkowa *dialog) {
        EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("lblRodzaj"))->text(),
                  QStringLiteral("Faktura zaliczkowa końcowa"));
        QListWidget *list = dialog->findChild<QListWidget *>(QStringLiteral("lstListaFaktur"));
        EXPECT_EQ(list->count(), 2);
        pick(dialog, second);
    });
    pickFromPopup("cbbWystawZaliczkowaType", QStringLiteral("końcowa"));
    EXPECT_EQ(shown("edtWplaconoBefore"), QStringLiteral("800,00"));
    EXPECT_EQ(shown("edtWystawWplacono"), QStringLiteral("1045,00"));
    const QString last = shown("edtWystawNumerDokumentu");
    press("sbtnDrukujPDF");
    EXPECT_EQ(storedRow(last), QStringLiteral("pod=") + second
                                   + QStringLiteral(" koncowa=1 wplacono=1045 pozostalo=0 "
                                                    "brutto=1845"));
    const QString lastText = pdfOf(last);
    ASSERT_FALSE(lastText.isEmpty());
    EXPECT_FALSE(lastText.contains(QStringLiteral("zaliczkowa nr"))) << lastText.toStdString();
    EXPECT_TRUE(lastText.contains(QStringLiteral("Rozliczenie końcowe")));
    EXPECT_TRUE(lastText.contains(QStringLiteral("Data dostawy/wykonania usługi:")));
    EXPECT_TRUE(lastText.contains(QStringLiteral("Poprzednie faktury zaliczkowe")));
    EXPECT_TRUE(matches(lastText, QStringLiteral("1\\s+") + QRegularExpression::escape(first)
                                      + QStringLiteral("\\s+\\d\\d\\.\\d\\d\\.\\d{4}\\s+500,00")))
        << lastText.toStdString();
    EXPECT_TRUE(matches(lastText, QStringLiteral("2\\s+") + QRegularExpression::escape(second)
                                      + QStringLiteral("\\s+\\d\\d\\.\\d\\d\\.\\d{4}\\s+300,00")));
    // The final invoice settles the remaining 1045,00 as the order less the
    // advances: VAT 345,00 - 93,50 - 56,10 = 195,40 (spread afresh it would be
    // 195,41 and the chain's VAT 345,01).
    EXPECT_TRUE(matches(lastText, QStringLiteral("Razem\\s+849,60\\s+195,40\\s+1 045,00")))
        << lastText.toStdString();
    EXPECT_TRUE(matches(lastText, QStringLiteral("Suma zaliczek:\\s+1 845,00 zł")));
    EXPECT_TRUE(matches(lastText, QStringLiteral("Pozostało do zapłaty:\\s+0,00 zł")));

    // The register lists the chain; only the final invoice can be corrected, and an
    // invoice that a later one continues stays.
    showPage(PageFaktury);
    QTabWidget *subTabs = find<QTabWidget>("ZakladkiArchiwum");
    ASSERT_TRUE(subTabs->isTabVisible(5));
    EXPECT_EQ(subTabs->tabText(5), QStringLiteral("Zaliczkowe"));
    showSubTab(5);
    RegisterGrid *grid = find<RegisterGrid>("dbgrdFaktury3");
    ASSERT_EQ(grid->model()->rowCount(), 3);
    QPushButton *correct = find<QPushButton>("btnKorektaZaliczkowa");
    clickRow(grid, rowOf(grid, first));
    EXPECT_FALSE(correct->isVisible());
    env.presenter().clear();
    env.presenter().queueAnswer(MessageAnswer::Yes);
    QTest::mouseClick(find<QToolButton>("btnZaliczkoweDelete"), Qt::LeftButton);
    EXPECT_EQ(grid->model()->rowCount(), 3);
    ASSERT_EQ(env.presenter().requests().size(), 2);
    clickRow(grid, rowOf(grid, last));
    EXPECT_TRUE(correct->isVisible());

    // The final invoice may go; its number is proposed again.
    env.presenter().clear();
    env.presenter().queueAnswer(MessageAnswer::Yes);
    QTest::mouseClick(find<QToolButton>("btnZaliczkoweDelete"), Qt::LeftButton);
    EXPECT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE_ZAL WHERE NR_F_ZAL = ?"),
                    {last}),
              0);
    Numeration scheme;
    ASSERT_TRUE(scheme.load(QStringLiteral("standard")));
    EXPECT_EQ(scheme.counter(CounterFamily::Advance), 3);
}

TEST_F(AdvanceWindowTest, LoadingAContinuationRebuildsItsChainAndALoopInStoredDataEnds)
{
    storeAdvance(QStringLiteral("A"), QString(), 100, 0);
    storeAdvance(QStringLiteral("B"), QStringLiteral("A"), 50, 0);
    storeAdvance(QStringLiteral("C"), QStringLiteral("B"), 30, 0);
    storeAdvance(QStringLiteral("X"), QStringLiteral("Y"), 10, 0);
    storeAdvance(QStringLiteral("Y"), QStringLiteral("X"), 20, 0);

    showPage(PageFaktury);
    showSubTab(5);
    RegisterGrid *grid = find<RegisterGrid>("dbgrdFaktury3");
    ASSERT_EQ(grid->model()->rowCount(), 5);
    clickRow(grid, rowOf(grid, QStringLiteral("C")));
    QTest::mouseClick(find<QToolButton>("btnWczytajFakture"), Qt::LeftButton);
    ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
    EXPECT_EQ(shown("edtWystawNumerDokumentu"), QStringLiteral("C"));
    EXPECT_EQ(find<QComboBox>("comboRodzaj")->currentText(), QStringLiteral("faktura zaliczkowa"));
    EXPECT_EQ(find<QComboBox>("cbbWystawZaliczkowaType")->currentText(),
              QStringLiteral("kontynuacja"));
    EXPECT_EQ(shown("edtWplaconoBefore"), QStringLiteral("150,00"));
    EXPECT_EQ(shown("edtWystawWplacono"), QStringLiteral("30,00"));
    EXPECT_EQ(form->issuingTab()->advanceBaseNumber(), QStringLiteral("B"));
    EXPECT_EQ(page->positionsGrid()->model()->rowCount(), 1);

    // X and Y name each other: loading either ends.
    showPage(PageFaktury);
    clickRow(grid, rowOf(grid, QStringLiteral("X")));
    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
    EXPECT_EQ(shown("edtWplaconoBefore"), QStringLiteral("20,00"));
    EXPECT_EQ(form->issuingTab()->advanceBaseNumber(), QStringLiteral("Y"));

    // A saved continuation's printout lists the earlier invoices, oldest first.
    showPage(PageFaktury);
    clickRow(grid, rowOf(grid, QStringLiteral("C")));
    env.presenter().queueAnswer(MessageAnswer::Yes);
    QTest::mouseClick(find<QToolButton>("btnPDFArchiveDocument"), Qt::LeftButton);
    const QString text = pdfOf(QStringLiteral("C"));
    ASSERT_FALSE(text.isEmpty());
    EXPECT_TRUE(matches(text, QStringLiteral("1\\s+A\\s+10\\.01\\.2017\\s+100,00")))
        << text.toStdString();
    EXPECT_TRUE(matches(text, QStringLiteral("2\\s+B\\s+10\\.01\\.2017\\s+50,00")));
    EXPECT_TRUE(matches(text, QStringLiteral("Suma zaliczek:\\s+180,00 zł"))) << text.toStdString();
}

TEST_F(AdvanceWindowTest, TheChooserWantsAnInvoiceAndCancellingStartsANewChain)
{
    choose("comboRodzaj", QStringLiteral("faktura zaliczkowa"));
    bool stayed = false;
    whenChooserShows([this, &stayed](TFormZaliczkowa *dialog) {
        QListWidget *list = dialog->findChild<QListWidget *>(QStringLiteral("lstListaFaktur"));
        EXPECT_EQ(list->count(), 0);
        env.presenter().clear();
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnOk")),
                          Qt::LeftButton);
        ASSERT_EQ(env.presenter().requests().size(), 1);
        EXPECT_EQ(env.presenter().requests().at(0).text,
                  QStringLiteral("Należy wybrać fakturę z listy!"));
        stayed = dialog->isVisible();
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnAnuluj")),
                          Qt::LeftButton);
    });
    pickFromPopup("cbbWystawZaliczkowaType", QStringLiteral("końcowa"));
    EXPECT_TRUE(stayed);
    EXPECT_EQ(find<QComboBox>("cbbWystawZaliczkowaType")->currentText(),
              QStringLiteral("nowa"));
    EXPECT_EQ(shown("edtWplaconoBefore"), QStringLiteral("0,00"));
    EXPECT_TRUE(form->issuingTab()->advanceBaseNumber().isEmpty());
}

// "Kwota zaliczki" is the advance of an advance invoice; a bill chosen afterwards starts
// with nothing paid.
TEST_F(AdvanceWindowTest, ABillChosenAfterAFinalAdvanceInvoiceDoesNotTakeTheAdvanceAsPaid)
{
    choose("comboRodzaj", QStringLiteral("faktura zaliczkowa"));
    emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
    addLine(QStringLiteral("Projekt"), "1", "1000");
    addLine(QStringLiteral("Nadzór"), "1", "500");
    typePaid("500");
    const QString first = shown("edtWystawNumerDokumentu");
    press("btnZapisz");
    ASSERT_EQ(storedRow(first),
              QStringLiteral("pod= koncowa=0 wplacono=500 pozostalo=1345 brutto=1845"));

    press("btnNowa");
    choose("comboRodzaj", QStringLiteral("faktura zaliczkowa"));
    whenChooserShows([first](TFormZaliczkowa *dialog) { pick(dialog, first); });
    pickFromPopup("cbbWystawZaliczkowaType", QStringLiteral("końcowa"));
    typePaid("92,87");
    EXPECT_EQ(shown("edtWystawWplacono"), QStringLiteral("92,87"));
    pickFromPopup("comboRodzaj", QStringLiteral("rachunek"));
    EXPECT_EQ(page->positionsGrid()->model()->rowCount(), 2);
    EXPECT_EQ(shown("edtWystawWplacono"), QStringLiteral("0,00"));
    const QString bill = shown("edtWystawNumerDokumentu");
    press("btnZapisz");
    QSqlQuery query(data.module()->mainDatabase());
    query.prepare(QStringLiteral("SELECT WPLACONO FROM FAKTURY WHERE NR_FAKTURY = ?"));
    query.addBindValue(bill);
    ASSERT_TRUE(query.exec() && query.next());
    EXPECT_EQ(query.value(0).toDouble(), 0.0);
}

TEST_F(AdvanceWindowTest, AFinalAdvanceInvoiceIsCorrectedFromItsRegister)
{
    storeAdvance(QStringLiteral("F"), QString(), 1230, 1);
    showPage(PageFaktury);
    showSubTab(5);
    RegisterGrid *grid = find<RegisterGrid>("dbgrdFaktury3");
    ASSERT_EQ(grid->model()->rowCount(), 1);
    clickRow(grid, 0);
    QPushButton *correct = find<QPushButton>("btnKorektaZaliczkowa");
    ASSERT_TRUE(correct->isVisible());
    EXPECT_EQ(correct->text(), QStringLiteral("Faktura korygująca"));
    QTest::mouseClick(correct, Qt::LeftButton);
    ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
    EXPECT_TRUE(find<QLabel>("Labelkorekta")->isVisible());
    EXPECT_EQ(shown("edtWystawStaryNumer"), QStringLiteral("F"));
    EXPECT_EQ(form->issuingItems()->types().correctionTarget, 2);
    EXPECT_EQ(form->issuingItems()->types().kind, 6);
    EXPECT_EQ(form->issuingTab()->header().issueDate, QDate(2017, 1, 31));
    const QString number = shown("edtWystawNumerDokumentu");
    EXPECT_NE(number, QStringLiteral("F"));

    typeCorrection(QStringLiteral("900"), QStringLiteral("Rabat"));
    press("btnZapisz");
    QSqlQuery query(data.module()->mainDatabase());
    query.prepare(QStringLiteral("SELECT NR_FAKTURY, RODZAJ_KOR, BRUTTO, PRZYCZ_KOR FROM "
                                 "FAKTURY_KORYG WHERE NR_F_KORYG = ?"));
    query.addBindValue(number);
    ASSERT_TRUE(query.exec() && query.next());
    EXPECT_EQ(query.value(0).toString(), QStringLiteral("F"));
    EXPECT_EQ(query.value(1).toString(), QStringLiteral("True"));
    EXPECT_DOUBLE_EQ(query.value(2).toDouble(), -123);
    EXPECT_EQ(query.value(3).toString(), QStringLiteral("Rabat"));

    // The corrected advance invoice stays: a sales correction names it.
    showPage(PageFaktury);
    showSubTab(5);
    clickRow(grid, 0);
    env.presenter().clear();
    env.presenter().queueAnswer(MessageAnswer::Yes);
    QTest::mouseClick(find<QToolButton>("btnZaliczkoweDelete"), Qt::LeftButton);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY_ZAL")), 1);
}

TEST_F(AdvanceWindowTest, AStoredCorrectionOfAnAdvanceInvoiceLoadsBackAndStaysOneDocument)
{
    QString first;
    QString last;
    issueChain(&first, &last);
    // Its correction from the advance register: 900 net in place of 1000.
    const QString number = correctFromRegister(last);
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY_KORYG WHERE NR_F_KORYG = ? "
                                   "AND NR_FAKTURY = ?"),
                    {number, last}),
              1);

    // "Popraw dokument" on it in the corrections register.
    press("btnNowa");
    showPage(PageFaktury);
    showSubTab(4);
    RegisterGrid *corrections = find<RegisterGrid>("dbgrdFaktury4");
    ASSERT_EQ(corrections->model()->rowCount(), 1);
    clickRow(corrections, 0);
    env.presenter().clear();
    QTest::mouseClick(find<QToolButton>("btnWczytajFakture"), Qt::LeftButton);
    EXPECT_TRUE(env.presenter().requests().isEmpty());
    ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
    EXPECT_EQ(shown("edtWystawNumerDokumentu"), number);
    EXPECT_EQ(find<QComboBox>("comboRodzaj")->currentText(),
              QStringLiteral("faktura zaliczkowa"));
    EXPECT_EQ(shown("edtWystawStaryNumer"), last);
    EXPECT_EQ(find<QLineEdit>("ED_Przyczyna")->text(), QStringLiteral("Rabat"));
    EXPECT_TRUE(find<QLabel>("Labelkorekta")->isVisible());
    EXPECT_EQ(form->issuingItems()->types().correctionTarget, 2);
    EXPECT_EQ(form->issuingItems()->types().kind, 6);
    // The lines after the correction, against those of the advance invoice.
    QAbstractItemModel *lines = page->positionsGrid()->model();
    ASSERT_EQ(lines->rowCount(), 1);
    EXPECT_EQ(lines->index(0, positionColumnOf(QStringLiteral("NAZWA"))).data().toString(),
              QStringLiteral("Projekt"));
    EXPECT_EQ(lines->index(0, positionColumnOf(QStringLiteral("NETTO"))).data().toString(),
              QStringLiteral("900,00"));
    ASSERT_EQ(form->issuingTab()->originalItems().count(), 1);
    EXPECT_DOUBLE_EQ(form->issuingTab()->originalItems().netTotal(false), 1000);

    // Saved again: still the one correction under its number, its lines replaced.
    env.presenter().clear();
    press("btnZapisz");
    EXPECT_TRUE(env.presenter().requests().isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY_KORYG")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY_KORYG WHERE NR_F_KORYG = ? "
                                   "AND NR_FAKTURY = ? AND RODZAJ_KOR = 'True' "
                                   "AND BRUTTO = -123"),
                    {number, last}),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE_KORYG WHERE "
                                   "NR_F_KORYG = ? AND NETTO = 900"),
                    {number}),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE_KORYG")), 1);

    // A correction stored without the advance flag (no road writes one now) whose
    // number is found among the advance invoices only is loaded against it all the same.
    QSqlQuery unflag(data.module()->mainDatabase());
    ASSERT_TRUE(unflag.exec(QStringLiteral("UPDATE FAKTURY_KORYG SET RODZAJ_KOR = 'False'")));
    press("btnNowa");
    showPage(PageFaktury);
    showSubTab(4);
    clickRow(corrections, 0);
    env.presenter().clear();
    QTest::mouseClick(find<QToolButton>("btnWczytajFakture"), Qt::LeftButton);
    EXPECT_TRUE(env.presenter().requests().isEmpty());
    EXPECT_EQ(form->issuingItems()->types().correctionTarget, 2);
    EXPECT_EQ(shown("edtWystawStaryNumer"), last);
    EXPECT_EQ(form->issuingTab()->originalItems().count(), 1);
}

// An advance of 1 000 net at 23 % paid 500, the final invoice of the chain
// (730 left to pay), its correction to 900 net and "Popraw dokument" on that
// correction to 800 net: the correction lowers the buyer's gross by 246,00 in
// the register, in the invoice file (its gross the sum of its net and VAT)
// and on the VAT register printout, and the chain comes to 984,00.
TEST_F(AdvanceWindowTest, ACorrectionOfAFinalInvoiceLowersTheGrossItsLinesLower)
{
    QString first;
    QString last;
    issueChain(&first, &last);
    const QString number = correctFromRegister(last);
    press("btnNowa");
    showPage(PageFaktury);
    showSubTab(4);
    RegisterGrid *corrections = find<RegisterGrid>("dbgrdFaktury4");
    ASSERT_EQ(corrections->model()->rowCount(), 1);
    clickRow(corrections, 0);
    QTest::mouseClick(find<QToolButton>("btnWczytajFakture"), Qt::LeftButton);
    ASSERT_EQ(shown("edtWystawNumerDokumentu"), number);
    typeIntoCell(0, "NETTO_JEDN", QStringLiteral("800"));
    env.presenter().clear();
    press("btnZapisz");
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY_KORYG WHERE NR_F_KORYG = ? "
                                   "AND NETTO = -200 AND WARTOSCVAT = -46 AND BRUTTO = -246"),
                    {number}),
              1);

    QSqlQuery query(data.module()->mainDatabase());
    query.prepare(QStringLiteral("SELECT CAST(KWOTA_BRUTTO AS VARCHAR(24)), "
                                 "CAST(KWOTA_VAT AS VARCHAR(24)) FROM "
                                 "V_REJESTR_FAKTUR_ALL_SUMAN WHERE NR_FAKTURY = ?"));
    query.addBindValue(number);
    ASSERT_TRUE(query.exec() && query.next()) << query.lastError().text().toStdString();
    EXPECT_EQ(query.value(0).toString(), QStringLiteral("-246.00"));
    EXPECT_EQ(query.value(1).toString(), QStringLiteral("-46.00"));
    query.prepare(QStringLiteral("SELECT CAST(SUM(KWOTA_BRUTTO) AS VARCHAR(24)) FROM "
                                 "V_REJESTR_FAKTUR_ALL_SUMAN WHERE NR_FAKTURY IN (?, ?, ?)"));
    for (const QString &n : {first, last, number})
        query.addBindValue(n);
    ASSERT_TRUE(query.exec() && query.next()) << query.lastError().text().toStdString();
    EXPECT_EQ(query.value(0).toString(), QStringLiteral("984.00"));
    query = QSqlQuery();

    JpkFa writer;
    const QString xml = januaryFile(writer, env.path(QStringLiteral("fa.xml")));
    const QRegularExpression invoice(QStringLiteral("<tns:Faktura[ >].*?</tns:Faktura>"),
                                     QRegularExpression::DotMatchesEverythingOption);
    QString corrected;
    for (auto it = invoice.globalMatch(xml); it.hasNext();) {
        const QString element = it.next().captured(0);
        if (element.contains(QStringLiteral(">") + number + QStringLiteral("<")))
            corrected = element;
    }
    ASSERT_FALSE(corrected.isEmpty()) << xml.toStdString();
    for (const char *field : {"<tns:P_13_1>-200.00<", "<tns:P_14_1>-46.00<", "<tns:P_15>-246.00<"})
        EXPECT_TRUE(corrected.contains(QLatin1String(field))) << field << corrected.toStdString();

    const auto printout = rejestr(0, QDate(2017, 1, 1), QDate(2017, 1, 31),
                                  QStringLiteral("FIRMA"), QString())
                                  .prepare(2);
    ASSERT_TRUE(printout.first);
    const QString text = pdfText(printout.second);
    EXPECT_TRUE(text.contains(QStringLiteral("-246,00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("984,00"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("254,00"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("1 484,00"))) << text.toStdString();

    // A second correction of the final invoice starts from the first one's
    // 800 net: 700 lowers the chain by 123,00 more, to 861,00.
    const QString second = startCorrection(last);
    EXPECT_DOUBLE_EQ(form->issuingTab()->originalItems().netTotal(false), 800);
    typeIntoCell(0, "NETTO_JEDN", QStringLiteral("700"));
    press("btnZapisz");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY_KORYG WHERE NR_F_KORYG = ? "
                                   "AND BRUTTO = -123 AND NR_KOREKTY_POPRZ = ?"),
                    {second, number}),
              1);
    query = QSqlQuery(data.module()->mainDatabase());
    query.prepare(QStringLiteral("SELECT CAST(SUM(KWOTA_BRUTTO) AS VARCHAR(24)) FROM "
                                 "V_REJESTR_FAKTUR_ALL_SUMAN WHERE NR_FAKTURY IN (?, ?, ?, ?)"));
    for (const QString &n : {first, last, number, second})
        query.addBindValue(n);
    ASSERT_TRUE(query.exec() && query.next()) << query.lastError().text().toStdString();
    EXPECT_EQ(query.value(0).toString(), QStringLiteral("861.00"));
}

// An advance of 1 000 net at 23 % paid 500 whose order was cut to 900 net by a
// correction before the final invoice; the final invoice and its correction to
// 800 net follow. The final invoice is made from the corrected order and
// collects what remains of it after the money received: 1 107 − 500 = 607
// (the correction changed the order, not what was paid). Its correction
// starts at 900, and the documents that book money — the advance (500), the
// final invoice (607) and the final's correction (−123) — come in the
// register, JPK_VAT and the tax book to the order's last state: 800 net,
// 184 VAT, 984 gross. The advance invoice's own correction is left out of
// those sums: it changes the order's value, and what the registers book for
// it is the views' matter.
TEST_F(AdvanceWindowTest, AnAdvanceInvoiceCorrectedBeforeTheFinalOneBelongsToTheChain)
{
    choose("comboRodzaj", QStringLiteral("faktura zaliczkowa"));
    emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
    addLine(QStringLiteral("Projekt"), "1", "1000");
    typePaid("500");
    const QString first = shown("edtWystawNumerDokumentu");
    press("btnZapisz");
    press("btnNowa");
    // Written in SQL: the advance register offers its correction for a final
    // invoice only, so no road of this program corrects an advance invoice
    // before its final one; the row is what an earlier version stored then.
    const QString advanceCorrection = QStringLiteral("KZ 1/2017");
    QSqlQuery query(data.module()->mainDatabase());
    ASSERT_TRUE(query.exec(
            QStringLiteral("INSERT INTO FAKTURY_KORYG (NR_F_KORYG, NR_FAKTURY, DATA_WYST, "
                           "DATA_SP, DATA_PL, FORMA_PL, WALUTA, KURS, KURS_WALUTY, PRZELICZNIK, "
                           "LICZOD, ITYP, RODZAJ_KOR, NETTO, WARTOSCVAT, BRUTTO, PRZYCZ_KOR) "
                           "SELECT '%1', NR_F_ZAL, DATA_WYST, DATA_SP, DATA_PL, FORMA_PL, "
                           "WALUTA, KURS, KURS_WALUTY, PRZELICZNIK, LICZOD, ITYP, 'True', -100, "
                           "-23, -123, 'Rabat' FROM FAKTURY_ZAL WHERE NR_F_ZAL = '%2'")
                    .arg(advanceCorrection, first)))
            << query.lastError().text().toStdString();
    ASSERT_TRUE(query.exec(
            QStringLiteral("INSERT INTO WYST_POZYCJE_KORYG (NR_F_KORYG, LP, NAZWA, ILOSC, VAT, "
                           "JM, NETTO_JEDN, NETTO, KWOTAVAT, BRUTTO) SELECT '%1', LP, NAZWA, "
                           "ILOSC, VAT, JM, 900, 900, 207, 1107 FROM WYST_POZYCJE_ZAL WHERE "
                           "NR_F_ZAL = '%2'")
                    .arg(advanceCorrection, first)))
            << query.lastError().text().toStdString();
    query = QSqlQuery();

    choose("comboRodzaj", QStringLiteral("faktura zaliczkowa"));
    whenChooserShows([first](TFormZaliczkowa *dialog) { pick(dialog, first); });
    pickFromPopup("cbbWystawZaliczkowaType", QStringLiteral("końcowa"));
    EXPECT_DOUBLE_EQ(form->issuingItems()->netTotal(false), 900);
    const QString last = shown("edtWystawNumerDokumentu");
    press("btnZapisz");
    EXPECT_EQ(storedRow(last), QStringLiteral("pod=") + first
                                       + QStringLiteral(" koncowa=1 wplacono=607 pozostalo=0 "
                                                        "brutto=1107"));

    const QString correction = startCorrection(last);
    EXPECT_DOUBLE_EQ(form->issuingTab()->originalItems().netTotal(false), 900);
    typeIntoCell(0, "NETTO_JEDN", QStringLiteral("800"));
    press("btnZapisz");
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY_KORYG WHERE NR_F_KORYG = ? "
                                   "AND NETTO = -100 AND WARTOSCVAT = -23 AND BRUTTO = -123"),
                    {correction}),
              1);

    // The advance invoice's correction changed the order and books nothing:
    // the chain's rows, its own among them, add up to the money, 800 net.
    const QStringList chain = {first, advanceCorrection, last, correction};
    const auto sum = [&](const char *column, const char *view) {
        QSqlQuery sums(data.module()->mainDatabase());
        sums.prepare(QStringLiteral("SELECT CAST(SUM(%1) AS VARCHAR(24)) FROM %2 "
                                    "WHERE NR_FAKTURY IN (?, ?, ?, ?)")
                             .arg(QLatin1String(column), QLatin1String(view)));
        for (const QString &number : chain)
            sums.addBindValue(number);
        return sums.exec() && sums.next() ? sums.value(0).toString()
                                          : sums.lastError().text();
    };
    EXPECT_EQ(sum("KWOTA_NETTO_STAWKA_23", "V_REJESTR_FAKTUR_ALL_SUMAN"), QStringLiteral("800.00"));
    EXPECT_EQ(sum("KWOTA_VAT", "V_REJESTR_FAKTUR_ALL_SUMAN"), QStringLiteral("184.00"));
    EXPECT_EQ(sum("KWOTA_BRUTTO", "V_REJESTR_FAKTUR_ALL_SUMAN"), QStringLiteral("984.00"));
    EXPECT_EQ(sum("KWOTA_NETTO", "V_PKPIR").toDouble(), 800);

    JpkVat writer;
    const QString xml = januaryFile(writer, env.path(QStringLiteral("jpk-vat.xml")));
    double net = 0;
    double vat = 0;
    const QRegularExpression row(QStringLiteral("<tns:SprzedazWiersz[ >].*?</tns:SprzedazWiersz>"),
                                 QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpression field(QStringLiteral("<tns:K_(19|20)>([-0-9.]+)<"));
    for (auto rows = row.globalMatch(xml); rows.hasNext();) {
        const QString element = rows.next().captured(0);
        for (auto it = field.globalMatch(element); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            (match.captured(1) == QLatin1String("19") ? net : vat) += match.captured(2).toDouble();
        }
    }
    EXPECT_DOUBLE_EQ(net, 800) << xml.toStdString();
    EXPECT_DOUBLE_EQ(vat, 184) << xml.toStdString();
}

TEST_F(AdvanceWindowTest, TheGoodsOfAnAdvanceInvoiceAreIssuedFromItsRegister)
{
    storeAdvance(QStringLiteral("Z1"), QString(), 1230, 0);
    showPage(PageFaktury);
    showSubTab(5);
    RegisterGrid *grid = find<RegisterGrid>("dbgrdFaktury3");
    ASSERT_EQ(grid->model()->rowCount(), 1);
    clickRow(grid, 0);
    QPushButton *issue = find<QPushButton>("btnWydanieZaliczkowa");
    ASSERT_TRUE(issue->isVisible());
    EXPECT_EQ(issue->text(), QStringLiteral("WZ"));

    // The window offers the advance invoice's own lines, read from its table.
    bool opened = false;
    QTimer::singleShot(0, form.get(), [this, &opened] {
        auto *window = form->findChild<TFormWydanie *>();
        ASSERT_NE(window, nullptr);
        opened = true;
        EXPECT_EQ(window->edtFirmaNabywcy->text(), QStringLiteral("ACME Sp. z o.o."));
        QTableWidget *lines = window->dbgrdPozycjeWydanie;
        ASSERT_EQ(lines->rowCount(), 1);
        EXPECT_EQ(lines->item(0, 1)->text(), QStringLiteral("Projekt"));
        EXPECT_EQ(lines->item(0, 4)->checkState(), Qt::Checked);
        window->reject();
    });
    QTest::mouseClick(issue, Qt::LeftButton);
    EXPECT_TRUE(opened);
    // The issuing tab is not touched.
    EXPECT_EQ(form->mainPages()->currentIndex(), PageFaktury);
}

// A złoty document is at rate 1 whatever is typed into the rate field: the
// final invoice composed from its advance invoice as much as any other. The
// window the chooser leaves behind holds no focus, so Tab does not end the
// typed rate here, as when "Zapisz" comes while the field is still being typed
// into: the save takes the field's text by the same rule.
TEST_F(AdvanceWindowTest, AZlotyFinalInvoiceStaysAtRateOneWhateverIsTyped)
{
    choose("comboRodzaj", QStringLiteral("faktura zaliczkowa"));
    emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
    addLine(QStringLiteral("Projekt"), "1", "1000");
    typePaid("600");
    const QString first = shown("edtWystawNumerDokumentu");
    press("btnZapisz");
    press("btnNowa");
    choose("comboRodzaj", QStringLiteral("faktura zaliczkowa"));
    whenChooserShows([first](TFormZaliczkowa *dialog) { pick(dialog, first); });
    pickFromPopup("cbbWystawZaliczkowaType", QStringLiteral("końcowa"));
    const QString last = shown("edtWystawNumerDokumentu");

    typeInto("ED_Kurs", QStringLiteral("4,2"));
    QTest::keyClick(find<QLineEdit>("ED_Kurs"), Qt::Key_Tab);
    env.presenter().clear();
    press("btnZapisz");
    EXPECT_TRUE(env.presenter().requests().isEmpty());
    EXPECT_EQ(shown("ED_Kurs"), QStringLiteral("1"));
    EXPECT_EQ(storedRow(last), QStringLiteral("pod=") + first
                                       + QStringLiteral(" koncowa=1 wplacono=630 pozostalo=0 "
                                                        "brutto=1230"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY_ZAL WHERE NR_F_ZAL = ? AND "
                                   "KURS = 1 AND KURS_WALUTY = 1 AND PRZELICZNIK = 1"),
                    {last}),
              1);
    // The register books the final invoice's 630,00 in złoty, not 4,2 times that.
    QSqlQuery query(data.module()->mainDatabase());
    query.prepare(QStringLiteral("SELECT CAST(KWOTA_BRUTTO AS VARCHAR(24)), "
                                 "CAST(KWOTA_VAT AS VARCHAR(24)) FROM "
                                 "V_REJESTR_FAKTUR_ALL_SUMAN WHERE NR_FAKTURY = ?"));
    query.addBindValue(last);
    ASSERT_TRUE(query.exec() && query.next()) << query.lastError().text().toStdString();
    EXPECT_EQ(query.value(0).toString(), QStringLiteral("630.00"));
    EXPECT_EQ(query.value(1).toString(), QStringLiteral("117.80"));
}

// An order of 1 000,00 (at 0 %, so net and gross agree) paid 600,00 with its
// advance invoice and 400,00 with its final invoice, then corrected three
// times from the final invoice: to 800, to 700 and to 900. Each printout says
// what that correction leaves to refund or to pay after the ones before it.
TEST_F(AdvanceWindowTest, EachCorrectionOfAFinalInvoiceSettlesWhatTheOnesBeforeItLeft)
{
    choose("comboRodzaj", QStringLiteral("faktura zaliczkowa"));
    emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
    addLine(QStringLiteral("Projekt"), "1", "1000");
    typeIntoVatCell(0, QStringLiteral("0"));
    typePaid("600");
    const QString first = shown("edtWystawNumerDokumentu");
    press("btnZapisz");
    press("btnNowa");
    choose("comboRodzaj", QStringLiteral("faktura zaliczkowa"));
    whenChooserShows([first](TFormZaliczkowa *dialog) { pick(dialog, first); });
    pickFromPopup("cbbWystawZaliczkowaType", QStringLiteral("końcowa"));
    const QString last = shown("edtWystawNumerDokumentu");
    press("btnZapisz");
    ASSERT_EQ(storedRow(last), QStringLiteral("pod=") + first
                                       + QStringLiteral(" koncowa=1 wplacono=400 pozostalo=0 "
                                                        "brutto=1000"));

    const struct
    {
        const char *price;
        const char *settlement;
    } corrections[] = {
        {"800", "Do zwrotu:\\s+200,00 zł"},
        {"700", "Do zwrotu:\\s+100,00 zł"},
        {"900", "Do doplaty:\\s+200,00 zł"},
    };
    int stored = 0;
    for (const auto &c : corrections) {
        SCOPED_TRACE(c.price);
        const QString number = startCorrection(last);
        typeCorrection(QLatin1String(c.price), QStringLiteral("Zmiana"));
        env.presenter().clear();
        press("sbtnDrukujPDF");
        EXPECT_TRUE(env.presenter().requests().isEmpty());
        ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY_KORYG")), ++stored);
        const QString text = pdfOf(number, QStringLiteral("FakturaK_"));
        ASSERT_FALSE(text.isEmpty());
        EXPECT_TRUE(matches(text, QString::fromUtf8(c.settlement))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("minus"))) << text.toStdString();
        EXPECT_FALSE(matches(text, QStringLiteral("Do (doplaty|zwrotu):\\s+-")))
            << text.toStdString();
        press("btnNowa");
    }
}

// An order of 1 × 1 000,00 at 0 % (net and gross agree) paid 600,00 with its
// first advance invoice, whose correction sets the price to 1 200,00 (raised)
// or 900,00 (lowered) before the chain goes on; a continuation of the first
// invoice is paid 100,00, the final invoice collects the rest, and a
// correction of the final invoice takes 100,00 off the order. Worked out from
// the money, every figure each printout must carry:
// - the advance invoice's correction: the order is now 1 200 (900), the buyer
//   has paid 600, so 600 remain to pay (1 200 − 600), or 300 (900 − 600);
// - the continuation counts as earlier advances the 600 received (never the
//   correction's change), is paid 100: "Suma zaliczek" 700 (600 + 100), and
//   500 (1 200 − 700), or 200 (900 − 700), remain;
// - the final invoice counts the 700 received and collects 500 (200), so the
//   sum of advances is the corrected order, 1 200 (900), and nothing remains;
// - the final's correction to 1 100 (800): the buyer has paid 600 + 100 + 500
//   = 1 200 (600 + 100 + 200 = 900), 100 more than the order now holds, so
//   100 are to be refunded in both cases.
// The registers book the money: the advance invoice's correction changes the
// order and books nothing; the advances 600 and 100, the final 500 (200) and
// its correction −100: 1 100 (800), the order after both corrections, in the
// sales register, the tax book and JPK_VAT alike.
namespace {

struct CorrectedChain
{
    const char *name;
    const char *orderPrice;
    const char *correctionSettles;
    const char *continuationRemains;
    const char *finalCollects;
    const char *orderAsCorrected;
    const char *finalCorrectionPrice;
    double finalBooks;
    double chainBooks;
};

} // namespace

void AdvanceWindowTest::runCorrectedChain(const CorrectedChain &c)
{
    choose("comboRodzaj", QStringLiteral("faktura zaliczkowa"));
    emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
    addLine(QStringLiteral("Projekt"), "1", "1000");
    typeIntoVatCell(0, QStringLiteral("0"));
    typePaid("600");
    const QString first = shown("edtWystawNumerDokumentu");
    press("btnZapisz");
    ASSERT_EQ(storedRow(first),
              QStringLiteral("pod= koncowa=0 wplacono=600 pozostalo=400 brutto=1000"));
    press("btnNowa");

    // The advance register offers "Faktura korygująca" for a final invoice
    // only: the correction of the first invoice is written in SQL as an
    // earlier version stored it (the order's line at the new price, its
    // change in the header), and printed from the corrections register.
    const QString advanceCorrection = QStringLiteral("KZ/%1").arg(QLatin1String(c.name));
    const double price = QString::fromLatin1(c.orderPrice).toDouble();
    QSqlQuery query(data.module()->mainDatabase());
    ASSERT_TRUE(query.exec(
            QStringLiteral("INSERT INTO FAKTURY_KORYG (NR_F_KORYG, NR_FAKTURY, DATA_WYST, "
                           "DATA_SP, DATA_PL, FORMA_PL, WALUTA, KURS, KURS_WALUTY, "
                           "PRZELICZNIK, LICZOD, ITYP, RODZAJ_KOR, NETTO, WARTOSCVAT, BRUTTO, "
                           "PRZYCZ_KOR) SELECT '%1', NR_F_ZAL, DATA_WYST, DATA_SP, DATA_PL, "
                           "FORMA_PL, WALUTA, KURS, KURS_WALUTY, PRZELICZNIK, LICZOD, ITYP, "
                           "'True', %3, 0, %3, 'Zmiana zamówienia' FROM FAKTURY_ZAL "
                           "WHERE NR_F_ZAL = '%2'")
                    .arg(advanceCorrection, first, QString::number(price - 1000))))
            << query.lastError().text().toStdString();
    ASSERT_TRUE(query.exec(
            QStringLiteral("INSERT INTO WYST_POZYCJE_KORYG (NR_F_KORYG, LP, NAZWA, ILOSC, "
                           "VAT, JM, NETTO_JEDN, NETTO, KWOTAVAT, BRUTTO) SELECT '%1', LP, "
                           "NAZWA, ILOSC, VAT, JM, %3, %3, 0, %3 FROM WYST_POZYCJE_ZAL "
                           "WHERE NR_F_ZAL = '%2'")
                    .arg(advanceCorrection, first, QString::number(price))))
            << query.lastError().text().toStdString();
    query = QSqlQuery();

    showPage(PageFaktury);
    showSubTab(4);
    RegisterGrid *corrections = find<RegisterGrid>("dbgrdFaktury4");
    ASSERT_GE(rowOf(corrections, advanceCorrection), 0);
    clickRow(corrections, rowOf(corrections, advanceCorrection));
    QTest::mouseClick(find<QToolButton>("btnWczytajFakture"), Qt::LeftButton);
    ASSERT_EQ(shown("edtWystawNumerDokumentu"), advanceCorrection);
    env.presenter().clear();
    press("sbtnDrukujPDF");
    EXPECT_TRUE(env.presenter().requests().isEmpty());
    const QString correctionText = pdfOf(advanceCorrection, QStringLiteral("FakturaK_"));
    ASSERT_FALSE(correctionText.isEmpty());
    EXPECT_TRUE(matches(correctionText, QString::fromUtf8(c.correctionSettles)))
        << correctionText.toStdString();
    press("btnNowa");

    // The continuation of the first invoice: the order as corrected, the
    // 600 received as earlier advances, 100 paid now.
    choose("comboRodzaj", QStringLiteral("faktura zaliczkowa"));
    whenChooserShows([first](TFormZaliczkowa *dialog) { pick(dialog, first); });
    pickFromPopup("cbbWystawZaliczkowaType", QStringLiteral("kontynuacja"));
    EXPECT_DOUBLE_EQ(form->issuingItems()->grossTotal(false), price);
    EXPECT_EQ(shown("edtWplaconoBefore"), QStringLiteral("600,00"));
    typePaid("100");
    const QString second = shown("edtWystawNumerDokumentu");
    press("sbtnDrukujPDF");
    const QString secondText = pdfOf(second);
    ASSERT_FALSE(secondText.isEmpty());
    EXPECT_TRUE(matches(secondText, QStringLiteral("Suma zaliczek:\\s+700,00 zł")))
        << secondText.toStdString();
    EXPECT_TRUE(matches(secondText, QStringLiteral("Pozostało do zapłaty:\\s+")
                                        + QLatin1String(c.continuationRemains)
                                        + QStringLiteral(" zł")))
        << secondText.toStdString();
    press("btnNowa");

    // The final invoice collects what remains of the corrected order.
    choose("comboRodzaj", QStringLiteral("faktura zaliczkowa"));
    whenChooserShows([second](TFormZaliczkowa *dialog) { pick(dialog, second); });
    pickFromPopup("cbbWystawZaliczkowaType", QStringLiteral("końcowa"));
    EXPECT_EQ(shown("edtWplaconoBefore"), QStringLiteral("700,00"));
    EXPECT_EQ(shown("edtWystawWplacono"), QString::fromLatin1(c.finalCollects));
    const QString last = shown("edtWystawNumerDokumentu");
    press("sbtnDrukujPDF");
    const QString lastText = pdfOf(last);
    ASSERT_FALSE(lastText.isEmpty());
    EXPECT_TRUE(matches(lastText, QStringLiteral("Suma zaliczek:\\s+")
                                      + QLatin1String(c.orderAsCorrected)
                                      + QStringLiteral(" zł")))
        << lastText.toStdString();
    EXPECT_TRUE(matches(lastText, QStringLiteral("Pozostało do zapłaty:\\s+0,00 zł")))
        << lastText.toStdString();
    press("btnNowa");

    // The final invoice's correction takes 100 off the order: the buyer
    // has paid the order before it, so 100 are refunded.
    const QString number = startCorrection(last);
    typeCorrection(QLatin1String(c.finalCorrectionPrice), QStringLiteral("Rabat"));
    env.presenter().clear();
    press("sbtnDrukujPDF");
    EXPECT_TRUE(env.presenter().requests().isEmpty());
    const QString finalCorrectionText = pdfOf(number, QStringLiteral("FakturaK_"));
    ASSERT_FALSE(finalCorrectionText.isEmpty());
    EXPECT_TRUE(matches(finalCorrectionText, QStringLiteral("Do zwrotu:\\s+100,00 zł")))
        << finalCorrectionText.toStdString();

    const QList<std::pair<QString, double>> rows = {{first, 600},
                                                    {advanceCorrection, 0},
                                                    {second, 100},
                                                    {last, c.finalBooks},
                                                    {number, -100}};
    QSqlQuery booked(data.module()->mainDatabase());
    for (const auto &[document, gross] : rows) {
        booked.prepare(QStringLiteral("SELECT KWOTA_BRUTTO, KWOTA_NETTO_STAWKA_0 FROM "
                                      "V_REJESTR_FAKTUR_ALL_SUMAN WHERE NR_FAKTURY = ?"));
        booked.addBindValue(document);
        ASSERT_TRUE(booked.exec() && booked.next()) << document.toStdString();
        EXPECT_DOUBLE_EQ(booked.value(0).toDouble(), gross) << document.toStdString();
        EXPECT_DOUBLE_EQ(booked.value(1).toDouble(), gross) << document.toStdString();
    }
    for (const auto &[column, view] :
         {std::pair<const char *, const char *>{"KWOTA_BRUTTO", "V_REJESTR_FAKTUR_ALL_SUMAN"},
          std::pair<const char *, const char *>{"KWOTA_NETTO", "V_PKPIR"}}) {
        booked.prepare(QStringLiteral("SELECT SUM(%1) FROM %2 WHERE NR_FAKTURY IN "
                                      "(?, ?, ?, ?, ?)")
                               .arg(QLatin1String(column), QLatin1String(view)));
        for (const auto &row : rows)
            booked.addBindValue(row.first);
        ASSERT_TRUE(booked.exec() && booked.next()) << view;
        EXPECT_DOUBLE_EQ(booked.value(0).toDouble(), c.chainBooks) << view;
    }
    booked = QSqlQuery();

    // JPK_VAT declares the same 0 % domestic supply (K_13).
    JpkVat writer;
    const QString xml = januaryFile(writer, env.path(QStringLiteral("jpk-vat-chain.xml")));
    double declared = 0;
    const QRegularExpression field(QStringLiteral("<tns:K_13>([-0-9.]+)<"));
    for (auto it = field.globalMatch(xml); it.hasNext();)
        declared += it.next().captured(1).toDouble();
    EXPECT_DOUBLE_EQ(declared, c.chainBooks) << xml.toStdString();
}

TEST_F(AdvanceWindowTest, AChainWhoseAdvanceInvoiceIsRaisedSettlesByTheMoneyReceived)
{
    runCorrectedChain({"raised", "1200", "Do doplaty:\\s+600,00 zł", "500,00", "500,00",
                       "1 200,00", "1100", 500, 1100});
}

TEST_F(AdvanceWindowTest, AChainWhoseAdvanceInvoiceIsLoweredSettlesByTheMoneyReceived)
{
    runCorrectedChain({"lowered", "900", "Do doplaty:\\s+300,00 zł", "200,00", "200,00",
                       "900,00", "800", 200, 800});
}

// Whatever rate is typed into the field of a złoty document, the field shows 1
// once Tab leaves it: on a new document of every kind the kind combo offers,
// on the continuation and the final invoice of an advance chain (composed
// while the window the chooser leaves behind holds no focus), on the final
// invoice's correction from the advance register, on every stored document
// shown again by "Popraw dokument" and on an invoice issued anew from it.
TEST_F(AdvanceWindowTest, TheRateFieldOfAZlotyDocumentShowsOneOnceLeftOnEveryRoad)
{
    // A złoty invoice of the kind the window opens with.
    emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
    addLine(QStringLiteral("Projekt"), "1", "100");
    const QString basic = shown("edtWystawNumerDokumentu");
    press("btnZapisz");

    const auto typeRate = [this](const QString &road) {
        SCOPED_TRACE(road.toStdString());
        ASSERT_TRUE(form->issuingItems()->getCurrency().isZloty());
        typeInto("ED_Kurs", QStringLiteral("4,2"));
        QTest::keyClick(find<QLineEdit>("ED_Kurs"), Qt::Key_Tab);
        EXPECT_EQ(shown("ED_Kurs"), QStringLiteral("1"));
        EXPECT_DOUBLE_EQ(form->issuingItems()->getCurrency().getRate(), 1.0);
    };
    QComboBox *kinds = find<QComboBox>("comboRodzaj");
    QStringList offered;
    for (int i = 0; i < kinds->count(); ++i)
        offered.append(kinds->itemText(i));
    ASSERT_TRUE(offered.contains(QStringLiteral("faktura zaliczkowa")));
    for (const QString &kind : std::as_const(offered)) {
        press("btnNowa");
        choose("comboRodzaj", kind);
        typeRate(kind);
    }

    press("btnNowa");
    choose("comboRodzaj", QStringLiteral("faktura zaliczkowa"));
    emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
    addLine(QStringLiteral("Projekt"), "1", "1000");
    typePaid("600");
    const QString first = shown("edtWystawNumerDokumentu");
    press("btnZapisz");
    QString last;
    for (const QString &stage : {QStringLiteral("kontynuacja"), QStringLiteral("końcowa")}) {
        press("btnNowa");
        choose("comboRodzaj", QStringLiteral("faktura zaliczkowa"));
        whenChooserShows([first](TFormZaliczkowa *dialog) { pick(dialog, first); });
        pickFromPopup("cbbWystawZaliczkowaType", stage);
        ASSERT_EQ(form->issuingTab()->advanceBaseNumber(), first);
        typeRate(stage);
        last = shown("edtWystawNumerDokumentu");
    }
    press("btnZapisz");
    const QString correction = startCorrection(last);
    ASSERT_EQ(form->issuingItems()->types().correctionTarget, 2);
    typeRate(QStringLiteral("korekta"));
    typeCorrection(QStringLiteral("900"), QStringLiteral("Rabat"));
    press("btnZapisz");
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY_KORYG WHERE NR_F_KORYG = ?"),
                    {correction}),
              1);

    const struct
    {
        int subTab;
        const char *grid;
        QString number;
    } stored[] = {
        {0, "dbgrdFaktury0", basic},
        {5, "dbgrdFaktury3", first},
        {5, "dbgrdFaktury3", last},
        {4, "dbgrdFaktury4", correction},
    };
    const auto select = [this](int subTab, const char *gridName, const QString &number) {
        press("btnNowa");
        showPage(PageFaktury);
        showSubTab(subTab);
        RegisterGrid *grid = find<RegisterGrid>(gridName);
        const int row = rowOf(grid, number);
        ASSERT_GE(row, 0) << number.toStdString();
        clickRow(grid, row);
    };
    for (const auto &document : stored) {
        const QString road = QStringLiteral("Popraw dokument ") + document.number;
        select(document.subTab, document.grid, document.number);
        QTest::mouseClick(find<QToolButton>("btnWczytajFakture"), Qt::LeftButton);
        ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw) << road.toStdString();
        ASSERT_EQ(shown("edtWystawNumerDokumentu"), document.number);
        typeRate(road);
    }

    select(0, "dbgrdFaktury0", basic);
    issueAsNew();
    ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
    EXPECT_NE(shown("edtWystawNumerDokumentu"), basic);
    typeRate(QStringLiteral("Wystaw jako nową"));
}

// The shared remarks picture is the tab's own. A picture chosen for a correction
// made from a stored invoice, and that correction's picture when "Popraw dokument"
// shows it again, are the correction's: the shared picture stays the tab's, and
// "Nowy" shows it again.
TEST_F(AdvanceWindowTest, AStoredDocumentsRemarksPictureLeavesTheTabsOwnAlone)
{
    const auto picture = [this](const char *colour) {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(QColor(QLatin1String(colour)));
        const QString path =
            env.path(QStringLiteral("obraz-%1.bmp").arg(QString::fromLatin1(colour).mid(1)));
        EXPECT_TRUE(image.save(path, "BMP"));
        return path;
    };
    const auto choosePicture = [this](const QString &path) {
        QToolButton *button = find<QToolButton>("btnUwagiObraz");
        for (QWidget *up = button->parentWidget(); up; up = up->parentWidget()) {
            if (auto *tabs = qobject_cast<QTabWidget *>(up)) {
                for (int i = 0; i < tabs->count(); ++i) {
                    if (tabs->widget(i)->isAncestorOf(button))
                        tabs->setCurrentIndex(i);
                }
            }
        }
        QString dialog;
        answerFileDialog(path, &dialog);
        QTest::mouseClick(button, Qt::LeftButton);
    };
    const auto colourOf = [](const QImage &image) {
        return image.isNull() ? QStringLiteral("<none>") : image.pixelColor(0, 0).name();
    };
    const auto shared = [&] { return colourOf(RemarksStore::loadPicture()); };
    const QString own = QStringLiteral("#ff0000");
    const QString correctionColour = QStringLiteral("#0000ff");

    QString first;
    QString last;
    issueChain(&first, &last);
    press("btnNowa");
    choosePicture(picture("#ff0000"));
    ASSERT_EQ(shared(), own);

    const QString number = startCorrection(last);
    choosePicture(picture("#0000ff"));
    EXPECT_EQ(colourOf(form->issuingActions()->remarksPicture()), correctionColour);
    typeCorrection(QStringLiteral("900"), QStringLiteral("Rabat"));
    press("btnZapisz");
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY_KORYG WHERE NR_F_KORYG = ? "
                                   "AND UWAGI = 'Wczytano logo' AND UWAGI_OBRAZ IS NOT NULL"),
                    {number}),
              1);
    EXPECT_EQ(shared(), own);
    press("btnNowa");
    EXPECT_EQ(colourOf(form->issuingActions()->remarksPicture()), own);

    showPage(PageFaktury);
    showSubTab(4);
    RegisterGrid *corrections = find<RegisterGrid>("dbgrdFaktury4");
    ASSERT_GE(rowOf(corrections, number), 0);
    clickRow(corrections, rowOf(corrections, number));
    QTest::mouseClick(find<QToolButton>("btnWczytajFakture"), Qt::LeftButton);
    ASSERT_EQ(shown("edtWystawNumerDokumentu"), number);
    EXPECT_EQ(colourOf(form->issuingActions()->remarksPicture()), correctionColour);
    EXPECT_EQ(shared(), own);
    press("btnNowa");
    EXPECT_EQ(colourOf(form->issuingActions()->remarksPicture()), own);
    EXPECT_EQ(shared(), own);
}

// An advance of 599,09 on an order of 1 230,00 gross at 23 % holds 112,02496 of VAT:
// the advance invoice prints 112,02 and a net of 487,07.
TEST_F(AdvanceWindowTest, TheVatOfAPaidAdvanceIsRoundedOnce)
{
    choose("comboRodzaj", QStringLiteral("faktura zaliczkowa"));
    emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
    addLine(QStringLiteral("Projekt"), "1", "1000");
    typePaid("599,09");
    const QString number = shown("edtWystawNumerDokumentu");
    press("sbtnDrukujPDF");
    const QString text = pdfOf(number);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_TRUE(matches(text, QStringLiteral("Razem\\s+487,07\\s+112,02\\s+599,09")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("112,03"))) << text.toStdString();
}

// The amount paid on an advance invoice is read from the typed text and rounded once to
// the grosz, half away from zero: 599,09499 is 599,09 (not 599,10 by way of 599,0950) and
// 100,00499 is 100,00; 615,005 is 615,01. The field, the stored row and the printed
// invoice carry that amount and the VAT it holds at 23 %.
TEST_F(AdvanceWindowTest, ATypedAdvanceIsRoundedOnceFromItsText)
{
    const struct
    {
        const char *typed;
        const char *paid;
        const char *net;
        const char *vat;
    } cases[] = {{"599,09499", "599,09", "487,07", "112,02"},
                 {"100,00499", "100,00", "81,30", "18,70"},
                 {"615,005", "615,01", "500,01", "115,00"}};
    for (const auto &c : cases) {
        press("btnNowa");
        choose("comboRodzaj", QStringLiteral("faktura zaliczkowa"));
        emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
        addLine(QStringLiteral("Projekt"), "1", "1000");
        typePaid(c.typed);
        EXPECT_EQ(shown("edtWystawWplacono").toStdString(), c.paid) << c.typed;
        const QString number = shown("edtWystawNumerDokumentu");
        press("sbtnDrukujPDF");
        QSqlQuery stored(data.module()->mainDatabase());
        stored.prepare(QStringLiteral("SELECT WPLACONO FROM FAKTURY_ZAL WHERE NR_F_ZAL = ?"));
        stored.addBindValue(number);
        ASSERT_TRUE(stored.exec() && stored.next()) << c.typed;
        EXPECT_EQ(formatAmount(stored.value(0).toDouble(), 2).toStdString(), c.paid) << c.typed;
        const QString text = pdfOf(number);
        ASSERT_FALSE(text.isEmpty()) << c.typed;
        EXPECT_TRUE(matches(text, QStringLiteral("Razem\\s+%1\\s+%2\\s+%3")
                                          .arg(QLatin1String(c.net), QLatin1String(c.vat),
                                               QLatin1String(c.paid))))
                << c.typed << "\n" << text.toStdString();
    }
}
