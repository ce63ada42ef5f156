#pragma once

class CommonPrintSettings;
class IColors;
class IConfiguration;
class IIniFile;
class ILogging;
class IPostCodes;
class ISettings;
class TFormMain;
class TFormReports;

// The long-lived forms, set by runApplication() and cleared by freeMainForms().
extern TFormMain *FormMain;
extern TFormReports *FormReports;

// Creates the forms, hands them the services, runs the window's start-up and then the
// message loop; returns when the main window has closed.
void runApplication(IConfiguration *configuration, IPostCodes *postCodes, ISettings *settings,
                    ILogging *log, IIniFile *iniFile, IColors *colors,
                    CommonPrintSettings *printSettings);
// Deletes the report host and the main window, each only when it exists.
void freeMainForms();
// Shows the main window in its normal state and in front of the others (a second start
// of the program asked for it).
void bringMainWindowToFront();
