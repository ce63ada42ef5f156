/*
 * Fills a choice list from the office table, turns the names back into codes through getCode, and
 * compares the codes with the enumeration in the schema file. The first three tests need only the
 * table and the list. The last one reads the schema from a folder fixed at build time and fails if
 * the file cannot be opened.
 */
#include <jpk/taxoffices.h>
#include <masterdata/choicelist.h>

#include <QFile>
#include <QRegularExpression>
#include <QSet>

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
    // removeDuplicates answers how many entries it dropped, so 0 means no two offices share a
    // code. A name getCode missed would give "0000" and break the first-code or the order check
    // below.
    EXPECT_EQ(codes.removeDuplicates(), 0);
    EXPECT_EQ(codes.first(), QStringLiteral("0202"));
    EXPECT_EQ(codes.last(), QStringLiteral("3271"));
    QStringList sorted = codes;
    sorted.sort();
    EXPECT_EQ(codes, sorted);
}

// The match is exact: lower case or one trailing space already gives "0000", the answer for no
// office.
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
    // The text is set while the list is still empty, so fill has to find it among the names it
    // adds.
    chosen.setText(QStringLiteral("POMORSKI URZĄD SKARBOWY W GDAŃSKU"));
    offices.fill(chosen);
    EXPECT_EQ(chosen.text(), QStringLiteral("POMORSKI URZĄD SKARBOWY W GDAŃSKU"));
    StringChoiceList unknown;
    unknown.setText(QStringLiteral("URZĄD NIEZNANY"));
    offices.fill(unknown);
    EXPECT_EQ(unknown.currentIndex(), 0);
    EXPECT_EQ(unknown.text(), QStringLiteral("URZĄD SKARBOWY W BOLESŁAWCU"));
}

// The codes the dialog offers are the schemas' list of tax offices: a code
// it accepts is one the file may carry, and no office of the list is missing.
TEST(TaxOfficesTest, codesAreTheSchemasListOfOffices)
{
    QFile schema(QStringLiteral(KORTUM_JPK_SCHEMAS "/KodyUrzedowSkarbowych_v4-0E.xsd"));
    ASSERT_TRUE(schema.open(QIODevice::ReadOnly))
            << "No JPK schemas in " KORTUM_JPK_SCHEMAS
               ": point the CMake cache variable JPK_SCHEMAS_DIR at them";
    const QString text = QString::fromUtf8(schema.readAll());
    QSet<QString> codes;
    static const QRegularExpression s_value(QStringLiteral("enumeration value=\"(\\d+)\""));
    for (auto it = s_value.globalMatch(text); it.hasNext();)
        codes.insert(it.next().captured(1));
    // With no codes read, the loop below would pass without checking anything.
    ASSERT_FALSE(codes.isEmpty());
    for (const QString &code : codes)
        EXPECT_TRUE(TaxOffices::isCode(code)) << code.toStdString();
    // The loop cannot notice an office the schema lacks; the equal counts do.
    EXPECT_EQ(TaxOffices().count(), codes.size());
    // "0000" is what getCode gives for an unknown name, so it must not pass as a code; " 0202" and
    // "202" show that nothing is trimmed or padded.
    for (const char *code : {"0000", "", " 0202", "202", "9999"})
        EXPECT_FALSE(TaxOffices::isCode(QString::fromLatin1(code))) << code;
}
