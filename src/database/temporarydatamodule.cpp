#include "temporarydatamodule.h"

#include "temporarydatabase.h"

#include <frame/configuration.h>

#include <QFile>

namespace {

QString copyFresh(TemporaryDatabase::Kind kind, const QString &target)
{
    TemporaryDatabase source(kind);
    if (!source.isValid())
        return source.error();
    source.close(); // the engine locks the file while it is attached
    QFile::remove(target);
    if (!QFile::copy(source.path(), target))
        return QStringLiteral("Copying the database to %1 failed").arg(target);
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return QString();
}

} // namespace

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
    if (formDatabase() == m_module.get())
        setFormDatabase(nullptr);
    m_module.reset();
}
