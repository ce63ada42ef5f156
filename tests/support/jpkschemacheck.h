#pragma once

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

// xmllint's complaints about the file against the schema of the folder (which
// also holds the catalog of the schemas it imports); empty when valid.
inline QString jpkSchemaProblems(const QString &folder, const QString &file,
                                 const QString &schema)
{
    // One line that names what is missing, instead of the parser's complaint about
    // an external entity it could not load.
    if (!QFileInfo::exists(folder + QLatin1Char('/') + schema))
        return QStringLiteral("No JPK schema %1 in %2: point the CMake cache variable "
                              "JPK_SCHEMAS_DIR at the folder of the official schemas")
                .arg(schema, folder);
    QProcess lint;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XML_CATALOG_FILES"), folder + QStringLiteral("/catalog.xml"));
    lint.setProcessEnvironment(environment);
    lint.start(QStringLiteral("xmllint"),
               {QStringLiteral("--nonet"), QStringLiteral("--noout"), QStringLiteral("--schema"),
                folder + QLatin1Char('/') + schema, file});
    lint.closeWriteChannel();
    if (!lint.waitForFinished(30000))
        return QStringLiteral("xmllint did not finish");
    if (lint.exitStatus() == QProcess::NormalExit && lint.exitCode() == 0)
        return QString();
    return QString::fromUtf8(lint.readAllStandardError());
}
