/*
 * Compares expanded number templates, file names made from document numbers and two small string
 * helpers with fixed results. The expansion cases share one date, whose one-digit day and month
 * show whether a zero is padded.
 */
#include <frame/numbertemplates.h>

#include <gtest/gtest.h>

static const QDate kMarch5(2017, 3, 5); // a Sunday

TEST(NumberTemplates, ExpandsCounterAndDateRuns)
{
    struct Case { int number; const char *tmpl; const char *expected; };
    // Run length sets a minimum width: 7 under #NNN gives 007, 123 under #NN stays 123, and -5
    // under #NNN gives -05, the sign filling one place. An unknown letter loses its mark and comes
    // out in lower case.
    const Case cases[] = {
        { 7, "#N/#MM/#YYYY", "7/03/2017" },
        { 7, "#NNN/#YY", "007/17" },
        { 123, "FV #NN-#M", "FV 123-3" },
        { 4, "#N-#N", "4-4" },
        { -5, "#NNN", "-05" },
        { 7, "##N", "#N" },
        { 7, "#n/#y/#yyy/#m", "7/17/2017/3" },
        { 7, "#D.#DD #MMM #MMMM", "5.05 mar marzec" },
        { 7, "#DDD #DDDD", "N niedziela" },
        { 7, "#DDDDD", "2017-03-05" },
        { 7, "#DDDDDD", "5 marca 2017" },
        { 7, "R/#N/#", "R/7/#" },   // a trailing mark is copied, never a failure
        { 7, "#", "#" },
        { 7, "bez pola", "bez pola" },
        { 7, "#Q-#N", "q-7" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(expandNumberTemplate(c.number, kMarch5, QString::fromUtf8(c.tmpl)),
                  QString::fromUtf8(c.expected)) << c.tmpl;
}

TEST(NumberTemplates, DocumentNumberToFileName)
{
    EXPECT_EQ(documentNumberToFileName(QStringLiteral(" FV 1/03/2017. ")),
              QStringLiteral("FV_1032017"));
    // One final dot is dropped and other dots become underscores, hence a single underscore here.
    EXPECT_EQ(documentNumberToFileName(QStringLiteral("A..")), QStringLiteral("A_"));
    EXPECT_EQ(documentNumberToFileName(QStringLiteral("Firma Sp. z o.o.")),
              QStringLiteral("Firma_Sp__z_o_o"));
    EXPECT_EQ(documentNumberToFileName(QStringLiteral("a\r\nb\\c:d*e?f\"g<h>i|j")),
              QStringLiteral("a_bcdefghij"));
    // Slashes vanish, so four dots leave four underscores.
    EXPECT_EQ(documentNumberToFileName(QStringLiteral("../../etc")), QStringLiteral("____etc"));
}

TEST(NumberTemplates, SlashesAndCounts)
{
    EXPECT_EQ(slashesToUnderscores(QStringLiteral("1/03/2017")), QStringLiteral("1_03_2017"));
    EXPECT_EQ(countChar(QStringLiteral("1,2,3"), QLatin1Char(',')), 2);
    EXPECT_EQ(countChar(QString(), QLatin1Char(',')), 0);
}
