#include "serveranswer.h"

#include "clientstatus.h"

#include <frame/logging.h>
#include <platform/waitcursor.h>
#include <platform/workerthread.h>

#include <ibase.h>

#include <memory>
#include <mutex>
#include <string>

namespace {

// What the worker hands back; it may outlive the wait.
struct Outcome
{
    std::mutex mutex;
    bool answered = false;
    QString text;
    QString code;
};

void addText(std::string &dpb, char tag, const QByteArray &value)
{
    dpb.push_back(tag);
    dpb.push_back(char(qMin(value.size(), qsizetype(255))));
    dpb.append(value.constData(), size_t(qMin(value.size(), qsizetype(255))));
}

// Attaches, asks the attachment's id and detaches.
void probe(const QByteArray &name, const std::string &dpb, const std::shared_ptr<Outcome> &outcome)
{
    ISC_STATUS_ARRAY status;
    isc_db_handle handle = 0;
    bool answered = isc_attach_database(status, short(name.size()), name.constData(), &handle,
                                        short(dpb.size()), dpb.data())
                    == 0;
    if (answered) {
        const char items[] = {isc_info_attachment_id, isc_info_end};
        char answer[32];
        answered = isc_database_info(status, &handle, short(sizeof items), items,
                                     short(sizeof answer), answer)
                   == 0;
    }
    const QString text = answered ? QString() : clientStatusText(status);
    const QString code = answered ? QString() : QString::number(isc_sqlcode(status));
    if (handle) {
        ISC_STATUS_ARRAY ignored;
        isc_detach_database(ignored, &handle);
    }
    const std::lock_guard<std::mutex> lock(outcome->mutex);
    outcome->answered = answered;
    outcome->text = text;
    outcome->code = code;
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
    bool ended = false;
    {
        const WaitCursor busy;
        ended = runInWorkerThreadWithin(
                [name = name.toLocal8Bit(), dpb, outcome] { probe(name, dpb, outcome); },
                seconds * 1000);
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
