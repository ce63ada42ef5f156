/*
 * Keeps one password per account in the system keychain, turning QtKeychain's asynchronous jobs
 * into blocking calls. read(), write() and remove() each ask isAvailable() first, then build a job
 * for the account's entry and run it through runJob().
 */
#include "keychainpasswordstore.h"

#include <QEventLoop>

#include <qt6keychain/keychain.h>

namespace {

// Keychain jobs answer asynchronously; wait for one in a local loop.
void runJob(QKeychain::Job &job)
{
    // The jobs are locals of the callers, which read their result after the loop, so they must not
    // delete themselves.
    job.setAutoDelete(false);
    // Without a keychain the job fails instead of storing the password in plain text.
    job.setInsecureFallback(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    // User input is held back meanwhile, so no click or key starts another action during the wait.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

KeychainPasswordStore::KeychainPasswordStore(const QString &service, const QString &key)
    : m_service(service)
    , m_key(key)
{
}

bool KeychainPasswordStore::isAvailable()
{
    if (!m_available) {
        // Probes with the bare key: a missing entry also proves that the keychain answers. The
        // first result is kept for this object's lifetime.
        QKeychain::ReadPasswordJob job(m_service);
        job.setKey(m_key);
        runJob(job);
        m_available = job.error() == QKeychain::NoError
                || job.error() == QKeychain::EntryNotFound;
    }
    return *m_available;
}

QString KeychainPasswordStore::entryKey(const QString &account) const
{
    return m_key + QLatin1Char(' ') + account;
}

std::optional<QString> KeychainPasswordStore::read(const QString &account)
{
    if (!isAvailable())
        return std::nullopt;
    QKeychain::ReadPasswordJob job(m_service);
    job.setKey(entryKey(account));
    runJob(job);
    // A missing entry and a failed read both give nullopt.
    if (job.error() != QKeychain::NoError)
        return std::nullopt;
    return job.textData();
}

bool KeychainPasswordStore::write(const QString &account, const QString &password)
{
    if (!isAvailable())
        return false;
    QKeychain::WritePasswordJob job(m_service);
    job.setKey(entryKey(account));
    job.setTextData(password);
    runJob(job);
    return job.error() == QKeychain::NoError;
}

void KeychainPasswordStore::remove(const QString &account)
{
    if (!isAvailable())
        return;
    QKeychain::DeletePasswordJob job(m_service);
    job.setKey(entryKey(account));
    runJob(job);
}
