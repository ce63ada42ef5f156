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
#include <platform/workerthread.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const char s_source[] = "CommonCode\\class\\MailService\\MailService MailService::";

// Shortest general form, up to 15 significant digits, "," as decimal separator:
// 1230 -> "1230", 99.5 -> "99,5".
QString amountText(double value)
{
    return QString::number(value, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

// A PDF made for one mail lies in a private folder of its own (newPrivateFolder): that
// folder goes with it. Any other folder is left alone.
void discardTemporaryAttachment(const QString &path)
{
    deleteFileIfExists(path);
    const QFileInfo folder(QFileInfo(path).absolutePath());
    const QString privateFolder = privateTemporaryFolder();
    if (!privateFolder.isEmpty() && !folder.isSymLink()
        && folder.absolutePath() == QDir::cleanPath(privateFolder))
        QDir(privateFolder).rmdir(folder.fileName());
}

} // namespace

MailService::MailService(ILogging *logging, bool showMessages)
    : m_logging(logging)
    , m_showMessages(showMessages)
    , m_internetCheck(isInternetConnected)
{
}

MailService::~MailService()
{
    if (m_client)
        disconnect();
}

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
    return !text.isEmpty() && !MailMessage::hasControlCharacter(text)
            && ::isValidEmail(text);
}

bool MailService::isConnected() const
{
    return m_client && m_client->isOpen();
}

bool MailService::connect(const QString &login, const QString &password, const QString &host,
                          quint16 port)
{
    if (!isValidEmail(login)) {
        if (m_showMessages)
            showMessage(12);
        return false;
    }
    if (m_internetCheck && !m_internetCheck()) {
        showMessage(6);
        return false;
    }
    if (!m_client)
        createClient();
    if (host != m_client->host() || port != m_client->port() || login != m_client->login()
        || password != m_client->password()) {
        disconnect();
    }
    if (m_client->isOpen())
        return true;

    m_client->setAccount(host, port, login, password);
    const QList<SmtpTls> modes = SmtpClient::tlsModesForPort(port);
    SmtpResult result;
    SmtpClient *client = m_client.get();
    for (const SmtpTls mode : modes) {
        client->setTls(mode);
        runInWorkerThread([client, &result] { result = client->open(); });
        // A refused login means this mode reached the server: the other mode would not help.
        if (result.ok || result.loginDenied)
            break;
    }
    if (result.loginDenied) {
        logError("connect", result.error);
        if (m_showMessages)
            showMessage(15);
        return false;
    }
    if (!result.ok) {
        logError("connect", result.error);
        if (m_showMessages)
            showMessage(14);
        return false;
    }
    return isConnected();
}

void MailService::disconnect()
{
    if (!m_client || !m_client->isOpen())
        return;
    SmtpClient *client = m_client.get();
    runInWorkerThread([client] { client->close(); });
}

bool MailService::setMessage(const QString &senderName, const QString &recipients,
                             const QString &subject, const QString &body, bool copyToSelf,
                             bool printAfterSend, bool recipientPerCall)
{
    if (!recipientPerCall && !isValidEmail(recipients)) {
        if (m_showMessages)
            showMessage(12);
        return false;
    }
    m_senderName = senderName;
    m_recipients = recipients;
    m_subjectTemplate = subject;
    m_subject = subject;
    m_bodyTemplate = body;
    m_body = body;
    m_copyToSelf = copyToSelf;
    m_printAfterSend = printAfterSend;
    m_recipientPerCall = recipientPerCall;
    return true;
}

bool MailService::send(const QStringList &attachments, AttachmentFiles files)
{
    if (!isValidEmail(m_recipients) || !isConnected())
        return false;

    const QString login = m_client->login();
    QStringList recipients = MailMessage::splitAddresses(m_recipients);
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
                ok = false;
                continue;
            }
            message.addAttachment(QFileInfo(path).fileName(), file.readAll());
        }
    }

    if (ok) {
        const QByteArray bytes = message.toBytes(currentDateTime());
        SmtpClient *client = m_client.get();
        SmtpResult result;
        runInWorkerThread([client, &result, &login, &recipients, &bytes] {
            result = client->sendMail(login, recipients, bytes);
            if (result.ok)
                return;
            // One reconnect with the same server, TLS mode and account, then one retry.
            client->close();
            result = client->open();
            if (result.ok)
                result = client->sendMail(login, recipients, bytes);
        });
        if (!result.ok) {
            logError("send", result.error);
            ok = false;
        }
    }

    if (ok && files == AttachmentFiles::Temporary) {
        for (const QString &path : attachments)
            discardTemporaryAttachment(path);
    }
    return ok;
}

bool MailService::sendFile(const QString &path, AttachmentFiles files)
{
    QStringList list;
    if (!path.isEmpty() && QFileInfo::exists(path))
        list.append(path);
    return send(list, files);
}

bool MailService::sendReports(const QList<IBasicReport *> &reports, const QString &recipient,
                              const QString &name, bool attachPdf)
{
    if (m_recipientPerCall) {
        if (!isValidEmail(recipient)) {
            showMessage(13, name);
            return false;
        }
        m_recipients = recipient;
    }
    QStringList pdfs;
    if (attachPdf) {
        for (IBasicReport *report : reports) {
            if (!report)
                return false;
            const auto [printed, path] = report->print(3);
            if (!printed || path.isEmpty() || !QFileInfo::exists(path))
                return false;
            pdfs.append(path);
        }
    }
    // The PDFs were made for this mail in a folder of their own, so the send consumes them
    // whatever its result.
    const bool result = send(pdfs, AttachmentFiles::Temporary);
    if (!result) {
        for (const QString &path : pdfs)
            discardTemporaryAttachment(path);
    }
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
    if (!document)
        return false;
    m_body = fillPlaceholders(m_bodyTemplate, *document);
    m_subject = fillPlaceholders(m_subjectTemplate, *document);
    return sendReport(document, recipient, name, attachPdf);
}

QString MailService::fillPlaceholders(const QString &text, const IBrindelMailReport &document)
{
    const QString currency = document.currencyCode();
    QString result = text;
    result.replace(QLatin1String("<NR>"), document.number());
    result.replace(QLatin1String("<DATA_WYST>"), formatDateDmyDash(document.issueDate()));
    result.replace(QLatin1String("<DATA_PL>"), formatDateDmyDash(document.paymentDate()));
    result.replace(QLatin1String("<DATA_SP>"), formatDateDmyDash(document.saleDate()));
    result.replace(QLatin1String("<ZAMOWIENIE>"), document.orderNumber());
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
    service->setCaFile(iniFile->getString(QStringLiteral("Admin"),
                                               QStringLiteral("em_cafile"), QString()));
    return service;
}
