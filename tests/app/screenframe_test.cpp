#include "programfolder.h"

#include <support/processids.h>

#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/types.h>

#include <csignal>

// The main window on a real X server with a window manager that decorates it: the
// frame's size is known there only after the window is shown, which the offscreen
// platform of the window tests never shows.

namespace {

const QRect s_screen(0, 0, 1600, 1000);

// The standard output of a short X client; empty when it failed.
QString output(const QString &program, const QStringList &arguments, const QString &display)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    process.closeWriteChannel();
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

int field(const QString &text, const char *pattern)
{
    const QRegularExpressionMatch match =
            QRegularExpression(QLatin1String(pattern)).match(text);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// A private X server of 1600 × 1000 (the server picks a free display itself) with
// openbox on it; both end with the object.
class DecoratedScreen
{
public:
    ~DecoratedScreen()
    {
        for (QProcess *process : {&m_windowManager, &m_server}) {
            if (process->state() == QProcess::NotRunning)
                continue;
            process->terminate();
            if (!process->waitForFinished(5000)) {
                process->kill();
                process->waitForFinished();
            }
        }
    }

    // The first of the programs the screen needs that is not installed, or empty.
    static QString missingProgram()
    {
        for (const char *program : {"Xvfb", "openbox", "xwininfo", "xprop", "xdotool"}) {
            if (QStandardPaths::findExecutable(QLatin1String(program)).isEmpty())
                return QStringLiteral("%1 is not installed (scripts/setup.sh installs it)")
                        .arg(QLatin1String(program));
        }
        return {};
    }

    // The reason the screen cannot be had, or empty once it runs.
    QString start()
    {
        // The display's number comes on standard output once the server listens.
        m_server.start(QStringLiteral("Xvfb"),
                       {QStringLiteral("-displayfd"), QStringLiteral("1"),
                        QStringLiteral("-screen"), QStringLiteral("0"),
                        QStringLiteral("1600x1000x24"), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp")});
        m_server.closeWriteChannel();
        // The limits below only end a wait for a server that never comes; a busy machine
        // may take its time.
        const QDeadlineTimer deadline(120000);
        while (!m_server.canReadLine() && !deadline.hasExpired()
               && m_server.state() != QProcess::NotRunning)
            m_server.waitForReadyRead(200);
        const QByteArray number = m_server.readLine().trimmed();
        if (number.isEmpty())
            return QStringLiteral("Xvfb did not start: ")
                    + QString::fromLocal8Bit(m_server.readAllStandardError());
        m_display = QLatin1Char(':') + QString::fromLatin1(number);

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), m_display);
        m_windowManager.setProcessEnvironment(environment);
        m_windowManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        m_windowManager.closeWriteChannel();
        // The window manager is there once it names itself on the root window.
        const QDeadlineTimer managed(120000);
        while (!output(QStringLiteral("xprop"),
                       {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")},
                       m_display)
                        .contains(QLatin1String("window id"))) {
            if (managed.hasExpired() || m_windowManager.state() == QProcess::NotRunning)
                return QStringLiteral("openbox did not start");
            QThread::msleep(50);
        }
        return {};
    }

    QString display() const { return m_display; }

private:
    QProcess m_server;
    QProcess m_windowManager;
    QString m_display;
};

// The program in a world of its own, shown on a display, its window's size
// stored beforehand and read back after its closing.
class SizedProgram : public ProgramFolder
{
public:
    void storeSize(const QSize &size) const
    {
        QFile ini(ini_path());
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[Debug]\nDebugLogin=1\n[Admin]\nData_archiwizacji_local="
                      + QDate::currentDate().toString(Qt::ISODate).toLatin1()
                      + "\n[MainForm]\nInitMax=0\nWidth=" + QByteArray::number(size.width())
                      + "\nHeight=" + QByteArray::number(size.height()) + "\n");
    }

    // The size the last closing wrote.
    QSize storedSize() const
    {
        const QString ini = QString::fromUtf8(read(ini_path()));
        return QSize(field(ini, "\\nWidth=(\\d+)"), field(ini, "\\nHeight=(\\d+)"));
    }

    void start(QProcess &program, const QString &display) const
    {
        QProcessEnvironment shown = environment();
        shown.insert(QStringLiteral("DISPLAY"), display);
        shown.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        shown.remove(QStringLiteral("WAYLAND_DISPLAY"));
        ProgramFolder::start(program, shown);
    }
};

struct Placement
{
    QRect window;       // the window's own area, on the screen
    QMargins frame;     // the window manager's frame around it
    QRect outer() const { return window.marginsAdded(frame); }
};

// The main window's place once the window manager has framed it and it has stayed put
// for a second; an empty window when it never did.
Placement settledPlacement(qint64 pid, const QString &display)
{
    Placement last;
    QDeadlineTimer steady(1000);
    const QDeadlineTimer deadline(120000);
    while (!deadline.hasExpired()) {
        const QString ids = output(QStringLiteral("xdotool"),
                                   {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                    QStringLiteral("--pid"), QString::number(pid)},
                                   display);
        Placement now;
        const QString id = ids.section(QLatin1Char('\n'), 0, 0).trimmed();
        if (!id.isEmpty()) {
            const QString info =
                    output(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id}, display);
            now.window = QRect(field(info, "Absolute upper-left X:\\s+(-?\\d+)"),
                               field(info, "Absolute upper-left Y:\\s+(-?\\d+)"),
                               field(info, "\\n\\s*Width:\\s+(\\d+)"),
                               field(info, "\\n\\s*Height:\\s+(\\d+)"));
            const QString extents = output(
                    QStringLiteral("xprop"),
                    {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")}, display);
            const QRegularExpressionMatch match =
                    QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)"))
                            .match(extents);
            if (match.hasMatch())
                now.frame = QMargins(match.captured(1).toInt(), match.captured(3).toInt(),
                                     match.captured(2).toInt(), match.captured(4).toInt());
        }
        if (now.window != last.window || now.frame != last.frame || now.frame.isNull()) {
            last = now;
            steady = QDeadlineTimer(1000);
        } else if (steady.hasExpired()) {
            return last;
        }
        QThread::msleep(100);
    }
    return {};
}

} // namespace

// A stored size as large as the screen, or larger, opens the window whole on the screen
// with its frame, and the size the closing writes back fits it too.
TEST(ScreenFrame, AStoredSizeOpensWholeOnAScreenWithAWindowManager)
{
    // The set-up script installs what the screen needs: a program missing fails the test;
    // a screen that will not start where it is all installed (no X server allowed) is
    // skipped.
    const QString missing = DecoratedScreen::missingProgram();
    ASSERT_TRUE(missing.isEmpty()) << missing.toStdString();
    DecoratedScreen screen;
    const QString reason = screen.start();
    if (!reason.isEmpty())
        GTEST_SKIP() << reason.toStdString();
    SizedProgram folder;
    for (const QSize stored : {QSize(5000, 3000), QSize(1590, 990)}) {
        SCOPED_TRACE(std::to_string(stored.width()) + "x" + std::to_string(stored.height()));
        folder.storeSize(stored);
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        folder.start(program, screen.display());
        ASSERT_TRUE(folder.waitForWindow(program));

        const Placement shown = settledPlacement(program.processId(), screen.display());
        ASSERT_FALSE(shown.window.isEmpty());
        EXPECT_FALSE(shown.frame.isNull()) << "the window manager framed no window";
        // The title bar, the frame and the button row along the window's bottom are
        // all on the screen.
        EXPECT_TRUE(s_screen.contains(shown.outer()))
                << shown.outer().x() << "," << shown.outer().y() << " "
                << shown.outer().width() << "x" << shown.outer().height();
        // The window takes the screen's height, less the frame's.
        EXPECT_GE(shown.outer().height(), s_screen.height() - 2);

        sendSignal(program.processId(), SIGTERM);
        ASSERT_TRUE(program.waitForFinished(120000));
        EXPECT_EQ(program.exitCode(), 0);
        const QSize written = folder.storedSize();
        EXPECT_EQ(written, shown.window.size());
        EXPECT_LE(written.width() + shown.frame.left() + shown.frame.right(), s_screen.width());
        EXPECT_LE(written.height() + shown.frame.top() + shown.frame.bottom(),
                  s_screen.height());
    }
}
