/*
 * Checks the helpers that hand web pages, mail and Skype targets and files to the desktop, and the
 * one that runs a program and waits for it. A substitute opener takes the desktop's place and
 * records the addresses or refuses them, so nothing is really opened. The tests compare those
 * addresses, the log file and the boxes shown to the user.
 */
#include "qstringprinter.h"

#include <frame/logging.h>
#include <frame/shellhelpers.h>
#include <platform/opener.h>
#include <support/testenvironment.h>

#include <QFile>

#include <functional>

#include <gtest/gtest.h>

namespace {

// The list belongs to someone else and must be set before the first launch, because the pointer
// starts as null.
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
        // Ownership of the opener passes to setOpener, so the addresses are collected in the
        // fixture, where the test can still read them.
        opener->launched = &m_launched;
        setOpener(std::move(opener));
        initLogging(m_env.path(QStringLiteral("log.txt")), 1, 0);
    }
    void TearDown() override
    {
        // The opener points into m_launched, so it has to be dropped before the fixture is
        // destroyed.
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
    // A bare host gains https, and http is replaced by it. openFile treats a web address the same
    // way.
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
    // The question mark stays in the path as ordinary text instead of starting a query, so the
    // whole string remains the recipient.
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

    // A program and an address with an unsupported scheme are refused: the launch count stays at 1
    // and each leaves one log entry.
    openFile(QStringLiteral("/bin/sh"));
    openFile(QStringLiteral("ftp://example.com"));
    EXPECT_EQ(m_launched.size(), 1);
    EXPECT_EQ(log().count(QStringLiteral("CommonCode\\code\\Methods openFile ")), 2);
}

namespace {

// A desktop with no browser, mail client or viewer.
class NothingOpens : public Opener
{
protected:
    bool launch(const QUrl &) override { return false; }
};

} // namespace

// A click the desktop cannot serve is told to the user, naming what failed and why.
TEST_F(ShellHelpers, AFailureToOpenIsShownNotOnlyLogged)
{
    // This replaces the opener from SetUp, so m_launched stays empty in this test.
    setOpener(std::make_unique<NothingOpens>());
    const QString manual = m_env.path(QStringLiteral("Podrecznik.pdf"));
    QFile file(manual);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const struct
    {
        std::function<void()> click;
        // A piece of text the warning must contain: what failed to open, or for the web page the
        // word for browser.
        QString shown;
    } cases[] = {
        {[] { openWebPage(QStringLiteral("www.example.com")); },
         QStringLiteral("przeglądarka")},
        {[] { openMailTo(QStringLiteral("jan@firma.pl")); }, QStringLiteral("jan@firma.pl")},
        {[manual] { openFile(manual); }, manual},
        // A manual that is not there is refused before the desktop is asked.
        {[this] { openFile(m_env.path(QStringLiteral("brak.pdf"))); },
         m_env.path(QStringLiteral("brak.pdf"))},
    };
    for (const auto &row : cases) {
        m_env.presenter().clear();
        row.click();
        ASSERT_EQ(m_env.presenter().count(), 1) << row.shown.toStdString();
        EXPECT_EQ(m_env.presenter().last().icon, MessageIcon::Warning);
        EXPECT_TRUE(m_env.presenter().last().text.contains(row.shown))
                << m_env.presenter().last().text.toStdString();
    }
    // Two of the four rows call openFile, yet there are four entries: failures of web pages and
    // mail are logged under the same prefix.
    EXPECT_EQ(log().count(QStringLiteral("CommonCode\\code\\Methods openFile ")), 4);
}

// The programs true and false exit with 0 and 1, so they cover success and failure; a program that
// cannot be started also counts as failure. printenv fails when the named variable is not set, so
// the last pair shows that the third argument reaches the child's environment.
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
