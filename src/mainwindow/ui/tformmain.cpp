#include "tformmain.h"

#include <frame/configuration.h>
#include <frame/logging.h>

TFormMain::TFormMain(QWidget *parent) : QMainWindow(parent)
{
    resize(1036, 685);
}

void TFormMain::init(IConfiguration *configuration, IPostCodes *postCodes,
                     ISettings *settings, ILogging *log, IIniFile *iniFile, IColors *colors,
                     CommonPrintSettings *printSettings)
{
    m_configuration = configuration;
    m_postCodes = postCodes;
    m_settings = settings;
    m_log = log;
    m_iniFile = iniFile;
    m_colors = colors;
    m_printSettings = printSettings;
    setWindowTitle(configuration->displayName());
    m_log->debug(QStringLiteral("BrindelCode\\Unit1 TFormMain::init"));
}

void TFormMain::initializeProgram()
{
    m_log->debug(QStringLiteral("BrindelCode\\Unit1 TFormMain::initializeProgram"));
}
