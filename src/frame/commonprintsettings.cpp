/*
 * Works out the margin and footer from their switches and hands out the settings object in use.
 */
#include "commonprintsettings.h"

void CommonPrintSettings::setMargin(float value, bool onLetterhead)
{
    m_margin = onLetterhead ? value * 10 : 10;
}

QString CommonPrintSettings::getFooter() const
{
    return m_footerEnabled ? m_footer : QString();
}

static CommonPrintSettings *s_settings = nullptr;

CommonPrintSettings *getCommonPrintSettings()
{
    static CommonPrintSettings fallback;
    return s_settings ? s_settings : &fallback;
}

void setCommonPrintSettings(CommonPrintSettings *settings)
{
    // An object installed earlier is not deleted here.
    s_settings = settings;
}
