#pragma once

#include <QObject>

class CommonPrintSettings;
class IConfiguration;

// The report host: keeps what every printout needs. Never shown by itself.
class TFormReports : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Keeps both pointers (not owned) for later printing.
    void setup(CommonPrintSettings *printSettings, IConfiguration *configuration);

    CommonPrintSettings *printSettings() const { return m_printSettings; }
    IConfiguration *configuration() const { return m_configuration; }

private:
    CommonPrintSettings *m_printSettings = nullptr;
    IConfiguration *m_configuration = nullptr;
};
