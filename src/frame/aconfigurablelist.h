#pragma once

#include "configurablelist.h"

// What the configurable lists share: the built-in entries, all switched on,
// then switched off by the records of the list file whose Value is false.
class AConfigurableList : public IConfigurableList
{
public:
    AConfigurableList(const QString &folder, const QString &fileName,
                      const QStringList &builtIn);

    void release() override;
    QList<ConfigurableEntry> entries() const override { return m_items; }
    QStringList enabledTexts() const override;
    QString selectionFor(const QString &current) const override;
    bool saveChecks(const QList<ConfigurableEntry> &checks) override;
    QString filePath() const override { return m_folder + m_fileName; }

private:
    void readFile();

    QList<ConfigurableEntry> m_items;
    QString m_folder;
    QString m_fileName;
};
