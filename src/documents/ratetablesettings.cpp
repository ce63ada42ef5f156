/*
 * Builds the settings for downloading the rate tables by laying the ini section over built-in
 * defaults. read() starts from defaults() and then replaces one value after another, so an entry
 * that is missing or unusable leaves a working setting behind. Both addresses pass through the
 * same trimming and slash removal.
 */
#include "ratetablesettings.h"

#include <frame/inifile.h>
#include <frame/network.h>

namespace {

const char *const s_section = "Kursy";

struct TextSetting
{
    const char *key;
    const char *defaultValue;

    QString read(const IIniFile &ini) const
    {
        // The ini default covers only a missing entry. One that is present but blank is empty
        // after trimming, and the check below gives it the default too.
        const QString value = ini.getString(QLatin1String(s_section), QLatin1String(key),
                                            QLatin1String(defaultValue))
                                      .trimmed();
        return value.isEmpty() ? QLatin1String(defaultValue) : value;
    }
};

const TextSetting s_nbpAddress{"NbpAddress", "https://www.nbp.pl"};
const TextSetting s_ecbAddress{"EcbAddress", "https://www.ecb.europa.eu"};
const char *const s_timeoutKey = "TimeoutMs";

QString withoutTrailingSlash(QString address)
{
    // Loops so that "host//" also becomes "host".
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    return address;
}

} // namespace

RateTableSettings RateTableSettings::defaults()
{
    RateTableSettings settings;
    settings.nbpAddress = QLatin1String(s_nbpAddress.defaultValue);
    settings.ecbAddress = QLatin1String(s_ecbAddress.defaultValue);
    settings.timeoutMs = kHttpTimeoutMs;
    return settings;
}

RateTableSettings RateTableSettings::read(const IIniFile *iniFile)
{
    if (!iniFile)
        iniFile = getIniFile();
    RateTableSettings settings = defaults();
    settings.nbpAddress = withoutTrailingSlash(s_nbpAddress.read(*iniFile));
    settings.ecbAddress = withoutTrailingSlash(s_ecbAddress.read(*iniFile));
    const int timeoutMs =
            iniFile->getInt(QLatin1String(s_section), QLatin1String(s_timeoutKey), 0);
    // A missing entry reads as 0, so zero and negative values both keep the default time-out.
    if (timeoutMs > 0)
        settings.timeoutMs = timeoutMs;
    return settings;
}
