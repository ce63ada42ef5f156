/*
 * Exercises the base behaviour of a main document through a minimal concrete subclass: who owns
 * the parts it is given, which parts it makes itself, and how its getters read through to header
 * and items. The second half runs against database rows and checks the bank account variables for
 * printing. There a helper stores the preferred account, loads both parties, builds a document and
 * collects what the callback receives. Parties and headers are reference counted, so each test
 * releases what it created with new.
 */
#include "documentstore.h"

#include <documents/documentheader.h>
#include <documents/documentitems.h>
#include <documents/iitem.h>
#include <documents/printsettings.h>
#include <documents/signature.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>

#include <QMap>

namespace {

// Gives the pure interface just enough body to be constructed; both overrides report failure, so
// no test here can depend on real saving or printing.
class SketchDocument : public IMainDocument
{
public:
    using IMainDocument::IMainDocument;
    bool save(bool) override { return false; }
    std::pair<bool, QString> print(int) override { return {false, QString()}; }
};

} // namespace

TEST(MainDocument, PartsHandedInAreSharedAndPartsMadeHereAreOwned)
{
    DocumentsWorld world;
    documentItems items;
    auto *seller = new Vendor();
    auto *buyer = new Purchaser();
    auto *header = new documentHeader(QStringLiteral("Kraków"), QStringLiteral("przelewem"),
                                      QStringLiteral("7 dni"),
                                      QDateTime(QDate(2017, 3, 5), QTime(9, 0)),
                                      QDateTime(QDate(2017, 3, 12), QTime(9, 0)),
                                      QDateTime(QDate(2017, 3, 4), QTime(9, 0)),
                                      QStringLiteral("ZAM/7"), QString(), QString(), QString(),
                                      QString());
    items.getCurrency().setCode(QStringLiteral("EUR"));
    items.setPaid(10);
    items.setRemaining(20);
    {
        // The inner block ends the document's life before the counts are read again: the seller
        // goes from 1 to 2 while the document holds it and back to 1 afterwards. The items live on
        // the stack and are used in place.
        SketchDocument document(QStringLiteral("1/03/2017"), &items, header, seller, buyer,
                                nullptr);
        EXPECT_EQ(seller->refCount(), 2);
        EXPECT_EQ(header->refCount(), 2);
        EXPECT_EQ(document.items(), &items);
        // No receiver was passed and the signature was null, yet both getters return an object;
        // the receiver is recognised as absent by isDefined(), not by a null pointer.
        EXPECT_NE(document.receiver(), nullptr);
        EXPECT_FALSE(document.receiver()->isDefined());
        EXPECT_NE(document.getSignature(), nullptr);

        EXPECT_EQ(document.number(), QStringLiteral("1/03/2017"));
        EXPECT_EQ(document.issueDate(), QDate(2017, 3, 5));
        EXPECT_EQ(document.paymentDate(), QDate(2017, 3, 12));
        EXPECT_EQ(document.saleDate(), QDate(2017, 3, 4));
        EXPECT_EQ(document.orderNumber(), QStringLiteral("ZAM/7"));
        EXPECT_DOUBLE_EQ(document.paid(), 10);
        EXPECT_DOUBLE_EQ(document.remaining(), 20);
        EXPECT_EQ(document.currencyCode(), QStringLiteral("EUR"));
    }
    EXPECT_EQ(seller->refCount(), 1);
    EXPECT_EQ(buyer->refCount(), 1);
    EXPECT_EQ(header->refCount(), 1);
    seller->release();
    buyer->release();
    header->release();

    // A default-constructed document makes its own empty item list, so items() can be used at once
    // without a null check.
    SketchDocument empty;
    ASSERT_NE(empty.items(), nullptr);
    EXPECT_EQ(empty.items()->count(), 0);
    empty.items()->getCurrency().setCode(QStringLiteral("PLN"));
    // The currency code is translated on the way out: PLN becomes the Polish symbol, while EUR
    // above stays as it is.
    EXPECT_EQ(empty.currencyCode(), QString::fromUtf8("zł"));
    EXPECT_EQ(empty.issueDate(), QDate(2017, 1, 31));
}

namespace {

class BankAccountVariables : public DocumentStore
{
protected:
    QMap<QString, QVariant> fill(const QString &preferredAccount, bool second)
    {
        // The update has no WHERE clause, so every contractor gets the account, and it runs before
        // load() so that the loaded parties see it.
        exec(QStringLiteral("UPDATE KONTRAHENCI SET DOMYSLNE_KONTO = ?"), {preferredAccount});
        auto *seller = new Vendor();
        auto *buyer = new Purchaser();
        seller->load(QStringLiteral("S1"), false);
        buyer->load(QStringLiteral("K1"), false);
        // The casts give the null arguments a pointer type for choosing the constructor; the null
        // items make the document create its own list, which the next line uses.
        SketchDocument document(QStringLiteral("1"), static_cast<IdocumentItems *>(nullptr), seller,
                                buyer, static_cast<signature *>(nullptr));
        document.items()->getCurrency().setCode(QStringLiteral("PLN"));
        // The marker value tells a variable that was left untouched from one that was set to an
        // empty text.
        QMap<QString, QVariant> variables{{QStringLiteral("sKonto2"), QStringLiteral("before")}};
        document.setBankAccountVariables(
            [&variables](const QString &name, const QVariant &value) {
                variables.insert(name, value);
            },
            second);
        // This gives up the caller's references while the document still exists; its own
        // references last until it is destroyed on return.
        seller->release();
        buyer->release();
        return variables;
    }
};

} // namespace

TEST_F(BankAccountVariables, PreferredAccountFirstThenTheSellersAccounts)
{
    exec(QStringLiteral("INSERT INTO KONTO_BANKOWE (ID_BANKU, NAZWA, NUMER) VALUES "
                         "('K9', 'mBank', '98765432109876543210987654')"));
    QMap<QString, QVariant> variables = fill(QStringLiteral("K9"), false);
    EXPECT_TRUE(variables.value(QStringLiteral("sKonto")).toString().contains(
        QStringLiteral("mBank")));
    // When the preferred account is found, sKonto2 is overwritten with two quote characters even
    // though no second account was asked for.
    EXPECT_EQ(variables.value(QStringLiteral("sKonto2")).toString(), QStringLiteral("\"\""));

    // A preferred account that is gone falls back to the seller's account;
    // without the second account sKonto2 keeps its value.
    variables = fill(QStringLiteral("GONE"), false);
    EXPECT_TRUE(variables.value(QStringLiteral("sKonto")).toString().contains(
        QStringLiteral("PKO")));
    EXPECT_EQ(variables.value(QStringLiteral("sKonto2")).toString(), QStringLiteral("before"));

    // With no preferred account the seller's own comes first; asking for a second one when none is
    // found writes the quoted empty text instead of leaving the marker.
    variables = fill(QString(), true);
    EXPECT_TRUE(variables.value(QStringLiteral("sKonto")).toString().contains(
        QStringLiteral("PKO")));
    EXPECT_EQ(variables.value(QStringLiteral("sKonto2")).toString(), QStringLiteral("\"\""));
}
