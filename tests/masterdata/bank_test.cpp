/*
 * Checks bank account records from two sides: the text they print, which needs no database, and
 * their life as KONTO_BANKOWE rows. The database cases seed rows through plain SQL helpers, call
 * Bank with the fixture's context, then read the tables back. Saving takes the previously read
 * record as its first argument: an empty Bank stands for a new row, a loaded copy for the row
 * being changed. Refusals are told by a false result plus a message number, and answers to
 * questions must be queued before the call that asks them.
 */
#include "masterdatafixture.h"

#include <masterdata/bank.h>
#include <masterdata/choicelist.h>
#include <frame/startuperrorstate.h>

// Blanks are dropped first, then a head is split off: four characters when the text starts with
// two letters, otherwise two. The rest goes in fours, and a single leftover character stays with
// the group before it, so "1234567" gives "12 34567" and not "12 3456 7". A 28-character number
// with its country prefix is still grouped, while 29 characters come back unchanged.
TEST(BankTexts, formatAccountNumberGroupsTheDigits)
{
    const struct {
        const char *input;
        const char *expected;
    } cases[] = {
        {"12345678901234567890123456", "12 3456 7890 1234 5678 9012 3456"},
        {"PL12345678901234567890123456", "PL12 3456 7890 1234 5678 9012 3456"},
        {" 12 3456789012 34567890123456 ", "12 3456 7890 1234 5678 9012 3456"},
        {"1234567", "12 34567"},
        {"123456", "12 3456"},
        {"ABCDEF", "ABCD EF"},
        {"A12345", "A1 2345"},
        {"5", "5"},
        {"", ""},
        {"12345678901234567890123456789", "12345678901234567890123456789"},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, and the streamed input tells which row
    // failed.
    for (const auto &c : cases)
        EXPECT_EQ(Bank::formatAccountNumber(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected))
            << c.input;
}

// The block puts name and number first and the address last, and absent parts must leave neither a
// bullet nor an empty line behind.
TEST(BankTexts, accountBlock)
{
    const QString number = QStringLiteral("12345678901234567890123456");
    const QString grouped = QStringLiteral("12 3456 7890 1234 5678 9012 3456");
    const Bank bank(QStringLiteral("K1"), QStringLiteral("Bank Polski"), number,
                    QStringLiteral("BPKOPLPW"), QStringLiteral("Warszawa"));
    // The flag decides whether the fourth constructor argument is printed before the address; with
    // false the last line is the address alone.
    EXPECT_EQ(bank.toText(true), QStringLiteral("Bank Polski \u2022 ") + grouped
                                     + QStringLiteral("\r\nBPKOPLPW \u2022 Warszawa"));
    EXPECT_EQ(bank.toText(false),
              QStringLiteral("Bank Polski \u2022 ") + grouped + QStringLiteral("\r\nWarszawa"));

    // The grouped number takes 32 characters. With "Bank Polski" and the bullet the line has 11 +
    // 3 + 32 = 46 and stays whole; "Bank Spółdzielczy" would make 17 + 3 + 32 = 52, so the number
    // moves to its own line.
    const Bank longName(QString(), QStringLiteral("Bank Spółdzielczy"), number, QString(),
                        QString());
    EXPECT_EQ(longName.toText(true), QStringLiteral("Bank Spółdzielczy\r\n") + grouped);
    EXPECT_EQ(Bank(QString(), QStringLiteral("Bank"), QString(), QString(), QString()).toText(true),
              QStringLiteral("Bank"));
    EXPECT_EQ(Bank(QString(), QString(), number, QString(), QString()).toText(true), grouped);
    EXPECT_EQ(Bank(QString(), QStringLiteral("B"), QString(), QString(), QStringLiteral("Adres"))
                  .toText(true),
              QStringLiteral("B\r\nAdres"));
    // The short text has no blanks at its ends but two between name and number.
    EXPECT_EQ(Bank(QString(), QStringLiteral(" B "), QStringLiteral("1 "), QString(), QString())
                  .getShortText(),
              QStringLiteral("B  1"));
}

// Seeds rows without going through Bank::save, so a fault there cannot hide in the test data. A
// failed ASSERT_TRUE in a helper leaves that helper, not the test that called it.
class BankTest : public MasterDataTest
{
protected:
    void addAccount(const QString &id)
    {
        ASSERT_TRUE(run(QStringLiteral("INSERT INTO KONTO_BANKOWE (ID_BANKU, NAZWA, NUMER) "
                                       "VALUES (?, ?, ?)"),
                        {id, QStringLiteral("Bank ") + id, QStringLiteral("123")}));
    }
    // The two account columns are filled separately, because a rename or removal has to look at
    // both. Passing 0 for visible gives a hidden seller whose USUNIETY is still 0.
    void addSeller(const QString &ident, const QString &main, const QString &foreign,
                   int visible = 1)
    {
        ASSERT_TRUE(run(QStringLiteral("INSERT INTO SPRZEDAWCY (IDENT, ID_BANK_POD, ID_BANK_ZAG, "
                                       "WIDOCZNY, USUNIETY) VALUES (?, ?, ?, ?, 0)"),
                        {ident, main, foreign, visible}));
    }
    void addPurchaser(const QString &ident, const QString &account)
    {
        ASSERT_TRUE(run(QStringLiteral("INSERT INTO KONTRAHENCI (IDENT, DOMYSLNE_KONTO, WIDOCZNY, "
                                       "USUNIETY) VALUES (?, ?, 1, 0)"),
                        {ident, account}));
    }
    // A column name cannot be bound as a parameter, so it is joined into the statement and must be
    // a literal from the test; the identifier is bound.
    QString sellerColumn(const QString &ident, const QString &column)
    {
        return scalar(QStringLiteral("SELECT ") + column
                          + QStringLiteral(" FROM SPRZEDAWCY WHERE IDENT = ?"),
                      {ident})
            .toString();
    }
};

TEST_F(BankTest, savesLoadsAndRefusesATakenIdentifier)
{
    Bank bank(QStringLiteral("K1"), QStringLiteral("PKO"), QStringLiteral("PL 12 34"),
              QStringLiteral("BPKOPLPW"), QStringLiteral("Puławska 15"));
    // The empty Bank means there is no earlier row, so a taken identifier has to be refused and
    // not overwritten.
    ASSERT_TRUE(bank.save(Bank(), context()));
    Bank loaded;
    ASSERT_TRUE(loaded.load(QStringLiteral("K1"), true, context()));
    EXPECT_TRUE(loaded.equals(bank));
    EXPECT_EQ(loaded.getLoadedId(), QStringLiteral("K1"));

    // Same identifier, different name: besides the refusal, the stored name must still be the
    // first one.
    Bank again(QStringLiteral("K1"), QStringLiteral("Inny"), QString(), QString(), QString());
    EXPECT_FALSE(again.save(Bank(), context()));
    EXPECT_TRUE(messageShown(70));
    EXPECT_EQ(scalar(QStringLiteral("SELECT NAZWA FROM KONTO_BANKOWE WHERE ID_BANKU = 'K1'")),
              QStringLiteral("PKO"));

    // The object still holds K1 here. A failed load has to empty it, or the old name would pass
    // for data of K9.
    EXPECT_FALSE(loaded.load(QStringLiteral("K9"), true, context()));
    EXPECT_TRUE(messageShown(67));
    EXPECT_EQ(loaded.getName(), QString());
}

// The sellers cover a reference in either column, one in neither, and one held by a hidden seller;
// the purchasers cover a match and a non-match.
TEST_F(BankTest, renameCarriesTheIdentifierIntoEveryReference)
{
    addAccount(QStringLiteral("K1"));
    addAccount(QStringLiteral("K9"));
    addSeller(QStringLiteral("S1"), QStringLiteral("K1"), QString());
    addSeller(QStringLiteral("S2"), QStringLiteral("K9"), QStringLiteral("K1"));
    addSeller(QStringLiteral("S3"), QStringLiteral("K9"), QStringLiteral("K9"));
    // Hidden sellers must follow the rename too, or they would point to an account that no longer
    // exists.
    addSeller(QStringLiteral("S1old"), QStringLiteral("K1"), QString(), 0);
    addPurchaser(QStringLiteral("P1"), QStringLiteral("K1"));
    addPurchaser(QStringLiteral("P2"), QStringLiteral("K9"));

    Bank bank;
    ASSERT_TRUE(bank.load(QStringLiteral("K1"), false, context()));
    // The copy has to be taken before setId, so that save still receives K1 as the earlier
    // identifier.
    const Bank read = bank;
    bank.setId(QStringLiteral("K2"));
    ASSERT_TRUE(bank.save(read, context()));

    EXPECT_EQ(sellerColumn(QStringLiteral("S1"), QStringLiteral("ID_BANK_POD")),
              QStringLiteral("K2"));
    EXPECT_EQ(sellerColumn(QStringLiteral("S2"), QStringLiteral("ID_BANK_ZAG")),
              QStringLiteral("K2"));
    // S2 has different accounts in its two columns, which shows that the column not holding K1 is
    // left alone.
    EXPECT_EQ(sellerColumn(QStringLiteral("S2"), QStringLiteral("ID_BANK_POD")),
              QStringLiteral("K9"));
    EXPECT_EQ(sellerColumn(QStringLiteral("S1old"), QStringLiteral("ID_BANK_POD")),
              QStringLiteral("K2"));
    EXPECT_EQ(sellerColumn(QStringLiteral("S3"), QStringLiteral("ID_BANK_ZAG")),
              QStringLiteral("K9"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT DOMYSLNE_KONTO FROM KONTRAHENCI WHERE IDENT = 'P1'")),
              QStringLiteral("K2"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT DOMYSLNE_KONTO FROM KONTRAHENCI WHERE IDENT = 'P2'")),
              QStringLiteral("K9"));
    // The old row must be gone: a rename changes the row and does not add a second one.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KONTO_BANKOWE WHERE ID_BANKU = 'K1'"))
                  .toInt(),
              0);
}

TEST_F(BankTest, aRefusedRenameChangesNoReference)
{
    addAccount(QStringLiteral("K1"));
    addSeller(QStringLiteral("S1"), QStringLiteral("K1"), QString());
    Bank bank;
    ASSERT_TRUE(bank.load(QStringLiteral("K1"), false, context()));
    const Bank read = bank;
    // With 29 characters the identifier is too long to be stored. The seller's reference must not
    // move ahead of the account row, so both are checked after the refusal.
    bank.setId(QStringLiteral("K1-an-identifier-far-too-long"));
    EXPECT_FALSE(bank.save(read, context()));
    EXPECT_TRUE(messageShown(71));
    EXPECT_EQ(sellerColumn(QStringLiteral("S1"), QStringLiteral("ID_BANK_POD")),
              QStringLiteral("K1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KONTO_BANKOWE")).toInt(), 1);

    // An account removed meanwhile is not recreated under another name.
    ASSERT_TRUE(run(QStringLiteral("DELETE FROM KONTO_BANKOWE")));
    // The earlier state still says K1, but no such row is left, so the save reports the same
    // number as a failed load and inserts nothing.
    bank.setId(QStringLiteral("K2"));
    EXPECT_FALSE(bank.save(read, context()));
    EXPECT_TRUE(messageShown(67));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KONTO_BANKOWE")).toInt(), 0);
    EXPECT_EQ(sellerColumn(QStringLiteral("S1"), QStringLiteral("ID_BANK_POD")),
              QStringLiteral("K1"));
}

// The first argument of remove names the seller whose own use of the account is no obstacle. Other
// sellers, hidden sellers and purchasers block the removal, and the obstacles are cleared one
// after another until it succeeds.
TEST_F(BankTest, removalRespectsOtherUsers)
{
    addAccount(QStringLiteral("K1"));
    addAccount(QStringLiteral("K3"));
    addSeller(QStringLiteral("S1"), QStringLiteral("K1"), QString());
    addSeller(QStringLiteral("S2"), QString(), QStringLiteral("K1"));
    addSeller(QStringLiteral("S3"), QStringLiteral("K3"), QString());
    addSeller(QStringLiteral("S3old"), QStringLiteral("K3"), QString(), 0);

    Bank bank;
    ASSERT_TRUE(bank.load(QStringLiteral("K1"), false, context()));
    // Answering No ends the removal after the question, with no second box.
    m_env.presenter().queueAnswer(MessageAnswer::No);
    EXPECT_FALSE(bank.remove(QStringLiteral("S1"), context()));
    EXPECT_EQ(boxCount(), 1);

    // The user agrees, but S2 still holds K1 in its other account column.
    m_env.presenter().queueAnswer(MessageAnswer::Yes);
    EXPECT_FALSE(bank.remove(QStringLiteral("S1"), context()));
    EXPECT_TRUE(messageShown(69));

    ASSERT_TRUE(run(QStringLiteral("UPDATE SPRZEDAWCY SET ID_BANK_ZAG = NULL WHERE IDENT = 'S2'")));
    addPurchaser(QStringLiteral("P1"), QStringLiteral("K1"));
    // Message 69 was already shown above; without clearing the boxes the next check would pass on
    // the old one.
    forgetBoxes();
    m_env.presenter().queueAnswer(MessageAnswer::Yes);
    EXPECT_FALSE(bank.remove(QStringLiteral("S1"), context()));
    EXPECT_TRUE(messageShown(69));

    // Now S1 alone refers to K1, so the removal goes through and also empties the object.
    ASSERT_TRUE(run(QStringLiteral("DELETE FROM KONTRAHENCI")));
    m_env.presenter().queueAnswer(MessageAnswer::Yes);
    EXPECT_TRUE(bank.remove(QStringLiteral("S1"), context()));
    EXPECT_EQ(bank.getId(), QString());
    EXPECT_FALSE(Bank::exists(QStringLiteral("K1"), false, context()));

    // K3 is held by S3, which asks, and by a hidden seller. That obstacle has its own message, 68,
    // since the user would not find the seller among the visible ones.
    Bank archived;
    ASSERT_TRUE(archived.load(QStringLiteral("K3"), false, context()));
    forgetBoxes();
    m_env.presenter().queueAnswer(MessageAnswer::Yes);
    EXPECT_FALSE(archived.remove(QStringLiteral("S3"), context()));
    EXPECT_TRUE(messageShown(68));
    EXPECT_FALSE(messageShown(69));
}

// Joined into a statement, the apostrophe would end the SQL literal early. The identifier
// therefore passes through save, load, rename with its references, and removal.
TEST_F(BankTest, anApostropheInTheIdentifierIsJustText)
{
    Bank bank(QStringLiteral("O'Neil"), QStringLiteral("Bank O'Neil"), QStringLiteral("1"),
              QString(), QString());
    ASSERT_TRUE(bank.save(Bank(), context()));
    addSeller(QStringLiteral("S1"), QStringLiteral("O'Neil"), QString());

    Bank loaded;
    ASSERT_TRUE(loaded.load(QStringLiteral("O'Neil"), false, context()));
    const Bank read = loaded;
    loaded.setId(QStringLiteral("O'Neil 2"));
    ASSERT_TRUE(loaded.save(read, context()));
    EXPECT_EQ(sellerColumn(QStringLiteral("S1"), QStringLiteral("ID_BANK_POD")),
              QStringLiteral("O'Neil 2"));

    Bank renamed;
    ASSERT_TRUE(renamed.load(QStringLiteral("O'Neil 2"), false, context()));
    m_env.presenter().queueAnswer(MessageAnswer::Yes);
    // S1 still refers to the account but is the seller named here, so it does not block.
    EXPECT_TRUE(renamed.remove(QStringLiteral("S1"), context()));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KONTO_BANKOWE")).toInt(), 0);
}

// Sorting ignores case: by character codes "b2" would come after "C3".
TEST_F(BankTest, comboListsTheIdentifiersAfterAnEmptyItem)
{
    addAccount(QStringLiteral("b2"));
    addAccount(QStringLiteral("A1"));
    addAccount(QStringLiteral("C3"));
    resetErrors();
    StringChoiceList list;
    // The wanted identifier is matched without regard to case, and the list's own spelling, "A1",
    // becomes the text.
    Bank::fillComboBox(list, QStringLiteral("a1"), context());
    EXPECT_EQ(list.items(), (QStringList{QString(), QStringLiteral("A1"), QStringLiteral("b2"),
                                         QStringLiteral("C3")}));
    EXPECT_EQ(list.text(), QStringLiteral("A1"));
    // An identifier not in the list selects the empty item, not the previous choice.
    Bank::fillComboBox(list, QStringLiteral("gone"), context());
    EXPECT_EQ(list.currentIndex(), 0);
    resetErrors();
}
