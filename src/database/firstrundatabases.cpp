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

// The database is built under a name of its own and takes its real name only once it is
// complete: a start that is killed half-way leaves no half-built database that the next
// start would take for a finished one.
static bool ensure(const QString &path, Creator create, WriteMode mode,
                   const DatabaseCredentials &credentials, ILogging &log)
{
    const QString partial = partialDatabasePath(path);
    if (QFileInfo::exists(partial) || QFileInfo(partial).isSymLink())
        QFile::remove(partial);
    if (QFileInfo::exists(path))
        return true;
    QString error;
    if (create(partial, &error, credentials, mode)) {
        if (QFile::rename(partial, path))
            return true;
        error = QStringLiteral("Moving %1 into place failed").arg(partial);
    }
    QFile::remove(partial);
    log.error(QStringLiteral("CommonCode\\database\\DatabaseCreator createMissingDatabases ")
              + error);
    return false;
}

bool createMissingDatabases(const IConfiguration &configuration, const IIniFile *iniFile,
                            ILogging &log)
{
    const DatabaseCredentials credentials = connectionCredentials(iniFile);
    const bool main = ensure(configuration.databasePath(), &createMainDatabase, WriteMode::Forced,
                             credentials, log);
    // The scratch database only holds what is rebuilt for every printout: it
    // need not survive a power cut, so its commits are not forced to disk.
    const bool scratch = ensure(configuration.tempDatabasePath(), &createScratchDatabase,
                                WriteMode::Buffered, credentials, log);
    return main && scratch;
}
