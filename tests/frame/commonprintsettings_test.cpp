/*
 * Checks the start values of the shared print settings, how margin and footer depend on their
 * flags, and the replaceable accessor.
 */
#include <frame/commonprintsettings.h>

#include <gtest/gtest.h>

TEST(CommonPrintSettings, StartValues)
{
    const CommonPrintSettings settings;
    EXPECT_EQ(settings.getCopies(), 1);
    EXPECT_EQ(settings.getFontSize(), 9);
    EXPECT_FLOAT_EQ(settings.getMargin(), 10);
    EXPECT_EQ(settings.getPrinter(), QString());
    EXPECT_EQ(settings.getFooter(), QString());
    EXPECT_FALSE(settings.isAutoPdf());
    EXPECT_FALSE(settings.isMirroredHeader());
}

// With the flag set the margin is the given number times ten, 3.5 giving 35; without it the number
// is ignored and 10 applies.
TEST(CommonPrintSettings, MarginIsTenOnPlainPaperAndTypedCentimetresOnLetterhead)
{
    CommonPrintSettings settings;
    settings.setMargin(3.5f, true);
    EXPECT_FLOAT_EQ(settings.getMargin(), 35);
    settings.setMargin(3.5f, false);
    EXPECT_FLOAT_EQ(settings.getMargin(), 10);
    settings.setMargin(2.0f, true);
    EXPECT_FLOAT_EQ(settings.getMargin(), 20);
}

// The footer text is kept while switched off, so enabling it later brings it back without setting
// it again.
TEST(CommonPrintSettings, FooterShowsOnlyWhileEnabled)
{
    CommonPrintSettings settings;
    settings.setFooter(QStringLiteral("Stopka"));
    EXPECT_EQ(settings.getFooter(), QString());
    settings.setFooterEnabled(true);
    EXPECT_EQ(settings.getFooter(), QStringLiteral("Stopka"));
    settings.setCopies(-2);
    EXPECT_EQ(settings.getCopies(), -2);
}

TEST(CommonPrintSettings, AccessorCanBeReplacedAndReset)
{
    CommonPrintSettings own;
    CommonPrintSettings *before = getCommonPrintSettings();
    setCommonPrintSettings(&own);
    EXPECT_EQ(getCommonPrintSettings(), &own);
    // Null brings back the earlier object, and must be passed before the local one is destroyed.
    setCommonPrintSettings(nullptr);
    EXPECT_EQ(getCommonPrintSettings(), before);
}
