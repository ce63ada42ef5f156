/*
 * Picks custom or standard captions, and hands out one settings object: a function-local static,
 * built on first use, unless a caller has installed its own.
 */
#include "printsettings.h"

QString printSettings::getNaglowekPkwiu() const
{
    return naglowekPkwiu ? naglowekPkwiuText : QStringLiteral("PKWiU");
}

QString printSettings::getNaglowekMiara() const
{
    return naglowekMiara ? naglowekMiaraText : QStringLiteral("Miara");
}

namespace {
printSettings &ownSettings()
{
    static printSettings settings;
    return settings;
}
printSettings *s_installed = nullptr;
} // namespace

printSettings *getPrintSettings()
{
    return s_installed ? s_installed : &ownSettings();
}

void setPrintSettings(printSettings *settings)
{
    s_installed = settings;
}

void resetPrintSettings()
{
    // The object is assigned over, not recreated, so pointers to it stay valid.
    s_installed = nullptr;
    ownSettings() = printSettings();
}
