/*
 * Checks how choosing a seller, a purchaser or goods spreads through the tab: into the header,
 * payment, signatures, currency, line discounts and combo lists. SetUp fills a temporary database,
 * hands its context to the controller and installs a hook object that logs calls in order, so
 * tests can compare both the resulting state and the sequence of notifications. The handlers take
 * the text of a control and look the record up, so text and loaded record can differ when nothing
 * matches. Questions go to the presenter, which a test can load with answers or search for boxes
 * that should not have appeared.
 */
#include "issuingtabfixture.h"

#include <scaffolding/temporarydatabase.h>
#include <frame/questions.h>
#include <issuing/controller/issuingtabhooks.h>
#include <issuing/kinds/towargoodssource.h>
#include <masterdata/purchaser.h>
#include <masterdata/towar.h>
#include <masterdata/vendor.h>

#include <QSqlQuery>

namespace {

// Records what the tab hands on to the number, kind and currency code.
class RecordingHooks : public IssuingTabHooks
{
public:
    // A scan proposal and a plain one are logged under different words, so a test can tell which
    // was asked for.
    void proposeDocumentNumber(IssuingTabController &, bool scan) override
    {
        calls.append(scan ? "propose scan" : "propose");
    }
    void currencyChanged(IssuingTabController &tab) override
    {
        // An empty code is logged as "currency " with its trailing blank; the purchaser test looks
        // for exactly that entry.
        calls.append("currency " + tab.currencyCode());
    }
    void vendorSignatureChanged(IssuingTabController &tab) override
    {
        calls.append("issuer " + tab.signatures().vendorSignature);
    }
    void purchaserSignatureChanged(IssuingTabController &tab) override
    {
        calls.append("receiver " + tab.signatures().purchaserSignature);
    }
    void printPurchaserNameClicked(IssuingTabController &tab) override
    {
        calls.append(tab.signatures().printPurchaserName ? "print name" : "no name");
    }

    // Entries keep the order of the calls. Tests clear the list when they want to see one step
    // alone.
    QStringList calls;
};

} // namespace

// The tab over a fresh main database with two sellers, three purchasers and
// two goods.
class IssuingPartiesTest : public IssuingTabTest
{
protected:
    // The database has to be open before the context is taken from it. A fatal failure in here
    // keeps the test body from running, so no test works on a half-filled database.
    void SetUp() override
    {
        ASSERT_TRUE(m_db.isValid()) << m_db.error().toStdString();
        m_context = DbContext(m_db.database());
        // FIRMA carries three issuer names and a default kind; DRUGA, below, has one issuer and no
        // default kind.
        ASSERT_TRUE(run("INSERT INTO SPRZEDAWCY (IDENT, FIRMA, MIEJSCOWOSC, KOD, ULICA, "
                        "NAZWISKO, NAZWISKO2, NAZWISKO4, WIDOCZNY, USUNIETY, "
                        "DOMYSLNY_DOKUMENT) VALUES ('FIRMA', 'Firma Sp. z o.o.', 'Gdańsk', "
                        "'80-001', 'Długa', 'Jan Kowalski', 'Anna Nowak', 'Ewa Lis', 1, 0, "
                        "'rachunek')"));
        ASSERT_TRUE(run("INSERT INTO SPRZEDAWCY (IDENT, FIRMA, MIEJSCOWOSC, NAZWISKO, "
                        "WIDOCZNY, USUNIETY) VALUES ('DRUGA', 'Druga', 'Łódź', 'Piotr Wój', "
                        "1, 0)"));
        // ACME brings a form, a term, a discount and a currency. Its NIP is stored with dashes as
        // 3-2-2-3 digits and BETA's as 3-3-2-2, which the tax number test relies on.
        ASSERT_TRUE(run("INSERT INTO KONTRAHENCI (IDENT, FIRMA, NIP, MIEJSCOWOSC, NAZWISKO, "
                        "FORMA, TERMIN, RABAT, WALUTA, WIDOCZNY, USUNIETY) VALUES ('ACME', "
                        "'Acme SA', '123-45-63-218', 'Kraków', 'Adam Mały', "
                        "'zapłacono przelewem', '14 dni', 10, 'EUR', 1, 0)"));
        ASSERT_TRUE(run("INSERT INTO KONTRAHENCI (IDENT, FIRMA, NIP, WIDOCZNY, USUNIETY) "
                        "VALUES ('BETA', 'Beta', '526-000-12-46', 1, 0)"));
        // WIDOCZNY is 0 here, and the combo test expects this purchaser to be absent from the
        // choices.
        ASSERT_TRUE(run("INSERT INTO KONTRAHENCI (IDENT, FIRMA, NIP, WIDOCZNY, USUNIETY) "
                        "VALUES ('UKRYTY', 'Ukryty', '', 0, 0)"));
        ASSERT_TRUE(run("INSERT INTO TOWARY (IDENT, NAZWA, JM, VAT, NETTO, BRUTTO, MINIMUM, "
                        "MAGAZYN, ZESTAW, IDENT2, USUNIETY) VALUES ('KRZESLO', 'Krzesło', "
                        "'szt.', '23', 100, 123, -1, 0, 1, 'KRZESLO', 0)"));
        // Only BETA joins the group, so choosing Stali must drop ACME from the list.
        ASSERT_TRUE(run("INSERT INTO GRUPYK (IDENT, OPIS) VALUES ('Stali', 'stali klienci')"));
        ASSERT_TRUE(run("INSERT INTO GRUPY_KONTR (ID_GRUPY, ID_KONTRAHENTA) "
                        "VALUES ('Stali', 'BETA')"));
        c().setDbContext(m_context);
        c().setHooks(&m_hooks);
        // The kinds include rachunek, the default of FIRMA, but the currencies lack EUR, the one
        // of ACME, so that choice ends with an empty code.
        c().setKindChoices({"faktura", "rachunek"});
        c().setCurrencyChoices({"PLN", "USD"});
    }
    // The default seller is static state that vendorChanged() sets; left in place it would leak
    // into the next test.
    void TearDown() override { Vendor::setDefault(QString()); }

    // Reports just success or failure. The SQL error text is not passed on, so a failed assertion
    // points at the statement and not at the reason.
    bool run(const QString &sql)
    {
        QSqlQuery query(m_db.database());
        return query.exec(sql);
    }

    // Declared before m_context, so the database outlives the context built on it.
    TemporaryDatabase m_db;
    DbContext m_context;
    RecordingHooks m_hooks;
};

TEST_F(IssuingPartiesTest, choosingASellerSetsThePlaceOfIssueAndTheIssuers)
{
    c().vendorChanged("FIRMA");

    EXPECT_EQ(c().currentVendor().getIdent(), "FIRMA");
    EXPECT_EQ(c().header().placeOfIssue, "Gdańsk");
    EXPECT_EQ(c().signatures().issuerChoices,
              (QStringList{"Jan Kowalski", "Anna Nowak", "Ewa Lis"}));
    EXPECT_EQ(c().signatures().vendorSignature, "Jan Kowalski");
    EXPECT_TRUE(c().parties().vendorHint.startsWith("Firma Sp. z o.o., "));
    EXPECT_EQ(Vendor::getDefault(), "FIRMA");
    // The seller's default kind is chosen, which proposes the number for it.
    EXPECT_EQ(c().header().kind, "rachunek");
    // The order is part of the check: the issuer is reported first, then the number is asked for
    // twice within this one change of seller.
    EXPECT_EQ(m_hooks.calls, (QStringList{"issuer Jan Kowalski", "propose", "propose"}));
}

TEST_F(IssuingPartiesTest, aTypedNumberStaysAndAStoredDocumentKeepsItsPlace)
{
    c().vendorChanged("FIRMA");
    // Two guards are set here. The cleared flag must stop a number proposal, and editingStored
    // must keep the new seller's town from replacing Sopot; the issuers follow the new seller all
    // the same.
    c().setNumberStillProposed(false);
    c().setPlaceOfIssue("Sopot");
    getPrintSettings()->editingStored = true;
    // Drops what FIRMA caused, so the log holds the change to DRUGA alone.
    m_hooks.calls.clear();

    c().vendorChanged("DRUGA");

    EXPECT_EQ(c().header().placeOfIssue, "Sopot");
    EXPECT_EQ(c().signatures().issuerChoices, QStringList{"Piotr Wój"});
    EXPECT_EQ(m_hooks.calls, QStringList{"issuer Piotr Wój"});
}

TEST_F(IssuingPartiesTest, anUnknownSellerLeavesTheLoadedOneSilently)
{
    c().vendorChanged("FIRMA");
    // Text and record part ways here: parties().vendor shows NIKT while currentVendor() still
    // answers FIRMA. Code that needs the seller's data must not assume that the two agree.
    c().vendorChanged("NIKT");
    EXPECT_EQ(c().parties().vendor, "NIKT");
    EXPECT_EQ(c().currentVendor().getIdent(), "FIRMA");
    EXPECT_TRUE(m_env.presenter().requests().isEmpty());
}

TEST_F(IssuingPartiesTest, purchaserDefaultsReachTheDocumentAndEveryLine)
{
    addLine("a", "100");
    addLine("b", "200");

    // With 10 % off, the net prices 100 and 200 become 90 and 180, together 270. VAT of 23 % makes
    // that 332,10, and all of it counts as paid because the purchaser's form is a paid one.
    c().purchaserChanged("ACME");

    EXPECT_EQ(c().currentPurchaser().getIdent(), "ACME");
    EXPECT_EQ(c().header().paymentForm, "zapłacono przelewem");
    EXPECT_EQ(c().header().paymentTerm, "14 dni");
    // 14 days counted from 31 January 2017, the date the tab starts with in these tests.
    EXPECT_EQ(c().header().paymentDate, QDate(2017, 2, 14));
    EXPECT_EQ(value(0, "RABATPR").toDouble(), 10.0);
    EXPECT_EQ(value(1, "RABATPR").toDouble(), 10.0);
    EXPECT_EQ(cell(0, "NETTO_JEDN"), "90,00");
    EXPECT_EQ(cell(1, "NETTO_JEDN"), "180,00");
    EXPECT_EQ(c().totals().net, "270,00");
    EXPECT_EQ(c().totals().paid, "332,10");
    EXPECT_EQ(c().totals().remaining, "0,00");
    EXPECT_EQ(c().signatures().purchaserSignature, "Adam Mały");
    EXPECT_TRUE(c().parties().purchaserHint.startsWith("Acme SA"));
    EXPECT_EQ(c().currencyCode(), "") << "EUR is not in the currency list";
    EXPECT_TRUE(m_hooks.calls.contains("currency "));

    addLine("c", "10");
    EXPECT_EQ(value(2, "RABATPR").toDouble(), 10.0) << "new lines get the discount too";
}

TEST_F(IssuingPartiesTest, anAdvanceChainKeepsItsFormButTakesTheDiscount)
{
    addLine("a", "100");
    // A base number marks the document as part of an advance chain. The purchaser's form and term
    // are then passed over, while the discount still turns 100 into 90.
    c().setAdvanceBaseNumber("FZ 1/2017");
    c().purchaserChanged("ACME");
    EXPECT_EQ(c().header().paymentForm, "przelewem");
    EXPECT_EQ(c().header().paymentTerm, "Zgodnie z umową");
    EXPECT_EQ(cell(0, "NETTO_JEDN"), "90,00");
}

TEST_F(IssuingPartiesTest, aTaxNumberFindsThePurchaserInItsThreeSpellings)
{
    // Adds the third spelling, ten bare digits, to the two dashed ones from SetUp.
    ASSERT_TRUE(run("INSERT INTO KONTRAHENCI (IDENT, FIRMA, NIP, WIDOCZNY, USUNIETY) "
                    "VALUES ('PLAIN', 'Plain', '7740001454', 1, 0)"));
    const struct
    {
        const char *typed;
        // The typed numbers are bare digits, so the lookup has to reach the dashed records too,
        // and the blanks around 5260001246 must not hinder it.
        const char *found;
    } cases[] = {{"1234563218", "ACME"},
                 {" 5260001246 ", "BETA"},
                 {"7740001454", "PLAIN"}};
    for (const auto &row : cases) {
        c().purchaserTextLeft(row.typed);
        EXPECT_EQ(c().currentPurchaser().getIdent(), row.found) << row.typed;
        // The number typed gives way to the ident found, so the combo ends up showing a purchaser.
        EXPECT_EQ(c().parties().purchaser, row.found) << row.typed;
    }
    EXPECT_TRUE(m_env.presenter().requests().isEmpty());
}

TEST_F(IssuingPartiesTest, anUnknownValidTaxNumberOffersANewPurchaser)
{
    QStringList presets;
    // Takes the place of the dialog for adding a purchaser: it notes the number offered as a
    // preset and returns an ident, which the tab then loads.
    c().setPurchaserAddOpener([&](const QString &preset) -> std::optional<QString> {
        presets.append(preset);
        return QStringLiteral("BETA");
    });

    // After No the opener is not called, the typed number stays in the combo and no purchaser is
    // loaded. The number itself passes the NIP check: its weighted sum is 283, which leaves 8
    // modulo 11, the last digit.
    m_env.presenter().queueAnswer(MessageAnswer::No);
    c().purchaserTextLeft("9542583988");
    EXPECT_EQ(boxTexts().size(), 1);
    EXPECT_EQ(m_env.presenter().requests().first().caption, "Nabywca");
    EXPECT_TRUE(presets.isEmpty());
    EXPECT_EQ(c().parties().purchaser, "9542583988");
    EXPECT_FALSE(c().currentPurchaser().isDefined());

    m_env.presenter().queueAnswer(MessageAnswer::Yes);
    c().purchaserTextLeft("9542583988");
    EXPECT_EQ(presets, QStringList{"9542583988"});
    EXPECT_EQ(c().currentPurchaser().getIdent(), "BETA");

    // Clearing first makes the empty list speak for this call alone. The weighted sum of
    // 1234567890 is 230, which leaves 10 modulo 11, and no single digit can match that.
    m_env.presenter().clear();
    c().purchaserTextLeft("1234567890");  // not a valid NIP
    EXPECT_TRUE(m_env.presenter().requests().isEmpty());
}

TEST_F(IssuingPartiesTest, purchaseInvoicesDoNotLookUpTaxNumbers)
{
    c().items().types().kind = 11;
    // On a document of another kind this number finds ACME, as the test of the three spellings
    // shows; with kind 11 nobody is loaded.
    c().purchaserTextLeft("1234563218");
    EXPECT_FALSE(c().currentPurchaser().isDefined());
}

TEST_F(IssuingPartiesTest, groupsNarrowThePurchaserAndGoodsCombos)
{
    c().refillIssuingCombos();
    // FIRMA was inserted first, so the order expected here is by ident and not by insertion.
    EXPECT_EQ(c().parties().vendorChoices, (QStringList{"DRUGA", "FIRMA"}));
    EXPECT_EQ(c().parties().purchaserGroupChoices, (QStringList{"-- wszyscy --", "Stali"}));
    EXPECT_EQ(c().parties().purchaserChoices, (QStringList{"ACME", "BETA"}));
    EXPECT_EQ(c().parties().goodsGroupChoices, QStringList{"--wszystkie--"});
    EXPECT_EQ(c().parties().goodsChoices, (QStringList{"", "KRZESLO"}));

    c().purchaserGroupChanged("Stali");
    // Under a group the list gains the entry "-- wszyscy --" at its front, which the list without
    // a group does not have.
    EXPECT_EQ(c().parties().purchaserChoices, (QStringList{"-- wszyscy --", "BETA"}));
    EXPECT_EQ(c().parties().purchaserGroupHint, "stali klienci");
}

TEST_F(IssuingPartiesTest, addingTheChosenGoodsAppendsALineFromTheRegister)
{
    // The source is handed over by address, so it has to live until addGoods() has run.
    TowarGoodsSource goods(m_context);
    setGoodsSource(&goods);
    c().goodsChanged("KRZESLO");
    // The hint joins the name and the gross price of the register with three blanks.
    EXPECT_EQ(c().parties().goodsHint, "Krzesło   123");

    c().addGoods();

    ASSERT_EQ(c().positions().rowCount(), 1);
    EXPECT_EQ(value(0, "NAZWA").toString(), "Krzesło");
    EXPECT_EQ(value(0, "IDENT").toString(), "KRZESLO");
    EXPECT_EQ(value(0, "LP").toInt(), 1);
    // The events must be on again once the row is written, or later edits would be stored without
    // new totals.
    EXPECT_EQ(c().positionsEventsEnabled(), true);
}

TEST_F(IssuingPartiesTest, valueSettersRunTheHandlersOfTheirControls)
{
    // The result tells whether a text was set, not whether a purchaser was found: empty text gives
    // false, the unknown NIKT gives true.
    EXPECT_FALSE(c().setPurchaser(""));
    EXPECT_EQ(c().parties().purchaser, "");
    EXPECT_TRUE(c().setPurchaser("NIKT"));
    EXPECT_EQ(c().parties().purchaser, "NIKT");
    EXPECT_TRUE(c().setPurchaser("BETA"));
    EXPECT_EQ(c().currentPurchaser().getIdent(), "BETA");

    c().setVendor("");
    EXPECT_EQ(c().parties().vendor, "");
    c().setVendor("FIRMA");
    EXPECT_EQ(c().header().placeOfIssue, "Gdańsk");

    c().setRecipient("ACME");
    EXPECT_TRUE(c().parties().recipientEnabled);
    EXPECT_EQ(c().parties().recipient, "ACME");
    // An empty recipient switches the field off but leaves the text ACME in it.
    c().setRecipient("");
    EXPECT_FALSE(c().parties().recipientEnabled);
    EXPECT_EQ(c().parties().recipient, "ACME");

    m_hooks.calls.clear();
    c().setVendorSignature("Anna Nowak");
    // With true as second argument the print flag follows the name: Adam switches it on, the empty
    // name switches it off. With false no change of the flag is reported, so Ola adds just the
    // receiver entry.
    c().setPurchaserSignature("Adam", true);
    c().setPurchaserSignature("", true);
    c().setPurchaserSignature("Ola", false);
    EXPECT_EQ(m_hooks.calls, (QStringList{"issuer Anna Nowak", "receiver Adam", "print name",
                                          "receiver ", "no name", "receiver Ola"}));
    EXPECT_FALSE(c().signatures().printPurchaserName);
}
