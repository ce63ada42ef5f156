#pragma once

#include <frame/mailservicesenderdata.h>

#include <QDialog>

class IColors;
class IConfiguration;
class IIniFile;
class ILogging;
class IMailPasswordStore;
class IMailService;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

// "Wyślij e-mail": the sender account, recipient, subject and body of a mailing.
// "Wyślij" connects the mail service and hands it the message; only when both
// succeed does the dialog close with OK. The controls are public so the form's
// tests can drive them as a user would.
class TFormMailServiceConfig : public QDialog
{
public:
    // passwords is the store of the remembered password (not owned).
    TFormMailServiceConfig(QWidget *owner, const QString &recipient, bool recipientPerCall,
                           const MailServiceSenderData &senderData, ILogging *logging,
                           IColors *colors, IIniFile *iniFile, IConfiguration *configuration,
                           IMailService *mailService, IMailPasswordStore *passwords);

    void formActivate();
    void btnAnulujClick();
    void sbtnMailClick();
    void btnShowClick();
    void edtNadawcaMailExit();
    void btnMinimizeClick();
    void btnMaximizeClick();
    bool isCollapsed() const { return m_collapsed; }

    QFrame *panelSender;
    QFrame *panelReceiver;
    QFrame *panelMail;
    QLineEdit *edtNadawcaMail;
    QLineEdit *edtNadawcaServer;
    QLineEdit *edtNadawcaNazwa;
    QLineEdit *edtNadawcaPort;
    QLineEdit *edtNadawcaPassword;
    QToolButton *btnShow;
    QCheckBox *checkPassword;
    QLineEdit *edtOdbiorcaMail;
    QLineEdit *edtMailTemat;
    QPlainTextEdit *edtMailText;
    QProgressBar *progressBar;
    QCheckBox *checkCopy;
    QCheckBox *checkPrint;
    QPushButton *sbtnMail;
    QPushButton *btnAnuluj;
    QToolButton *btnMinimize;
    QToolButton *btnMaximize;
    QLabel *lblSender;
    QLabel *lblReceiver;
    QLabel *lblMailContent;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void loadPassword();
    void saveCheckBoxes();
    void setGroupsCollapsed(bool collapsed);

    IMailService *m_mailService;
    IConfiguration *m_configuration;
    IIniFile *m_iniFile;
    IColors *m_colors;
    ILogging *m_logging;
    IMailPasswordStore *m_passwords;
    bool m_recipientPerCall;
    bool m_collapsed = false;
    QList<QWidget *> m_groupBodies;
};

// Shows the mail dialog modally; true when it closed with OK, that is when the
// mail service is connected and holds the message settings. passwords nullptr:
// the system keyring.
bool showMailServiceConfig(QWidget *owner, IMailService *mailService,
                           IConfiguration *configuration, IIniFile *iniFile, IColors *colors,
                           ILogging *logging, const MailServiceSenderData &senderData,
                           bool recipientPerCall, const QString &recipient,
                           IMailPasswordStore *passwords = nullptr);
