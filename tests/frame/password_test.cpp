/*
 * Exercises setting and asking for a password through IPassword: newPassword with kind 0 gives the
 * object that stores one, kind 1 the object that compares input with what is stored. The tests
 * link the two only by the file path, so a password set through one object must be found by
 * another. Refusals are read back from the environment's presenter and identified by message
 * number.
 */
#include <frame/ipassword.h>
#include <frame/messages.h>
#include <frame/password.h>
#include <support/testenvironment.h>

#include "qstringprinter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Deleter that gives the object up through release() instead of delete. unique_ptr does not call
// it for null, so a kind without an object needs no special care.
struct Released
{
    void operator()(IPassword *password) const { password->release(); }
};
using PasswordPtr = std::unique_ptr<IPassword, Released>;

class PasswordTest : public ::testing::Test
{
protected:
    QString file() const { return env.path(QStringLiteral("Kortum.dat")); }
    PasswordPtr make(int kind) const { return PasswordPtr(newPassword(kind, file(), nullptr)); }
    // Empty both when the file cannot be opened and when it holds nothing.
    QByteArray stored() const
    {
        QFile in(file());
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    // The messages shown so far, by their text.
    QStringList shown()
    {
        QStringList texts;
        for (const MessageRequest &request : env.presenter().requests())
            texts << request.text;
        return texts;
    }
    // Taking the text from messageOf ties the tests to message numbers, not to wording.
    static QString message(int number) { return messageOf(number).text; }

    TestEnvironment env;
};

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct RuleCase
{
    const char *name;
    const char *text;
    int message; // 0: accepted
};

class PasswordRules : public PasswordTest, public ::testing::WithParamInterface<RuleCase>
{
};

} // namespace

// Each case starts with a fresh fixture, so the absence of the file shows that a refused password
// left nothing on disk.
TEST_P(PasswordRules, NewPasswordIsJudgedBeforeAnythingIsWritten)
{
    const RuleCase &rule = GetParam();
    PasswordPtr password = make(0);
    const bool accepted = password->accept(QString::fromUtf8(rule.text));
    EXPECT_EQ(accepted, rule.message == 0);
    if (rule.message == 0) {
        EXPECT_TRUE(shown().isEmpty());
        EXPECT_TRUE(password->isSet());
    } else {
        EXPECT_EQ(shown(), QStringList{message(rule.message)});
        EXPECT_FALSE(QFileInfo::exists(file()));
    }
}

// The lengths sit on both sides of the limits: 6 and 31 are refused, 7 and 30 accepted. "Abc1"
// breaks both rules and must give 7, so length is judged before characters.
INSTANTIATE_TEST_SUITE_P(
        Password, PasswordRules,
        ::testing::Values(RuleCase{"SixLetters", "Abcdef", 7},
                          RuleCase{"SevenLetters", "Abcdefg", 0},
                          RuleCase{"ThirtyLetters", "AbcdefghijAbcdefghijAbcdefghij", 0},
                          RuleCase{"ThirtyOneLetters", "AbcdefghijAbcdefghijAbcdefghijK", 7},
                          RuleCase{"Empty", "", 7},
                          RuleCase{"Digit", "Abcdefg1", 8},
                          RuleCase{"Diacritics", "Zażółćgęś", 8},
                          RuleCase{"InnerBlank", "Abc defg", 8},
                          RuleCase{"ShortWithDigitIsALengthError", "Abc1", 7}),
        [](const ::testing::TestParamInfo<RuleCase> &info) { return info.param.name; });

TEST_F(PasswordTest, FactoryGivesTheSettingAndTheAskingWindow)
{
    PasswordPtr setting = make(0);
    PasswordPtr asking = make(1);
    // Both pointers are dereferenced below, so the test stops here if one is null.
    ASSERT_TRUE(setting && asking);
    EXPECT_EQ(make(2), nullptr);
    EXPECT_EQ(make(-1), nullptr);
    EXPECT_EQ(setting->prompt(), QStringLiteral("Wprowadź hasło (7 do 30 znaków):"));
    EXPECT_EQ(asking->prompt(), QStringLiteral("Wprowadź hasło:"));
    for (IPassword *password : {setting.get(), asking.get()}) {
        EXPECT_EQ(password->caption(), QStringLiteral("Hasło"));
        EXPECT_EQ(password->maxLength(), 30);
        EXPECT_TRUE(password->isMasked());
    }
}

TEST_F(PasswordTest, StoredPasswordIsAskedForInFullAndInItsCase)
{
    ASSERT_TRUE(make(0)->accept(QStringLiteral("Abcdefg")));
    const QByteArray record = stored();
    EXPECT_FALSE(record.contains("Abcdefg"));
    // Finds the password even if it was written in another case.
    EXPECT_FALSE(record.toLower().contains("abcdefg"));
    EXPECT_TRUE(record.startsWith("pbkdf2-sha256$"));
    // An empty intersection means neither the group nor others may read the file.
    EXPECT_EQ(QFileInfo(file()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions());

    PasswordPtr asking = make(1);
    EXPECT_TRUE(asking->isSet());
    // "Abcdef" and the empty text are too short to be set, yet asking answers them with message 10
    // like the rest, not with the length message.
    for (const char *wrong : {"abcdefg", "ABCDEFG", "Abcdefg1", "Abcdef", "Abcdefgh", ""}) {
        env.presenter().clear();
        EXPECT_FALSE(asking->accept(QString::fromUtf8(wrong))) << wrong;
        EXPECT_EQ(shown(), QStringList{message(10)}) << wrong;
    }
    env.presenter().clear();
    EXPECT_TRUE(asking->accept(QStringLiteral("Abcdefg")));
    EXPECT_TRUE(shown().isEmpty());
    // Neither failed nor successful asking may rewrite the file.
    EXPECT_EQ(stored(), record);
}

// The same password set twice must give different records, and after a third setting only the
// newest is accepted.
TEST_F(PasswordTest, EverySettingHasItsOwnSaltAndReplacesTheOldPassword)
{
    ASSERT_TRUE(make(0)->accept(QStringLiteral("Abcdefg")));
    const QByteArray first = stored();
    ASSERT_TRUE(make(0)->accept(QStringLiteral("Abcdefg")));
    EXPECT_NE(stored(), first);
    ASSERT_TRUE(make(0)->accept(QStringLiteral("Zyxwvuts")));
    EXPECT_FALSE(make(1)->accept(QStringLiteral("Abcdefg")));
    EXPECT_TRUE(make(1)->accept(QStringLiteral("Zyxwvuts")));
}

TEST_F(PasswordTest, MissingOrForeignFileNeverMatches)
{
    PasswordPtr asking = make(1);
    EXPECT_FALSE(asking->isSet());
    // With no record, empty input must not count as a match of nothing with nothing.
    EXPECT_FALSE(asking->accept(QString()));
    EXPECT_FALSE(passwordMatches(QByteArray(), QString()));

    const QByteArray good = passwordRecord(QStringLiteral("Abcdefg"));
    // Shows that the unchanged record matches; otherwise the refusals below would prove nothing.
    ASSERT_TRUE(passwordMatches(good, QStringLiteral("Abcdefg")));
    QList<QByteArray> parts = good.split('$');
    // Apart from the first, each entry alters one field of the good record and keeps the others,
    // so a match points at the field that went unchecked.
    const QByteArray foreign[] = {
            "Mnbvcxz", // a file in some other form
            "pbkdf2-sha1$" + parts[1] + '$' + parts[2] + '$' + parts[3],
            parts[0] + "$0$" + parts[2] + '$' + parts[3],
            parts[0] + "$999999999$" + parts[2] + '$' + parts[3],
            parts[0] + '$' + parts[1] + "$$" + parts[3],
            parts[0] + '$' + parts[1] + '$' + parts[2] + "$AAAA",
            parts[0] + '$' + parts[1] + '$' + parts[2] + "$!!notbase64!!"};
    for (const QByteArray &record : foreign)
        EXPECT_FALSE(passwordMatches(record, QStringLiteral("Abcdefg"))) << record.constData();
}

// The folder "missing" is never created, so writing fails, and the password must not count as set
// afterwards.
TEST_F(PasswordTest, FileThatCannotBeWrittenGivesMessageNine)
{
    PasswordPtr password(newPassword(0, env.path(QStringLiteral("missing/Kortum.dat")), nullptr));
    EXPECT_FALSE(password->accept(QStringLiteral("Abcdefg")));
    EXPECT_EQ(shown(), QStringList{message(9)});
    EXPECT_FALSE(password->isSet());
}

TEST_F(PasswordTest, ClearRemovesThePasswordOrSaysWhyNot)
{
    PasswordPtr password = make(0);
    EXPECT_TRUE(password->clear()); // nothing to remove
    ASSERT_TRUE(password->accept(QStringLiteral("Abcdefg")));
    EXPECT_TRUE(password->clear());
    EXPECT_FALSE(password->isSet());
    EXPECT_FALSE(make(1)->isSet());
    EXPECT_TRUE(shown().isEmpty());

    // A folder in the file's place cannot be removed as a file.
    const QString blocked = env.path(QStringLiteral("blocked"));
    // The inner folder keeps "blocked" from being empty.
    ASSERT_TRUE(QDir().mkpath(blocked + QLatin1String("/inside")));
    PasswordPtr stuck(newPassword(0, blocked, nullptr));
    EXPECT_FALSE(stuck->clear());
    EXPECT_EQ(shown(), QStringList{message(11)});
    EXPECT_TRUE(stuck->isSet());
}
