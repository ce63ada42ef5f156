/*
 * Keeps others' permissions off new files through the umask, and off rewritten ones through a flag
 * that takeFileMode reads.
 */
#include "filemodes.h"

#include <QFile>

#include <atomic>

#include <sys/stat.h>

static std::atomic_bool s_othersDenied{false};

void denyOthersAccess()
{
    // The mask can only be read by setting one, so a strict one stands in until the old bits are
    // joined to it.
    const mode_t old = ::umask(S_IRWXO);
    ::umask(old | S_IRWXO);
    s_othersDenied = true;
}

bool othersAccessDenied()
{
    return s_othersDenied;
}

bool takeFileMode(const QString &model, const QString &path)
{
    struct stat modelStat;
    if (::stat(QFile::encodeName(model).constData(), &modelStat) != 0)
        return false;
    mode_t mode = modelStat.st_mode & 07777;
    if (s_othersDenied)
        mode &= ~mode_t(S_IRWXO);
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}
