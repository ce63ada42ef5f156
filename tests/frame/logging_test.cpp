/*
 * Checks that Logging stays silent until init gives it a path and then writes a line with level
 * word, time and text, or also shows a box. Each test creates its TestEnvironment first, as the
 * file lies in its folder and its presenter records the boxes.
 */
#include <frame/logging.h>
#include <support/testenvironment.h>

#include <QFile>

#include <gtest/gtest.h>

static QString logText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

TEST(Logging, WritesNothingBeforeInit)
{
    TestEnvironment env;
    Logging log;
    log.error(QStringLiteral("x"));
    EXPECT_FALSE(QFile::exists(env.path(QStringLiteral("logs"))));
}

TEST(Logging, ErrorLineHasLevelWordDateTimeAndText)
{
    TestEnvironment env;
    Logging log;
    log.init(env.path(QStringLiteral("logs")), 1, 0);
    log.error(QStringLiteral("x"));
    log.debug(QStringLiteral("not written"));
    // Comparing the whole file also proves that the debug call added nothing.
    EXPECT_EQ(logText(env.path(QStringLiteral("logs"))),
              QStringLiteral("ERROR: 2017-01-31 14:05:09 x\n"));
}

TEST(Logging, LevelTwoAlsoShowsAnErrorBox)
{
    TestEnvironment env;
    Logging log;
    // With 2 for both numbers the debug message reaches the file and the presenter.
    log.init(env.path(QStringLiteral("logs")), 2, 2);
    log.debug(QStringLiteral("y"));
    ASSERT_EQ(env.presenter().count(), 1);
    EXPECT_EQ(env.presenter().last().caption, QStringLiteral("Błąd aplikacji!"));
    EXPECT_EQ(env.presenter().last().text, QStringLiteral("y"));
    EXPECT_EQ(logText(env.path(QStringLiteral("logs"))),
              QStringLiteral("DEBUG: 2017-01-31 14:05:09 y\n"));
}
