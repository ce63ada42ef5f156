#include "firebirdtestserver.h"

#include <scaffolding/temporarydatabase.h>

#include <signal.h>
#include <sys/prctl.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUuid>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

namespace {

const QString serverProgram = QStringLiteral("/usr/sbin/firebird");
const QString isqlProgram = QStringLiteral("/usr/bin/isql-fb");
const QString libraryRoot = QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0");
const QString packagedSecurity = QStringLiteral("/var/lib/firebird/3.0/system/security3.fdb");
const QString configurationFolder = QStringLiteral("/etc/firebird/3.0");

quint16 freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

bool writeText(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(text.toUtf8()) == text.toUtf8().size();
}

} // namespace

FirebirdTestServer::FirebirdTestServer()
{
    m_password = QUuid::createUuid().toString(QUuid::Id128).left(8);
    if (!prepareRoot() || !start())
        return;
    // The program's databases sort Polish texts with a collation of the WIN1250
    // character set; a server that cannot load it is of no use to the tests.
    if (!askThroughServer(QStringLiteral("CREATE TABLE PROBE (NAME VARCHAR(10) COLLATE PXW_PLK)"),
                          60)) {
        m_reason = QStringLiteral("the server started from a private folder cannot load the "
                                  "WIN1250 collations (\"CHARACTER SET WIN1250 is not "
                                  "installed\")");
        kill();
    }
}

FirebirdTestServer::~FirebirdTestServer()
{
    kill();
}

bool FirebirdTestServer::isRunning() const
{
    return m_process.state() == QProcess::Running;
}

QString FirebirdTestServer::server() const
{
    return QStringLiteral("127.0.0.1/%1").arg(m_port);
}

bool FirebirdTestServer::prepareRoot()
{
    for (const QString &program : {serverProgram, isqlProgram}) {
        if (!QFileInfo(program).isExecutable()) {
            m_reason = program + QStringLiteral(" is not installed (Debian package "
                                                "firebird3.0-server; scripts/setup.sh)");
            m_fileMissing = true;
            return false;
        }
    }
    if (!QFileInfo(packagedSecurity).isReadable()) {
        m_reason = packagedSecurity + QStringLiteral(" cannot be read");
        m_fileMissing = true;
        return false;
    }
    if (!m_root.isValid()) {
        m_reason = QStringLiteral("no temporary folder");
        return false;
    }
    m_port = freePort();
    const QString root = m_root.path();
    QDir().mkpath(root + QStringLiteral("/lock"));
    QDir().mkpath(root + QStringLiteral("/tmp"));
    // The engine finds its plugins, character sets and messages below its root.
    for (const char *entry : {"plugins", "lib", "UDF", "firebird.msg"})
        QFile::link(libraryRoot + QLatin1Char('/') + QLatin1String(entry),
                    root + QLatin1Char('/') + QLatin1String(entry));
    // The character sets' module is looked up as "intl/fbintl" below the root,
    // and a link is followed out of the root and refused: a copy under that
    // name, or WIN1250 and its collations are "not installed".
    QDir().mkpath(root + QStringLiteral("/intl"));
    QFile::copy(libraryRoot + QStringLiteral("/intl/libfbintl.so"),
                root + QStringLiteral("/intl/fbintl"));
    QFile::copy(configurationFolder + QStringLiteral("/fbintl.conf"),
                root + QStringLiteral("/intl/fbintl.conf"));
    for (const char *entry : {"plugins.conf", "fbintl.conf"})
        QFile::copy(configurationFolder + QLatin1Char('/') + QLatin1String(entry),
                    root + QLatin1Char('/') + QLatin1String(entry));
    const QString security = root + QStringLiteral("/security3.fdb");
    const bool written =
            writeText(root + QStringLiteral("/databases.conf"), QString())
            && writeText(root + QStringLiteral("/firebird.conf"),
                         QStringLiteral("RemoteServicePort = %1\n"
                                        "RemoteBindAddress = 127.0.0.1\n"
                                        "SecurityDatabase = %2\n"
                                        "ServerMode = Super\n")
                                 .arg(m_port)
                                 .arg(security));
    if (!written || m_port == 0) {
        m_reason = QStringLiteral("the server's private folder could not be prepared");
        return false;
    }
    // The database whose attachment tells that the server is ready: a copy of
    // the build's pristine scratch file (WIN1250, no forced writes), which
    // costs no engine start of its own as a CREATE DATABASE would.
    QString failure;
    const QString pristine = TemporaryDatabase::pristineFile(TemporaryDatabase::Scratch, &failure);
    if (pristine.isEmpty() || !QFile::copy(pristine, probePath())) {
        m_reason = QStringLiteral("the probe database could not be made: %1").arg(failure);
        return false;
    }
    QFile::setPermissions(probePath(), QFile::ReadOwner | QFile::WriteOwner);
    if (!takeSecurity(security)) {
        m_reason = QStringLiteral("the private security database could not be set up");
        return false;
    }
    return true;
}

bool FirebirdTestServer::takeSecurity(const QString &security)
{
    // Setting the SYSDBA password starts an engine of its own, seconds on a
    // busy machine. The first server of a build sets a made-up password on a
    // copy of the packaged security database and leaves both in the build's
    // shared folder (the owner's alone); later servers copy them from there.
    const QString shared = TemporaryDatabase::sharedFolder() + QStringLiteral("/server-security");
    const QString passwordFile = shared + QStringLiteral("/password");
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    if (QFileInfo::exists(passwordFile)) {
        QFile file(passwordFile);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        m_password = QString::fromUtf8(file.readAll()).trimmed();
        return !m_password.isEmpty()
               && QFile::copy(shared + QStringLiteral("/security3.fdb"), security)
               && QFile::setPermissions(security, ownerOnly);
    }
    if (!QFile::copy(packagedSecurity, security) || !QFile::setPermissions(security, ownerOnly))
        return false;
    // Opened by the embedded engine of isql, the security database takes the
    // made-up SYSDBA password.
    if (!runIsql(security, QStringLiteral("CREATE OR ALTER USER SYSDBA PASSWORD '%1' USING PLUGIN "
                                          "Srp;\nCOMMIT;\n")
                                   .arg(m_password)))
        return false;
    // Made aside and renamed whole: another process sees both files or none.
    // When another one was first, this server keeps its own password.
    const QString aside = shared + QStringLiteral(".%1").arg(QCoreApplication::applicationPid());
    QDir(aside).removeRecursively();
    if (QDir().mkpath(aside)
        && QFile::setPermissions(aside, ownerOnly | QFile::ExeOwner)
        && QFile::copy(security, aside + QStringLiteral("/security3.fdb"))
        && writeText(aside + QStringLiteral("/password"), m_password)
        && QFile::setPermissions(aside + QStringLiteral("/password"), ownerOnly)
        && QDir().rename(aside, shared))
        return true;
    QDir(aside).removeRecursively();
    return true;
}

QString FirebirdTestServer::probePath() const
{
    return m_root.path() + QStringLiteral("/probe.fdb");
}

bool FirebirdTestServer::answersAttachment(int seconds)
{
    return askThroughServer(QStringLiteral("SELECT 1 FROM RDB$DATABASE"), seconds);
}

bool FirebirdTestServer::askThroughServer(const QString &statement, int seconds)
{
    // One attachment through the server by this process's own client, on a
    // thread of its own: a server that takes the connection but does not
    // answer costs no more than the limit (the thread is left to end when the
    // server does). A client process per question would cost its start, which
    // is seconds on a busy machine.
    struct Answer
    {
        std::promise<QString> failure;
    };
    auto answer = std::make_shared<Answer>();
    std::future<QString> told = answer->failure.get_future();
    static std::atomic<int> s_attachments{0};
    const QString name = QStringLiteral("firebirdtestserver-%1").arg(s_attachments++);
    std::thread([answer, name, statement, port = m_port, path = probePath(),
                 password = m_password] {
        QString failure;
        {
            QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), name);
            database.setHostName(QStringLiteral("127.0.0.1"));
            database.setPort(port);
            database.setDatabaseName(path);
            database.setUserName(user());
            database.setPassword(password);
            if (!database.open()) {
                failure = database.lastError().text();
            } else {
                database.transaction();
                QSqlQuery query(database);
                if (!query.exec(statement))
                    failure = query.lastError().text();
                else if (query.isSelect() && !query.next())
                    failure = QStringLiteral("no row answered");
                query.finish();
                if (!database.commit() && failure.isEmpty())
                    failure = database.lastError().text();
            }
            database.close();
        }
        QSqlDatabase::removeDatabase(name);
        answer->failure.set_value(failure);
    }).detach();
    if (told.wait_for(std::chrono::seconds(seconds)) != std::future_status::ready) {
        m_lastAnswer = QStringLiteral("no answer within %1 s").arg(seconds);
        return false;
    }
    m_lastAnswer = told.get();
    return m_lastAnswer.isEmpty();
}

bool FirebirdTestServer::runIsql(const QString &database, const QString &script)
{
    const QString scriptPath = m_root.path() + QStringLiteral("/init.sql");
    if (!writeText(scriptPath, script))
        return false;
    QProcess isql;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FIREBIRD"), m_root.path());
    environment.insert(QStringLiteral("FIREBIRD_LOCK"), m_root.path() + QStringLiteral("/lock"));
    environment.insert(QStringLiteral("FIREBIRD_TMP"), m_root.path() + QStringLiteral("/tmp"));
    isql.setProcessEnvironment(environment);
    isql.setWorkingDirectory(m_root.path());
    isql.setStandardInputFile(QProcess::nullDevice());
    QStringList arguments{QStringLiteral("-q"), QStringLiteral("-bail"), QStringLiteral("-user"),
                          user(), QStringLiteral("-i"), scriptPath};
    if (!database.isEmpty())
        arguments.append(database);
    isql.start(isqlProgram, arguments);
    const bool done = isql.waitForFinished(60000);
    QFile::remove(scriptPath);
    return done && isql.exitStatus() == QProcess::NormalExit && isql.exitCode() == 0;
}

bool FirebirdTestServer::start()
{
    if (isRunning())
        return true;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FIREBIRD"), m_root.path());
    environment.insert(QStringLiteral("FIREBIRD_LOCK"), m_root.path() + QStringLiteral("/lock"));
    environment.insert(QStringLiteral("FIREBIRD_TMP"), m_root.path() + QStringLiteral("/tmp"));
    m_process.setProcessEnvironment(environment);
    m_process.setWorkingDirectory(m_root.path());
    m_process.setStandardInputFile(QProcess::nullDevice());
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // A test killed outright takes its server with it.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    m_process.start(serverProgram, {});
    if (!m_process.waitForStarted(10000)) {
        m_reason = QStringLiteral("%1 did not start: %2").arg(serverProgram, m_process.errorString());
        return false;
    }
    // A server is ready once it answers an attachment: listening comes
    // earlier, and a desk's first question meanwhile would go unanswered. On a
    // busy machine that takes a while; the limit is only for a server that
    // never comes up.
    QDeadlineTimer deadline(readySeconds * 1000);
    // Each attachment tried costs a process and a client start, seconds on a
    // busy machine: the port is watched first (a refused connection is told
    // at once), and only a listening server is asked for an attachment.
    while (!deadline.hasExpired() && isRunning() && !listens())
        QThread::msleep(20);
    while (!deadline.hasExpired() && isRunning()) {
        const int left = int(std::max<qint64>(1, deadline.remainingTime() / 1000));
        if (answersAttachment(std::min(left, 30))) {
            m_reason.clear();
            return true;
        }
        QThread::msleep(20);
    }
    m_reason = QStringLiteral("%1 on port %2 did not answer an attachment within %3 s: %4 %5")
                       .arg(serverProgram)
                       .arg(m_port)
                       .arg(readySeconds)
                       .arg(m_lastAnswer, QString::fromLocal8Bit(m_process.readAll()));
    kill();
    return false;
}

bool FirebirdTestServer::listens() const
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, m_port);
    const bool connected = socket.waitForConnected(1000);
    socket.abort();
    return connected;
}

void FirebirdTestServer::kill()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished(10000);
}

void FirebirdTestServer::stop()
{
    if (m_process.processId() > 0)
        ::kill(pid_t(m_process.processId()), SIGSTOP);
}

void FirebirdTestServer::resume()
{
    if (m_process.processId() > 0)
        ::kill(pid_t(m_process.processId()), SIGCONT);
}
