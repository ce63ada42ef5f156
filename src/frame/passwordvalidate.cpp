#include "passwordvalidate.h"

#include "messages.h"
#include "password.h"

#include <QFile>

QString PasswordValidate::prompt() const
{
    return QStringLiteral("Wprowadź hasło:");
}

bool PasswordValidate::accept(const QString &text)
{
    QByteArray record;
    QFile file(passwordFilePath());
    // A record is under 150 bytes; anything longer is not ours.
    if (file.open(QIODevice::ReadOnly))
        record = file.read(1024);
    if (passwordMatches(record, text))
        return true;
    showMessage(10);
    return false;
}
