#include "issuingwindowfixture.h"
#include "../printing/pdftext.h"

#include <documents/documenttypes.h>
#include <documents/idocumentitems.h>
#include <issuing/controller/issuingkindpanel.h>
#include <platform/messagepresenter.h>
#include <support/imagecompare.h>

#include <QFile>
#include <QSignalSpy>
#include <QStyledItemDelegate>

TEST_F(IssuingWindowTest, ButtonsSaveThePreviewedBillAndWriteItsPdf)
{
    ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
    EXPECT_EQ(find<QPushButton>("btnDrukujSmall")->text(), QStringLiteral("Druk"));
    EXPECT_EQ(find<QPushButton>("sbtnMail")->text(), QStringLiteral("E - mail"));
    EXPECT_TRUE(find<QCheckBox>("checkCzysc")->isChecked());
    IssuingTabController *tab = form->issuingTab();
    EXPECT_EQ(tab->parties().vendor, QStringLiteral("FIRMA"));
    EXPECT_EQ(tab->header().number, QStringLiteral("1/01/2017"));

    compose();
    EXPECT_EQ(page->positionsGrid()->model()->rowCount(), 2);
    EXPECT_EQ(shown("ED_Netto"), QStringLiteral("399,50"));

    const QString folder = qEnvironmentVariable("KORTUM_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        form->grab().save(QDir(folder).filePath(QStringLiteral("issuingwindow.png")));

    // "Podgląd" shows the bill and neither saves it nor starts a new one.
    press("btnPodglad");
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")), 0);
    EXPECT_EQ(page->positionsGrid()->model()->rowCount(), 2);

    press("btnZapisz");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY WHERE NR_FAKTURY = ?"),
                    {QStringLiteral("1/01/2017")}),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE WHERE NR_FAKTURY = ?"),
                    {QStringLiteral("1/01/2017")}),
              2);
    EXPECT_EQ(invoiceCounter(), 2);
    // "Odśwież po zapisie": the page is empty again under the next number.
    EXPECT_EQ(page->positionsGrid()->model()->rowCount(), 0);
    EXPECT_EQ(shown("ED_Netto"), QStringLiteral("0,00"));
    EXPECT_EQ(tab->header().number, QStringLiteral("2/01/2017"));

    // Without "Odśwież po zapisie" the PDF'd bill stays on the page.
    find<QCheckBox>("checkCzysc")->click();
    compose();
    press("sbtnDrukujPDF");
    const QStringList files =
        QDir(env.root()).entryList({QStringLiteral("Rachunek_2_01_2017*.pdf")}, QDir::Files);
    EXPECT_EQ(files.size(), 1) << QDir(env.root()).entryList().join(' ').toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")), 2);
    EXPECT_EQ(page->positionsGrid()->model()->rowCount(), 2);
    EXPECT_EQ(tab->header().number, QStringLiteral("3/01/2017"));
}

TEST_F(IssuingWindowTest, HeaderRowShowsAndForwardsNumberKindAndDates)
{
    IssuingTabController *tab = form->issuingTab();
    QComboBox *kind = find<QComboBox>("comboRodzaj");
    ASSERT_EQ(kind->count(), 2);
    EXPECT_EQ(kind->itemText(0), QStringLiteral("rachunek"));
    EXPECT_EQ(kind->itemText(1), QStringLiteral("zlecenie"));
    EXPECT_EQ(kind->currentText(), QStringLiteral("rachunek"));
    EXPECT_EQ(shown("edtWystawNumerDokumentu"), QStringLiteral("1/01/2017"));
    QDateEdit *issue = find<QDateEdit>("dtWystawDataWystawienia");
    QDateEdit *sale = find<QDateEdit>("DateTimePicker3");
    EXPECT_EQ(issue->date(), QDate(2017, 1, 31));
    EXPECT_EQ(sale->date(), QDate(2017, 1, 31));
    EXPECT_EQ(issue->displayFormat(), QStringLiteral("yyyy-MM-dd"));

    // A new issue date reaches the controller, which moves the sale date along.
    issue->setDate(QDate(2017, 2, 15));
    EXPECT_EQ(tab->header().issueDate, QDate(2017, 2, 15));
    EXPECT_EQ(tab->header().saleDate, QDate(2017, 2, 15));
    EXPECT_EQ(sale->date(), QDate(2017, 2, 15));
    EXPECT_EQ(shown("edtWystawNumerDokumentu"), tab->header().number);

    sale->setDate(QDate(2017, 2, 10));
    EXPECT_EQ(tab->header().saleDate, QDate(2017, 2, 10));

    // A typed number reaches the header.
    QLineEdit *number = find<QLineEdit>("edtWystawNumerDokumentu");
    number->setFocus();
    number->selectAll();
    QTest::keyClicks(number, QStringLiteral("R 7/2017"));
    EXPECT_EQ(tab->header().number, QStringLiteral("R 7/2017"));
    EXPECT_EQ(number->text(), QStringLiteral("R 7/2017"));

    emit kind->textActivated(QStringLiteral("zlecenie"));
    EXPECT_EQ(tab->header().kind, QStringLiteral("zlecenie"));
}

// A bill composed in the window of the bills edition and written as PDF: no VAT
// is added to the typed prices, the title follows the "Rachunek" box, and the
// amount due and in words carry the currency.
TEST_F(IssuingWindowTest, BillPdfFromTheWindowIsTitledRachunekAndDueItsNetTotalInZloty)
{
    find<QCheckBox>("checkCzysc")->click();
    QCheckBox *title = find<QCheckBox>("chkDrukujRachunek");
    ASSERT_TRUE(title->isVisible());
    EXPECT_EQ(title->text(), QStringLiteral("drukuj nagłówek \"Rachunek\""));
    // The bills edition titles its bills "Rachunek" from the first start.
    EXPECT_TRUE(title->isChecked());
    EXPECT_TRUE(form->issuingTab()->items().types().printBillHeader);

    emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
    addLine(QStringLiteral("Usługa księgowa"), "2", "150");
    addLine(QStringLiteral("Doradztwo podatkowe"), "1", "99,5");
    addLine(QStringLiteral("Opłata pocztowa"), "1", "20");
    QAbstractItemModel *grid = page->positionsGrid()->model();
    ASSERT_EQ(grid->rowCount(), 3);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(grid->index(row, positionColumnOf(QStringLiteral("VAT"))).data().toString(),
                  QStringLiteral("0"));
    EXPECT_EQ(shown("ED_Netto"), QStringLiteral("419,50"));
    EXPECT_EQ(shown("ED_VAT"), QStringLiteral("0,00"));
    EXPECT_EQ(shown("ED_Brutto"), QStringLiteral("419,50"));

    press("sbtnDrukujPDF");
    const QStringList files =
        QDir(env.root()).entryList({QStringLiteral("Rachunek_1_01_2017*.pdf")}, QDir::Files);
    ASSERT_EQ(files.size(), 1) << QDir(env.root()).entryList().join(' ').toStdString();
    const QString keep = qEnvironmentVariable("KORTUM_KEEP_SAMPLE");
    if (!keep.isEmpty()) {
        form->grab().save(QDir(keep).filePath(QStringLiteral("okno-rachunek.png")));
        QFile::copy(env.path(files.first()), QDir(keep).filePath(QStringLiteral("okno-rachunek.pdf")));
    }
    const QString text = pdfText(env.path(files.first())).simplified();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Rachunek nr 1/01/2017"))) << text.toStdString();
    for (const char *expected : {"Rachunek", "nr 1/01/2017", "Do zapłaty: 419,50 zł",
                                 "czterysta dziewiętnaście zł 50/100", "Razem 419,50"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                               << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Faktura")));
    EXPECT_FALSE(text.contains(QStringLiteral("VAT")));
    EXPECT_FALSE(text.contains(QStringLiteral("515,99")));

    // Unticked, the next bill is titled "Faktura".
    QTest::mouseClick(title, Qt::LeftButton);
    EXPECT_FALSE(form->issuingTab()->items().types().printBillHeader);

    // "Druk" to a printer that is gone says what failed. The lines are those of the bill
    // the PDF saved: it is that bill which goes to the printer, no second one is issued.
    settings.setPrinter(QStringLiteral("Drukarka w piwnicy"));
    const int boxes = env.presenter().requests().size();
    press("btnDrukujSmall");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")), 1);
    ASSERT_EQ(env.presenter().requests().size(), boxes + 1);
    EXPECT_EQ(env.presenter().requests().last().text,
              QStringLiteral("Nie znaleziono drukarki \"Drukarka w piwnicy\"."));

    // A changed line makes the next output a new bill, saved before it is printed.
    typeIntoCell(2, "ILOSC", QStringLiteral("2"));
    press("btnDrukujSmall");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")), 2);
    EXPECT_EQ(env.presenter().requests().last().text,
              QStringLiteral("Nie znaleziono drukarki \"Drukarka w piwnicy\".\n\n"
                             "Dokument został zapisany."));
}

TEST_F(IssuingWindowTest, PartyCombosShowTheControllerListsAndKeepThemAcrossStateChanges)
{
    IssuingTabController *tab = form->issuingTab();
    QComboBox *purchaser = find<QComboBox>("cbbWystawNabywca");
    QComboBox *goods = find<QComboBox>("cbbWystawTowary");
    ASSERT_EQ(purchaser->count(), tab->parties().purchaserChoices.size());
    EXPECT_EQ(purchaser->itemText(0), QStringLiteral("ACME"));
    EXPECT_EQ(goods->count(), tab->parties().goodsChoices.size());

    // A state change that leaves the lists alone does not refill the combos.
    QSignalSpy purchaserResets(purchaser->model(), &QAbstractItemModel::modelReset);
    QSignalSpy goodsResets(goods->model(), &QAbstractItemModel::modelReset);
    find<QDateEdit>("dtWystawDataWystawienia")->setDate(QDate(2017, 2, 15));
    addLine(QStringLiteral("Usługa księgowa"), "2", "150");
    EXPECT_EQ(purchaserResets.count(), 0);
    EXPECT_EQ(goodsResets.count(), 0);

    // Typed with the keyboard, the purchaser completes and is chosen with Enter.
    purchaser->setFocus();
    purchaser->lineEdit()->clear();
    QTest::keyClicks(purchaser->lineEdit(), QStringLiteral("AC"));
    EXPECT_EQ(purchaser->currentText(), QStringLiteral("ACME"));
    QTest::keyClick(purchaser->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(tab->parties().purchaser, QStringLiteral("ACME"));
    EXPECT_EQ(purchaser->currentIndex(), 0);
}

TEST_F(IssuingWindowTest, PartyListsAreReadWhenTheComboIsReachedAndKeptBySaving)
{
    for (const char *ident : {"BETA", "GAMMA"}) {
        QSqlQuery insert(data.module()->mainDatabase());
        insert.prepare(QStringLiteral("INSERT INTO KONTRAHENCI (IDENT, NAZWISKO, USUNIETY, "
                                      "WIDOCZNY) VALUES (?, ?, 0, 1)"));
        insert.addBindValue(QLatin1String(ident));
        insert.addBindValue(QLatin1String(ident));
        ASSERT_TRUE(insert.exec());
    }
    openWindow(1);
    IssuingTabController *tab = form->issuingTab();
    QComboBox *purchaser = find<QComboBox>("cbbWystawNabywca");
    // Nothing was read for the start, nor for a purchaser chosen elsewhere.
    EXPECT_FALSE(tab->parties().purchaserChoices.isLoaded());
    EXPECT_FALSE(tab->parties().goodsChoices.isLoaded());
    emit purchaser->textActivated(QStringLiteral("BETA"));
    EXPECT_EQ(purchaser->currentText(), QStringLiteral("BETA"));
    EXPECT_FALSE(tab->parties().purchaserChoices.isLoaded());

    // Reached with the keyboard, the combo stands on BETA and moves to the next one.
    purchaser->setFocus();
    QTest::keyClick(purchaser, Qt::Key_Down);
    // The combo reads what it shows, never the whole list.
    EXPECT_FALSE(tab->parties().purchaserChoices.isLoaded());
    EXPECT_EQ(tab->parties().purchaser, QStringLiteral("GAMMA"));
    EXPECT_EQ(purchaser->currentIndex(), 2);
    EXPECT_EQ(purchaser->currentText(), QStringLiteral("GAMMA"));

    // "Zapisz" with "Odśwież po zapisie" keeps the lists it did not change.
    const LazyIdentList before = tab->parties().purchaserChoices;
    const QStringList sellers = tab->parties().vendorChoices;
    QSignalSpy resets(purchaser->model(), &QAbstractItemModel::modelReset);
    // A seller stored behind the window's back shows only once the lists are read anew.
    QSqlQuery seller(data.module()->mainDatabase());
    ASSERT_TRUE(seller.exec(QStringLiteral("INSERT INTO SPRZEDAWCY (IDENT, WIDOCZNY, USUNIETY) "
                                           "VALUES ('ZETA', 1, 0)")));
    compose();
    press("btnZapisz");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")), 1);
    EXPECT_EQ(page->positionsGrid()->model()->rowCount(), 0);
    EXPECT_TRUE(tab->parties().purchaserChoices.sharesWith(before));
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(purchaser->count(), 3);
    EXPECT_EQ(tab->parties().vendorChoices, sellers);

    // "Nowy" reads them anew.
    press("btnNowa");
    EXPECT_FALSE(tab->parties().purchaserChoices.sharesWith(before));
    QTest::mouseClick(purchaser->lineEdit(), Qt::LeftButton);
    EXPECT_EQ(purchaser->count(), 3);
    EXPECT_TRUE(tab->parties().vendorChoices.contains(QStringLiteral("ZETA")));
}

TEST_F(IssuingWindowTest, ZapiszSavedAgainAndAgainShowsEachNewDocumentOnce)
{
    IssuingTabController *tab = form->issuingTab();
    QLineEdit *number = find<QLineEdit>("edtWystawNumerDokumentu");
    QComboBox *purchaser = find<QComboBox>("cbbWystawNabywca");
    QSignalSpy states(tab, &IssuingTabController::stateChanged);
    QSignalSpy layouts(&tab->kindPanel(), &IssuingKindPanel::layoutChanged);
    // "Odśwież po zapisie": each press stores the bill and the page shows the next,
    // empty one under the next number, redrawn once.
    for (int press_ = 1; press_ <= 3; ++press_) {
        compose();
        states.clear();
        layouts.clear();
        press("btnZapisz");
        const QString saved = QStringLiteral("%1/01/2017").arg(press_);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE WHERE NR_FAKTURY = ?"),
                        {saved}),
                  2)
            << saved.toStdString();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY WHERE NR_FAKTURY = ? AND "
                                       "ID_KONTRAHENTA = 'ACME' AND ID_SPRZEDAWCY = 'FIRMA'"),
                        {saved}),
                  1);
        EXPECT_EQ(invoiceCounter(), press_ + 1);
        EXPECT_EQ(states.count(), 1);
        EXPECT_LE(layouts.count(), 1);
        EXPECT_EQ(tab->header().number, QStringLiteral("%1/01/2017").arg(press_ + 1));
        EXPECT_EQ(number->text(), tab->header().number);
        EXPECT_EQ(page->positionsGrid()->model()->rowCount(), 0);
        EXPECT_EQ(shown("ED_Netto"), QStringLiteral("0,00"));
        EXPECT_EQ(purchaser->currentText(), QString());
        EXPECT_EQ(tab->parties().vendor, QStringLiteral("FIRMA"));
    }
    EXPECT_TRUE(env.presenter().requests().isEmpty());

    // Without it the bill stays on the page and each press stores it again under the
    // number proposed next.
    find<QCheckBox>("checkCzysc")->click();
    compose();
    for (int press_ = 4; press_ <= 5; ++press_) {
        states.clear();
        press("btnZapisz");
        const QString saved = QStringLiteral("%1/01/2017").arg(press_);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE WHERE NR_FAKTURY = ?"),
                        {saved}),
                  2)
            << saved.toStdString();
        EXPECT_EQ(invoiceCounter(), press_ + 1);
        EXPECT_EQ(states.count(), 1);
        EXPECT_EQ(tab->header().number, QStringLiteral("%1/01/2017").arg(press_ + 1));
        EXPECT_EQ(number->text(), tab->header().number);
        EXPECT_EQ(page->positionsGrid()->model()->rowCount(), 2);
        EXPECT_EQ(shown("ED_Netto"), QStringLiteral("399,50"));
        EXPECT_EQ(purchaser->currentText(), QStringLiteral("ACME"));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")), 5);
    EXPECT_TRUE(env.presenter().requests().isEmpty());

    // A purchaser deleted behind the window's back: the save stops with its message
    // and stores nothing.
    QSqlQuery remove(data.module()->mainDatabase());
    ASSERT_TRUE(remove.exec(QStringLiteral("DELETE FROM KONTRAHENCI WHERE IDENT = 'ACME'")));
    press("btnZapisz");
    ASSERT_EQ(env.presenter().count(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")), 5);
    EXPECT_EQ(invoiceCounter(), 6);
    EXPECT_EQ(number->text(), QStringLiteral("6/01/2017"));
}

namespace {

// Notes what the number field shows when a box comes up.
class NumberAtMessage : public MessagePresenter
{
public:
    explicit NumberAtMessage(QLineEdit *field) : m_field(field) {}
    MessageAnswer present(const MessageRequest &request) override
    {
        shown.append(m_field->text());
        return request.defaultButton;
    }
    QStringList shown;

private:
    QLineEdit *m_field;
};

} // namespace

TEST_F(IssuingWindowTest, HeldChangesReachTheWidgetsBeforeAMessageBoxAndWhenTheHoldEnds)
{
    IssuingTabController *tab = form->issuingTab();
    QLineEdit *number = find<QLineEdit>("edtWystawNumerDokumentu");
    NumberAtMessage presenter(number);
    setMessagePresenter(&presenter);
    {
        const IssuingTabController::SignalHold hold(*tab);
        tab->setHeaderNumber(QStringLiteral("77/01/2017"));
        // Held: the field still shows the number before.
        EXPECT_EQ(number->text(), QStringLiteral("1/01/2017"));
        messagePresenter().present(MessageRequest());
        tab->setHeaderNumber(QStringLiteral("78/01/2017"));
    }
    setMessagePresenter(&env.presenter());
    EXPECT_EQ(presenter.shown, QStringList{QStringLiteral("77/01/2017")});
    EXPECT_EQ(number->text(), QStringLiteral("78/01/2017"));
    // Past the hold a change shows at once.
    tab->setHeaderNumber(QStringLiteral("79/01/2017"));
    EXPECT_EQ(number->text(), QStringLiteral("79/01/2017"));
}

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

// A change in the upper part of the tab redraws what shows it, not the pages
// under the lines; a change of the totals does redraw them.
TEST_F(IssuingWindowTest, TypingInTheHeaderLeavesThePagesUnderTheLinesUndrawn)
{
    compose();
    QCoreApplication::processEvents();
    auto *lower = find<QTabWidget>("PageControl2");
    auto *net = find<QLineEdit>("ED_Netto");
    ASSERT_EQ(net->text(), QStringLiteral("399,50"));
    QLineEdit *place = find<QLineEdit>("ED_MiejscWyst");
    QTest::mouseClick(place, Qt::LeftButton);
    QCoreApplication::processEvents();
    const PaintCounter pages(lower);
    const PaintCounter netField(net);

    QTest::keyClicks(place, QStringLiteral("Opole"));
    QCoreApplication::processEvents();
    EXPECT_EQ(form->issuingTab()->header().placeOfIssue.right(5), QStringLiteral("Opole"));
    EXPECT_EQ(pages.paints, 0);
    EXPECT_EQ(netField.paints, 0);

    typeIntoCell(1, "ILOSC", QStringLiteral("3"));
    QCoreApplication::processEvents();
    EXPECT_EQ(net->text(), QStringLiteral("598,50"));
    EXPECT_GT(netField.paints, 0);
}

// The lines grid draws its plain cells itself for speed; they must look as the
// style draws them: names and numbers, a name cut short by its column, a rate
// from the pick list, beside the selected line.
TEST_F(IssuingWindowTest, TheLinesLookAsTheStyleDrawsThem)
{
    compose();
    addLine(QStringLiteral("Przegląd dokumentacji księgowej za cały rok obrotowy wraz z "
                           "zestawieniem wszystkich korekt"),
            "3", "1250,75");
    typeIntoVatCell(2, QStringLiteral("zw."));
    QTableView *grid = page->positionsGrid();
    clickRow(grid, 1);
    // Away from the grid, so that no cell is framed as the current one.
    QTest::mouseClick(find<QLineEdit>("ED_MiejscWyst"), Qt::LeftButton);
    QCoreApplication::processEvents();
    const int vat = positionColumnOf("VAT");
    ASSERT_TRUE(grid->selectionModel()->isRowSelected(1, {}));
    const QImage ours = grid->viewport()->grab().toImage();

    QAbstractItemDelegate *cells = grid->itemDelegate();
    QAbstractItemDelegate *rates = grid->itemDelegateForColumn(vat);
    QStyledItemDelegate styles;
    grid->setItemDelegate(&styles);
    grid->setItemDelegateForColumn(vat, &styles);
    const QImage theStyles = grid->viewport()->grab().toImage();
    grid->setItemDelegate(cells);
    grid->setItemDelegateForColumn(vat, rates);

    EXPECT_EQ(differingPixels(ours, theStyles), 0);
}
