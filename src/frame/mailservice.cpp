/*
 * Sends mail through one SMTP account and tells the user in Polish why a mail did not go.
 * connect() opens an SmtpClient session and setMessage() stores the texts and options; both must
 * succeed before a send can. sendDocument() fills the templates and passes through sendReport() to
 * sendReports(), which makes the PDFs; that and sendFile() end in send(), which builds the message
 * and delivers it in a worker thread. A failed connect or send leaves its reason in m_lastFailure,
 * while m_accountOpen and m_serverSilent carry the state of the connection from one call to the
 * next.
 */
#include "mailservice.h"

#include "inifile.h"
#include "logging.h"
#include "dateconversions.h"
#include "filehelpers.h"
#include "mailmessage.h"
#include "mailreport.h"
#include "messages.h"
#include "network.h"
#include "smtpclient.h"
#include "validation.h"

#include <platform/clock.h>
#include <platform/folders.h>
#include <platform/waitcursor.h>
#include <platform/workerthread.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

namespace {

// Start of each log line; logError() adds the operation, a space and the message, as in
// "...MailService::send cannot read ...".
const char s_source[] = "CommonCode\\class\\MailService\\MailService MailService::";

// Shortest general form, up to 15 significant digits, "," as decimal separator:
// 1230 -> "1230", 99.5 -> "99,5".
QString amountText(double value)
{
    // No thousands separators and no padding to two decimals: 1230.10 gives "1230,1".
    return QString::number(value, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

// A PDF made for one mail lies in a private folder of its own (newPrivateFolder): that
// folder goes with it. Any other folder is left alone.
void discardTemporaryAttachment(const QString &path)
{
    // The file goes first, because rmdir() removes only an empty folder; one that still holds
    // other files stays.
    deleteFileIfExists(path);
    const QFileInfo folder(QFileInfo(path).absolutePath());
    const QString privateFolder = privateTemporaryFolder();
    // The folder must lie directly in the private one: for <private>/a/x.pdf the folder is
    // <private>/a and its parent matches, while a file lying in <private> itself does not qualify.
    // A symbolic link is not followed, and an empty private path rules out every removal.
    if (!privateFolder.isEmpty() && !folder.isSymLink()
        && folder.absolutePath() == QDir::cleanPath(privateFolder))
        QDir(privateFolder).rmdir(folder.fileName());
}

// Waits for the mail server in a worker thread, with the wait cursor shown meanwhile: input
// is held back, and the user sees that the program works.
void waitForServer(const std::function<void()> &work)
{
    // Restores the cursor when it goes out of scope, so it has to live until the work is done.
    // Callers pass lambdas that hold references to their locals and read the result straight
    // after, which relies on runInWorkerThread() returning only once the work has finished.
    const WaitCursor busy;
    runInWorkerThread(work);
}

// How much a failed connection attempt tells the user: a refusal by the server (its
// certificate, the account) most, its greeting's refusal next, anything else least.
int weightOf(SmtpFailure failure)
{
    switch (failure) {
    case SmtpFailure::Certificate:
    case SmtpFailure::Login:
        return 2;
    case SmtpFailure::Greeting:
        return 1;
    // Covers failures that say little about the cause, such as no answer or a lost connection.
    // With equal weights connect() keeps the first attempt.
    default:
        return 0;
    }
}

} // namespace

// No client is made and nothing is sent here; the first connect() creates it with the settings
// collected until then.
MailService::MailService(ILogging *logging, bool showMessages)
    : m_logging(logging)
    , m_showMessages(showMessages)
    , m_internetCheck(isInternetConnected)
{
}

// The session is closed while the client still exists. The call resolves to this class's
// disconnect() even for a derived object, as virtual calls in a destructor do.
MailService::~MailService()
{
    if (m_client)
        disconnect();
}

// The path is kept as well as passed on, because it is usually set before connect() has made the
// client; createClient() hands it over then. The same holds for the timeouts.
void MailService::setCaFile(const QString &path)
{
    m_caFile = path;
    if (m_client)
        m_client->setCaFile(path);
}

void MailService::setTimeouts(int connectMs, int totalMs)
{
    m_connectMs = connectMs;
    m_totalMs = totalMs;
    if (m_client)
        m_client->setTimeouts(connectMs, totalMs);
}

void MailService::setInternetCheck(std::function<bool()> check)
{
    m_internetCheck = std::move(check);
}

void MailService::createClient()
{
    m_client = std::make_unique<SmtpClient>();
    m_client->setCaFile(m_caFile);
    m_client->setTimeouts(m_connectMs, m_totalMs);
}

void MailService::logError(const char *operation, const QString &message) const
{
    if (m_logging)
        m_logging->error(QString::fromLatin1(s_source) + QLatin1String(operation)
                         + QLatin1Char(' ') + message);
}

bool MailService::isValidEmail(const QString &text) const
{
    // Control characters such as line breaks are refused before the general check. The leading ::
    // matters: without it the member function would call itself without end.
    return !text.isEmpty() && !MailMessage::hasControlCharacter(text)
            && ::isValidEmail(text);
}

bool MailService::isConnected() const
{
    return m_client && m_client->isOpen();
}

// Opens the session for this account, or keeps the present one when server, port, login and
// password are all unchanged. Only a change in one of them, or a dropped connection, leads to
// network traffic. On failure the reason is in m_lastFailure, whether or not a message was shown.
bool MailService::connect(const QString &login, const QString &password, const QString &host,
                          quint16 port)
{
    m_lastFailure.clear();
    // Connecting is the one way to lift the block that an unanswered send puts on later ones.
    m_serverSilent = false;
    if (!isValidEmail(login)) {
        m_lastFailure = messageOf(12).text;
        if (m_showMessages)
            showMessage(12);
        return false;
    }
    // An empty function set by setInternetCheck() skips this check. Message 6 is shown whatever
    // m_showMessages says.
    if (m_internetCheck && !m_internetCheck()) {
        m_lastFailure = messageOf(6).text;
        showMessage(6);
        return false;
    }
    if (!m_client)
        createClient();
    // The old session belongs to another account or server, so it is closed before setAccount()
    // replaces the data.
    if (host != m_client->host() || port != m_client->port() || login != m_client->login()
        || password != m_client->password()) {
        disconnect();
    }
    if (m_client->isOpen())
        return true;

    m_client->setAccount(host, port, login, password);
    const QList<SmtpTls> modes = SmtpClient::tlsModesForPort(port);
    QList<SmtpResult> attempts;
    SmtpClient *client = m_client.get();
    // Both modes together within the total limit.
    client->setDeadline(QDeadlineTimer(m_totalMs));
    // Lifts the limit on every way out of the function; otherwise an expired deadline would still
    // hold for later work of the same client.
    const auto noDeadline = qScopeGuard([client] { client->setDeadline(QDeadlineTimer::Forever); });
    // The mode that succeeds stays set in the client, so a later reopening by send() uses it
    // directly. The code after the loop reads the first and last attempt, so the list of modes
    // must not be empty.
    for (const SmtpTls mode : modes) {
        client->setTls(mode);
        SmtpResult result;
        waitForServer([client, &result] { result = client->open(); });
        attempts.append(result);
        // The server answered in this mode and refused (its certificate, the account), or
        // nothing answers at all: the other mode would not help.
        if (result.ok || result.failure == SmtpFailure::Certificate
            || result.failure == SmtpFailure::Login || result.failure == SmtpFailure::Unreachable
            || result.failure == SmtpFailure::Refused || result.failure == SmtpFailure::Setup) {
            break;
        }
    }
    if (attempts.last().ok) {
        m_accountOpen = true;
        return isConnected();
    }
    // The port's own mode tells what went wrong, unless the other one got further.
    const SmtpResult *toldAttempt = &attempts.first();
    for (const SmtpResult &other : attempts) {
        // Strictly greater, so a tie keeps the earlier attempt. If the first mode got no answer
        // (0) and the second was refused at login (2), the login failure is told and the first
        // error only goes to the log in brackets.
        if (weightOf(other.failure) > weightOf(toldAttempt->failure))
            toldAttempt = &other;
    }
    const SmtpResult &told = *toldAttempt;
    QString line = told.error;
    for (const SmtpResult &other : attempts) {
        // Compares addresses, not contents: two attempts may fail with equal texts. The list no
        // longer grows here, so the pointer stays valid.
        if (&other != &told)
            line += QStringLiteral(" (the other TLS mode: ") + other.error + QLatin1Char(')');
    }
    logError("connect", line);
    m_accountOpen = false;
    // Later attempts start again with the port's own mode.
    client->setTls(modes.first());
    // A login failure has a catalogue text of its own. Failures where the server's name, port or
    // reply helps get a composed text, and the remaining ones share message 14.
    if (told.failure == SmtpFailure::Login) {
        m_lastFailure = messageOf(15).text;
        if (m_showMessages)
            showMessage(15);
    } else if (told.failure == SmtpFailure::Certificate || told.failure == SmtpFailure::Greeting
               || told.failure == SmtpFailure::Refused
               || told.failure == SmtpFailure::NoAnswer) {
        m_lastFailure = told.failure == SmtpFailure::Certificate ? certificateText(told.error)
                                                                  : connectionText(told);
        if (m_showMessages)
            showMessageText(MessageType::Warning, m_lastFailure);
    } else {
        m_lastFailure = messageOf(14).text;
        if (m_showMessages)
            showMessage(14);
    }
    return false;
}

void MailService::disconnect()
{
    // Cleared even when the connection has already dropped, so that a later send() does not reopen
    // an account the caller has left.
    m_accountOpen = false;
    if (!m_client || !m_client->isOpen())
        return;
    SmtpClient *client = m_client.get();
    runInWorkerThread([client] { client->close(); });
}

bool MailService::setMessage(const QString &senderName, const QString &recipients,
                             const QString &subject, const QString &body, bool copyToSelf,
                             bool printAfterSend, bool recipientPerCall)
{
    // With recipientPerCall the address is not known yet; sendReports() checks it for each mail. A
    // refusal here returns before anything is stored, so the previous message stays in force.
    if (!recipientPerCall && !isValidEmail(recipients)) {
        if (m_showMessages)
            showMessage(12);
        return false;
    }
    m_senderName = senderName;
    m_recipients = recipients;
    // The template is kept apart from the text that is sent: sendDocument() fills it anew for each
    // document, and a tag already replaced in m_subject could not be filled a second time. The
    // body is handled alike.
    m_subjectTemplate = subject;
    m_subject = subject;
    m_bodyTemplate = body;
    m_body = body;
    m_copyToSelf = copyToSelf;
    m_printAfterSend = printAfterSend;
    m_recipientPerCall = recipientPerCall;
    return true;
}

// Sends the stored message with the given files. Paths that are empty or do not name a file are
// passed over, whereas a file that exists but cannot be read stops the mail. Temporary files are
// deleted here only after success; after a failure they are left to the caller.
bool MailService::send(const QStringList &attachments, AttachmentFiles files)
{
    m_lastFailure.clear();
    if (!isValidEmail(m_recipients)) {
        m_lastFailure = m_recipients.isEmpty()
                ? QStringLiteral("Brak adresu e-mail odbiorcy.")
                : QStringLiteral("Adres odbiorcy „%1” nie jest poprawnym adresem e-mail.")
                          .arg(m_recipients);
        return false;
    }
    // Comes before the connection check, so a series of mails does not wait out the full limit
    // again for each one.
    if (!serverStillAnswers())
        return false;
    // A connection that an earlier failed send closed is opened again; one that was never
    // opened, or was disconnected, is not.
    if (!isConnected() && !(m_client && m_accountOpen)) {
        m_lastFailure = QStringLiteral("Brak połączenia z serwerem poczty.");
        return false;
    }

    const QString login = m_client->login();
    QStringList recipients = MailMessage::splitAddresses(m_recipients);
    // The sender's address joins only this local list, so recipients() still reports just the
    // addresses the caller gave.
    if (m_copyToSelf)
        recipients.append(login);
    MailMessage message;
    message.setFrom(m_senderName, login);
    message.setRecipients(recipients);
    message.setSubject(m_subject);
    message.setBody(m_body);

    bool ok = true;
    if (!attachments.isEmpty()) {
        message.setMultipart(true);
        for (const QString &path : attachments) {
            if (path.isEmpty() || !QFileInfo(path).isFile())
                continue;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                logError("send", QStringLiteral("cannot read \"%1\": %2")
                                         .arg(path, file.errorString()));
                // Only the first unreadable file is told to the user, but the loop goes on so that
                // each one is logged.
                if (ok) {
                    m_lastFailure = QStringLiteral("Nie można odczytać załącznika %1.")
                                            .arg(QDir::toNativeSeparators(path));
                }
                ok = false;
                continue;
            }
            message.addAttachment(QFileInfo(path).fileName(), file.readAll());
        }
    }

    if (ok) {
        // The bytes are built once, before the worker starts, so the retry delivers exactly the
        // same message with the same date.
        const QByteArray bytes = message.toBytes(currentDateTime());
        SmtpClient *client = m_client.get();
        SmtpResult result;
        // A new connection, the send and its retry together within the total limit.
        client->setDeadline(QDeadlineTimer(m_totalMs));
        const auto noDeadline = qScopeGuard([client] {
            client->setDeadline(QDeadlineTimer::Forever);
        });
        // The references stay valid because waitForServer() blocks until the lambda is done. Each
        // early return leaves in result the outcome that the code below reports.
        waitForServer([client, &result, &login, &recipients, &bytes] {
            if (!client->isOpen()) {
                result = client->open();
                if (!result.ok)
                    return;
            }
            result = client->sendMail(login, recipients, bytes);
            // Sent once more only when the connection broke before the message's text
            // went out: after that the server may hold the mail, and a second send
            // could deliver it twice.
            if (result.ok || result.failure != SmtpFailure::ConnectionLost || result.dataStarted)
                return;
            // The new connection uses the account and TLS mode already set in the client. If it
            // fails, its own error replaces that of the first attempt.
            result = client->open();
            if (result.ok)
                result = client->sendMail(login, recipients, bytes);
        });
        if (!result.ok) {
            logError("send", result.error);
            m_lastFailure = failureText(result);
            // Only a missing answer blocks the following sends; a rejected address or message says
            // nothing against the next mail.
            m_serverSilent = result.failure == SmtpFailure::NoAnswer;
            ok = false;
        }
    }

    if (ok && files == AttachmentFiles::Temporary) {
        for (const QString &path : attachments)
            discardTemporaryAttachment(path);
    }
    return ok;
}

// Turns a failed send into text for the user. There is no default branch, so a compiler can warn
// when a new SmtpFailure value has no text here. dataStarted decides whether the mail may have
// arrived, and only then is the user told why it was not repeated.
QString MailService::failureText(const SmtpResult &result) const
{
    // Whole seconds, at least 1: the default 45000 ms gives "45", and 500 ms gives "1" instead of
    // "0".
    const QString seconds = QString::number(qMax(1, m_totalMs / 1000));
    const QString notAgain = QStringLiteral(" Wiadomości nie wysłano ponownie, bo mogła już "
                                            "dotrzeć do odbiorcy.");
    QString text;
    switch (result.failure) {
    case SmtpFailure::Recipient:
        text = QStringLiteral("Serwer poczty odrzucił adres odbiorcy %1.").arg(result.address);
        break;
    case SmtpFailure::Sender:
        text = QStringLiteral("Serwer poczty odrzucił adres nadawcy %1.").arg(result.address);
        break;
    case SmtpFailure::Message:
        text = QStringLiteral("Serwer poczty odrzucił wiadomość.");
        break;
    case SmtpFailure::NoAnswer:
        text = result.dataStarted
                ? QStringLiteral("Serwer poczty nie potwierdził przyjęcia wiadomości w ciągu "
                                 "%1 s.").arg(seconds) + notAgain
                : QStringLiteral("Serwer poczty nie odpowiedział w ciągu %1 s.").arg(seconds);
        break;
    // Returns at once, as do Refused and Greeting: these texts are complete and must not get the
    // server's reply added below. The greeting text already contains it.
    case SmtpFailure::Certificate:
        return certificateText(result.error);
    case SmtpFailure::Login:
        text = messageOf(15).text;
        break;
    case SmtpFailure::Unreachable:
        text = messageOf(14).text;
        break;
    case SmtpFailure::Refused:
    case SmtpFailure::Greeting:
        return connectionText(result);
    case SmtpFailure::Setup:
        text = QStringLiteral("Niepoprawny adres nadawcy lub odbiorcy.");
        break;
    case SmtpFailure::ConnectionLost:
    case SmtpFailure::None:
        text = result.dataStarted
                ? QStringLiteral("Połączenie z serwerem poczty zostało przerwane podczas "
                                 "przesyłania wiadomości, zanim serwer potwierdził jej "
                                 "przyjęcie.") + notAgain
                : QStringLiteral("Połączenie z serwerem poczty zostało przerwane.");
        break;
    }
    // The reply comes on a line of its own; MailSendReport joins the lines again when it lists
    // several mails.
    if (!result.reply.isEmpty())
        text += QStringLiteral("\nOdpowiedź serwera: ") + result.reply;
    return text;
}

QString MailService::connectionText(const SmtpResult &result) const
{
    const QString host = m_client ? m_client->host() : QString();
    const QString port = m_client ? QString::number(m_client->port()) : QString();
    switch (result.failure) {
    case SmtpFailure::Greeting:
        // arg() with both values at once fills the places in a single pass, so a "%2" inside the
        // host or the reply is left as it stands. Chained calls would replace it.
        return QStringLiteral("Serwer poczty %1 odmówił połączenia.\nOdpowiedź serwera: %2")
                .arg(host, result.reply);
    case SmtpFailure::Refused:
        return QStringLiteral("Błąd połączenia: serwer %1 odrzucił połączenie na porcie %2 "
                              "(na tym porcie nie działa serwer poczty). Proszę sprawdzić "
                              "numer portu i nazwę serwera.")
                .arg(host, port);
    default:
        return QStringLiteral("Błąd połączenia: serwer poczty nie odpowiada (%1, port %2). "
                              "Proszę sprawdzić nazwę serwera i numer portu albo spróbować "
                              "później.")
                .arg(host, port);
    }
}

bool MailService::serverStillAnswers()
{
    if (!m_serverSilent)
        return true;
    // Overwrites the last failure, so the later mails of a series tell that they were not tried,
    // instead of repeating the first one's reason.
    m_lastFailure = QStringLiteral("Serwer poczty nie odpowiedział przy wcześniejszej "
                                   "wiadomości; tej już nie próbowano wysłać.");
    return false;
}

QString MailService::certificateText(const QString &error) const
{
    QString why;
    // The cause is found by words in the English error text, and the first match wins.
    // "certificate has expired" gives the note on lost validity, "unable to get local issuer
    // certificate" the one on an unknown authority. Without a known word the note stays empty and
    // the sentence reads on without it.
    if (error.contains(QLatin1String("match"), Qt::CaseInsensitive))
        why = QStringLiteral(" (wystawiono go dla innej nazwy serwera)");
    else if (error.contains(QLatin1String("expired"), Qt::CaseInsensitive))
        why = QStringLiteral(" (stracił ważność)");
    else if (error.contains(QLatin1String("issuer"), Qt::CaseInsensitive)
             || error.contains(QLatin1String("self-signed"), Qt::CaseInsensitive)
             || error.contains(QLatin1String("self signed"), Qt::CaseInsensitive))
        why = QStringLiteral(" (wystawił go nieznany urząd certyfikacji)");
    const QString host = m_client ? m_client->host() : QString();
    QString text = QStringLiteral("Nie udało się bezpiecznie połączyć z serwerem poczty %1: "
                                  "certyfikat serwera nie jest zaufany%2.\n"
                                  "Jeśli serwer ma certyfikat własnego urzędu certyfikacji, "
                                  "proszę wskazać plik certyfikatu tego urzędu w pliku ustawień "
                                  "programu: sekcja [Admin], klucz em_cafile.")
                           .arg(host, why);
    // Readability is looked up now, for the message only, so that a mistyped or locked path in the
    // settings shows up.
    if (!m_caFile.isEmpty()) {
        text += QFileInfo(m_caFile).isReadable()
                ? QStringLiteral(" Teraz wskazany jest plik %1.")
                          .arg(QDir::toNativeSeparators(m_caFile))
                : QStringLiteral(" Wskazanego pliku %1 nie można odczytać.")
                          .arg(QDir::toNativeSeparators(m_caFile));
    }
    return text;
}

bool MailService::sendFile(const QString &path, AttachmentFiles files)
{
    QStringList list;
    // A path that does not exist leaves the list empty, and the mail goes out without an
    // attachment.
    if (!path.isEmpty() && QFileInfo::exists(path))
        list.append(path);
    return send(list, files);
}

// Sends one mail for all the reports together. The recipient counts only when setMessage() was
// given recipientPerCall; otherwise the address stored there is used.
bool MailService::sendReports(const QList<IBasicReport *> &reports, const QString &recipient,
                              const QString &name, bool attachPdf)
{
    m_lastFailure.clear();
    if (m_recipientPerCall) {
        // Stored before it is checked, so recipients() names the refused address when a
        // MailSendReport records the failure. Message 13 below does not depend on m_showMessages.
        m_recipients = recipient;
        if (!isValidEmail(recipient)) {
            m_lastFailure = messageOf(13, name).text;
            showMessage(13, name);
            return false;
        }
    }
    // No PDF for a mail that will not go.
    if (!serverStillAnswers())
        return false;
    QStringList pdfs;
    if (attachPdf) {
        for (IBasicReport *report : reports) {
            const auto [printed, path] = report ? report->print(3)
                                                : std::pair<bool, QString>(false, QString());
            // A null report or one without a file stops the whole mail, so it never goes with only
            // some of its documents.
            if (!printed || path.isEmpty() || !QFileInfo::exists(path)) {
                m_lastFailure = QStringLiteral("Nie udało się przygotować pliku PDF do "
                                               "wysłania.");
                return false;
            }
            pdfs.append(path);
        }
    }
    // The PDFs were made for this mail in a folder of their own, so the send consumes them
    // whatever its result.
    const bool result = send(pdfs, AttachmentFiles::Temporary);
    // Covers the failures, after which send() leaves the files in place.
    if (!result) {
        for (const QString &path : pdfs)
            discardTemporaryAttachment(path);
    }
    // Paper copies are made only for a mail that went. Null reports can get this far when no PDF
    // was asked for, and the outcome of the printing does not change the result.
    if (result && m_printAfterSend) {
        for (IBasicReport *report : reports) {
            if (report)
                report->print(1);
        }
    }
    return result;
}

bool MailService::sendReport(IBasicReport *report, const QString &recipient,
                             const QString &name, bool attachPdf)
{
    return sendReports({report}, recipient, name, attachPdf);
}

bool MailService::sendDocument(IBrindelMailReport *document, const QString &recipient,
                               const QString &name, bool attachPdf)
{
    if (!document) {
        m_lastFailure = QStringLiteral("Nie udało się przygotować dokumentu do wysłania.");
        return false;
    }
    // Fills from the templates, not from the last texts, so the second document does not get the
    // first one's number. The filled texts stay current until the next setMessage() or
    // sendDocument().
    m_body = fillPlaceholders(m_bodyTemplate, *document);
    m_subject = fillPlaceholders(m_subjectTemplate, *document);
    return sendReport(document, recipient, name, attachPdf);
}

QString MailService::fillPlaceholders(const QString &text, const IBrindelMailReport &document)
{
    const QString currency = document.currencyCode();
    QString result = text;
    // Replaces each occurrence, with case taken into account; tags it does not know stay in the
    // text. Each step also scans what earlier steps inserted, so the order can matter when a value
    // itself contains a tag.
    result.replace(QLatin1String("<NR>"), document.number());
    result.replace(QLatin1String("<DATA_WYST>"), formatDateDmyDash(document.issueDate()));
    result.replace(QLatin1String("<DATA_PL>"), formatDateDmyDash(document.paymentDate()));
    result.replace(QLatin1String("<DATA_SP>"), formatDateDmyDash(document.saleDate()));
    result.replace(QLatin1String("<ZAMOWIENIE>"), document.orderNumber());
    // Amounts carry the document's currency: 99.5 with the code "PLN" gives "99,5 PLN".
    result.replace(QLatin1String("<WARTOSC>"),
                   amountText(document.grossTotal()) + QLatin1Char(' ') + currency);
    result.replace(QLatin1String("<WPLACONO>"),
                   amountText(document.paid()) + QLatin1Char(' ') + currency);
    result.replace(QLatin1String("<POZOSTALO>"),
                   amountText(document.remaining()) + QLatin1Char(' ') + currency);
    return result;
}

std::unique_ptr<MailService> newMailService(ILogging *logging, bool showMessages,
                                            const IIniFile *iniFile)
{
    auto service = std::make_unique<MailService>(logging, showMessages);
    if (!iniFile)
        iniFile = getIniFile();
    // A missing key gives the empty default. The service returned is not connected yet.
    service->setCaFile(iniFile->getString(QStringLiteral("Admin"),
                                               QStringLiteral("em_cafile"), QString()));
    return service;
}
