#pragma once

#include <frame/mailpassword.h>

// The remembered SMTP password in the system keyring (Secret Service, KWallet).
// There is no fallback to a file: without a keyring isAvailable() is false.
class KeychainPasswordStore : public IMailPasswordStore
{
public:
    explicit KeychainPasswordStore(const QString &service = QStringLiteral("Kortum Zenwick"),
                                   const QString &key = QStringLiteral("smtp"));

    bool isAvailable() override;
    std::optional<QString> read(const QString &account) override;
    bool write(const QString &account, const QString &password) override;
    void remove(const QString &account) override;

private:
    QString entryKey(const QString &account) const;

    QString m_service;
    QString m_key;
    std::optional<bool> m_available;
};
