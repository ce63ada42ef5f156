/*
 * Turns an SQL script into one run of the isql-fb tool and its outcome into a single string, empty
 * for success and non-empty for every failure. The second function only builds script text for
 * that runner; its script creates the database itself, so it needs no database argument.
 */
#include "isqlscript.h"

#include <platform/processrunner.h>

#include <QFile>
#include <QTemporaryDir>

QString runIsqlScript(const QString &script, const QString &database)
{
    // Removed with the script when the function returns, which is after isql has ended.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("script.sql"));
    QFile file(path);
    if (!folder.isValid() || !file.open(QIODevice::WriteOnly)
        || file.write(script.toUtf8()) < 0)
        return QStringLiteral("cannot write the script");
    // Closing flushes the buffered text, so isql finds the whole script on disk.
    file.close();
    ProcessRunner runner;
    runner.setEnvironmentValue(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
    runner.setTimeout(60000);
    // With -bail isql stops at the first failing statement instead of running the rest on a
    // half-built database.
    QStringList arguments{QStringLiteral("-q"), QStringLiteral("-bail"), QStringLiteral("-i"),
                          path};
    if (!database.isEmpty())
        arguments << database;
    const ProcessResult result = runner.run(QStringLiteral("isql-fb"), arguments);
    if (result.succeeded())
        return QString();
    return result.errorText + QLatin1Char(' ')
            + QString::fromLocal8Bit(result.standardOutput + result.standardError);
}

QString hollowDatabaseScript(const QString &path, int version)
{
    return QStringLiteral("CREATE DATABASE '%1' DEFAULT CHARACTER SET WIN1250;\n"
                          "CREATE TABLE VERSION (VERSION INT);\n"
                          "CREATE TABLE FAKTURY (NR_FAKTURY VARCHAR(25));\n"
                          "COMMIT;\n"
                          "INSERT INTO VERSION VALUES (%2);\n"
                          "COMMIT;\n")
            .arg(path)
            .arg(version);
}
