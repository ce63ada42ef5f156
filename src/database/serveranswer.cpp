#include "serveranswer.h"

#include "clientstatus.h"

#include <frame/logging.h>
#include <platform/waitcursor.h>
#include <platform/workerthread.h>

#include <ibase.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace {

// What the worker hands back; it may outlive the wait.
struct Outcome
{
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    bool answered = false;
    QString text;
    QString code;

    // True when the worker ended within the time.
    bool waitFor(std::chrono::milliseconds time)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return ended.wait_for(lock, time, [this] { return done; });
    }
};

void addText(std::string &dpb, char tag, const QByteArray &value)
{
    dpb.push_back(tag);
    dpb.push_back(char(qMin(value.size(), qsizetype(255))));
    dpb.append(value.constData(), size_t(qMin(value.size(), qsizetype(255))));
}

// The question's own attachment, kept from one question to the next so that a
// question costs one round trip, not an attachment: the worker that asks takes
// it, and gives it back once the server has answered over it. A worker left
// waiting on a stopped server keeps it; the next question attaches anew.
struct KeptAttachment
{
    std::mutex mutex;
    std::string key; // the database's name and the attachment's parameters
    isc_db_handle handle = 0;
};

KeptAttachment &keptAttachment()
{
    static KeptAttachment kept;
    return kept;
}

void detach(isc_db_handle &handle)
{
    if (!handle)
        return;
    ISC_STATUS_ARRAY ignored;
    isc_detach_database(ignored, &handle);
    handle = 0;
}

// The kept attachment of this database; 0 when none is kept. One kept for
// another database (the desk connected elsewhere) is let go.
isc_db_handle takeKept(const std::string &key)
{
    isc_db_handle handle = 0;
    isc_db_handle other = 0;
    {
        KeptAttachment &kept = keptAttachment();
        const std::lock_guard<std::mutex> lock(kept.mutex);
        (kept.key == key ? handle : other) = std::exchange(kept.handle, 0);
    }
    detach(other);
    return handle;
}

void keep(const std::string &key, isc_db_handle handle)
{
    {
        KeptAttachment &kept = keptAttachment();
        const std::lock_guard<std::mutex> lock(kept.mutex);
        if (!kept.handle) {
            kept.key = key;
            kept.handle = handle;
            return;
        }
    }
    detach(handle);
}

bool askAttachment(ISC_STATUS *status, isc_db_handle &handle)
{
    const char items[] = {isc_info_attachment_id, isc_info_end};
    char answer[32];
    return isc_database_info(status, &handle, short(sizeof items), items, short(sizeof answer),
                             answer)
            == 0;
}

// Asks over the kept attachment, else (none kept, or it died with a server
// restart) over a new one, which is kept when it answered.
void probe(const QByteArray &name, const std::string &dpb, const std::shared_ptr<Outcome> &outcome)
{
    const std::string key = std::string(name.constData(), size_t(name.size())) + '\0' + dpb;
    ISC_STATUS_ARRAY status;
    isc_db_handle handle = takeKept(key);
    bool answered = handle && askAttachment(status, handle);
    if (!answered) {
        detach(handle);
        answered = isc_attach_database(status, short(name.size()), name.constData(), &handle,
                                       short(dpb.size()), dpb.data())
                        == 0
                && askAttachment(status, handle);
    }
    const QString text = answered ? QString() : clientStatusText(status);
    const QString code = answered ? QString() : QString::number(isc_sqlcode(status));
    if (answered)
        keep(key, handle);
    else
        detach(handle);
    const std::lock_guard<std::mutex> lock(outcome->mutex);
    outcome->answered = answered;
    outcome->text = text;
    outcome->code = code;
    outcome->done = true;
    outcome->ended.notify_all();
}

} // namespace

ServerAnswer askServer(const QSqlDatabase &database, int seconds, QSqlError *error)
{
    if (database.hostName().isEmpty())
        return ServerAnswer::Answers;
    // The name as the client library takes it: host[/port]:path.
    QString name = database.hostName();
    if (database.port() > 0)
        name += QLatin1Char('/') + QString::number(database.port());
    name += QLatin1Char(':') + database.databaseName();
    std::string dpb(1, char(isc_dpb_version1));
    addText(dpb, isc_dpb_user_name, database.userName().toUtf8());
    addText(dpb, isc_dpb_password, database.password().toUtf8());
    // The attachment gives up by itself a little after the wait has: a
    // worker left behind ends on its own.
    const qint32 connectTimeout = seconds + 2;
    dpb.push_back(char(isc_dpb_connect_timeout));
    dpb.push_back(char(4));
    for (int shift = 0; shift < 32; shift += 8)
        dpb.push_back(char((connectTimeout >> shift) & 0xff));

    auto outcome = std::make_shared<Outcome>();
    std::thread([name = name.toLocal8Bit(), dpb, outcome] { probe(name, dpb, outcome); })
            .detach();
    // A server that answers does so within a round trip or two: that is waited for
    // in place, without a local event loop and its polling. Longer, the window
    // keeps painting under a wait cursor until the limit.
    const std::chrono::milliseconds quick(100);
    bool ended = outcome->waitFor(quick);
    if (!ended) {
        const WaitCursor busy;
        const std::chrono::milliseconds rest = std::chrono::seconds(seconds) - quick;
        ended = runInWorkerThreadWithin([outcome, rest] { outcome->waitFor(rest); },
                                        int(rest.count()))
                && outcome->waitFor(std::chrono::milliseconds(0));
    }
    if (!ended) {
        getLogging().error(QStringLiteral("CommonCode\\database\\ServerAnswer askServer "
                                          "no answer within %1 s from ")
                                   .arg(seconds)
                           + database.hostName());
        if (error)
            *error = QSqlError(QStringLiteral("The server does not answer"),
                               QStringLiteral("no answer within %1 s").arg(seconds),
                               QSqlError::ConnectionError);
        return ServerAnswer::Silent;
    }
    const std::lock_guard<std::mutex> lock(outcome->mutex);
    if (outcome->answered)
        return ServerAnswer::Answers;
    getLogging().error(QStringLiteral("CommonCode\\database\\ServerAnswer askServer ")
                       + outcome->text);
    if (error)
        *error = QSqlError(QStringLiteral("The server refused the attachment"), outcome->text,
                           QSqlError::ConnectionError, outcome->code);
    return ServerAnswer::Failed;
}

void releaseServerAttachment()
{
    // No database is named by an empty key: whatever is kept goes.
    takeKept(std::string());
}
