#ifdef KORTUM_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif
#include <QTemporaryFile>

#include <gtest/gtest.h>

// Every test executable runs on the offscreen platform, so QtGui-dependent code works
// without a display: a program with window tests under a QApplication, a window-free one
// under a QGuiApplication, without the widget library. Its one screen is a laptop's
// 1600 × 1000, and windows get a frame around them.
int main(int argc, char **argv)
{
    QTemporaryFile screens;
    if (screens.open()) {
        screens.write(R"({"windowFrameMargins": true, "screens": [{"name": "Test",
            "x": 0, "y": 0, "width": 1600, "height": 1000, "logicalDpi": 96,
            "logicalBaseDpi": 96, "dpr": 1}]})");
        screens.flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
