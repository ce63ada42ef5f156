/*
 * Drives the registers page through mouse clicks, key presses and tool buttons, then checks both
 * the window and the database tables behind it. One table of sample documents feeds the tests: the
 * fixture inserts its rows by plain SQL, re-enters the page so that the sub-tabs follow the
 * tables, and the tests find grids, counters and item tables through the same rows. Message boxes
 * are answered from a queue, so an answer has to be queued before the action that asks. The
 * application configuration and the stored filter records are reached through free functions, not
 * the window, which is why the fixture resets them around each test.
 */
#include "registerpagefixture.h"

#include <frame/mailservicesenderdata.h>
#include <issuing/controller/issuingactions.h>
#include <mainwindow/mainwindowcontroller.h>
#include <printing/ui/tformenvelopef.h>
#include <registers/gridselection.h>
#include <registers/registermodel.h>
#include <registers/registerstore.h>

#include <QGroupBox>
#include <QLabel>
#include <QMenu>

#include <optional>

namespace {

// One stored document of a register: its header table, number column and
// number, and its positions table (none for the notes and the receipts).
struct StoredDocument
{
    // Index of the tab within subTabs(), where 0 is the basic register and so has no row here.
    // Tests look rows up by this number, not by position in the array.
    int subTab;
    const char *caption;
    const char *grid;
    const char *table;
    const char *numberColumn;
    const char *number;
    const char *itemsTable;
    const char *itemsColumn;
    // Picks the INSERT in store(): true fills seller and purchaser, false fills the number of the
    // corrected invoice instead. The notes and the receipts are recognised by table name first, so
    // the value has no effect for them.
    bool parties;
    // The counter its delete rewinds; the goods issues rewind none.
    std::optional<CounterFamily> family;
};

// Keep the rows in ascending sub-tab order: the first test appends the captions in this order and
// compares the list with the visible tabs from left to right.
const StoredDocument s_invoicing[] = {
    {1, "Dokumenty WZ", "dbgrdWZ", "ZBIORCZE", "NR_FAKTURY", "WZ 1", "POZYCJE_ZBIORCZE",
     "NR_FAKTURY", true, std::nullopt},
    {2, "Pro-forma", "dbgrdFaktury1", "FAKTURY_PROFORMA", "NR_F_PROFORMA", "PF 1",
     "WYST_POZYCJE_PROFORMA", "NR_F_PROFORMA", true, CounterFamily::ProForma},
    {3, "Zakupowe", "dbgrdFaktury7", "ZAKUPOWE", "NR_FAKTURY", "ZAK 1", "POZYCJE_ZAK",
     "NR_FAKTURY", true, CounterFamily::Purchase},
    {4, "Korygujące", "dbgrdFaktury4", "FAKTURY_KORYG", "NR_F_KORYG", "KOR 1",
     "WYST_POZYCJE_KORYG", "NR_F_KORYG", false, CounterFamily::Correction},
    {5, "Zaliczkowe", "dbgrdFaktury3", "FAKTURY_ZAL", "NR_F_ZAL", "ZAL 1", "WYST_POZYCJE_ZAL",
     "NR_F_ZAL", true, CounterFamily::Advance},
    {6, "Eksportowe", "dbgrdFaktury2", "FAKTURY_EXPO", "NR_F_EXPO", "EXP 1", "WYST_POZYCJE_EXPO",
     "NR_F_EXPO", true, CounterFamily::Export},
    {7, "Noty korygujące", "dbgrdArchiwumNoty", "FAKTURY_NOTY", "NR_NOTY", "NK 1", nullptr,
     nullptr, false, CounterFamily::CorrectionNote},
    {8, "Wpłaty KP", "dbgrdFaktury6", "KP", "ID", "KP 1", nullptr, nullptr, false,
     CounterFamily::CashReceipt},
    {9, "Zagraniczne", "dbgrdFakturyZagraniczne", "FAKTURY_ZAGR", "NR_FAKTURY", "ZAGR 1",
     "WYST_POZYCJE_ZAGR", "NR_FAKTURY", true, CounterFamily::Foreign},
    {10, "Korygujące RR", "dbgrdKorygujaceRR", "FAKTURY_KORYG_RR", "NR_F_KORYG", "RRK 1",
     "WYST_POZYCJE_KORYG_RR", "NR_F_KORYG", false, CounterFamily::RrCorrection},
};

// The counters checked after each delete. Invoice belongs to no row of s_invoicing, so it must
// keep its value throughout the delete test.
const CounterFamily s_families[] = {
    CounterFamily::Invoice,     CounterFamily::ProForma,       CounterFamily::Purchase,
    CounterFamily::Correction,  CounterFamily::Advance,        CounterFamily::Export,
    CounterFamily::CorrectionNote, CounterFamily::CashReceipt, CounterFamily::Foreign,
    CounterFamily::RrCorrection};

// The sub-tabs of the registers page, the documents put straight into their
// tables (the documents' own saving is tested with each document).
class ArchiveSubTabsTest : public RegisterPageTest
{
protected:
    void SetUp() override
    {
        // Runs before the base set-up, so the filter records are already reset when that set-up
        // runs. The filter test writes into those records by reference.
        sortReset();
        RegisterPageTest::SetUp();
    }
    void TearDown() override
    {
        // openInvoicingWindow() hands over the raw pointer of a configuration that the fixture
        // owns. It is withdrawn before the base tear-down so that nothing can reach the object
        // through it afterwards.
        setConfiguration(nullptr);
        RegisterPageTest::TearDown();
    }
    // The invoicing edition's window, and its wording in the messages.
    void openInvoicingWindow(const QSize &size = QSize(1280, 800))
    {
        // The order matters: the window opens with no configuration set, and the fixture's
        // configuration comes back only afterwards, for the messages. Edition 0 is the invoicing
        // one; the layout test opens the bills edition with 1.
        setConfiguration(nullptr);
        openWindow(0, size);
        setConfiguration(configuration.get());
    }

    // Inserts one document directly, plus the given number of position lines. The two special
    // tables are tested by name before the parties flag, because their columns fit neither general
    // statement. For example, the pro-forma row gives an insert into FAKTURY_PROFORMA with
    // NR_F_PROFORMA = 'PF 1' and amounts 100 + 23 = 123, while a correction gets -10, -2.3 and
    // -12.3 and refers to invoice 1/01/2017.
    void store(const StoredDocument &document, const QString &number, const QString &date,
               int lines = 1)
    {
        const QString table = QLatin1String(document.table);
        const QString column = QLatin1String(document.numberColumn);
        if (table == QLatin1String("KP"))
            exec(QStringLiteral("INSERT INTO KP (ID, FAKTURA, KWOTA, DATA) VALUES "
                                "('%1', '1/01/2017', 10, '%2')")
                     .arg(number, date));
        else if (table == QLatin1String("FAKTURY_NOTY"))
            exec(QStringLiteral("INSERT INTO FAKTURY_NOTY (NR_NOTY, NR_FAKTURY, DATA_WYST) "
                                "VALUES ('%1', '1/01/2017', '%2')")
                     .arg(number, date));
        else if (document.parties)
            exec(QStringLiteral("INSERT INTO %1 (%2, DATA_WYST, ID_SPRZEDAWCY, ID_KONTRAHENTA, "
                                "NETTO, WARTOSCVAT, BRUTTO) VALUES ('%3', '%4', 'FIRMA', "
                                "'ACME', 100, 23, 123)")
                     .arg(table, column, number, date));
        else
            exec(QStringLiteral("INSERT INTO %1 (%2, DATA_WYST, NR_FAKTURY, NETTO, WARTOSCVAT, "
                                "BRUTTO) VALUES ('%3', '%4', '1/01/2017', -10, -2.3, -12.3)")
                     .arg(table, column, number, date));
        // A null items table ends the loop before its first pass, so notes and receipts get no
        // lines whatever count is asked for. LP runs from 1. It is filled by a separate arg()
        // because the call with several arguments takes strings only; that call replaces %1 to %3
        // and leaves %4 for the number.
        for (int lp = 1; document.itemsTable && lp <= lines; ++lp)
            exec(QStringLiteral("INSERT INTO %1 (%2, LP, NAZWA, ILOSC) VALUES ('%3', %4, "
                                "'Usługa', 1)")
                     .arg(QLatin1String(document.itemsTable), QLatin1String(document.itemsColumn),
                          number)
                     .arg(lp));
    }
    // Shorthand for the common case: the row's own number, one position line, and a date in
    // January 2017 that the filter test relies on.
    void store(const StoredDocument &document)
    {
        store(document, QLatin1String(document.number), QStringLiteral("2017-01-20"));
    }
    // Returns a reference into the constant table, valid for the whole run. A sub-tab that has no
    // row, such as 0, yields the first row, the goods issues.
    static const StoredDocument &documentOf(int subTab)
    {
        for (const StoredDocument &document : s_invoicing) {
            if (document.subTab == subTab)
                return document;
        }
        return s_invoicing[0];
    }
    // Captions come in tab order, so a comparison with an expected list checks the order as well
    // as the visibility.
    QStringList visibleSubTabs()
    {
        QStringList captions;
        for (int index = 0; index < subTabs()->count(); ++index) {
            if (subTabs()->isTabVisible(index))
                captions.append(subTabs()->tabText(index));
        }
        return captions;
    }
    // Leaving the page and coming back shows the sub-tabs as their tables say.
    void enterRegisters()
    {
        // Rows inserted by SQL do not pass through the window, so tests call this after storing.
        // Going to the issuing page first makes the second call a real change of page. It also
        // leaves a visit to that page in the Back history, which the last test walks back to.
        showPage(PageWystaw);
        showPage(PageFaktury);
    }
    // Counts in the database rather than in the grid, so a delete is checked where the data is
    // kept.
    int rows(const char *table)
    {
        return stored(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)))
            .toInt();
    }
    // Loads the "standard" scheme, changes the listed families and saves it in one go. A failed
    // ASSERT leaves only this helper: the calling test records the failure but runs on.
    void setEveryCounter(int value)
    {
        Numeration scheme;
        ASSERT_TRUE(scheme.load(QStringLiteral("standard")));
        for (CounterFamily family : s_families)
            scheme.setCounter(family, value);
        ASSERT_TRUE(scheme.save());
    }
    // Every child of the group is given at least the width it needs.
    static void expectUncut(QGroupBox *group)
    {
        // A hidden group fails here, so its page must be on show before the call. Hidden children
        // are skipped because their width says nothing about the layout, and EXPECT lets one run
        // report all the children that are too narrow.
        ASSERT_TRUE(group->isVisible()) << group->objectName().toStdString();
        for (QWidget *child : group->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (!child->isVisible())
                continue;
            EXPECT_GE(child->width(), child->minimumSizeHint().width())
                << group->objectName().toStdString() << ' '
                << child->objectName().toStdString() << ' '
                << child->property("text").toString().toStdString();
        }
    }
    // Looks the group up by object name, stopping on null before the other overload would
    // dereference it.
    void expectUncut(const char *groupName)
    {
        auto *group = find<QGroupBox>(groupName);
        ASSERT_NE(group, nullptr);
        expectUncut(group);
    }
    // Call showSubTab() first. isVisibleTo(page) leaves out groups that this edition or register
    // hides, but expectUncut() then asks for real visibility, which needs the page itself on
    // screen. The search is recursive, so groups nested in other groups are measured too.
    void expectSubTabUncut(int subTab)
    {
        SCOPED_TRACE(subTab);
        QWidget *page = subTabs()->widget(subTab);
        for (QGroupBox *group : page->findChildren<QGroupBox *>()) {
            if (group->isVisibleTo(page))
                expectUncut(group);
        }
    }
};

} // namespace

TEST_F(ArchiveSubTabsTest, EachRegisterOfTheInvoicingEditionShowsItsDocumentAndHidesWhenEmpty)
{
    openWindow(0);
    showPage(PageFaktury);
    // With no documents stored, only the basic register has a tab; the last lines of the test
    // expect the same state once everything is deleted.
    EXPECT_EQ(visibleSubTabs(), QStringList({"Faktury podstawowe"}));

    for (const StoredDocument &document : s_invoicing)
        store(document);
    enterRegisters();
    QStringList all{QStringLiteral("Faktury podstawowe")};
    for (const StoredDocument &document : s_invoicing)
        all.append(QString::fromUtf8(document.caption));
    EXPECT_EQ(visibleSubTabs(), all);

    // Each sub-tab, reached with the mouse, lists its document; deleting it
    // rewinds its own counter family and no other, and hides the sub-tab.
    setEveryCounter(2);
    for (const StoredDocument &document : s_invoicing) {
        SCOPED_TRACE(document.caption);
        showSubTab(document.subTab);
        auto *grid = find<RegisterGrid>(document.grid);
        ASSERT_NE(grid, nullptr);
        ASSERT_TRUE(grid->isVisible());
        // ASSERT rather than EXPECT, since the click on row 0 and the delete below make sense only
        // with exactly one row.
        ASSERT_EQ(grid->model()->rowCount(), 1);
        EXPECT_EQ(grid->selection().model()->value(0, QLatin1String(document.numberColumn))
                      .toString(),
                  QLatin1String(document.number));
        picture(form.get(), QStringLiteral("subtab%1").arg(document.subTab));

        clickRow(grid, 0);
        // Old requests are dropped so that value(0) below is the question of this delete. The Yes
        // has to wait in the queue already, because the question is asked while keyClick() is
        // still running.
        env.presenter().clear();
        env.presenter().queueAnswer(MessageAnswer::Yes);
        QTest::keyClick(grid, Qt::Key_Delete);
        EXPECT_EQ(env.presenter().requests().value(0).text,
                  QStringLiteral("Czy na pewno usunąć wybraną pozycję?"));
        EXPECT_EQ(rows(document.table), 0);
        if (document.itemsTable) {
            EXPECT_EQ(rows(document.itemsTable), 0);
        }
        // The emptied register's sub-tab goes at once; the basic register is shown.
        EXPECT_FALSE(subTabs()->isTabVisible(document.subTab));
        // Hiding the current tab must land on the basic register, not on a neighbouring sub-tab.
        EXPECT_EQ(subTabs()->currentIndex(), 0);
        EXPECT_TRUE(find<RegisterGrid>("dbgrdFaktury0")->isVisible());
        // With every counter at 2, a rewind shows as 1. Deleting PF 1 must give ProForma 1 and
        // leave the other nine at 2; deleting WZ 1, which has no family, must leave all ten at 2.
        for (CounterFamily family : s_families) {
            const bool rewound = document.family && *document.family == family;
            EXPECT_EQ(counter(family), rewound ? 1 : 2) << int(family);
        }
        // Puts the rewound counter back to 2; otherwise the next document's check would find it at
        // 1 and blame the wrong delete.
        setEveryCounter(2);
    }

    enterRegisters();
    EXPECT_EQ(visibleSubTabs(), QStringList({"Faktury podstawowe"}));
}

TEST_F(ArchiveSubTabsTest, BillsEditionShowsItsOwnSubTabsWithTheirCaptions)
{
    // This test opens no window of its own and uses the one the fixture provides. The sub-tab
    // numbers and grid names are shared with the invoicing edition, but the captions differ, so
    // they are spelled out below instead of being taken from s_invoicing.
    const int billSubTabs[] = {1, 2, 4, 7, 8};
    for (int subTab : billSubTabs)
        store(documentOf(subTab));
    enterRegisters();
    EXPECT_EQ(form->mainPages()->tabText(PageFaktury), QStringLiteral("Rachunki"));
    EXPECT_EQ(visibleSubTabs(),
              QStringList({"Rachunki podstawowe", "Dokumenty WZ", "Rachunki pro-forma",
                           "Rachunki korygujące", "Noty korygujące", "Wpłaty KP"}));
    for (int subTab : billSubTabs) {
        showSubTab(subTab);
        auto *grid = find<RegisterGrid>(documentOf(subTab).grid);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->model()->rowCount(), 1) << subTab;
    }
    // The bills edition keeps neither foreign invoices nor RR corrections.
    EXPECT_EQ(form->findChild<QWidget *>(QStringLiteral("dbgrdFakturyZagraniczne")), nullptr);
    EXPECT_EQ(form->findChild<QWidget *>(QStringLiteral("dbgrdKorygujaceRR")), nullptr);
}

TEST_F(ArchiveSubTabsTest, RefusedDeletesNameTheirReasonAndRrCorrectionsGoWithTheirLines)
{
    // The refusals are compared word for word and speak of invoices, so the configuration has to
    // be set as well as the window.
    openInvoicingWindow();
    // An advance invoice continued by a later one.
    const StoredDocument &advance = documentOf(5);
    store(advance, QStringLiteral("ZAL 1"), QStringLiteral("2017-01-10"));
    store(advance, QStringLiteral("ZAL 2"), QStringLiteral("2017-01-20"));
    // NR_POD of the later invoice names the earlier one. That link is what must block deleting ZAL
    // 1 while ZAL 2 exists.
    exec(QStringLiteral("UPDATE FAKTURY_ZAL SET NR_POD = 'ZAL 1' WHERE NR_F_ZAL = 'ZAL 2'"));
    // Two purchase invoices, one with an RR correction and one with a correction note.
    const StoredDocument &purchase = documentOf(3);
    store(purchase, QStringLiteral("ZAK 1"), QStringLiteral("2017-01-10"));
    store(purchase, QStringLiteral("ZAK 2"), QStringLiteral("2017-01-20"));
    exec(QStringLiteral("INSERT INTO FAKTURY_NOTY (NR_NOTY, NR_FAKTURY) VALUES ('NK 1', 'ZAK 2')"));
    // Three RR corrections of two lines each, the first naming ZAK 1.
    const StoredDocument &rr = documentOf(10);
    // Gives RRK 1 to RRK 3, dated 11 to 13 January, with two lines each, so six position rows in
    // all.
    for (int i = 1; i <= 3; ++i)
        store(rr, QStringLiteral("RRK %1").arg(i), QStringLiteral("2017-01-1%1").arg(i), 2);
    // store() makes each correction refer to 1/01/2017; only RRK 1 is redirected, so ZAK 1 is the
    // purchase that has a correction.
    exec(QStringLiteral("UPDATE FAKTURY_KORYG_RR SET NR_FAKTURY = 'ZAK 1' WHERE NR_F_KORYG = "
                        "'RRK 1'"));
    enterRegisters();

    showSubTab(5);
    RegisterGrid *advances = find<RegisterGrid>("dbgrdFaktury3");
    ASSERT_EQ(advances->model()->rowCount(), 2);
    clickRow(advances, 0);
    env.presenter().clear();
    env.presenter().queueAnswer(MessageAnswer::Yes);
    QTest::mouseClick(find<QToolButton>("btnZaliczkoweDelete"), Qt::LeftButton);
    // Index 0 holds the confirmation question and index 1 the refusal that follows the Yes.
    // value() gives an empty string if no second box came, so the test fails instead of reading
    // past the end.
    EXPECT_EQ(boxTexts().value(1), QStringLiteral("Brak możliwości usunięcia faktury ZAL 1, "
                                                  "ponieważ jest powiązana z innym dokumentem."));
    EXPECT_EQ(rows("FAKTURY_ZAL"), 2);
    // The last of the chain goes, and then the first.
    for (int row : {1, 0}) {
        // Row 1 is ZAL 2, and removing it frees ZAL 1 in row 0. The opposite order would meet the
        // refusal again.
        clickRow(advances, row);
        env.presenter().queueAnswer(MessageAnswer::Yes);
        QTest::keyClick(advances, Qt::Key_Delete);
    }
    EXPECT_EQ(rows("FAKTURY_ZAL"), 0);

    showSubTab(3);
    RegisterGrid *purchases = find<RegisterGrid>("dbgrdFaktury7");
    ASSERT_EQ(purchases->model()->rowCount(), 2);
    clickRow(purchases, 0);
    clickRow(purchases, 1, Qt::ControlModifier);
    env.presenter().clear();
    // One Yes covers the whole selection: the question is asked once with the count, and then each
    // refused invoice gets its own message, in grid order.
    env.presenter().queueAnswer(MessageAnswer::Yes);
    QTest::keyClick(purchases, Qt::Key_Delete);
    EXPECT_EQ(boxTexts(),
              QStringList({"Czy na pewno usunąć 2 wybrane pozycje?",
                           "Brak możliwości usunięcia faktury ZAK 1, ponieważ wystawiona "
                           "została do niej faktura korygująca.",
                           "Brak możliwości usunięcia faktury ZAK 2, ponieważ wystawiona "
                           "została do niej nota korygująca."}));
    EXPECT_EQ(rows("ZAKUPOWE"), 2);
    // Each purchase was stored with one line, so two remaining rows show that a refused delete
    // leaves the positions alone too.
    EXPECT_EQ(rows("POZYCJE_ZAK"), 2);

    // The three RR corrections at once, each with its lines.
    showSubTab(10);
    RegisterGrid *corrections = find<RegisterGrid>("dbgrdKorygujaceRR");
    ASSERT_EQ(corrections->model()->rowCount(), 3);
    clickRow(corrections, 0);
    // The Shift click extends the selection from row 0 to row 2, taking in the middle row that was
    // not clicked.
    clickRow(corrections, 2, Qt::ShiftModifier);
    env.presenter().clear();
    env.presenter().queueAnswer(MessageAnswer::Yes);
    QTest::mouseClick(find<QToolButton>("btnKorygujaceRRDelete"), Qt::LeftButton);
    // Comparing the whole list also proves that no refusal appeared: RRK 1 referring to ZAK 1
    // blocks the purchase, not the correction itself.
    EXPECT_EQ(boxTexts(), QStringList({"Czy na pewno usunąć 3 wybrane pozycje?"}));
    EXPECT_EQ(rows("FAKTURY_KORYG_RR"), 0);
    EXPECT_EQ(rows("WYST_POZYCJE_KORYG_RR"), 0);
    EXPECT_EQ(corrections->model()->rowCount(), 0);
}

TEST_F(ArchiveSubTabsTest, RegistersLayOutWholeAtTheDefaultWindowSize)
{
    const QSize size(MainWindowController::defaultWidth, MainWindowController::defaultHeight);
    openWindow(1, size);
    for (int subTab : {1, 2, 4, 7, 8})
        store(documentOf(subTab));
    enterRegisters();
    picture(form.get(), QStringLiteral("billsregisterdefaultsize"));
    // Checked while the basic register is still the current sub-tab, since expectUncut() requires
    // a visible group.
    expectUncut("grpFiltruj0");
    expectUncut("gbSearchInvoices");
    for (int subTab : {1, 2, 4, 7, 8}) {
        showSubTab(subTab);
        expectSubTabUncut(subTab);
    }

    openWindow(0, size);
    // The numbers become "WZ 1 2", "PF 1 2" and so on, differing from those stored for the bills
    // window earlier in this test.
    for (const StoredDocument &document : s_invoicing)
        store(documentOf(document.subTab), QStringLiteral("%1 2").arg(document.number),
              QStringLiteral("2017-01-21"));
    enterRegisters();
    expectUncut("grpFiltruj0");
    for (const StoredDocument &document : s_invoicing) {
        showSubTab(document.subTab);
        expectSubTabUncut(document.subTab);
    }
    showSubTab(3);
    picture(form.get(), QStringLiteral("purchaseregisterdefaultsize"));
}

TEST_F(ArchiveSubTabsTest, CorrectionsAreMailedToThePurchaserOfTheCorrectedBill)
{
    // The correction is made through the user interface, not by store(), so that it refers to a
    // real saved bill with a purchaser whose address can be looked up.
    saveBill("100");
    showPage(PageFaktury);
    clickRow("dbgrdFaktury0", 0);
    QTest::mouseClick(button("btnFakturaKorygujaca"), Qt::LeftButton);
    ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
    type(find<QLineEdit>("ED_Przyczyna"), QStringLiteral("Rabat"));
    typeIntoCell(0, "NETTO_JEDN", QStringLiteral("80"));
    press("btnZapisz");
    ASSERT_EQ(rows("FAKTURY_KORYG"), 1);

    QStringList recipients;
    QString sender;
    // Stands in for the mail dialog: it records what it is given and returns false. It captures
    // the two local variables by reference, so it may be called only while this test is running.
    form->issuingActions()->setMailDialog(
        [&](MailServiceSenderData &data, bool, const QString &recipient) {
            recipients.append(recipient);
            sender = data.senderName;
            return false;
        });
    enterRegisters();
    showSubTab(4);
    clickRow("dbgrdFaktury4", 0);
    QTest::mouseClick(find<QToolButton>("btnEmailArchiveDocument"), Qt::LeftButton);
    // Equality with a one-element list checks both the address and that the dialog was asked for
    // just once.
    EXPECT_EQ(recipients, QStringList({"faktury@acme.pl"}));
    EXPECT_FALSE(sender.isEmpty());

    // Its pop-up menu writes its PDF as the "PDF" button does.
    auto *grid = find<RegisterGrid>("dbgrdFaktury4");
    EXPECT_EQ(grid->contextMenuPolicy(), Qt::CustomContextMenu);
    auto *menu = grid->findChild<QMenu *>(QStringLiteral("PopupdbgrdFaktury4"));
    ASSERT_NE(menu, nullptr);
    QStringList items;
    for (QAction *item : menu->actions())
        items.append(item->text());
    // The order counts, not just the wording: the PDF entry is triggered below by its index, 2.
    EXPECT_EQ(items, QStringList({"Podgląd", "Drukuj", "Zapisz do PDF", "Wyślij e-mail"}));
    const QDir folder(env.root());
    // No such file may exist beforehand; only then does finding exactly one afterwards show that
    // the menu entry wrote it.
    ASSERT_TRUE(folder.entryList({QStringLiteral("RachunekK_*.pdf")}, QDir::Files).isEmpty());
    env.presenter().queueAnswer(MessageAnswer::Yes);
    menu->actions().at(2)->trigger();
    EXPECT_EQ(folder.entryList({QStringLiteral("RachunekK_*.pdf")}, QDir::Files).size(), 1);

    // Its envelope goes from the bill's seller to the bill's purchaser.
    withWindow<QDialog>(find<QToolButton>("btnMainKoperty"), [](QDialog *window) {
        // A window of another type gives null, and ASSERT_NE then leaves only this lambda, which
        // must return void for that to compile.
        auto *dialog = dynamic_cast<TFormEnvelopeF *>(window);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->cbbNadawca->currentText(), QStringLiteral("FIRMA"));
        EXPECT_EQ(dialog->cbbOdbiorca->currentText(), QStringLiteral("ACME"));
    });
}

TEST_F(ArchiveSubTabsTest, FilterSwitchesKeepTheStoredDatesAndOnlyTheGoodsIssuesTheirPeriod)
{
    openInvoicingWindow();
    for (int subTab : {1, 2, 6, 9})
        store(documentOf(subTab));
    enterRegisters();
    // December stored under the preset "Bieżący miesiąc", today being in January.
    for (int listId : {1, 2, 6, 7}) {
        // The reference is essential, as a copy would leave the stored record unchanged. List ids
        // are not sub-tab numbers: the lists are 1, 2, 6 and 7, the sub-tabs 1, 2, 6 and 9, and
        // the names of the controls end in 1, 2, 6 and 10. The records are set before any of these
        // sub-tabs is shown.
        sortConfig &record = sortGetConfig(listId);
        record.period = 3;
        record.dateFrom = QDate(2016, 12, 1);
        record.dateTo = QDate(2016, 12, 31);
    }
    const struct
    {
        int subTab;
        const char *filterSwitch;
        const char *period;
        // True when the period box is enabled only together with the filter switch, as for the
        // goods issues.
        bool periodFollows;
        // The documents are dated 20 January 2017. Filtering by the stored range, 1 to 31 December
        // 2016, leaves 0 rows; where the preset is worked out anew as January, the document stays
        // and the count is 1.
        int rowsFiltered;
    } registers[] = {
        {1, "checkFiltruj1", "cbbPeriod1", true, 0},
        {2, "checkFiltruj2", "cbbPeriod2", false, 0},
        {6, "checkFiltruj6", "cbbPeriod6", false, 0},
        // The foreign invoices recompute the preset's dates.
        {9, "checkFiltruj10", "cbbPeriod10", false, 1},
    };
    for (const auto &entry : registers) {
        SCOPED_TRACE(entry.filterSwitch);
        showSubTab(entry.subTab);
        auto *period = find<QComboBox>(entry.period);
        ASSERT_NE(period, nullptr);
        // Before the click only the goods issues have the box disabled; after it the box must be
        // enabled in all four registers.
        EXPECT_EQ(period->isEnabled(), !entry.periodFollows);
        QTest::mouseClick(find<QCheckBox>(entry.filterSwitch), Qt::LeftButton);
        EXPECT_TRUE(period->isEnabled());
        auto *grid = find<RegisterGrid>(documentOf(entry.subTab).grid);
        EXPECT_EQ(grid->model()->rowCount(), entry.rowsFiltered);
    }
    // The export register has no sale-date box.
    EXPECT_EQ(form->findChild<QCheckBox *>(QStringLiteral("checkDataSprzedazy6")), nullptr);
    // This box does exist under the same suffix, so the null above means a missing control and not
    // a wrong number in the name.
    EXPECT_NE(form->findChild<QCheckBox *>(QStringLiteral("checkPrzelewowe6")), nullptr);
}

TEST_F(ArchiveSubTabsTest, BackAndNextWalkTheRegistersVisitedInTurn)
{
    for (int subTab : {2, 4, 8})
        store(documentOf(subTab));
    enterRegisters();
    // Main page and sub-tab are compared together, because a step in the history can change
    // either. The expected page is cast to int to give both pairs the same type.
    const auto position = [this] {
        return std::make_pair(form->mainPages()->currentIndex(), subTabs()->currentIndex());
    };
    ASSERT_EQ(position(), std::make_pair(int(PageFaktury), 0));
    showSubTab(2);
    showSubTab(4);

    // The visits so far are the issuing page, then sub-tabs 0, 2 and 4 of the registers. Three
    // steps back therefore give 2, 0 and the issuing page.
    clickTool("btnMainBack");
    EXPECT_EQ(position(), std::make_pair(int(PageFaktury), 2));
    EXPECT_TRUE(find<RegisterGrid>("dbgrdFaktury1")->isVisible());
    clickTool("btnMainBack");
    EXPECT_EQ(position(), std::make_pair(int(PageFaktury), 0));
    clickTool("btnMainBack");
    EXPECT_EQ(position(), std::make_pair(int(PageWystaw), 0));
    // Two steps forward pass sub-tab 0 and stop at 2, with 4 still ahead.
    clickTool("btnMainNext");
    clickTool("btnMainNext");
    EXPECT_EQ(position(), std::make_pair(int(PageFaktury), 2));

    // A new visit drops the visits that "Wstecz" had passed: nothing lies ahead.
    clickTool("btnMainBack");
    // One step back has returned to sub-tab 0, with 2 and 4 ahead. Opening 8 replaces both, so
    // Next has nowhere to go and stays on 8, and Back returns to 0 rather than to 2.
    showSubTab(8);
    clickTool("btnMainNext");
    EXPECT_EQ(position(), std::make_pair(int(PageFaktury), 8));
    clickTool("btnMainBack");
    EXPECT_EQ(position(), std::make_pair(int(PageFaktury), 0));
}
