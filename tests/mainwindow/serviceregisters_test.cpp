/*
 * Drives the workshop registers through the real window: clicks and key events go in, and results
 * are read back from grids, messages, the database and PDF text. Each window test calls open()
 * with an edition first, as that decides whether the device or the vehicle page exists, and then
 * showPage() before touching a page's controls. A device or vehicle number links the parts: the
 * register stores it, an order or bill keeps it in SP_WYSYLKI, and history, printout and reload
 * find it there. The last test needs no window and checks only the SQL the registers build. Sort
 * columns are shared by the whole process and are therefore reset.
 */
#include "issuingwindowfixture.h"
#include "../printing/pdftext.h"

#include <documents/documentheader.h>
#include <documents/documentitems.h>
#include <documents/signature.h>
#include <issuing/kinds/orderdocument.h>
#include <masterdata/repair.h>
#include <masterdata/vehicle.h>
#include <registers/registermodel.h>
#include <registers/registerstore.h>
#include <registers/ui/registergrid.h>

#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabBar>

namespace {

// The main window of a workshop edition: the device-service edition (3) with
// "Naprawy", the vehicle-service edition (2) with "Pojazdy".
class ServiceRegistersTest : public IssuingWindowTest
{
protected:
    void SetUp() override
    {
        sortReset();
        // The sort column is set on the class, not on an object, so a value left by an earlier
        // test would carry over. Expectations such as CD3 being the first row hold only when
        // sorting starts from column 0.
        Repair::setSortColumn(0);
        Vehicle::setSortColumn(0);
        prepareData();
    }
    void TearDown() override
    {
        // open() passed on a raw pointer to the fixture's configuration. It is taken back before
        // the base class tears its own things down, so that nobody is left holding a dangling
        // pointer.
        setConfiguration(nullptr);
        IssuingWindowTest::TearDown();
    }
    void open(int edition)
    {
        openWindow(edition);
        // Comes after openWindow() and is repeated on each open(), so the global configuration is
        // that of the window just opened. A test that opens two editions in turn relies on this.
        setConfiguration(configuration.get());
        host.setup(&settings, configuration.get());
    }
    void showPage(int index)
    {
        QTabBar *bar = form->mainPages()->tabBar();
        // The index serves both as tab and as page number. A failed ASSERT here leaves only this
        // helper, not the calling test, so the test goes on with the wrong page and further
        // failures may follow from this first one.
        ASSERT_TRUE(bar->isTabVisible(index)) << index;
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        ASSERT_EQ(form->mainPages()->currentIndex(), index);
    }
    void clickTool(const char *name) { QTest::mouseClick(find<QToolButton>(name), Qt::LeftButton); }
    void typeInto(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        // With everything selected the first key replaces the old text. An empty text sends no
        // such key, hence the separate Delete that clears the field.
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        // One key per character, Polish letters included.
        for (const QChar c : text) {
            // Key code 0 is enough because a line edit inserts the text carried by the event. This
            // way letters such as "ł" need no key code of their own.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            // sendEvent() delivers at once, so directly connected handlers of a text change have
            // run, once per character, when the helper returns.
            QApplication::sendEvent(edit, &press);
            QApplication::sendEvent(edit, &release);
        }
    }
    QStringList column(const char *gridName, int index)
    {
        QStringList values;
        QAbstractItemModel *model = find<QTableView>(gridName)->model();
        for (int row = 0; row < model->rowCount(); ++row)
            values.append(model->index(row, index).data().toString());
        return values;
    }
    int count(const QString &sql)
    {
        QSqlQuery query(data.module()->mainDatabase());
        // A statement that fails or gives no row yields -1, so broken SQL cannot pass for an
        // expected count of 0.
        return query.exec(sql) && query.next() ? query.value(0).toInt() : -1;
    }
    // Only presses the buttons and does not check the outcome; callers look at the messages or the
    // SERWIS table. The owner is typed, not picked from the list, so an unknown one such as NIKT
    // can be tried too. An answer to a question must be queued before the call.
    void saveDevice(const QString &number, const QString &owner, const QString &name)
    {
        clickTool("btnRepairNew");
        typeInto(find<QLineEdit>("edtRepairRegistrationNumber"), number);
        typeInto(find<QComboBox>("cbbRepairOwner")->lineEdit(), owner);
        typeInto(find<QLineEdit>("edtRepairName"), name);
        clickTool("btnRepairSave");
    }
};

} // namespace

TEST_F(ServiceRegistersTest, DeviceRegisterChecksTheOwnerFiltersNumbersAndShowsTheOrderHistory)
{
    open(3);
    EXPECT_FALSE(form->mainPages()->tabBar()->isTabVisible(PagePojazdy));
    showPage(PageNaprawy);

    // An owner that is no purchaser: message 78 and nothing stored.
    env.presenter().clear();
    saveDevice(QStringLiteral("XAB1"), QStringLiteral("NIKT"), QStringLiteral("Kosiarka"));
    // An ASSERT, because the next line reads the last message and needs one to exist.
    ASSERT_EQ(env.presenter().count(), 1);
    EXPECT_EQ(env.presenter().last().text, QStringLiteral("Nie znaleziono nabywcy."));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SERWIS")), 0);
    // No number: message 43.
    saveDevice(QString(), QStringLiteral("ACME"), QStringLiteral("Kosiarka"));
    EXPECT_EQ(env.presenter().last().text, QStringLiteral("Wprowadź numer seryjny"));

    // Drops the two refusals above, so the count of 0 below speaks for the three good saves alone.
    env.presenter().clear();
    saveDevice(QStringLiteral("XAB1"), QStringLiteral("ACME"), QStringLiteral("Kosiarka"));
    // Lower case on purpose: the filter "ab" must match both this number and the upper-case XAB1.
    saveDevice(QStringLiteral("ab2"), QStringLiteral("ACME"), QStringLiteral("Podkaszarka"));
    saveDevice(QStringLiteral("CD3"), QStringLiteral("ACME"), QStringLiteral("Pilarka"));
    EXPECT_EQ(env.presenter().count(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SERWIS")), 3);
    // After a save the list stands on the saved device's row.
    RegisterGrid *grid = find<RegisterGrid>("dbgridRepair");
    EXPECT_EQ(grid->model()->rowCount(), 3);

    // The number filter "ab" finds XAB1 and ab2.
    typeInto(find<QLineEdit>("edtRepairNrFilter"), QStringLiteral("ab"));
    QStringList numbers = column("dbgridRepair", 0);
    // Only the set of matches matters here. The sort is case-sensitive, which puts XAB1 before
    // ab2.
    numbers.sort();
    EXPECT_EQ(numbers, QStringList({"XAB1", "ab2"}));
    typeInto(find<QLineEdit>("edtRepairNrFilter"), QString());
    EXPECT_EQ(grid->model()->rowCount(), 3);
    // The list stands on its last row after a reload.
    EXPECT_EQ(grid->registerModel()->currentRow(), 2);

    // A stored number answered No keeps the stored row.
    env.presenter().queueAnswer(MessageAnswer::No);
    saveDevice(QStringLiteral("ab2"), QStringLiteral("ACME"), QStringLiteral("Zmieniona"));
    EXPECT_EQ(env.presenter().last().text,
              QStringLiteral("Urządzenie o podanym numerze fabrycznym już istnieje. Czy chcesz "
                             "nadpisać?"));
    Repair stored;
    // Read from the database instead of the panel, which may still show the refused name
    // "Zmieniona".
    ASSERT_TRUE(stored.load(QStringLiteral("ab2")));
    EXPECT_EQ(stored.getName(), QStringLiteral("Podkaszarka"));

    // The history under the list shows the orders of the current device.
    QSqlQuery query(data.module()->mainDatabase());
    // The order belongs to XAB1 only through SP_WYSYLKI. It is inserted behind the window's back,
    // so the register has to be refreshed before the history is looked at.
    ASSERT_TRUE(query.exec(QStringLiteral(
        "INSERT INTO ZLECENIA (NR_FAKTURY, ID_KONTRAHENTA, BRUTTO, SP_WYSYLKI, INFOKLIENT) "
        "VALUES ('Z 1/2017', 'ACME', 120, 'XAB1', 'Wymiana noża')")));
    clickTool("btnRepairRefresh");
    clickTool("btnRepairFirst");
    // By number the order is CD3, XAB1, ab2, with capitals ahead of small letters. No order
    // carries CD3, so its history is empty, which also shows that the history does not simply list
    // all orders.
    EXPECT_EQ(column("dbgridRepair", 0).value(0), QStringLiteral("CD3"));
    EXPECT_EQ(column("dbgridRepairArchives", 0), QStringList());
    // Sorting by "Nazwa" puts Kosiarka (XAB1) first.
    QHeaderView *header = grid->horizontalHeader();
    // Section 2 is the name column, and the click lands five pixels inside its left edge. By name
    // the rows run Kosiarka, Pilarka, Podkaszarka, so the first row changes from CD3 to XAB1.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(2) + 5, header->height() / 2));
    clickTool("btnRepairFirst");
    EXPECT_EQ(column("dbgridRepair", 0).value(0), QStringLiteral("XAB1"));
    EXPECT_EQ(column("dbgridRepairArchives", 0), QStringList({"Z 1/2017"}));
    EXPECT_EQ(column("dbgridRepairArchives", 4), QStringList({"Wymiana noża"}));

    // "Wczytaj do edycji" fills the panel from the current row.
    clickTool("btnRepairNew");
    // The last values typed into the panel were ab2 and "Zmieniona", so XAB1 and Kosiarka below
    // can only have come from the current row.
    clickTool("btnRepairLoad");
    EXPECT_EQ(find<QLineEdit>("edtRepairRegistrationNumber")->text(), QStringLiteral("XAB1"));
    EXPECT_EQ(find<QLineEdit>("edtRepairName")->text(), QStringLiteral("Kosiarka"));
    EXPECT_EQ(find<QComboBox>("cbbRepairOwner")->currentText(), QStringLiteral("ACME"));
}

TEST_F(ServiceRegistersTest, DeviceOrderPrintsTheFactoryNumberAndTheFilledServiceTerms)
{
    open(3);
    QSqlQuery query(data.module()->mainDatabase());
    // Only P1 and P3 are filled, leaving a gap to test. exec() also succeeds when no row matches,
    // so the check of the built text below is what proves that the table had a row to update.
    ASSERT_TRUE(query.exec(QStringLiteral(
        "UPDATE WARUNKI_SERWISU SET P1 = 'Gwarancja obejmuje 12 miesięcy.', P2 = NULL, "
        "P3 = 'Odbiór w ciągu 14 dni.', P4 = NULL, P5 = NULL, P6 = NULL, P7 = NULL, "
        "P8 = NULL, P9 = NULL, P10 = NULL")));
    ASSERT_TRUE(query.exec(QStringLiteral(
        "INSERT INTO SERWIS (NR, ID_KONTRAHENTA, NAZWA) VALUES ('XAB1', 'ACME', 'Kosiarka')")));
    // An item keeps the number of its column, so P3 is printed as 3 although it is the second one
    // filled. Empty columns are skipped, and each item begins with its own line break, the first
    // included.
    EXPECT_EQ(OrderDocument::getWarunkiSerwisu(),
              QStringLiteral("\r\n1. Gwarancja obejmuje 12 miesięcy.\r\n3. Odbiór w ciągu 14 "
                             "dni."));

    showPage(PageZlecenia);
    clickTool("SpeedButton1");
    ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
    // Setting a combo's text from code does not emit textActivated, so the signal is sent by hand
    // to run what a user's choice would run.
    emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
    QComboBox *registration = find<QComboBox>("cbRejestracja");
    ASSERT_TRUE(registration->isVisible());
    typeInto(registration->lineEdit(), QStringLiteral("XAB1"));
    typeInto(find<QComboBox>("ComboZlecenie")->lineEdit(), QStringLiteral("Przyjęcie do naprawy"));
    addLine(QStringLiteral("Naprawa kosiarki"), "1", "200");
    // "Drukuj warunki serwisu na zleceniu" on the "Warunki Serwisu" sheet.
    QCheckBox *printTerms = find<QCheckBox>("checkWarunkiSerwisu");
    // A QTabWidget keeps its pages in an inner stacked widget, so the tab widget is two parents
    // above the page. The cast and the check below catch a change in that nesting.
    auto *sheets = qobject_cast<QTabWidget *>(find<QWidget>("WS")->parentWidget()->parentWidget());
    ASSERT_NE(sheets, nullptr);
    // The sheet must be in front first, since a check box on a hidden page is neither visible nor
    // clickable.
    QTest::mouseClick(sheets->tabBar(), Qt::LeftButton, {},
                      sheets->tabBar()->tabRect(sheets->indexOf(find<QWidget>("WS"))).center());
    ASSERT_TRUE(printTerms->isVisible());
    ASSERT_TRUE(printTerms->isEnabled());
    // Clicks near the left end, on the box itself. A check box reacts only over its indicator and
    // label, so the centre of a wide one may miss.
    QTest::mouseClick(printTerms, Qt::LeftButton, {}, QPoint(8, printTerms->height() / 2));
    ASSERT_TRUE(getPrintSettings()->warunkiSerwisu);
    press("btnZapisz");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZLECENIA WHERE SP_WYSYLKI = 'XAB1'")),
              1);

    showPage(PageZlecenia);
    env.presenter().queueAnswer(MessageAnswer::Yes);
    clickTool("SpeedButton101");
    const QStringList files =
        QDir(env.root()).entryList({QStringLiteral("Zlecenie_*.pdf")}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    const QString text = pdfText(QDir(env.root()).filePath(files.first()));
    EXPECT_TRUE(text.contains(QStringLiteral("Przyjęcie do naprawy nr"))) << text.toStdString();
    // The \s+ lets the gap between label and value vary, as text taken from a PDF need not keep
    // exact spacing.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Numer fabryczny:\\s+XAB1"))));
    EXPECT_TRUE(text.contains(QStringLiteral("WARUNKI SERWISU:")));
    // Item 3 has to follow item 1 on the very next text line, apart from white space, so an empty
    // item 2 may not leave a numbered line between them.
    EXPECT_TRUE(text.contains(QRegularExpression(
        QStringLiteral("\\n\\s*1\\. Gwarancja obejmuje 12 miesięcy\\.\\s*\\n\\s*3\\. Odbiór"))))
        << text.toStdString();
    // Searches the whole printout, so test data that puts "2. " anywhere else, as in "12. ", would
    // break this check.
    EXPECT_FALSE(text.contains(QStringLiteral("2. ")));
}

TEST_F(ServiceRegistersTest, VehicleRegisterTakesAnyOwnerAndNamesTheVehicleOnTheOrder)
{
    open(2);
    EXPECT_FALSE(form->mainPages()->tabBar()->isTabVisible(PageNaprawy));
    showPage(PagePojazdy);
    clickTool("btnVehicleClear");
    typeInto(find<QLineEdit>("edtVehicleNumber"), QStringLiteral("KR 12345"));
    typeInto(find<QComboBox>("cbbVehicleOwner")->lineEdit(), QStringLiteral("NIKT"));
    typeInto(find<QLineEdit>("edtVehicleMark"), QStringLiteral("Opel Astra"));
    typeInto(find<QLineEdit>("edtVehicleCourse"), QStringLiteral("120000"));
    env.presenter().clear();
    clickTool("btnVehicleSave");
    // Unlike a device, a vehicle may have an owner who is no purchaser: NIKT is stored without any
    // message.
    EXPECT_EQ(env.presenter().count(), 0);
    Vehicle vehicle;
    ASSERT_TRUE(vehicle.load(QStringLiteral("KR 12345")));
    EXPECT_EQ(vehicle.getCustomer(), QStringLiteral("NIKT"));
    EXPECT_EQ(vehicle.getMake(), QStringLiteral("Opel Astra"));
    EXPECT_EQ(vehicle.getMileage(), QStringLiteral("120000"));
    EXPECT_EQ(column("dbgridVehicle", 0), QStringList({"KR 12345"}));

    // The title line of an order: make, three blanks, registration; nothing for an unknown one.
    for (const auto &[registration, line] :
         {std::pair<QString, QString>{QStringLiteral("KR 12345"),
                                      QStringLiteral("Opel Astra   KR 12345")},
          {QStringLiteral("KR 99999"), QString()}}) {
        auto *header = new documentHeader(QStringLiteral("Kraków"), QString(), QString(),
                                          QDateTime(), QDateTime(), QDateTime(), QString(),
                                          QString(), QString(), QString(), registration);
        OrderDocument order(QStringLiteral("1/2017"), form->issuingItems(), nullptr, nullptr,
                            nullptr, header, nullptr, QString(), QString(), QString());
        // The test gives up its hold on the header before asking the order, so the order must
        // still be able to answer without it.
        header->release();
        EXPECT_EQ(order.getRejestracja(), line);
    }
    // The service terms belong to the device-service edition.
    EXPECT_EQ(OrderDocument::getWarunkiSerwisu(), QString());
}

// The registration combo of the issuing tab lists the chosen purchaser's vehicles (edition 2)
// or devices (edition 3); the number chosen is stored with the bill and comes back with it.
TEST_F(ServiceRegistersTest, TheRegistrationComboOffersThePurchasersOwnNumbersAndKeepsTheChoice)
{
    // Both editions run within one test and one SetUp(), so the window is opened anew for each,
    // and widget pointers have to be looked up again in every round.
    for (const int edition : {2, 3}) {
        SCOPED_TRACE(edition);
        open(edition);
        if (edition == 2) {
            showPage(PagePojazdy);
            // WA 333 is entered before KR 111 to show that the combo sorts its entries, and KR 222
            // belongs to someone else, so it must not be offered.
            for (const auto &[number, owner] :
                 {std::pair<const char *, const char *>{"WA 333", "ACME"},
                  {"KR 111", "ACME"},
                  {"KR 222", "NIKT"}}) {
                clickTool("btnVehicleClear");
                typeInto(find<QLineEdit>("edtVehicleNumber"), QLatin1String(number));
                typeInto(find<QComboBox>("cbbVehicleOwner")->lineEdit(), QLatin1String(owner));
                clickTool("btnVehicleSave");
            }
            ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SAMOCHODY")), 3);
        } else {
            showPage(PageNaprawy);
            saveDevice(QStringLiteral("XAB1"), QStringLiteral("ACME"), QStringLiteral("Kosiarka"));
            saveDevice(QStringLiteral("CD3"), QStringLiteral("ACME"), QStringLiteral("Pilarka"));
            ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SERWIS")), 2);
        }
        // Sorted by number, unlike the order of entry. The last one is chosen later, so a combo
        // that merely falls back to its first entry would fail.
        const QStringList owned = edition == 2 ? QStringList{"KR 111", "WA 333"}
                                               : QStringList{"CD3", "XAB1"};

        showPage(PageWystaw);
        chooseEntry("comboRodzaj", QStringLiteral("rachunek"));
        emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
        QComboBox *registration = find<QComboBox>("cbRejestracja");
        ASSERT_TRUE(registration->isVisible());
        QStringList listed;
        for (int i = 0; i < registration->count(); ++i)
            listed << registration->itemText(i);
        // Compares the full list, so a foreign number, a blank entry or a different order fails as
        // well.
        EXPECT_EQ(listed, owned);
        chooseEntry("cbRejestracja", owned.last());
        addLine(QStringLiteral("Przegląd"), "1", "200");
        // Read while the form still shows this bill, because "Nowy" clears the form and the number
        // is needed afterwards to find the row.
        const QString number = shown("edtWystawNumerDokumentu");
        press("btnZapisz");
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY WHERE NR_FAKTURY = '")
                        + number + QStringLiteral("' AND SP_WYSYLKI = '") + owned.last()
                        + QStringLiteral("'")),
                  1);

        // "Nowy" empties it; the stored bill brings it back.
        press("btnNowa");
        EXPECT_EQ(registration->currentText(), QString());
        showPage(PageFaktury);
        auto *grid = find<RegisterGrid>("dbgrdFaktury0");
        int row = 0;
        // The bound is tested first, so no row past the end is read. When the number is not found,
        // row ends equal to the row count and the ASSERT below stops the test before a click on
        // nothing.
        while (row < grid->model()->rowCount()
               && grid->model()->index(row, 0).data().toString() != number)
            ++row;
        ASSERT_LT(row, grid->model()->rowCount());
        // visualRect() gives viewport coordinates, so the click goes to the viewport and not to
        // the grid. The number is compared in column 0, but a click on column 1 picks the same
        // row.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(row, 1)).center());
        clickTool("btnWczytajFakture");
        ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
        EXPECT_EQ(registration->currentText(), owned.last());
    }
}

TEST(ServiceStatementTest, FilterAndSortOfTheRegisters)
{
    Repair::setSortColumn(5);
    // Sort column 5 becomes NUMER_SERYJNY. The filter "a%b" is put in capitals, its percent sign
    // escaped and the whole wrapped in wildcards, giving %A\%B%, so a typed % matches only itself.
    // Both texts travel as bound values, in the order of their question marks.
    ServiceStatement repairs = Repair::filter(QStringLiteral("a%b"), QStringLiteral("ACME"));
    EXPECT_EQ(repairs.sql,
              QStringLiteral("SELECT * FROM SERWIS WHERE (UPPER(NR) LIKE ? ESCAPE '\\') AND "
                             "ID_KONTRAHENTA = ? ORDER BY NUMER_SERYJNY"));
    EXPECT_EQ(repairs.values, QVariantList({QStringLiteral("%A\\%B%"), QStringLiteral("ACME")}));
    // Numbers below or beyond the known columns fall back to sorting by NR instead of producing a
    // broken ORDER BY.
    for (int outside : {-1, 7, 9}) {
        Repair::setSortColumn(outside);
        EXPECT_TRUE(Repair::filter(QString(), QString()).sql.endsWith(QLatin1String(" ORDER BY NR")));
    }
    Vehicle::setSortColumn(8);
    // With no owner given, the ID_KONTRAHENTA condition is left out, while the number condition
    // stays even for an empty filter. Column 8 is out of range and falls back to NR_REJ; 7 below
    // is still valid and gives NADWOZIE.
    EXPECT_EQ(Vehicle::filter(QString(), QString()).sql,
              QStringLiteral("SELECT * FROM SAMOCHODY WHERE (UPPER(NR_REJ) LIKE ? ESCAPE '\\') "
                             "ORDER BY NR_REJ"));
    Vehicle::setSortColumn(7);
    EXPECT_TRUE(Vehicle::filter(QString(), QString()).sql.endsWith(QLatin1String("NADWOZIE")));
    // This test has no fixture to tidy up after it, so it puts the shared sort columns back
    // itself.
    Repair::setSortColumn(0);
    Vehicle::setSortColumn(0);
}
