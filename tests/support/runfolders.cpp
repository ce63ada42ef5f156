#include "runfolders.h"

#include <platform/runfolder.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString plantRunFolder(const QString &parent, const QString &prefix, qint64 pid,
                       std::unique_ptr<RunFolder> *holder)
{
    auto folder = std::make_unique<RunFolder>(parent, prefix);
    if (!folder->isValid())
        return QString();
    folder->setAutoRemove(false);
    const QString made = folder->path();
    // The random part stays; only the run's id changes.
    const QString random = QFileInfo(made).fileName().right(6);
    const QString planted = QDir(parent).filePath(prefix + QStringLiteral("%1-").arg(pid) + random);
    if (!QFile::rename(made, planted))
        return QString();
    if (holder)
        *holder = std::move(folder); // the lock goes with the folder's inode
    return planted;
}
