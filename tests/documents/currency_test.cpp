/*
 * Pins down how a currency guards its rate, table number and code, and how describe() joins them
 * into one Polish line of text. The setters replace unusable input with a default and report
 * nothing, so the tests read the getter back after each call. describe() also depends on the
 * print-table flag, while unitRate() reduces the rate to a single unit. assign() takes over
 * another currency's values but leaves the receiver's flags alone.
 */
#include <documents/currency.h>

#include <gtest/gtest.h>

TEST(Currency, RateMustBePositive)
{
    currency c;
    EXPECT_EQ(c.getRate(), 1.0);
    EXPECT_EQ(c.getMultiplier(), 1);
    for (double bad : {0.0, -2.5}) {
        // The valid 5 goes in first so that the fallback shows: a rejected rate resets to 1.0 and
        // does not keep the previous value.
        c.setRate(5);
        c.setRate(bad);
        EXPECT_EQ(c.getRate(), 1.0) << bad;
    }
    c.setRate(0.0001);
    EXPECT_EQ(c.getRate(), 0.0001);
    // The constructor does not apply the setter's check, so a rate of 0 given here stays 0.
    EXPECT_EQ(currency(QStringLiteral("EUR"), 1, 0, QString()).getRate(), 0.0);
}

TEST(Currency, TableNumberBeginsWithADigit)
{
    currency c;
    c.setTable(QStringLiteral("020/A/NBP/2017"));
    EXPECT_EQ(c.getTable(), QStringLiteral("020/A/NBP/2017"));
    c.setTable(QStringLiteral("A/020"));
    EXPECT_EQ(c.getTable(), QString());
    c.setTable(QStringLiteral("020/A/NBP/2017"));
    // A leading space counts as a non-digit. The valid number set just before proves that the
    // rejected text clears the field.
    c.setTable(QStringLiteral(" 020"));
    EXPECT_EQ(c.getTable(), QString());
    c.setTable(QString());
    EXPECT_EQ(c.getTable(), QString());
}

TEST(Currency, LocalSymbolOnlyForPln)
{
    currency c;
    c.setCode(QStringLiteral("PLN"));
    EXPECT_EQ(c.getCode(true), QStringLiteral("zł"));
    EXPECT_EQ(c.getCode(false), QStringLiteral("PLN"));
    // The match on the code is case-sensitive, so lower-case "pln" comes back unchanged.
    c.setCode(QStringLiteral("pln"));
    EXPECT_EQ(c.getCode(true), QStringLiteral("pln"));
    c.setCode(QStringLiteral("EUR"));
    EXPECT_EQ(c.getCode(true), QStringLiteral("EUR"));
}

TEST(Currency, Describe)
{
    currency c(QStringLiteral("EUR"), 1, 4.2843, QStringLiteral("2017-01-31"));
    EXPECT_EQ(c.describe(), QStringLiteral("4,2843 zł / 1 EUR"));
    c.setTable(QStringLiteral("020/A/NBP/2017"));
    EXPECT_EQ(c.describe(), QStringLiteral("4,2843 zł / 1 EUR"));
    c.setPrintTable(true);
    EXPECT_EQ(c.describe(),
              QStringLiteral("4,2843 zł / 1 EUR    tabela 020/A/NBP/2017   31.01.2017"));
    c.setDate(QString());
    EXPECT_EQ(c.describe(), QStringLiteral("4,2843 zł / 1 EUR    tabela 020/A/NBP/2017"));
    // Without a table number the whole suffix goes, date included, although the print flag is
    // still on.
    c.setTable(QString());
    c.setDate(QStringLiteral("2017-01-31"));
    EXPECT_EQ(c.describe(), QStringLiteral("4,2843 zł / 1 EUR"));

    currency pln(QStringLiteral("PLN"), 1, 1.0, QString());
    EXPECT_EQ(pln.describe(), QStringLiteral("1 zł / 1 PLN"));
    currency huf(QStringLiteral("HUF"), 100, 1.4123, QString());
    EXPECT_EQ(huf.describe(), QStringLiteral("1,4123 zł / 100 HUF"));
}

TEST(Currency, AssignKeepsTheReceiversFlags)
{
    currency entry(QStringLiteral("USD"), 1, 4.0, QStringLiteral("2017-01-30"));
    entry.setTable(QStringLiteral("019/A/NBP/2017"));
    entry.setPrintRate(false);
    currency mine;
    mine.setPrintRate(true);
    mine.setPrintTable(true);
    mine.setConvert(true);
    mine.assign(entry);
    EXPECT_EQ(mine.getCode(), QStringLiteral("USD"));
    EXPECT_EQ(mine.getTable(), QStringLiteral("019/A/NBP/2017"));
    EXPECT_EQ(mine.getDate(), QStringLiteral("2017-01-30"));
    EXPECT_EQ(mine.getRate(), 4.0);
    EXPECT_TRUE(mine.printRate());
    EXPECT_TRUE(mine.printTable());
    EXPECT_TRUE(mine.convert());
}

TEST(Currency, UnitRateDividesByTheMultiplier)
{
    EXPECT_DOUBLE_EQ(currency(QStringLiteral("HUF"), 100, 1.4123, QString()).unitRate(),
                     0.014123);
    EXPECT_DOUBLE_EQ(currency(QStringLiteral("EUR"), 1, 4.2843, QString()).unitRate(), 4.2843);
    // A multiplier of 0 leaves the rate undivided, so 3 stays 3.
    EXPECT_DOUBLE_EQ(currency(QStringLiteral("XXX"), 0, 3, QString()).unitRate(), 3);
}
