#include "datafoldercheck.h"

#include "configuration.h"

#include <platform/folders.h>
#include <platform/pathaccess.h>

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

const char s_again[] = ", a następnie ponownie uruchomić program.";

QString withoutSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

// The cause and what the user can do about it, one sentence each.
QString explain(const PathProblem &problem, bool isFolder, const QString &base)
{
    const QString path = withoutSlash(problem.path);
    const QString user = currentUserName();
    const QString again = QString::fromUtf8(s_again);
    switch (problem.cause) {
    case PathProblem::None:
        return QString();
    case PathProblem::Missing: {
        QString cause = QStringLiteral("Folder %1 nie istnieje").arg(path);
        const QString variable = publicFolderVariable();
        if (path == withoutSlash(base) && !variable.isEmpty())
            cause += QStringLiteral(" (wskazuje go zmienna środowiskowa %1)").arg(variable);
        return cause
                + QStringLiteral(".\nProszę utworzyć ten folder albo wskazać w zmiennej "
                                 "środowiskowej PUBLIC istniejący folder")
                + again;
    }
    case PathProblem::NotAFolder:
        return (isFolder ? QStringLiteral("W miejscu folderu %1 znajduje się plik.\n")
                         : QStringLiteral("W miejscu pliku %1 znajduje się folder.\n"))
                       .arg(path)
                + QStringLiteral("Proszę przenieść go w inne miejsce") + again;
    case PathProblem::ReadOnly:
        return (isFolder ? QStringLiteral("Użytkownik %1 nie ma prawa zapisu w folderze %2.\n")
                         : QStringLiteral("Użytkownik %1 nie ma prawa zapisu do pliku %2.\n"))
                       .arg(user, path)
                + QStringLiteral("Proszę nadać mu to prawo (np. poleceniem chmod u+w) albo "
                                 "wskazać w zmiennej środowiskowej PUBLIC folder, w którym może "
                                 "zapisywać")
                + again;
    case PathProblem::ReadOnlyDisk:
        return (isFolder ? QStringLiteral("Folder %1 leży na dysku dostępnym tylko do odczytu.\n")
                         : QStringLiteral("Plik %1 leży na dysku dostępnym tylko do odczytu.\n"))
                       .arg(path)
                + QStringLiteral("Proszę udostępnić ten dysk do zapisu albo wskazać w zmiennej "
                                 "środowiskowej PUBLIC folder na innym dysku")
                + again;
    case PathProblem::OtherOwner:
        return (isFolder ? QStringLiteral("Folder %1 należy do innego użytkownika (%2).\n")
                         : QStringLiteral("Plik %1 należy do innego użytkownika (%2).\n"))
                       .arg(path, problem.owner)
                + QStringLiteral("Proszę uruchomić program jako użytkownik %1 albo poprosić "
                                 "administratora komputera o przekazanie %2 użytkownikowi %3 "
                                 "(np. poleceniem chown)")
                          .arg(problem.owner,
                               isFolder ? QStringLiteral("folderu") : QStringLiteral("pliku"),
                               user)
                + again;
    case PathProblem::NoAccess:
        return QStringLiteral("Użytkownik %1 nie ma prawa odczytu %2 %3.\n")
                       .arg(user, isFolder ? QStringLiteral("folderu") : QStringLiteral("pliku"),
                            path)
                + QStringLiteral("Proszę nadać mu to prawo (np. poleceniem chmod u+rwx)") + again;
    case PathProblem::Other:
        return QStringLiteral("%1: %2.\n").arg(path, problem.detail)
                + QStringLiteral("Proszę sprawdzić ten folder i jego dysk") + again;
    }
    return QString();
}

QString told(const QString &dataFolder, bool made, const PathProblem &problem, bool isFolder,
             const QString &base)
{
    const QString head = made ? QStringLiteral("Program nie może zapisywać danych w folderze:\n")
                              : QStringLiteral("Program nie może utworzyć folderu danych:\n");
    return head + withoutSlash(dataFolder) + QStringLiteral("\n\n")
            + explain(problem, isFolder, base);
}

} // namespace

QString dataFolderProblem(const IConfiguration &configuration)
{
    const QString base = publicFolder();
    // The configuration makes the levels it needs; what it could not make is found below.
    const QString dataFolder = configuration.dataFolder();
    const bool existed = QFileInfo(dataFolder).isDir();

    // The base is the environment's and is never made.
    PathProblem problem;
    const QFileInfo baseInfo(base);
    if (!baseInfo.exists()) {
        problem.cause = PathProblem::Missing;
        problem.path = base;
        return told(dataFolder, false, problem, true, base);
    }
    if (!baseInfo.isDir()) {
        problem.cause = PathProblem::NotAFolder;
        problem.path = base;
        return told(dataFolder, false, problem, true, base);
    }

    // The levels between the base and the data folder ("Documents", the maker's folder)
    // may be shared; the data folder itself is this user's.
    const QStringList levels = withoutSlash(dataFolder.mid(base.size()))
                                       .split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString path = base;
    for (int i = 0; i < levels.size(); ++i) {
        path += levels.at(i) + QLatin1Char('/');
        problem = i + 1 < levels.size() ? makePassableFolder(path) : makeOwnFolder(path);
        if (problem.isProblem())
            return told(dataFolder, existed, problem, true, base);
    }

    for (const QString &name : {QStringLiteral("db"), QStringLiteral("Settings"),
                                QStringLiteral("Columns")}) {
        problem = makeOwnFolder(dataFolder + name);
        if (problem.isProblem())
            return told(dataFolder, true, problem, true, base);
    }
    const QStringList files = {configuration.iniFilePath(),     configuration.logFilePath(),
                               configuration.databasePath(),    configuration.tempDatabasePath(),
                               configuration.settingsFilePath(), configuration.passwordFilePath(),
                               configuration.mailPasswordFilePath()};
    for (const QString &file : files) {
        // Only what lives in the data folder: another edition may keep a file elsewhere.
        if (!file.startsWith(dataFolder))
            continue;
        problem = checkOwnPath(file, false);
        if (problem.isProblem())
            return told(dataFolder, true, problem, false, base);
    }
    return QString();
}
