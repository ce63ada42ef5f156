/*
 * Rebuilds a database file by backing it up and restoring it with gbak, then puts the restored
 * copy in place of the working one. The connection is closed first, the backup goes to a private
 * folder, the restored file to a folder beside the database, and a rename swaps it in last. A step
 * that fails is logged and ends the rebuild without the swap, so the working file stays in place.
 * The connection is then opened again from the settings, also after a failed rebuild.
 */
#include "databasecleaner.h"

#include "databasecreator.h"
#include "exportimport.h"
#include "tformdatabase.h"

#include <frame/configuration.h>
#include <frame/inifile.h>
#include <frame/logging.h>
#include <frame/startuperrorstate.h>
#include <platform/filemodes.h>
#include <platform/folders.h>
#include <platform/processrunner.h>
#include <platform/runfolder.h>

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

// The search runs once, here. m_toolPath stays empty when gbak is not found, which rebuildFile
// checks before it starts.
DatabaseCleaner::DatabaseCleaner(ILogging *logging)
    : m_logging(logging),
      m_toolPath(QStandardPaths::findExecutable(QStringLiteral("gbak")))
{
}

// There is no WHERE, so every row of VERSION is set to 0.
bool DatabaseCleaner::resetVersion()
{
    return useDynamic(QStringLiteral("UPDATE VERSION SET VERSION = 0"), false, true);
}

bool DatabaseCleaner::repairDatabase(IConfiguration *configuration)
{
    // The file is about to be replaced, so this object's own connection has to let go of it first.
    if (isConnected())
        disconnectDatabase(true);
    try {
        rebuildFile(configuration->databasePath());
    } catch (const std::exception &e) {
        logError(QString::fromUtf8(e.what()));
    }
    // The answer tells whether the database can be used now, not whether it was rebuilt: after a
    // failed rebuild the old file is opened and can still give true.
    return connectFromSettings() && isDatabaseUsable();
}

// Both folder objects have to live until the return: the second gbak run reads the backup from
// one, and the rename takes the restored file out of the other.
bool DatabaseCleaner::rebuildFile(const QString &databasePath)
{
    if (m_toolPath.isEmpty() || !QFileInfo(m_toolPath).isExecutable()) {
        logError(QStringLiteral("brak programu gbak: ") + m_toolPath);
        return false;
    }
    // The backup of the whole database lies in the run's private folder, which a start
    // after a kill removes with everything in it.
    const auto scratch = newScopedPrivateFolder(QStringLiteral("naprawa"));
    if (!scratch) {
        logError(QStringLiteral("brak folderu tymczasowego: ") + temporaryFolder());
        return false;
    }
    const QString backup = scratch->filePath(QStringLiteral("tmp_backup.fbk"));
    // The restored file is written in a private folder beside the working one, so
    // that it can take its place by a rename once it is complete; a repair cut short
    // leaves only that folder, which the next start removes.
    const auto beside = ExportImport::newWorkFolder(QFileInfo(databasePath).absolutePath());
    if (!beside->isValid()) {
        logError(QStringLiteral("brak folderu roboczego: ") + beside->errorString());
        return false;
    }
    const QString restored = beside->filePath(QFileInfo(databasePath).fileName());

    // gbak takes the login from ISC_USER and ISC_PASSWORD in its environment, so it does not stand
    // among the arguments. Without an ini file the default credentials are used.
    IIniFile *ini = getIniFile();
    ProcessRunner runner;
    runner.setEnvironmentValue(
            QStringLiteral("ISC_USER"),
            ini ? ini->getString(QStringLiteral("Connection"), QStringLiteral("User"),
                                 DatabaseCredentials::defaultUser())
                : DatabaseCredentials::defaultUser());
    runner.setEnvironmentValue(
            QStringLiteral("ISC_PASSWORD"),
            ini ? ini->getString(QStringLiteral("Connection"), QStringLiteral("Password"),
                                 DatabaseCredentials::defaultPassword())
                : DatabaseCredentials::defaultPassword());

    const ProcessResult saved =
            runner.run(m_toolPath, {QStringLiteral("-b"), databasePath, backup});
    if (!saved.succeeded()) {
        logError(QStringLiteral("kopia zapasowa nie powiodła się: ") + saved.errorText
                 + QLatin1Char(' ') + QString::fromLocal8Bit(saved.standardError));
        return false;
    }
    // The -c switch creates a new database and refuses to overwrite an existing file, so restored
    // must not exist yet; the new work folder sees to that.
    const ProcessResult loaded =
            runner.run(m_toolPath, {QStringLiteral("-c"), backup, restored});
    if (!loaded.succeeded()) {
        logError(QStringLiteral("odtworzenie bazy nie powiodło się: ") + loaded.errorText
                 + QLatin1Char(' ') + QString::fromLocal8Bit(loaded.standardError));
        QFile::remove(restored);
        return false;
    }
    // Comes before the rename, while the old file is still there to take the mode from.
    takeFileMode(databasePath, restored);
    // std::rename cannot be relied on across file systems, so restored has to lie beside
    // databasePath and not in the temporary folder.
    if (std::rename(QFile::encodeName(restored).constData(),
                    QFile::encodeName(databasePath).constData())
        != 0) {
        logError(QStringLiteral("nie można zastąpić pliku bazy: ") + databasePath);
        QFile::remove(restored);
        return false;
    }
    return true;
}

// Messages are dropped when no logger was given. The prefix names repairDatabase whichever step
// failed.
void DatabaseCleaner::logError(const QString &message) const
{
    if (m_logging)
        m_logging->error(QStringLiteral("BrindelCode\\code\\DBCleaner DatabaseCleaner::repairDatabase ")
                         + message);
}
