#pragma once

#include <QString>

#include <functional>

class CommonPrintSettings;
class IColors;
class IConfiguration;
class IIniFile;
class ILogging;
class IMailService;
class IPostCodes;
class ISettings;
class TFormDatabase;
class TFormMain;
class TFormReports;

// The long-lived forms, set by runApplication() and cleared by freeMainForms().
extern TFormMain *FormMain;
extern TFormDatabase *FormDatabase;
extern TFormReports *FormReports;

// The run sequence: splash window with its five-step gauge; the main window with the
// services; the data module, connected (the schema upgrade runs before the tables open);
// the report host; the main window's start-up; a 100 ms pause with the full gauge; then
// the message loop. Returns when the main window has closed. Nothing here tests a result:
// a failed connection is recorded in the start-up error state, to which the main window
// reacts. An exception leaves the sequence (the splash window is freed).
// Shows the splash window at once, before the slow steps of the start (opening the
// post-code database, creating the databases of a first start); runApplication then
// goes on with the same window.
void showStartupSplash(int edition);
// storageProblem answers, once the database was connected (or could not be, failed
// true), what of the data folder or its disk keeps the program from writing ("" when
// nothing): then the start ends with that box instead of the main window, and the
// answer is false.
using StorageProblem = std::function<QString(bool failed)>;
bool runApplication(IConfiguration *configuration, IPostCodes *postCodes, ISettings *settings,
                    ILogging *log, IMailService *mailService, IIniFile *iniFile,
                    IColors *colors, CommonPrintSettings *printSettings,
                    const StorageProblem &storageProblem = {});
// Deletes the report host, the main window and the data module, in that order, each only
// when it exists: the connections close after everything that uses them.
void freeMainForms();
// Shows the main window in its normal state and in front of the others (a second start
// of the program asked for it).
void bringMainWindowToFront();
// SIGTERM, SIGINT or SIGHUP arrived: closes open dialogs, then the main window (its closing
// sequence runs) and ends the message loop, so the program ends normally.
void closeOnTermination();
