/*
 * Puts together the parts of a remarks mail without sending it. The result of subject() is passed
 * into body() as its first words, and the attachment list is built separately from the
 * configuration's paths.
 */
#include "feedbackmail.h"

#include "configuration.h"
#include "inifile.h"

#include <QDir>
#include <QFile>

namespace FeedbackMail {

QString address(const IIniFile &iniFile)
{
    return iniFile.getString(QStringLiteral("Feedback"), QStringLiteral("Address"), QString())
            .trimmed();
}

QString subject(const IConfiguration &configuration)
{
    return QStringLiteral("Uwagi ") + configuration.displayName() + QLatin1Char(' ')
            + configuration.version();
}

QString body(const QString &subject, const QString &text, const QString &replyAddress)
{
    // The preprocessor fills in date and time when this source file is compiled, so they change
    // only when it is compiled again.
    return subject + QLatin1Char(' ') + QLatin1String(__DATE__) + QLatin1Char(' ')
            + QLatin1String(__TIME__) + QLatin1Char('\n') + text
            + QStringLiteral("\n\n\nAdres e-mail nadawcy: ") + replyAddress;
}

QStringList settingsAttachments(const IConfiguration &configuration, const QString &copyFolder,
                                QString *error)
{
    QStringList files;
    QFile ini(configuration.iniFilePath());
    if (ini.exists()) {
        const QString copy = QDir(copyFolder).filePath(configuration.shortName()
                                                       + QStringLiteral("_copy.ini"));
        // QFile::copy() never overwrites, so a copy left from an earlier mail would make this one
        // fail.
        QFile::remove(copy);
        if (!ini.copy(copy)) {
            if (error)
                *error = ini.errorString();
            return {};
        }
        files.append(copy);
    }
    const QString log = configuration.logFilePath();
    if (QFile::exists(log))
        files.append(log);
    return files;
}

} // namespace FeedbackMail
