#pragma once

#include "xmlparser.h"

#include <QString>

#include <utility>

// The user settings kept in memory for the whole run: key -> (flag, text).
class ISettings
{
public:
    virtual ~ISettings() = default;

    // Destroys the object.
    virtual void release() = 0;
    // The flag and text of the first record with this key (case-sensitive);
    // (false, "") when there is none.
    virtual std::pair<bool, QString> get(const QString &key) const = 0;
    // Changes the first record with this key, or appends one.
    virtual void set(const QString &key, bool flag, const QString &text) = 0;
    // Writes the file: 1 when written, 0 when it failed or the store is empty (an empty
    // store never touches the file).
    virtual int save() = 0;
};

// The settings store over one XML record file ("Settings.xml").
class Settings : public ISettings
{
public:
    explicit Settings(const QString &path);

    // Reads the file; the store stays empty when it is missing or unreadable.
    void load();
    QString path() const { return m_path; }
    const XmlParser::recordsList &records() const { return m_records; }

    void release() override;
    std::pair<bool, QString> get(const QString &key) const override;
    void set(const QString &key, bool flag, const QString &text) override;
    int save() override;

private:
    QString m_path;
    XmlParser::recordsList m_records;
};

// A new store over path, loaded from it. The caller frees it with release().
ISettings *newSettings(const QString &path);
