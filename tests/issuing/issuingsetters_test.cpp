/*
 * Drives the issuing tab's controller through its setters and checks that a value lands in the
 * places it is read from. Currency goes to the code, the rate text and the currency object on the
 * lines; precision, font size and header style go to global settings read back through free
 * functions. The alias reuses the fixture as it is, so its resets of those globals apply here too.
 */
#include "issuingtabfixture.h"

#include <documents/currency.h>

using IssuingSettersTest = IssuingTabTest;

TEST_F(IssuingSettersTest, setCurrencySelectsTheCodeAndTheStoredRateWins)
{
    c().setCurrencyChoices({"PLN", "EUR", "USD"});

    c().setCurrency("zł", "1");
    EXPECT_EQ(c().currencyCode(), "PLN");

    c().setCurrency("EUR", "4,3");
    EXPECT_EQ(c().currencyCode(), "EUR");
    EXPECT_EQ(c().rateText(), "4,3");
    // The rate text keeps its decimal comma while the lines hold the parsed number: "4,3" becomes
    // 4.3.
    EXPECT_DOUBLE_EQ(c().items().getCurrency().getRate(), 4.3);

    // Codes compare case-sensitively: a stored "usd" is the list's USD for no
    // one, so it is kept as stored and offered for that document alone.
    c().setCurrency("usd", "4,1");
    EXPECT_EQ(c().currencyCode(), "usd");
    EXPECT_EQ(c().currencyChoices(), QStringList({"PLN", "EUR", "USD", "usd"}));
    EXPECT_EQ(c().rateText(), "4,1");
    EXPECT_DOUBLE_EQ(c().items().getCurrency().getRate(), 4.1);

    // An empty code or an empty rate leaves both fields alone, so "usd" with "4,1" survives these
    // two calls.
    c().setCurrency("", "3");
    c().setCurrency("USD", "");
    EXPECT_EQ(c().currencyCode(), "usd");
    EXPECT_EQ(c().rateText(), "4,1");

    // A rate of -2 does not reach the lines, which calculate at 1.0 instead.
    c().setCurrency("USD", "-2");
    EXPECT_DOUBLE_EQ(c().items().getCurrency().getRate(), 1.0);
}

TEST_F(IssuingSettersTest, raisePrecisionToValuesCountsOnlyWhenTheGrossHasPlaces)
{
    // Row two: gross "12" has no places, so the five of "10,12345" are ignored and 2 stays. Row
    // four: "12,5" has one, so the four places of "10,1234" count.
    const struct
    {
        const char *gross, *net, *vat;
        int expected;
    } cases[] = {
        {"12,345", "10,5", "1,845", 3},
        {"12", "10,12345", "1,8", 2},
        {"12,5", "10", "2,55", 2},
        {"12,5", "10,1234", "2", 4},
    };
    for (const auto &row : cases) {
        // Precision is global, so without this a row would start from the precision the row before
        // it left behind.
        resetPrecision();
        int maxPlaces = 2;
        c().raisePrecisionToValues(row.gross, row.net, row.vat, maxPlaces);
        EXPECT_EQ(maxPlaces, row.expected) << row.gross << " " << row.net;
        EXPECT_EQ(getPrecision(), row.expected) << row.gross << " " << row.net;
    }
}

TEST_F(IssuingSettersTest, setPrecisionChangesTheLineArithmeticAndTheShownPlaces)
{
    c().addPosition();
    c().editCell(0, col("NETTO_JEDN"), "1,23456");
    c().setPrecision(3);
    EXPECT_EQ(getPrecision(), 3);
    c().confirmItems();
    EXPECT_EQ(cell(0, "NETTO_JEDN"), "1,235");
}

TEST_F(IssuingSettersTest, fontSizeAndHeaderStyleReachThePrintSettings)
{
    c().setFontSize("12");
    EXPECT_EQ(c().signatures().fontSizeIndex, 9);
    EXPECT_EQ(getCommonPrintSettings()->getFontSize(), 12);

    // Text that is no number falls back to size 9, which sits at index 6 as 12 sits at 9.
    c().setFontSize("duży");
    EXPECT_EQ(c().signatures().fontSize, "9");
    EXPECT_EQ(c().signatures().fontSizeIndex, 6);
    EXPECT_EQ(getCommonPrintSettings()->getFontSize(), 9);

    c().setHeaderStyle(1);
    EXPECT_TRUE(getCommonPrintSettings()->isMirroredHeader());
    c().setHeaderStyle(0);
    EXPECT_FALSE(getCommonPrintSettings()->isMirroredHeader());
}

// The lines carry the tab's currency, which the printouts name beside amounts.
TEST_F(IssuingSettersTest, theChosenCurrencyReachesTheLines)
{
    EXPECT_EQ(c().currencyCode(), "PLN");
    EXPECT_EQ(c().items().getCurrency().getCode(true), "zł");

    c().setCurrencyChoices({"PLN", "EUR"});
    c().currencyChanged("EUR");
    EXPECT_EQ(c().items().getCurrency().getCode(), "EUR");
    // A code the list lacks leaves the list's first one on the lines.
    c().currencyChanged("");
    EXPECT_EQ(c().items().getCurrency().getCode(), "PLN");
    EXPECT_DOUBLE_EQ(c().items().getCurrency().getRate(), 1.0);
}
