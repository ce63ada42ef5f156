/*
 * Appends timestamped lines to a log file and, at level 2, also shows the text in an error box.
 * error() and debug() meet in log(), which filters by level, while info() goes straight to
 * writeLine(). getLogging() hands out one shared object, which writes no line until initLogging()
 * has given it a path.
 */
#include "logging.h"

#include <platform/clock.h>
#include <platform/messagepresenter.h>

#include <QFile>

void Logging::init(const QString &path, int errorLevel, int debugLevel)
{
    m_path = path;
    m_errorLevel = errorLevel;
    m_debugLevel = debugLevel;
}

void Logging::error(const QString &text)
{
    log(m_errorLevel, "ERROR", text);
}

void Logging::debug(const QString &text)
{
    log(m_debugLevel, "DEBUG", text);
}

void Logging::info(const QString &text)
{
    if (m_errorLevel == 1 || m_errorLevel == 2)
        writeLine("INFO", text);
}

void Logging::log(int level, const char *word, const QString &text)
{
    if (level != 1 && level != 2)
        return;
    writeLine(word, text);
    // The box does not depend on the file: with an empty path or a log that cannot be opened, the
    // text is still presented.
    if (level == 2) {
        MessageRequest request;
        request.icon = MessageIcon::Error;
        request.caption = QStringLiteral("Błąd aplikacji!");
        request.text = text;
        messagePresenter().present(request);
    }
}

void Logging::writeLine(const char *word, const QString &text)
{
    if (m_path.isEmpty())
        return;
    // Opened anew for each line and closed on return, so the file is not held between calls.
    QFile file(m_path);
    if (!file.open(QIODevice::Append | QIODevice::Text))
        return; // a log that cannot be opened loses the line silently
    const QDate date = currentDate();
    const QTime time = currentTime();
    const QString line = QString::fromLatin1(word) + QLatin1String(": ")
            + date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ')
            + time.toString(QStringLiteral("HH:mm:ss")) + QLatin1Char(' ') + text
            + QLatin1Char('\n');
    file.write(line.toUtf8());
}

Logging &getLogging()
{
    static Logging logging;
    return logging;
}

void initLogging(const QString &path, int errorLevel, int debugLevel)
{
    getLogging().init(path, errorLevel, debugLevel);
}
