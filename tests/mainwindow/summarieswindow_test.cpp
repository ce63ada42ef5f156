/*
 * Issues bills and adds master data in a started window, opens summaries, a chart and envelopes as
 * a user would, and checks the pages prepared for them. The fixture gives the report host and the
 * envelope form callbacks that catch those pages in its own fields. A test therefore presses a
 * button, checks how many previews there are by now, and reads single report items by name from
 * the newest pages. Modal windows are worked from a timer queued before they open, because opening
 * one holds up the test until it is closed.
 */
#include "issuingwindowfixture.h"
#include "../printing/itemtexts.h"

#include <mainwindow/ui/masterregisterpage.h>
#include <printing/reportoutput.h>
#include <printing/ui/tformenvelope.h>
#include <printing/ui/tformenvelopef.h>
#include <registers/gridselection.h>
#include <registers/registerstore.h>
#include <registers/ui/registergrid.h>

#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>

#include <functional>

namespace {

// The summaries, the chart and the envelopes reached from a started main
// window with the mouse and the keyboard.
class SummariesWindowTest : public IssuingWindowTest
{
protected:
    // Both callbacks capture the fixture and write into its fields, so they may run only while it
    // lives.
    void SetUp() override
    {
        // Cleared before the base set-up and again after the base tear-down, so that a filter one
        // test sets through sortGetConfig does not decide what the next one lists.
        sortReset();
        IssuingWindowTest::SetUp();
        // Pages are appended, so a test sees how many previews were made and in which order. The
        // title is only collected here and judged in TearDown.
        host.setPreviewer([this](const PreparedPages &pages, const QString &,
                                 const QString &title) {
            previewed.push_back(pages);
            titles.append(title);
        });
        // A static hook, not tied to one dialog. Each output replaces the envelopes of the one
        // before, unlike the previews, which pile up.
        TFormEnvelope::setOutput([this](const PreparedPages &pages, const Envelope::Data &,
                                        int mode) {
            envelopes = pages;
            envelopeMode = mode;
        });
    }
    void TearDown() override
    {
        // Every preview is titled for a reader, never by its template.
        static const QStringList templates = {
                QStringLiteral("ZFaktur"), QStringLiteral("ZFakturZak"),
                QStringLiteral("ZKontrahent"), QStringLiteral("ZDluznicy"),
                QStringLiteral("ZTowar"), QStringLiteral("ZSprzedawca"), QStringLiteral("ZKasa"),
                QStringLiteral("ZMagazyn"), QStringLiteral("Wykres")};
        // Done here so that every test of the fixture has the titles of its previews checked
        // without asking for it.
        for (const QString &title : titles) {
            EXPECT_FALSE(title.isEmpty());
            EXPECT_FALSE(templates.contains(title)) << title.toStdString();
        }
        // The static hook would outlast the fixture its lambda points to, and the next envelope
        // output would write into a destroyed object.
        TFormEnvelope::setOutput({});
        IssuingWindowTest::TearDown();
        sortReset();
    }
    // The values are bound to the question marks in their order. A failed ASSERT leaves only this
    // helper, not the test that called it.
    void exec(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query(data.module()->mainDatabase());
        query.prepare(sql);
        for (const QVariant &v : values)
            query.addBindValue(v);
        ASSERT_TRUE(query.exec()) << sql.toStdString();
    }
    // A bill of one line of the amount, issued to the buyer through the issuing
    // tab on the given day: the date set in its field, the line added, "Zapisz".
    void bill(const QDate &date, const char *amount,
              const QString &buyer = QStringLiteral("ACME"))
    {
        showPage(PageWystaw);
        find<QDateEdit>("dtWystawDataWystawienia")->setDate(date);
        // The field alone is not enough: the issuing tab's header must have taken the date, since
        // the date filter and the chart's totals are checked against it.
        ASSERT_EQ(form->issuingTab()->header().issueDate, date);
        // Qt sends textActivated only for a user's choice, not for a text set from code, so the
        // signal is emitted by hand.
        emit find<QComboBox>("cbbWystawNabywca")->textActivated(buyer);
        addLine(QStringLiteral("Usługa"), "1", amount);
        press("btnZapisz");
    }
    // The company is the ident with " S.A." added, so BETA becomes "BETA S.A."; postal code and
    // town are the same for each buyer. The address field after the street stays empty, so a house
    // number goes into the street text, as in "Długa 7".
    void addBuyer(const QString &ident, const QString &street)
    {
        Purchaser *purchaser = new Purchaser(
            ident, QString(),
            Address(street, QString(), QString(), QStringLiteral("30-001"),
                    QStringLiteral("Kraków"), QStringLiteral("Polska"), QStringLiteral("PL")),
            IdentityCard(), QString(), ident + QStringLiteral(" S.A."), QString(), QString(),
            QString(), QString(), QString(), QString(), 0, QString(), QString(), QString(),
            QString(), QString(), QString(), QString(), QString(), QString(), QString(),
            QString(), QString(), QString(), QString(), QString());
        ASSERT_TRUE(purchaser->insert());
        purchaser->release();
    }
    // A click on the tab already shown changes no page, so a page is entered anew only by way of
    // another one.
    void showPage(int index)
    {
        QTabBar *bar = form->mainPages()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        ASSERT_EQ(form->mainPages()->currentIndex(), index);
    }
    void showSubTab(int index)
    {
        auto *tabs = find<QTabWidget>("ZakladkiArchiwum");
        QTabBar *bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        ASSERT_EQ(tabs->currentIndex(), index);
    }
    // The button pressed from the keyboard: focus, then the space bar.
    static void pressKey(QAbstractButton *button)
    {
        // The key event goes straight to the button, wherever it is, so this check makes sure that
        // a user could have reached it too.
        ASSERT_TRUE(button->isVisible());
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Space);
    }
    // Runs step on the modal window the action opens; the window must be
    // closed by the step (or it is closed after).
    void withDialog(const std::function<void()> &action,
                    const std::function<void(TFormEnvelopeF *)> &step)
    {
        // The timer is queued before the action because a modal window runs its own event loop
        // inside the action: the step runs in that loop, and the action returns once the window is
        // closed.
        bool ran = false;
        QTimer::singleShot(0, [&] {
            ran = true;
            auto *dialog = dynamic_cast<TFormEnvelopeF *>(QApplication::activeModalWidget());
            EXPECT_NE(dialog, nullptr);
            if (dialog)
                step(dialog);
            // A step may leave its window open, by design or because an ASSERT cut it short;
            // without this close the action would not return.
            if (QWidget *left = QApplication::activeModalWidget())
                left->close();
        });
        action();
        // If no window held up the action, the timer is still waiting. It has to fire now, while
        // the locals it refers to exist; with no dialog to find, its EXPECT fails.
        if (!ran)
            QCoreApplication::processEvents();
        ASSERT_TRUE(ran);
    }
    QStringList column(const PreparedPages &pages, const char *item) const
    {
        return itemTexts(pages, QLatin1String(item));
    }
    static void choose(QComboBox *combo, const QString &text)
    {
        // The position found is also the number of Down presses: an entry at index 2 takes Home
        // and two Downs. A text that is not listed gives -1 and stops here.
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setFocus();
        // Keyboard selection: Home, then Down to the item; activation follows.
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
        ASSERT_EQ(combo->currentIndex(), index);
    }

    // The previews of the running test, oldest first; back() is the one just made.
    std::vector<PreparedPages> previewed;
    QStringList titles;
    // The latest output only, with one page for each envelope.
    PreparedPages envelopes;
    // Stays -1 until an output arrives; btnPodglad gives 0 and btnDruk gives 1.
    int envelopeMode = -1;
};

TEST_F(SummariesWindowTest, TheBasicRegistersSummaryAndChartFollowItsFilter)
{
    // One bill in 2016 and two in January 2017: 50 + 100 + 200,5 is the 350,50 of the unfiltered
    // summary, and the different years let the chart's totals be told apart.
    bill(QDate(2016, 6, 1), "50");
    bill(QDate(2017, 1, 5), "100");
    bill(QDate(2017, 1, 6), "200,5");
    showPage(PageFaktury);
    showSubTab(0);
    QPushButton *summary = find<QPushButton>("btnZestawienieFaktur");
    QPushButton *chart = find<QPushButton>("btnWykresy");
    // "Zestawienie" heads the actions beside the register, "Wykresy" follows it.
    ASSERT_LT(summary->y(), chart->y());

    QTest::mouseClick(summary, Qt::LeftButton);
    ASSERT_EQ(previewed.size(), 1u);
    EXPECT_EQ(column(previewed.back(), "mNumer").size(), 3);
    EXPECT_EQ(column(previewed.back(), "sRazemBrutto"), QStringList{QStringLiteral("350,50 zł")});

    // A reference, so the assignments below change the stored settings of the first register and
    // not a copy. The range takes in the dates of all three bills.
    sortConfig &filter = sortGetConfig(0);
    filter.filterOn = true;
    filter.dateFrom = QDate(2016, 1, 1);
    filter.dateTo = QDate(2017, 12, 31);
    pressKey(summary);
    ASSERT_EQ(previewed.size(), 2u);
    // The edition's title.
    EXPECT_TRUE(reportTextDump(previewed.back()).contains(QStringLiteral("|Zestawienie rachunków|")));

    pressKey(chart);
    ASSERT_EQ(previewed.size(), 3u);
    ASSERT_EQ(previewed.back().size(), 2u);
    // The bill of 2016 stands alone with 50,00; the two of January 2017 add up to 100 + 200,5 =
    // 300,50.
    EXPECT_EQ(column(previewed.back(), "mSuma"),
              (QStringList{QStringLiteral("50,00 zł"), QStringLiteral("300,50 zł")}));

    // The purchase register has its own summary beside its grid.
    exec(QStringLiteral("INSERT INTO ZAKUPOWE (NR_FAKTURY, ZAMOWIENIE, ID_SPRZEDAWCY, "
                        "ID_KONTRAHENTA, RODZAJ, NETTO, WARTOSCVAT, BRUTTO, DATA_WYST, DATA_SP, "
                        "DATA_PL, POZOSTALO, ZAPLACONA, WALUTA, KURS) VALUES "
                        "('Z/1', 'FV 77/2017', 'FIRMA', 'ACME', 11, 100, 23, 123, '2017-05-02', "
                        "'2017-05-02', '2017-05-16', 123, 1, 'PLN', 1)"));
    // The purchase came in by SQL, behind the window's back. Leaving the registers page and coming
    // back enters it anew; a click on its tab alone would change nothing.
    showPage(PageWystaw);
    showPage(PageFaktury);
    showSubTab(3);
    QTest::mouseClick(find<QPushButton>("btnZestawienieZakupow"), Qt::LeftButton);
    ASSERT_EQ(previewed.size(), 4u);
    EXPECT_EQ(column(previewed.back(), "mNumer"), QStringList{QStringLiteral("Z/1")});
}

TEST_F(SummariesWindowTest, TheMasterDataPagesPreviewTheirSummaries)
{
    // BETA is in the group but has no bill, ACME has the bill but is in no group, so the one name
    // in a list below shows which rule picked it.
    addBuyer(QStringLiteral("BETA"), QStringLiteral("Długa"));
    exec(QStringLiteral("INSERT INTO GRUPYK (IDENT) VALUES ('Hurt')"));
    exec(QStringLiteral("INSERT INTO GRUPY_KONTR (ID_GRUPY, ID_KONTRAHENTA) VALUES ('Hurt', 'BETA')"));
    bill(QDate(2017, 1, 5), "100");
    // Touches every stored bill, here just the one of ACME, which the btnDluznicy summary has to
    // list.
    exec(QStringLiteral("UPDATE FAKTURY SET ZAPLACONA = 1"));
    exec(QStringLiteral("INSERT INTO TOWARY (IDENT, IDENT2, NAZWA, JM, NETTO, VAT, BRUTTO, MAGAZYN) "
                        "VALUES ('T1', 'T1', 'Wiertarka', 'szt', 100, '23', 123, 3)"));
    // The group filter lists the groups there are at start.
    openWindow(1);

    showPage(PageNabywcy);
    QPushButton *buyers = find<QPushButton>("pnZestawienieKontrahentow");
    QTest::mouseClick(buyers, Qt::LeftButton);
    ASSERT_EQ(previewed.size(), 1u);
    EXPECT_EQ(column(previewed.back(), "mIdent"),
              (QStringList{QStringLiteral("ACME"), QStringLiteral("BETA")}));
    // The group of the page's filter.
    QComboBox *filter = nullptr;
    // The filter is recognised by what it holds: a combo that cannot be edited and lists the group
    // inserted above.
    for (QComboBox *combo : form->mainPages()->widget(PageNabywcy)->findChildren<QComboBox *>()) {
        if (!combo->isEditable() && combo->findText(QStringLiteral("Hurt")) >= 0)
            filter = combo;
    }
    ASSERT_NE(filter, nullptr);
    choose(filter, QStringLiteral("Hurt"));
    pressKey(buyers);
    ASSERT_EQ(previewed.size(), 2u);
    EXPECT_EQ(column(previewed.back(), "mIdent"), QStringList{QStringLiteral("BETA")});
    // The page's filter still stands on "Hurt", where ACME does not belong, so this list is shown
    // not to follow the group.
    pressKey(find<QPushButton>("btnDluznicy"));
    ASSERT_EQ(previewed.size(), 3u);
    EXPECT_EQ(column(previewed.back(), "mIdent"), QStringList{QStringLiteral("ACME")});
    // The groups window lists the group it shows.
    bool listed = false;
    // Same order as in withDialog, which cannot serve here because it accepts only a
    // TFormEnvelopeF.
    QTimer::singleShot(0, [&] {
        QWidget *groups = QApplication::activeModalWidget();
        ASSERT_NE(groups, nullptr);
        auto *combo = groups->findChild<QComboBox *>();
        combo->setCurrentIndex(combo->findText(QStringLiteral("Hurt")));
        for (QPushButton *button : groups->findChildren<QPushButton *>()) {
            if (button->text() == QLatin1String("Zestawienie"))
                QTest::mouseClick(button, Qt::LeftButton);
        }
        listed = true;
        groups->close();
    });
    auto *purchasers =
        form->mainPages()->widget(PageNabywcy)->findChild<MasterRegisterPage *>();
    ASSERT_NE(purchasers, nullptr);
    QTest::mouseClick(purchasers->btnGroups, Qt::LeftButton);
    // An ASSERT failing inside the timer's lambda ends only the lambda; the flag carries that
    // failure out to the test.
    ASSERT_TRUE(listed);
    ASSERT_EQ(previewed.size(), 4u);
    EXPECT_EQ(column(previewed.back(), "mIdent"), QStringList{QStringLiteral("BETA")});
    // Takes the groups window's preview off again, so the count is back at three and the sellers'
    // summary makes it four.
    previewed.pop_back();

    showPage(PageSprzedawcy);
    QTest::mouseClick(find<QPushButton>("btnZestawienie"), Qt::LeftButton);
    ASSERT_EQ(previewed.size(), 4u);
    EXPECT_EQ(column(previewed.back(), "mIdent"), QStringList{QStringLiteral("FIRMA")});

    showPage(PageTowary);
    QTest::mouseClick(find<QPushButton>("pnZestawienieTowarow"), Qt::LeftButton);
    ASSERT_EQ(previewed.size(), 5u);
    // Bills have no VAT: the price is the value.
    const QString goods = reportTextDump(previewed.back());
    // The bars around the words make the search match a whole text of the dump, not a part of a
    // longer one.
    EXPECT_TRUE(goods.contains(QStringLiteral("|Wartość|"))) << goods.toStdString();
    EXPECT_FALSE(goods.contains(QStringLiteral("|Cena netto|")));
}

TEST_F(SummariesWindowTest, EnvelopesForAGroupOfThreeAndForSelectedDocuments)
{
    addBuyer(QStringLiteral("BETA"), QStringLiteral("Długa 7"));
    addBuyer(QStringLiteral("GAMMA"), QString());
    exec(QStringLiteral("INSERT INTO GRUPYK (IDENT) VALUES ('Trzej')"));
    for (const char *member : {"ACME", "BETA", "GAMMA"})
        exec(QStringLiteral("INSERT INTO GRUPY_KONTR (ID_GRUPY, ID_KONTRAHENTA) VALUES ('Trzej', ?)"),
             {QString::fromLatin1(member)});

    // On the issuing tab the toolbar button opens the dialog for its parties.
    auto *toolbarButton = find<QToolButton>("btnMainKoperty");
    ASSERT_TRUE(toolbarButton->isEnabled());
    withDialog([&] { QTest::mouseClick(toolbarButton, Qt::LeftButton); },
               [&](TFormEnvelopeF *dialog) {
                   EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Drukowanie kopert"));
                   EXPECT_TRUE(dialog->pnlWybor->isVisible());
                   EXPECT_TRUE(dialog->rbC6->isChecked());
                   EXPECT_EQ(dialog->cbbNadawca->currentText(), QStringLiteral("FIRMA"));
                   choose(dialog->cbbGrupy, QStringLiteral("Trzej"));
                   EXPECT_EQ(dialog->cbbOdbiorca->itemText(1), QStringLiteral("-- wszyscy --"));
                   choose(dialog->cbbOdbiorca, QStringLiteral("-- wszyscy --"));
                   QTest::mouseClick(dialog->rbDL, Qt::LeftButton);
                   // The tick brings the country onto the envelope, the "Polska" that ends GAMMA's
                   // address below.
                   QTest::mouseClick(dialog->chkKraj, Qt::LeftButton);
                   QTest::mouseClick(dialog->btnPodglad, Qt::LeftButton);
                   EXPECT_EQ(envelopeMode, 0);
                   // Ends the step before entries 0 to 2 are read from a list that is too short;
                   // withDialog still closes the dialog.
                   ASSERT_EQ(envelopes.size(), 3u);
                   const QStringList recipients = column(envelopes, "mOdbiorca");
                   EXPECT_TRUE(recipients.at(0).startsWith(QStringLiteral("ACME Sp. z o.o.")));
                   EXPECT_TRUE(recipients.at(1).startsWith(QStringLiteral("BETA S.A.")));
                   // No person's name: no blank line below the company; a buyer
                   // without a street has the town as its street line.
                   EXPECT_EQ(recipients.at(2),
                             QStringLiteral("GAMMA S.A.\nKraków\n30-001 Kraków\nPolska"));
                   for (const QString &sender : column(envelopes, "mNadawca"))
                       EXPECT_EQ(sender, column(envelopes, "mNadawca").first());
                   // Left by btnAnuluj, yet the options chosen must be found in the settings
                   // afterwards.
                   pressKey(dialog->btnAnuluj);
               });
    // The options are kept for the next time.
    EXPECT_TRUE(ini->getBool(QStringLiteral("Koperty"), QStringLiteral("Kraj"), false));
    // The default passed is the opposite of the value expected, here and above, so a key that was
    // never written fails the check.
    EXPECT_FALSE(ini->getBool(QStringLiteral("Koperty"), QStringLiteral("Logo"), true));

    // On the basic register the documents selected there get one envelope each.
    bill(QDate(2017, 1, 5), "100", QStringLiteral("BETA"));
    bill(QDate(2017, 1, 6), "100", QStringLiteral("ACME"));
    showPage(PageFaktury);
    showSubTab(0);
    auto *grid = find<RegisterGrid>("dbgrdFaktury0");
    ASSERT_EQ(grid->model()->rowCount(), 2);
    // Two rows selected in the grid make the dialog drop its choice of parties and show the count
    // 2 instead.
    grid->selection().select(0);
    grid->selection().select(1);
    withDialog([&] { QTest::mouseClick(toolbarButton, Qt::LeftButton); },
               [&](TFormEnvelopeF *dialog) {
                   EXPECT_FALSE(dialog->pnlWybor->isVisible());
                   // Not ticked in this dialog: it comes from the settings kept by the first one.
                   EXPECT_TRUE(dialog->chkKraj->isChecked());
                   EXPECT_EQ(dialog->printedEnvelopesInfo->text(),
                             QStringLiteral("Liczba wybranych kopert: 2"));
                   pressKey(dialog->btnDruk);
                   EXPECT_EQ(envelopeMode, 1);
                   EXPECT_EQ(envelopes.size(), 2u);
                   // Printing again prints the same envelopes.
                   QTest::mouseClick(dialog->btnDruk, Qt::LeftButton);
                   // Each output replaces the last, so two means the same pair again and not two
                   // added to the earlier two.
                   EXPECT_EQ(envelopes.size(), 2u);
               });
    // The register's pop-up has the same item.
    auto *item = form->findChild<QAction *>(QStringLiteral("printEnvelopes1"));
    // Only the item's presence and text are checked; it is not triggered.
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Drukuj koperty"));
}

} // namespace
