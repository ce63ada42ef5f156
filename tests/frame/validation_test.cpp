/*
 * Checks the validators for NIP, PESEL and e-mail texts, and the guess of a mail server from an
 * address. The validators answer yes or no for one text. guessSmtpServer writes through its server
 * and port arguments instead, so its test carries the same two strings from call to call and the
 * order of its steps matters.
 */
#include "qstringprinter.h"

#include <frame/validation.h>

#include <gtest/gtest.h>

TEST(Validation, Nip)
{
    // The weighted sum of the first nine digits is 118, and 118 mod 11 is 8, the last digit.
    // Ending in 9, the same number fails below.
    EXPECT_TRUE(isValidNip(QStringLiteral("PL 123-456-32-18")));
    EXPECT_TRUE(isValidNip(QStringLiteral("1234563218")));
    EXPECT_TRUE(isValidNip(QStringLiteral(" 123-45-63-218 ")));
    EXPECT_TRUE(isValidNip(QStringLiteral("PL1234563218")));
    EXPECT_FALSE(isValidNip(QStringLiteral("1234563219")));
    EXPECT_FALSE(isValidNip(QStringLiteral("pl 123-456-32-18"))); // first character
    EXPECT_FALSE(isValidNip(QStringLiteral("12345632180")));      // eleven digits
    EXPECT_FALSE(isValidNip(QStringLiteral("123456321")));        // nine digits
    EXPECT_FALSE(isValidNip(QString()));
    // A remainder of 10 never matches.
    EXPECT_FALSE(isValidNip(QStringLiteral("0200000000")));
}

TEST(Validation, Pesel)
{
    EXPECT_TRUE(isValidPesel(QStringLiteral(" 44051401359 ")));
    EXPECT_TRUE(isValidPesel(QStringLiteral("02070803628")));
    EXPECT_FALSE(isValidPesel(QStringLiteral("44051401358")));
    EXPECT_FALSE(isValidPesel(QStringLiteral("4405140135")));
    EXPECT_FALSE(isValidPesel(QStringLiteral("440514013590")));
    EXPECT_FALSE(isValidPesel(QString()));
    // Eleven characters that are not all digits never pass, even when the
    // character codes happen to fit the check.
    EXPECT_FALSE(isValidPesel(QStringLiteral(">4051401359")));
    // The '>' above lies 14 past '0' and counts like the original 4 modulo 10, so the sum alone
    // would accept it. 'A' lies 17 past and fails the sum as well.
    EXPECT_FALSE(isValidPesel(QStringLiteral("A4051401359")));
}

TEST(Validation, Email)
{
    // An empty address passes, so a caller that requires one must test for that itself.
    EXPECT_TRUE(isValidEmail(QString()));
    EXPECT_TRUE(isValidEmail(QStringLiteral(" jan.kowalski@firma.com.pl ")));
    EXPECT_FALSE(isValidEmail(QStringLiteral("jan@")));
    EXPECT_FALSE(isValidEmail(QStringLiteral("jan@firma.")));
    EXPECT_FALSE(isValidEmail(QStringLiteral("jan.kowalski@localhost")));
    EXPECT_FALSE(isValidEmail(QStringLiteral("firma.pl")));
    EXPECT_TRUE(isValidEmail(QStringLiteral("bad, jan@firma.pl"))); // only the last @ counts
}

TEST(Validation, GuessSmtpServer)
{
    QString server = QStringLiteral("unchanged");
    QString port = QStringLiteral("25");
    // The domain is compared with its case, so capitals find no server and both strings keep their
    // values.
    guessSmtpServer(QStringLiteral("jan@GMAIL.COM"), server, port);
    EXPECT_EQ(server, QStringLiteral("unchanged"));
    guessSmtpServer(QStringLiteral("jan@nieznana.pl"), server, port);
    EXPECT_EQ(server, QStringLiteral("unchanged"));
    guessSmtpServer(QString(), server, port);
    // Three misses in a row have left the port alone too.
    EXPECT_EQ(port, QStringLiteral("25"));

    // A known domain overwrites both values, even though they were already filled.
    guessSmtpServer(QStringLiteral("jan@gmail.com"), server, port);
    EXPECT_EQ(server, QStringLiteral("smtp.gmail.com"));
    EXPECT_EQ(port, QStringLiteral("465"));
    guessSmtpServer(QStringLiteral("jan@op.pl"), server, port);
    EXPECT_EQ(server, QStringLiteral("smtp.poczta.onet.pl"));
    guessSmtpServer(QStringLiteral("jan@poczta.fm"), server, port);
    EXPECT_EQ(server, QStringLiteral("poczta.interia.pl"));
}
