/*
 * Puts copies of the pristine databases at the configured paths and installs a data module over
 * them, so the configuration must be set before construction. The first failure is kept in m_error
 * and skips the remaining copy and the connecting. The module is created and installed even then.
 */
#include "temporarydatamodule.h"

#include <frame/configuration.h>

#include <QFile>

namespace {

QString copyFresh(TemporaryDatabase::Kind kind, const QString &target)
{
    QString error;
    copyFreshDatabase(kind, target, &error);
    return error;
}

} // namespace

bool copyFreshDatabase(TemporaryDatabase::Kind kind, const QString &target, QString *error)
{
    QString failure;
    const QString source = TemporaryDatabase::pristineFile(kind, &failure);
    if (source.isEmpty()) {
        if (error)
            *error = failure;
        return false;
    }
    // QFile::copy refuses an existing target, so the old file goes first.
    QFile::remove(target);
    if (!QFile::copy(source, target)) {
        if (error)
            *error = QStringLiteral("Copying the database to %1 failed").arg(target);
        return false;
    }
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

TemporaryDataModule::TemporaryDataModule(bool connect)
{
    m_mainPath = getConfiguration()->databasePath();
    m_scratchPath = getConfiguration()->tempDatabasePath();
    m_error = copyFresh(TemporaryDatabase::Main, m_mainPath);
    if (m_error.isEmpty())
        m_error = copyFresh(TemporaryDatabase::Scratch, m_scratchPath);
    m_module = std::make_unique<TFormDatabase>();
    setFormDatabase(m_module.get());
    if (m_error.isEmpty() && connect && !connectFromSettings())
        m_error = QStringLiteral("Connecting the data module failed");
}

TemporaryDataModule::~TemporaryDataModule()
{
    destroyModule();
}

void TemporaryDataModule::destroyModule()
{
    // Uninstalled before it is destroyed, so formDatabase() does not dangle; a different module
    // installed since stays.
    if (formDatabase() == m_module.get())
        setFormDatabase(nullptr);
    m_module.reset();
}
