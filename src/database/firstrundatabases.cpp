#include "firstrundatabases.h"

#include <frame/configuration.h>
#include <frame/inifile.h>
#include <frame/logging.h>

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

static bool ensure(const QString &path, Creator create, const DatabaseCredentials &credentials,
                   ILogging &log)
{
    if (QFileInfo::exists(path))
        return true;
    QString error;
    if (create(path, &error, credentials, WriteMode::Forced))
        return true;
    log.error(QStringLiteral("CommonCode\\database\\DatabaseCreator createMissingDatabases ")
              + error);
    return false;
}

bool createMissingDatabases(const IConfiguration &configuration, const IIniFile *iniFile,
                            ILogging &log)
{
    const DatabaseCredentials credentials = connectionCredentials(iniFile);
    const bool main = ensure(configuration.databasePath(), &createMainDatabase, credentials, log);
    const bool scratch =
            ensure(configuration.tempDatabasePath(), &createScratchDatabase, credentials, log);
    return main && scratch;
}
