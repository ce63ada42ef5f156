#include "tformreports.h"

void TFormReports::setup(CommonPrintSettings *printSettings, IConfiguration *configuration)
{
    m_printSettings = printSettings;
    m_configuration = configuration;
}
