#pragma once

#include <QString>

class ILogging
{
public:
    virtual ~ILogging() = default;
    virtual void error(const QString &text) = 0;
    virtual void debug(const QString &text) = 0;
};

// The one log of the process. Each call appends one line to the log file
// ("ERROR: 2017-01-31 14:05:09 text"); level 0 writes nothing, 1 writes the
// line, 2 also shows the text in an error box. Both levels are 0 until init().
class Logging : public ILogging
{
public:
    void init(const QString &path, int errorLevel, int debugLevel);

    void error(const QString &text) override;
    void debug(const QString &text) override;
    // What the program did on its own that a reader of the log must know of though
    // nothing failed (an upgrade stopped because the program was asked to end): an
    // "INFO" line wherever error lines are written, never a box.
    void info(const QString &text);

    QString path() const { return m_path; }
    int errorLevel() const { return m_errorLevel; }
    int debugLevel() const { return m_debugLevel; }

private:
    void log(int level, const char *word, const QString &text);
    void writeLine(const char *word, const QString &text);

    QString m_path;
    int m_errorLevel = 0;
    int m_debugLevel = 0;
};

Logging &getLogging();
void initLogging(const QString &path, int errorLevel, int debugLevel);
