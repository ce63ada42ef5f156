/*
 * Fetches a version text, compares it with the running version and opens a download page once the
 * user agrees. Settings are read afresh for each check and each accepted offer, with the
 * configuration filling in empty addresses. A successful check stores the newest text and picks
 * the caption, and both steer what follows: press() looks at the text, checkAtStart() at the
 * caption.
 */
#include "versioncheck.h"

#include "configuration.h"
#include "inifile.h"
#include "logging.h"
#include "messages.h"
#include "network.h"
#include "questions.h"
#include "shellhelpers.h"

namespace {

const char s_section[] = "Update";
const char s_unit[] = "BrindelCode\\Unit1 TFormMain::";

QString readText(const IIniFile &ini, const char *key)
{
    return ini.getString(QLatin1String(s_section), QLatin1String(key), QString()).trimmed();
}

} // namespace

VersionCheck::Settings VersionCheck::Settings::read(const IConfiguration &configuration,
                                                    const IIniFile &iniFile)
{
    Settings settings;
    settings.versionFileAddress = readText(iniFile, "VersionFileAddress");
    if (settings.versionFileAddress.isEmpty())
        settings.versionFileAddress = configuration.versionFileAddress();
    settings.downloadPage = readText(iniFile, "DownloadPage");
    if (settings.downloadPage.isEmpty())
        settings.downloadPage = configuration.homePage();
    settings.caFile = readText(iniFile, "CaFile");
    settings.timeoutMs =
            iniFile.getInt(QLatin1String(s_section), QStringLiteral("TimeoutMs"), kHttpTimeoutMs);
    // Zero or a negative number in the ini file falls back to the default too.
    if (settings.timeoutMs <= 0)
        settings.timeoutMs = kHttpTimeoutMs;
    return settings;
}

// configuration and iniFile are used without a null test and must outlive this object; logging may
// be null.
VersionCheck::VersionCheck(IConfiguration *configuration, IIniFile *iniFile, ILogging *logging)
    : m_configuration(configuration)
    , m_iniFile(iniFile)
    , m_logging(logging)
    , m_caption(QStringLiteral("Sprawdź wersję"))
{
}

QString VersionCheck::currentVersion() const
{
    return m_configuration->version();
}

bool VersionCheck::isNewer(const QString &current, const QString &newest)
{
    return QString::compare(current, newest, Qt::CaseSensitive) < 0;
}

bool VersionCheck::press()
{
    // A failed first check leaves m_newest empty, so the next press checks again. Even a
    // successful check answers false here: the offer waits for another press.
    if (m_newest.isEmpty()) {
        check();
        return false;
    }
    return offerUpdate();
}

bool VersionCheck::check()
{
    const Settings settings = Settings::read(*m_configuration, *m_iniFile);
    const HttpResponse response =
            httpGet(settings.versionFileAddress, settings.timeoutMs, settings.caFile);
    const QString newest =
            response.ok ? decodeHttpBody(response.body, response.contentType) : QString();
    // Only a failed request is logged; an empty text gets message 6 alone.
    if (!response.ok)
        errorLine("pnlAktualizujClick", __LINE__, response.error);
    if (newest.isEmpty()) {
        showMessage(6);
        return false;
    }
    // Reached only with a non-empty text, so a later failed check keeps the earlier result.
    m_newest = newest;
    m_caption = isNewer(currentVersion(), m_newest) ? QStringLiteral("Aktualizuj")
                                                    : QStringLiteral("Przeinstaluj");
    return true;
}

bool VersionCheck::offerUpdate()
{
    if (!askConfirmation(0))
        return false;
    const Settings settings = Settings::read(*m_configuration, *m_iniFile);
    openWebPage(settings.downloadPage);
    return true;
}

bool VersionCheck::checkAtStart()
{
    if (!m_iniFile->getBool(QStringLiteral("Admin"), QStringLiteral("Aktualizacja"), false))
        return false;
    // check() has to run first, as it sets the caption. This literal must stay equal to the one
    // there, or no newer version is offered at start.
    if (!check() || m_caption != QLatin1String("Aktualizuj"))
        return false;
    return offerUpdate();
}

void VersionCheck::errorLine(const char *method, int line, const QString &message) const
{
    if (m_logging)
        m_logging->error(QLatin1String(s_unit) + QLatin1String(method) + QLatin1Char(' ')
                         + QString::number(line) + QLatin1Char(' ') + message);
}
