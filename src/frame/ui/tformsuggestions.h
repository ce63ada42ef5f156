#pragma once

#include <frame/mailservicesenderdata.h>

#include <QDialog>
#include <QStringList>

#include <functional>
#include <memory>

class IColors;
class IConfiguration;
class IIniFile;
class ILogging;
class IMailPasswordStore;
class IMailService;
class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// "Podziel się uwagami": remarks about the program, mailed through the user's own mail
// account (the mail dialog asks for it, filled from the current seller) to the address
// the ini file names. The program's settings and log go along only when the user ticks
// "Załącz ustawienia programu".
class TFormSuggestions : public QDialog
{
    Q_OBJECT

public:
    using MailServiceFactory = std::function<std::unique_ptr<IMailService>()>;

    // None of the services is owned; the form keeps a private mail service of its own.
    TFormSuggestions(QWidget *owner, ILogging *logging, IConfiguration *configuration,
                     IIniFile *iniFile, IColors *colors);
    ~TFormSuggestions() override;

    // The reply addresses offered, with the one shown first.
    void setMailAddresses(const QStringList &addresses, const QString &current);
    // The account the mail dialog starts with.
    void setSender(const MailServiceSenderData &sender) { m_sender = sender; }
    // Where the mail dialog keeps the remembered password; nullptr: the system keyring.
    void setPasswordStore(IMailPasswordStore *passwords) { m_passwords = passwords; }

    void btnSendClick();
    void btnCancelClick();
    void setSendingState(bool ready);

    // The private mail services the forms create; nullptr restores the program's own.
    static void setMailServiceFactory(MailServiceFactory factory);

    QPlainTextEdit *memoText;
    QLabel *lblSenderAddress;
    QComboBox *cbbMailAdress;
    QCheckBox *chkAttachIni;
    QPushButton *btnSend;
    QPushButton *btnCancel;
    QProgressBar *progressBar;

private:
    bool send();
    void errorLine(const QString &message) const;

    ILogging *m_logging;
    IConfiguration *m_configuration;
    IIniFile *m_iniFile;
    IColors *m_colors;
    IMailPasswordStore *m_passwords = nullptr;
    MailServiceSenderData m_sender;
    std::unique_ptr<IMailService> m_mailService;
};
