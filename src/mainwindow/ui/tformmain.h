#pragma once

#include <QMainWindow>

class CommonPrintSettings;
class IColors;
class IConfiguration;
class IIniFile;
class ILogging;
class IPostCodes;
class ISettings;

// The main window.
class TFormMain : public QMainWindow
{
    Q_OBJECT

public:
    explicit TFormMain(QWidget *parent = nullptr);

    // Keeps the services for the window's whole life; frees none of them.
    void init(IConfiguration *configuration, IPostCodes *postCodes, ISettings *settings,
              ILogging *log, IIniFile *iniFile, IColors *colors,
              CommonPrintSettings *printSettings);
    // The window's own start-up, once the data module is connected and the report host
    // is set up.
    void initializeProgram();

private:
    IConfiguration *m_configuration = nullptr;
    IPostCodes *m_postCodes = nullptr;
    ISettings *m_settings = nullptr;
    ILogging *m_log = nullptr;
    IIniFile *m_iniFile = nullptr;
    IColors *m_colors = nullptr;
    CommonPrintSettings *m_printSettings = nullptr;
};
