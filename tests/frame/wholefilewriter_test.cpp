#include <frame/filehelpers.h>
#include <frame/inifile.h>
#include <frame/ipassword.h>
#include <frame/password.h>
#include <frame/pictures.h>
#include <frame/wholefilewriter.h>
#include <frame/xmlparser.h>
#include <support/testenvironment.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

QByteArray read(const QString &path)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

void put(const QString &path, const QByteArray &bytes)
{
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
}

// Everything in the folder but the files the test put there itself.
QStringList leftovers(const QString &folder, const QStringList &known)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : known)
        names.removeAll(name);
    return names;
}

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
    FailingLastFlush() { WholeFileWriter::setSyncFailureForTests(ENOSPC); }
    ~FailingLastFlush() { WholeFileWriter::setSyncFailureForTests(0); }
};

class WholeFileTest : public ::testing::Test
{
protected:
    QString path(const char *name) const { return env.path(QLatin1String(name)); }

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
    put(ini, oldIni);
    put(settings, oldXml);
    put(list, oldXml);
    put(text, "old text");
    put(picture, "old picture");
    put(copy, "old copy");
    put(path("source.fdb"), "the source");
    ASSERT_TRUE(setPassword(password, QStringLiteral("Abcdefg")));
    const QByteArray oldPassword = read(password);

    FailingLastFlush full;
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
    EXPECT_EQ(leftovers(env.root(), {"Kortum.ini", "Settings.xml", "PaymentForm.xml",
                                     "Kortum.dat", "notes.txt", "bg_1.bmp", "copy.fdb",
                                     "source.fdb"}),
              QStringList());
}

TEST_F(WholeFileTest, FailedFirstWriteLeavesNoFile)
{
    FailingLastFlush full;
    QString error;
    EXPECT_FALSE(writeWholeFile(path("new.txt"), "bytes", &error));
    EXPECT_TRUE(error.contains(QStringLiteral("new.txt"))) << error.toStdString();
    EXPECT_EQ(leftovers(env.root(), {}), QStringList());
}

TEST_F(WholeFileTest, SecretFilesAreOwnerOnlyAndOthersKeepTheirRights)
{
    const mode_t saved = ::umask(0);
    EXPECT_TRUE(writeWholeFile(path("secret"), "s", nullptr,
                               WholeFileWriter::Access::OwnerOnly));
    EXPECT_TRUE(writeWholeFile(path("plain"), "p"));
    put(path("kept"), "k");
    ASSERT_TRUE(QFile::setPermissions(path("kept"),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                              | QFileDevice::ReadGroup));
    ::umask(077);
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
    if (::geteuid() != 0
        || ::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0,
                   "size=64k")
                != 0)
        GTEST_SKIP() << "no right to mount a small file system";
    const QString ini = mountPoint + QStringLiteral("/Kortum.ini");
    const QString settings = mountPoint + QStringLiteral("/Settings.xml");
    put(ini, "[MainForm]\nWidth=1036\n");
    put(settings, "<XML/>");
    {
        // Fill every block that is left.
        QFile filler(mountPoint + QStringLiteral("/filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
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
    EXPECT_FALSE(QFileInfo::exists(mountPoint + QStringLiteral("/new.txt")));
    ::umount2(QFile::encodeName(mountPoint).constData(), MNT_DETACH);
}
