#pragma once

#include <frame/logging.h>

#include <QStringList>

// Keeps the log lines of a test instead of writing a file.
class RecordingLog : public ILogging
{
public:
    void error(const QString &text) override { errors << text; }
    void debug(const QString &text) override { debugs << text; }

    QStringList errors;
    QStringList debugs;
};
