#include "issuingwindowfixture.h"

#include <issuing/controller/issuingkindpanel.h>
#include <issuing/controller/issuingtabcontroller.h>
#include <registers/gridselection.h>
#include <registers/registermodel.h>
#include <registers/ui/registergrid.h>
#include <taxbook/economicevents.h>
#include <taxbook/ui/taxbookpage.h>

#include <QStandardItemModel>

namespace {

// The "Księga" page of the invoicing edition, driven through its widgets.
class TaxBookWindowTest : public IssuingWindowTest
{
protected:
    void SetUp() override
    {
        prepareData();
        VendorBuilder builder;
        builder.ident = QStringLiteral("INNA");
        Vendor *vendor = builder.build();
        ASSERT_TRUE(vendor->insert());
        vendor->release();
        setDefaultSalesEvent(QString());
        setDefaultPurchaseEvent(QString());
        openWindow(0);
        bookPage = form->findChild<TaxBookPage *>();
        ASSERT_NE(bookPage, nullptr);
        grid = find<RegisterGrid>("dbgrdPKPiR");
    }
    void TearDown() override
    {
        IssuingWindowTest::TearDown();
        setDefaultSalesEvent(QString());
        setDefaultPurchaseEvent(QString());
    }
    void click(const char *name) { QTest::mouseClick(find<QPushButton>(name), Qt::LeftButton); }
    void typeInto(const char *name, const QString &text)
    {
        QLineEdit *edit = find<QLineEdit>(name);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    // The amount as it reads after the user leaves the field with Tab.
    QString amountAfterTyping(const QString &text)
    {
        typeInto("edtAmountPKPiR", text);
        QTest::keyClick(find<QLineEdit>("edtAmountPKPiR"), Qt::Key_Tab);
        return shown("edtAmountPKPiR");
    }
    // Moves a closed combo box with the arrow keys until it shows text.
    void pickWithKeys(const char *name, const QString &text)
    {
        QComboBox *box = find<QComboBox>(name);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < box->count() && box->currentText() != text; ++i)
            QTest::keyClick(box, Qt::Key_Down);
        ASSERT_EQ(box->currentText(), text) << name;
    }
    // The grid of the events takes a new one typed into its editor.
    void addEventInGrid(const QString &name)
    {
        QTableView *events = find<QTableView>("dbgrdEconomicEvents");
        QTest::mouseClick(find<QToolButton>("btnAddEconomicEvent"), Qt::LeftButton);
        QLineEdit *editor = nullptr;
        for (QWidget *child : events->viewport()->findChildren<QWidget *>()) {
            if (child->isVisible() && qobject_cast<QLineEdit *>(child))
                editor = static_cast<QLineEdit *>(child);
        }
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, name);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    QStringList items(const char *name)
    {
        QStringList texts;
        QComboBox *box = find<QComboBox>(name);
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    }
    QStringList listedNumbers(const char *field)
    {
        QStringList numbers;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            numbers << grid->registerModel()->value(row, QLatin1String(field)).toString();
        return numbers;
    }
    int taxBookCounter()
    {
        Numeration scheme;
        return scheme.load(QStringLiteral("standard")) ? scheme.counter(CounterFamily::TaxBook)
                                                       : -1;
    }

    TaxBookPage *bookPage = nullptr;
    RegisterGrid *grid = nullptr;
};

TEST_F(TaxBookWindowTest, entriesAreAddedCorrectedListedPrintedAndRemovedFromTheTab)
{
    RecordingPresenter &boxes = env.presenter();
    QTabBar *bar = form->mainPages()->tabBar();
    ASSERT_TRUE(bar->isTabVisible(PageKsiega));
    EXPECT_EQ(bar->tabText(PageKsiega), QStringLiteral("Księga"));
    // The start reads no purchasers for the page; entering it does.
    auto *purchasers = find<QComboBox>("cbbPurchaserPKPiR");
    EXPECT_EQ(purchasers->count(), 0);
    showPage(PageKsiega);
    EXPECT_GE(purchasers->findText(QStringLiteral("ACME")), 0);

    // The entry form proposes the first tax-book number of the seller's scheme.
    EXPECT_EQ(find<QComboBox>("cbbVendorPKPiR")->currentText(), QStringLiteral("FIRMA"));
    EXPECT_EQ(shown("edtNumberPKPiR"), QStringLiteral("1/01/2017"));
    EXPECT_TRUE(listedNumbers("NR_KSIEGA").isEmpty());

    // Amounts are rewritten when the field is left.
    const std::pair<const char *, const char *> amounts[] = {
            {"12.5", "12,50"}, {"", "0,00"}, {"abc", "0,00"}, {"-1 234,567", "-1234,57"},
            {"987,645", "987,65"}, {"0,125", "0,13"}, {"-0,125", "-0,13"}, {"7", "7,00"}};
    for (const auto &[typed, expected] : amounts)
        EXPECT_EQ(amountAfterTyping(QLatin1String(typed)), QLatin1String(expected)) << typed;

    pickWithKeys("cbbPurchaserPKPiR", QStringLiteral("ACME"));
    typeInto("edtDocumentNumberPKPiR", QStringLiteral("LP/01"));
    QComboBox *event = find<QComboBox>("cbbEconomicEventPKPiR");
    event->setFocus();
    event->lineEdit()->selectAll();
    QTest::keyClicks(event, QStringLiteral("Paliwo"));
    pickWithKeys("cbbPkwiuKolumna", QStringLiteral("13"));
    const int counterBefore = taxBookCounter();
    click("btnSaveEntryPKPiR");
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(taxBookCounter(), counterBefore + 1);
    EXPECT_EQ(listedNumbers("NR_KSIEGA"), QStringList{QStringLiteral("1/01/2017")});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KSIEGA WHERE NR_KSIEGA = '1/01/2017' "
                                   "AND KWOTA = 7 AND KOL = '13' AND ZDARZENIE = 'Paliwo' "
                                   "AND ID_KONTRAHENTA = 'ACME' AND NR_DOKUMENTU = 'LP/01'")),
              1);

    // The form is ready for the next entry under the next number.
    EXPECT_EQ(shown("edtNumberPKPiR"), QStringLiteral("2/01/2017"));
    EXPECT_EQ(shown("edtAmountPKPiR"), QStringLiteral("0"));
    EXPECT_EQ(shown("edtDocumentNumberPKPiR"), QString());

    // A stored number typed again meets question 7: declined, nothing changes and the
    // form keeps what it shows.
    pickWithKeys("cbbPurchaserPKPiR", QStringLiteral("ACME"));
    typeInto("edtNumberPKPiR", QStringLiteral("1/01/2017"));
    boxes.queueAnswer(MessageAnswer::No);
    click("btnSaveEntryPKPiR");
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text,
              QStringLiteral("Wpis o podanym numerze już istnieje, czy chcesz zastąpić?"));
    EXPECT_EQ(taxBookCounter(), counterBefore + 1);
    EXPECT_EQ(shown("edtNumberPKPiR"), QStringLiteral("1/01/2017"));

    // "Nowy" proposes the next number; a second entry and a stored invoice of the day.
    click("btnNewEntryPKPiR");
    EXPECT_EQ(shown("edtNumberPKPiR"), QStringLiteral("2/01/2017"));
    EXPECT_EQ(shown("edtAmountPKPiR"), QStringLiteral("0"));
    pickWithKeys("cbbPurchaserPKPiR", QStringLiteral("ACME"));
    EXPECT_EQ(amountAfterTyping(QStringLiteral("987,645")), QStringLiteral("987,65"));
    click("btnSaveEntryPKPiR");
    EXPECT_EQ(taxBookCounter(), counterBefore + 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KSIEGA WHERE NR_KSIEGA = '2/01/2017' "
                                   "AND KWOTA = 987.65")),
              1);
    EXPECT_EQ(shown("edtNumberPKPiR"), QStringLiteral("3/01/2017"));
    QSqlQuery invoice(data.module()->mainDatabase());
    ASSERT_TRUE(invoice.exec(QStringLiteral(
            "INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, NETTO, DATA_WYST, "
            "KOL) VALUES ('9/01/2017', 'FIRMA', 'ACME', 100, '2017-01-31', '07')")));
    QTest::mouseClick(find<QToolButton>("btnRefreshPKPiR"), Qt::LeftButton);
    EXPECT_EQ(listedNumbers("NR_DOKUMENTU"),
              (QStringList{QStringLiteral("9/01/2017"), QStringLiteral("LP/01"), QString()}));

    // A double click loads an entry into the form for correction.
    const QRect first = grid->visualRect(grid->model()->index(1, 1));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_EQ(shown("edtNumberPKPiR"), QStringLiteral("1/01/2017"));
    EXPECT_EQ(shown("edtAmountPKPiR"), QStringLiteral("7,00"));
    EXPECT_EQ(shown("edtDocumentNumberPKPiR"), QStringLiteral("LP/01"));
    EXPECT_EQ(find<QComboBox>("cbbPkwiuKolumna")->currentText(), QStringLiteral("13"));

    // The filter: another seller lists nothing, the first one its rows again; dates
    // after the entries list nothing.
    pickWithKeys("cbbFiltrationVendorPKPiR", QStringLiteral("INNA"));
    EXPECT_EQ(grid->model()->rowCount(), 0);
    pickWithKeys("cbbFiltrationVendorPKPiR", QStringLiteral("FIRMA"));
    EXPECT_EQ(grid->model()->rowCount(), 3);
    QDateEdit *to = find<QDateEdit>("dtpEndingPKPiR");
    to->setFocus();
    to->setDate(QDate(2017, 1, 15));
    EXPECT_EQ(grid->model()->rowCount(), 0);
    // A from-date after the to-date is moved before it.
    QDateEdit *from = find<QDateEdit>("dtpBeginningPKPiR");
    from->setDate(QDate(2017, 1, 20));
    EXPECT_EQ(from->date(), QDate(2017, 1, 14));
    pickWithKeys("cbbFiltrationPeriodPKPiR", QStringLiteral("Bieżący miesiąc"));
    EXPECT_EQ(from->date(), QDate(2017, 1, 1));
    EXPECT_EQ(to->date(), QDate(2017, 1, 31));
    EXPECT_EQ(grid->model()->rowCount(), 3);

    // The printout of the seller's book.
    const int before = previews;
    click("btnPreviewPKPiR");
    EXPECT_EQ(previews, before + 1);

    // All three rows selected and Delete: the invoice stays with message 63 once.
    boxes.clear();
    clickRow(grid, 0);
    const QRect last = grid->visualRect(grid->model()->index(2, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, last.center());
    EXPECT_EQ(grid->selection().selectedCount(), 3);
    boxes.queueAnswer(MessageAnswer::Yes);
    QTest::keyClick(grid, Qt::Key_Delete);
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_EQ(boxes.last().text,
              QStringLiteral("Nie można usunąć dokumentu. Aby usunąć wybrany dokument proszę "
                             "przejść do zakładki \"Faktury\"."));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KSIEGA")), 0);
    EXPECT_EQ(listedNumbers("NR_DOKUMENTU"), QStringList{QStringLiteral("9/01/2017")});
}

TEST_F(TaxBookWindowTest, eventsTypedIntoTheGridReachTheThreeCombosInCaseBlindOrder)
{
    showPage(PageKsiega);
    QTableView *events = find<QTableView>("dbgrdEconomicEvents");
    for (const char *name : {"zakup paliwa", "Amortyzacja"})
        addEventInGrid(QLatin1String(name));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZDARZENIA WHERE IDENT IN "
                                   "('zakup paliwa', 'Amortyzacja')")),
              2);
    for (const char *combo : {"cbbDefaultSalesEconomicEvent", "cbbDefaultPurchaseEconomicEvent",
                              "cbbEconomicEventPKPiR"}) {
        const QStringList listed = items(combo);
        EXPECT_TRUE(listed.contains(QStringLiteral("zakup paliwa"))) << combo;
        QStringList sorted = listed;
        std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
            return a.toLower() < b.toLower();
        });
        EXPECT_EQ(listed, sorted) << combo;
        // Case-blind: the seeded lower-case "akup materiałów" comes before "Amortyzacja".
        EXPECT_LT(listed.indexOf(QStringLiteral("akup materiałów")),
                  listed.indexOf(QStringLiteral("Amortyzacja")))
                << combo;
    }
    // The refresh button reads the table again, an event stored elsewhere included.
    QSqlQuery other(data.module()->mainDatabase());
    ASSERT_TRUE(other.exec(QStringLiteral("INSERT INTO ZDARZENIA (IDENT) VALUES ('Czynsz')")));
    QTest::mouseClick(find<QToolButton>("btnRefreshEconomicEvents"), Qt::LeftButton);
    EXPECT_TRUE(items("cbbEconomicEventPKPiR").contains(QStringLiteral("Czynsz")));

    // The default for sales documents is chosen with the keyboard.
    pickWithKeys("cbbDefaultSalesEconomicEvent", QStringLiteral("Czynsz"));
    EXPECT_EQ(getDefaultSalesEvent(), QStringLiteral("Czynsz"));

    // Removing an event asks first.
    const QModelIndex row = events->model()->index(
            events->model()->match(events->model()->index(0, 0), Qt::DisplayRole,
                                   QStringLiteral("zakup paliwa"), 1, Qt::MatchExactly)
                    .value(0)
                    .row(),
            0);
    events->setCurrentIndex(row);
    env.presenter().queueAnswer(MessageAnswer::Yes);
    QTest::mouseClick(find<QToolButton>("btnRemoveEconomicEvent"), Qt::LeftButton);
    EXPECT_EQ(env.presenter().last().text,
              QStringLiteral("Czy na pewno usunąć wybraną pozycję?"));
    EXPECT_FALSE(items("cbbEconomicEventPKPiR").contains(QStringLiteral("zakup paliwa")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZDARZENIA WHERE IDENT = 'zakup paliwa'")),
              0);
}

TEST_F(TaxBookWindowTest, theDefaultEventsAndTheFilterOutliveARestart)
{
    showPage(PageKsiega);
    pickWithKeys("cbbDefaultPurchaseEconomicEvent", QStringLiteral("Lista płac"));
    pickWithKeys("cbbDefaultSalesEconomicEvent", QStringLiteral("Spłata kredytu bankowego"));
    pickWithKeys("cbbFiltrationVendorPKPiR", QStringLiteral("INNA"));
    form->close();
    EXPECT_EQ(ini->getString(QStringLiteral("PKWIU"), QStringLiteral("sDomysle2"), QString()),
              QStringLiteral("Lista płac"));
    setDefaultPurchaseEvent(QString());
    openWindow(0);
    EXPECT_EQ(getDefaultPurchaseEvent(), QStringLiteral("Lista płac"));
    // The issuing tab proposes the sales default for the invoice it starts with.
    EXPECT_EQ(find<QComboBox>("Zdarzenie")->currentText(),
              QStringLiteral("Spłata kredytu bankowego"));
    showPage(PageKsiega);
    EXPECT_EQ(find<QComboBox>("cbbFiltrationVendorPKPiR")->currentText(), QStringLiteral("INNA"));
    EXPECT_EQ(find<QComboBox>("cbbDefaultPurchaseEconomicEvent")->currentText(),
              QStringLiteral("Lista płac"));
}

TEST_F(TaxBookWindowTest, theIssuingTabOffersTheEventsOfTheBookAndKeepsTheDefault)
{
    showPage(PageKsiega);
    pickWithKeys("cbbDefaultSalesEconomicEvent", QStringLiteral("Lista płac"));
    showPage(PageWystaw);
    press("btnNowa");
    QComboBox *event = find<QComboBox>("Zdarzenie");
    ASSERT_TRUE(event->isVisible() && event->isEnabled());
    EXPECT_EQ(event->currentText(), QStringLiteral("Lista płac"));
    // Reaching the combo lists the stored events, the default still proposed.
    QTest::mouseClick(event->lineEdit(), Qt::LeftButton);
    QStringList listed = items("Zdarzenie");
    EXPECT_TRUE(listed.contains(QStringLiteral("Lista płac")));
    EXPECT_TRUE(listed.contains(QStringLiteral("akup materiałów")));
    EXPECT_FALSE(listed.contains(QStringLiteral("Oplata targowa")));
    EXPECT_EQ(event->currentText(), QStringLiteral("Lista płac"));

    // An event added on the book's page is offered once the user is back.
    showPage(PageKsiega);
    addEventInGrid(QStringLiteral("Oplata targowa"));
    showPage(PageWystaw);
    EXPECT_EQ(event->currentText(), QStringLiteral("Lista płac"));
    QTest::mouseClick(event->lineEdit(), Qt::LeftButton);
    listed = items("Zdarzenie");
    EXPECT_TRUE(listed.contains(QStringLiteral("Oplata targowa")));
    QStringList sorted = listed;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString &a, const QString &b) { return a.toLower() < b.toLower(); });
    EXPECT_EQ(listed, sorted);

    // The arrow keys pick it for the document.
    for (int i = 0; i < event->count(); ++i)
        QTest::keyClick(event->lineEdit(), Qt::Key_Up);
    for (int i = 0; i < event->count() && event->currentText() != QStringLiteral("Oplata targowa");
         ++i)
        QTest::keyClick(event->lineEdit(), Qt::Key_Down);
    EXPECT_EQ(event->currentText(), QStringLiteral("Oplata targowa"));
    EXPECT_EQ(form->issuingTab()->kindPanel().state().economicEvent,
              QStringLiteral("Oplata targowa"));
}

TEST_F(TaxBookWindowTest, theBillsEditionHasNoTaxBookTab)
{
    openWindow(1);
    EXPECT_FALSE(form->mainPages()->tabBar()->isTabVisible(PageKsiega));
}

} // namespace
