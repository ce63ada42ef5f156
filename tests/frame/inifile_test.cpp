/*
 * Checks how IniFile turns ini text into typed values and back: fallbacks, name matching, edits in
 * place, line breaks inside values, code page 1250 input and failed writes, besides the number
 * format and the shared getIniFile accessor. The fixture's tests work on one file in a
 * TestEnvironment: writeIni stores raw bytes before the IniFile is built, and readIni fetches the
 * raw bytes after a setter. The IniFile is still alive at that point, so a setter has to reach the
 * disk before it returns.
 */
#include <frame/configuration.h>
#include <frame/inifile.h>
#include <frame/logging.h>
#include <support/testenvironment.h>

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class IniFileTest : public ::testing::Test
{
protected:
    QString iniPath() const { return env.path(QStringLiteral("home/test.ini")); }

    // The ASSERT needs a function returning void and leaves only this helper, so a test runs on
    // after a failed open. The file closes on return, which flushes the bytes before an IniFile
    // reads them.
    void writeIni(const QByteArray &text)
    {
        QFile file(iniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QByteArray readIni() const
    {
        // A missing file and an empty one look the same here; a test that must tell them apart
        // asks QFile::exists.
        QFile file(iniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TestEnvironment env;
};

} // namespace

TEST_F(IniFileTest, TypedGettersReadStoredTexts)
{
    writeIni("[Typy]\n"
             "Hex=0x1F\n"
             "HexUpper=0X10\n"
             "Int=-42\n"
             "Bad=abc\n"
             "Two=2\n"
             "Zero=0\n"
             "Half=1,5\n"
             "Dot=1.5\n"
             "Exp=1,5E3\n"
             "Word=xyz\n"
             "Date=2017-02-01\n"
             "NoDate=2017-02-30\n"
             "Empty=\n");
    IniFile ini(iniPath(), nullptr);
    const QString s = QStringLiteral("Typy");
    EXPECT_EQ(ini.getInt(s, QStringLiteral("Hex"), 0), 31);
    EXPECT_EQ(ini.getInt(s, QStringLiteral("HexUpper"), 0), 16);
    EXPECT_EQ(ini.getInt(s, QStringLiteral("Int"), 0), -42);
    EXPECT_EQ(ini.getInt(s, QStringLiteral("Bad"), 7), 7);
    EXPECT_EQ(ini.getInt(s, QStringLiteral("Missing"), 7), 7);
    // 2 counts as true and 0 as false; each default is the opposite, so a getter that just
    // returned its default would fail. The text abc is no number and gives the default.
    EXPECT_TRUE(ini.getBool(s, QStringLiteral("Two"), false));
    EXPECT_FALSE(ini.getBool(s, QStringLiteral("Zero"), true));
    EXPECT_TRUE(ini.getBool(s, QStringLiteral("Bad"), true));
    // The decimal sign is a comma: 1,5 reads as 1.5, while 1.5 with a point is refused and gives
    // the fallback 9.
    EXPECT_DOUBLE_EQ(ini.getDouble(s, QStringLiteral("Half"), 0), 1.5);
    EXPECT_DOUBLE_EQ(ini.getDouble(s, QStringLiteral("Dot"), 9), 9);
    EXPECT_DOUBLE_EQ(ini.getDouble(s, QStringLiteral("Exp"), 0), 1500);
    EXPECT_DOUBLE_EQ(ini.getDouble(s, QStringLiteral("Word"), 9), 9);
    EXPECT_DOUBLE_EQ(ini.getDouble(s, QStringLiteral("Empty"), 9), 9);
    // 30 February has the right form but is no date, so it falls back just as an empty value does.
    const QDate fallback(2000, 1, 1);
    EXPECT_EQ(ini.getDate(s, QStringLiteral("Date"), fallback), QDate(2017, 2, 1));
    EXPECT_EQ(ini.getDate(s, QStringLiteral("NoDate"), fallback), fallback);
    EXPECT_EQ(ini.getDate(s, QStringLiteral("Empty"), fallback), fallback);
    // A key that is present but empty gives an empty text; only a missing key gives the default.
    EXPECT_EQ(ini.getString(s, QStringLiteral("Empty"), QStringLiteral("d")), QString());
    EXPECT_EQ(ini.getString(s, QStringLiteral("Missing"), QStringLiteral("d")),
              QStringLiteral("d"));
}

TEST_F(IniFileTest, NamesIgnoreCaseAndBlanksAndTheFirstOccurrenceWins)
{
    writeIni("; a comment=1\r\n"
             "[Debug]\r\n"
             "  ErrorLogin = 2  \r\n"
             "errorlogin=0\r\n"
             "Quoted=\" a b \"\r\n"
             "[Other]\r\n"
             "ErrorLogin=5\r\n"
             "[DEBUG]\r\n"
             "DebugLogin=1\r\n");
    IniFile ini(iniPath(), nullptr);
    // The first ErrorLogin holds 2 with blanks around it, and the later errorlogin=0 is ignored.
    EXPECT_EQ(ini.getInt(QStringLiteral("debug"), QStringLiteral("ERRORLOGIN"), 1), 2);
    // The quotes are removed and the blanks inside them stay.
    EXPECT_EQ(ini.getString(QStringLiteral("Debug"), QStringLiteral("Quoted"), QString()),
              QStringLiteral(" a b "));
    EXPECT_EQ(ini.getInt(QStringLiteral("Other"), QStringLiteral("ErrorLogin"), 1), 5);
    // DebugLogin=1 stands under a second [DEBUG] header. That section is not merged with the first
    // [Debug], so the default 0 comes back.
    EXPECT_EQ(ini.getInt(QStringLiteral("Debug"), QStringLiteral("DebugLogin"), 0), 0);
    EXPECT_EQ(ini.getString(QStringLiteral(""), QStringLiteral("; a comment"), QStringLiteral("d")),
              QStringLiteral("d"));
}

TEST_F(IniFileTest, ReadingAMissingFileCreatesNothingAndTheFirstWriteCreatesIt)
{
    IniFile ini(iniPath(), nullptr);
    EXPECT_EQ(ini.getInt(QStringLiteral("A"), QStringLiteral("B"), 3), 3);
    EXPECT_EQ(ini.getString(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("x")),
              QStringLiteral("x"));
    // This has to be checked before the setter below, which creates the file.
    EXPECT_FALSE(QFile::exists(iniPath()));
    ini.setInt(QStringLiteral("A"), QStringLiteral("B"), 4);
    EXPECT_EQ(readIni(), QByteArray("[A]\nB=4\n"));
}

TEST_F(IniFileTest, SettersWriteTheirTextForms)
{
    IniFile ini(iniPath(), nullptr);
    const QString s = QStringLiteral("Zapis");
    ini.setDouble(s, QStringLiteral("Double"), 2.25);
    ini.setBool(s, QStringLiteral("Bool"), true);
    ini.setDate(s, QStringLiteral("Date"), QDate(2017, 2, 1));
    ini.setString(s, QStringLiteral("Text"), QStringLiteral("Zażółć gęślą"));
    // The comparison is made on bytes, so it fixes the decimal comma, the 1 for true, the
    // year-first date, UTF-8 and the plain line feeds together.
    EXPECT_EQ(readIni(), QByteArray("[Zapis]\nDouble=2,25\nBool=1\nDate=2017-02-01\n"
                                    "Text=Za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87 "
                                    "g\xc4\x99\xc5\x9bl\xc4\x85\n"));
    EXPECT_DOUBLE_EQ(ini.getDouble(s, QStringLiteral("Double"), 0), 2.25);
    EXPECT_EQ(ini.getString(s, QStringLiteral("Text"), QString()),
              QStringLiteral("Zażółć gęślą"));
}

TEST_F(IniFileTest, WritesReplaceInPlaceAndKeepTheRestOfTheFile)
{
    writeIni("; keep me\n[First]\nA=1\n\n[Second]\nB=2\n");
    IniFile ini(iniPath(), nullptr);
    // The lower case names find [First] and A; only the value changes, and the stored spelling of
    // the key stays.
    ini.setString(QStringLiteral("first"), QStringLiteral("a"), QStringLiteral("10"));
    // A new key goes behind the last key of its section, before the blank line that follows, and a
    // new section goes to the end of the file.
    ini.setString(QStringLiteral("First"), QStringLiteral("C"), QStringLiteral("3"));
    ini.setString(QStringLiteral("Third"), QStringLiteral("D"), QStringLiteral("4"));
    EXPECT_EQ(readIni(), QByteArray("; keep me\n[First]\nA=10\nC=3\n\n[Second]\nB=2\n"
                                    "[Third]\nD=4\n"));
}

TEST_F(IniFileTest, FailedWritesThrowExceptSetDateWhichLogs)
{
    const QString logPath = env.path(QStringLiteral("logs"));
    Logging log;
    log.init(logPath, 1, 0);
    // The folder does not exist, so every write to this path fails; the log lies elsewhere and can
    // still be written.
    IniFile ini(env.path(QStringLiteral("missing/folder/x.ini")), &log);
    EXPECT_THROW(ini.setString(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("c")),
                 IniWriteError);
    EXPECT_THROW(ini.setDouble(QStringLiteral("A"), QStringLiteral("B"), 1), IniWriteError);
    // This setter must return normally and leave its error in the log, with the section and key
    // named in the line.
    ini.setDate(QStringLiteral("Sekcja"), QStringLiteral("Klucz"), QDate(2017, 1, 1));
    QFile file(logPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Only the start is compared, as the rest of the message is not fixed here. The time is a
    // constant, so the test depends on a clock that stands still.
    EXPECT_TRUE(file.readAll().startsWith(
            "ERROR: 2017-01-31 14:05:09 CommonCode\\class\\IniFile IniFile::setDate block: "
            "Sekcja record: KluczCannot write "));
}

TEST(IniFileFormat, DoublesUseTheGeneralFormatWithDecimalComma)
{
    // The rows sit at the edges of the format, which keeps 15 significant digits. 0.00001 stays
    // plain while 0.000001 becomes 1E-6; 123456789012345 has 15 digits and stays plain, while
    // 1234567890123456 has 16 and is rounded to 1,23456789012346E15.
    const struct
    {
        double value;
        const char *text;
    } rows[] = {
        {2.25, "2,25"},    {0, "0"},           {-1.5, "-1,5"},  {100, "100"},
        {0.1, "0,1"},      {1.0 / 3, "0,333333333333333"},     {0.00001, "0,00001"},
        {0.000001, "1E-6"}, {1e20, "1E20"},    {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1,23456789012346E15"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(IniFile::formatDouble(row.value), QString::fromLatin1(row.text)) << row.text;
}

TEST(IniFileAccessor, DefaultFollowsTheConfigurationAndCanBeReplaced)
{
    TestEnvironment env;
    EXPECT_EQ(static_cast<IniFile *>(getIniFile())->path(), getConfiguration()->iniFilePath());
    IniFile replacement(env.path(QStringLiteral("other.ini")), nullptr);
    setIniFile(&replacement);
    EXPECT_EQ(getIniFile(), &replacement);
    // The replacement is a local object, so the accessor must let go of it before the test ends;
    // otherwise later callers would get a dangling pointer.
    setIniFile(nullptr);
    EXPECT_NE(getIniFile(), &replacement);
}

TEST_F(IniFileTest, LineBreaksInAValueReadBackAndNeverAddAKey)
{
    IniFile ini(iniPath(), nullptr);
    const QString section = QStringLiteral("A");
    // The first two values hold real line breaks, one followed by a section header. The last two
    // hold a backslash and an n as plain characters, which must not come back as a line break.
    const QString values[] = {QStringLiteral("line1\nline2=evil"),
                              QStringLiteral("one\r\n[Connection]\r\nPassword=x"),
                              QStringLiteral("\\:looks escaped\\n"), QStringLiteral("C:\\dane\\n")};
    for (const QString &value : values) {
        ini.setString(section, QStringLiteral("k"), value);
        EXPECT_EQ(ini.getString(section, QStringLiteral("k"), QString()), value);
    }
    // If the break were written raw, line2=evil would stand on a line of its own and read as a key
    // of section A; the same goes for Password under [Connection].
    ini.setString(section, QStringLiteral("k"), values[0]);
    ini.setString(QStringLiteral("Connection"), QStringLiteral("User"), values[1]);
    EXPECT_EQ(ini.getString(section, QStringLiteral("line2"), QStringLiteral("none")),
              QStringLiteral("none"));
    EXPECT_EQ(ini.getString(QStringLiteral("Connection"), QStringLiteral("Password"),
                            QStringLiteral("none")),
              QStringLiteral("none"));
    EXPECT_EQ(readIni().count('\n'), 4); // two sections, two keys
    // A plain value is stored as it always was.
    ini.setString(section, QStringLiteral("plain"), QStringLiteral("C:\\dane"));
    EXPECT_TRUE(readIni().contains("plain=C:\\dane\n"));
}

TEST_F(IniFileTest, OldCodePage1250FileReadsAndIsWrittenBackAsUtf8)
{
    // The d of the street name is written as \x64 because a plain d after \xf3 would be taken as
    // one more hex digit of that escape.
    writeIni("[Firma]\r\nMiejsce=Krak\xf3w\r\nUlica=\xa3\xf3\x64zka\r\n");
    IniFile ini(iniPath(), nullptr);
    EXPECT_EQ(ini.getString(QStringLiteral("Firma"), QStringLiteral("Miejsce"), QString()),
              QStringLiteral("Kraków"));
    // Changing one key rewrites the whole file, so the untouched values also move from code page
    // 1250 to UTF-8 and the line ends become plain line feeds.
    ini.setInt(QStringLiteral("Firma"), QStringLiteral("Nr"), 5);
    EXPECT_EQ(ini.getString(QStringLiteral("Firma"), QStringLiteral("Miejsce"), QString()),
              QStringLiteral("Kraków"));
    EXPECT_EQ(ini.getString(QStringLiteral("Firma"), QStringLiteral("Ulica"), QString()),
              QStringLiteral("Łódzka"));
    EXPECT_EQ(readIni(), QStringLiteral("[Firma]\nMiejsce=Kraków\nUlica=Łódzka\nNr=5\n").toUtf8());
}

TEST_F(IniFileTest, OneHandTypedCodePageLineKeepsEveryOtherLinesLettersAfterAWrite)
{
    // UTF-8 with one line typed in code page 1250 (and a byte-order mark some editors add).
    writeIni("\xEF\xBB\xBF[Firma]\nMiejsce=Krak\xC3\xB3w\nUlica=\xa3\xf3\x64zka\n"
             "Nazwa=\xC5\x9Aruby i Wkr\xC4\x99ty\n");
    IniFile ini(iniPath(), nullptr);
    // The encoding has to be chosen line by line: the bytes A3 F3 in Ulica are not valid UTF-8 and
    // are read as code page 1250, while Miejsce and Nazwa stay UTF-8. One choice for the whole
    // file would garble one side. The byte-order mark is gone after the write.
    ini.setInt(QStringLiteral("Firma"), QStringLiteral("Nr"), 5);
    EXPECT_EQ(readIni(), QStringLiteral("[Firma]\nMiejsce=Kraków\nUlica=Łódzka\n"
                                        "Nazwa=Śruby i Wkręty\nNr=5\n")
                                 .toUtf8());
}
