#include <frame/ui/pagetabwidget.h>
#include <support/imagecompare.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Two tab widgets of one size and pages, one of each kind, side by side.
struct TwoTabWidgets
{
    TwoTabWidgets()
    {
        for (QTabWidget *tabs : {static_cast<QTabWidget *>(&kept), &plain}) {
            tabs->addTab(new QLabel(QStringLiteral("Rachunki")), QStringLiteral("Rachunki"));
            tabs->addTab(new QLabel(QStringLiteral("Nabywcy")), QStringLiteral("Nabywcy"));
            tabs->show();
        }
    }
    void resize(const QSize &size)
    {
        kept.resize(size);
        plain.resize(size);
        QApplication::processEvents();
    }
    // How many pixels of the two differ.
    int differingPixels()
    {
        QApplication::processEvents();
        return ::differingPixels(kept.grab().toImage(), plain.grab().toImage());
    }

    PageTabWidget kept;
    QTabWidget plain;
};

} // namespace

// The pages' frame drawn from its kept picture looks as the style draws it,
// after a resize and with another palette too.
TEST(PageTabWidgetTest, TheKeptFrameLooksAsTheStyleDrawsIt)
{
    TwoTabWidgets tabs;
    for (const QSize &size : {QSize(600, 400), QSize(1000, 750), QSize(320, 90)}) {
        SCOPED_TRACE(size.width());
        tabs.resize(size);
        EXPECT_EQ(tabs.differingPixels(), 0);
        EXPECT_EQ(tabs.differingPixels(), 0); // drawn again from the picture
    }
    QPalette dark = tabs.plain.palette();
    dark.setColor(QPalette::Window, QColor(60, 60, 70));
    dark.setColor(QPalette::Button, QColor(80, 80, 90));
    tabs.kept.setPalette(dark);
    tabs.plain.setPalette(dark);
    EXPECT_EQ(tabs.differingPixels(), 0);
    tabs.kept.setCurrentIndex(1);
    tabs.plain.setCurrentIndex(1);
    EXPECT_EQ(tabs.differingPixels(), 0);
}
