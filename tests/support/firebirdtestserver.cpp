#include "firebirdtestserver.h"

#include <signal.h>
#include <sys/prctl.h>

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

#include <algorithm>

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
    if (!runIsql(QString(),
                 QStringLiteral("CONNECT '%1:%2' USER '%3' PASSWORD '%4';\n"
                                "CREATE TABLE PROBE (NAME VARCHAR(10) COLLATE PXW_PLK);\n"
                                "COMMIT;\n")
                         .arg(server(), probePath(), user(), m_password))) {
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
                                 .arg(security))
            && QFile::copy(packagedSecurity, security);
    if (!written || m_port == 0) {
        m_reason = QStringLiteral("the server's private folder could not be prepared");
        return false;
    }
    QFile::setPermissions(security, QFile::ReadOwner | QFile::WriteOwner);
    // Opened by the embedded engine of isql, the security database takes the
    // run's SYSDBA password.
    if (!runIsql(security, QStringLiteral("CREATE OR ALTER USER SYSDBA PASSWORD '%1' USING PLUGIN "
                                          "Srp;\nCOMMIT;\n")
                                   .arg(m_password))) {
        m_reason = QStringLiteral("the private security database could not be set up");
        return false;
    }
    // The database whose attachment tells that the server is ready, made by
    // the embedded engine before the server runs.
    if (!runIsql(QString(), QStringLiteral("CREATE DATABASE '%1' DEFAULT CHARACTER SET WIN1250;\n"
                                           "COMMIT;\n")
                                    .arg(probePath()))) {
        m_reason = QStringLiteral("the probe database could not be created");
        return false;
    }
    return true;
}

QString FirebirdTestServer::probePath() const
{
    return m_root.path() + QStringLiteral("/probe.fdb");
}

bool FirebirdTestServer::answersAttachment(int seconds)
{
    // One attachment through the server, by a process of its own: a server
    // that takes the connection but does not answer it costs no more than
    // the limit.
    QProcess isql;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ISC_USER"), user());
    environment.insert(QStringLiteral("ISC_PASSWORD"), m_password);
    isql.setProcessEnvironment(environment);
    isql.setProcessChannelMode(QProcess::MergedChannels);
    isql.start(isqlProgram, {QStringLiteral("-q"), QStringLiteral("-bail"),
                             server() + QLatin1Char(':') + probePath()});
    if (!isql.waitForStarted(seconds * 1000))
        return false;
    isql.write("SELECT 1 FROM RDB$DATABASE;\nQUIT;\n");
    isql.closeWriteChannel();
    if (!isql.waitForFinished(seconds * 1000)) {
        isql.kill();
        isql.waitForFinished(10000);
        m_lastAnswer = QStringLiteral("no answer within %1 s").arg(seconds);
        return false;
    }
    m_lastAnswer = QString::fromLocal8Bit(isql.readAll()).trimmed();
    return isql.exitStatus() == QProcess::NormalExit && isql.exitCode() == 0;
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
    while (!deadline.hasExpired() && isRunning()) {
        const int left = int(std::max<qint64>(1, deadline.remainingTime() / 1000));
        if (answersAttachment(std::min(left, 30))) {
            m_reason.clear();
            return true;
        }
        QThread::msleep(100);
    }
    m_reason = QStringLiteral("%1 on port %2 did not answer an attachment within %3 s: %4 %5")
                       .arg(serverProgram)
                       .arg(m_port)
                       .arg(readySeconds)
                       .arg(m_lastAnswer, QString::fromLocal8Bit(m_process.readAll()));
    kill();
    return false;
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
