/*
 * Checks that a controller on an empty ini reports 1 January 2000 as the previous start, and the
 * current date once it has been saved.
 */
#include <frame/configuration.h>
#include <frame/inifile.h>
#include <mainwindow/mainwindowcontroller.h>
#include <support/testenvironment.h>

#include <QFile>

#include <gtest/gtest.h>

TEST(MainWindowController, StartDateIsReadBeforeTodayIsWritten)
{
    TestEnvironment env;
    IConfiguration *configuration = newConfiguration(1, QStringLiteral("2017.00"),
                                                     QStringLiteral("/opt/kortum/kortum"));
    IniFile ini(env.path(QStringLiteral("Kortum.ini")), nullptr);
    MainWindowController controller(configuration, &ini);
    EXPECT_EQ(controller.previousStartDate(), QDate(2000, 1, 1));
    controller.saveStartDate();
    EXPECT_EQ(controller.previousStartDate(), QDate(2017, 1, 31));
    EXPECT_FALSE(controller.activationApplies());
    EXPECT_TRUE(controller.greetingsDue());
    // Released by hand at the end, after the last call to the controller that was given it.
    configuration->release();
}
