/*
 * Treats the password as set exactly while its file exists, so clearing it means deleting that
 * file.
 */
#include "apassword.h"

#include "filehelpers.h"
#include "messages.h"

#include <QFileInfo>

APassword::APassword(const QString &passwordFilePath, ILogging *logging)
    : m_passwordFilePath(passwordFilePath)
    , m_logging(logging)
{
}

void APassword::release()
{
    delete this;
}

QString APassword::caption() const
{
    return QStringLiteral("Hasło");
}

bool APassword::isSet() const
{
    return QFileInfo::exists(m_passwordFilePath);
}

bool APassword::clear()
{
    deleteFileIfExists(m_passwordFilePath);
    // Looks again because nothing is taken from the deletion itself; a file still there makes
    // clear fail.
    if (QFileInfo::exists(m_passwordFilePath)) {
        showMessage(11);
        return false;
    }
    return true;
}
