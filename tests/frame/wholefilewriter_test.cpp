/*
 * Checks that files are replaced whole or not at all, both through WholeFileWriter itself and
 * through the ini, XML, password, text, picture and move functions. Failures come from a simulated
 * error at the last flush and from a really full tmpfs; after them the old bytes must still be
 * there and no side file may remain. Further tests cover the access rights of new and replaced
 * files, and the clean-up that removes side files of dead writers but spares live ones. The
 * helpers read and write with plain QFile, so checks do not depend on the code under test.
 */
#include <frame/filehelpers.h>
#include <frame/inifile.h>
#include <frame/ipassword.h>
#include <frame/password.h>
#include <frame/pictures.h>
#include <frame/wholefilewriter.h>
#include <frame/xmlparser.h>
#include <support/processids.h>
#include <support/testenvironment.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A file that cannot be opened reads as empty, so comparing with non-empty bytes also proves that
// the file exists.
QByteArray read(const QString &path)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// Replaces the content with a plain, truncating write. A failed ASSERT leaves just this helper,
// and the calling test goes on.
void put(const QString &path, const QByteArray &bytes)
{
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
}

// Everything in the folder but the files the test put there itself.
QStringList leftovers(const QString &folder, const QStringList &known)
{
    // Side files start with a dot, so without QDir::Hidden they would be missed and the check
    // would pass for nothing.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : known)
        names.removeAll(name);
    return names;
}

// Stores a password the way the program does. The result is kept in a variable because the object
// is released before returning, whether or not accept() succeeded.
bool setPassword(const QString &file, const QString &text)
{
    IPassword *password = newPassword(0, file, nullptr);
    const bool stored = password->accept(text);
    password->release();
    return stored;
}

// The disk fills up just as the last buffered bytes would reach it.
class FailingLastFlush
{
public:
    // The setting is static and so reaches every writer in the process. The destructor clears it,
    // or later tests would fail as well.
    FailingLastFlush() { WholeFileWriter::setSyncFailureForTests(ENOSPC); }
    ~FailingLastFlush() { WholeFileWriter::setSyncFailureForTests(0); }
};

class WholeFileTest : public ::testing::Test
{
protected:
    QString path(const char *name) const { return env.path(QLatin1String(name)); }

    // gtest builds a new fixture for each test, so files from one test are not in another's way.
    TestEnvironment env;
};

} // namespace

TEST_F(WholeFileTest, EveryWriterKeepsThePreviousBytesWhenTheLastFlushFails)
{
    const QString ini = path("Kortum.ini");
    const QString settings = path("Settings.xml");
    const QString list = path("PaymentForm.xml");
    const QString password = path("Kortum.dat");
    const QString text = path("notes.txt");
    const QString picture = path("bg_1.bmp");
    const QString copy = path("copy.fdb");
    const QByteArray oldIni = "[Connection]\nUser=SYSDBA\nServer=localhost\n";
    const QByteArray oldXml = "<XML><Record><Type>K</Type><Name>old</Name>"
                              "<Value>1</Value></Record></XML>";
    // The old files are laid down before the failure is switched on, the first password included,
    // since that one goes through the real writer.
    put(ini, oldIni);
    put(settings, oldXml);
    put(list, oldXml);
    put(text, "old text");
    put(picture, "old picture");
    put(copy, "old copy");
    put(path("source.fdb"), "the source");
    ASSERT_TRUE(setPassword(password, QStringLiteral("Abcdefg")));
    // Read back instead of spelled out, so the test does not depend on the password file's format.
    const QByteArray oldPassword = read(password);

    // From here to the end of the test no write can complete.
    FailingLastFlush full;
    // IniFile reports the failure by throwing; the other writers below return false.
    IniFile iniFile(ini, nullptr);
    EXPECT_THROW(iniFile.setString(QStringLiteral("Connection"), QStringLiteral("User"),
                                   QStringLiteral("ANNA")),
                 IniWriteError);
    XmlParser::recordsList records;
    records.append({QStringLiteral("K"), QStringLiteral("new"), false});
    EXPECT_FALSE(saveToFile(settings, records, nullptr));
    EXPECT_FALSE(saveToFile(list, records, nullptr));
    EXPECT_FALSE(setPassword(password, QStringLiteral("Zyxwvuts")));
    EXPECT_FALSE(writeTextFile(text, QStringLiteral("new text")));
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    EXPECT_FALSE(savePicture(image, picture, "BMP"));
    EXPECT_FALSE(moveFile(path("source.fdb"), copy, 0));

    EXPECT_EQ(read(ini), oldIni);
    EXPECT_EQ(read(settings), oldXml);
    EXPECT_EQ(read(list), oldXml);
    EXPECT_EQ(read(password), oldPassword);
    EXPECT_EQ(read(text), "old text");
    EXPECT_EQ(read(picture), "old picture");
    EXPECT_EQ(read(copy), "old copy");
    EXPECT_EQ(read(path("source.fdb")), "the source"); // a failed move keeps its source
    // Listing the eight known files leaves just what the failed writes may have left behind.
    EXPECT_EQ(leftovers(env.root(), {"Kortum.ini", "Settings.xml", "PaymentForm.xml",
                                     "Kortum.dat", "notes.txt", "bg_1.bmp", "copy.fdb",
                                     "source.fdb"}),
              QStringList());
}

TEST_F(WholeFileTest, FailedFirstWriteLeavesNoFile)
{
    FailingLastFlush full;
    QString error;
    // With no earlier file to keep, a failure must leave nothing: neither an empty target nor a
    // side file. The message has to name the file.
    EXPECT_FALSE(writeWholeFile(path("new.txt"), "bytes", &error));
    EXPECT_TRUE(error.contains(QStringLiteral("new.txt"))) << error.toStdString();
    EXPECT_EQ(leftovers(env.root(), {}), QStringList());
}

TEST_F(WholeFileTest, SecretFilesAreOwnerOnlyAndOthersKeepTheirRights)
{
    // With an empty mask the modes seen later are the ones the writer asked for: 0600 for the
    // secret file, 0666 for the plain one.
    const mode_t saved = ::umask(0);
    EXPECT_TRUE(writeWholeFile(path("secret"), "s", nullptr,
                               WholeFileWriter::Access::OwnerOnly));
    EXPECT_TRUE(writeWholeFile(path("plain"), "p"));
    put(path("kept"), "k");
    ASSERT_TRUE(QFile::setPermissions(path("kept"),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                              | QFileDevice::ReadGroup));
    ::umask(077);
    // Under mask 077 a newly made file would end up as 0600. Finding 0640 afterwards proves that
    // the replaced file's rights were carried over.
    EXPECT_TRUE(writeWholeFile(path("kept"), "k2"));
    ::umask(saved);

    struct stat info;
    ASSERT_EQ(::stat(QFile::encodeName(path("secret")).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(path("plain")).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0666u);
    ASSERT_EQ(::stat(QFile::encodeName(path("kept")).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(read(path("kept")), "k2");
}

TEST_F(WholeFileTest, PasswordFileIsNeverReadableByOthers)
{
    // With no mask to help, 0600 can come just from the writer. The mask belongs to the whole
    // process and is restored before the first assertion, so a failure cannot leak it.
    const mode_t saved = ::umask(0);
    const bool stored = setPassword(path("Kortum.dat"), QStringLiteral("Abcdefg"));
    ::umask(saved);
    ASSERT_TRUE(stored);
    struct stat info;
    ASSERT_EQ(::stat(QFile::encodeName(path("Kortum.dat")).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// The real thing: a file system that is full. Needs the right to mount one.
TEST_F(WholeFileTest, FullFileSystemKeepsTheOldFiles)
{
    const QString mountPoint = path("small");
    QDir().mkpath(mountPoint);
    // The mount is tried just for root; without that right the test is skipped, not failed.
    if (::geteuid() != 0
        || ::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0,
                   "size=64k")
                != 0)
        GTEST_SKIP() << "no right to mount a small file system";
    const QString ini = mountPoint + QStringLiteral("/Kortum.ini");
    const QString settings = mountPoint + QStringLiteral("/Settings.xml");
    // These must exist before the filler takes the remaining space.
    put(ini, "[MainForm]\nWidth=1036\n");
    put(settings, "<XML/>");
    {
        // Fill every block that is left.
        QFile filler(mountPoint + QStringLiteral("/filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        // QFile buffers its writes, so flush() is needed to see the disk refuse a block. At 64k
        // the loop ends after at most 16 blocks, and the closed filler goes on occupying them.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    IniFile iniFile(ini, nullptr);
    EXPECT_THROW(iniFile.setInt(QStringLiteral("MainForm"), QStringLiteral("Width"), 1200),
                 IniWriteError);
    XmlParser::recordsList records;
    records.append({QStringLiteral("TaxExemption"), QStringLiteral("art. 113"), true});
    EXPECT_FALSE(saveToFile(settings, records, nullptr));
    EXPECT_FALSE(writeTextFile(mountPoint + QStringLiteral("/new.txt"), QStringLiteral("x")));
    EXPECT_EQ(read(ini), "[MainForm]\nWidth=1036\n");
    EXPECT_EQ(read(settings), "<XML/>");
    // A new file must not appear at all, not even with a length of 0.
    EXPECT_FALSE(QFileInfo::exists(mountPoint + QStringLiteral("/new.txt")));
    ::umount2(QFile::encodeName(mountPoint).constData(), MNT_DETACH);
}

// The next start removes the side files of writes cut short by a kill, in every folder
// it is given, and none that a live writer still holds.
TEST_F(WholeFileTest, LeftoversOfKilledWritersGoAndLiveWritesStay)
{
    // The trailing slash is needed because side() joins folder and name without adding one.
    const QString data = env.root() + QLatin1Char('/');
    const QString columns = data + QStringLiteral("Columns/");
    ASSERT_TRUE(QDir().mkpath(columns));
    const qint64 ended = endedProcessId();
    ASSERT_GT(ended, 0);
    // The parent process is sure to be running and is not this one, so its id stands for another
    // live writer.
    const qint64 alive = ::getppid();
    // Builds names such as ".Kortum.ini.<pid>-0a1b2c3d.part": a dot, the target's name, the
    // writer's process id and a random-looking id.
    const auto side = [](const QString &folder, const char *name, qint64 pid, const char *id) {
        return folder + QStringLiteral(".%1.%2-%3.part").arg(QLatin1String(name)).arg(pid).arg(
                       QLatin1String(id));
    };
    struct Case
    {
        const char *what;
        QString path;
        int age; // seconds
        bool locked;
        bool kept;
    };
    // A dead writer's file goes at once, at age 0. With a live id the lock decides: locked stays
    // even at 7200 seconds, unlocked goes when old but stays when fresh, as its writer may be
    // about to lock it. Names without a process id are judged by age alone, 1200 seconds against
    // 0. Names that fit neither pattern stay.
    const Case cases[] = {
        {"killed ini write", side(data, "Kortum.ini", ended, "0a1b2c3d"), 0, false, false},
        {"killed column write", side(columns, "Faktury.col", ended, "00ff00ff"), 0, false,
         false},
        {"live writer", side(data, "Kortum.ini", alive, "11111111"), 7200, true, true},
        {"writer's id taken by another program", side(data, "Settings.xml", alive, "22222222"),
         7200, false, false},
        {"writer not yet holding its lock", side(data, "Settings.xml", alive, "33333333"), 0,
         false, true},
        {"older program's killed write", data + QStringLiteral(".Kortum.ini.44444444.part"), 1200,
         false, false},
        {"older program's recent write", data + QStringLiteral(".Kortum.ini.55555555.part"), 0,
         false, true},
        {"no side file", data + QStringLiteral("notes.part"), 7200, false, true},
        {"no side file either", data + QStringLiteral(".Kortum.ini.part"), 7200, false, true},
    };
    // The descriptors stay open until the checks are done, since closing one would drop its lock
    // and make the live writer look dead.
    std::vector<int> locks;
    for (const Case &c : cases) {
        put(c.path, "half");
        // Aged after the write, which would set the time to now again.
        ASSERT_TRUE(makeOlder(c.path, c.age)) << c.what;
        if (c.locked) {
            const int fd = ::open(QFile::encodeName(c.path).constData(), O_RDONLY | O_CLOEXEC);
            ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0) << c.what;
            locks.push_back(fd);
        }
    }
    // A link named as a killed write, and this run's own write in progress.
    put(path("target"), "kept");
    // The name carries the ended process id, so being a link is what must save it, and its target
    // too.
    const QString link = side(data, "Kortum.dat", ended, "66666666");
    ASSERT_TRUE(QFile::link(path("target"), link));
    // Opened and written but not committed, so this process has a write in progress while the
    // clean-up runs.
    WholeFileWriter own(path("Kortum.dat"));
    ASSERT_TRUE(own.open());
    ASSERT_TRUE(own.write("new"));

    WholeFileWriter::removeLeftovers({data, columns});

    for (const Case &c : cases)
        EXPECT_EQ(QFileInfo::exists(c.path), c.kept) << c.what;
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(read(path("target")), QByteArray("kept"));
    // The commit can succeed just if the clean-up left this writer's side file in place.
    EXPECT_TRUE(own.commit()) << own.errorString().toStdString();
    EXPECT_EQ(read(path("Kortum.dat")), QByteArray("new"));
    for (const int fd : locks)
        ::close(fd);
}
