/*
 * Checks which addresses an Opener agrees to open, without starting a real program. A recording
 * subclass overrides launch, so open still makes its own decision and the list shows what got past
 * it. Document tests write one-byte files into a temporary directory, and the last test swaps the
 * opener shared by the whole process.
 */
#include <platform/opener.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class RecordingOpener : public Opener
{
public:
    QList<QUrl> launched;

protected:
    bool launch(const QUrl &url) override
    {
        // Reports success, so a false from open comes from its refusal and not from a failed
        // launch.
        launched.append(url);
        return true;
    }
};

QString makeFile(const QTemporaryDir &dir, const QString &name, bool executable = false)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("x");
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFile::ExeOwner);
    return path;
}

} // namespace

TEST(Opener, PassesFixedSchemesOn)
{
    RecordingOpener opener;
    EXPECT_TRUE(opener.open(QUrl(QStringLiteral("https://example.com/a"))));
    EXPECT_TRUE(opener.open(QUrl(QStringLiteral("mailto:jan@example.com"))));
    EXPECT_TRUE(opener.open(QUrl(QStringLiteral("skype:jan.kowalski"))));
    EXPECT_EQ(opener.launched.size(), 3);
}

TEST(Opener, RefusesOtherSchemesAndQueries)
{
    RecordingOpener opener;
    QString error;
    // The last two have accepted schemes: mailto is refused for its query, https for its missing
    // host.
    for (const char *address : { "http://example.com", "ftp://example.com", "javascript:x",
                                 "smb://host/share", "mailto:a@b.pl?attach=/etc/passwd",
                                 "https://" }) {
        EXPECT_FALSE(opener.open(QUrl(QString::fromLatin1(address)), &error)) << address;
        EXPECT_FALSE(error.isEmpty()) << address;
    }
    EXPECT_TRUE(opener.launched.isEmpty());
}

TEST(Opener, OpensDocumentsButNeverPrograms)
{
    QTemporaryDir dir;
    RecordingOpener opener;
    EXPECT_TRUE(opener.open(QUrl::fromLocalFile(makeFile(dir, QStringLiteral("a.pdf")))));
    EXPECT_TRUE(opener.open(QUrl::fromLocalFile(makeFile(dir, QStringLiteral("b.HTML")))));
    EXPECT_TRUE(opener.open(QUrl::fromLocalFile(dir.path())));
    EXPECT_FALSE(opener.open(QUrl::fromLocalFile(makeFile(dir, QStringLiteral("run.sh")))));
    EXPECT_FALSE(opener.open(QUrl::fromLocalFile(makeFile(dir, QStringLiteral("x.desktop")))));
    // Same suffix as the accepted a.pdf; only the owner's execute bit differs.
    EXPECT_FALSE(opener.open(
            QUrl::fromLocalFile(makeFile(dir, QStringLiteral("c.pdf"), true))));
    EXPECT_FALSE(opener.open(QUrl::fromLocalFile(dir.filePath(QStringLiteral("missing.pdf")))));
    // The two documents and the directory; the four refused files must leave no entry.
    EXPECT_EQ(opener.launched.size(), 3);
}

TEST(Opener, GlobalOpenerCanBeReplaced)
{
    auto recording = std::make_unique<RecordingOpener>();
    // Taken before the move, which leaves recording empty.
    RecordingOpener *seen = recording.get();
    setOpener(std::move(recording));
    EXPECT_TRUE(opener().open(QUrl(QStringLiteral("https://example.com"))));
    EXPECT_EQ(seen->launched.size(), 1);
    setOpener(nullptr);
    EXPECT_NE(&opener(), seen);
}
