#pragma once

#include <QString>

class IConfiguration;
class ILogging;

// Rebuilds the working database by a full backup and restore with the engine's
// backup tool, which rewrites every table and index. The tool runs with an argument
// list and takes the credentials from its environment. The working file is replaced
// only by a completely restored file; a failed backup or restore leaves it as it was.
class DatabaseCleaner
{
public:
    explicit DatabaseCleaner(ILogging *logging);

    // "UPDATE VERSION SET VERSION = 0": the next connection runs every upgrade step.
    bool resetVersion();
    // Backup and restore of the configuration's working database, then a new
    // connection from the settings. True when the database is usable again.
    bool repairDatabase(IConfiguration *configuration);

    // The backup tool; by default "gbak" found on the search path.
    void setToolPath(const QString &path) { m_toolPath = path; }

    // The backup and the restore alone, with no connection open on the file; the
    // working file is replaced only by a completely restored one.
    bool rebuildFile(const QString &databasePath);

private:
    void logError(const QString &message) const;

    ILogging *m_logging;
    QString m_toolPath;
};
