/*
 * Tests the correcting note notaKorygujaca against database rows: the goods lines it collects for
 * an invoice, saving and overwriting, finding its invoice again on load, the printout and the
 * ordering of the note register. Each test first inserts the invoice or line rows it needs, then
 * builds a note with newNote or loads one by number. Questions and messages go to the recording
 * presenter, so an answer must be queued before the save that will ask. Counter checks read the
 * "standard" numbering scheme afresh from storage.
 */
#include "auxdocsfixture.h"
#include "../printing/pdftext.h"

#include <auxdocs/notakorygujaca.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>
#include <scaffolding/recordingpresenter.h>

namespace {

class NotaKorygujacaTest : public AuxDocsPartiesTest
{
protected:
    // Values bind by position, so their order must follow the question marks. A failed ASSERT in
    // this void helper leaves only the helper; the calling test is marked as failed but runs on.
    void run(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query(data.module()->mainDatabase());
        query.prepare(sql);
        for (const QVariant &v : values)
            query.addBindValue(v);
        ASSERT_TRUE(query.exec()) << sql.toStdString();
    }
    // One statement serves both line tables. Only WYST_POZYCJE gets the OPIS column and its sixth
    // placeholder; for another table opis is dropped, so the columns, the placeholders and the
    // bound values stay equal in number.
    void addLine(const char *table, const QString &invoice, int lp, const QString &name,
                 const QString &pkwiu, const QString &klasa, const QString &opis = QString())
    {
        const bool sales = QLatin1String(table) == QLatin1String("WYST_POZYCJE");
        run(QStringLiteral("INSERT INTO %1 (NR_FAKTURY, LP, NAZWA, PKWIU, KLASA%2) VALUES "
                           "(?, ?, ?, ?, ?%3)")
                .arg(QLatin1String(table), sales ? QStringLiteral(", OPIS") : QString(),
                     sales ? QStringLiteral(", ?") : QString()),
            sales ? QVariantList{invoice, lp, name, pkwiu, klasa, opis}
                  : QVariantList{invoice, lp, name, pkwiu, klasa});
    }
    void storePurchase(const QString &number)
    {
        // The stored parties are FIRMA and BETA and the currency is EUR, unlike the ACME and PLN
        // of the sales test, so a loaded note shows which invoice row it was filled from.
        run(QStringLiteral("INSERT INTO ZAKUPOWE (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, "
                           "DATA_WYST, WALUTA) VALUES (?, 'FIRMA', 'BETA', '2017-01-05', 'EUR')"),
            {number});
    }
    // The caller owns the returned note; the tests put it in a unique_ptr at once. The note's
    // date, 31 January, differs from the invoice's, 3 January, so swapped dates would show after a
    // load.
    notaKorygujaca *newNote(const QString &number, const QString &invoice, bool purchase)
    {
        return new notaKorygujaca(seller, buyer, number, invoice, QStringLiteral("Stara nazwa"),
                                  QStringLiteral("Nowa nazwa"),
                                  QDateTime(QDate(2017, 1, 31), QTime(10, 0)),
                                  QDateTime(QDate(2017, 1, 3), QTime()), purchase);
    }
    int noteCounter()
    {
        // A fresh Numeration is loaded on each call, so the value is the stored one. A scheme that
        // fails to load gives -1, which no test expects.
        Numeration scheme;
        return scheme.load(QStringLiteral("standard"))
                ? scheme.counter(CounterFamily::CorrectionNote) : -1;
    }
};

TEST_F(NotaKorygujacaTest, GoodsLinesCarryPkwiuClassAndOnTheSalesSideTheDescription)
{
    // The three sales lines cover the label forms: class alone, PKWiU with class and description,
    // and neither.
    addLine("WYST_POZYCJE", "1/01/2017", 1, "Kabel", QString(), QStringLiteral("II"));
    addLine("WYST_POZYCJE", "1/01/2017", 2, "Śruba", QStringLiteral("25.94"),
            QStringLiteral("A"), QStringLiteral("ocynk"));
    addLine("WYST_POZYCJE", "1/01/2017", 3, "Usługa", QString(), QString());
    addLine("POZYCJE_ZAK", "7/01/2017/ZAK", 1, "Papier", QStringLiteral("17.12"),
            QStringLiteral("B"));
    std::unique_ptr<notaKorygujaca> sales(newNote(QString(), "1/01/2017", false));
    // "Klasa" has a capital when it opens the second line and is lower case after "PKWiU: 25.94,
    // ". A line without either code is the bare name, with no trailing line break.
    EXPECT_EQ(sales->getGoodsLines(),
              QStringList({QStringLiteral("Kabel\r\nKlasa: II"),
                           QStringLiteral("Śruba\r\nPKWiU: 25.94, klasa: A\r\nOpis: ocynk"),
                           QStringLiteral("Usługa")}));
    std::unique_ptr<notaKorygujaca> purchase(newNote(QString(), "7/01/2017/ZAK", true));
    EXPECT_EQ(purchase->getGoodsLines(),
              QStringList({QStringLiteral("Papier\r\nPKWiU: 17.12, klasa: B")}));
}

TEST_F(NotaKorygujacaTest, SavingANewNumberAdvancesOnceAndOverwritingAsksEveryTime)
{
    storeBill(QStringLiteral("1/01/2017"), 100);
    std::unique_ptr<notaKorygujaca> note(newNote(QStringLiteral("N/1"), "1/01/2017", false));
    EXPECT_FALSE(notaKorygujaca::isNoteExist(QStringLiteral("1/01/2017")));
    // The first save under a new number asks nothing and moves the counter to 2. Both later saves
    // meet the stored N/1, so they ask and must leave the counter there.
    ASSERT_TRUE(note->save());
    EXPECT_EQ(noteCounter(), 2);
    EXPECT_TRUE(notaKorygujaca::isNoteExist(QStringLiteral("1/01/2017")));

    note->setTextAfter(QStringLiteral("Poprawiona"));
    // The refused save returns false. Yes has to be queued afresh for the next attempt, because an
    // earlier answer is not remembered.
    env.presenter().queueAnswer(MessageAnswer::No);
    EXPECT_FALSE(note->save());
    env.presenter().queueAnswer(MessageAnswer::Yes);
    EXPECT_TRUE(note->save());
    EXPECT_EQ(env.presenter().requests().size(), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT TRESCPO FROM FAKTURY_NOTY")),
              QStringLiteral("Poprawiona"));
    // Overwriting replaces the row of N/1; a second insert would give 2 here.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM FAKTURY_NOTY")).toInt(), 1);
    EXPECT_EQ(noteCounter(), 2);

    notaKorygujaca loaded;
    // A default-built note takes its parties, dates and currency from storage, so these checks
    // cover both what was written and how it is found again.
    ASSERT_TRUE(loaded.load(QStringLiteral("N/1"), true));
    EXPECT_FALSE(loaded.isPurchaseSide());
    EXPECT_EQ(loaded.getVendor()->getIdent(), QStringLiteral("FIRMA"));
    EXPECT_EQ(loaded.getPurchaser()->getIdent(), QStringLiteral("ACME"));
    EXPECT_EQ(loaded.getInvoiceDate().date(), QDate(2017, 1, 3));
    EXPECT_EQ(loaded.getCurrency(), QStringLiteral("PLN"));
    EXPECT_EQ(loaded.getIssueDate().date(), QDate(2017, 1, 31));
}

TEST_F(NotaKorygujacaTest, StoredNotesFindTheirSideAndADeletedInvoiceGivesNotice78)
{
    storePurchase(QStringLiteral("7/01/2017/ZAK"));
    // Stored before TYP existed: the number's "/ZAK" decides.
    run(QStringLiteral("INSERT INTO FAKTURY_NOTY (NR_NOTY, NR_FAKTURY, DATA_WYST, TYP) VALUES "
                       "('N/2', '7/01/2017/ZAK', '2017-01-20', 0)"));
    // TYP is 0 in the stored row, yet the note must come out on the purchase side, with BETA and
    // EUR from the ZAKUPOWE row.
    notaKorygujaca purchase;
    ASSERT_TRUE(purchase.load(QStringLiteral("N/2"), true));
    EXPECT_TRUE(purchase.isPurchaseSide());
    EXPECT_EQ(purchase.getPurchaser()->getIdent(), QStringLiteral("BETA"));
    EXPECT_EQ(purchase.getCurrency(), QStringLiteral("EUR"));

    run(QStringLiteral("INSERT INTO FAKTURY_NOTY (NR_NOTY, NR_FAKTURY, DATA_WYST, TYP) VALUES "
                       "('N/3', '9/01/2017', '2017-01-20', 0)"));
    notaKorygujaca orphan;
    // The test stores no invoice 9/01/2017, so load fails although the note row itself exists, and
    // tells the user once.
    EXPECT_FALSE(orphan.load(QStringLiteral("N/3"), true));
    ASSERT_EQ(env.presenter().requests().size(), 1);
    EXPECT_EQ(env.presenter().requests().first().text,
              QStringLiteral("Nie znaleziono dokumentu korygowanego."));
}

TEST_F(NotaKorygujacaTest, PurchaseSidePrintoutSwapsThePartiesAndTheRegisterOrderIsWhitelisted)
{
    storePurchase(QStringLiteral("7/01/2017/ZAK"));
    std::unique_ptr<notaKorygujaca> note(newNote(QStringLiteral("N/4"), "7/01/2017/ZAK", true));
    const auto [ok, path] = note->prepare(2);
    ASSERT_TRUE(ok);
    // The slash in N/4 would split the path, so it becomes an underscore in the file name.
    EXPECT_TRUE(path.endsWith(QStringLiteral("Nota_korygująca_N_4_ACMESp__z_o_o.pdf")))
        << path.toStdString();
    // The firm is the buyer: its block prints under "Nabywca", the other party's first.
    const QString text = pdfText(path);
    EXPECT_LT(text.indexOf(QStringLiteral("ACME")), text.indexOf(QStringLiteral("Firma Sp. z o.o.")))
        << text.toStdString();

    notaKorygujaca::sortBy(QStringLiteral("TRESCPO"));
    EXPECT_TRUE(notaKorygujaca::registerStatement().endsWith(QStringLiteral(" ORDER BY TRESCPO")));
    // Text that is not a known column yields a statement without ORDER BY, so the rejected string
    // never reaches the SQL.
    notaKorygujaca::sortBy(QStringLiteral("1; DROP TABLE FAKTURY_NOTY"));
    EXPECT_FALSE(notaKorygujaca::registerStatement().contains(QStringLiteral("ORDER BY")));
    // The order is held statically, not in a note, and outlives this test's objects; the last call
    // replaces the rejected choice.
    notaKorygujaca::sortBy(QStringLiteral("nr_noty"));
}

} // namespace
