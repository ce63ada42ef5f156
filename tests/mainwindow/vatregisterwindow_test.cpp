/*
 * Drives the VAT sales and purchase registers the way a user does, from the button on the
 * registers page to the generated report. Documents are written straight into the database with
 * SQL, and the fixture's withWindow() passes the opened dialog to a callback that operates it.
 * Generated pages go to a previewer that stores them in previewed, where tests read the printed
 * items by name. That list grows during a test, so its size tells how many reports have been made
 * so far. The chosen period is checked through the ini file after a dialog has closed.
 */
#include "registerpagefixture.h"
#include "../printing/itemtexts.h"

#include <auxdocs/ui/tformrejestr.h>
#include <printing/reportoutput.h>

#include <QLabel>

namespace {

// The VAT registers reached from a started main window of the invoicing
// edition with the mouse and the keyboard.
class VatRegisterWindowTest : public RegisterPageTest
{
protected:
    // The base set-up runs first, and the previewer is put in place before a test can generate a
    // report.
    void SetUp() override
    {
        RegisterPageTest::SetUp();
        host.setPreviewer([this](const PreparedPages &pages, const QString &, const QString &) {
            // Stores a copy, because the pages arrive by reference and are read after the callback
            // has returned.
            previewed.push_back(pages);
        });
    }
    // Binds the values by position, so their order must match the question marks. A failed
    // statement is reported with its SQL text.
    void run(const QString &sql, const QVariantList &values)
    {
        QSqlQuery query(data.module()->mainDatabase());
        query.prepare(sql);
        for (const QVariant &v : values)
            query.addBindValue(v);
        ASSERT_TRUE(query.exec()) << sql.toStdString();
    }
    // A net-based PLN document of FIRMA with one line at 23 %.
    void document(const char *table, const char *linesTable, const QString &number,
                  const QDate &date, const QString &party, double net)
    {
        // net * 23 is the tax in hundredths, rounded to a whole number before the division: a net
        // of 50 gives 1150 and so 11.50, and the gross becomes 61.50.
        const double vat = qRound(net * 23) / 100.0;
        // A table name cannot be bound as a value, so it is put in with arg(). The same date
        // serves for all three date columns, and the document is entered as paid with nothing
        // outstanding.
        run(QStringLiteral("INSERT INTO %1 (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, RODZAJ, "
                            "NETTO, WARTOSCVAT, BRUTTO, DATA_WYST, DATA_SP, DATA_PL, POZOSTALO, "
                            "ZAPLACONA, WALUTA, KURS, LICZOD) VALUES (?, 'FIRMA', ?, 1, ?, ?, ?, "
                            "?, ?, ?, 0, 1, 'PLN', 1, 'netto')")
                     .arg(QLatin1String(table)),
             {number, party, net, vat, net + vat, date, date, date});
        // The single line repeats the totals of the header, and it belongs to the document through
        // the same number.
        run(QStringLiteral("INSERT INTO %1 (NR_FAKTURY, LP, NAZWA, ILOSC, VAT, NETTO, KWOTAVAT, "
                            "BRUTTO) VALUES (?, 1, 'Usługa', 1, '23', ?, ?, ?)")
                     .arg(QLatin1String(linesTable)),
             {number, net, vat, net + vat});
    }
    // Space acts on the widget in focus as a user would use it, so the button has to take the
    // focus first.
    static void pressKey(QAbstractButton *button)
    {
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Space);
    }
    // Keyboard selection in a combo without an edit line: Home, then Down.
    static void choose(QComboBox *combo, int index)
    {
        combo->setFocus(Qt::TabFocusReason);
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
        // Catches a list shorter than expected, where Down would stop at the last entry.
        ASSERT_EQ(combo->currentIndex(), index);
    }
    // Sales and purchases share this one key. The -1 stands for a missing value and cannot be
    // mistaken for index 0, the first entry.
    int storedPeriod()
    {
        return ini->getInt(QStringLiteral("Register"), QStringLiteral("Period"), -1);
    }

    std::vector<PreparedPages> previewed;
};

} // namespace

// The button exists in this edition too but is hidden, so it is looked up and its visibility
// checked.
TEST_F(VatRegisterWindowTest, TheBillsEditionHasNoSalesRegisterButton)
{
    showPage(PageFaktury);
    showSubTab(0);
    EXPECT_FALSE(find<QPushButton>("btnRejestr")->isVisible());
    EXPECT_TRUE(find<QPushButton>("btnZestawienieFaktur")->isVisible());
}

TEST_F(VatRegisterWindowTest, BothRegistersAreReachedFromTheirRegistersPages)
{
    openWindow(0);
    // The id BETA links the documents to this buyer, while the name "BETA S.A." is what the
    // purchase register has to print.
    Purchaser *other = new Purchaser(
        QStringLiteral("BETA"), QString(),
        Address(QStringLiteral("Długa"), QStringLiteral("1"), QString(), QStringLiteral("30-001"),
                QStringLiteral("Kraków"), QStringLiteral("Polska"), QStringLiteral("PL")),
        IdentityCard(), QString(), QStringLiteral("BETA S.A."), QString(), QString(), QString(),
        QString(), QString(), QString(), 0, QString(), QString(), QString(), QString(),
        QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(),
        QString(), QString(), QString());
    ASSERT_TRUE(other->insert());
    // Gives up the object after the insert; the stored row is what the registers use.
    other->release();
    // 10/2017 is entered before 9/2017 and bears the same date. The expected order 9, 10, 11
    // therefore comes neither from the order of entry nor from comparing the numbers as text,
    // which would put "10" before "9".
    document("FAKTURY", "WYST_POZYCJE", QStringLiteral("10/2017"), QDate(2017, 3, 6),
             QStringLiteral("ACME"), 100);
    document("FAKTURY", "WYST_POZYCJE", QStringLiteral("9/2017"), QDate(2017, 3, 6),
             QStringLiteral("BETA"), 200);
    document("FAKTURY", "WYST_POZYCJE", QStringLiteral("11/2017"), QDate(2017, 3, 7),
             QStringLiteral("ACME"), 300);
    document("ZAKUPOWE", "POZYCJE_ZAK", QStringLiteral("Z/1/2017"), QDate(2017, 3, 8),
             QStringLiteral("BETA"), 50);

    showPage(PageFaktury);
    showSubTab(0);
    QPushButton *summary = find<QPushButton>("btnZestawienieFaktur");
    QPushButton *sales = find<QPushButton>("btnRejestr");
    QPushButton *chart = find<QPushButton>("btnWykresy");
    ASSERT_TRUE(sales->isVisible());
    EXPECT_EQ(sales->text(), QStringLiteral("Rejestr sprzedaży"));
    // "Zestawienie", "Rejestr sprzedaży", "Wykresy", top to bottom.
    EXPECT_LT(summary->y(), sales->y());
    EXPECT_LT(sales->y(), chart->y());

    // A failed assertion in the callback leaves just the callback; the lines after withWindow()
    // still run.
    withWindow<TFormRejestr>(sales, [&](TFormRejestr *w) {
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Rejestr sprzedaży"));
        EXPECT_EQ(w->lblFirma->text(), QStringLiteral("Sprzedawca"));
        EXPECT_EQ(w->lblKontrahent->text(), QStringLiteral("Nabywca"));
        // Every period at first, the default seller, every buyer.
        EXPECT_EQ(w->cbbOkres->currentText(), QStringLiteral("Wszystkie"));
        EXPECT_EQ(w->cbbFirma->currentText(), QStringLiteral("FIRMA"));
        EXPECT_EQ(w->cbbKontrahent->currentText(), QString());
        QTest::mouseClick(w->btnGeneruj, Qt::LeftButton);
        ASSERT_EQ(previewed.size(), 1u);
        EXPECT_EQ(itemTexts(previewed.back(), QStringLiteral("mNumer")),
                  (QStringList{QStringLiteral("9/2017"), QStringLiteral("10/2017"),
                               QStringLiteral("11/2017")}));
        // 100 + 200 + 300 of the three sales; the purchase of 50 must not be included.
        EXPECT_EQ(itemTexts(previewed.back(), QStringLiteral("sRazemNetto23")),
                  QStringList{QStringLiteral("600,00")});
        // The window stays open for another register: one buyer, typed.
        EXPECT_TRUE(w->isVisible());
        w->cbbKontrahent->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(w->cbbKontrahent, QStringLiteral("ACME"));
        pressKey(w->btnGeneruj);
        ASSERT_EQ(previewed.size(), 2u);
        // The BETA document 9/2017 drops out, and the two of ACME keep their order.
        EXPECT_EQ(itemTexts(previewed.back(), QStringLiteral("mNumer")),
                  (QStringList{QStringLiteral("10/2017"), QStringLiteral("11/2017")}));
        // Moving the to-date before the from-date takes the from-date along.
        w->dtpDo->setFocus(Qt::TabFocusReason);
        // Read beforehand, because the from-date itself moves during the key presses.
        const QDate from = w->dtpOd->date();
        for (int i = 0; i < 30; ++i)
            QTest::keyClick(w->dtpDo, Qt::Key_Down);
        EXPECT_LT(w->dtpDo->date(), from);
        EXPECT_EQ(w->dtpOd->date(), w->dtpDo->date());
        // "Poprzedni rok", then Escape keeps the preset.
        choose(w->cbbOkres, 9);
        EXPECT_EQ(w->dtpOd->date().month(), 1);
        EXPECT_EQ(w->dtpOd->date().day(), 1);
        // The year is taken from the from-date and not written out, so the check holds whatever
        // the current date is.
        EXPECT_EQ(w->dtpDo->date(), QDate(w->dtpOd->date().year(), 12, 31));
        QTest::keyClick(w->dtpOd, Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
    });
    // Escape stores the period although no report was generated for it.
    EXPECT_EQ(storedPeriod(), 9);

    // The preset comes back; leaving by the frame keeps nothing new.
    withWindow<TFormRejestr>([&] { pressKey(sales); }, [&](TFormRejestr *w) {
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->cbbOkres->currentText(), QStringLiteral("Poprzedni rok"));
        // A different entry is needed here: with 9 chosen again, a wrongly stored value would go
        // unnoticed.
        choose(w->cbbOkres, 3);
        w->close();
    });
    EXPECT_EQ(storedPeriod(), 9);

    // The purchase register is beside the purchase documents.
    showPage(PageWystaw);
    showPage(PageFaktury);
    // The purchase documents are on sub-tab 3, the sales documents on sub-tab 0.
    showSubTab(3);
    QPushButton *purchases = find<QPushButton>("btnRejestrZakopow");
    ASSERT_TRUE(purchases->isVisible());
    EXPECT_EQ(purchases->text(), QStringLiteral("Rejestr zakupów"));
    EXPECT_LT(find<QPushButton>("btnZestawienieZakupow")->y(), purchases->y());
    withWindow<TFormRejestr>(purchases, [&](TFormRejestr *w) {
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Rejestr zakupów"));
        // The two captions are swapped against the sales register, since the user's own firm is
        // the buyer here.
        EXPECT_EQ(w->lblFirma->text(), QStringLiteral("Nabywca"));
        EXPECT_EQ(w->lblKontrahent->text(), QStringLiteral("Sprzedawca"));
        // The period must take in 8 March 2017, the date of the purchase entered above.
        choose(w->cbbOkres, 10);
        QTest::mouseClick(w->btnGeneruj, Qt::LeftButton);
        // Two sales reports came before, so this is the third entry.
        ASSERT_EQ(previewed.size(), 3u);
        const QString dump = reportTextDump(previewed.back());
        EXPECT_TRUE(dump.contains(QStringLiteral("|Rejestr zakupów VAT|"))) << dump.toStdString();
        // None of the sales may appear, although they lie within the same three days.
        EXPECT_EQ(itemTexts(previewed.back(), QStringLiteral("mNumer")),
                  QStringList{QStringLiteral("Z/1/2017")});
        EXPECT_EQ(itemTexts(previewed.back(), QStringLiteral("mNazwa")),
                  QStringList{QStringLiteral("BETA S.A.")});
        QTest::mouseClick(w->btnAnuluj, Qt::LeftButton);
        EXPECT_FALSE(w->isVisible());
    });
    // Leaving with the cancel button after generating a report keeps the new period, unlike
    // close() in the second window, which left 9 in place.
    EXPECT_EQ(storedPeriod(), 10);
}
