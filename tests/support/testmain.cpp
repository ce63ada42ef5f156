#ifdef KORTUM_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif
#include <QRegularExpression>
#include <QSize>
#include <QTemporaryFile>

#include <gtest/gtest.h>

// Every test executable runs on the offscreen platform, so QtGui-dependent code works
// without a display: a program with window tests under a QApplication, a window-free one
// under a QGuiApplication, without the widget library. Its one screen is a laptop's
// 1600 × 1000, or the size KORTUM_TEST_SCREEN names ("1024x768", in the screen's pixels;
// QT_SCALE_FACTOR scales it as it does any screen), and windows get a frame around them.
int main(int argc, char **argv)
{
    QSize size(1600, 1000);
    const QRegularExpressionMatch asked = QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)$"))
            .match(qEnvironmentVariable("KORTUM_TEST_SCREEN"));
    if (asked.hasMatch())
        size = QSize(asked.captured(1).toInt(), asked.captured(2).toInt());
    QTemporaryFile screens;
    if (screens.open()) {
        screens.write(QStringLiteral(R"({"windowFrameMargins": true, "screens": [{"name": "Test",
            "x": 0, "y": 0, "width": %1, "height": %2, "logicalDpi": 96,
            "logicalBaseDpi": 96, "dpr": 1}]})")
                              .arg(size.width())
                              .arg(size.height())
                              .toUtf8());
        screens.flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
