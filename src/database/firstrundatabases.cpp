#include "firstrundatabases.h"

#include <frame/configuration.h>
#include <frame/inifile.h>
#include <frame/logging.h>

#include <QFile>
#include <QFileInfo>

DatabaseCredentials connectionCredentials(const IIniFile *iniFile)
{
    DatabaseCredentials credentials;
    if (iniFile) {
        credentials.user = iniFile->getString(QStringLiteral("Connection"), QStringLiteral("User"),
                                              credentials.user);
        credentials.password = iniFile->getString(QStringLiteral("Connection"),
                                                  QStringLiteral("Password"),
                                                  credentials.password);
    }
    return credentials;
}

using Creator = bool (*)(const QString &, QString *, const DatabaseCredentials &, WriteMode);

QString partialDatabasePath(const QString &path)
{
    return path + QStringLiteral(".partial");
}

static QString s_stoppedCreation;

enum class Made { Ready, Failed, Stopped };

// The database is built under a name of its own and takes its real name only once it is
// complete: a start that is killed half-way leaves no half-built database that the next
// start would take for a finished one. A stop asked for before or during the building
// (the engine shuts its connections down on the signal, so the building fails) removes
// what this run made and is no failure: the next start builds the database again.
static Made ensure(const QString &path, Creator create, WriteMode mode,
                   const DatabaseCredentials &credentials, ILogging &log,
                   const std::function<bool()> &stopAsked)
{
    const QString partial = partialDatabasePath(path);
    if (QFileInfo::exists(partial) || QFileInfo(partial).isSymLink())
        QFile::remove(partial);
    if (QFileInfo::exists(path))
        return Made::Ready;
    const auto stopped = [&] { return stopAsked && stopAsked(); };
    if (stopped())
        return Made::Stopped;
    QString error;
    if (create(partial, &error, credentials, mode)) {
        if (QFile::rename(partial, path))
            return Made::Ready;
        error = QStringLiteral("Moving %1 into place failed").arg(partial);
    }
    QFile::remove(partial);
    if (stopped())
        return Made::Stopped;
    log.error(QStringLiteral("CommonCode\\database\\DatabaseCreator createMissingDatabases ")
              + error);
    return Made::Failed;
}

bool createMissingDatabases(const IConfiguration &configuration, const IIniFile *iniFile,
                            ILogging &log, const std::function<bool()> &stopAsked)
{
    s_stoppedCreation.clear();
    const DatabaseCredentials credentials = connectionCredentials(iniFile);
    // A stop cuts the statement running short: the start ends within moments, not
    // once the database is made.
    const DatabaseCreationStop stop(stopAsked);
    const Made main = ensure(configuration.databasePath(), &createMainDatabase,
                             WriteMode::Forced, credentials, log, stopAsked);
    if (main == Made::Stopped) {
        s_stoppedCreation = configuration.databasePath();
        return false;
    }
    // The scratch database only holds what is rebuilt for every printout: it
    // need not survive a power cut, so its commits are not forced to disk.
    const Made scratch = ensure(configuration.tempDatabasePath(), &createScratchDatabase,
                                WriteMode::Buffered, credentials, log, stopAsked);
    if (scratch == Made::Stopped)
        s_stoppedCreation = configuration.tempDatabasePath();
    return main == Made::Ready && scratch == Made::Ready;
}

QString stoppedDatabaseCreation()
{
    return s_stoppedCreation;
}
