/*
 * Keeps a caller-supplied set of texts with on/off flags and stores the flags in an XML file. The
 * constructor switches each text on and then lets the file switch some off; after that the flags
 * in memory are what the queries read and what saveChecks writes back.
 */
#include "aconfigurablelist.h"

#include "filehelpers.h"
#include "xmlparser.h"

#include <QFileInfo>

AConfigurableList::AConfigurableList(const QString &folder, const QString &fileName,
                                     const QStringList &builtIn)
    : m_folder(folder), m_fileName(fileName)
{
    for (const QString &text : builtIn)
        m_items.append({text, true});
    readFile();
}

void AConfigurableList::release()
{
    // The object must have been created with new, and its pointer is dead after this call.
    delete this;
}

void AConfigurableList::readFile()
{
    if (!QFileInfo::exists(filePath()))
        return;
    XmlParser::recordsList records;
    if (!loadFromFile(filePath(), records))
        return;
    // The file can only hide built-in entries: records that name no entry,
    // and records that keep one on, change nothing.
    for (const XmlParser::record &record : records) {
        if (record.value)
            continue;
        for (ConfigurableEntry &entry : m_items) {
            if (entry.text == record.name) {
                entry.enabled = false;
                // Only the first entry with this text is switched off.
                break;
            }
        }
    }
}

QStringList AConfigurableList::enabledTexts() const
{
    QStringList texts;
    for (const ConfigurableEntry &entry : m_items) {
        if (entry.enabled)
            texts.append(entry.text);
    }
    return texts;
}

QString AConfigurableList::selectionFor(const QString &current) const
{
    const QStringList texts = enabledTexts();
    if (texts.contains(current))
        return current;
    return texts.isEmpty() ? QString() : texts.first();
}

bool AConfigurableList::saveChecks(const QList<ConfigurableEntry> &checks)
{
    // Checks with unknown texts are ignored, and entries that no check names keep their flag.
    for (const ConfigurableEntry &check : checks) {
        for (ConfigurableEntry &entry : m_items) {
            if (entry.text == check.text) {
                entry.enabled = check.enabled;
                break;
            }
        }
    }
    ensureDirectory(m_folder);
    XmlParser::recordsList records;
    for (const ConfigurableEntry &entry : m_items)
        records.append({QString(), entry.text, entry.enabled});
    // The flags in memory have already changed here, so after a failed save they stay in force
    // although false is returned.
    return saveToFile(filePath(), records);
}
