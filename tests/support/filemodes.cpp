/*
 * Reads Unix permission bits directly from the system, for a whole tree or a single path.
 */
#include "filemodes.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <sys/stat.h>

QStringList openToOthers(const QString &folder)
{
    QStringList open;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat info;
        // Only the last octal digit decides: 0640 leaves 0 and is skipped, 0644 leaves 4 and is
        // listed.
        if (::lstat(QFile::encodeName(path).constData(), &info) == 0 && (info.st_mode & S_IRWXO))
            open << path + QStringLiteral(" %1").arg(info.st_mode & 07777, 0, 8);
    }
    return open;
}

mode_t modeOf(const QString &path)
{
    struct stat info;
    // stat follows a link to its target.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}
