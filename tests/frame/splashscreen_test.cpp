/*
 * Checks that the splash screen picks its picture, size and gauge position from the edition
 * number, and that the gauge fills in five steps.
 */
#include <frame/ui/piegauge.h>
#include <frame/ui/tformsplashscreen.h>

#include <QLabel>

#include <gtest/gtest.h>

TEST(SplashScreen, EachEditionShowsItsOwnPicture)
{
    // Editions 1 to 5 have their own picture; 0, 6 and -1 fall outside that range and share the
    // general one.
    const struct
    {
        int edition;
        const char *picture;
    } cases[] = {{1, "imgKortumZenwick"}, {2, "imgTarnovelZenwick"}, {3, "imgMelvadiZenwick"},
                 {4, "imgQuenlar"},       {5, "imgPelgrin"},         {0, "SplashImage"},
                 {6, "SplashImage"},      {-1, "SplashImage"}};
    for (const auto &c : cases) {
        TFormSplashScreen splash(nullptr, c.edition);
        ASSERT_NE(splash.shownPicture(), nullptr) << c.edition;
        EXPECT_EQ(splash.shownPicture()->objectName(), QLatin1String(c.picture)) << c.edition;
        // Edition 4 has a larger window and its gauge moves with it. In the others the gauge
        // touches the right edge: 410 + 70 = 480.
        const bool quenlar = c.edition == 4;
        EXPECT_EQ(splash.size(), quenlar ? QSize(640, 480) : QSize(480, 514)) << c.edition;
        EXPECT_EQ(splash.progressBar()->geometry(),
                  quenlar ? QRect(500, 5, 70, 70) : QRect(410, 0, 70, 70))
                << c.edition;
    }
}

TEST(SplashScreen, GaugeIsFullAfterFiveStepsAndStopsThere)
{
    TFormSplashScreen splash(nullptr, 1);
    EXPECT_EQ(splash.progressBar()->percentDone(), 0);
    for (int step = 1; step <= 5; ++step) {
        splash.stepProgress();
        EXPECT_EQ(splash.progressBar()->percentDone(), step * 20);
    }
    // A sixth step must change nothing.
    splash.stepProgress();
    EXPECT_EQ(splash.progressBar()->progress(), 5);
    EXPECT_EQ(splash.progressBar()->percentDone(), 100);
}
