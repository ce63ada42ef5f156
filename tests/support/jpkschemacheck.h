#pragma once

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The official schemas of the two audit files, in the folder the tests are given.
inline const QString jpkVatSchemaFile = QStringLiteral("Schemat_JPK_VAT(2)_v1-0.xsd");
inline const QString jpkFaSchemaFile = QStringLiteral("Schemat_JPK_FA(1)_v1-0.xsd");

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

// The same for several files against one schema, read in one run of xmllint
// (the schema is compiled once): the complaints, each naming its file; empty
// when every file is valid.
inline QString jpkSchemaProblems(const QString &folder, const QStringList &files,
                                 const QString &schema)
{
    if (files.isEmpty())
        return QString();
    if (!QFileInfo::exists(folder + QLatin1Char('/') + schema))
        return jpkSchemaProblems(folder, files.first(), schema);
    QProcess lint;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XML_CATALOG_FILES"), folder + QStringLiteral("/catalog.xml"));
    lint.setProcessEnvironment(environment);
    lint.start(QStringLiteral("xmllint"),
               QStringList{QStringLiteral("--nonet"), QStringLiteral("--noout"),
                           QStringLiteral("--schema"), folder + QLatin1Char('/') + schema}
                       + files);
    lint.closeWriteChannel();
    if (!lint.waitForFinished(120000))
        return QStringLiteral("xmllint did not finish");
    if (lint.exitStatus() == QProcess::NormalExit && lint.exitCode() == 0)
        return QString();
    // xmllint names each valid file "<file> validates"; the rest is what is wrong.
    QStringList problems;
    for (const QString &line : QString::fromUtf8(lint.readAllStandardError()).split(QLatin1Char('\n'))) {
        if (!line.isEmpty() && !line.endsWith(QLatin1String(" validates")))
            problems << line;
    }
    return problems.isEmpty() ? QStringLiteral("xmllint failed") : problems.join(QLatin1Char('\n'));
}
