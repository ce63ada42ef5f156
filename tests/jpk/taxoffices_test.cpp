#include <jpk/taxoffices.h>
#include <masterdata/choicelist.h>

#include <gtest/gtest.h>

TEST(TaxOfficesTest, holdsFourHundredOfficesInCodeOrder)
{
    TaxOffices offices;
    StringChoiceList combo;
    offices.fill(combo);
    ASSERT_EQ(combo.count(), 400);
    EXPECT_EQ(offices.count(), 400);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("URZĄD SKARBOWY W BOLESŁAWCU"));
    EXPECT_EQ(combo.itemText(399), QStringLiteral("ZACHODNIOPOMORSKI URZĄD SKARBOWY W SZCZECINIE"));
    EXPECT_EQ(combo.text(), QStringLiteral("URZĄD SKARBOWY W BOLESŁAWCU"));
    QStringList codes;
    for (int i = 0; i < combo.count(); ++i)
        codes << offices.getCode(combo.itemText(i));
    EXPECT_EQ(codes.removeDuplicates(), 0);
    EXPECT_EQ(codes.first(), QStringLiteral("0202"));
    EXPECT_EQ(codes.last(), QStringLiteral("3271"));
    QStringList sorted = codes;
    sorted.sort();
    EXPECT_EQ(codes, sorted);
}

TEST(TaxOfficesTest, codeOnlyForTheExactName)
{
    TaxOffices offices;
    const struct
    {
        const char *name;
        const char *code;
    } cases[] = {
        {"URZĄD SKARBOWY W BOLESŁAWCU", "0202"},
        {"urząd skarbowy w bolesławcu", "0000"},
        {"URZĄD SKARBOWY W BOLESŁAWCU ", "0000"},
        {"", "0000"},
        {"PIERWSZY MAZOWIECKI URZĄD SKARBOWY W WARSZAWIE", "1471"},
        {"URZĄD SKARBOWY POZNAŃ-WINOGRADY", "3025"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(offices.getCode(QString::fromUtf8(c.name)), QLatin1String(c.code)) << c.name;
}

TEST(TaxOfficesTest, fillingKeepsTheChosenOfficeElseTakesTheFirst)
{
    TaxOffices offices;
    StringChoiceList chosen;
    chosen.setText(QStringLiteral("POMORSKI URZĄD SKARBOWY W GDAŃSKU"));
    offices.fill(chosen);
    EXPECT_EQ(chosen.text(), QStringLiteral("POMORSKI URZĄD SKARBOWY W GDAŃSKU"));
    StringChoiceList unknown;
    unknown.setText(QStringLiteral("URZĄD NIEZNANY"));
    offices.fill(unknown);
    EXPECT_EQ(unknown.currentIndex(), 0);
    EXPECT_EQ(unknown.text(), QStringLiteral("URZĄD SKARBOWY W BOLESŁAWCU"));
}
