#pragma once

#include <QString>

class IConfiguration;
class IIniFile;
class ILogging;

// The check for a newer program: the edition's version file is read over https and its
// text compared with the running version; a newer (or the same) version is offered by
// opening the download page in the browser. Nothing is downloaded or run by the program.
// Two states: before a successful check (no newest version, caption "Sprawdź wersję")
// and after it (caption "Aktualizuj" or "Przeinstaluj"); a failed check keeps the first.
class VersionCheck
{
public:
    // Where the check goes; ini section "Update". Tests point the addresses at loopback
    // servers and the trusted certificates at their own.
    struct Settings
    {
        // The version file; default the edition's version-file address.
        QString versionFileAddress;
        // Opened in the browser to update; default the maker's home page.
        QString downloadPage;
        // Certificates trusted for the version file in place of the system's store.
        QString caFile;
        int timeoutMs = 0;

        static Settings read(const IConfiguration &configuration, const IIniFile &iniFile);
    };

    // None of the services is owned.
    VersionCheck(IConfiguration *configuration, IIniFile *iniFile, ILogging *logging);

    QString currentVersion() const;
    QString newestVersion() const { return m_newest; }
    QString buttonCaption() const { return m_caption; }

    // The button: the first press checks, every press after a successful check offers
    // the update. True when the user chose to update and the program is to end.
    bool press();
    // Reads the version file: message 6 when it cannot be read or is empty.
    bool check();
    // Question 0; on Yes the download page is opened. True on Yes.
    bool offerUpdate();
    // The start-up check, when [Admin] Aktualizacja is set: a newer version is offered
    // at once. True when the program is to end.
    bool checkAtStart();

    // The texts are compared unchanged, character by character.
    static bool isNewer(const QString &current, const QString &newest);

private:
    void errorLine(const char *method, int line, const QString &message) const;

    IConfiguration *m_configuration;
    IIniFile *m_iniFile;
    ILogging *m_logging;
    QString m_newest;
    QString m_caption;
};
