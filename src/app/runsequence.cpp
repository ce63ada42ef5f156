#include "runsequence.h"

#include <database/schemaupgrade.h>
#include <database/tformdatabase.h>
#include <frame/configuration.h>
#include <frame/logging.h>
#include <frame/messages.h>
#include <frame/startuperrorstate.h>
#include <frame/ui/tformsplashscreen.h>
#include <mainwindow/ui/datasafety.h>
#include <mainwindow/ui/tformmain.h>
#include <platform/messagepresenter.h>
#include <platform/terminationsignals.h>
#include <platform/workerthread.h>
#include <printing/tformreports.h>
#include <printing/ui/reportpreview.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <cstdio>
#include <memory>

TFormMain *FormMain = nullptr;
TFormDatabase *FormDatabase = nullptr;
TFormReports *FormReports = nullptr;

// Taken over by runApplication; a start that fails before that leaves it to the end
// of the process.
static TFormSplashScreen *s_startupSplash = nullptr;

// Paints the splash window now: the message loop is not running yet.
static void paintNow(TFormSplashScreen *splash)
{
    splash->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void showStartupSplash(int edition)
{
    if (s_startupSplash)
        return;
    s_startupSplash = new TFormSplashScreen(nullptr, edition);
    s_startupSplash->show();
    paintNow(s_startupSplash);
}

// The data folder or its disk may have failed the start since it was checked (removed
// meanwhile, filled by a first start's databases): what of it, in the folder's words.
static QString storageProblemAfterConnect(const StorageProblem &storageProblem)
{
    // A stop asked for during the upgrade is no failure.
    if (!storageProblem || (getErrorKind() == 4 && upgradeStoppedOnRequest()))
        return QString();
    return storageProblem(!isDatabaseUsable());
}

static void tellStorageProblem(const QString &problem)
{
    QString line = problem;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    getLogging().error(QStringLiteral("Kortum runApplication ") + line);
    // Also for whoever started the program from a terminal or a script.
    fprintf(stderr, "%s\n", problem.toLocal8Bit().constData());
    showMessageText(MessageType::Error, problem);
}

bool runApplication(IConfiguration *configuration, IPostCodes *postCodes, ISettings *settings,
                    ILogging *log, IMailService *mailService, IIniFile *iniFile,
                    IColors *colors, CommonPrintSettings *printSettings,
                    const StorageProblem &storageProblem)
{
    QCoreApplication::setApplicationName(configuration->displayName());

    std::unique_ptr<TFormSplashScreen> splash(s_startupSplash);
    s_startupSplash = nullptr;
    if (!splash)
        splash = std::make_unique<TFormSplashScreen>(nullptr, configuration->editionType());
    splash->show();
    paintNow(splash.get());
    splash->stepProgress();

    FormMain = new TFormMain;
    FormMain->init(configuration, postCodes, settings, log, mailService, iniFile, colors,
                   printSettings);
    // Closing the one window ends the run.
    FormMain->dataSafety()->setClosingEndsProgram(true);
    splash->stepProgress();
    paintNow(splash.get());

    FormDatabase = new TFormDatabase;
    FormDatabase->setup(configuration, iniFile, log);
    // An upgrade that finishes one a stop cut short says so while it runs.
    TFormSplashScreen *shown = splash.get();
    setUpgradeNoticeShower([shown](const QString &text) {
        shown->showNotice(text);
        paintNow(shown);
    });
    connectFromSettings();
    setUpgradeNoticeShower({});
    // The first connection loads the engine, which puts its own signal handlers over
    // ours: a signal during the rest of the start-up must reach the program, not shut
    // the engine down under the window being built.
    TerminationSignals::install();
    const QString storage = storageProblemAfterConnect(storageProblem);
    if (!storage.isEmpty()) {
        splash->hide();
        tellStorageProblem(storage);
        return false;
    }
    splash->stepProgress();
    paintNow(splash.get());

    FormReports = new TFormReports;
    FormReports->setup(printSettings, configuration);
    FormReports->setPreviewer(showReportPreview);
    FormReports->setPdfFileAsker(askPdfFileName);
    splash->stepProgress();
    paintNow(splash.get());

    FormMain->initializeProgram();
    splash->stepProgress();
    paintNow(splash.get());
    // The engine is loaded by now and has put its own handlers over ours.
    TerminationSignals::install();

    // The full gauge has been painted; the window that replaces the splash is
    // ready, so nobody is kept waiting to see it.
    splash->hide();
    splash.reset();

    FormMain->show();
    // A signal that came during the start-up closes the program as soon as it can.
    if (TerminationSignals::instance()->requested()) {
        FormMain->close();
        return true;
    }
    QApplication::exec();
    return true;
}

namespace {

// While the program closes on a signal nobody is there to click (a logout, a kill): every
// box is written to the log instead and answered with its default button, so that the
// closing runs to its end whatever fails in it (a full disk).
class TerminationPresenter : public MessagePresenter
{
public:
    MessageAnswer present(const MessageRequest &request) override
    {
        QString text = request.text;
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        getLogging().error(QStringLiteral("Kortum closeOnTermination ") + request.caption
                           + QStringLiteral(": ") + text);
        return request.defaultButton;
    }
};

} // namespace

static void closeWhenUnwound();

void closeOnTermination()
{
    static TerminationPresenter s_presenter;
    setMessagePresenter(&s_presenter);
    // Open dialogs first, so that their own loops end before the window closes.
    for (int guard = 0; guard < 50; ++guard) {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            break;
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        if (modal->isVisible())
            modal->hide();
    }
    // Queued, so that it runs once the dialogs' handlers have returned. During the start-up
    // the run sequence itself closes the window before the message loop would begin.
    QMetaObject::invokeMethod(qApp, &closeWhenUnwound, Qt::QueuedConnection);
}

static void closeWhenUnwound()
{
    // A mail send or a download waits in a local loop and goes on when it ends (it gives
    // up on the signal at once): the window closes after it, not under it.
    if (LocalLoopScope::active()) {
        QTimer::singleShot(20, qApp, &closeWhenUnwound);
        return;
    }
    if (!FormMain || !FormMain->isVisible())
        return;
    FormMain->close();
    QCoreApplication::exit(0);
}

void freeMainForms()
{
    delete FormReports;
    FormReports = nullptr;
    // The window's lists and queries use the data module's connections: they go first,
    // so that the connections are closed with nothing left on them.
    delete FormMain;
    FormMain = nullptr;
    delete FormDatabase;
    FormDatabase = nullptr;
}

// A request that arrives while the splash window is still up finds the window not yet
// shown; the window comes up by itself moments later.
void bringMainWindowToFront()
{
    if (FormMain && (FormMain->isVisible() || FormMain->isMinimized()))
        FormMain->bringToFront();
}
