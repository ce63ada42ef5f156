/*
 * Checks how goods issues for stored invoices are filled, marked, titled, printed and saved, both
 * through the wydanie object and through its window. The fixture puts invoice rows in the test
 * database, and loading copies them into an in-memory row store that the item list works on. Ticks
 * are changed in that store and reach the database only when the records are updated or a PDF is
 * made. Because the item list, seller, buyer and signature are shared by the goods issues of one
 * test, the kind of document must be set on the item list before a goods issue is built or a
 * window opened.
 */
#include "auxdocsfixture.h"
#include "../printing/pdftext.h"
#include "../support/transactioncount.h"

#include <auxdocs/ui/tformwydanie.h>
#include <auxdocs/wydanie.h>
#include <documents/documentheader.h>
#include <documents/documentitemsdb.h>
#include <documents/documenttypes.h>
#include <documents/idocumentitems.h>
#include <documents/memoryrowstore.h>
#include <documents/signature.h>
#include <frame/inifile.h>
#include <frame/logging.h>
#include <frame/settings.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>
#include <platform/messagepresenter.h>

#include <QCheckBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace {

// Goods issues for stored invoices: a bill "1/01/2017" with three lines, the
// second issued already, and an advance invoice "Z 1/2017" with two.
class WydanieTest : public AuxDocsTest
{
protected:
    // The base fixture goes first because the inserts need its database. The seller and buyer are
    // loaded under the same identifiers that the advance invoice row carries.
    void SetUp() override
    {
        AuxDocsTest::SetUp();
        storeBill(QStringLiteral("1/01/2017"), 100);
        for (const auto &line : {std::tuple<int, const char *, int>{1, "Kubek", 0},
                                 {2, "Talerz", 1}, {3, "Miska", 0}})
            run(QStringLiteral("INSERT INTO WYST_POZYCJE (NR_FAKTURY, LP, NAZWA, ILOSC, VAT, JM, "
                               "NETTO_JEDN, NETTO, KWOTAVAT, BRUTTO, WYDANO) VALUES "
                               "('1/01/2017', ?, ?, 2, '23', 'szt.', 10, 20, 4.6, 24.6, ?)"),
                {std::get<0>(line), QLatin1String(std::get<1>(line)), std::get<2>(line)});
        run(QStringLiteral("INSERT INTO FAKTURY_ZAL (NR_F_ZAL, ID_SPRZEDAWCY, ID_KONTRAHENTA, "
                           "DATA_WYST, LICZOD, WALUTA) VALUES ('Z 1/2017', 'FIRMA', 'ACME', "
                           "'2017-01-05', 'brutto', 'PLN')"));
        for (int lp : {1, 2})
            run(QStringLiteral("INSERT INTO WYST_POZYCJE_ZAL (NR_F_ZAL, LP, NAZWA, ILOSC, VAT, "
                               "BRUTTO, WYDANO) VALUES ('Z 1/2017', ?, 'Rama', ?, '23', 30, 0)"),
                {lp, lp == 1 ? 3 : 0});
        seller->load(QStringLiteral("FIRMA"), false);
        buyer->load(QStringLiteral("ACME"), false);
    }
    // Values are bound by position, so their order must follow the question marks in the SQL. The
    // fatal assertion needs a function returning void, and it leaves only this helper: the calling
    // test carries on after a failed statement.
    void run(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query(data.module()->mainDatabase());
        query.prepare(sql);
        for (const QVariant &v : values)
            query.addBindValue(v);
        ASSERT_TRUE(query.exec()) << sql.toStdString();
    }
    // Sets the kind on the shared item list before construction, so a second call changes it for
    // goods issues built earlier too. The tests pass 0 for the bill and 6 for the advance invoice.
    // The result is built on raw pointers to the fixture's members and must not be used after
    // them.
    std::unique_ptr<wydanie> goodsIssue(const QString &number, int kind)
    {
        items->types().kind = qint16(kind);
        return std::make_unique<wydanie>(number, QDate(2017, 1, 3), QDate(2017, 1, 31),
                                         QString(), QStringLiteral("WZ"), 0, items.get(),
                                         seller.get(), buyer.get(), sign.get(), false, QString());
    }
    // Reads the row store and not the database, as "LP NAZWA WYDANO" in row order, so it shows
    // ticks that haven't been written yet.
    QStringList lines()
    {
        QStringList shown;
        for (int row = 0; row < store.rowCount(); ++row)
            shown.append(QStringLiteral("%1 %2 %3")
                             .arg(store.value(row, QStringLiteral("LP")).toInt())
                             .arg(store.value(row, QStringLiteral("NAZWA")).toString())
                             .arg(store.value(row, QStringLiteral("WYDANO")).toInt()));
        return shown;
    }
    int issued(const QString &sql) { return value(sql).toInt(); }

    // Declared before the item list, which is given its address: members are destroyed in reverse
    // order, so the store outlives the list.
    MemoryRowStore store{goodsIssueLineColumns()};
    std::unique_ptr<IdocumentItems> items = newDocumentItemsDB(&store, nullptr);
    // The deleter calls release() in place of delete, handing back the reference the test holds.
    // The buyer and the signature are held the same way.
    std::unique_ptr<Vendor, void (*)(Vendor *)> seller{new Vendor, [](Vendor *v) { v->release(); }};
    std::unique_ptr<Purchaser, void (*)(Purchaser *)> buyer{new Purchaser,
                                                            [](Purchaser *p) { p->release(); }};
    std::unique_ptr<signature, void (*)(signature *)> sign{new signature,
                                                           [](signature *s) { s->release(); }};
};

} // namespace

TEST_F(WydanieTest, InvoiceLinesLeftOpenAreOfferedTickedAndOnlyTickedOnesAreMarked)
{
    std::unique_ptr<wydanie> issue = goodsIssue(QStringLiteral("1/01/2017"), 0);
    EXPECT_TRUE(issue->loadInvoiceItems(false));
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("1 Kubek 1"), QStringLiteral("3 Miska 1")}));
    // With all lines nothing is left out.
    EXPECT_FALSE(issue->loadInvoiceItems(true));
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("1 Kubek 1"), QStringLiteral("2 Talerz 0"),
                                    QStringLiteral("3 Miska 1")}));
    // Row 2 counts from zero and is "Miska". After the update two lines are issued, "Miska" and
    // the earlier "Talerz": an unticked line that was issued before keeps its mark, while "Kubek"
    // stays at 0.
    issue->setAllIssued(false);
    store.setValue(2, QStringLiteral("WYDANO"), 1);
    issue->updateRecordsDB();
    EXPECT_EQ(issued(QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE WHERE WYDANO = 1")), 2);
    EXPECT_EQ(issued(QStringLiteral("SELECT WYDANO FROM WYST_POZYCJE WHERE LP = 1")), 0);

    // An invoice that is not stored has no lines.
    std::unique_ptr<wydanie> none = goodsIssue(QStringLiteral("9/01/2017"), 0);
    // The result is false as nothing was skipped. The store still held three rows from the other
    // goods issue, so a count of zero shows that loading clears it even when no line is found.
    EXPECT_FALSE(none->loadInvoiceItems(false));
    EXPECT_EQ(store.rowCount(), 0);
}

// Offering an invoice's lines for a goods issue only reads them: no transaction
// (each one a write to the disk at its end) for each line or value read.
TEST_F(WydanieTest, OfferingAnInvoicesLinesStartsNoTransactionPerLine)
{
    // Adds 17 lines to the fixture's three, enough for a transaction per line to stand out clearly
    // from the one that is tolerated.
    for (int lp = 4; lp <= 20; ++lp)
        run(QStringLiteral("INSERT INTO WYST_POZYCJE (NR_FAKTURY, LP, NAZWA, ILOSC, VAT, JM, "
                           "NETTO_JEDN, NETTO, KWOTAVAT, BRUTTO, WYDANO) VALUES "
                           "('1/01/2017', ?, 'Spodek', 3, '8', 'szt.', 1.5, 4.5, 0.36, 4.86, 0)"),
            {lp});
    std::unique_ptr<wydanie> issue = goodsIssue(QStringLiteral("1/01/2017"), 0);
    // Counting begins after the inserts and the construction, so only the loading is measured.
    const TransactionCount count(data.module()->mainDatabase());
    EXPECT_FALSE(issue->loadInvoiceItems(true));
    EXPECT_LE(count.sinceStart(), 1);
    // Fatal on a mismatch, because the checks below read row 19, the line with number 20.
    ASSERT_EQ(store.rowCount(), 20);
    EXPECT_EQ(store.value(19, QStringLiteral("NAZWA")).toString(), QStringLiteral("Spodek"));
    EXPECT_EQ(store.value(19, QStringLiteral("VAT")).toString(), QStringLiteral("8"));
    EXPECT_DOUBLE_EQ(store.value(19, QStringLiteral("NETTO_JEDN")).toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(store.value(19, QStringLiteral("KWOTAVAT")).toDouble(), 0.36);
    // The unit gross price isn't among the inserted columns. It comes from the line's gross value
    // and quantity: 4.86 / 3 = 1.62.
    EXPECT_DOUBLE_EQ(store.value(19, QStringLiteral("BRUTTO_JEDN")).toDouble(), 1.62);
    EXPECT_EQ(store.value(19, QStringLiteral("IDENT")).toString(), QStringLiteral("1/01/2017"));
}

TEST_F(WydanieTest, AdvanceInvoiceLinesAreReadAndMarkedInTheirOwnTable)
{
    items->setCalculationBasis(1);
    std::unique_ptr<wydanie> issue = goodsIssue(QStringLiteral("Z 1/2017"), 6);
    // Neither advance line is issued yet, so none is left out and the result is false.
    EXPECT_FALSE(issue->loadInvoiceItems(false));
    ASSERT_EQ(store.rowCount(), 2);
    EXPECT_EQ(store.value(0, QStringLiteral("IDENT")).toString(), QStringLiteral("Z 1/2017"));
    // A gross value of 30 for quantity 3 gives 10 per unit.
    EXPECT_DOUBLE_EQ(store.value(0, QStringLiteral("BRUTTO_JEDN")).toDouble(), 10);
    // No quantity: the unit gross price is the line's value.
    EXPECT_DOUBLE_EQ(store.value(1, QStringLiteral("BRUTTO_JEDN")).toDouble(), 30);
    // The ticks are left as loading set them, so both lines get marked. The bill's table must
    // still count one issued line, its own "Talerz", which shows that the update went to the
    // advance table alone.
    issue->updateRecordsDB();
    EXPECT_EQ(issued(QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE_ZAL WHERE WYDANO = 1 AND "
                                    "NR_F_ZAL = 'Z 1/2017'")),
              2);
    EXPECT_EQ(issued(QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE WHERE WYDANO = 1")), 1);
}

TEST_F(WydanieTest, FileNameAndTitleSettingsByEdition)
{
    // The number is 100 characters long, so with the prefix in front the name has to be cut to
    // reach the expected 100. The slashes turn into underscores.
    std::unique_ptr<wydanie> issue = goodsIssue(QString(QStringLiteral("1/01/2017/") + QString(90, 'x')), 0);
    const QString name = issue->fileName();
    EXPECT_EQ(name.size(), 100);
    EXPECT_TRUE(name.startsWith(QStringLiteral("Wydanie_towaru_1_01_2017_xxx"))) << name.toStdString();

    IniFile ini(env.path(QStringLiteral("Kortum.ini")), &getLogging());
    // With no title saved yet, the second argument picks the default: 1 gives the packing list
    // title, 0 the WZ one.
    issue->loadSettings(ini, 1);
    EXPECT_EQ(issue->getHeaderText(), QStringLiteral("SPECYFIKACJA TOWAROWA (PACKLIST)"));
    EXPECT_FALSE(issue->getPrintPrices());
    issue->loadSettings(ini, 0);
    EXPECT_EQ(issue->getHeaderText(), QStringLiteral("WZ (WYDANIE ZEWNĘTRZNE)"));
    issue->setHeaderText(QStringLiteral("Dokument zbiorczy"));
    issue->setPrintPrices(true);
    issue->saveSettings(ini);
    // A fresh object can know the title and the price setting only through the settings. It loads
    // with 1, whose default is the packing list title, so the saved title is seen to win over the
    // default.
    std::unique_ptr<wydanie> next = goodsIssue(QStringLiteral("1/01/2017"), 0);
    next->loadSettings(ini, 1);
    EXPECT_EQ(next->getHeaderText(), QStringLiteral("Dokument zbiorczy"));
    EXPECT_TRUE(next->getPrintPrices());
}

TEST_F(WydanieTest, WindowRemembersTheRemarkTickedOrNotAndAPdfMarksTheTickedLines)
{
    // This local settings store hides the fixture's row store of the same name. The item list
    // still works on the fixture's one.
    std::unique_ptr<ISettings, void (*)(ISettings *)> store(
        newSettings(env.path(QStringLiteral("settings.dat"))), [](ISettings *s) { s->release(); });
    IniFile ini(env.path(QStringLiteral("Kortum.ini")), &getLogging());
    // Set by hand, since the window is given the item list directly and goodsIssue() isn't called
    // here.
    items->types().kind = 0;
    {
        TFormWydanie window(nullptr, QDate(2017, 1, 3), QStringLiteral("1/01/2017"), sign.get(),
                            items.get(), buyer.get(), seller.get(), store.get(), &ini, 1);
        window.show();
        EXPECT_FALSE(window.checkBoxUwagi->isChecked());
        EXPECT_FALSE(window.edtUwagi->isEnabled());
        // Clicks near the left edge, where the box itself is drawn; the middle of a wide check box
        // may lie beyond its label and not react.
        QTest::mouseClick(window.checkBoxUwagi, Qt::LeftButton, {},
                          QPoint(5, window.checkBoxUwagi->height() / 2));
        EXPECT_TRUE(window.edtUwagi->isEnabled());
        window.edtUwagi->setPlainText(QStringLiteral("Odbiór osobisty"));
        // A PDF marks the ticked lines.
        QTest::mouseClick(window.btnPDF, Qt::LeftButton);
        const QStringList pdfs = QDir(env.root()).entryList({QStringLiteral("Wydanie_towaru_*.pdf")});
        ASSERT_EQ(pdfs.size(), 1);
        const QString text = pdfText(QDir(env.root()).filePath(pdfs.first()));
        EXPECT_TRUE(text.contains(QStringLiteral("Odbiór osobisty"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Miska")));
        // "Talerz" was issued before the window opened, so it isn't offered and must not be
        // printed.
        EXPECT_FALSE(text.contains(QStringLiteral("Talerz")));
        // Unticking before leaving separates the two saved values: the flag must come back false
        // while the text is kept.
        QTest::mouseClick(window.checkBoxUwagi, Qt::LeftButton, {},
                          QPoint(5, window.checkBoxUwagi->height() / 2));
        QTest::mouseClick(window.btnAnuluj, Qt::LeftButton);
    }
    // Cancelling doesn't take back what the PDF marked: "Kubek" and "Miska" join "Talerz", which
    // makes three.
    EXPECT_EQ(issued(QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE WHERE WYDANO = 1")), 3);
    const auto [ticked, text] = store->get(QStringLiteral("WzNotes"));
    EXPECT_FALSE(ticked);
    EXPECT_EQ(text, QStringLiteral("Odbiór osobisty"));

    // Next time the remark comes back unticked, and all lines are issued: no grid.
    TFormWydanie window(nullptr, QDate(2017, 1, 3), QStringLiteral("1/01/2017"), sign.get(),
                        items.get(), buyer.get(), seller.get(), store.get(), &ini, 1);
    window.show();
    EXPECT_FALSE(window.checkBoxUwagi->isChecked());
    EXPECT_EQ(window.edtUwagi->toPlainText(), QStringLiteral("Odbiór osobisty"));
    EXPECT_FALSE(window.dbgrdPozycjeWydanie->isVisible());
    EXPECT_TRUE(window.btnPokazTowary->isVisible());
    // The button brings up the hidden grid with all three lines, though none is open any more.
    QTest::mouseClick(window.btnPokazTowary, Qt::LeftButton);
    EXPECT_TRUE(window.dbgrdPozycjeWydanie->isVisible());
    EXPECT_EQ(window.dbgrdPozycjeWydanie->rowCount(), 3);
    window.reject();
}

TEST_F(WydanieTest, StoredNumberIsOverwrittenOnlyAfterQuestionTwo)
{
    // Here the rows are put into the store directly and no invoice is loaded, as the test is about
    // saving the document under its own number.
    items->types().kind = 16;
    for (const char *name : {"Kubek", "Talerz"}) {
        const int row = store.appendRow();
        store.setValue(row, QStringLiteral("LP"), row + 1);
        store.setValue(row, QStringLiteral("NAZWA"), QLatin1String(name));
        store.setValue(row, QStringLiteral("ILOSC"), 1.0);
        store.setValue(row, QStringLiteral("VAT"), QStringLiteral("23"));
    }
    auto *header = new documentHeader;
    wydanie note(QStringLiteral("WZ 1/2017"), QStringLiteral("WZ (WYDANIE ZEWNĘTRZNE)"), 1,
                 items.get(), seller.get(), buyer.get(), sign.get(), header, false, QString());
    // Gives up the test's own reference before the first save, so from here on the note can't
    // count on the test to keep the header alive.
    header->release();
    // The number is still new, so even with asking turned on no question appears.
    ASSERT_TRUE(note.save(true));
    EXPECT_EQ(env.presenter().count(), 0);

    // Declined: nothing changes.
    store.removeRow(1);
    // The answer has to be queued before save(), which asks while it runs. With one row removed
    // from the store, the two rows still in the database prove that declining wrote nothing.
    env.presenter().queueAnswer(MessageAnswer::No);
    EXPECT_FALSE(note.save(true));
    ASSERT_EQ(env.presenter().count(), 1);
    EXPECT_EQ(env.presenter().last().text,
              QStringLiteral("Faktura o podanym numerze już istnieje w zbiorze faktur "
                             "zbiorczych. Czy chcesz nadpisać istniejący dokument?"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM POZYCJE_ZBIORCZE")).toInt(), 2);

    // Accepted, or not asked: the old lines are replaced.
    env.presenter().queueAnswer(MessageAnswer::Yes);
    EXPECT_TRUE(note.save(true));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM POZYCJE_ZBIORCZE")).toInt(), 1);
    EXPECT_TRUE(note.save(false));
    // Two questions in all, one declined and one accepted: save(false) replaced the document
    // without asking.
    EXPECT_EQ(env.presenter().count(), 2);
    // One header row after three successful saves shows that the document is replaced and not
    // added again.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM ZBIORCZE")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT NAZWA FROM POZYCJE_ZBIORCZE")).toString(),
              QStringLiteral("Kubek"));
}
