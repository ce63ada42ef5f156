/*
 * Checks what a save does when the stored row has changed since the editor read it. save() gets
 * the edited record, the copy read earlier and the desk's context, and the three states decide
 * together: fields edited here are written, fields changed only elsewhere survive, and a field
 * changed to different values on both sides refuses the whole save with a message. Each test
 * therefore loads its copy before the other desk writes; loading later would hide the conflict.
 */
#include "masterdatafixture.h"

#include <masterdata/purchaser.h>
#include <masterdata/towar.h>

#include <QSqlDatabase>

// Two desks on one database, here two connections of one process: each
// reads a record, changes one field and saves it as its editor does.
class StoredChangesTest : public MasterDataTest
{
protected:
    void SetUp() override
    {
        // The base has to open m_db first, as its connection is what gets cloned.
        MasterDataTest::SetUp();
        // cloneDatabase() copies only the settings under a new connection name; the clone still
        // has to be opened.
        m_other = QSqlDatabase::cloneDatabase(m_db.database(), QStringLiteral("otherDesk"));
        ASSERT_TRUE(m_other.open()) << m_other.lastError().text().toStdString();
        ASSERT_TRUE(goods(QStringLiteral("Usługa"), 10).save(towar(), context()));
        ASSERT_TRUE(purchaser(QStringLiteral("Beta"), QStringLiteral("Leśna"), QString())
                            .save(2, Purchaser(), context()));
    }
    void TearDown() override
    {
        m_other.close();
        // removeDatabase() wants no QSqlDatabase object left on the connection, so the member's
        // handle is dropped first.
        m_other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("otherDesk"));
    }
    DbContext otherDesk() const { return DbContext(m_other); }

    // The gross price follows from the net one, so a changed net price always changes two fields.
    // The argument loaded is the ident under which the record was read, empty for a new one. Stock
    // 5 and net 10 match the record stored in SetUp(); passing them again means "not edited".
    static towar goods(const QString &name, double net, const QString &loaded = QString(),
                       double stock = 5)
    {
        return towar(QStringLiteral("USLUGA"), name, QString(), QStringLiteral("szt."),
                     QString(), QString(), stock, 0, net, net * 1.23, QStringLiteral("23"),
                     QString(), 1, QStringLiteral("USLUGA"), loaded, false);
    }
    // Only company and street vary, so a test controls exactly which fields differ from the stored
    // record. As with goods(), loaded stays empty for a new record.
    static Purchaser purchaser(const QString &company, const QString &street,
                               const QString &loaded)
    {
        return Purchaser(QStringLiteral("BETA"), QString(),
                         Address(street, QStringLiteral("1"), QString(),
                                 QStringLiteral("30-001"), QStringLiteral("Kraków"),
                                 QStringLiteral("Polska"), QStringLiteral("PL")),
                         IdentityCard(), QString(), company, QString(), QString(), QString(),
                         QString(), QString(), QString(), 0, QString(), QString(), QString(),
                         QString(), QString(), QString(), QString(), QString(), QString(),
                         QString(), QString(), QString(), QString(), QString(), loaded);
    }
    // Saves the edited purchaser as the editor does, against what it read.
    static bool savePurchaser(Purchaser &edited, const Purchaser &read, const DbContext &desk)
    {
        // The difference is taken against the same copy that save() receives; another copy would
        // make the two disagree on what was edited.
        return edited.save(read.differs(edited), read, desk);
    }

    QSqlDatabase m_other;
};

TEST_F(StoredChangesTest, goodsKeepAnotherDesksPriceAndTheStockDocumentsMoved)
{
    towar read;
    ASSERT_TRUE(read.load(QStringLiteral("USLUGA"), true, context()));
    // Meanwhile: another desk's price, and a document's stock move.
    towar theirs;
    ASSERT_TRUE(theirs.load(QStringLiteral("USLUGA"), true, otherDesk()));
    towar priced = goods(QStringLiteral("Usługa"), 20, QStringLiteral("USLUGA"));
    ASSERT_TRUE(priced.save(theirs, otherDesk()));
    // The mode is static and without it updateStock() moves nothing. It is switched off before the
    // ASSERT, so a failed move cannot leave it on for later tests.
    towar::setWarehouseMode(true);
    const bool moved = towar::updateStock({{QStringLiteral("USLUGA"), QString(), 2}}, 1,
                                          otherDesk());
    towar::setWarehouseMode(false);
    ASSERT_TRUE(moved);

    // This desk changes the name only.
    towar renamed = goods(QStringLiteral("Usługa serwisowa"), 10, QStringLiteral("USLUGA"));
    // The edited record still carries net 10 and stock 5, equal to what was read. Writing all its
    // fields would undo the other desk's work.
    ASSERT_TRUE(renamed.save(read, context())) << shownTexts().join('|').toStdString();
    EXPECT_EQ(boxCount(), 0);

    towar stored;
    ASSERT_TRUE(stored.load(QStringLiteral("USLUGA"), true, context()));
    EXPECT_EQ(stored.getName(), QStringLiteral("Usługa serwisowa"));
    // 20 is the other desk's price, and the stock is 5 less the 2 on its document line, so 3.
    EXPECT_DOUBLE_EQ(stored.getNetPrice(), 20);
    EXPECT_DOUBLE_EQ(stored.getStock(), 3);
}

TEST_F(StoredChangesTest, theSameFieldChangedAtAnotherDeskIsToldAndKept)
{
    towar read;
    ASSERT_TRUE(read.load(QStringLiteral("USLUGA"), true, context()));
    towar theirs;
    ASSERT_TRUE(theirs.load(QStringLiteral("USLUGA"), true, otherDesk()));
    towar priced = goods(QStringLiteral("Usługa"), 20, QStringLiteral("USLUGA"));
    ASSERT_TRUE(priced.save(theirs, otherDesk()));

    towar mine = goods(QStringLiteral("Usługa"), 30, QStringLiteral("USLUGA"));
    // Read 10, stored 20, wanted 30: the value here and the value there both moved away from the
    // copy, and differently.
    EXPECT_FALSE(mine.save(read, context()));
    // Has to be an ASSERT, since first() below needs a text in the list.
    ASSERT_EQ(boxCount(), 1);
    // Both prices were changed at both desks.
    EXPECT_EQ(shownTexts().first().toStdString(),
              QStringLiteral("Dane towaru USLUGA zostały właśnie zmienione na innym stanowisku "
                             "(pola „Cena netto”, „Cena brutto”) i tej zmiany nie zapisano.\n"
                             "Otwórz je ponownie, aby zobaczyć obecne dane, i wprowadź zmianę "
                             "jeszcze raz.")
                      .toStdString());
    towar stored;
    ASSERT_TRUE(stored.load(QStringLiteral("USLUGA"), true, context()));
    EXPECT_DOUBLE_EQ(stored.getNetPrice(), 20);

    // The same value typed at both desks is no clash.
    forgetBoxes();
    // The stale copy still says 10, but the wanted 20 equals the stored 20, so nothing would be
    // lost.
    towar same = goods(QStringLiteral("Usługa"), 20, QStringLiteral("USLUGA"));
    EXPECT_TRUE(same.save(read, context()));
    EXPECT_EQ(boxCount(), 0);
}

TEST_F(StoredChangesTest, aPurchaserKeepsBothDesksFieldsAndRefusesTheSameFieldTwice)
{
    Purchaser read;
    ASSERT_TRUE(read.load(QStringLiteral("BETA"), true, context()));
    Purchaser theirsRead;
    ASSERT_TRUE(theirsRead.load(QStringLiteral("BETA"), true, otherDesk()));
    Purchaser street = purchaser(QStringLiteral("Beta"), QStringLiteral("Polna"),
                                 QStringLiteral("BETA"));
    // Saved against the other desk's own copy, this changes only the street, from Leśna to Polna.
    ASSERT_TRUE(savePurchaser(street, theirsRead, otherDesk()));

    Purchaser company = purchaser(QStringLiteral("Beta Handel"), QStringLiteral("Leśna"),
                                  QStringLiteral("BETA"));
    // The company is new while the street is still the Leśna that was read, so the stored Polna
    // must survive.
    ASSERT_TRUE(savePurchaser(company, read, context())) << shownTexts().join('|').toStdString();
    Purchaser stored;
    ASSERT_TRUE(stored.load(QStringLiteral("BETA"), true, context()));
    EXPECT_EQ(stored.getCompany(), QStringLiteral("Beta Handel"));
    EXPECT_EQ(stored.getAddress()->getStreet(), QStringLiteral("Polna"));

    // The street again, from the copy read before the other desk's change.
    Purchaser late = purchaser(QStringLiteral("Beta"), QStringLiteral("Zielona"),
                               QStringLiteral("BETA"));
    // Company "Beta" equals the old copy and so counts as unedited, although "Beta Handel" is
    // stored by now. The street clashes: read Leśna, stored Polna, wanted Zielona. Hence the
    // message names one field.
    EXPECT_FALSE(savePurchaser(late, read, context()));
    ASSERT_EQ(boxCount(), 1);
    EXPECT_TRUE(shownTexts().first().startsWith(
            QStringLiteral("Dane nabywcy BETA zostały właśnie zmienione na innym stanowisku "
                           "(pole „Ulica”)")))
            << shownTexts().first().toStdString();
    ASSERT_TRUE(stored.load(QStringLiteral("BETA"), true, context()));
    EXPECT_EQ(stored.getAddress()->getStreet(), QStringLiteral("Polna"));
    EXPECT_EQ(stored.getCompany(), QStringLiteral("Beta Handel"));
}

// A record flagged removed at another desk while this desk's editor stood
// open (the register's "Pokaż / ukryj", or "Usuń" where documents name it):
// the editor's save writes nothing and tells the record is gone, as for one
// deleted outright. The other desk's register lies a layer above: its write of
// the flag is raw SQL here.
TEST_F(StoredChangesTest, aRecordFlaggedRemovedMeanwhileIsToldAsRemovedAndNotWritten)
{
    towar readGoods;
    ASSERT_TRUE(readGoods.load(QStringLiteral("USLUGA"), true, context()));
    Purchaser readPurchaser;
    ASSERT_TRUE(readPurchaser.load(QStringLiteral("BETA"), true, context()));
    for (const char *table : {"TOWARY", "KONTRAHENCI"}) {
        // Created inside the loop so that each query is gone before TearDown() removes the
        // connection. The table name is put in with arg() because SQL cannot bind an identifier.
        QSqlQuery flag(m_other);
        ASSERT_TRUE(flag.exec(QStringLiteral("UPDATE %1 SET USUNIETY = 1").arg(QLatin1String(table))));
    }

    towar renamed = goods(QStringLiteral("Usługa serwisowa"), 10, QStringLiteral("USLUGA"));
    EXPECT_FALSE(renamed.save(readGoods, context()));
    Purchaser moved = purchaser(QStringLiteral("Beta"), QStringLiteral("Polna"),
                                QStringLiteral("BETA"));
    EXPECT_FALSE(savePurchaser(moved, readPurchaser, context()));
    // Comparing the whole list also proves that each refused save showed one box, goods first.
    EXPECT_EQ(shownTexts(), QStringList({noticeOf(68).text, messageOf(78).text}));
    towar storedGoods;
    // load() still finds a flagged record, which lets the test look at the untouched fields.
    ASSERT_TRUE(storedGoods.load(QStringLiteral("USLUGA"), true, context()));
    EXPECT_EQ(storedGoods.getName(), QStringLiteral("Usługa"));
    Purchaser storedPurchaser;
    ASSERT_TRUE(storedPurchaser.load(QStringLiteral("BETA"), true, context()));
    EXPECT_EQ(storedPurchaser.getAddress()->getStreet(), QStringLiteral("Leśna"));

    // Read as flagged (a hidden record opened on purpose), it is saved.
    forgetBoxes();
    // The same edit passes now, because this copy was read after the flag was set. What refuses a
    // save is the flag having changed since reading, not the flag itself.
    EXPECT_TRUE(moved.save(storedPurchaser.differs(moved), storedPurchaser, context()))
            << shownTexts().join('|').toStdString();
    EXPECT_EQ(boxCount(), 0);
}
