#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A Firebird server of the test's own: the server program of the Debian
// package, run as a child process on a free loopback port with a private root
// folder (configuration, lock folder, temporary folder) and a private
// security database whose SYSDBA password is made up for the build. The
// system's own server service is neither used nor needed.
//
// A server program or file that the set-up script installs and that is
// missing fails the test (the reason, one line); a server that does not start
// here is the test's to skip:
//
//     FirebirdTestServer server;
//     ASSERT_FALSE(server.fileMissing()) << server.skipReason().toStdString();
//     if (!server.isRunning())
//         GTEST_SKIP() << server.skipReason().toStdString();
//     connectTo(server.server(), path);   // with server.password() in the ini
class FirebirdTestServer
{
public:
    FirebirdTestServer();
    ~FirebirdTestServer();

    FirebirdTestServer(const FirebirdTestServer &) = delete;
    FirebirdTestServer &operator=(const FirebirdTestServer &) = delete;

    bool isRunning() const;
    // Why the server could not be started (empty while it runs).
    QString skipReason() const { return m_reason; }
    // Whether it could not start for want of a file the set-up script installs.
    bool fileMissing() const { return m_fileMissing; }
    // "127.0.0.1/<port>", as the program's connection settings name a server.
    QString server() const;
    quint16 port() const { return m_port; }
    QString password() const { return m_password; }
    static QString user() { return QStringLiteral("SYSDBA"); }

    // Kills the server process, as a crash or a power cut would.
    void kill();
    // Stops the server process where it is (SIGSTOP) and lets it go on
    // (SIGCONT), as a hung server or a dead network path looks to a desk:
    // connections stay open and nothing answers.
    void stop();
    void resume();
    // The server process, for a kill from another thread (0 when none runs).
    qint64 processId() const { return m_process.processId(); }
    // Starts it again on the same port and waits until it answers an
    // attachment (readySeconds at most); false, with skipReason, when it
    // never does.
    bool start();
    // Whether an attachment through the server is answered within the limit.
    bool answersAttachment(int seconds);
    static constexpr int readySeconds = 180;

private:
    bool prepareRoot();
    // Puts a security database whose SYSDBA password is m_password at the path.
    bool takeSecurity(const QString &security);
    // Runs the script with isql (embedded on the database, or through the
    // server when the script connects itself); true when it all went through.
    bool runIsql(const QString &database, const QString &script);
    QString probePath() const;
    // Runs the statement on the probe database through the server, in a
    // transaction of its own; true when it went through within the limit.
    bool askThroughServer(const QString &statement, int seconds);
    // Whether the server's port takes a connection (it may not answer yet).
    bool listens() const;

    QTemporaryDir m_root;
    QProcess m_process;
    quint16 m_port = 0;
    QString m_password;
    QString m_reason;
    QString m_lastAnswer;
    bool m_fileMissing = false;
};
