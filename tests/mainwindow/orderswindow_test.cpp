/*
 * Drives the orders list and the issuing tab with clicks and keys, and checks the outcome in the
 * widgets, in the order tables and in the message boxes the test presenter records. An order
 * starts on the orders tab, is typed and saved on the issuing tab, and comes back to the list,
 * from where it is printed, corrected, turned into a bill or an invoice, ticked as done or
 * deleted. Two tests call OrderLoader directly, to load rows written by SQL and to count
 * transactions. Answers must be queued before the click that asks, and the presenter cleared
 * before its messages are counted.
 */
#include "issuingwindowfixture.h"
#include "../printing/pdftext.h"

#include <issuing/controller/issuingkindpanel.h>
#include <issuing/kinds/orderdocument.h>
#include <issuing/stored/orderloader.h>
#include <registers/registermodel.h>
#include <registers/registerstore.h>
#include <registers/ui/registergrid.h>
#include <support/transactioncount.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSqlRecord>
#include <QTabBar>

namespace {

// The main window of the bills edition with a second purchaser "ABC"; orders
// are issued from the "Zlecenia" tab the way a user does it.
class OrdersWindowTest : public IssuingWindowTest
{
protected:
    void SetUp() override
    {
        // The sort settings are reached through free functions and not through the window, so they
        // are reset before the window is built.
        sortReset();
        IssuingWindowTest::SetUp();
        Purchaser *abc = new Purchaser(
            QStringLiteral("ABC"), QStringLiteral("526-000-12-46"),
            Address(QStringLiteral("Leśna"), QStringLiteral("1"), QString(),
                    QStringLiteral("30-001"), QStringLiteral("Kraków"), QStringLiteral("Polska"),
                    QStringLiteral("PL")),
            IdentityCard(), QString(), QStringLiteral("ABC"), QString(), QString(), QString(),
            QString(), QString(), QString(), 0, QString(), QString(), QString(), QString(),
            QString(), QString(), QString(), QString(), QString(), QString(), QString(),
            QString(), QString(), QString(), QString());
        ASSERT_TRUE(abc->insert());
        abc->release();
        // The window was built before ABC was inserted, so its combos have to be filled again to
        // offer that purchaser.
        form->issuingTab()->refillIssuingCombos();
    }
    void TearDown() override
    {
        // One test turns the row colours on. Turning them off here covers it even when it stops at
        // a failed assertion.
        sortSetColor(false);
        IssuingWindowTest::TearDown();
    }

    // Clicks the tab instead of setting the index, so the page changes the way it does for a user.
    // A failed assertion leaves only this helper, not the calling test.
    void showPage(int index)
    {
        QTabBar *bar = form->mainPages()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        ASSERT_EQ(form->mainPages()->currentIndex(), index);
    }
    // Looked up at each call and not kept, because a test may open the window anew.
    RegisterGrid *grid() { return find<RegisterGrid>("dbgrdArchiwum20"); }
    // Column 0 holds the order number; the list follows the order of the rows on screen.
    QStringList numbersShown()
    {
        QStringList numbers;
        for (int row = 0; row < grid()->model()->rowCount(); ++row)
            numbers.append(grid()->model()->index(row, 0).data().toString());
        return numbers;
    }
    // The click goes to the viewport, because visualRect gives its coordinates there and item
    // views take their mouse events there. Shift as the modifier extends the selection from the
    // row clicked before.
    void clickRow(int row, Qt::KeyboardModifiers modifiers = {})
    {
        const QRect rect = grid()->visualRect(grid()->model()->index(row, 1));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, modifiers, rect.center());
    }
    void clickTool(const char *name) { QTest::mouseClick(find<QToolButton>(name), Qt::LeftButton); }
    // Selecting everything first makes the typed keys replace the old text. This overload hides
    // the fixture's typeInto that takes a widget name, which is why issueOrder calls that one with
    // its class name.
    void typeInto(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // "Nowe zlecenie" on the orders tab, then the order typed on the issuing tab and saved;
    // a paid amount given is typed into "Wpłacono" before "Zapisz".
    void issueOrder(const QString &number, const QString &title, const QString &purchaser,
                    const QString &paid = QString())
    {
        showPage(PageZlecenia);
        clickTool("SpeedButton1");
        ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
        // With an empty number the order is saved under the one the tab proposes.
        if (!number.isEmpty())
            typeInto(find<QLineEdit>("edtWystawNumerDokumentu"), number);
        typeInto(find<QComboBox>("ComboZlecenie")->lineEdit(), title);
        // Qt sends textActivated only for a user's choice, so the signal is emitted by hand to
        // make the tab take the purchaser.
        emit find<QComboBox>("cbbWystawNabywca")->textActivated(purchaser);
        // The two lines make 2 x 150 + 1 x 99.50 = 399.50, the total that tests in the bills
        // edition expect.
        addLine(QStringLiteral("Koszenie trawnika"), "2", "150");
        addLine(QStringLiteral("Przycinanie żywopłotu"), "1", "99,5");
        QPlainTextEdit *client = find<QPlainTextEdit>("MemoKlient");
        client->setFocus();
        QTest::keyClicks(client, QStringLiteral("Klient prosi o telefon"));
        if (!paid.isEmpty()) {
            // The payment is typed after the lines, when there is a total to pay. Tab then moves
            // the focus away, which ends the editing before the save.
            IssuingWindowTest::typeInto("edtWystawWplacono", paid);
            QTest::keyClick(find<QLineEdit>("edtWystawWplacono"), Qt::Key_Tab);
        }
        press("btnZapisz");
    }
    // Flattens a result into one text of NAME=value parts joined by bars, with no separate mark
    // between rows: two rows of LP and NAZWA give LP=1|NAZWA=a|LP=2|NAZWA=b. No rows give an empty
    // text, and a query that fails gives "<failed>", so the two can be told apart.
    QString stored(const QString &sql, const QString &number = QString())
    {
        QSqlQuery query(data.module()->mainDatabase());
        query.prepare(sql);
        // A null number means that the statement has no placeholder. An empty text that is not
        // null would still be bound.
        if (!number.isNull())
            query.addBindValue(number);
        QStringList rows;
        if (!query.exec())
            return QStringLiteral("<failed>");
        while (query.next()) {
            const QSqlRecord record = query.record();
            for (int i = 0; i < record.count(); ++i)
                rows.append(record.fieldName(i) + QLatin1Char('=') + record.value(i).toString());
        }
        return rows.join(QLatin1Char('|'));
    }
    // Loads the numbering scheme afresh at each call, so a comparison sees what is stored at that
    // moment. The result is -1 when the scheme cannot be loaded.
    int orderCounter()
    {
        Numeration scheme;
        return scheme.load(QStringLiteral("standard")) ? scheme.counter(CounterFamily::Order)
                                                       : -1;
    }
    QString positionName(int row)
    {
        QTableView *positions = page->positionsGrid();
        return positions->model()
                ->index(row, positionColumnOf(QStringLiteral("NAZWA")))
                .data()
                .toString();
    }
};

} // namespace

TEST_F(OrdersWindowTest, OrderIssuedFromTheOrdersTabIsListedPrintedAndLoadedBack)
{
    showPage(PageZlecenia);
    EXPECT_EQ(grid()->model()->rowCount(), 0);
    issueOrder(QStringLiteral("5/2017"), QStringLiteral("Wycena prac ogrodowych"),
               QStringLiteral("ABC"));
    // ZAPLACONA is 1 for an order not yet done; the tick tested further down turns it into 0.
    EXPECT_EQ(stored(QStringLiteral("SELECT TYTUL, INFOKLIENT, BRUTTO, ZAPLACONA FROM ZLECENIA "
                                    "WHERE NR_FAKTURY = ?"),
                     QStringLiteral("5/2017")),
              QStringLiteral("TYTUL=Wycena prac ogrodowych|INFOKLIENT=Klient prosi o telefon|"
                             "BRUTTO=399.5|ZAPLACONA=1"));
    EXPECT_EQ(stored(QStringLiteral("SELECT LP, NAZWA FROM POZYCJE_ZLECENIA WHERE NR_FAKTURY = ? "
                                    "ORDER BY LP"),
                     QStringLiteral("5/2017")),
              QStringLiteral("LP=1|NAZWA=Koszenie trawnika|LP=2|NAZWA=Przycinanie żywopłotu"));

    showPage(PageZlecenia);
    EXPECT_EQ(numbersShown(), QStringList({"5/2017"}));
    EXPECT_EQ(grid()->model()->index(0, 1).data().toString(),
              QStringLiteral("Wycena prac ogrodowych"));
    EXPECT_EQ(find<QTableView>("dbgrdWystawionePozycjeZlecenia")->model()->rowCount(), 2);
    // With this variable set, the run leaves a picture of the window and a copy of the PDF in that
    // folder; otherwise it saves neither.
    const QString folder = qEnvironmentVariable("KORTUM_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        form->grab().save(QDir(folder).filePath(QStringLiteral("orderswindow.png")));

    // "PDF" writes the selected order under its number and buyer.
    clickRow(0);
    env.presenter().clear();
    // The answer is queued first because the whole action runs inside the click, which leaves no
    // later moment to give it.
    env.presenter().queueAnswer(MessageAnswer::Yes);
    clickTool("SpeedButton101");
    // The slash of 5/2017 cannot stand in a file name, so an underscore takes its place.
    const QString pdf = env.path(QStringLiteral("Zlecenie_5_2017_ABC.pdf"));
    ASSERT_TRUE(QFileInfo::exists(pdf))
        << QDir(env.root()).entryList().join(' ').toStdString();
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Wycena prac ogrodowych nr 5/2017"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Koszenie trawnika")));
    EXPECT_TRUE(text.contains(QStringLiteral("Przycinanie żywopłotu")));
    EXPECT_TRUE(text.contains(QStringLiteral("399,50")));
    EXPECT_TRUE(text.contains(QStringLiteral("Razem")));
    EXPECT_TRUE(text.contains(QStringLiteral("Klient prosi o telefon")));
    // The bills edition prints no vehicle line.
    EXPECT_FALSE(text.contains(QStringLiteral("Samochód:")));
    if (!folder.isEmpty())
        QFile::copy(pdf, QDir(folder).filePath(QStringLiteral("order.pdf")));

    // "Popraw" shows the order with its own number and dates, positions in LP order.
    QSqlQuery query(data.module()->mainDatabase());
    // Swaps the two positions: 3 - 1 = 2 and 3 - 2 = 1. Rows read in the order they were saved
    // would now show Koszenie trawnika first, and the check below would notice.
    ASSERT_TRUE(query.exec(QStringLiteral(
        "UPDATE POZYCJE_ZLECENIA SET LP = 3 - LP WHERE NR_FAKTURY = '5/2017'")));
    // A date other than the current one, which is 2017-01-31 in this test, shows whether the
    // loader brings back the order's own date.
    ASSERT_TRUE(query.exec(QStringLiteral(
        "UPDATE ZLECENIA SET DATA_WYST = '2017-01-12' WHERE NR_FAKTURY = '5/2017'")));
    showPage(PageZlecenia);
    clickRow(0);
    clickTool("btnLoadZlecenie");
    ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
    EXPECT_EQ(shown("edtWystawNumerDokumentu"), QStringLiteral("5/2017"));
    EXPECT_EQ(find<QDateEdit>("dtWystawDataWystawienia")->date(), QDate(2017, 1, 12));
    EXPECT_EQ(form->issuingTab()->header().kind, QStringLiteral("zlecenie"));
    EXPECT_EQ(find<QComboBox>("ComboZlecenie")->currentText(),
              QStringLiteral("Wycena prac ogrodowych"));
    ASSERT_EQ(page->positionsGrid()->model()->rowCount(), 2);
    EXPECT_EQ(positionName(0), QStringLiteral("Przycinanie żywopłotu"));
    EXPECT_EQ(positionName(1), QStringLiteral("Koszenie trawnika"));
    // Saved again under its own number, without a question and without a new number.
    const int counter = orderCounter();
    env.presenter().clear();
    press("btnZapisz");
    EXPECT_EQ(env.presenter().count(), 0);
    // The counter was read after the order was loaded, so an equal value shows that the second
    // save used up no number.
    EXPECT_EQ(orderCounter(), counter);
    // Still one row: the save replaced the order and did not add another.
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM ZLECENIA")), QStringLiteral("COUNT=1"));

    // "Wczytaj jako fakturę": a new bill under a new number and today's dates,
    // naming the order in the order field.
    // The bills edition has no button for it: the grid's pop-up menu issues the bill.
    showPage(PageZlecenia);
    EXPECT_FALSE(find<QToolButton>("SpeedButton112")->isVisible());
    clickRow(0);
    const QPoint point = grid()->visualRect(grid()->model()->index(0, 1)).center();
    QTest::mousePress(grid()->viewport(), Qt::RightButton, {}, point);
    // A right press made by QTest comes without the context menu event the platform would send, so
    // the event is sent by hand, with the same point in viewport and in screen coordinates.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, point,
                                grid()->viewport()->mapToGlobal(point));
    QApplication::sendEvent(grid()->viewport(), &menuEvent);
    QTest::mouseRelease(grid()->viewport(), Qt::RightButton, {}, point);
    QMenu *popup = find<QMenu>("PopupMenu2");
    ASSERT_TRUE(popup->isVisible());
    QAction *asBill = popup->findChild<QAction *>(QStringLiteral("WczytajjaknowfakturVAT1"));
    ASSERT_NE(asBill, nullptr);
    // Return triggers whichever action is active, so the wanted one has to be made active first.
    popup->setActiveAction(asBill);
    QTest::keyClick(popup, Qt::Key_Return);
    ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
    EXPECT_EQ(form->issuingTab()->header().kind, QStringLiteral("rachunek"));
    EXPECT_EQ(shown("edtWystawNumerDokumentu"), QStringLiteral("1/01/2017"));
    // The bill takes the current day and not the 2017-01-12 given to the order above.
    EXPECT_EQ(find<QDateEdit>("dtWystawDataWystawienia")->date(), QDate(2017, 1, 31));
    EXPECT_EQ(shown("ED_Zamowienie"), QStringLiteral("5/2017"));
    EXPECT_EQ(page->positionsGrid()->model()->rowCount(), 2);
    press("btnZapisz");
    // ZAMOWIENIE keeps the order's number in the saved bill, and the total is the order's 399.50.
    EXPECT_EQ(stored(QStringLiteral("SELECT ZAMOWIENIE, BRUTTO FROM FAKTURY WHERE "
                                    "NR_FAKTURY = ?"),
                     QStringLiteral("1/01/2017")),
              QStringLiteral("ZAMOWIENIE=5/2017|BRUTTO=399.5"));
}

TEST_F(OrdersWindowTest, DoneBoxAndDeleteOfThreeOrders)
{
    // No numbers are given, so each order takes the next one proposed. ABC gets one of the three
    // and ACME two, which the filter checks rely on.
    issueOrder(QString(), QStringLiteral("Zlecenie"), QStringLiteral("ACME"));
    issueOrder(QString(), QStringLiteral("Oferta"), QStringLiteral("ABC"));
    issueOrder(QString(), QStringLiteral("Kalkulacja"), QStringLiteral("ACME"));
    // The check for a black row below needs the colours on; TearDown turns them off again.
    sortSetColor(true);
    showPage(PageZlecenia);
    ASSERT_EQ(grid()->model()->rowCount(), 3);
    // Three orders of two lines each.
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM POZYCJE_ZLECENIA")),
              QStringLiteral("COUNT=6"));

    // The purchaser and seller filters take effect at once; an empty entry means everybody.
    QTest::mouseClick(find<QCheckBox>("checkFiltruj20"), Qt::LeftButton);
    QComboBox *purchasers = find<QComboBox>("cbbNabywca20");
    ASSERT_TRUE(purchasers->isEnabled());
    // The purchasers are read when the user reaches the combo: Down goes from the
    // empty entry to the first of them.
    EXPECT_EQ(purchasers->count(), 1);
    QTest::keyClick(purchasers, Qt::Key_Down);
    EXPECT_EQ(purchasers->currentText(), QStringLiteral("ABC"));
    EXPECT_TRUE(purchasers->findText(QStringLiteral("ACME")) >= 0);
    EXPECT_EQ(grid()->model()->rowCount(), 1);
    EXPECT_EQ(grid()->model()->index(0, 4).data().toString(), QStringLiteral("ABC"));
    // The remaining order is sold by FIRMA, so the second filter takes nothing away.
    emit find<QComboBox>("cbbSprzedawca20")->textActivated(QStringLiteral("FIRMA"));
    EXPECT_EQ(grid()->model()->rowCount(), 1);
    // Clearing the purchaser leaves the seller filter standing, and it lets all three orders
    // through.
    emit purchasers->textActivated(QString());
    EXPECT_EQ(grid()->model()->rowCount(), 3);
    QTest::mouseClick(find<QCheckBox>("checkFiltruj20"), Qt::LeftButton);
    EXPECT_FALSE(purchasers->isEnabled());

    // The mouse ticks "Zrealizowane": ZAPLACONA 0 and the row drawn black; unticking stores 1.
    clickRow(1);
    // The number is read from the grid, so the test does not depend on how the rows are sorted.
    const QString second = grid()->model()->index(1, 0).data().toString();
    QCheckBox *done = find<QCheckBox>("checkZaplacona20");
    EXPECT_FALSE(done->isChecked());
    QTest::mouseClick(done, Qt::LeftButton);
    EXPECT_EQ(stored(QStringLiteral("SELECT ZAPLACONA FROM ZLECENIA WHERE NR_FAKTURY = ?"),
                     second),
              QStringLiteral("ZAPLACONA=0"));
    EXPECT_EQ(grid()->model()->index(1, 0).data(Qt::ForegroundRole).value<QColor>(),
              QColor(Qt::black));
    // Another row must have a different colour, or the black of the ticked row would prove
    // nothing.
    EXPECT_NE(grid()->model()->index(0, 0).data(Qt::ForegroundRole).value<QColor>(),
              QColor(Qt::black));
    QTest::mouseClick(done, Qt::LeftButton);
    EXPECT_EQ(stored(QStringLiteral("SELECT ZAPLACONA FROM ZLECENIA WHERE NR_FAKTURY = ?"),
                     second),
              QStringLiteral("ZAPLACONA=1"));

    // Three selected orders go with their positions after one question; no counter moves.
    const int counter = orderCounter();
    clickRow(0);
    // Shift takes in row 1 between the two clicks, which makes three selected orders.
    clickRow(2, Qt::ShiftModifier);
    env.presenter().clear();
    env.presenter().queueAnswer(MessageAnswer::Yes);
    clickTool("btnZleceniaDelete");
    ASSERT_EQ(env.presenter().count(), 1);
    EXPECT_EQ(env.presenter().last().text, QStringLiteral("Czy na pewno usunąć 3 wybrane pozycje?"));
    EXPECT_EQ(grid()->model()->rowCount(), 0);
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM ZLECENIA")), QStringLiteral("COUNT=0"));
    // The positions are counted as well, because lines without their order would not show in the
    // list.
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM POZYCJE_ZLECENIA")),
              QStringLiteral("COUNT=0"));
    EXPECT_EQ(orderCounter(), counter);
    // With an empty list the delete asks nothing and says that no order was chosen.
    env.presenter().clear();
    // No answer is queued this time, and the single message is the notice itself.
    clickTool("btnZleceniaDelete");
    ASSERT_EQ(env.presenter().count(), 1);
    EXPECT_EQ(env.presenter().last().text, QStringLiteral("Zlecenie nie zostało wybrane."));
}

TEST_F(OrdersWindowTest, AnOrderThatCannotBeWrittenLeavesNothingAndKeepsItsNumber)
{
    const int counter = orderCounter();
    showPage(PageZlecenia);
    clickTool("SpeedButton1");
    emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ABC"));
    addLine(QStringLiteral("Koszenie trawnika"), "2", "150");
    // The client's information holds 255 characters; more cannot be stored.
    QPlainTextEdit *client = find<QPlainTextEdit>("MemoKlient");
    client->setFocus();
    // 300 characters against the 255 that fit make the save fail on an order that is otherwise
    // complete, with a purchaser and a line.
    QTest::keyClicks(client, QString(300, QLatin1Char('x')));
    const QString number = shown("edtWystawNumerDokumentu");
    env.presenter().clear();
    press("btnZapisz");
    // Only the last message matters here, so others may come before it.
    ASSERT_GE(env.presenter().count(), 1);
    EXPECT_EQ(env.presenter().last().text, QStringLiteral("Błąd podczas zapisywania faktury."));
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM ZLECENIA")), QStringLiteral("COUNT=0"));
    // The line has to be gone together with the order, so a failed save leaves neither half
    // behind.
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM POZYCJE_ZLECENIA")),
              QStringLiteral("COUNT=0"));
    EXPECT_EQ(orderCounter(), counter);
    // The tab keeps the order as typed.
    EXPECT_EQ(shown("edtWystawNumerDokumentu"), number);
    EXPECT_EQ(page->positionsGrid()->model()->rowCount(), 1);
}

TEST_F(OrdersWindowTest, LoadersTakeTheUnitGrossFromTheValueAndKeepTheStoredLpOrder)
{
    QSqlQuery query(data.module()->mainDatabase());
    // The rows are written by SQL to get a state made for the loader: LP 2 stored before LP 1, a
    // quantity of 0, and no unit gross given.
    ASSERT_TRUE(query.exec(QStringLiteral(
        "INSERT INTO ZLECENIA (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, BRUTTO, DATA_WYST, "
        "DATA_PL, DATA_SP, WALUTA, KURS, LICZOD, TYTUL, ZAPLACONA) VALUES ('Z 7/2017', "
        "'FIRMA', 'ACME', 22.3, '2017-01-10', '2017-01-10', '2017-01-10', 'zł', 1, "
        "'brutto', 'Oferta', 1)")));
    // Stored out of LP order; one line without a quantity.
    ASSERT_TRUE(query.exec(QStringLiteral(
        "INSERT INTO POZYCJE_ZLECENIA (NR_FAKTURY, LP, NAZWA, ILOSC, VAT, BRUTTO) VALUES "
        "('Z 7/2017', 2, 'Dojazd', 0, '0', 12.3)")));
    ASSERT_TRUE(query.exec(QStringLiteral(
        "INSERT INTO POZYCJE_ZLECENIA (NR_FAKTURY, LP, NAZWA, ILOSC, VAT, BRUTTO) VALUES "
        "('Z 7/2017', 1, 'Przegląd', 3, '0', 10)")));

    // The loader works on the window's own tab, so its results are read from there and not from
    // the loader.
    OrderLoader loader(*form->issuingTab(), *form->issuingActions());
    // In the bills edition an order is invoiced as a bill.
    EXPECT_EQ(loader.invoiceKind(), QStringLiteral("rachunek"));
    ASSERT_TRUE(loader.loadOrder(QStringLiteral("Z 7/2017")));
    const RowStore &positions = form->issuingTab()->positions();
    ASSERT_EQ(positions.rowCount(), 2);
    EXPECT_EQ(positions.value(0, QStringLiteral("NAZWA")).toString(), QStringLiteral("Przegląd"));
    // 10 / 3 is rounded to two places, 3.33.
    EXPECT_DOUBLE_EQ(positions.value(0, QStringLiteral("BRUTTO_JEDN")).toDouble(), 3.33);
    // A quantity of 0 cannot divide, so the whole value 12.3 stands as the unit gross.
    EXPECT_DOUBLE_EQ(positions.value(1, QStringLiteral("BRUTTO_JEDN")).toDouble(), 12.3);
    // For an order stored with zł the tab ends on the first entry of its currency list.
    EXPECT_EQ(form->issuingTab()->currencyCode(),
              form->issuingTab()->currencyChoices().value(0));
    EXPECT_EQ(form->issuingTab()->kindPanel().state().orderTitle, QStringLiteral("Oferta"));

    // An order that is gone: notice 75 and the tab keeps what it shows.
    env.presenter().clear();
    EXPECT_FALSE(loader.loadOrder(QStringLiteral("Z 8/2017")));
    ASSERT_EQ(env.presenter().count(), 1);
    EXPECT_EQ(env.presenter().last().text, QStringLiteral("Zlecenie nie zostało wybrane."));
    // The earlier order's number is still there, so a failed lookup must end before the tab is
    // changed.
    EXPECT_EQ(form->issuingTab()->header().number, QStringLiteral("Z 7/2017"));
}

// The order's loaders ("Popraw", "Wczytaj jako fakturę", "Dodaj towary") each read
// in one transaction of the main database: the order looked up, its header and
// lines, and the new document a loader starts from.
TEST_F(OrdersWindowTest, EveryLoaderOfAnOrderReadsInOneTransaction)
{
    issueOrder(QString(), QStringLiteral("Zlecenie naprawy"), QStringLiteral("ABC"));
    // The helper gives NR_FAKTURY= and the number, and the part behind the equals sign is the
    // number. This works because the table holds a single order.
    const QString number = stored(QStringLiteral("SELECT NR_FAKTURY FROM ZLECENIA"))
                                   .section(QLatin1Char('='), 1);
    ASSERT_FALSE(number.isEmpty());
    OrderLoader loader(*form->issuingTab(), *form->issuingActions());
    // The lambdas refer to the loader and the number by reference; both outlive the loop that runs
    // them.
    const std::pair<const char *, std::function<bool()>> loads[] = {
        {"loadOrder", [&] { return loader.loadOrder(number); }},
        {"loadAsInvoice", [&] { return loader.loadAsInvoice(number); }},
        {"addPositions", [&] { return loader.addPositions(number); }},
    };
    for (const auto &[name, load] : loads) {
        // The first run of a session may describe statements nobody ran before.
        ASSERT_TRUE(load()) << name;
        // Created after the warm-up run and anew for each loader, so every count starts from zero.
        const TransactionCount count(data.module()->mainDatabase());
        ASSERT_TRUE(load()) << name;
        // With more than one transaction, the header and the lines could come from different
        // states of the order.
        EXPECT_EQ(count.sinceStart(), 1) << name;
    }
    // Nothing was cleared in this test, so issuing the order and all six loads went without a
    // message.
    EXPECT_EQ(env.presenter().count(), 0);
}

TEST_F(OrdersWindowTest, AddingAnOrdersGoodsTwiceAppendsThemBehindTheBillsLines)
{
    issueOrder(QString(), QStringLiteral("Zlecenie naprawy"), QStringLiteral("ABC"));
    // A bill being composed with one line of its own.
    press("btnNowa");
    addLine(QStringLiteral("Dojazd"), "1", "20");
    // A copy taken before the goods arrive, so later changes in the tab cannot alter what it is
    // compared with.
    const IssuingHeader before = form->issuingTab()->header();
    showPage(PageZlecenia);
    clickRow(0);
    QAction *add = form->findChild<QAction *>(QStringLiteral("WczytajtowarydozakadkiWystaw1"));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->text(), QStringLiteral("Dodaj towary do zakładki \"Wystaw\""));
    // Triggered twice on the same selected order: the second run must add the goods again, not
    // replace or skip them.
    add->trigger();
    add->trigger();
    IssuingTabController *tab = form->issuingTab();
    // The bill's own line and twice the order's two make 1 + 2 x 2 = 5.
    ASSERT_EQ(page->positionsGrid()->model()->rowCount(), 5);
    EXPECT_EQ(positionName(0), QStringLiteral("Dojazd"));
    EXPECT_EQ(positionName(1), QStringLiteral("Koszenie trawnika"));
    EXPECT_EQ(positionName(3), QStringLiteral("Koszenie trawnika"));
    EXPECT_EQ(positionName(4), QStringLiteral("Przycinanie żywopłotu"));
    // Renumbered and recomputed; the header stays the bill's.
    EXPECT_EQ(tab->positions().value(4, QStringLiteral("LP")).toInt(), 5);
    EXPECT_EQ(tab->header().kind, before.kind);
    EXPECT_EQ(tab->header().number, before.number);
    // 20 + 2 x 399.50 = 819.00, so the total covers both added sets.
    EXPECT_EQ(shown("ED_Netto"), QStringLiteral("819,00"));
}

// Invoicing edition: an order saved with a payment keeps it through "Popraw" and an
// unchanged "Zapisz", and an invoice made of it with "Wczytaj jako fakturę" is paid as
// the order was.
TEST_F(OrdersWindowTest, ALoadedOrderKeepsItsPaymentAsOrderAndAsInvoice)
{
    // SetUp opened the bills edition; this replaces it with the invoicing one, where the lines
    // carry VAT.
    openWindow(0);
    issueOrder(QStringLiteral("ZL/7"), QStringLiteral("Zlecenie"), QStringLiteral("ABC"),
               QStringLiteral("100"));
    // 2 x 150,00 and 99,50 net at 23 %: 369,00 + 122,39 = 491,39 gross.
    const QString paidColumns =
        QStringLiteral("SELECT CAST(BRUTTO AS VARCHAR(24)) AS BRUTTO, "
                       "CAST(WPLACONO AS VARCHAR(24)) AS WPLACONO, "
                       "CAST(POZOSTALO AS VARCHAR(24)) AS POZOSTALO, ZAPLACONA FROM ");
    // The column list ends in FROM, so the same text serves the order here and the invoice below.
    // Casting the amounts in the database gives their stored decimals as text, and no floating
    // point value comes into the comparison.
    const QString order = stored(paidColumns + QStringLiteral("ZLECENIA WHERE NR_FAKTURY = ?"),
                                 QStringLiteral("ZL/7"));
    // 491.39 - 100.00 = 391.39 is left to pay.
    EXPECT_EQ(order.toStdString(),
              "BRUTTO=491.3900|WPLACONO=100.0000|POZOSTALO=391.3900|ZAPLACONA=1");
    // Takes every column of the order, so a later save that alters any of them shows up.
    const QString whole = stored(QStringLiteral("SELECT * FROM ZLECENIA"));

    // "Popraw" shows the payment; "Zapisz" without a change changes nothing stored.
    showPage(PageZlecenia);
    clickRow(0);
    clickTool("btnLoadZlecenie");
    ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
    EXPECT_EQ(shown("edtWystawWplacono"), QStringLiteral("100,00"));
    EXPECT_EQ(shown("edtWystawPozostalo"), QStringLiteral("391,39"));
    env.presenter().clear();
    press("btnZapisz");
    EXPECT_EQ(env.presenter().count(), 0);
    EXPECT_EQ(stored(QStringLiteral("SELECT * FROM ZLECENIA")).toStdString(),
              whole.toStdString());

    // "Wczytaj jako fakturę": the invoice is paid as the order is.
    showPage(PageZlecenia);
    clickRow(0);
    // This edition uses the tool button, which the bills edition hides.
    clickTool("SpeedButton112");
    ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
    EXPECT_EQ(form->issuingTab()->header().kind, QStringLiteral("faktura"));
    EXPECT_EQ(shown("edtWystawWplacono"), QStringLiteral("100,00"));
    press("btnZapisz");
    // The invoice is found by the order's number in ZAMOWIENIE. Its total, paid and remaining
    // amounts and its paid mark must equal the order's, so the payment of 100.00 went along.
    EXPECT_EQ(stored(paidColumns + QStringLiteral("FAKTURY WHERE ZAMOWIENIE = ?"),
                     QStringLiteral("ZL/7"))
                      .toStdString(),
              order.toStdString());
    // Making an invoice of the order must leave the order's own row as it was.
    EXPECT_EQ(stored(QStringLiteral("SELECT * FROM ZLECENIA")).toStdString(),
              whole.toStdString());
}
