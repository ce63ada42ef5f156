#include "qstringprinter.h"

#include <frame/logging.h>
#include <frame/shellhelpers.h>
#include <platform/opener.h>
#include <support/testenvironment.h>

#include <QFile>

#include <gtest/gtest.h>

namespace {

class RecordingOpener : public Opener
{
public:
    QList<QUrl> *launched = nullptr;

protected:
    bool launch(const QUrl &url) override
    {
        launched->append(url);
        return true;
    }
};

class ShellHelpers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto opener = std::make_unique<RecordingOpener>();
        opener->launched = &m_launched;
        setOpener(std::move(opener));
        initLogging(m_env.path(QStringLiteral("log.txt")), 1, 0);
    }
    void TearDown() override
    {
        setOpener(nullptr);
        initLogging(QString(), 0, 0);
    }
    QString log() const
    {
        QFile file(m_env.path(QStringLiteral("log.txt")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    TestEnvironment m_env;
    QList<QUrl> m_launched;
};

} // namespace

TEST_F(ShellHelpers, WebPagesOpenOverHttps)
{
    openWebPage(QStringLiteral("www.example.com/strona"));
    openWebPage(QStringLiteral("http://example.com"));
    openFile(QStringLiteral("http://example.com/a"));
    ASSERT_EQ(m_launched.size(), 3);
    EXPECT_EQ(m_launched.at(0).toString(), QStringLiteral("https://www.example.com/strona"));
    EXPECT_EQ(m_launched.at(1).toString(), QStringLiteral("https://example.com"));
    EXPECT_EQ(m_launched.at(2).toString(), QStringLiteral("https://example.com/a"));
}

TEST_F(ShellHelpers, MailAndSkypeTargetsCannotCarryAQuery)
{
    openMailTo(QStringLiteral("jan@firma.pl"));
    openMailTo(QStringLiteral("jan@firma.pl?attach=/etc/passwd"));
    openSkype(QStringLiteral("jan.kowalski"));
    ASSERT_EQ(m_launched.size(), 3);
    EXPECT_EQ(m_launched.at(0).toString(), QStringLiteral("mailto:jan@firma.pl"));
    EXPECT_FALSE(m_launched.at(1).hasQuery());
    EXPECT_EQ(m_launched.at(1).path(), QStringLiteral("jan@firma.pl?attach=/etc/passwd"));
    EXPECT_EQ(m_launched.at(2).toString(), QStringLiteral("skype:jan.kowalski"));
}

TEST_F(ShellHelpers, OpenFileOpensDocumentsAndLogsRefusals)
{
    const QString pdf = m_env.path(QStringLiteral("FV_1.pdf"));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    openFile(pdf);
    ASSERT_EQ(m_launched.size(), 1);
    EXPECT_EQ(m_launched.at(0).toLocalFile(), pdf);

    openFile(QStringLiteral("/bin/sh"));
    openFile(QStringLiteral("ftp://example.com"));
    EXPECT_EQ(m_launched.size(), 1);
    EXPECT_EQ(log().count(QStringLiteral("CommonCode\\code\\Methods openFile ")), 2);
}

TEST(RunAndWait, ChecksTheExitCodeAndPassesTheEnvironment)
{
    EXPECT_TRUE(runAndWait(QStringLiteral("true"), {}));
    EXPECT_FALSE(runAndWait(QStringLiteral("false"), {}));
    EXPECT_FALSE(runAndWait(QStringLiteral("/nonexistent/tool"), {}));
    const QString name = QStringLiteral("KORTUM_TEST_SECRET");
    EXPECT_FALSE(runAndWait(QStringLiteral("printenv"), { name }));
    EXPECT_TRUE(runAndWait(QStringLiteral("printenv"), { name },
                           { { name, QStringLiteral("x") } }));
}
