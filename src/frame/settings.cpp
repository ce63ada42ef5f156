/*
 * Keeps the settings as a list of records in memory; only load() and save() touch the file, so a
 * change made by set() is lost unless save() follows.
 */
#include "settings.h"

Settings::Settings(const QString &path) : m_path(path)
{
}

void Settings::load()
{
    loadFromFile(m_path, m_records);
}

// Needs an object made with new, as newSettings() does; the pointer is dead afterwards.
void Settings::release()
{
    delete this;
}

std::pair<bool, QString> Settings::get(const QString &key) const
{
    for (const XmlParser::record &record : m_records) {
        if (record.type == key)
            return {record.value, record.name};
    }
    return {false, QString()};
}

void Settings::set(const QString &key, bool flag, const QString &text)
{
    for (XmlParser::record &record : m_records) {
        if (record.type == key) {
            record.value = flag;
            record.name = text;
            return;
        }
    }
    // Same mapping as in get(): key in type, text in name, flag in value.
    m_records.append({key, text, flag});
}

int Settings::save()
{
    if (m_records.isEmpty())
        return 0;
    return saveToFile(m_path, m_records) ? 1 : 0;
}

ISettings *newSettings(const QString &path)
{
    auto *settings = new Settings(path);
    settings->load();
    return settings;
}
