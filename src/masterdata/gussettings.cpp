/*
 * Gathers the network settings of the register look-up from constants, the configuration and the
 * ini section "GUS". Each table entry joins an ini key with its default. defaults() builds a
 * complete set first, and read() then lays the ini values over it, so a setting that the ini file
 * leaves out still has a value.
 */
#include "gussettings.h"

#include <frame/configuration.h>
#include <frame/inifile.h>
#include <frame/network.h>

namespace {

struct TextSetting
{
    const char *section;
    const char *key;
    const char *defaultValue;

    // The fallback comes from the caller, not from defaultValue, so read() can hand in the value
    // already in force.
    QString read(const IIniFile &ini, const QString &defaultText) const
    {
        return ini.getString(QLatin1String(section), QLatin1String(key), defaultText);
    }
};

struct IntSetting
{
    const char *section;
    const char *key;
    int defaultValue;

    int read(const IIniFile &ini) const
    {
        return ini.getInt(QLatin1String(section), QLatin1String(key), defaultValue);
    }
};

const TextSetting s_address{"GUS", "Address", "https://wyszukiwarkaregon.stat.gov.pl"};
const TextSetting s_userAgent{"GUS", "UserAgent",
                              "Mozilla/5.0 (Windows NT 10.0; Win64; x64) "
                              "AppleWebKit/537.36 (KHTML, like Gecko) "
                              "Chrome/120.0.0.0 Safari/537.36"};
// Empty: the edition configuration's key address.
const TextSetting s_keyAddress{"GUS", "KeyAddress", ""};
const IntSetting s_timeoutMs{"GUS", "TimeoutMs", kHttpTimeoutMs};

} // namespace

GusSettings GusSettings::defaults(const IConfiguration *configuration)
{
    if (!configuration)
        configuration = getConfiguration();
    GusSettings settings;
    settings.address = QLatin1String(s_address.defaultValue);
    settings.userAgent = QLatin1String(s_userAgent.defaultValue);
    settings.keyAddress = configuration->gusKeyAddress();
    settings.timeoutMs = s_timeoutMs.defaultValue;
    return settings;
}

GusSettings GusSettings::read(const IConfiguration *configuration, const IIniFile *iniFile)
{
    if (!iniFile)
        iniFile = getIniFile();
    GusSettings settings = defaults(configuration);
    settings.address = s_address.read(*iniFile, settings.address).trimmed();
    settings.userAgent = s_userAgent.read(*iniFile, settings.userAgent);
    // Read with an empty fallback so that a missing entry and a blank one look alike: both keep
    // the configuration's key address.
    const QString keyAddress = s_keyAddress.read(*iniFile, QString()).trimmed();
    if (!keyAddress.isEmpty())
        settings.keyAddress = keyAddress;
    const int timeoutMs = s_timeoutMs.read(*iniFile);
    // Zero and negative values are ignored: TimeoutMs=0 or -1 leaves the default time-out in
    // place.
    if (timeoutMs > 0)
        settings.timeoutMs = timeoutMs;
    return settings;
}
