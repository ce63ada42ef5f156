/*
 * Checks how settings records are kept in memory and carried to and from an XML file. Some tests
 * go through Settings or newSettings, others call loadFromFile and saveToFile directly to see the
 * raw record list. Each test works on its own path inside the test environment and reads the bytes
 * on disk as well as the returned values. Much of the attention goes to failures: a damaged file
 * is moved to a ".bad" name and logged, and a failed save must leave the previous file as it was.
 */
#include <frame/logging.h>
#include <frame/settings.h>
#include <frame/xmlparser.h>
#include <support/testenvironment.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// The environment is declared before the log, so it is built first and destroyed last; the
// constructor body needs its path to set up the log.
class SettingsTest : public ::testing::Test
{
protected:
    SettingsTest() { m_log.init(env.path(QStringLiteral("logs")), 1, 0); }

    QString file() const { return env.path(QStringLiteral("Settings.xml")); }

    // Writes the raw bytes, replacing what was there. It returns void because ASSERT_TRUE needs
    // that, and a failed assertion leaves this helper but not the calling test.
    void write(const QByteArray &content) const
    {
        QFile out(file());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
    }

    // A file that cannot be opened reads as empty, just like an empty one, so tests about absence
    // ask QFile::exists instead.
    static QByteArray read(const QString &path)
    {
        QFile in(path);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    TestEnvironment env;
    Logging m_log;
};

// The pieces are joined without escaping, so arguments must already be valid XML text. The value
// is a string so that odd forms such as "01" can be written.
QByteArray record(const char *type, const char *name, const char *value)
{
    return QByteArray("<Record><Type>") + type + "</Type><Name>" + name + "</Name><Value>"
            + value + "</Value></Record>";
}

} // namespace

TEST_F(SettingsTest, SetKeepsOneRecordPerKeyAndGetAnswersIt)
{
    Settings settings(file());
    EXPECT_EQ(settings.get(QStringLiteral("TaxExemption")), std::make_pair(false, QString()));
    settings.set(QStringLiteral("TaxExemption"), true, QStringLiteral("art. 113"));
    // The second set replaces both the flag and the text, so the store still holds one record.
    settings.set(QStringLiteral("TaxExemption"), false, QStringLiteral("art. 43"));
    EXPECT_EQ(settings.records().size(), 1);
    EXPECT_EQ(settings.get(QStringLiteral("TaxExemption")),
              std::make_pair(false, QStringLiteral("art. 43")));
    // Keys are case-sensitive: the lower-case spelling is unknown and gives the same false and
    // empty pair as a key never set.
    EXPECT_EQ(settings.get(QStringLiteral("taxexemption")), std::make_pair(false, QString()));
}

TEST_F(SettingsTest, FirstOfRepeatedKeysIsReadAndChanged)
{
    // Two records share the key K. Reading and changing must both hit the first, and the second
    // has to survive the save untouched.
    write("<?xml version=\"1.0\"?><XML>" + record("K", "one", "1") + record("K", "two", "0")
          + "</XML>");
    std::unique_ptr<ISettings> settings(newSettings(file()));
    EXPECT_EQ(settings->get(QStringLiteral("K")), std::make_pair(true, QStringLiteral("one")));
    settings->set(QStringLiteral("K"), false, QStringLiteral("uno"));
    // The 1 reports that the file was written and is not a record count: two records are saved
    // here.
    ASSERT_EQ(settings->save(), 1);
    XmlParser::recordsList list;
    ASSERT_TRUE(loadFromFile(file(), list, &m_log));
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].name, QStringLiteral("uno"));
    EXPECT_EQ(list[1].name, QStringLiteral("two"));
}

TEST_F(SettingsTest, OnlyExactlyOneIsTrue)
{
    // The value is compared as exact text, so "true", "01" and " 1" are all false. The fifth
    // element is not called Record, lacks a Name and has an extra child, yet it is loaded as a
    // record too.
    write("<XML>" + record("a", "", "1") + record("b", "", "true") + record("c", "", "01")
          + record("d", "", " 1") + "<Other><Type>e</Type><Value>1</Value><X>y</X></Other>"
          + "</XML>");
    XmlParser::recordsList list;
    ASSERT_TRUE(loadFromFile(file(), list, &m_log));
    ASSERT_EQ(list.size(), 5);
    const bool expected[] = {true, false, false, false, true};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(list[i].value, expected[i]) << i;
}

TEST_F(SettingsTest, EmptyStoreWritesNoFileAndKeepsAnExistingOne)
{
    Settings fresh(file());
    EXPECT_EQ(fresh.save(), 0);
    EXPECT_FALSE(QFile::exists(file()));

    const QByteArray old = "<XML>" + record("K", "v", "1") + "</XML>";
    write(old);
    // Nothing is set on this store, so save has nothing to write and must not replace the old file
    // with an empty one.
    Settings cleared(file());
    EXPECT_EQ(cleared.save(), 0);
    EXPECT_EQ(read(file()), old);
}

TEST_F(SettingsTest, FileLayoutAndLineBreaksSurviveARoundTrip)
{
    XmlParser::recordsList list;
    // An XML parser turns a bare CR LF into LF, so the pair returns intact only if the carriage
    // return is written as a character reference. The characters <&> need escaping as well.
    list.append({QStringLiteral("Uwagi"), QStringLiteral("Zażółć\r\ngęślą <&>"), true});
    list.append({QStringLiteral("Pusty"), QString(), false});
    ASSERT_TRUE(saveToFile(file(), list, &m_log));
    const QByteArray text = read(file());
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XML>\n"));
    // An empty name is written as an open and close tag rather than one short tag, and false is
    // written as 0.
    EXPECT_TRUE(text.contains("    <Record>\n        <Type>Pusty</Type>\n"
                              "        <Name></Name>\n        <Value>0</Value>\n"));

    XmlParser::recordsList back;
    ASSERT_TRUE(loadFromFile(file(), back, &m_log));
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back[0].type, QStringLiteral("Uwagi"));
    EXPECT_EQ(back[0].name, QStringLiteral("Zażółć\r\ngęślą <&>"));
    EXPECT_TRUE(back[0].value);
    EXPECT_EQ(back[1].name, QString());
}

TEST_F(SettingsTest, OtherRootLoadsEmptyAndStays)
{
    const QByteArray other = "<Root>" + record("K", "v", "1") + "</Root>";
    write(other);
    XmlParser::recordsList list;
    // The stale entry shows that a successful load empties the list first, even when it finds no
    // records.
    list.append({QStringLiteral("stale"), QString(), true});
    EXPECT_TRUE(loadFromFile(file(), list, &m_log));
    EXPECT_TRUE(list.isEmpty());
    // A well-formed file with another root element counts as loaded, so it is not set aside as
    // damaged.
    EXPECT_EQ(read(file()), other);
}

TEST_F(SettingsTest, MissingFileLeavesTheListAndLogsNothing)
{
    XmlParser::recordsList list;
    list.append({QStringLiteral("kept"), QString(), true});
    EXPECT_FALSE(loadFromFile(file(), list, &m_log));
    EXPECT_EQ(list.size(), 1);
    // The log file does not exist either, so neither setting up the log nor the missing settings
    // file wrote to it.
    EXPECT_FALSE(QFile::exists(env.path(QStringLiteral("logs"))));
}

TEST_F(SettingsTest, TruncatedFileIsLoggedAndSetAsideAndTheNextSaveStartsAfresh)
{
    const QByteArray truncated = "<?xml version=\"1.0\"?><XML>" + record("K", "v", "1")
            + "<Record><Type>L";
    write(truncated);
    // newSettings takes no log argument, so the shared log is pointed at the file this test reads,
    // and switched off again right after the call.
    initLogging(env.path(QStringLiteral("logs")), 1, 0);
    std::unique_ptr<ISettings> settings(newSettings(file()));
    initLogging(QString(), 0, 0);
    // The record for K was complete before the break, yet nothing from a damaged file is kept.
    EXPECT_EQ(settings->get(QStringLiteral("K")), std::make_pair(false, QString()));
    EXPECT_FALSE(QFile::exists(file()));
    EXPECT_EQ(read(file() + QLatin1String(".bad")), truncated);
    // The whole start of the entry is compared, time included, so this relies on the clock
    // standing still during the test.
    EXPECT_TRUE(read(env.path(QStringLiteral("logs")))
                        .startsWith("ERROR: 2017-01-31 14:05:09 CommonCode\\code\\XmlParser "
                                    "loadFromFile File: "
                                    + file().toUtf8()));

    settings->set(QStringLiteral("K"), true, QStringLiteral("new"));
    EXPECT_EQ(settings->save(), 1);
    std::unique_ptr<ISettings> again(newSettings(file()));
    EXPECT_EQ(again->get(QStringLiteral("K")), std::make_pair(true, QStringLiteral("new")));
}

TEST_F(SettingsTest, BadFileThatCannotBeSetAsideStaysWhereItIs)
{
    const QByteArray truncated = "<XML>" + record("K", "v", "1") + "<Record><Type>L";
    write(truncated);
    // A folder already holding the ".bad" name keeps the file from being moved there.
    ASSERT_TRUE(QDir().mkdir(file() + QLatin1String(".bad")));
    XmlParser::recordsList list;
    EXPECT_FALSE(loadFromFile(file(), list, &m_log));
    EXPECT_EQ(read(file()), truncated);
    EXPECT_TRUE(QFileInfo(file() + QLatin1String(".bad")).isDir());

    std::unique_ptr<ISettings> settings(newSettings(file()));
    EXPECT_EQ(settings->get(QStringLiteral("K")), std::make_pair(false, QString()));
}

TEST_F(SettingsTest, FailedSaveKeepsThePreviousFile)
{
    // A name that just fits, so the temporary file next to it (a longer name) cannot be
    // made: the write fails even for a user whom folder permissions do not stop.
    const QString path = env.path(QString(250, QLatin1Char('s')));
    const QByteArray old = "<XML>" + record("K", "old", "1") + "</XML>";
    {
        // The file is written by hand because write() always goes to file().
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(old);
    }
    XmlParser::recordsList list;
    list.append({QStringLiteral("K"), QStringLiteral("new"), true});
    EXPECT_FALSE(saveToFile(path, list, &m_log));
    EXPECT_EQ(read(path), old);
    EXPECT_TRUE(read(env.path(QStringLiteral("logs"))).contains("saveToFile File: "));
}

TEST_F(SettingsTest, SaveIntoAMissingFolderFailsWithoutAFile)
{
    // Saving does not create the missing folder; it reports failure.
    const QString path = env.path(QStringLiteral("nowhere/Settings.xml"));
    XmlParser::recordsList list;
    list.append({QStringLiteral("K"), QStringLiteral("v"), true});
    EXPECT_FALSE(saveToFile(path, list, &m_log));
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(SettingsTest, DeeplyNestedOrHugeFileIsSetAsideAtOnce)
{
    // The elements are opened and never closed. The log text checked below shows that the load was
    // refused for its depth, not for the missing end tags.
    const int depth = 200000;
    QByteArray nested = "<?xml version=\"1.0\"?><XML>";
    nested.reserve(depth * 7 + 64);
    for (int i = 0; i < depth; ++i)
        nested += "<a>";
    write(nested);
    XmlParser::recordsList list;
    EXPECT_FALSE(loadFromFile(file(), list, &m_log));
    EXPECT_TRUE(list.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(file()));
    EXPECT_TRUE(QFileInfo::exists(file() + QStringLiteral(".bad")));
    EXPECT_TRUE(read(env.path(QStringLiteral("logs"))).contains("nested deeper"));

    QByteArray huge = "<XML>";
    const QByteArray one = record("K", "a fairly long value that repeats", "1");
    // This file is well formed and over 9 MiB (9,437,184 bytes), so size is what gets it refused.
    // Its first record already has the key K, but get finds nothing.
    while (huge.size() < 9 * 1024 * 1024)
        huge += one;
    write(huge + "</XML>");
    std::unique_ptr<ISettings> settings(newSettings(file()));
    EXPECT_EQ(settings->get(QStringLiteral("K")), std::make_pair(false, QString()));
    // The ".bad" file from the first half is still there, and unlike a folder it does not hold the
    // new one in place.
    EXPECT_FALSE(QFileInfo::exists(file()));
}
