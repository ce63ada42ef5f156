/*
 * Makes and checks the folder tree the program keeps its files in, and turns the first obstacle
 * found into a Polish message with a remedy. dataFolderProblem walks from the environment's base
 * down through the data folder, its own folders, its files and the free space; on success it
 * records the folder's path, identity and an open handle. dataFolderLostProblem takes that record
 * later and tells whether the same folder still stands there. Both carry a finding as a
 * PathProblem through told, which adds the headline, to explain, which picks the text by cause. An
 * empty string means that no problem was found.
 */
#include "datafoldercheck.h"

#include "configuration.h"

#include <platform/folders.h>
#include <platform/pathaccess.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace {

// The common end of the advice texts: it starts with a comma because it continues their last
// sentence. It is kept as UTF-8 bytes, so explain decodes it with fromUtf8.
const char s_again[] = ", a następnie ponownie uruchomić program.";

// The room a start needs: a first start creates the databases, a later one writes its
// settings, the log and the database's new pages.
constexpr qint64 s_firstStartRoom = 16 * 1024 * 1024;
// roomProblem takes this smaller figure as soon as the database file exists.
constexpr qint64 s_startRoom = 2 * 1024 * 1024;

// A path as a command line takes it whole: in single quotes unless it is plain.
QString shellWord(const QString &path)
{
    // Compiled once and kept for later calls. The "+" asks for at least one character, so an empty
    // path does not count as plain and comes out as a visible pair of quotes.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./+=:,@%-]+$"));
    if (plain.match(path).hasMatch())
        return path;
    QString quoted = path;
    // Inside single quotes a shell has no escape, so each quote in the path closes the string,
    // adds an escaped quote and opens the string again: it's becomes 'it'\''s'.
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// A command that gives the user the right to write there: the owner gives it himself;
// a folder or file of another user needs its owner (or the administrator) to grant it to
// this user by name, as "chmod u+w" would give it to the owner only.
QString writeRightCommand(const QString &path, bool isFolder, const QString &user)
{
    if (ownedByCurrentUser(path))
        return QStringLiteral("chmod u+w %1").arg(shellWord(path));
    // The three texts go in with one arg() call, which fills the markers in a single pass, so a
    // "%1" inside the path stays as it is. A folder also gets x, without which nothing inside it
    // can be reached.
    return QStringLiteral("setfacl -m u:%1:%2 %3")
            .arg(user, isFolder ? QStringLiteral("rwx") : QStringLiteral("rw"), shellWord(path));
}

// Both units round down: 1572864 bytes give "1 MB" and 1048575 bytes give "1023 kB". A negative
// size reads as "0 kB".
QString sizeText(qint64 bytes)
{
    if (bytes < 1024 * 1024)
        return QStringLiteral("%1 kB").arg(qMax<qint64>(bytes, 0) / 1024);
    return QStringLiteral("%1 MB").arg(bytes / (1024 * 1024));
}

QString withoutSlash(QString path)
{
    // The size test keeps the root folder "/" from becoming an empty path.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

// A path or a command on a line of its own, so that the box never breaks it.
QString onItsOwnLine(const QString &text)
{
    return QLatin1Char('\n') + text + QLatin1Char('\n');
}

// A command that gives the user the right to read and write there, as above.
QString accessRightCommand(const QString &path, bool isFolder, const QString &user)
{
    // Differs from writeRightCommand in the owner's case only: there reading is granted too, and
    // for a folder x as well. The setfacl form already carries r.
    if (ownedByCurrentUser(path))
        return QStringLiteral("chmod u+rw%1 %2")
                .arg(isFolder ? QStringLiteral("x") : QString(), shellWord(path));
    return QStringLiteral("setfacl -m u:%1:%2 %3")
            .arg(user, isFolder ? QStringLiteral("rwx") : QStringLiteral("rw"), shellWord(path));
}

// The cause and what the user can do about it; every path and command stands on a line
// of its own.
QString explain(const PathProblem &problem, bool isFolder, const QString &base)
{
    // Folder paths are built here with a slash at the end. It goes off before the path is shown,
    // quoted for a command or compared with the base.
    const QString path = withoutSlash(problem.path);
    const QString user = currentUserName();
    const QString again = QString::fromUtf8(s_again);
    // The noun in the form that the read-only disk and other-owner sentences need; sentences that
    // need the genitive choose their own word ("folderu", "pliku").
    const QString kind = isFolder ? QStringLiteral("folder") : QStringLiteral("plik");
    switch (problem.cause) {
    case PathProblem::None:
        return QString();
    case PathProblem::Missing: {
        QString cause = QStringLiteral("Nie istnieje folder:") + onItsOwnLine(path);
        const QString variable = publicFolderVariable();
        // The variable is named only when the missing folder is the base itself, as it does not
        // point at the levels below. Both sides lose their end slash first, so "/srv/pub/" and
        // "/srv/pub" count as the same folder.
        if (path == withoutSlash(base) && !variable.isEmpty())
            cause += QStringLiteral("Wskazuje go zmienna środowiskowa %1.\n").arg(variable);
        return cause
                + QStringLiteral("Proszę utworzyć ten folder albo wskazać w zmiennej "
                                 "środowiskowej PUBLIC istniejący folder")
                + again;
    }
    case PathProblem::NotAFolder:
        return (isFolder ? QStringLiteral("W miejscu folderu znajduje się plik:")
                         : QStringLiteral("W miejscu pliku znajduje się folder:"))
                + onItsOwnLine(path) + QStringLiteral("Proszę przenieść go w inne miejsce")
                + again;
    case PathProblem::ReadOnly:
        return (isFolder ? QStringLiteral("Użytkownik %1 nie ma prawa zapisu w folderze:")
                         : QStringLiteral("Użytkownik %1 nie ma prawa zapisu do pliku:"))
                       .arg(user)
                + onItsOwnLine(path)
                + QStringLiteral("Proszę nadać mu to prawo, na przykład poleceniem:")
                + onItsOwnLine(writeRightCommand(path, isFolder, user))
                + QStringLiteral("albo wskazać w zmiennej środowiskowej PUBLIC folder, w którym "
                                 "może zapisywać")
                + again;
    case PathProblem::ReadOnlyDisk:
        return QStringLiteral("Na dysku dostępnym tylko do odczytu leży %1:").arg(kind)
                + onItsOwnLine(path)
                + QStringLiteral("Proszę udostępnić ten dysk do zapisu albo wskazać w zmiennej "
                                 "środowiskowej PUBLIC folder na innym dysku")
                + again;
    // The owner's name stands in the text twice, as the cause and as the user to start the program
    // as. The current user is the one the folder or file should be handed to.
    case PathProblem::OtherOwner:
        return QStringLiteral("Do innego użytkownika (%1) należy %2:").arg(problem.owner, kind)
                + onItsOwnLine(path)
                + QStringLiteral("Proszę uruchomić program jako użytkownik %1 albo poprosić "
                                 "administratora komputera o przekazanie %2 użytkownikowi %3 "
                                 "(np. poleceniem chown)")
                          .arg(problem.owner,
                               isFolder ? QStringLiteral("folderu") : QStringLiteral("pliku"),
                               user)
                + again;
    case PathProblem::NoAccess:
        return QStringLiteral("Użytkownik %1 nie ma prawa odczytu %2:")
                       .arg(user, isFolder ? QStringLiteral("folderu") : QStringLiteral("pliku"))
                + onItsOwnLine(path)
                + QStringLiteral("Proszę nadać mu to prawo, na przykład poleceniem:")
                + onItsOwnLine(accessRightCommand(path, isFolder, user))
                + QStringLiteral("albo wskazać w zmiennej środowiskowej PUBLIC inny folder")
                + again;
    // The detail is the line with the free and the needed size that roomProblem writes; without a
    // detail the line is left out, so no empty brackets appear.
    case PathProblem::NoSpace:
        return QStringLiteral("Zabrakło miejsca na dysku, na którym leży folder:")
                + onItsOwnLine(path)
                + (problem.detail.isEmpty() ? QString()
                                            : QStringLiteral("(%1)\n").arg(problem.detail))
                + QStringLiteral("Proszę zwolnić miejsce na tym dysku albo wskazać w zmiennej "
                                 "środowiskowej PUBLIC folder na innym dysku")
                + again;
    case PathProblem::Vanished:
        return (isFolder ? QStringLiteral("W trakcie uruchamiania programu zniknął folder:")
                         : QStringLiteral("W trakcie uruchamiania programu zniknął plik:"))
                + onItsOwnLine(path)
                + (isFolder ? QStringLiteral("(został usunięty, przeniesiony albo jego dysk "
                                             "odłączono)\n")
                            : QString())
                + QStringLiteral("Proszę sprawdzić, czy żaden inny program nie usuwa tego "
                                 "folderu i czy jego dysk jest podłączony")
                + again;
    case PathProblem::Other:
        return QStringLiteral("Nie można użyć:") + onItsOwnLine(path)
                + QStringLiteral("(%1)\n").arg(problem.detail)
                + QStringLiteral("Proszę sprawdzić ten folder i jego dysk") + again;
    }
    // Reached only with a cause that none of the cases above names.
    return QString();
}

// Joins the headline, the data folder, an empty line and the explanation. The data folder is named
// even when the fault lies in another path, which explain then shows. made chooses between "cannot
// save in the folder" and "cannot create the folder".
QString told(const QString &dataFolder, bool made, const PathProblem &problem, bool isFolder,
             const QString &base)
{
    const QString head = made ? QStringLiteral("Program nie może zapisywać danych w folderze:\n")
                              : QStringLiteral("Program nie może utworzyć folderu danych:\n");
    return head + withoutSlash(dataFolder) + QStringLiteral("\n\n")
            + explain(problem, isFolder, base);
}

// The disk has room for what the start writes.
PathProblem roomProblem(const IConfiguration &configuration, const QString &dataFolder)
{
    const qint64 needed =
            QFileInfo::exists(configuration.databasePath()) ? s_startRoom : s_firstStartRoom;
    const qint64 free = freeBytesAt(dataFolder);
    PathProblem problem;
    // A negative figure does not count as a full disk, so the start goes on. With 10 MB free and
    // no database yet, 10485760 is below 16777216 and the detail names 10 MB free and 16 MB
    // needed.
    if (free < 0 || free >= needed)
        return problem;
    problem.cause = PathProblem::NoSpace;
    problem.path = dataFolder;
    problem.detail = QStringLiteral("wolne: %1, program potrzebuje co najmniej %2")
                             .arg(sizeText(free), sizeText(needed));
    return problem;
}

// The order of this list decides which file is reported when several are at fault, as the callers
// stop at the first. The test for the data folder is a plain text prefix, so it relies on
// dataFolder ending in a slash.
QStringList writtenFiles(const IConfiguration &configuration, const QString &dataFolder)
{
    QStringList files;
    for (const QString &file :
         {configuration.iniFilePath(), configuration.logFilePath(), configuration.databasePath(),
          configuration.tempDatabasePath(), configuration.settingsFilePath(),
          configuration.passwordFilePath(), configuration.mailPasswordFilePath()}) {
        // Only what lives in the data folder: another edition may keep a file elsewhere.
        if (file.startsWith(dataFolder))
            files << file;
    }
    return files;
}

const QStringList &ownFolders()
{
    // Bare names, to be joined straight to a data folder path that ends in a slash. Both checks go
    // through this list, so a name added here is made at the start and looked for later on.
    static const QStringList names = {QStringLiteral("db"), QStringLiteral("Settings"),
                                      QStringLiteral("Columns")};
    return names;
}

} // namespace

// The steps run from the outside in and the first problem ends them, so the message names the
// outermost fault and not its consequences. checked is written only after every step has passed;
// on a problem it keeps what it held.
QString dataFolderProblem(const IConfiguration &configuration, CheckedDataFolder *checked)
{
    const QString base = publicFolder();
    // The configuration makes the levels it needs; what it could not make is found below.
    const QString dataFolder = configuration.dataFolder();
    // Read after dataFolder() has had its chance to make the folder, so it tells whether the
    // folder stands now. It chooses the headline for a fault in the levels below.
    const bool existed = QFileInfo(dataFolder).isDir();

    // The base is the environment's and is never made.
    PathProblem problem;
    const QFileInfo baseInfo(base);
    if (!baseInfo.exists()) {
        problem.cause = PathProblem::Missing;
        problem.path = base;
        return told(dataFolder, false, problem, true, base);
    }
    // Something that exists but is no folder gets a cause of its own, because the advice is to
    // move it away and not to create the folder.
    if (!baseInfo.isDir()) {
        problem.cause = PathProblem::NotAFolder;
        problem.path = base;
        return told(dataFolder, false, problem, true, base);
    }

    // The levels between the base and the data folder ("Documents", the maker's folder)
    // may be shared; the data folder itself is this user's.
    const QStringList levels = withoutSlash(dataFolder.mid(base.size()))
                                       .split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Grows by one level each turn and keeps a slash at its end. With the base "/srv/pub/" and the
    // data folder "/srv/pub/Documents/X/" the turns check "/srv/pub/Documents/" and then
    // "/srv/pub/Documents/X/". The base must end in a slash, or the first level would run into its
    // last name.
    QString path = base;
    for (int i = 0; i < levels.size(); ++i) {
        path += levels.at(i) + QLatin1Char('/');
        // Only the last level is the data folder, so with three levels i = 0 and 1 take the
        // passable check and i = 2 the stricter one.
        problem = i + 1 < levels.size() ? makePassableFolder(path) : makeOwnFolder(path);
        if (problem.isProblem())
            return told(dataFolder, existed, problem, true, base);
    }

    // From here on the data folder itself has passed, so the headline says that the program cannot
    // save there.
    for (const QString &name : ownFolders()) {
        problem = makeOwnFolder(dataFolder + name);
        if (problem.isProblem())
            return told(dataFolder, true, problem, true, base);
    }
    // Files come after the folders, so that a folder at fault is named before a file. The false
    // passed on selects the wording for a file.
    for (const QString &file : writtenFiles(configuration, dataFolder)) {
        problem = checkOwnPath(file, false);
        if (problem.isProblem())
            return told(dataFolder, true, problem, false, base);
    }
    problem = roomProblem(configuration, dataFolder);
    if (problem.isProblem())
        return told(dataFolder, true, problem, true, base);
    // The caller may leave checked out when it wants only the answer.
    if (checked) {
        checked->path = dataFolder;
        // dataFolderLostProblem compares this identity with that of whatever stands at the path
        // later, which finds a folder replaced by another of the same name.
        checked->identity = pathIdentity(dataFolder);
        // Lets go of a handle from an earlier check before the new one overwrites it, as the old
        // number would otherwise be lost. On a fresh record this passes the -1 it starts with.
        releaseFolder(checked->handle);
        checked->handle = holdFolder(dataFolder);
    }
    return QString();
}

// Looks first for a folder that has gone, then, only after a failed write, for lost rights and a
// full disk. Needs the record that a successful dataFolderProblem filled; an empty path in it is
// reported as a vanished folder.
QString dataFolderLostProblem(const IConfiguration &configuration,
                              const CheckedDataFolder &checked, bool afterFailure)
{
    const QString base = publicFolder();
    // The path comes from the record and not from the configuration, so that asking for it changes
    // nothing on the disk.
    const QString dataFolder = checked.path;
    PathProblem problem;
    problem.cause = PathProblem::Vanished;
    // Looked at before the configuration is asked for a path: it makes a missing data
    // folder again, empty.
    if (dataFolder.isEmpty() || heldFolderRemoved(checked.handle)
        || pathIdentity(dataFolder) != checked.identity) {
        problem.path = dataFolder;
        return told(dataFolder, true, problem, true, base);
    }
    for (const QString &name : ownFolders()) {
        // The cause is still the vanished one set above; only the path changes. A file standing in
        // the folder's place counts as vanished too.
        if (!QFileInfo(dataFolder + name).isDir()) {
            problem.path = dataFolder + name;
            return told(dataFolder, true, problem, true, base);
        }
    }
    // Without a failed write the folders' presence is enough, and the checks of rights and room
    // are left out.
    if (!afterFailure)
        return QString();
    // Replaces the vanished cause set at the top, so from here problem holds what the latest check
    // found.
    problem = checkOwnPath(dataFolder, true);
    // The condition tests problem before each turn, so the loop ends with the first fault still in
    // it, and is skipped when the data folder itself failed.
    for (int i = 0; !problem.isProblem() && i < ownFolders().size(); ++i)
        problem = checkOwnPath(dataFolder + ownFolders().at(i), true);
    if (problem.isProblem())
        return told(dataFolder, true, problem, true, base);
    for (const QString &file : writtenFiles(configuration, dataFolder)) {
        problem = checkOwnPath(file, false);
        if (problem.isProblem())
            return told(dataFolder, true, problem, false, base);
    }
    // Room comes last, so a right that is missing is reported before a full disk.
    problem = roomProblem(configuration, dataFolder);
    if (problem.isProblem())
        return told(dataFolder, true, problem, true, base);
    return QString();
}
