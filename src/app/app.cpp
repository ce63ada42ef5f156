#include "app.h"

#include "runsequence.h"

#include <database/firstrundatabases.h>
#include <frame/commonprintsettings.h>
#include <frame/configuration.h>
#include <frame/datafoldercheck.h>
#include <frame/inifile.h>
#include <frame/ipassword.h>
#include <frame/logging.h>
#include <frame/mailservice.h>
#include <frame/messages.h>
#include <frame/password.h>
#include <frame/settings.h>
#include <frame/ui/colors.h>
#include <frame/ui/tformtextbox.h>
#include <frame/wholefilewriter.h>
#include <masterdata/postcodes.h>
#include <platform/folders.h>
#include <platform/mutex.h>
#include <platform/terminationsignals.h>

#include <QFileInfo>
#include <QObject>

#include <cstdio>
#include <exception>
#include <memory>

static PasswordCheck s_passwordCheck;
static FirstRunDatabase s_firstRunDatabase;
static std::function<void()> s_afterDataFolderCheck;
static IApp *s_app = nullptr;

void setPasswordCheck(PasswordCheck check)
{
    s_passwordCheck = std::move(check);
}

bool askStartupPassword(IConfiguration *configuration)
{
    const std::unique_ptr<IPassword, void (*)(IPassword *)> password(
            newPassword(1, configuration->passwordFilePath(), &getLogging()),
            [](IPassword *object) { object->release(); });
    return !password->isSet() || showTextBox(nullptr, password.get(), QString());
}

// What runs killed half-way left behind (the single-instance lock is ours, so no other
// run of this edition writes here now): the side files of the files the program
// writes, and the private temporary folders of runs that are gone.
static void removeLeftoversOfKilledRuns(const IConfiguration &configuration)
{
    WholeFileWriter::removeLeftovers(
            {configuration.dataFolder(), configuration.settingsFolder(),
             configuration.columnsFolder(),
             QFileInfo(configuration.databasePath()).absolutePath()});
    removeFoldersOfEndedRuns();
}

void setFirstRunDatabase(FirstRunDatabase step)
{
    s_firstRunDatabase = std::move(step);
}

void setAfterDataFolderCheck(std::function<void()> step)
{
    s_afterDataFolderCheck = std::move(step);
}

App::App(int edition, const QString &version, const QString &executablePath)
    : m_configuration(newConfiguration(edition, version, executablePath))
{
}

bool App::run()
{
    m_mutex = newMutex(m_configuration->mutexName());
    if (!m_mutex)
        return false;
    QObject::connect(m_mutex, &Mutex::activateRequested, m_mutex, &bringMainWindowToFront);
    TerminationSignals::install();
    QObject::connect(TerminationSignals::instance(), &TerminationSignals::terminationRequested,
                     m_mutex, &closeOnTermination);
    if (!checkDataFolder())
        return false;
    if (s_afterDataFolderCheck)
        s_afterDataFolderCheck();
    removeLeftoversOfKilledRuns(*m_configuration);

    initLogging();
    if (!checkPassword())
        return false;
    // Everything from here on may take a while on a first start.
    showStartupSplash(m_configuration->editionType());
    // Regional formats: nothing is set process-wide; every conversion goes through the
    // program's own formatting functions with the fixed separators and date format.

    m_iniFile = newIniFile(m_configuration->iniFilePath(), &getLogging());
    setIniFile(m_iniFile);
    m_settings = newSettings(m_configuration->settingsFilePath());
    m_postCodes = createPostCodes(m_configuration->postCodesDbPath(), &getLogging());
    // The post-code database may have loaded the engine and its signal handlers.
    TerminationSignals::install();
    m_colors = newColors();
    setColors(m_colors);
    m_mailService = newMailService(&getLogging(), true).release();
    m_printSettings = new CommonPrintSettings;
    setCommonPrintSettings(m_printSettings);
    // The engine takes the signals over as it loads: loaded first, it gives them back
    // before a stop could shut it down under the databases being made.
    loadDatabaseEngine(m_configuration->databasePath() + QStringLiteral(".absent/none.fdb"));
    TerminationSignals::install();
    copyEmptyDatabase();
    // A stop asked for while the first start made its databases ends the start here, as
    // the window's closing would: the database cut short is gone, and the next start makes
    // it again.
    const QString stoppedCreation = stoppedDatabaseCreation();
    if (!stoppedCreation.isEmpty()) {
        getLogging().info(QStringLiteral("Kortum App::run Utworzenie bazy danych ")
                          + stoppedCreation
                          + QStringLiteral(" przerwane: zatrzymanie programu; następne "
                                           "uruchomienie programu utworzy ją od nowa."));
        return true;
    }

    m_windowsCreated = true;
    // The data folder or its disk may fail the start after the check (removed meanwhile,
    // filled by the databases of a first start): that is told in the folder's words.
    const IConfiguration &configuration = *m_configuration;
    const CheckedDataFolder checked = m_checkedFolder;
    if (!runApplication(m_configuration, m_postCodes, m_settings, &getLogging(), m_mailService,
                        m_iniFile, m_colors, m_printSettings,
                        [&configuration, checked](bool failed) {
                            return dataFolderLostProblem(configuration, checked, failed);
                        })) {
        m_startFailed = true;
        return false;
    }
    return true;
}

void App::initLogging()
{
    // The shared ini-file service does not exist yet, and nothing may be logged before
    // the levels are known.
    const IniFile ini(m_configuration->iniFilePath(), nullptr);
    const int errorLevel = ini.getInt(QStringLiteral("Debug"), QStringLiteral("ErrorLogin"), 1);
    const int debugLevel = ini.getInt(QStringLiteral("Debug"), QStringLiteral("DebugLogin"), 0);
    ::initLogging(m_configuration->logFilePath(), errorLevel, debugLevel);
}

// Everything the program keeps lives in the data folder, the log too: a folder it cannot
// use ends the start with a box that names the folder, the cause and the remedy.
bool App::checkDataFolder()
{
    const QString problem = dataFolderProblem(*m_configuration, &m_checkedFolder);
    if (problem.isEmpty())
        return true;
    m_startFailed = true;
    // Also for whoever started the program from a terminal or a script.
    fprintf(stderr, "%s\n", problem.toLocal8Bit().constData());
    showMessageText(MessageType::Error, problem);
    return false;
}

bool App::checkPassword()
{
    return s_passwordCheck ? s_passwordCheck(m_configuration)
                           : askStartupPassword(m_configuration);
}

void App::copyEmptyDatabase()
{
    if (!s_firstRunDatabase)
        return;
    try {
        s_firstRunDatabase();
    } catch (const std::exception &e) {
        getLogging().error(QStringLiteral("CommonCode\\class\\App App::copyEmptyDatabase ")
                           + QString::fromUtf8(e.what()));
    }
}

void App::release()
{
    if (m_windowsCreated)
        freeMainForms();
    delete m_mailService;
    m_mailService = nullptr;
    if (m_colors) {
        setColors(nullptr);
        m_colors->release();
    }
    if (m_postCodes)
        m_postCodes->release();
    if (m_settings) {
        m_settings->save();
        m_settings->release();
    }
    if (m_iniFile) {
        setIniFile(nullptr);
        m_iniFile->release();
    }
    if (m_configuration) {
        if (getConfiguration() == m_configuration)
            setConfiguration(nullptr);
        m_configuration->release();
    }
    if (m_mutex)
        m_mutex->release();
    releaseFolder(m_checkedFolder.handle);
    if (m_printSettings) {
        setCommonPrintSettings(nullptr);
        delete m_printSettings;
    }
    if (s_app == this)
        s_app = nullptr;
    delete this;
}

IApp *newApp(int edition, const QString &version, const QString &executablePath)
{
    auto *app = new App(edition, version, executablePath);
    s_app = app;
    setConfiguration(app->configuration());
    return app;
}

IApp *getApp()
{
    return s_app;
}
