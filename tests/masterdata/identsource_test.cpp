#include "partylistsfixture.h"

#include <masterdata/choicelist.h>
#include <masterdata/identsource.h>
#include <masterdata/towar.h>

// The purchaser list read a piece at a time gives the same entries in the
// same case-blind order as the whole list, whatever the piece size.
class IdentSourceTest : public PartyListsTest
{
protected:
    void SetUp() override
    {
        PartyListsTest::SetUp();
        // Entries alike but for case, a deleted and a hidden one, and one
        // in a group.
        for (const char *ident : {"beta", "Alfa", "ALFA", "alfa", "Gamma", "delta", "Delta",
                                  "DELTA", "epsilon", "Zeta", "zeta 2", "Łódź", "omega"})
            addPurchaser(QString::fromUtf8(ident));
        addPurchaser(QStringLiteral("usunięty"), QString(), 1);
        addPurchaser(QStringLiteral("ukryty"), QString(), 0, 0);
        run(QStringLiteral("INSERT INTO GRUPYK (IDENT) VALUES ('G')"));
        for (const char *ident : {"Gamma", "alfa", "ALFA", "omega"})
            run(QStringLiteral("INSERT INTO GRUPY_KONTR (ID_GRUPY, ID_KONTRAHENTA) VALUES ('G', ?)"),
                {QString::fromUtf8(ident)});
    }
    static QStringList whole(const QString &group)
    {
        StringChoiceList combo;
        Purchaser::fillComboBox(combo, group, false);
        return combo.items();
    }
    static QString lowered(const QString &text) { return text.toLower(); }
    // Entries alike but for case may stand in any order among themselves;
    // every entry comes once, in case-blind order.
    static void expectSameList(const QStringList &actual, const QStringList &expected,
                               const std::string &label)
    {
        ASSERT_EQ(actual.size(), expected.size()) << label << ' ' << actual.join('|').toStdString();
        QStringList sortedActual = actual;
        QStringList sortedExpected = expected;
        sortedActual.sort();
        sortedExpected.sort();
        EXPECT_EQ(sortedActual, sortedExpected) << label;
        for (int i = 0; i < actual.size(); ++i)
            EXPECT_EQ(lowered(actual.at(i)), lowered(expected.at(i))) << label << " at " << i;
    }
};

TEST_F(IdentSourceTest, piecesForwardAndBackwardMakeTheWholeListInItsOrder)
{
    for (const QString &group : {QString(), QStringLiteral("G")}) {
        const LazyIdentList list = Purchaser::identList(group);
        ASSERT_NE(list.source(), nullptr);
        const QStringList lead = list.lead();
        EXPECT_EQ(lead, group.isEmpty() ? QStringList() : QStringList{"-- wszyscy --"});
        const QStringList expected = whole(group).mid(lead.size());
        ASSERT_EQ(expected.size(), group.isEmpty() ? 13 : 4);
        for (int piece : {1, 2, 3, 5, 100}) {
            // As a combo reads on: until a piece comes back short of the size asked.
            QStringList forward = list.source()->first(piece);
            bool more = forward.size() >= piece;
            for (int guard = 0; guard < 40 && more; ++guard) {
                const QStringList next = list.source()->after(forward.last(), piece);
                more = next.size() >= piece;
                forward += next;
            }
            expectSameList(forward, expected, "forward by " + std::to_string(piece));

            QStringList backward = list.source()->last(piece);
            more = backward.size() >= piece;
            for (int guard = 0; guard < 40 && more; ++guard) {
                const QStringList earlier = list.source()->before(backward.first(), piece);
                more = earlier.size() >= piece;
                backward = earlier + backward;
            }
            expectSameList(backward, expected, "backward by " + std::to_string(piece));
        }
    }
}

TEST_F(IdentSourceTest, lookUpsByKeyAndPrefixIgnoreCaseWhereTheyShould)
{
    const LazyIdentList list = Purchaser::identList(QString());
    const std::shared_ptr<const IdentSource> source = list.source();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->contains(QStringLiteral("Delta")));
    EXPECT_FALSE(source->contains(QStringLiteral("dELTA")));
    EXPECT_FALSE(source->contains(QStringLiteral("usunięty")));
    EXPECT_FALSE(source->contains(QStringLiteral("ukryty")));
    EXPECT_FALSE(source->contains(QString()));
    EXPECT_EQ(source->spelledAs(QStringLiteral("Delta")), QStringLiteral("Delta"));
    EXPECT_EQ(lowered(source->spelledAs(QStringLiteral("dELTA"))), QStringLiteral("delta"));
    EXPECT_EQ(source->spelledAs(QStringLiteral("delt")), QString());

    const QStringList zetas = source->startingWith(QStringLiteral("ZE"), 10);
    EXPECT_EQ(zetas, (QStringList{"Zeta", "zeta 2"}));
    EXPECT_EQ(source->startingWith(QStringLiteral("de"), 10).size(), 3);
    EXPECT_EQ(source->startingWith(QStringLiteral("x"), 10), QStringList());
    // A prefix with a quote is a bound value like any other.
    EXPECT_EQ(source->startingWith(QStringLiteral("a' OR '1'='1"), 10), QStringList());
    // The list reads nothing whole to answer whether it holds an entry.
    EXPECT_TRUE(list.contains(QStringLiteral("omega")));
    EXPECT_FALSE(list.contains(QStringLiteral("OMEGA")));
    EXPECT_FALSE(list.isLoaded());
    // The leading entries of a group list and of the goods count as entries.
    EXPECT_TRUE(Purchaser::identList(QStringLiteral("G")).contains(QStringLiteral("-- wszyscy --")));
    EXPECT_TRUE(towar::identList(QString()).contains(QString()));
}
