#include "runsequence.h"

#include <frame/configuration.h>
#include <mainwindow/ui/tformmain.h>
#include <printing/tformreports.h>

#include <QApplication>

TFormMain *FormMain = nullptr;
TFormReports *FormReports = nullptr;

void runApplication(IConfiguration *configuration, IPostCodes *postCodes, ISettings *settings,
                    ILogging *log, IIniFile *iniFile, IColors *colors,
                    CommonPrintSettings *printSettings)
{
    QGuiApplication::setApplicationDisplayName(configuration->displayName());
    FormMain = new TFormMain;
    FormMain->init(configuration, postCodes, settings, log, iniFile, colors, printSettings);
    FormReports = new TFormReports;
    FormReports->setup(printSettings, configuration);
    FormMain->initializeProgram();
    FormMain->show();
    QApplication::exec();
}

void freeMainForms()
{
    delete FormReports;
    FormReports = nullptr;
    delete FormMain;
    FormMain = nullptr;
}

void bringMainWindowToFront()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (!widget->inherits("TFormMain"))
            continue;
        widget->setWindowState(widget->windowState() & ~Qt::WindowMinimized);
        widget->show();
        widget->raise();
        widget->activateWindow();
    }
}
