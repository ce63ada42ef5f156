/*
 * Sorts failed database calls into write conflicts, lost connections and the rest, reopens the
 * data module's main connection when it is lost, and keeps the user from hearing of one loss
 * several times. The classifiers work on a QSqlError, and the connection probe turns a failed
 * engine call into one as well, so both kinds of failure pass the same tests. Recovery goes
 * through the data module's reconnect and leaves other connections alone. While a notice scope
 * lives it is the installed message presenter: it lets its own notice through once and then turns
 * plain boxes into log lines.
 */
#include "connectionfailures.h"

#include "clientstatus.h"
#include "tformdatabase.h"

#include <frame/logging.h>
#include <frame/messages.h>

#include <QSqlDriver>
#include <QVariant>

#include <ibase.h>

namespace {

// The engine's texts, as the client library reports them in the driver's text.
bool mentionsAny(const QSqlError &error, std::initializer_list<const char *> texts)
{
    const QString text = error.databaseText() + QLatin1Char(' ') + error.driverText();
    for (const char *part : texts) {
        if (text.contains(QLatin1String(part), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

bool isWriteConflict(const QSqlError &error)
{
    if (error.type() == QSqlError::NoError)
        return false;
    // SQLCODE -913: deadlock / update conflict; -901 covers the lock time-out.
    return mentionsAny(error, {"update conflicts with concurrent update", "deadlock",
                               "lock conflict", "lock time-out"});
}

bool isConnectionLost(const QSqlError &error)
{
    if (error.type() == QSqlError::NoError)
        return false;
    // The code -902 is enough by itself; the texts catch a loss reported under another code or
    // under none.
    return error.nativeErrorCode() == QLatin1String("-902")
        || mentionsAny(error, {"connection shutdown", "connection lost",
                               "error reading data from the connection",
                               "error writing data to the connection",
                               "connection rejected by remote interface"});
}

bool connectionAnswers(const QSqlDatabase &database, QSqlError *error)
{
    // The ConnectionError type matters: isConnectionLost answers false for NoError before it looks
    // at code or text.
    auto fail = [error](const QString &text, const QString &code) {
        if (error)
            *error = QSqlError(QStringLiteral("The connection does not answer"), text,
                               QSqlError::ConnectionError, code);
        return false;
    };
    if (!database.isOpen() || !database.driver())
        return fail(QStringLiteral("the connection is closed"), QString());
    bool ok = false;
    // The driver hands out its attachment handle inside a QVariant; a value that does not convert,
    // or zero, means there is no attachment to ask about.
    isc_db_handle handle = database.driver()->handle().toUInt(&ok);
    if (!ok || handle == 0)
        return fail(QStringLiteral("the connection has no attachment"), QString());
    // One item is requested, ended by isc_info_end. The content of the answer is not read: a
    // return of 0 from the call already shows that the engine replied.
    const char items[] = {isc_info_attachment_id, isc_info_end};
    char answer[32];
    ISC_STATUS_ARRAY status;
    if (isc_database_info(status, &handle, short(sizeof items), items, short(sizeof answer),
                          answer)
        == 0)
        return true;
    // The SQLCODE becomes the native error code, so a failure with -902 is recognised by
    // isConnectionLost, which reopenIfLost depends on.
    return fail(clientStatusText(status), QString::number(isc_sqlcode(status)));
}

QString clientStatusText(const ISC_STATUS *status)
{
    QString text;
    char part[512];
    const ISC_STATUS *vector = status;
    // fb_interpret moves vector on to the next message at each call and returns 0 when none is
    // left, so the loop works on a copy of the pointer and needs no index.
    while (fb_interpret(part, sizeof part, &vector) > 0) {
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += QString::fromLocal8Bit(part);
    }
    return text;
}

bool recoverLostConnection(const QSqlDatabase &database, const QSqlError &error)
{
    TFormDatabase *module = formDatabase();
    // Connections are told apart by name. Another connection has to be turned away here, because
    // module->reconnect() takes no argument saying which one to reopen.
    if (!module || !isConnectionLost(error)
        || database.connectionName() != module->mainDatabase().connectionName())
        return false;
    getLogging().error(QStringLiteral("CommonCode\\database\\DatabaseF reconnect after: ")
                       + error.text());
    return module->reconnect();
}

bool reopenIfLost(const QSqlDatabase &database)
{
    TFormDatabase *module = formDatabase();
    if (!module || database.connectionName() != module->mainDatabase().connectionName())
        return true;
    if (database.isOpen()) {
        QSqlError error;
        if (connectionAnswers(database, &error) || !isConnectionLost(error))
            return true;
    } else if (!module->connectionLost()) {
        // Closed, but the module does not count it as lost, so nothing is reopened.
        return true;
    }
    getLogging().error(QStringLiteral("CommonCode\\database\\DatabaseF the connection was "
                                      "lost, opened again"));
    return module->reconnect();
}

// ---- Telling the user ------------------------------------------------------------

namespace {

// The innermost living scope, or null outside any; the scopes form a stack linked through m_outer.
ConnectionNotices *s_notices = nullptr;

} // namespace

// The previous presenter and scope are saved in the initialisers, before the body puts this object
// in their place.
ConnectionNotices::ConnectionNotices(QString lostText, QString silentText)
    : m_previous(installedMessagePresenter())
    , m_outer(s_notices)
    , m_lostText(std::move(lostText))
    , m_silentText(std::move(silentText))
{
    s_notices = this;
    setMessagePresenter(this);
}

// Scopes must end in the reverse order of their creation: if an outer one ended first, the inner
// one would later restore pointers to a destroyed object.
ConnectionNotices::~ConnectionNotices()
{
    setMessagePresenter(m_previous);
    s_notices = m_outer;
}

ConnectionNotices *ConnectionNotices::current()
{
    return s_notices;
}

QString ConnectionNotices::genericLostText()
{
    return QStringLiteral("Utracono połączenie z bazą danych.\n"
                          "Sprawdź połączenie i spróbuj ponownie.");
}

QString ConnectionNotices::genericSilentText()
{
    return QStringLiteral("Serwer bazy danych nie odpowiada.\n"
                          "Sprawdź, czy serwer działa i czy sieć jest sprawna, "
                          "a potem spróbuj ponownie.");
}

// A notice already told keeps its text in m_notice, so present still recognises it after the words
// change.
void ConnectionNotices::reword(QString lostText, QString silentText)
{
    m_lostText = std::move(lostText);
    m_silentText = std::move(silentText);
}

// m_notice is set before the box is shown, because present recognises the notice by comparing
// texts. A second call in the same scope does nothing, whether it concerns a lost connection or a
// silent server.
void ConnectionNotices::tell(const QString &text)
{
    if (told())
        return;
    m_notice = text;
    showMessageText(MessageType::Error, text);
}

MessageAnswer ConnectionNotices::present(const MessageRequest &request)
{
    if (!m_previous)
        return request.defaultButton;
    MessagePresenter &next = *m_previous;
    // The notice itself may come later than it was told (held while a lock
    // was taken), after boxes of the same failure: those stay in the log.
    if (told() && !m_noticeShown && request.text == m_notice) {
        // From here on another Ok box with the same text counts as a repeat and is only logged.
        m_noticeShown = true;
        return next.present(request);
    }
    // Only boxes with a lone Ok button are held back, since their answer is known in advance; a
    // box that offers a choice still goes on to the previous presenter.
    if (told() && request.buttons == MessageButtons::Ok) {
        getLogging().debug(QStringLiteral("CommonCode\\database\\ConnectionNotices present "
                                          "not shown after the connection notice: ")
                           + request.text);
        return MessageAnswer::Ok;
    }
    return next.present(request);
}

void tellLostConnection()
{
    if (ConnectionNotices *notices = ConnectionNotices::current())
        notices->tell(notices->m_lostText);
    else
        showMessageText(MessageType::Error, ConnectionNotices::genericLostText());
}

void tellServerSilent()
{
    if (ConnectionNotices *notices = ConnectionNotices::current())
        notices->tell(notices->m_silentText);
    else
        showMessageText(MessageType::Error, ConnectionNotices::genericSilentText());
}

// Carries -902 so that isConnectionLost accepts it like an error from the engine.
QSqlError closedConnectionError()
{
    return QSqlError(QStringLiteral("Brak połączenia z bazą danych."),
                     QStringLiteral("the connection is closed"), QSqlError::ConnectionError,
                     QStringLiteral("-902"));
}

// A failedMessage of 0 or less keeps other failures silent, while a lost connection is told
// regardless.
void tellFailedRead(const QSqlError &error, int failedMessage)
{
    if (isConnectionLost(error))
        tellLostConnection();
    else if (failedMessage > 0)
        showMessage(failedMessage);
}
