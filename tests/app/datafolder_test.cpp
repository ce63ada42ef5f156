// A start whose data folder cannot be made or used: the program ends with one box that
// names the data folder, the folder or file at fault, the cause and what to do.
#include "apptest.h"

#include <app/entry.h>

#include <QFileInfo>

#include <functional>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const uid_t s_nobody = 65534;

// Runs as an ordinary user would: a test run as root takes the effective ids of
// "nobody" for the start (root may write anywhere, so a folder's permissions would
// not stop it), and gives them back at the end.
class OrdinaryUser
{
public:
    OrdinaryUser()
        : m_dropped(::geteuid() == 0)
    {
        if (m_dropped) {
            EXPECT_EQ(::setegid(s_nobody), 0);
            EXPECT_EQ(::seteuid(s_nobody), 0);
        }
    }
    ~OrdinaryUser()
    {
        if (m_dropped) {
            EXPECT_EQ(::seteuid(0), 0);
            EXPECT_EQ(::setegid(0), 0);
        }
    }
    OrdinaryUser(const OrdinaryUser &) = delete;
    OrdinaryUser &operator=(const OrdinaryUser &) = delete;

    // The user the start runs as, and whether that is another user than the test's.
    static uid_t uid() { return ::geteuid() == 0 ? s_nobody : ::geteuid(); }

private:
    bool m_dropped;
};

bool giveTo(const QString &path, uid_t uid)
{
    return ::chown(QFile::encodeName(path).constData(), uid, gid_t(-1)) == 0;
}

bool setMode(const QString &path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

struct BadFolder
{
    const char *name;
    // Prepares the world under root (the test's folder); answers what the box must
    // name besides the data folder, or "" when the case cannot be set up here.
    std::function<QStringList(const QString &root, QString *skip)> prepare;
    // Run by root itself, not as an ordinary user.
    bool asRoot = false;
};

QString dataFolderIn(const QString &base)
{
    return base + QStringLiteral("/Selvantor/Kortum Zenwick");
}

} // namespace

class DataFolderTest : public AppTest
{
protected:
    DataFolderTest()
    {
        // The ordinary user must reach the test's folders and its own runtime folder.
        setMode(env.root(), 0755);
        const QString run = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (::geteuid() == 0)
            giveTo(run, OrdinaryUser::uid());
    }
};

TEST_F(DataFolderTest, AFolderThatCannotBeUsedEndsTheStartWithABoxNamingFolderAndCause)
{
    const QString user = QString::fromLocal8Bit(::getpwuid(OrdinaryUser::uid())->pw_name);
    const BadFolder cases[] = {
        {"missing and cannot be made",
         [](const QString &root, QString *) {
             qputenv("PUBLIC", (root + QStringLiteral("/brak")).toUtf8());
             return QStringList{QStringLiteral("Nie istnieje folder:\n%1/brak\n").arg(root),
                                QStringLiteral("PUBLIC")};
         }},
        {"read-only base",
         [user](const QString &root, QString *) {
             const QString base = root + QStringLiteral("/tylko-odczyt");
             QDir().mkpath(base);
             setMode(base, 0555);
             qputenv("PUBLIC", base.toUtf8());
             // The example gives the right to the user named: the owner may give it himself,
             // another user's folder needs the right granted to him by name.
             const QString command = ::geteuid() == 0
                     ? QStringLiteral("setfacl -m u:%1:rwx %2").arg(user, base)
                     : QStringLiteral("chmod u+w %1").arg(base);
             return QStringList{
                     QStringLiteral("Użytkownik %1 nie ma prawa zapisu w folderze:\n%2\n")
                             .arg(user, base),
                     QStringLiteral("na przykład poleceniem:\n%1\n").arg(command)};
         }},
        {"data folder of another user",
         [](const QString &root, QString *skip) -> QStringList {
             const QString base = root + QStringLiteral("/cudzy");
             const QString data = dataFolderIn(base);
             QDir().mkpath(data);
             // Made private by its owner, as the program makes it.
             setMode(data, 0700);
             qputenv("PUBLIC", base.toUtf8());
             const struct stat info = [&] {
                 struct stat s = {};
                 ::stat(QFile::encodeName(data).constData(), &s);
                 return s;
             }();
             if (info.st_uid == OrdinaryUser::uid()) {
                 *skip = QStringLiteral("a folder of another user needs root to be made");
                 return {};
             }
             const QString owner = QString::fromLocal8Bit(::getpwuid(info.st_uid)->pw_name);
             return {QStringLiteral("Do innego użytkownika (%1) należy folder:\n%2\n")
                             .arg(owner, data),
                     QStringLiteral("Proszę uruchomić program jako użytkownik %1").arg(owner)};
         }},
        {"database of another user in the user's own folder",
         [](const QString &root, QString *skip) -> QStringList {
             const QString base = root + QStringLiteral("/baza");
             const QString data = dataFolderIn(base);
             const QString database = data + QStringLiteral("/db/Kortum.fdb");
             QDir().mkpath(data + QStringLiteral("/db"));
             QFile file(database);
             file.open(QIODevice::WriteOnly);
             file.close();
             setMode(database, 0600);
             qputenv("PUBLIC", base.toUtf8());
             if (::geteuid() != 0) {
                 *skip = QStringLiteral("a file of another user needs root to be made");
                 return {};
             }
             for (const QString &level : {base, base + QStringLiteral("/Selvantor"), data,
                                          data + QStringLiteral("/db")})
                 giveTo(level, OrdinaryUser::uid());
             return {QStringLiteral("Do innego użytkownika (root) należy plik:\n%1\n").arg(database)};
         }},
        // Root started from another user's session (sudo keeping HOME): every file root
        // left there would lock the owner out of his own data.
        {"another user's data folder, started as root",
         [](const QString &root, QString *skip) -> QStringList {
             const QString base = root + QStringLiteral("/sudo");
             const QString data = dataFolderIn(base);
             QDir().mkpath(data);
             qputenv("PUBLIC", base.toUtf8());
             if (::geteuid() != 0) {
                 *skip = QStringLiteral("only root can start as root");
                 return {};
             }
             giveTo(data, s_nobody);
             return {QStringLiteral("Do innego użytkownika (nobody) należy folder:\n%1\n").arg(data)};
         },
         true},
    };
    for (const BadFolder &bad : cases) {
        SCOPED_TRACE(bad.name);
        env.presenter().clear();
        QString skip;
        const QStringList named = bad.prepare(env.root(), &skip);
        if (!skip.isEmpty()) {
            RecordProperty(bad.name, ("not run: " + skip).toStdString());
            continue;
        }
        const QString data = dataFolderIn(qEnvironmentVariable("PUBLIC"));
        int code = -1;
        if (bad.asRoot) {
            giveTo(qEnvironmentVariable("XDG_RUNTIME_DIR"), 0);
            code = programEntry();
        } else {
            OrdinaryUser ordinary;
            code = programEntry();
        }
        EXPECT_EQ(code, 2);
        ASSERT_EQ(env.presenter().count(), 1);
        const MessageRequest &box = env.presenter().last();
        EXPECT_EQ(box.caption, QStringLiteral("Błąd aplikacji!"));
        // Every path the box names stands on a line of its own, so it is never broken.
        const QStringList lines = box.text.split(QLatin1Char('\n'));
        EXPECT_TRUE(lines.contains(data)) << box.text.toStdString();
        for (const QString &line : lines) {
            const bool command = line.startsWith(QStringLiteral("chmod "))
                    || line.startsWith(QStringLiteral("setfacl "));
            if (line.contains(env.root()) && !command) {
                EXPECT_TRUE(line.startsWith(env.root())) << line.toStdString();
            }
        }
        for (const QString &words : named)
            EXPECT_TRUE(box.text.contains(words)) << box.text.toStdString();
        EXPECT_TRUE(box.text.endsWith(QStringLiteral("a następnie ponownie uruchomić program.")))
                << box.text.toStdString();
        EXPECT_FALSE(box.text.contains(QStringLiteral("przeinstalować"))) << box.text.toStdString();
        // Nothing was written into a folder the program may not use.
        EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("/logs")));
        EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("/Kortum.ini")));
    }
}
