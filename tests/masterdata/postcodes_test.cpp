/*
 * Checks how a post code is turned into a choice of towns, using a copy of the built kody.fdb for
 * each test. Lookups go through fill(), which refills the list it is given, and failures are read
 * from the recording log. The object from createPostCodes() is given up with release().
 */
#include "postcodelist.h"
#include "../support/testenvironment.h"

#include <frame/logging.h>
#include <masterdata/choicelist.h>
#include <masterdata/postcodes.h>
#include <support/recordinglog.h>

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

class PostCodesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The embedded engine locks a database file per process: every test
        // reads its own copy.
        m_path = m_env.path(QStringLiteral("kody.fdb"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(KORTUM_POSTCODES_DB), m_path));
        // The copy takes over the permissions of its source, so a read-only source would give a
        // read-only copy.
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    }

    TestEnvironment m_env;
    RecordingLog m_log;
    QString m_path;
};

} // namespace

TEST_F(PostCodesTest, fillsTheTownsOfACode)
{
    ASSERT_POST_CODE_LIST();
    IPostCodes *postCodes = createPostCodes(m_path, &m_log);
    StringChoiceList towns;
    postCodes->fill(QStringLiteral("05-074"), towns);
    EXPECT_EQ(towns.count(), 17);
    for (const char *town : {"Chobot", "Halinów", "Cisie", "Żwirówka"})
        EXPECT_GE(towns.findText(QString::fromUtf8(town)), 0) << town;
    EXPECT_EQ(towns.currentIndex(), 0);

    // A text that differs from a listed town only in case takes the listed spelling; another text,
    // as below, stays as typed.
    towns.setText(QStringLiteral("halinów"));
    postCodes->fill(QStringLiteral("05-074"), towns);
    EXPECT_EQ(towns.text(), QStringLiteral("Halinów"));

    towns.setText(QStringLiteral("Sulejówek"));
    postCodes->fill(QStringLiteral("05-074"), towns);
    EXPECT_EQ(towns.count(), 17);
    EXPECT_EQ(towns.text(), QStringLiteral("Sulejówek"));

    // A code without towns empties the list but keeps the typed text, and it does not count as an
    // error.
    postCodes->fill(QStringLiteral("99-999"), towns);
    EXPECT_EQ(towns.count(), 0);
    EXPECT_EQ(towns.text(), QStringLiteral("Sulejówek"));
    EXPECT_TRUE(m_log.errors.isEmpty()) << m_log.errors.join('\n').toStdString();
    postCodes->release();
}

TEST_F(PostCodesTest, onlyASixCharacterCodeIsLookedUp)
{
    // No file has this name, so a real lookup would have to log an error. The silent log after the
    // loop shows that codes of 5, 7 and 0 characters were not looked up.
    IPostCodes *postCodes = createPostCodes(m_env.path(QStringLiteral("missing.fdb")), &m_log);
    StringChoiceList towns;
    towns.addItem(QStringLiteral("Stara"));
    towns.setText(QStringLiteral("Wpisana"));
    for (const char *code : {"05074", "05-074 ", ""}) {
        postCodes->fill(QString::fromLatin1(code), towns);
        EXPECT_EQ(towns.count(), 1) << code;
        EXPECT_EQ(towns.text(), QStringLiteral("Wpisana"));
    }
    EXPECT_TRUE(m_log.errors.isEmpty());

    // Six characters do reach the database: the old entry goes, the typed text stays and one error
    // is logged.
    postCodes->fill(QStringLiteral("05-074"), towns);
    EXPECT_EQ(towns.count(), 0);
    EXPECT_EQ(towns.text(), QStringLiteral("Wpisana"));
    // Fatal, because first() must not be called on an empty list.
    ASSERT_EQ(m_log.errors.size(), 1);
    EXPECT_TRUE(m_log.errors.first().startsWith(
        QStringLiteral("CommonCode\\class\\PostCodes PostCodes::fill ")));
    postCodes->release();
}

TEST_F(PostCodesTest, theDatabaseIsReadOnly)
{
    {
        // The braces destroy the query and the connection object before removeDatabase(), which
        // needs a connection nobody uses any more.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"),
                                                    QStringLiteral("postcodes-write"));
        db.setDatabaseName(m_path);
        db.setUserName(QStringLiteral("SYSDBA"));
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        // The file itself is writable since SetUp, so the refusal does not come from its
        // permissions.
        EXPECT_FALSE(query.exec(QStringLiteral("INSERT INTO T (C, V) VALUES ('00-000', 'X')")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("postcodes-write"));
}
