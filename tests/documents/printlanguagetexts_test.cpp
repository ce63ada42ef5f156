/*
 * Checks the texts a printed document carries in a second language: amounts in words, payment
 * forms, payment terms, captions and procedure notes. The language is a plain int throughout: 0
 * Polish, 1 English, 2 German, 3 Czech, 4 French, 5 Slovak. Amounts are covered twice, by
 * hand-picked cases that each aim at one grammar rule and by a table that puts the same eighteen
 * amounts through the six languages. Source literals pass through u() before they are compared
 * with the QString results.
 */
#include <documents/printlanguagetexts.h>
#include <frame/configurablelist.h>
#include <support/texts.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One amount with its full expected text, including the currency word and the hundredths. An empty
// expected text means that the amount is refused as too large.
struct WordsCase
{
    // Becomes the last part of the generated test name, so it must be unique within the suite and
    // made of letters and digits.
    const char *name;
    double value;
    int language;
    const char *expected;
};

class AmountInWords : public ::testing::TestWithParam<WordsCase>
{
};

} // namespace

// The currency word stays "zł" in all languages here, so a difference between cases comes from the
// number words alone.
TEST_P(AmountInWords, WritesTheAmountWithTheCurrencyWordAndGrosze)
{
    const WordsCase &c = GetParam();
    EXPECT_EQ(amountInWords(c.value, c.language, u("zł")), u(c.expected));
}

// The edges sit among the Polish cases: 999999999999.99 is the largest amount written, and
// 1000000000000 gives an empty text. 2.675 has to give 68/100 although the nearest double lies
// slightly below it, so plain rounding of the stored value could give 67. The thousands word
// follows the whole group: 1 takes "tysiąc", 22 and 102 take "tysiące", while 12, 21 and 101 take
// "tysięcy". An empty group adds no word, so 1000000 is just "jeden milion". French drops the
// plural s of "quatre-vingts" and "cents" before "mille" but keeps it in "deux cents millions".
INSTANTIATE_TEST_SUITE_P(
    Languages, AmountInWords,
    ::testing::Values(
        WordsCase{"PolishThousands", 1234.56, 0,
                  "jeden tysiąc dwieście trzydzieści cztery zł 56/100"},
        WordsCase{"PolishTens", 36.90, 0, "trzydzieści sześć zł 90/100"},
        WordsCase{"PolishNominativePlural", 22000, 0, "dwadzieścia dwa tysiące zł 00/100"},
        WordsCase{"PolishZero", 0, 0, "zero zł 00/100"},
        WordsCase{"PolishGroszeOnly", 0.76, 0, "zero zł 76/100"},
        WordsCase{"PolishGenitiveTeens", 12000, 0, "dwanaście tysięcy zł 00/100"},
        WordsCase{"PolishHundredOneThousand", 101000, 0, "sto jeden tysięcy zł 00/100"},
        WordsCase{"PolishTwentyOneThousand", 21000, 0, "dwadzieścia jeden tysięcy zł 00/100"},
        WordsCase{"PolishOneThousand", 1000, 0, "jeden tysiąc zł 00/100"},
        WordsCase{"PolishHundredTwoThousand", 102000, 0, "sto dwa tysiące zł 00/100"},
        WordsCase{"PolishHundredOneMillion", 101000000, 0, "sto jeden milionów zł 00/100"},
        WordsCase{"PolishEmptyGroupHasNoWord", 1000000, 0, "jeden milion zł 00/100"},
        WordsCase{"PolishRoundsHalfAwayFromZero", 2.675, 0, "dwa zł 68/100"},
        WordsCase{"PolishNegative", -5, 0, "minus pięć zł 00/100"},
        WordsCase{"PolishLargest", 999999999999.99, 0,
                  "dziewięćset dziewięćdziesiąt dziewięć miliardów dziewięćset "
                  "dziewięćdziesiąt dziewięć milionów dziewięćset dziewięćdziesiąt dziewięć "
                  "tysięcy dziewięćset dziewięćdziesiąt dziewięć zł 99/100"},
        WordsCase{"PolishTooLarge", 1000000000000.0, 0, ""},
        WordsCase{"EnglishHyphen", 21, 1, "twenty-one zł 00/100"},
        WordsCase{"EnglishRoundTens", 20, 1, "twenty zł 00/100"},
        WordsCase{"EnglishHundred", 100, 1, "one hundred zł 00/100"},
        WordsCase{"EnglishThousands", 2100, 1, "two thousand one hundred zł 00/100"},
        WordsCase{"EnglishZero", 0.5, 1, "zero zł 50/100"},
        WordsCase{"EnglishHundredTen", 110, 1, "one hundred ten zł 00/100"},
        WordsCase{"GermanOneWord", 21, 2, "einundzwanzig zł 00/100"},
        WordsCase{"GermanHundredOne", 101, 2, "einhunderteins zł 00/100"},
        WordsCase{"GermanOne", 1, 2, "eins zł 00/100"},
        WordsCase{"GermanThousandOne", 1001, 2, "eintausendeins zł 00/100"},
        WordsCase{"GermanHundredOneThousand", 101000, 2, "einhunderteintausend zł 00/100"},
        WordsCase{"GermanHundredOneMillions", 201000000, 2,
                  "zweihunderteine Millionen zł 00/100"},
        WordsCase{"GermanEleven", 11, 2, "elf zł 00/100"},
        WordsCase{"GermanLargeAmount", 123456.78, 2,
                  "einhundertdreiundzwanzigtausendvierhundertsechsundfünfzig zł 78/100"},
        WordsCase{"EnglishThousandsHyphen", 1234, 1,
                  "one thousand two hundred thirty-four zł 00/100"},
        WordsCase{"EnglishMillionAndOne", 1000001, 1, "one million one zł 00/100"},
        WordsCase{"GermanHundredTen", 110, 2, "einhundertzehn zł 00/100"},
        WordsCase{"GermanThousandsInOneWord", 1234, 2,
                  "eintausendzweihundertvierunddreißig zł 00/100"},
        WordsCase{"GermanWholeThousands", 21000, 2, "einundzwanzigtausend zł 00/100"},
        WordsCase{"GermanMillion", 1002000, 2, "eine Million zweitausend zł 00/100"},
        WordsCase{"GermanMillions", 3000005, 2, "drei Millionen fünf zł 00/100"},
        WordsCase{"CzechHundreds", 700, 3, "sedm set zł 00/100"},
        WordsCase{"CzechTwoBillion", 2000000000, 3, "dvě miliardy zł 00/100"},
        WordsCase{"CzechOneBillion", 1000000000, 3, "jedna miliarda zł 00/100"},
        WordsCase{"SlovakOneBillion", 1000000000, 5, "jedna miliarda zł 00/100"},
        WordsCase{"SlovakTwentyTwoMillion", 22000000, 5, "dvadsaťdva miliónov zł 00/100"},
        WordsCase{"FrenchSeventyOne", 71, 4, "soixante et onze zł 00/100"},
        WordsCase{"FrenchEighty", 80, 4, "quatre-vingts zł 00/100"},
        WordsCase{"FrenchEightyOne", 81, 4, "quatre-vingt-un zł 00/100"},
        WordsCase{"FrenchEightyThousand", 80000, 4, "quatre-vingt mille zł 00/100"},
        WordsCase{"FrenchTwoHundred", 200, 4, "deux cents zł 00/100"},
        WordsCase{"FrenchTwoHundredFifty", 250, 4, "deux cent cinquante zł 00/100"},
        WordsCase{"FrenchTwoHundredThousand", 200000, 4, "deux cent mille zł 00/100"},
        WordsCase{"FrenchTwoHundredMillion", 200000000, 4, "deux cents millions zł 00/100"},
        WordsCase{"FrenchNinetyOne", 91, 4, "quatre-vingt-onze zł 00/100"},
        WordsCase{"FrenchHundredEleven", 111, 4, "cent onze zł 00/100"},
        WordsCase{"FrenchThousand", 1000, 4, "mille zł 00/100"},
        WordsCase{"FrenchThousandOne", 1001, 4, "mille un zł 00/100"},
        WordsCase{"FrenchTwoThousand", 2000, 4, "deux mille zł 00/100"},
        WordsCase{"FrenchMillion", 1000000, 4, "un million zł 00/100"},
        WordsCase{"FrenchMillions", 2000000, 4, "deux millions zł 00/100"},
        WordsCase{"FrenchOne", 1, 4, "un zł 00/100"},
        WordsCase{"FrenchNegative", -1, 4, "moins un zł 00/100"},
        WordsCase{"SlovakThousands", 2500, 5, "dvetisíc päťsto zł 00/100"},
        WordsCase{"SlovakMillions", 5000000, 5, "päť miliónov zł 00/100"},
        WordsCase{"SlovakTwoBillion", 2000000000, 5, "dve miliardy zł 00/100"},
        WordsCase{"CzechTwoThousand", 2000, 3, "dva tisíce zł 00/100"},
        WordsCase{"CzechFiveThousand", 5000, 3, "pět tisíc zł 00/100"},
        WordsCase{"CzechOneMillion", 1000000, 3, "jeden milion zł 00/100"},
        WordsCase{"CzechTwentyTwoMillion", 22000000, 3, "dvacet dva miliony zł 00/100"}),
    [](const ::testing::TestParamInfo<WordsCase> &info) { return info.param.name; });

// The same amounts in every print language, written from each language's
// rules: one currency gender throughout (the masculine "un", "jeden", "dva"),
// Slovak numbers below a thousand and their thousands in one word, Czech
// hundreds in two ("dvě stě"), the plural after a compound ending in 2 to 4.
struct LanguageRow
{
    // Serves as the test name suffix, with the same limits as the name in WordsCase.
    const char *name;
    int language;
    // Runs parallel to s_tableAmounts: words[i] is the text for amount i, without currency and
    // hundredths. A row with fewer texts would still compile and leave null pointers at its end,
    // so a new amount needs a new text in every row and both array sizes raised.
    const char *words[18];
};

// The amounts reach the places where forms change: 1, 2 and 5 for singular, small plural and large
// plural, 11 and 12 for the teens, 21 and 22 for compounds. The same steps are repeated in the
// thousands, and 1234567.89 combines millions, thousands, units and hundredths.
const double s_tableAmounts[18] = {1,    2,    5,     11,     12,     21,      22,
                                   101,  1000, 1001,  2000,   5000,   21000,   100000,
                                   101000, 1000000, 2000000, 1234567.89};

class AmountInWordsTable : public ::testing::TestWithParam<LanguageRow>
{
};

// One test per language walks through all amounts. EXPECT_EQ lets the loop go on after a mismatch,
// and the streamed amount tells which entry failed.
TEST_P(AmountInWordsTable, EveryAmountOfTheTable)
{
    const LanguageRow &row = GetParam();
    for (int i = 0; i < 18; ++i) {
        // Index 17 is 1234567.89, the one amount in the table with a fraction; the others end in
        // 00/100.
        const QString cents = i == 17 ? QStringLiteral(" zł 89/100") : QStringLiteral(" zł 00/100");
        EXPECT_EQ(amountInWords(s_tableAmounts[i], row.language, u("zł")),
                  u(row.words[i]) + cents)
                << "amount " << s_tableAmounts[i];
    }
}

// Rows differ in how a leading one is written. For 1000 Polish has "jeden tysiąc" and German
// "eintausend", while French and Slovak use the bare "mille" and "tisíc"; for a million all six
// languages write the one. German also changes the word by position: "einhunderteins" for 101,
// "einhunderteintausend" for 101000 and the feminine "eine Million" for 1000000.
INSTANTIATE_TEST_SUITE_P(
    Languages, AmountInWordsTable,
    ::testing::Values(
        LanguageRow{"Polish", 0,
                    {"jeden", "dwa", "pięć", "jedenaście", "dwanaście", "dwadzieścia jeden",
                     "dwadzieścia dwa", "sto jeden", "jeden tysiąc", "jeden tysiąc jeden",
                     "dwa tysiące", "pięć tysięcy", "dwadzieścia jeden tysięcy", "sto tysięcy",
                     "sto jeden tysięcy", "jeden milion", "dwa miliony",
                     "jeden milion dwieście trzydzieści cztery tysiące pięćset sześćdziesiąt "
                     "siedem"}},
        LanguageRow{"English", 1,
                    {"one", "two", "five", "eleven", "twelve", "twenty-one", "twenty-two",
                     "one hundred one", "one thousand", "one thousand one", "two thousand",
                     "five thousand", "twenty-one thousand", "one hundred thousand",
                     "one hundred one thousand", "one million", "two million",
                     "one million two hundred thirty-four thousand five hundred sixty-seven"}},
        LanguageRow{"German", 2,
                    {"eins", "zwei", "fünf", "elf", "zwölf", "einundzwanzig", "zweiundzwanzig",
                     "einhunderteins", "eintausend", "eintausendeins", "zweitausend",
                     "fünftausend", "einundzwanzigtausend", "einhunderttausend",
                     "einhunderteintausend", "eine Million", "zwei Millionen",
                     "eine Million zweihundertvierunddreißigtausendfünfhundertsiebenundsechzig"}},
        LanguageRow{"Czech", 3,
                    {"jeden", "dva", "pět", "jedenáct", "dvanáct", "dvacet jeden", "dvacet dva",
                     "sto jeden", "jeden tisíc", "jeden tisíc jeden", "dva tisíce", "pět tisíc",
                     "dvacet jeden tisíc", "sto tisíc", "sto jeden tisíc", "jeden milion",
                     "dva miliony",
                     "jeden milion dvě stě třicet čtyři tisíce pět set šedesát sedm"}},
        LanguageRow{"French", 4,
                    {"un", "deux", "cinq", "onze", "douze", "vingt et un", "vingt-deux",
                     "cent un", "mille", "mille un", "deux mille", "cinq mille",
                     "vingt et un mille", "cent mille", "cent un mille", "un million",
                     "deux millions",
                     "un million deux cent trente-quatre mille cinq cent soixante-sept"}},
        LanguageRow{"Slovak", 5,
                    {"jeden", "dva", "päť", "jedenásť", "dvanásť", "dvadsaťjeden", "dvadsaťdva",
                     "stojeden", "tisíc", "tisíc jeden", "dvetisíc", "päťtisíc",
                     "dvadsaťjedentisíc", "stotisíc", "stojedentisíc", "jeden milión",
                     "dva milióny",
                     "jeden milión dvestotridsaťštyritisíc päťstošesťdesiatsedem"}}),
    [](const ::testing::TestParamInfo<LanguageRow> &info) { return info.param.name; });

TEST(AmountInWordsCurrency, TheCallerChoosesTheCurrencyWord)
{
    EXPECT_EQ(amountInWords(3, 1, QStringLiteral("EUR")), QStringLiteral("three EUR 00/100"));
    // The variant that takes text reads a decimal comma. With thirteen digits before the comma the
    // number is past the largest amount, and what remains is the sign word with its trailing
    // space, without number or currency.
    EXPECT_EQ(numberTextInWords(QStringLiteral("-1000000000000,00"), 0, u("zł")),
              QStringLiteral("minus "));
}

// The last argument asks for the separator, which is part of the returned text: " - Überweisung"
// against "Überweisung". It also decides what happens to a form without a translation. With the
// separator the result is empty, so nothing is appended after the Polish text; without it the form
// itself comes back, as "barter" does.
TEST(PaymentFormText, TranslationWithAndWithoutSeparator)
{
    // Language 0 with the separator gives nothing even for a known form, so a Polish print does
    // not repeat the word.
    EXPECT_EQ(paymentFormText(u("przelewem"), 0, true), QString());
    EXPECT_EQ(paymentFormText(u("przelewem"), 2, true), u(" - Überweisung"));
    EXPECT_EQ(paymentFormText(u("przelewem"), 2, false), u("Überweisung"));
    EXPECT_EQ(paymentFormText(u("kartą kredytową"), 4, false), u("carte de crédit"));
    EXPECT_EQ(paymentFormText(u("paypall"), 3, false), u("paypall"));
    EXPECT_EQ(paymentFormText(u("barter"), 1, true), QString());
    EXPECT_EQ(paymentFormText(u("barter"), 2, false), u("barter"));
    // The lookup is case-sensitive: "Przelewem" with a capital is not recognised and comes back
    // unchanged in English.
    EXPECT_EQ(paymentFormText(u("Przelewem"), 1, false), u("Przelewem"));
}

// Every form the program offers prints in every foreign language: a translation,
// or the service's own name.
TEST(PaymentFormText, EveryOfferedFormHasATextInEveryLanguage)
{
    // The list works in a folder of its own, so the entries do not depend on lists saved
    // elsewhere. The folder is removed when the test ends.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ConfigurableListPtr forms(newConfigurableList(int(ConfigurableListKind::PaymentForm),
                                                  folder.path() + QLatin1Char('/')));
    ASSERT_TRUE(forms);
    const QList<ConfigurableEntry> entries = forms->entries();
    // Guards the loop below, which would pass without checking anything if the list came back
    // empty.
    ASSERT_GE(entries.size(), 12);
    for (const ConfigurableEntry &entry : entries) {
        // Starts at 1 because language 0 is Polish, the language the entries are written in.
        for (int language = 1; language <= 5; ++language)
            EXPECT_FALSE(paymentFormText(entry.text, language, false).isEmpty())
                    << entry.text.toStdString() << " " << language;
    }
    for (const char *service : {"bacs", "PayPal", "PayU"})
        EXPECT_EQ(paymentFormText(u(service), 4, false), u(service));
}

// Three kinds of term are told apart. A date is rewritten in the style of the language, so
// 31.01.2017 gets slashes in English and keeps its dots in German. A known phrase is translated,
// and a phrase that is not known, such as "przy odbiorze", passes through unchanged.
TEST(TranslatePaymentTerm, KeywordsDaysAndDates)
{
    EXPECT_EQ(translatePaymentTerm(u("31.01.2017"), 1), u("31/01/2017"));
    EXPECT_EQ(translatePaymentTerm(u("31.01.2017"), 2), u("31.01.2017"));
    EXPECT_EQ(translatePaymentTerm(u("W dniu dostawy"), 3), u("v den dodání"));
    EXPECT_EQ(translatePaymentTerm(u("W dniu dostawy"), 1), u("on delivery"));
    EXPECT_EQ(translatePaymentTerm(u("zgodnie z umową"), 1), u("according to the contract"));
    EXPECT_EQ(translatePaymentTerm(u("zgodnie z umową"), 2), u("gemäß Vertrag"));
    EXPECT_EQ(translatePaymentTerm(u("przy odbiorze"), 1), u("przy odbiorze"));
}

// Days after their count take the number's form of each language.
TEST(TranslatePaymentTerm, DaysInTheFormOfTheirCount)
{
    // Czech has three forms, shown by 1 "den", 3 "dny" and 14 "dní", and Slovak likewise has
    // "deň", "dni" and "dní". English, French and German are tested with singular and plural. The
    // input always says "dni", even after 1, so the form has to come from the count and not from
    // the Polish word.
    const struct
    {
        const char *term;
        int language;
        const char *expected;
    } cases[] = {
        {"14 dni", 4, "14 jours"}, {"1 dni", 4, "1 jour"},   {"7 dni", 1, "7 days"},
        {"1 dni", 1, "1 day"},     {"30 dni", 2, "30 Tage"}, {"1 dni", 2, "1 Tag"},
        {"14 dni", 3, "14 dní"},   {"3 dni", 3, "3 dny"},    {"1 dni", 3, "1 den"},
        {"14 dni", 5, "14 dní"},   {"2 dni", 5, "2 dni"},    {"1 dni", 5, "1 deň"},
    };
    // The term and the language are streamed on failure, since all cases share one test and one
    // source line.
    for (const auto &c : cases)
        EXPECT_EQ(translatePaymentTerm(u(c.term), c.language), u(c.expected))
                << c.term << " " << c.language;
}

TEST(PrintLanguageNotes, RemarksCaptionAndProcedureNotes)
{
    // The caption keeps the Polish word and adds the translation in brackets, so language 0 shows
    // the same word twice.
    EXPECT_EQ(remarksCaption(1), u("Uwagi (remarks):"));
    EXPECT_EQ(remarksCaption(0), u("Uwagi (uwagi):"));
    // The first argument selects the procedure and the second the language. Procedures 0 and 2
    // yield an empty text here, while 7, 8 and 9 have a note. The quotation marks belong to the
    // returned text, so the caller need not add them.
    EXPECT_EQ(vatProcedureNote(2, 0), QString());
    EXPECT_EQ(vatProcedureNote(0, 1), QString());
    EXPECT_EQ(vatProcedureNote(7, 0), u("\"Odwrotne obciążenie\""));
    EXPECT_EQ(vatProcedureNote(9, 4), u("\"Autofacturation\""));
    EXPECT_EQ(vatProcedureNote(8, 2), u("\"Besteuerung nach vereinnahmten Entgelten\""));
}
