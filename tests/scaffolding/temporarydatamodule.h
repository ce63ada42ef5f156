#pragma once

#include "temporarydatabase.h"

#include <database/tformdatabase.h>

#include <QString>

#include <memory>

// Copies a fresh database of the kind to target (replacing it). The pristine
// file is made once per test executable build and shared by its processes
// (ctest runs every test in a process of its own), so a test pays for a file
// copy instead of creating a Firebird database.
bool copyFreshDatabase(TemporaryDatabase::Kind kind, const QString &target, QString *error);

// For tests of every area: fresh main and scratch databases at the paths the
// current configuration names (inside TestEnvironment's folder), and a data
// module over them, installed as formDatabase() and connected from the
// settings unless asked otherwise.
class TemporaryDataModule
{
public:
    explicit TemporaryDataModule(bool connect = true);
    ~TemporaryDataModule();

    TemporaryDataModule(const TemporaryDataModule &) = delete;
    TemporaryDataModule &operator=(const TemporaryDataModule &) = delete;

    bool isValid() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    TFormDatabase *module() const { return m_module.get(); }
    QString mainPath() const { return m_mainPath; }
    QString scratchPath() const { return m_scratchPath; }
    // Destroys the module now (emptying its scratch tables), as shutdown does.
    void destroyModule();

private:
    std::unique_ptr<TFormDatabase> m_module;
    QString m_mainPath;
    QString m_scratchPath;
    QString m_error;
};
