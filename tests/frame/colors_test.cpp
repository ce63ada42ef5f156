/*
 * Covers the lookup of colours by Polish name, the highlight of a focused control and the
 * replaceable global accessor.
 */
#include <frame/ui/colors.h>

#include <QLineEdit>
#include <QPalette>

#include <gtest/gtest.h>

// Case is folded for Polish letters too, so "ŻÓŁTY" finds yellow. An unknown or empty name falls
// back to the window colour.
TEST(Colors, NamesAreTrimmedAndCaseIsIgnored)
{
    Colors colors;
    EXPECT_EQ(colors.colorFromName(QStringLiteral(" Lila ")), QColor(200, 162, 200));
    EXPECT_EQ(colors.colorFromName(QStringLiteral("lila")), QColor(200, 162, 200));
    EXPECT_EQ(colors.colorFromName(QStringLiteral("ŻÓŁTY")), QColor(255, 255, 0));
    EXPECT_EQ(colors.colorFromName(QStringLiteral("miętowy")), QColor(188, 226, 127));
    EXPECT_EQ(colors.colorFromName(QStringLiteral("pąsowy")), QColor(237, 181, 174));
    EXPECT_EQ(colors.colorFromName(QStringLiteral("purpurowy")), Colors::windowColor());
    EXPECT_EQ(colors.colorFromName(QString()), Colors::windowColor());
}

TEST(Colors, HighlightsTheFocusedControlOnlyWhileEnabled)
{
    Colors colors;
    QLineEdit edit;
    const QColor original = edit.palette().color(QPalette::Base);
    colors.setColorByName(QStringLiteral("żółty"));
    colors.onEnter(&edit);
    EXPECT_EQ(edit.palette().color(QPalette::Base), original);

    colors.setEnabled(true);
    colors.onEnter(&edit);
    EXPECT_EQ(edit.palette().color(QPalette::Base), QColor(255, 255, 0));
    colors.onExit(&edit);
    EXPECT_EQ(edit.palette().color(QPalette::Base), Colors::windowColor());

    // Entering and leaving both depend on the enabled flag. Once it is switched off, leaving
    // changes nothing, so the yellow stays. While enabled, leaving sets the window colour, not the
    // colour the control had before.
    colors.onEnter(&edit);
    colors.setEnabled(false);
    colors.onExit(&edit);
    EXPECT_EQ(edit.palette().color(QPalette::Base), QColor(255, 255, 0));
}

TEST(Colors, AccessorCanBeReplacedAndReset)
{
    IColors *before = getColors();
    Colors own;
    setColors(&own);
    EXPECT_EQ(getColors(), &own);
    // The accessor hands back the very pointer it was given, so it must be reset before the local
    // object goes out of scope.
    setColors(nullptr);
    EXPECT_EQ(getColors(), before);
}
