#pragma once

#include <QString>

class IIniFile;

// Where the exchange-rate tables are downloaded from; ini section "Kursy".
// Tests point the addresses at loopback servers.
struct RateTableSettings
{
    // Scheme and host of the central bank's server; the paths are fixed.
    QString nbpAddress;
    // Scheme and host of the European Central Bank's server.
    QString ecbAddress;
    // Connect and total time-out of each request.
    int timeoutMs = 0;

    static RateTableSettings defaults();
    // The ini file's values over the defaults (nullptr: the global ini file).
    static RateTableSettings read(const IIniFile *iniFile = nullptr);
};
