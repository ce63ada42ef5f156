#include "folders.h"

#include <QDir>
#include <QStandardPaths>

static QString withSlash(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString publicFolder()
{
    for (const char *name : {"PUBLIC", "ALLUSERSPROFILE", "HOME"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            return withSlash(value);
    }
    return withSlash(QDir::homePath());
}

QString temporaryFolder()
{
    const QString value = qEnvironmentVariable("TEMP");
    return withSlash(value.isEmpty() ? QDir::tempPath() : value);
}

QString runtimeFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    QDir().mkpath(folder);
    return withSlash(folder);
}
