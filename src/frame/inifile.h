#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

class ILogging;

// A write to an ini file that did not reach the disk.
class IniWriteError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// One key's value as the file keeps it.
struct IniEntry
{
    QString section;
    QString key;
    QString value;
};

// Typed access to one ini file, section by section and key by key.
class IIniFile
{
public:
    virtual ~IIniFile() = default;

    // Destroys the object.
    virtual void release() = 0;
    virtual QString getString(const QString &section, const QString &key,
                              const QString &defaultValue) const = 0;
    virtual int getInt(const QString &section, const QString &key, int defaultValue) const = 0;
    virtual bool getBool(const QString &section, const QString &key,
                         bool defaultValue) const = 0;
    virtual QDate getDate(const QString &section, const QString &key,
                          const QDate &defaultValue) const = 0;
    virtual double getDouble(const QString &section, const QString &key,
                             double defaultValue) const = 0;
    // These four throw IniWriteError when the file cannot be written.
    virtual void setString(const QString &section, const QString &key, const QString &value) = 0;
    virtual void setInt(const QString &section, const QString &key, int value) = 0;
    virtual void setBool(const QString &section, const QString &key, bool value) = 0;
    // Logs a failed write instead of throwing.
    virtual void setDate(const QString &section, const QString &key, const QDate &value) = 0;
    virtual void setDouble(const QString &section, const QString &key, double value) = 0;
};

// An ini file with the classic semantics: "[Section]" lines followed by "key=value" lines,
// section and key names compared without regard to case, the first occurrence wins, blanks
// around names and values and one pair of surrounding quotes are ignored, ";" starts a
// comment line. Nothing is kept in memory: every read goes to the file, every write
// rewrites it at once (atomically, UTF-8). Reading a missing file creates nothing.
//
// Typed values as stored text: integers in decimal or "0x"-hexadecimal, booleans as an
// integer (non-zero is true, written "1"/"0"), dates "yyyy-MM-dd", floating point with ","
// as decimal separator (1.5 <-> "1,5"). A getter never fails: a missing key or a text that
// is not of the type gives the caller's default.
class IniFile : public IIniFile
{
public:
    // log may be nullptr (nothing is logged then).
    IniFile(const QString &path, ILogging *log);

    QString path() const { return m_path; }

    void release() override;
    QString getString(const QString &section, const QString &key,
                      const QString &defaultValue) const override;
    int getInt(const QString &section, const QString &key, int defaultValue) const override;
    bool getBool(const QString &section, const QString &key, bool defaultValue) const override;
    QDate getDate(const QString &section, const QString &key,
                  const QDate &defaultValue) const override;
    double getDouble(const QString &section, const QString &key,
                     double defaultValue) const override;
    void setString(const QString &section, const QString &key, const QString &value) override;
    void setInt(const QString &section, const QString &key, int value) override;
    void setBool(const QString &section, const QString &key, bool value) override;
    void setDate(const QString &section, const QString &key, const QDate &value) override;
    void setDouble(const QString &section, const QString &key, double value) override;
    // Every entry in one rewrite of the file, in order (a later entry of a key wins);
    // throws IniWriteError, and then the file is as it was.
    void setStrings(const QList<IniEntry> &entries);

    // The text conversions of the typed values; the parsers answer false for a text that
    // is not of their type.
    static bool parseInt(const QString &text, int *value);
    static bool parseDouble(const QString &text, double *value);
    static bool parseDate(const QString &text, QDate *value);
    static QString formatDouble(double value);
    static QString formatDate(const QDate &value);

private:
    bool lookup(const QString &section, const QString &key, QString *value) const;
    void logFailure(const char *operation, const QString &section, const QString &key,
                    const QString &message) const;
    QStringList readLines() const;

    QString m_path;
    ILogging *m_log;
};

// A new ini file over path; the file is neither opened nor created here. log defaults to
// the global log.
IIniFile *newIniFile(const QString &path, ILogging *log);
IIniFile *newIniFile(const QString &path);

// The program's ini file. Until one is installed it answers an ini file over the current
// configuration's iniFilePath().
IIniFile *getIniFile();
// Does not take ownership; nullptr goes back to the default.
void setIniFile(IIniFile *iniFile);
