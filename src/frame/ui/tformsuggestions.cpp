/*
 * Collects a remark from the user and mails it through a mail service that each dialog creates for
 * itself. A click on the send button runs send(), which checks both addresses, lets the mail
 * dialog prepare the account and message, gathers the optional attachments and hands everything
 * over. Its result decides whether the dialog closes or stays open with the typed text. The mail
 * service factory is shared by all instances and is read only while a dialog is being constructed.
 */
#include "tformsuggestions.h"

#include "colors.h"
#include "tformmailserviceconfig.h"

#include <frame/feedbackmail.h>
#include <frame/imailservice.h>
#include <frame/logging.h>
#include <frame/mailservice.h>
#include <frame/messages.h>
#include <platform/folders.h>

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {

// Holds the one factory that setMailServiceFactory() writes and the constructor reads. It is
// returned by reference so that an assignment replaces the stored function, and it starts empty,
// which selects newMailService().
TFormSuggestions::MailServiceFactory &mailServiceFactory()
{
    static TFormSuggestions::MailServiceFactory factory;
    return factory;
}

} // namespace

TFormSuggestions::TFormSuggestions(QWidget *owner, ILogging *logging,
                                   IConfiguration *configuration, IIniFile *iniFile,
                                   IColors *colors)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                             | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_logging(logging)
    , m_configuration(configuration)
    , m_iniFile(iniFile)
    , m_colors(colors)
{
    setObjectName(QStringLiteral("FormSuggestions"));
    setWindowTitle(QStringLiteral("Podziel się uwagami"));
    setFixedSize(486, 352);
    // The mail dialog reports what goes wrong with the account, so the service speaks.
    if (mailServiceFactory())
        m_mailService = mailServiceFactory()();
    else
        m_mailService = newMailService(logging, true, iniFile);

    memoText = new QPlainTextEdit(this);
    memoText->setObjectName(QStringLiteral("memoText"));
    memoText->setPlainText(
            QStringLiteral("Tutaj wpisz sugerowane zmiany i propozycje do programu."));
    lblSenderAddress = new QLabel(QStringLiteral("Proszę wprowadzić adres e-mail na jaki ma "
                                                 "zostać odesłana odpowiedź:"),
                                  this);
    lblSenderAddress->setObjectName(QStringLiteral("lblSenderAddress"));
    cbbMailAdress = new QComboBox(this);
    cbbMailAdress->setObjectName(QStringLiteral("cbbMailAdress"));
    cbbMailAdress->setEditable(true);
    // An address typed by hand stays in the edit field only; pressing Enter does not add it to the
    // offered list.
    cbbMailAdress->setInsertPolicy(QComboBox::NoInsert);
    lblSenderAddress->setBuddy(cbbMailAdress);
    chkAttachIni = new QCheckBox(QStringLiteral("Załącz ustawienia programu"), this);
    chkAttachIni->setObjectName(QStringLiteral("chkAttachIni"));
    chkAttachIni->setToolTip(QStringLiteral("Dołącza kopię pliku ustawień i dziennik programu."));
    btnSend = new QPushButton(QStringLiteral("Wyślij"), this);
    btnSend->setObjectName(QStringLiteral("btnSend"));
    btnCancel = new QPushButton(QStringLiteral("Anuluj"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Buttons in a QDialog are auto-default unless told otherwise, so Enter in the address field
    // could press one of them and send or cancel by accident.
    for (QPushButton *button : {btnSend, btnCancel})
        button->setAutoDefault(false);
    progressBar = new QProgressBar(this);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    // Equal bounds turn the bar into a busy indicator, since send() reports no progress to count.
    progressBar->setRange(0, 0);
    progressBar->setTextVisible(false);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(chkAttachIni);
    bottom->addStretch();
    bottom->addWidget(progressBar);
    bottom->addWidget(btnSend);
    bottom->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(memoText, 1);
    layout->addWidget(lblSenderAddress);
    layout->addWidget(cbbMailAdress);
    layout->addLayout(bottom);

    connect(btnSend, &QPushButton::clicked, this, &TFormSuggestions::btnSendClick);
    connect(btnCancel, &QPushButton::clicked, this, &TFormSuggestions::btnCancelClick);
    // Needs btnSend and progressBar to exist, so it comes after they are built; it hides the bar
    // until the first send.
    setSendingState(true);
}

// Nothing else in the dialog ends the connection, whether the send worked, failed or stopped
// halfway, so it is ended here.
TFormSuggestions::~TFormSuggestions()
{
    if (m_mailService)
        m_mailService->disconnect();
}

// Replaces the whole list, so a repeated call leaves no old entries. As the box is editable,
// current is shown even when it is not among the addresses.
void TFormSuggestions::setMailAddresses(const QStringList &addresses, const QString &current)
{
    cbbMailAdress->clear();
    cbbMailAdress->addItems(addresses);
    cbbMailAdress->setCurrentText(current);
}

// ready is true while the dialog waits for the user and false while a message is on its way; the
// button and the bar always show opposite states.
void TFormSuggestions::setSendingState(bool ready)
{
    btnSend->setEnabled(ready);
    progressBar->setVisible(!ready);
    progressBar->setEnabled(!ready);
}

void TFormSuggestions::btnCancelClick()
{
    reject();
}

// Brackets send() with the busy state, so the button cannot start a second send while the first
// still has dialogs open.
void TFormSuggestions::btnSendClick()
{
    setSendingState(false);
    bool sent = false;
    try {
        // If this throws a std::exception, sent keeps its false value and the dialog stays open
        // after the message.
        sent = send();
    } catch (const std::exception &e) {
        errorLine(QString::fromUtf8(e.what()));
        showMessage(17);
    }
    // Runs after a normal return and after a caught exception alike, so the user can try again.
    setSendingState(true);
    // There is no else branch: send() has already reported its own failures, and backing out of
    // the mail dialog needs no message.
    if (sent) {
        showMessage(18);
        accept();
    }
}

// Returns true only when the service has taken the message. The checks run from cheap to costly,
// so the user is not asked for an account when the message has no valid recipient.
bool TFormSuggestions::send()
{
    const QString reply = cbbMailAdress->currentText();
    if (!m_mailService->isValidEmail(reply.trimmed())) {
        showMessage(12);
        return false;
    }
    const QString recipient = FeedbackMail::address(*m_iniFile);
    if (!m_mailService->isValidEmail(recipient)) {
        errorLine(QStringLiteral("no feedback address in [Feedback] Address"));
        showMessageText(MessageType::Warning,
                        QStringLiteral("Nie ustawiono adresu, na który mają trafiać uwagi "
                                       "(plik ustawień programu, sekcja [Feedback], klucz "
                                       "Address)."));
        return false;
    }
    // Works on a copy, so the subject and text of this attempt do not get into m_sender, which
    // serves as the starting point for the next one.
    MailServiceSenderData sender = m_sender;
    sender.senderName = QStringLiteral("Sugestie");
    sender.subject = FeedbackMail::subject(*m_configuration);
    // The body is built from the subject as well, so the subject has to be set first.
    sender.text = FeedbackMail::body(sender.subject, memoText->toPlainText(), reply);
    // The user's own account: the mail dialog connects it and takes the message.
    if (!showMailServiceConfig(this, m_mailService.get(), m_configuration, m_iniFile,
                               m_colors ? m_colors : getColors(), m_logging, sender, false,
                               recipient, m_passwords))
        return false;

    // The copies lie in the run's private folder, which a start after a kill removes.
    const auto copies = newScopedPrivateFolder(QStringLiteral("sugestie"));
    // Stays empty when the box is not ticked. The folder object above is declared outside the if
    // block so that it still exists when the service reads the copies during the send below.
    QStringList attachments;
    if (chkAttachIni->isChecked()) {
        // A missing folder and a failed copy both end up in error, so one check below handles the
        // two cases.
        QString error = copies ? QString() : QStringLiteral("no private folder");
        if (copies)
            attachments = FeedbackMail::settingsAttachments(*m_configuration, copies->path(),
                                                            &error);
        // A failed copy stops the send, so the user never believes that the settings went along
        // when they did not.
        if (!error.isEmpty()) {
            errorLine(error);
            showMessage(17);
            return false;
        }
    }
    if (!m_mailService->send(attachments, AttachmentFiles::Keep)) {
        // Message 17 and what went wrong, in one box.
        const QString reason = m_mailService->lastFailure();
        const CatalogueText failed = messageOf(17);
        showMessageText(failed.type, reason.isEmpty() ? failed.text
                                                      : failed.text + QLatin1Char('\n') + reason);
        return false;
    }
    return true;
}

void TFormSuggestions::errorLine(const QString &message) const
{
    if (m_logging)
        m_logging->error(QStringLiteral("CommonCode\\form\\Suggestions "
                                        "TFormSuggestions::btnSendClick ")
                         + message);
}

// Affects only dialogs constructed later; an open one keeps the service it already has.
void TFormSuggestions::setMailServiceFactory(MailServiceFactory factory)
{
    mailServiceFactory() = std::move(factory);
}
