/*
 * Tests how purchasers are saved, loaded, compared and read in bulk. makePurchaser() supplies a
 * full set of known values; a test changes the few it is about, writes them, and checks the row by
 * SQL or by a second load. save() also takes the purchaser as it was read before: an empty one
 * goes with a new entry, a loaded one with an edit. Refusals are checked twice, by the returned
 * false and by the number of the box shown.
 */
#include "masterdatafixture.h"

#include <masterdata/purchaser.h>

namespace {

Purchaser *makePurchaser(const QString &ident, const QString &phone = QStringLiteral("22 111"),
                         const QString &note = QStringLiteral("stały"),
                         const QString &company = QStringLiteral("ACME"),
                         const QString &loadedIdent = QString(), double discount = 5)
{
    // loadedIdent ties the object to a stored row: empty for a new purchaser, the old identifier
    // for an edit, which makes a rename when ident differs from it. The caller has to release the
    // object.
    return new Purchaser(
        ident, QStringLiteral("123-456-32-18"),
        Address(QStringLiteral("Polna"), QStringLiteral("5"), QStringLiteral("12"),
                QStringLiteral("00-950"), QStringLiteral("Warszawa"), QStringLiteral("Polska"),
                QStringLiteral("PL")),
        IdentityCard(QStringLiteral("ABC123456"), QStringLiteral("2015-03-12"),
                     QStringLiteral("Prezydent")),
        QStringLiteral("Jan Kowalski"), company, phone, QStringLiteral("22 222"),
        QStringLiteral("biuro@acme.pl"), QStringLiteral("012345678"), QStringLiteral("PKO"),
        QStringLiteral("12345678901234567890123456"), discount, QStringLiteral("uwagi"),
        QStringLiteral("WA 12345"), QStringLiteral("BPKOPLPW"), QStringLiteral("Warszawa"),
        QStringLiteral("acme.pl"), QStringLiteral("acme.skype"), QStringLiteral("przelew"),
        QStringLiteral("14 dni"), QStringLiteral("Faktura VAT"), QStringLiteral("EUR"),
        QStringLiteral("80010112345"), QStringLiteral("faktury@acme.pl"), note,
        QStringLiteral("K1"), loadedIdent);
}

} // namespace

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class PurchaserTest : public MasterDataTest
{
};

TEST_F(PurchaserTest, roundTripKeepsEveryField)
{
    Purchaser *purchaser = makePurchaser(QStringLiteral("ACME"));
    ASSERT_TRUE(purchaser->save(2, Purchaser(), context()));

    Purchaser loaded;
    ASSERT_TRUE(loaded.load(QStringLiteral("ACME"), true, context()));
    // Covers the compared fields in one go. The saved object has no loaded identifier while the
    // loaded one has ACME, so a result of 0 also shows that this field is not compared.
    EXPECT_EQ(purchaser->differs(loaded), 0);
    EXPECT_EQ(loaded.getIdentityCard()->getDate(), QStringLiteral("2015-03-12"));
    EXPECT_EQ(loaded.getBankSwift(), QStringLiteral("BPKOPLPW"));
    EXPECT_EQ(loaded.getDiscount(), 5);
    EXPECT_EQ(loaded.getLoadedIdent(), QStringLiteral("ACME"));
    // No WHERE is needed, as the table holds just the one row saved above.
    EXPECT_EQ(scalar(QStringLiteral("SELECT USUNIETY FROM KONTRAHENCI")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT WIDOCZNY FROM KONTRAHENCI")).toInt(), 1);
    purchaser->release();
}

TEST_F(PurchaserTest, loadRules)
{
    // The rows are written by SQL and not by save(), so they can hold values that load() has to
    // put right: outer blanks, a discount of 100, a NULL date.
    ASSERT_TRUE(run(QStringLiteral("INSERT INTO KONTRAHENCI (IDENT, FIRMA, RABAT, WIDOCZNY) "
                                   "VALUES (?, ?, ?, 1)"),
                    {QStringLiteral("A"), QStringLiteral(" ACME  "), 100}));
    ASSERT_TRUE(run(QStringLiteral("INSERT INTO KONTRAHENCI (IDENT, RABAT, DOWOD_DATA, WIDOCZNY) "
                                   "VALUES ('B', 99.99, NULL, 1)")));
    ASSERT_TRUE(run(QStringLiteral("INSERT INTO KONTRAHENCI (IDENT, RABAT, WIDOCZNY) "
                                   "VALUES ('C', -5, 0)")));

    // One object is loaded three times on purpose: a value of A must not survive into B or C.
    Purchaser purchaser;
    ASSERT_TRUE(purchaser.load(QStringLiteral("A"), false, context()));
    // A discount of 100 is read as 0, while 99.99 and even -5 below are kept, so only the upper
    // end is cut off.
    EXPECT_EQ(purchaser.getDiscount(), 0);
    EXPECT_EQ(purchaser.getCompany(), QStringLiteral("ACME"));
    ASSERT_TRUE(purchaser.load(QStringLiteral("B"), false, context()));
    EXPECT_DOUBLE_EQ(purchaser.getDiscount(), 99.99);
    // A date stored as NULL and a phone that was not stored both come back as empty strings.
    EXPECT_EQ(purchaser.getIdentityCard()->getDate(), QString());
    EXPECT_EQ(purchaser.getPhone(), QString());
    ASSERT_TRUE(purchaser.load(QStringLiteral("C"), false, context()));
    EXPECT_EQ(purchaser.getDiscount(), -5);
    EXPECT_FALSE(purchaser.isVisible());

    // An empty identifier fails without a box even though the second argument is true; an unknown
    // one fails with box 78. Either way the values of the last good load are gone, as isDefined()
    // shows.
    EXPECT_FALSE(purchaser.load(QString(), true, context()));
    EXPECT_EQ(boxCount(), 0);
    EXPECT_FALSE(purchaser.isDefined());
    EXPECT_FALSE(purchaser.load(QStringLiteral("nobody"), true, context()));
    EXPECT_TRUE(messageShown(78));
}

// Uses a plain TEST, since differs() works on two objects in memory and needs no database.
TEST(PurchaserDiffers, ranksPrintedFieldsAboveTheRest)
{
    Purchaser *base = makePurchaser(QStringLiteral("A"));
    // Each case changes one thing against base. Identifier and phone give 1, note and discount 2,
    // so a discount of 7 instead of 5 yields 2. Blanks around the company count as no change and
    // give 0.
    const struct {
        const char *what;
        Purchaser *edited;
        int expected;
    } cases[] = {
        {"same", makePurchaser(QStringLiteral("A")), 0},
        {"note", makePurchaser(QStringLiteral("A"), QStringLiteral("22 111"),
                               QStringLiteral("inna")), 2},
        {"phone", makePurchaser(QStringLiteral("A"), QStringLiteral("22 999")), 1},
        {"discount", makePurchaser(QStringLiteral("A"), QStringLiteral("22 111"),
                                   QStringLiteral("stały"), QStringLiteral("ACME"), QString(), 7),
         2},
        {"company blanks", makePurchaser(QStringLiteral("A"), QStringLiteral("22 111"),
                                         QStringLiteral("stały"), QStringLiteral(" ACME  ")), 0},
        {"identifier", makePurchaser(QStringLiteral("B")), 1},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(base->differs(*c.edited), c.expected) << c.what;
        // The table holds raw pointers from makePurchaser(), so each one is released once it has
        // been compared.
        c.edited->release();
    }
    base->release();
}

TEST_F(PurchaserTest, aTakenIdentifierIsRefused)
{
    // The row has WIDOCZNY 0: an identifier is taken even when the purchaser who holds it is
    // hidden.
    ASSERT_TRUE(run(QStringLiteral("INSERT INTO KONTRAHENCI (IDENT, WIDOCZNY) "
                                   "VALUES ('A2017-01-31 14:05:09', 0)")));
    Purchaser *hidden = makePurchaser(QStringLiteral("A2017-01-31 14:05:09"));
    EXPECT_FALSE(hidden->save(2, Purchaser(), context()));
    EXPECT_TRUE(messageShown(81));
    hidden->release();

    Purchaser *b = makePurchaser(QStringLiteral("B"));
    ASSERT_TRUE(b->save(2, Purchaser(), context()));
    b->release();
    Purchaser *c = makePurchaser(QStringLiteral("C"));
    ASSERT_TRUE(c->save(2, Purchaser(), context()));
    c->release();

    // Box 81 was already shown for the hidden purchaser; left in the record, it would satisfy the
    // check below without a new refusal.
    forgetBoxes();
    // An edit of C that takes the name B, which another row already holds.
    Purchaser *renamed = makePurchaser(QStringLiteral("B"), QStringLiteral("1"),
                                       QStringLiteral("x"), QStringLiteral("ACME"),
                                       QStringLiteral("C"));
    Purchaser readC;
    ASSERT_TRUE(readC.load(QStringLiteral("C"), true, context()));
    EXPECT_FALSE(renamed->save(1, readC, context()));
    EXPECT_TRUE(messageShown(81));
    // The edit carried the phone 1, so the old number shows that the refused save left the row of
    // C alone.
    EXPECT_EQ(scalar(QStringLiteral("SELECT TELEFON FROM KONTRAHENCI WHERE IDENT = 'C'")),
              QStringLiteral("22 111"));
    renamed->release();

    // Nothing is set here, so the missing identifier is reported with box 44 before the question
    // of a taken one can arise.
    Purchaser empty;
    forgetBoxes();
    EXPECT_FALSE(empty.save(2, Purchaser(), context()));
    EXPECT_TRUE(messageShown(44));
}

TEST_F(PurchaserTest, aRefusedWriteIsNoSuccess)
{
    // 251 characters do not fit FIRMA: the database refuses the row.
    Purchaser *tooLong = makePurchaser(QStringLiteral("LONG"), QStringLiteral("1"),
                                       QStringLiteral("x"), QString(251, QLatin1Char('x')));
    EXPECT_FALSE(tooLong->save(2, Purchaser(), context()));
    EXPECT_TRUE(messageShown(71));
    // The refused insert must not leave a partial row behind.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KONTRAHENCI")).toInt(), 0);
    tooLong->release();

    // An update of a purchaser removed meanwhile writes into no other row.
    Purchaser *other = makePurchaser(QStringLiteral("OTHER"));
    ASSERT_TRUE(other->save(2, Purchaser(), context()));
    other->release();
    // The loaded identifier marks this as an edit of GONE, although no row of that name was
    // stored.
    Purchaser *gone = makePurchaser(QStringLiteral("GONE"), QStringLiteral("9"),
                                    QStringLiteral("x"), QStringLiteral("ACME"),
                                    QStringLiteral("GONE"));
    Purchaser *goneRead = makePurchaser(QStringLiteral("GONE"));
    // The phone differs, 9 against 22 111, so there is a change to write. It must end in box 78
    // and not in an insert.
    EXPECT_FALSE(gone->save(2, *goneRead, context()));
    goneRead->release();
    EXPECT_TRUE(messageShown(78));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KONTRAHENCI")).toInt(), 1);
    // OTHER is the single row left, and its phone is not the 9 of the failed update.
    EXPECT_EQ(scalar(QStringLiteral("SELECT TELEFON FROM KONTRAHENCI")), QStringLiteral("22 111"));
    gone->release();
}

TEST_F(PurchaserTest, renamingAnUnusedPurchaserChangesItsRow)
{
    Purchaser *a = makePurchaser(QStringLiteral("A"));
    ASSERT_TRUE(a->save(2, Purchaser(), context()));
    a->release();
    // The apostrophe would end a string literal if the identifier were pasted into the SQL text,
    // so the rename also shows that the value is passed on intact.
    Purchaser *renamed = makePurchaser(QStringLiteral("O'Neil"), QStringLiteral("22 999"),
                                       QStringLiteral("x"), QStringLiteral("ACME"),
                                       QStringLiteral("A"));
    Purchaser readA;
    ASSERT_TRUE(readA.load(QStringLiteral("A"), true, context()));
    ASSERT_TRUE(renamed->save(1, readA, context()));
    renamed->release();
    // Still one row: the rename changed the row of A and did not insert a second one beside it.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KONTRAHENCI")).toInt(), 1);
    // The identifier is bound as a value here, for the same apostrophe.
    EXPECT_EQ(scalar(QStringLiteral("SELECT TELEFON FROM KONTRAHENCI WHERE IDENT = ?"),
                     {QStringLiteral("O'Neil")}),
              QStringLiteral("22 999"));
}

TEST_F(PurchaserTest, loadEachReadsManyPurchasersAtOnceAndSkipsUnknownOnes)
{
    // More than one statement's worth of identifiers.
    QStringList idents;
    // Makes K0000 to K0619: arg() pads the number to four digits with zeros. The company carries
    // the plain number, so each row can be told from its neighbours.
    for (int i = 0; i < 620; ++i) {
        const QString ident = QStringLiteral("K%1").arg(i, 4, 10, QLatin1Char('0'));
        Purchaser *purchaser = makePurchaser(ident, QStringLiteral("22 111"),
                                             QStringLiteral("stały"),
                                             QStringLiteral("Firma %1").arg(i));
        ASSERT_TRUE(purchaser->insert(context()));
        purchaser->release();
        idents << ident;
    }
    // Placed inside the list, so that identifiers after an unknown one have to be read as well.
    idents.insert(300, QStringLiteral("NIEMA"));
    // Keyed by identifier, so the checks do not depend on the order in which the callback is
    // called.
    QMap<QString, Purchaser> read;
    ASSERT_TRUE(Purchaser::loadEach(idents, [&](const Purchaser &purchaser) {
        read.insert(purchaser.getIdent(), purchaser);
    }, context()));
    EXPECT_EQ(read.size(), 620);
    EXPECT_FALSE(read.contains(QStringLiteral("NIEMA")));
    // Each read as load() reads it.
    Purchaser loaded;
    ASSERT_TRUE(loaded.load(QStringLiteral("K0555"), true, context()));
    // K0555 stands behind the unknown identifier in the list. Equality with load() and the company
    // "Firma 555" show that it got its own row and not a neighbour's.
    EXPECT_EQ(read.value(QStringLiteral("K0555")).differs(loaded), 0);
    EXPECT_EQ(read.value(QStringLiteral("K0555")).getCompany(), QStringLiteral("Firma 555"));
    EXPECT_EQ(read.value(QStringLiteral("K0555")).getAddress()->getText(false),
              loaded.getAddress()->getText(false));
    // Unlike load(), which answers an unknown identifier with box 78, the bulk read passes over
    // NIEMA in silence.
    EXPECT_EQ(boxCount(), 0);

    // An empty list counts as success, and the callback must not be called even once.
    EXPECT_TRUE(Purchaser::loadEach({}, [&](const Purchaser &) { ADD_FAILURE(); }, context()));
}

TEST_F(PurchaserTest, loadEachNameAndAddressGivesTheSameNamesTaxNumberAndAddressAsLoad)
{
    // A company, a person without a company, an address without a street and
    // one with nothing but a town, a foreign country.
    struct Case
    {
        const char *ident;
        const char *company;
        const char *street;
        const char *house;
        const char *flat;
        const char *postCode;
        const char *country;
        const char *code;
    };
    // Each row leaves out different parts, as an address text is put together from what is there.
    // The town is the same for all four and is set in the loop below.
    const Case cases[] = {
        {"FIRMA", "ACME Sp. z o.o.", "Polna", "5", "12", "00-950", "Polska", "PL"},
        {"OSOBA", "", "Leśna", "7", "", "30-001", "Polska", "PL"},
        {"WIES", "Gospodarstwo", "", "14", "", "34-100", "", ""},
        {"MIASTO", "Handel", "", "", "", "", "Niemcy", "DE"},
    };
    QStringList idents;
    for (const Case &c : cases) {
        // A local object this time, so no release() follows. The arguments are positional: the 0
        // among the empty braces is the discount. The street needs fromUtf8() because of the "ś"
        // in Leśna, while the parts given as QLatin1String are plain ASCII.
        Purchaser purchaser(QString::fromLatin1(c.ident), QStringLiteral("DE 123456789"),
                            Address(QString::fromUtf8(c.street), QLatin1String(c.house),
                                    QLatin1String(c.flat), QLatin1String(c.postCode),
                                    QStringLiteral("Wadowice"), QLatin1String(c.country),
                                    QLatin1String(c.code)),
                            IdentityCard(), QStringLiteral("Jan Kowalski"),
                            QString::fromUtf8(c.company), QStringLiteral("22 111"), {}, {}, {}, {},
                            {}, 0, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {});
        ASSERT_TRUE(purchaser.insert(context())) << c.ident;
        idents << QLatin1String(c.ident);
    }
    idents << QStringLiteral("NIEMA");
    QMap<QString, Purchaser> read;
    // The expected values are not written out: the same getters are asked on the brief object and
    // on one from load(), so the two ways of reading have to stay in step when either changes.
    ASSERT_TRUE(Purchaser::loadEachNameAndAddress(idents, [&](const Purchaser &purchaser) {
        read.insert(purchaser.getIdent(), purchaser);
    }, context()));
    // Five identifiers were asked for and four exist; NIEMA is skipped.
    EXPECT_EQ(read.size(), 4);
    for (const Case &c : cases) {
        Purchaser loaded;
        ASSERT_TRUE(loaded.load(QLatin1String(c.ident), true, context()));
        // value() gives an empty Purchaser for a key that is not there, so a case missed by the
        // bulk read shows as a wrong identifier.
        const Purchaser brief = read.value(QLatin1String(c.ident));
        EXPECT_EQ(brief.getIdent(), loaded.getIdent()) << c.ident;
        EXPECT_EQ(brief.getNip(), loaded.getNip()) << c.ident;
        EXPECT_EQ(brief.getCompany(), loaded.getCompany()) << c.ident;
        EXPECT_EQ(brief.getPersonName(), loaded.getPersonName()) << c.ident;
        EXPECT_EQ(brief.getAddress()->getText(false), loaded.getAddress()->getText(false))
                << c.ident;
        // Compared by itself, since the address text names the country, as in "Polska", and not
        // its code.
        EXPECT_EQ(brief.getAddress()->getCountryCode(), loaded.getAddress()->getCountryCode())
                << c.ident;
    }
    // Covers both ways of reading: neither the unknown identifier nor the four loads may show a
    // box.
    EXPECT_EQ(boxCount(), 0);
}
