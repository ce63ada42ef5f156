/*
 * Pins the exact results of small text helpers: joining lines, trimming, quoting, formatting tax
 * and account numbers, escaping, and decoding Windows-1250 bytes. The tests feed literals straight
 * into the helpers and compare whole strings, so one changed blank or separator fails.
 * appendNewLine and appendLine edit the string they are given; the other helpers return their
 * result. The tests share just the two quote constants and may run in any order.
 */
#include <frame/textconversions.h>

#include <gtest/gtest.h>

// The low opening quote „ (U+201E); kClose is its partner ” (U+201D).
static const QString kOpen = QString(QChar(0x201E));
static const QString kClose = QString(QChar(0x201D));

TEST(TextConversions, AppendNewLineSkipsBlankText)
{
    // Blanks alone count as no text, so no line break follows them.
    QString blanks = QStringLiteral("   ");
    appendNewLine(blanks);
    EXPECT_EQ(blanks, QStringLiteral("   "));

    // The break goes after the trailing blank, which must survive: the text is tested for content
    // but not trimmed.
    QString text = QStringLiteral("ab ");
    appendNewLine(text);
    EXPECT_EQ(text, QStringLiteral("ab \r\n"));
}

TEST(TextConversions, AppendLineSeparatesOnlyNonEmptyText)
{
    // An empty target takes no separator; otherwise the result would start with an empty line.
    QString empty;
    appendLine(empty, QStringLiteral("x"));
    EXPECT_EQ(empty, QStringLiteral("x"));

    QString text = QStringLiteral("a");
    appendLine(text, QStringLiteral("x"));
    EXPECT_EQ(text, QStringLiteral("a\r\nx"));

    // A line of blanks adds neither its text nor a separator, so the value from the step above
    // stays.
    appendLine(text, QStringLiteral("  \t"));
    EXPECT_EQ(text, QStringLiteral("a\r\nx"));
}

TEST(TextConversions, LeftText)
{
    EXPECT_EQ(leftText(QStringLiteral("abc"), 2), QStringLiteral("ab"));
    EXPECT_EQ(leftText(QStringLiteral("abc"), 3), QStringLiteral("abc"));
    EXPECT_EQ(leftText(QStringLiteral("abc"), 5), QStringLiteral("abc"));
    // QString::left() gives the whole string for a negative length; this helper must give an empty
    // one.
    EXPECT_EQ(leftText(QStringLiteral("abc"), -1), QString());
}

TEST(TextConversions, TrimRemovesControlCharactersButNotLetters)
{
    // QString::trimmed() would stop at U+0001, which is not whitespace. The Polish letters must
    // not be taken for control characters.
    EXPECT_EQ(trimText(QStringLiteral("\t\x01 Zażółć \r\n")), QStringLiteral("Zażółć"));
    EXPECT_EQ(removeDashes(QStringLiteral(" 12-34 ")), QStringLiteral("1234"));
    EXPECT_EQ(removeWhitespace(QStringLiteral(" a\tb\r\nc ")), QStringLiteral("abc"));
    EXPECT_EQ(removeHashes(QStringLiteral(" #N# ")), QStringLiteral("N"));
    // The ends are trimmed here too, so no blank moves to the other side.
    EXPECT_EQ(reverseText(QStringLiteral(" abc ")), QStringLiteral("cba"));
    // As the database compares CHAR values: trailing spaces only.
    EXPECT_EQ(withoutTrailingBlanks(QStringLiteral(" 23  ")), QStringLiteral(" 23"));
    // The last space goes, then the tab stops the cut.
    EXPECT_EQ(withoutTrailingBlanks(QStringLiteral("FV/1\t ")), QStringLiteral("FV/1\t"));
    EXPECT_EQ(withoutTrailingBlanks(QStringLiteral("   ")), QString());
}

TEST(TextConversions, VatRateText)
{
    EXPECT_EQ(vatRateText(QStringLiteral("23")), QStringLiteral("23%"));
    EXPECT_EQ(vatRateText(QStringLiteral("zw.")), QStringLiteral("zw."));
    EXPECT_EQ(vatRateText(QStringLiteral("np. UE")), QStringLiteral("np. UE"));
    // "ZW" is not taken for the exempt text and gets the sign like a number, while knownVatRate
    // reads it as "zw.".
    EXPECT_EQ(vatRateText(QStringLiteral("ZW")), QStringLiteral("ZW%"));
    EXPECT_EQ(vatRateText(QString()), QStringLiteral("%"));
}

TEST(TextConversions, QuoteReportTextAlternatesQuotesAndWrapsSingleLines)
{
    // The first inner quote opens and the second closes. The straight outer pair has to be added
    // after that replacement, or it would be converted too and shift the alternation.
    EXPECT_EQ(quoteReportText(QStringLiteral("a\"b\"c")),
              QStringLiteral("\"a") + kOpen + QStringLiteral("b") + kClose
                      + QStringLiteral("c\""));
    // A line feed drops the outer pair, but the inner quotes are still replaced.
    EXPECT_EQ(quoteReportText(QStringLiteral("a\"b\"c\nd")),
              QStringLiteral("a") + kOpen + QStringLiteral("b") + kClose + QStringLiteral("c\nd"));
    EXPECT_EQ(quoteReportText(QString()), QStringLiteral("\"\""));
    // An odd count leaves the last one an opening quote.
    EXPECT_EQ(toTypographicQuotes(QStringLiteral("\"x\"y\"")),
              kOpen + QStringLiteral("x") + kClose + QStringLiteral("y") + kOpen);
}

TEST(TextConversions, FormatNip)
{
    // Layout 0 groups the digits 3-3-2-2, layout 1 groups them 3-2-2-3, and the unlisted 7 gets
    // just the first dash.
    EXPECT_EQ(formatNip(QStringLiteral("1234567890"), 0), QStringLiteral("123-456-78-90"));
    EXPECT_EQ(formatNip(QStringLiteral(" 1234567890 "), 1), QStringLiteral("123-45-67-890"));
    EXPECT_EQ(formatNip(QStringLiteral("1234567890"), 7), QStringLiteral("123-4567890"));
    EXPECT_EQ(formatNip(QStringLiteral("123"), 0), QStringLiteral("123"));
    // A dash appears where digits follow it: five digits fill one group and part of the next,
    // while three digits get none.
    EXPECT_EQ(formatNip(QStringLiteral("12345"), 0), QStringLiteral("123-45"));
}

TEST(TextConversions, NormalizeAccountNumber)
{
    // The country letters, blanks and dashes go and the digits stay in order. Results of 10, 11
    // and 12 digits show that the length is neither padded nor refused.
    EXPECT_EQ(normalizeAccountNumber(QStringLiteral("PL 12-34 56 78 90")),
              QStringLiteral("1234567890"));
    EXPECT_EQ(normalizeAccountNumber(QStringLiteral("PL 12-345 678 901")),
              QStringLiteral("12345678901"));
    EXPECT_EQ(normalizeAccountNumber(QStringLiteral("12 3456 7890 12")),
              QStringLiteral("123456789012"));
}

TEST(TextConversions, Escapes)
{
    // Ten forbidden characters turn into underscores. CR and LF become one blank apiece, hence the
    // two before "l", and the outer blanks are trimmed.
    EXPECT_EQ(sanitizeFileName(QStringLiteral(" a/b\\c:d*e?f\"g|h<i>j'k\r\nl ")),
              QStringLiteral("a_b_c_d_e_f_g_h_i_j_k  l"));
    EXPECT_EQ(escapeBackslashes(QStringLiteral("C:\\a\\b")), QStringLiteral("C:\\\\a\\\\b"));
    EXPECT_EQ(escapeQuotes(QStringLiteral("a\"b")), QStringLiteral("a\\\"b"));
    EXPECT_EQ(escapeSql(QStringLiteral("O'Brien")), QStringLiteral("O''Brien"));
    EXPECT_EQ(dashesToDots(QStringLiteral("2017-03-05")), QStringLiteral("2017.03.05"));
    EXPECT_EQ(boolText(true), QStringLiteral("true"));
    EXPECT_EQ(boolText(false), QStringLiteral("false"));
    EXPECT_TRUE(containsText(QStringLiteral("Faktura VAT"), QStringLiteral("VAT")));
    EXPECT_FALSE(containsText(QStringLiteral("Faktura VAT"), QStringLiteral("vat")));
    EXPECT_EQ(firstFour(QStringLiteral("2017.00")), QStringLiteral("2017"));
    EXPECT_EQ(firstFour(QStringLiteral("ab")), QStringLiteral("ab"));
}

TEST(TextConversions, DecodeWindows1250)
{
    // The x may follow \x84 directly because it is no hex digit; a letter from a to f there would
    // be read as part of the escape.
    const QByteArray bytes("\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF"
                           "\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF"
                           "\x84x\x94");
    EXPECT_EQ(decodeWindows1250(bytes),
              QStringLiteral("ĄĆĘŁŃÓŚŹŻąćęłńóśźż") + kOpen + QStringLiteral("x")
                      + kClose);
    // Windows-1250 assigns no character to 0x81, so the replacement character is expected instead
    // of a dropped byte.
    EXPECT_EQ(decodeWindows1250(QByteArray("\x81", 1)), QString(QChar(0xFFFD)));
}
