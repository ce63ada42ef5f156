/*
 * Collects the sender, the recipient and the content of an e-mail, hands them to the mail service
 * and remembers the password and two options. The constructor builds the controls, fills them and
 * then looks for a password, first in the keyring and then in the older files. When the window
 * becomes active with all fields filled, the three groups fold to one-line summaries, and two
 * buttons fold and unfold them later. Sending closes the window just on success; a failure leaves
 * it open with its contents. The keyring is updated after a successful send, the two options after
 * each attempt.
 */
#include "tformmailserviceconfig.h"

#include "colors.h"
#include "keychainpasswordstore.h"

#include <frame/configuration.h>
#include <frame/imailservice.h>
#include <frame/inifile.h>
#include <frame/logging.h>
#include <frame/mailpassword.h>
#include <frame/messages.h>
#include <frame/validation.h>

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Heights in pixels of the open groups, of a folded one, and the change of the window itself.
// Folding takes s_collapseHeight off the window and moves it down by s_collapseShift; unfolding
// undoes both, so both directions must use the same two values.
const int s_senderHeight = 165;
const int s_receiverHeight = 65;
const int s_mailHeight = 218;
const int s_titleHeight = 20;
const int s_collapseHeight = 386;
const int s_collapseShift = 160;

// Ini section and keys of the two options below the mail; the constructor reads them and
// saveCheckBoxes writes them.
const QString s_admin = QStringLiteral("Admin");
const QString s_copyKey = QStringLiteral("em_kopia");
const QString s_printKey = QStringLiteral("em_druk");

// Returns a framed group with a title row and an empty body. The caller gets the summary label and
// the body through the two pointers, which must not be null; both widgets belong to the group. The
// summary starts hidden, as it is shown in place of the body when the group is folded.
QFrame *newGroup(QWidget *parent, const QString &title, QLabel **summary, QWidget **body)
{
    auto *group = new QFrame(parent);
    group->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(group);
    layout->setContentsMargins(6, 0, 6, 0);
    layout->setSpacing(2);
    auto *titleRow = new QHBoxLayout;
    auto *titleLabel = new QLabel(title, group);
    QFont bold = titleLabel->font();
    bold.setBold(true);
    titleLabel->setFont(bold);
    // Two pixels less than a folded group, so the title row fits into it.
    titleLabel->setFixedHeight(s_titleHeight - 2);
    *summary = new QLabel(group);
    (*summary)->setVisible(false);
    titleRow->addWidget(titleLabel);
    titleRow->addWidget(*summary, 1);
    layout->addLayout(titleRow);
    *body = new QWidget(group);
    layout->addWidget(*body, 1);
    return group;
}

// The field must already have its parent, because the label is created under the same one. The
// caption becomes the field's buddy.
void addRow(QGridLayout *grid, int row, const QString &caption, QWidget *field)
{
    auto *label = new QLabel(caption, field->parentWidget());
    label->setBuddy(field);
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
}

// Subject, ": " when both are there, then the body's first line with "..."
// when more lines follow.
QString mailSummary(const QString &subject, const QString &body)
{
    // Cuts blanks, line breaks and other control characters off the end, so a body ending in an
    // empty line gets no "..." and a body of blanks alone counts as empty.
    QString text = body;
    while (!text.isEmpty() && text.back().unicode() <= 0x20)
        text.chop(1);
    QString summary = subject;
    if (!subject.isEmpty() && !text.isEmpty())
        summary += QLatin1String(": ");
    summary += text;
    // The cut is made on the joined text, so a line break in the subject would end the summary
    // too. "Faktura" with the body "Dzień dobry", a line break and "W załączeniu" becomes
    // "Faktura: Dzień dobry...".
    const qsizetype lineEnd = summary.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    if (lineEnd >= 0)
        summary = summary.left(lineEnd) + QLatin1String("...");
    return summary;
}

} // namespace

// The window has a title bar without a close button. The passed objects are not owned and must
// outlive the dialog. The log may be null, and null colours are replaced by getColors(); the mail
// service, the configuration, the ini file and the password store are used without a check.
TFormMailServiceConfig::TFormMailServiceConfig(QWidget *owner, const QString &recipient,
                                               bool recipientPerCall,
                                               const MailServiceSenderData &senderData,
                                               ILogging *logging, IColors *colors,
                                               IIniFile *iniFile, IConfiguration *configuration,
                                               IMailService *mailService,
                                               IMailPasswordStore *passwords)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_mailService(mailService)
    , m_configuration(configuration)
    , m_iniFile(iniFile)
    , m_colors(colors ? colors : getColors())
    , m_logging(logging)
    , m_passwords(passwords)
    , m_recipientPerCall(recipientPerCall)
{
    setWindowTitle(QStringLiteral("Wyślij e-mail"));
    // Comes first, because the rest of the constructor writes into the controls it creates.
    buildControls();

    panelReceiver->setVisible(!recipientPerCall);
    // The address is set even when its group is hidden, since sending and the folding test read it
    // from this field.
    edtOdbiorcaMail->setText(recipient);

    edtNadawcaMail->setText(senderData.senderEmail);
    edtNadawcaServer->setText(senderData.smtpServer);
    edtNadawcaPort->setText(QString::number(senderData.port));
    edtNadawcaNazwa->setText(senderData.senderName);
    edtMailTemat->setText(senderData.subject);
    edtMailText->setPlainText(senderData.text);
    // Must follow the server and the sender address, which together name the password's account in
    // the keyring.
    loadPassword();

    checkCopy->setChecked(m_iniFile->getBool(s_admin, s_copyKey, false));
    checkPrint->setChecked(m_iniFile->getBool(s_admin, s_printKey, false));
}

// Creates the controls, lays them out and connects them, without any data. The one body variable
// is used for each group in turn, and each body is also put into m_groupBodies, through which
// setGroupsCollapsed hides and shows them.
void TFormMailServiceConfig::buildControls()
{
    setFixedSize(433, 510);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QWidget *body = nullptr;
    panelSender = newGroup(this, QStringLiteral("Nadawca"), &lblSender, &body);
    m_groupBodies.append(body);
    auto *grid = new QGridLayout(body);
    grid->setContentsMargins(0, 0, 0, 0);
    edtNadawcaMail = new QLineEdit(body);
    edtNadawcaServer = new QLineEdit(body);
    edtNadawcaNazwa = new QLineEdit(body);
    edtNadawcaPort = new QLineEdit(body);
    edtNadawcaPassword = new QLineEdit(body);
    edtNadawcaPassword->setEchoMode(QLineEdit::Password);
    btnShow = new QToolButton(body);
    btnShow->setAutoRaise(true);
    // A word any font has (a pictogram may have no glyph and leave the button blank).
    btnShow->setText(QStringLiteral("abc"));
    btnShow->setToolTip(QStringLiteral("Pokaż tekst"));
    checkPassword = new QCheckBox(QStringLiteral("Zapamiętaj hasło"), body);
    addRow(grid, 0, QStringLiteral("Adres e-mail"), edtNadawcaMail);
    addRow(grid, 1, QStringLiteral("Serwer"), edtNadawcaServer);
    addRow(grid, 2, QStringLiteral("Nazwa"), edtNadawcaNazwa);
    addRow(grid, 3, QStringLiteral("Port"), edtNadawcaPort);
    auto *passwordLabel = new QLabel(QStringLiteral("Hasło"), body);
    passwordLabel->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    passwordLabel->setBuddy(edtNadawcaPassword);
    auto *passwordRow = new QHBoxLayout;
    passwordRow->addWidget(edtNadawcaPassword, 1);
    passwordRow->addWidget(btnShow);
    grid->addWidget(passwordLabel, 4, 0);
    grid->addLayout(passwordRow, 4, 1);
    grid->addWidget(checkPassword, 5, 1);
    setTabOrder(edtNadawcaMail, edtNadawcaServer);
    setTabOrder(edtNadawcaServer, edtNadawcaNazwa);
    setTabOrder(edtNadawcaNazwa, edtNadawcaPort);
    setTabOrder(edtNadawcaPort, edtNadawcaPassword);
    // btnShow was created between these two and would come next in the tab order; this moves the
    // tick box directly behind the password.
    setTabOrder(edtNadawcaPassword, checkPassword);

    panelReceiver = newGroup(this, QStringLiteral("Odbiorca"), &lblReceiver, &body);
    m_groupBodies.append(body);
    grid = new QGridLayout(body);
    grid->setContentsMargins(0, 0, 0, 0);
    edtOdbiorcaMail = new QLineEdit(body);
    addRow(grid, 0, QStringLiteral("Adres e-mail"), edtOdbiorcaMail);

    panelMail = newGroup(this, QStringLiteral("Mail"), &lblMailContent, &body);
    m_groupBodies.append(body);
    grid = new QGridLayout(body);
    grid->setContentsMargins(0, 0, 0, 0);
    edtMailTemat = new QLineEdit(body);
    edtMailText = new QPlainTextEdit(body);
    progressBar = new QProgressBar(body);
    // A range of 0 to 0 makes the bar a busy indicator without a percentage.
    progressBar->setRange(0, 0);
    progressBar->setTextVisible(false);
    progressBar->setVisible(false);
    addRow(grid, 0, QStringLiteral("Temat"), edtMailTemat);
    addRow(grid, 1, QStringLiteral("Treść"), edtMailText);
    grid->addWidget(progressBar, 2, 0, 1, 2);

    auto *buttons = new QFrame(this);
    auto *buttonLayout = new QGridLayout(buttons);
    checkCopy = new QCheckBox(QStringLiteral("Wyślij kopię na e-mail sprzedawcy"), buttons);
    checkPrint = new QCheckBox(QStringLiteral("Wydrukuj po wysłaniu"), buttons);
    sbtnMail = new QPushButton(QStringLiteral("Wyślij"), buttons);
    sbtnMail->setObjectName(QStringLiteral("sbtnMail"));
    btnAnuluj = new QPushButton(QStringLiteral("Anuluj"), buttons);
    // Enter in a field must not send.
    sbtnMail->setAutoDefault(false);
    btnAnuluj->setAutoDefault(false);
    btnMinimize = new QToolButton(buttons);
    btnMinimize->setText(QStringLiteral("▲"));
    btnMinimize->setToolTip(QStringLiteral("Zwiń ustawienia"));
    btnMaximize = new QToolButton(buttons);
    btnMaximize->setText(QStringLiteral("▼"));
    btnMaximize->setToolTip(QStringLiteral("Rozwiń ustawienia"));
    btnMaximize->setVisible(false);
    buttonLayout->addWidget(checkCopy, 0, 0);
    buttonLayout->addWidget(checkPrint, 1, 0);
    buttonLayout->addWidget(btnMinimize, 0, 1);
    // Both buttons lie in the same cell, which works because setGroupsCollapsed shows one and
    // hides the other.
    buttonLayout->addWidget(btnMaximize, 0, 1);
    buttonLayout->addWidget(sbtnMail, 0, 2);
    buttonLayout->addWidget(btnAnuluj, 1, 2);

    layout->addWidget(panelSender);
    layout->addWidget(panelReceiver);
    layout->addWidget(panelMail);
    layout->addStretch(1);
    layout->addWidget(buttons);
    // Sets the group heights and the starting visibility. It touches the panels, the summaries and
    // both fold buttons, so it cannot run before they exist.
    setGroupsCollapsed(false);

    for (QWidget *field : {static_cast<QWidget *>(edtNadawcaMail),
                           static_cast<QWidget *>(edtNadawcaServer),
                           static_cast<QWidget *>(edtNadawcaNazwa),
                           static_cast<QWidget *>(edtNadawcaPort),
                           static_cast<QWidget *>(edtNadawcaPassword),
                           static_cast<QWidget *>(edtOdbiorcaMail),
                           static_cast<QWidget *>(edtMailTemat),
                           static_cast<QWidget *>(edtMailText)}) {
        field->installEventFilter(this);
    }

    connect(btnShow, &QToolButton::clicked, this, &TFormMailServiceConfig::btnShowClick);
    connect(sbtnMail, &QPushButton::clicked, this, &TFormMailServiceConfig::sbtnMailClick);
    connect(btnAnuluj, &QPushButton::clicked, this, &TFormMailServiceConfig::btnAnulujClick);
    connect(btnMinimize, &QToolButton::clicked, this,
            &TFormMailServiceConfig::btnMinimizeClick);
    connect(btnMaximize, &QToolButton::clicked, this,
            &TFormMailServiceConfig::btnMaximizeClick);
}

// Fills the password field and sets the tick box to match. A password found in the keyring ends
// the search and the older files are not looked at.
void TFormMailServiceConfig::loadPassword()
{
    const QString mailDat = m_configuration->mailPasswordFilePath();
    const QString legacyIni = m_configuration->legacyMailIniPath();
    const bool keyring = m_passwords->isAvailable();
    // sbtnMailClick builds the account from the same two fields when it stores the password; both
    // places must do it alike, or a stored password is not found again.
    const QString account = mailPasswordAccount(edtNadawcaServer->text(),
                                                edtNadawcaMail->text());
    std::optional<QString> password = keyring ? m_passwords->read(account) : std::nullopt;
    if (!password) {
        // A password an older version kept in a file moves to the keyring once;
        // the file goes in any case, so it never lies on disk any longer.
        password = readLegacyMailPassword(mailDat, legacyIni);
        if (password && keyring)
            m_passwords->write(account, *password);
        deleteLegacyMailPasswords(mailDat, legacyIni);
    }
    // No password found gives an empty field, which also keeps the window from folding by itself.
    edtNadawcaPassword->setText(password.value_or(QString()));
    checkPassword->setChecked(keyring && password.has_value());
    // The enabled state doubles as the sign that the keyring can be used; sbtnMailClick reads it
    // before it writes or removes anything.
    checkPassword->setEnabled(keyring);
    checkPassword->setToolTip(
            keyring ? QStringLiteral("Hasło zostanie zapisane w systemowym magazynie haseł")
                    : QStringLiteral("Brak dostępu do systemowego magazynu haseł - hasła "
                                     "nie można zapamiętać."));
}

// The dialog handles the event first, then an activation may fold the groups. Activation also
// comes when the user returns from another window, not just at the first showing.
bool TFormMailServiceConfig::event(QEvent *event)
{
    const bool result = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        formActivate();
    return result;
}

bool TFormMailServiceConfig::eventFilter(QObject *watched, QEvent *event)
{
    auto *control = qobject_cast<QWidget *>(watched);
    if (control && event->type() == QEvent::FocusIn) {
        m_colors->onEnter(control);
    } else if (control && event->type() == QEvent::FocusOut) {
        // The sender address is checked on leaving, so its colour is handled by
        // edtNadawcaMailExit. The other fields just lose theirs.
        if (control == edtNadawcaMail)
            edtNadawcaMailExit();
        else
            m_colors->onExit(control);
    }
    return QDialog::eventFilter(watched, event);
}

// Folds the window when there is nothing left to fill in. One empty field, for example a password
// that was not found, keeps the groups open so that the user sees it.
void TFormMailServiceConfig::formActivate()
{
    // Already folded, so the fields need no test.
    if (m_collapsed)
        return;
    const QList<const QLineEdit *> edits = {edtNadawcaMail, edtNadawcaServer, edtNadawcaPort,
                                            edtNadawcaNazwa, edtNadawcaPassword,
                                            edtOdbiorcaMail, edtMailTemat};
    for (const QLineEdit *edit : edits) {
        if (edit->text().isEmpty())
            return;
    }
    if (edtMailText->toPlainText().isEmpty())
        return;
    btnMinimizeClick();
}

// Changes the groups and the buttons alone. m_collapsed and the window's height and position are
// up to the callers, which lets buildControls use it for the starting state. It does not show or
// hide the panels themselves, so a recipient group hidden by the constructor stays hidden.
void TFormMailServiceConfig::setGroupsCollapsed(bool collapsed)
{
    for (QWidget *body : std::as_const(m_groupBodies))
        body->setVisible(!collapsed);
    panelSender->setFixedHeight(collapsed ? s_titleHeight : s_senderHeight);
    panelReceiver->setFixedHeight(collapsed ? s_titleHeight : s_receiverHeight);
    panelMail->setFixedHeight(collapsed ? s_titleHeight : s_mailHeight);
    lblSender->setVisible(collapsed);
    lblReceiver->setVisible(collapsed);
    lblMailContent->setVisible(collapsed);
    btnMinimize->setVisible(!collapsed);
    btnMaximize->setVisible(collapsed);
}

void TFormMailServiceConfig::btnMinimizeClick()
{
    // A second fold would take the height off again: the first goes from 510 to 124, the next
    // would fall below zero.
    if (m_collapsed)
        return;
    m_collapsed = true;
    // The summaries are taken at the moment of folding. The fields cannot be edited while folded,
    // so they stay true until the next unfolding.
    lblSender->setText(edtNadawcaMail->text());
    lblReceiver->setText(edtOdbiorcaMail->text());
    lblMailContent->setText(mailSummary(edtMailTemat->text(), edtMailText->toPlainText()));
    setGroupsCollapsed(true);
    setFixedHeight(height() - s_collapseHeight);
    // The top edge goes down by 160 while the height drops by 386, so the bottom edge rises by 226
    // and the small window stays near the middle of the old one.
    move(x(), y() + s_collapseShift);
}

// Reverses btnMinimizeClick step by step: 124 grows back to 510 and the top edge returns by 160.
// The test keeps an open window from growing further.
void TFormMailServiceConfig::btnMaximizeClick()
{
    if (!m_collapsed)
        return;
    m_collapsed = false;
    setGroupsCollapsed(false);
    setFixedHeight(height() + s_collapseHeight);
    move(x(), y() - s_collapseShift);
}

// Switches between hidden and readable text; the password itself does not change.
void TFormMailServiceConfig::btnShowClick()
{
    edtNadawcaPassword->setEchoMode(edtNadawcaPassword->echoMode() == QLineEdit::Password
                                            ? QLineEdit::Normal
                                            : QLineEdit::Password);
}

void TFormMailServiceConfig::edtNadawcaMailExit()
{
    if (isValidEmail(edtNadawcaMail->text().trimmed())) {
        QString server = edtNadawcaServer->text();
        QString port = edtNadawcaPort->text();
        // The guess works on copies of the present server and port, and whatever they hold
        // afterwards goes back into the fields.
        guessSmtpServer(edtNadawcaMail->text(), server, port);
        edtNadawcaServer->setText(server);
        edtNadawcaPort->setText(port);
        m_colors->onExit(edtNadawcaMail);
    } else {
        showMessage(12);
        edtNadawcaMail->clear();
    }
}

void TFormMailServiceConfig::btnAnulujClick()
{
    reject();
}

// Runs one attempt from start to end: reads the port, connects, passes the message, then stores
// the password and the options.
void TFormMailServiceConfig::sbtnMailClick()
{
    // Each branch runs on to the lines at the end that undo these two settings. An early return in
    // between would leave the bar running and the button disabled.
    progressBar->setVisible(true);
    sbtnMail->setEnabled(false);

    bool portOk = true;
    quint16 port = 0;
    const QString portText = edtNadawcaPort->text().trimmed();
    // An empty port is allowed and is passed on as 0. Other text must be a whole number up to
    // 65535, so "70000" and "abc" both lead to the warning and no connection is tried.
    if (!portText.isEmpty())
        port = portText.toUShort(&portOk);
    bool ok = false;
    if (!portOk) {
        showMessageText(MessageType::Warning,
                        QStringLiteral("Nieprawidłowy numer portu: ") + portText);
    } else {
        const QString password = edtNadawcaPassword->text();
        // setMessage is called just when connect succeeded, and ok needs both. The addresses, the
        // server and the name are trimmed, while the password goes as typed, since blanks may
        // belong to it.
        ok = m_mailService->connect(edtNadawcaMail->text().trimmed(), password,
                                    edtNadawcaServer->text().trimmed(), port)
                && m_mailService->setMessage(edtNadawcaNazwa->text().trimmed(),
                                             edtOdbiorcaMail->text().trimmed(),
                                             edtMailTemat->text(), edtMailText->toPlainText(),
                                             checkCopy->isChecked(), checkPrint->isChecked(),
                                             m_recipientPerCall);
        // The keyring changes just after success, so a mistyped password does not replace a stored
        // one. Ticked writes the password, unticked removes it, and a disabled box leaves the
        // keyring alone.
        if (ok) {
            const QString account = mailPasswordAccount(edtNadawcaServer->text(),
                                                        edtNadawcaMail->text());
            if (checkPassword->isEnabled() && checkPassword->isChecked())
                m_passwords->write(account, password);
            else if (checkPassword->isEnabled())
                m_passwords->remove(account);
            deleteLegacyMailPasswords(m_configuration->mailPasswordFilePath(),
                                      m_configuration->legacyMailIniPath());
        }
    }

    // The options are kept after a failed attempt too.
    saveCheckBoxes();
    progressBar->setVisible(false);
    sbtnMail->setEnabled(true);
    // Accepting is the last step, and showMailServiceConfig turns it into true. After a failure
    // the window stays open for another try.
    if (ok)
        accept();
}

// An exception from the ini file is caught and logged, if there is a log, so that a failed save of
// the options does not stop sbtnMailClick from finishing. If the first write throws, the second is
// not tried.
void TFormMailServiceConfig::saveCheckBoxes()
{
    try {
        m_iniFile->setBool(s_admin, s_copyKey, checkCopy->isChecked());
        m_iniFile->setBool(s_admin, s_printKey, checkPrint->isChecked());
    } catch (const std::exception &error) {
        if (m_logging)
            m_logging->error(QStringLiteral("CommonCode\\form\\MailServiceConfig "
                                            "TFormMailServiceConfig::sbtnMailClick ")
                             + QString::fromUtf8(error.what()));
    }
}

// Runs the dialog until it closes and returns true just when the mail service accepted the
// message; cancelling gives false.
bool showMailServiceConfig(QWidget *owner, IMailService *mailService,
                           IConfiguration *configuration, IIniFile *iniFile, IColors *colors,
                           ILogging *logging, const MailServiceSenderData &senderData,
                           bool recipientPerCall, const QString &recipient,
                           IMailPasswordStore *passwords)
{
    // Stands in when the caller passes no password store. It is declared before the form, so it is
    // destroyed after it and the form's pointer stays valid.
    KeychainPasswordStore keychain;
    TFormMailServiceConfig form(owner, recipient, recipientPerCall, senderData, logging, colors,
                                iniFile, configuration, mailService,
                                passwords ? passwords : &keychain);
    return form.exec() == QDialog::Accepted;
}
