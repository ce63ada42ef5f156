#pragma once

#include <QString>

class IConfiguration;
class IIniFile;

// Where and how the company-register look-up reaches the network; ini
// section "GUS". Tests point the addresses at loopback servers.
struct GusSettings
{
    // Scheme and host of the register service; the service path is fixed.
    QString address;
    // The user-agent text of the register requests.
    QString userAgent;
    // Where the user key of the register service lies (UTF-16 text).
    QString keyAddress;
    // Connect and total time-out of each request.
    int timeoutMs = 0;

    // The settings with their defaults; the key address defaults to the
    // configuration's (nullptr: the global configuration).
    static GusSettings defaults(const IConfiguration *configuration = nullptr);
    // The ini file's values over the defaults (nullptr: the global ini file).
    static GusSettings read(const IConfiguration *configuration = nullptr,
                            const IIniFile *iniFile = nullptr);
};
