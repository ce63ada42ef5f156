/*
 * Queues ini writes in memory and passes them on to the target only in commit(). The setters turn
 * each value into its stored text and funnel it through setString() into one ordered list; the
 * getters ask pending() first and go to the target only for a key that is not queued. Entries
 * still queued when the batch is destroyed are dropped, so the caller must call commit(), and the
 * target must outlive the batch.
 */
#include "iniwritebatch.h"

bool IniWriteBatch::pending(const QString &section, const QString &key, QString *value) const
{
    // Searches from the newest entry back, since setString() appends without replacing: after
    // writes of 1 and then 2 to one key, 2 is found.
    for (auto it = m_entries.crbegin(); it != m_entries.crend(); ++it) {
        if (it->section.compare(section, Qt::CaseInsensitive) == 0
            && it->key.compare(key, Qt::CaseInsensitive) == 0) {
            *value = it->value;
            return true;
        }
    }
    return false;
}

QString IniWriteBatch::getString(const QString &section, const QString &key,
                                 const QString &defaultValue) const
{
    QString value;
    return pending(section, key, &value) ? value
                                         : m_target.getString(section, key, defaultValue);
}

int IniWriteBatch::getInt(const QString &section, const QString &key, int defaultValue) const
{
    QString text;
    if (!pending(section, key, &text))
        return m_target.getInt(section, key, defaultValue);
    // A queued text that is no integer gives the caller's default, not the target's older value,
    // because the queued write already stands in its place.
    int value = 0;
    return IniFile::parseInt(text, &value) ? value : defaultValue;
}

bool IniWriteBatch::getBool(const QString &section, const QString &key, bool defaultValue) const
{
    QString text;
    if (!pending(section, key, &text))
        return m_target.getBool(section, key, defaultValue);
    int value = 0;
    return IniFile::parseInt(text, &value) ? value != 0 : defaultValue;
}

QDate IniWriteBatch::getDate(const QString &section, const QString &key,
                             const QDate &defaultValue) const
{
    QString text;
    if (!pending(section, key, &text))
        return m_target.getDate(section, key, defaultValue);
    QDate value;
    return IniFile::parseDate(text, &value) ? value : defaultValue;
}

double IniWriteBatch::getDouble(const QString &section, const QString &key,
                                double defaultValue) const
{
    QString text;
    if (!pending(section, key, &text))
        return m_target.getDouble(section, key, defaultValue);
    double value = 0;
    return IniFile::parseDouble(text, &value) ? value : defaultValue;
}

void IniWriteBatch::setString(const QString &section, const QString &key, const QString &value)
{
    m_entries.append({section, key, value});
}

void IniWriteBatch::setInt(const QString &section, const QString &key, int value)
{
    setString(section, key, QString::number(value));
}

void IniWriteBatch::setBool(const QString &section, const QString &key, bool value)
{
    setString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniWriteBatch::setDate(const QString &section, const QString &key, const QDate &value)
{
    setString(section, key, IniFile::formatDate(value));
}

void IniWriteBatch::setDouble(const QString &section, const QString &key, double value)
{
    setString(section, key, IniFile::formatDouble(value));
}

void IniWriteBatch::commit()
{
    // Only an IniFile offers setStrings(), which rewrites the file once for the whole list;
    // another target gets one setString() per entry, oldest first, so the last write of a key
    // comes last.
    if (auto *file = dynamic_cast<IniFile *>(&m_target)) {
        file->setStrings(m_entries);
    } else {
        for (const IniEntry &entry : std::as_const(m_entries))
            m_target.setString(entry.section, entry.key, entry.value);
    }
    // Reached only when nothing threw: after an IniWriteError the entries stay queued and commit()
    // can be called again.
    m_entries.clear();
}
