#pragma once

#include "iapp.h"

#include <frame/datafoldercheck.h>

#include <QString>

#include <functional>

class CommonPrintSettings;
class IMailService;
class IPostCodes;
class ISettings;
class Mutex;

// Asks for the start-up password; true lets start-up go on (also when no password is set).
using PasswordCheck = std::function<bool(IConfiguration *configuration)>;
// The program's own check: when the password file exists, the password window until the
// right password is given (true) or the window is cancelled (false).
bool askStartupPassword(IConfiguration *configuration);
// Prepares the working database on first run; its exceptions are logged and start-up
// goes on.
using FirstRunDatabase = std::function<void()>;

// Empty functions restore the defaults: askStartupPassword, nothing to prepare.
void setPasswordCheck(PasswordCheck check);
void setFirstRunDatabase(FirstRunDatabase step);
// Runs right after the data folder was found good, before anything is written there
// (tests change the folder under the start); an empty function for none.
void setAfterDataFolderCheck(std::function<void()> step);

// The root of ownership. The constructor builds the edition's configuration; run() creates
// the services in a fixed order and runs the windows; release() frees everything in the
// opposite order and deletes the object.
class App : public IApp
{
public:
    App(int edition, const QString &version, const QString &executablePath);

    bool run() override;
    void release() override;
    IConfiguration *configuration() const override { return m_configuration; }
    IIniFile *iniFile() const override { return m_iniFile; }
    IColors *colors() const override { return m_colors; }

    ISettings *settings() const { return m_settings; }
    IMailService *mailService() const { return m_mailService; }
    CommonPrintSettings *printSettings() const { return m_printSettings; }
    // Whether run() ended because the program could not start (its data folder cannot be
    // used), as against another instance running or the password not given.
    bool startFailed() const { return m_startFailed; }

private:
    ~App() override = default;

    void initLogging();
    bool checkPassword();
    bool checkDataFolder();
    void copyEmptyDatabase();

    Mutex *m_mutex = nullptr;
    IConfiguration *m_configuration = nullptr;
    IIniFile *m_iniFile = nullptr;
    ISettings *m_settings = nullptr;
    IPostCodes *m_postCodes = nullptr;
    IColors *m_colors = nullptr;
    IMailService *m_mailService = nullptr;
    CommonPrintSettings *m_printSettings = nullptr;
    CheckedDataFolder m_checkedFolder;
    bool m_windowsCreated = false;
    bool m_startFailed = false;
};

// Creates the application object and makes it the global one.
IApp *newApp(int edition, const QString &version, const QString &executablePath);
IApp *getApp();
