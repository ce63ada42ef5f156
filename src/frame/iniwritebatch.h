#pragma once

#include "inifile.h"

#include <QList>

// Collects the keys the window writes when it closes and hands them to the ini file at
// once: one rewrite of the file in place of one per key. Reads see the keys collected so
// far. Lives on its caller's stack; release() does nothing.
class IniWriteBatch : public IIniFile
{
public:
    explicit IniWriteBatch(IIniFile &target) : m_target(target) {}

    void release() override {}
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

    // Writes what was collected; throws IniWriteError when the file could not be written.
    void commit();

private:
    bool pending(const QString &section, const QString &key, QString *value) const;

    IIniFile &m_target;
    QList<IniEntry> m_entries;
};
