/*
 * Sends mail over SMTP through one libcurl handle. open() sets the handle up with prepare(),
 * proves the connection and login with a NOOP and leaves the connection in the handle, where
 * sendMail() reuses it for each message. Both run through perform(), which applies the time limits
 * and turns a failure into an SmtpResult. While curl works, followExchange records commands and
 * replies in m_exchange, and failureOf reads that record to name the cause. A failed transfer
 * closes the client, so open() has to succeed again before the next sendMail().
 */
#include "smtpclient.h"

#include "curltermination.h"
#include "mailmessage.h"

#include <QUrl>

#include <curl/curl.h>

#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <mutex>

namespace {

// Read position in the message while curl pulls it. It only points at the caller's bytes, so they
// must stay alive until the transfer ends.
struct UploadSource
{
    const QByteArray *data = nullptr;
    qsizetype offset = 0;
};

// curl calls this until the data is used up, and offset carries the position between calls. With a
// 16384-byte buffer, 40000 bytes go out as 16384, 16384 and 7232; after that the result is 0,
// which means end of data to curl.
size_t readUpload(char *buffer, size_t size, size_t count, void *userData)
{
    auto *source = static_cast<UploadSource *>(userData);
    const qsizetype left = source->data->size() - source->offset;
    const qsizetype chunk = qMin<qsizetype>(left, qsizetype(size * count));
    if (chunk > 0) {
        std::memcpy(buffer, source->data->constData() + source->offset, size_t(chunk));
        source->offset += chunk;
    }
    return size_t(chunk);
}

// Without a write callback curl would print received data to standard output. The full size must
// be returned, since a smaller number makes curl abort the transfer.
size_t discardOutput(char *, size_t size, size_t count, void *)
{
    return size * count;
}

// Follows the commands sent and the replies received, so that a failure can be told by
// the command the server refused and its own words. An AUTH line holds credentials: only
// its verb is kept.
int followExchange(CURL *, curl_infotype type, char *data, size_t size, void *userData)
{
    auto *exchange = static_cast<SmtpClient::Exchange *>(userData);
    // curl's debug data has no terminating zero, so size bounds the copy; trimming takes off the
    // CRLF.
    const QByteArray line = QByteArray(data, qsizetype(size)).trimmed();
    if (type == CURLINFO_HEADER_OUT) {
        static const QByteArrayList verbs = {"EHLO", "HELO", "STARTTLS", "AUTH", "MAIL",
                                             "RCPT", "DATA", "NOOP", "RSET"};
        const qsizetype space = line.indexOf(' ');
        const QByteArray verb = (space < 0 ? line : line.left(space)).toUpper();
        // curl closes a connection after a failure with QUIT: the failure stays the
        // one to tell.
        if (verb == "QUIT" || exchange->quitting) {
            exchange->quitting = true;
            return 0;
        }
        // Any other line answers an AUTH challenge.
        exchange->command = verbs.contains(verb) ? verb : QByteArray("AUTH");
        // Argument and reply belong to the previous command; clearing them keeps a later failure
        // from being paired with an old address or answer.
        exchange->argument.clear();
        if (exchange->command == "MAIL" || exchange->command == "RCPT") {
            // Takes only what stands between the brackets, so parameters after the address, such
            // as SIZE=, stay out. An empty sender "<>" leaves the argument empty.
            const qsizetype open = line.indexOf('<');
            const qsizetype close = line.indexOf('>', open + 1);
            if (open >= 0 && close > open)
                exchange->argument = line.mid(open + 1, close - open - 1);
        }
        exchange->reply.clear();
        exchange->replyDone = false;
    } else if (type == CURLINFO_HEADER_IN && !exchange->quitting) {
        // A reply after a finished one answers the message's text (after the final dot).
        if (exchange->replyDone) {
            exchange->reply.clear();
            exchange->replyDone = false;
        }
        // SMTP marks a continued reply with '-' after the code. "550-5.1.1 no such" followed by
        // "550 user" is joined to "550 5.1.1 no such user", and only the second line finishes it.
        // A bare "250" is shorter than 4 characters and counts as last.
        const bool last = line.size() < 4 || line.at(3) != '-';
        if (exchange->reply.isEmpty())
            exchange->reply = last ? line : line.left(3) + ' ' + line.mid(4);
        else
            exchange->reply += ' ' + line.mid(4);
        if (last) {
            exchange->replyDone = true;
            // 354 is the server's go-ahead for the text. The command stays "DATA" while the text
            // goes out, so a 554 after the final dot replaces this reply and is reported as
            // Message, with dataStarted still true.
            if (exchange->command == "DATA" && exchange->reply.startsWith("354"))
                exchange->dataStarted = true;
        }
    }
    return 0;
}

// curl's code decides first where it is specific: certificate, login, connection, name lookup or
// timeout. Only for other codes do the recorded command and reply decide, so a 550 to RCPT becomes
// Recipient.
SmtpFailure failureOf(CURLcode code, const SmtpClient::Exchange &exchange, long osErrno)
{
    switch (code) {
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return SmtpFailure::Certificate;
    case CURLE_LOGIN_DENIED:
    case CURLE_AUTH_ERROR:
        return SmtpFailure::Login;
    case CURLE_COULDNT_CONNECT:
        // curl uses one code for every failed connect; the system's errno tells a closed port from
        // an unreachable machine.
        if (osErrno == ECONNREFUSED)
            return SmtpFailure::Refused;
        return SmtpFailure::Unreachable;
    case CURLE_COULDNT_RESOLVE_HOST:
        return SmtpFailure::Unreachable;
    case CURLE_OPERATION_TIMEDOUT:
        return SmtpFailure::NoAnswer;
    default:
        break;
    }
    // An unfinished reply counts as 0 and so never as a refusal. Both 4xx and 5xx replies pass the
    // tests below.
    const int reply = exchange.replyDone ? exchange.reply.left(3).toInt() : 0;
    // A refusal before any command: the greeting itself.
    if (reply >= 400 && exchange.command.isEmpty())
        return SmtpFailure::Greeting;
    // 421: the server is closing the connection, whatever the command was.
    if (reply >= 400 && reply != 421) {
        if (exchange.command == "RCPT")
            return SmtpFailure::Recipient;
        if (exchange.command == "MAIL")
            return SmtpFailure::Sender;
        if (exchange.command == "DATA")
            return SmtpFailure::Message;
    }
    // Also the answer for what has no case of its own, such as a refused EHLO or a 421 in reply to
    // RCPT.
    return SmtpFailure::ConnectionLost;
}

} // namespace

SmtpClient::SmtpClient()
{
    // curl's global setup must run once before any handle is made; call_once keeps that true when
    // several threads create clients.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Closing in the destructor body matters: curl may still report to followExchange during cleanup,
// and m_exchange is alive until the body ends.
SmtpClient::~SmtpClient()
{
    close();
}

QList<SmtpTls> SmtpClient::tlsModesForPort(quint16 port)
{
    if (port == 465)
        return {SmtpTls::Implicit, SmtpTls::Explicit};
    return {SmtpTls::Explicit, SmtpTls::Implicit};
}

// Only stores the values. prepare() copies them into the handle, so a change takes effect at the
// next open(), not on a connection already open.
void SmtpClient::setAccount(const QString &host, quint16 port, const QString &login,
                            const QString &password)
{
    m_host = host;
    m_port = port;
    m_login = login;
    m_password = password;
}

// perform() reads both limits for each call, but the limit on a single server reply is set in
// prepare() and follows only at the next open().
void SmtpClient::setTimeouts(int connectMs, int totalMs)
{
    m_connectMs = connectMs;
    m_totalMs = totalMs;
}

// Checks the account and sets the options that stay the same for the whole connection; those of a
// single call are set in open(), sendMail() and perform(). On false, *error says why and nothing
// has been sent. The temporary strings passed below may die at once, because curl copies string
// options. The reply limit is in whole seconds and at least 1: 45000 ms gives 45, 500 ms gives 1.
bool SmtpClient::prepare(QString *error)
{
    if (m_host.isEmpty() || MailMessage::hasControlCharacter(m_host) || MailMessage::hasControlCharacter(m_login)) {
        *error = QStringLiteral("invalid server or login");
        return false;
    }
    QUrl url;
    url.setScheme(m_tls == SmtpTls::Implicit ? QStringLiteral("smtps")
                                             : QStringLiteral("smtp"));
    url.setHost(m_host, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        *error = QStringLiteral("invalid server name");
        return false;
    }
    if (!m_curl)
        m_curl = curl_easy_init();
    if (!m_curl) {
        *error = QStringLiteral("curl_easy_init failed");
        return false;
    }
    CURL *c = m_curl;
    curl_easy_setopt(c, CURLOPT_URL, url.toString(QUrl::FullyEncoded).toUtf8().constData());
    curl_easy_setopt(c, CURLOPT_PORT, long(m_port));
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // With an "smtp" URL this makes STARTTLS mandatory: if the server does not offer it, the call
    // fails instead of going on unencrypted.
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    if (!m_caFile.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, m_caFile.toLocal8Bit().constData());
    curl_easy_setopt(c, CURLOPT_USERNAME, m_login.toUtf8().constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, m_password.toUtf8().constData());
    // curl waits for each server reply up to a limit of its own (120 s), also for the
    // reply to the message's final dot: no longer than the call may take.
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(qMax(1, m_totalMs / 1000)));
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, followExchange);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &m_exchange);
    // curl calls the debug function only in verbose mode; without this line m_exchange would stay
    // empty and refusals could not be told apart.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    // Keeps curl from using signals for its timeouts, which does not work well in a program with
    // several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    giveUpOnTermination(c);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, discardOutput);
    return true;
}

// Runs whatever the handle is set up for. The record is reset first, so replies from an earlier
// call cannot explain this one's failure.
SmtpResult SmtpClient::perform()
{
    m_exchange = Exchange();
    qint64 connectMs = m_connectMs;
    qint64 totalMs = m_totalMs;
    // A forever deadline reports -1 as its remaining time, which would look expired below, so it
    // is tested apart.
    if (!m_deadline.isForever()) {
        const qint64 left = m_deadline.remainingTime();
        // Has to return here, because curl takes a timeout of 0 as no limit of ours at all. With
        // 12000 ms left, the default limits of 15000 and 45000 both shrink to 12000.
        if (left <= 0) {
            SmtpResult result;
            result.failure = SmtpFailure::NoAnswer;
            result.error = QStringLiteral("time limit reached before the call");
            return result;
        }
        connectMs = qMin(connectMs, left);
        totalMs = qMin(totalMs, left);
    }
    curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT_MS, long(connectMs));
    curl_easy_setopt(m_curl, CURLOPT_TIMEOUT_MS, long(totalMs));
    // curl writes into this local array, so the handle must let go of it before the function
    // returns.
    char buffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(m_curl, CURLOPT_ERRORBUFFER, buffer);
    const CURLcode code = curl_easy_perform(m_curl);
    curl_easy_setopt(m_curl, CURLOPT_ERRORBUFFER, nullptr);
    SmtpResult result;
    result.ok = code == CURLE_OK;
    result.dataStarted = m_exchange.dataStarted;
    if (result.ok)
        return result;
    long osErrno = 0;
    curl_easy_getinfo(m_curl, CURLINFO_OS_ERRNO, &osErrno);
    result.failure = failureOf(code, m_exchange, osErrno);
    result.loginDenied = result.failure == SmtpFailure::Login;
    result.error = QString::fromUtf8(curl_easy_strerror(code));
    const QString detail = QString::fromUtf8(buffer).trimmed();
    if (!detail.isEmpty())
        result.error += QStringLiteral(": ") + detail;
    // Only a finished refusal is quoted; a last reply such as 250 would not explain the failure.
    if (m_exchange.replyDone && m_exchange.reply.left(3).toInt() >= 400) {
        result.reply = QString::fromUtf8(m_exchange.reply);
        result.error += QStringLiteral(" (") + result.reply + QLatin1Char(')');
    }
    // For these two failures the recorded argument is the address in the refused command, be it
    // the sender's or a recipient's.
    if (result.failure == SmtpFailure::Recipient || result.failure == SmtpFailure::Sender)
        result.address = QString::fromUtf8(m_exchange.argument);
    return result;
}

// Starts from a closed client, so new account or TLS settings never meet an old connection. If the
// NOOP fails, the handle is dropped again and isOpen() stays false.
SmtpResult SmtpClient::open()
{
    close();
    SmtpResult result;
    if (!prepare(&result.error)) {
        result.failure = SmtpFailure::Setup;
        return result;
    }
    // A harmless command proves the connection, TLS and login; curl keeps the
    // connection in the handle for the sends that follow.
    curl_easy_setopt(m_curl, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(m_curl, CURLOPT_MAIL_RCPT, nullptr);
    curl_easy_setopt(m_curl, CURLOPT_CUSTOMREQUEST, "NOOP");
    result = perform();
    if (!result.ok)
        close();
    m_open = result.ok;
    return result;
}

// Bad input returns before curl is called and leaves the connection open for the next message. A
// failure in perform(), including a deadline already past, closes it.
SmtpResult SmtpClient::sendMail(const QString &from, const QStringList &recipients,
                                const QByteArray &message)
{
    SmtpResult result;
    if (!m_open || !m_curl) {
        result.failure = SmtpFailure::ConnectionLost;
        result.error = QStringLiteral("not connected");
        return result;
    }
    if (recipients.isEmpty() || MailMessage::hasControlCharacter(from)) {
        result.failure = SmtpFailure::Setup;
        result.error = QStringLiteral("invalid sender or recipients");
        return result;
    }
    // curl keeps only the pointer to this list, so it has to live through perform() and is freed
    // on each way out.
    curl_slist *list = nullptr;
    for (const QString &recipient : recipients) {
        if (MailMessage::hasControlCharacter(recipient)) {
            curl_slist_free_all(list);
            result.failure = SmtpFailure::Setup;
            result.error = QStringLiteral("invalid recipient");
            return result;
        }
        list = curl_slist_append(list, ('<' + recipient.toUtf8() + '>').constData());
    }
    UploadSource source;
    source.data = &message;
    // Removes the NOOP that open() left in the handle, so that curl sends a message this time.
    curl_easy_setopt(m_curl, CURLOPT_CUSTOMREQUEST, nullptr);
    curl_easy_setopt(m_curl, CURLOPT_MAIL_FROM, ('<' + from.toUtf8() + '>').constData());
    curl_easy_setopt(m_curl, CURLOPT_MAIL_RCPT, list);
    curl_easy_setopt(m_curl, CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(m_curl, CURLOPT_READDATA, &source);
    curl_easy_setopt(m_curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(message.size()));
    curl_easy_setopt(m_curl, CURLOPT_UPLOAD, 1L);
    result = perform();
    // The handle outlives this call, but the list and source do not: their pointers are taken out
    // before the list is freed.
    curl_easy_setopt(m_curl, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(m_curl, CURLOPT_MAIL_RCPT, nullptr);
    curl_easy_setopt(m_curl, CURLOPT_READDATA, nullptr);
    curl_slist_free_all(list);
    if (!result.ok)
        close();
    return result;
}

// Called by the destructor, at the start of open() and after a failed transfer. The handle goes
// with its connection and options, so the next open() builds a new one. With no handle, only the
// flag is cleared.
void SmtpClient::close()
{
    m_open = false;
    if (!m_curl)
        return;
    // curl ends a connection it keeps with QUIT and waits for the reply up to the server
    // reply limit, which no call's limit bounds any more. With the socket shut first, the
    // QUIT fails at once and nothing waits.
    curl_socket_t socket = CURL_SOCKET_BAD;
    if (curl_easy_getinfo(m_curl, CURLINFO_ACTIVESOCKET, &socket) == CURLE_OK
        && socket != CURL_SOCKET_BAD) {
        ::shutdown(socket, SHUT_RDWR);
    }
    curl_easy_cleanup(m_curl);
    // The null pointer makes a second close() return early and prepare() create a new handle.
    m_curl = nullptr;
}
