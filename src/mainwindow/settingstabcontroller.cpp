/*
 * Carries the settings tab's choices to the objects that use them and to the ini file. The setters
 * act at once on the common print settings, the print flags, the warehouse mode or the password.
 * load() and save() work apart from that: they only move values between the ini file and a
 * SettingsTabValues, so loading applies nothing by itself. Texts typed by the user are parsed
 * here, and a setter given an unreadable number changes nothing and returns false.
 */
#include "settingstabcontroller.h"

#include <documents/printsettings.h>
#include <frame/amounts.h>
#include <frame/commonprintsettings.h>
#include <frame/inifile.h>
#include <frame/ipassword.h>
#include <mainwindow/remarksstore.h>
#include <masterdata/towar.h>

#include <algorithm>

SettingsTabController::SettingsTabController(CommonPrintSettings *printSettings,
                                             IPassword *password, const QString &dataFolder)
    : m_printSettings(printSettings), m_password(password), m_dataFolder(dataFolder)
{
}

void SettingsTabController::setPrinter(const QString &printer)
{
    m_printSettings->setPrinter(printer);
}

void SettingsTabController::setAutoPdf(bool on, const QString &pdfPath)
{
    m_printSettings->setAutoPdf(on);
    // Switching off puts the data folder back, so the path typed in the tab has effect only while
    // automatic PDF is on.
    m_printSettings->setPdfFolder(on ? pdfPath : m_dataFolder);
}

void SettingsTabController::pdfPathChanged(bool autoPdf, const QString &pdfPath)
{
    // With automatic PDF off the new path is ignored here; setAutoPdf() receives it when the
    // option is switched on.
    if (autoPdf)
        m_printSettings->setPdfFolder(pdfPath);
}

// The letterhead flag travels with the margin, so a text that cannot be parsed leaves both as they
// were.
bool SettingsTabController::setMargin(const QString &marginText, bool letterhead)
{
    double value = 0;
    if (!parseAmountText(marginText, &value))
        return false;
    m_printSettings->setMargin(float(value), letterhead);
    return true;
}

// Computes only the new text for the field; the print settings change when that text is passed to
// setMargin().
QString SettingsTabController::steppedMargin(const QString &marginText, double step)
{
    double value = 0;
    if (!parseAmountText(marginText, &value))
        return QString();
    // The result never drops below zero: 0.5 with a step of -1 gives 0. An empty return above
    // means the text was no number, so the caller can tell it from a zero margin.
    return formatAmount(std::max(0.0, value + step), 2);
}

void SettingsTabController::setHeaderStyle(int index)
{
    // Index 0, and also -1 for no selection, means the ordinary header.
    m_printSettings->setMirroredHeader(index > 0);
}

bool SettingsTabController::setFontSize(const QString &text)
{
    bool ok = false;
    // The whole trimmed text must be an integer: " 10 " gives 10, while "10pt" and an empty text
    // fail.
    const int size = text.trimmed().toInt(&ok);
    if (!ok)
        return false;
    m_printSettings->setFontSize(size);
    return true;
}

void SettingsTabController::setFooterEnabled(bool on, const QString &footer)
{
    m_printSettings->setFooterEnabled(on);
    // The text is handed over even when the footer is switched off, so the settings hold the
    // current one.
    m_printSettings->setFooter(footer);
}

// Updates the print settings first and then stores the text. The result tells only whether storing
// worked; the new footer is in use either way.
bool SettingsTabController::footerLeft(const QString &footer)
{
    m_printSettings->setFooter(footer);
    return RemarksStore::saveFooter(footer);
}

void SettingsTabController::setWarehouseMode(bool on)
{
    // The mode is static in towar, so it applies to the whole program and not to this controller.
    towar::setWarehouseMode(on);
}

bool SettingsTabController::warehouseMode()
{
    return towar::isWarehouseMode();
}

void SettingsTabController::setPrintFlag(int flag, bool on)
{
    // Writes straight into the object getPrintSettings() returns, not into m_printSettings. A new
    // flag needs a case here as well as its key in load() and save().
    printSettings *flags = getPrintSettings();
    switch (flag) {
    case FlagGradient: flags->gradient = on; break;
    case FlagExtraKolumny: flags->extraKolumny = on; break;
    case FlagNettoPrzedRabatem: flags->nettoPrzedRabatem = on; break;
    case FlagSaldo: flags->saldo = on; break;
    case FlagDrukujOryginal: flags->drukujOryginal = on; break;
    case FlagDrukujOpisTowaru: flags->drukujOpisTowaru = on; break;
    case FlagZaplacona: flags->zaplacona = on; break;
    case FlagSwift: flags->swift = on; break;
    case FlagMiesiacDostawy: flags->miesiacDostawy = on; break;
    case FlagTerminPlatnosci: flags->terminPlatnosci = on; break;
    case FlagPodatekOdWartoscDodanej: flags->podatekOdWartoscDodanej = on; break;
    // An unknown flag is ignored.
    default: break;
    }
}

// Returns the state the box should show afterwards, which may differ from the click: ticking it
// and then setting no password gives false.
bool SettingsTabController::passwordBoxClicked(bool ticked,
                                               const std::function<void()> &askNewPassword)
{
    if (!m_password)
        return false;
    // The callback must have finished setting the password when it returns, because isSet() is
    // asked right after. Without a callback a tick changes nothing.
    if (ticked) {
        if (askNewPassword)
            askNewPassword();
    } else {
        m_password->clear();
    }
    return m_password->isSet();
}

bool SettingsTabController::passwordSet() const
{
    // Without a password object the answer is false, as in passwordBoxClicked().
    return m_password && m_password->isSet();
}

SettingsTabValues SettingsTabController::load(const IIniFile &ini) const
{
    const QString admin = QStringLiteral("Admin");
    const QString main = QStringLiteral("Main");
    // The initial values of the struct serve as defaults: most reads pass the field's own value as
    // the fallback for a missing key.
    SettingsTabValues v;
    v.autoPdf = ini.getBool(admin, QStringLiteral("autoPDF"), v.autoPdf);
    // The fallback is the data folder, the same one setAutoPdf() uses when the option is off.
    v.pdfPath = ini.getString(admin, QStringLiteral("pdfpath"), m_dataFolder);
    // Stored as a boolean but held as a list index, so only 0 and 1 come back.
    v.paper = ini.getBool(admin, QStringLiteral("Wydruk"), false) ? 1 : 0;
    v.paperMargin = ini.getString(admin, QStringLiteral("PapierFirmowy"), v.paperMargin);
    // Any positive number is read as 1 and anything else as 0, which matches the test in
    // setHeaderStyle().
    v.headerStyle = ini.getInt(admin, QStringLiteral("StylFaktury"), 0) > 0 ? 1 : 0;
    v.fontSize = ini.getString(admin, QStringLiteral("Rozmiar"), v.fontSize);
    v.footerEnabled = ini.getBool(main, QStringLiteral("chkStopka"), v.footerEnabled);
    v.warehouseMode = ini.getBool(admin, QStringLiteral("Magazyn"), false);
    v.gradient = ini.getBool(admin, QStringLiteral("Gradient"), v.gradient);
    v.nettoPrzedRabatem = ini.getBool(admin, QStringLiteral("NettoPrzedRabatem"),
                                      v.nettoPrzedRabatem);
    v.swift = ini.getBool(admin, QStringLiteral("swift"), v.swift);
    v.saldo = ini.getBool(admin, QStringLiteral("Saldo"), v.saldo);
    v.podatekOdWartoscDodanej = ini.getBool(admin, QStringLiteral("chbPodatekOdWartoscDodanej"),
                                            v.podatekOdWartoscDodanej);
    // Kept as integers: any value other than 0 ticks the box.
    v.miesiacDostawy = ini.getInt(main, QStringLiteral("MS"), v.miesiacDostawy) != 0;
    v.extraKolumny = ini.getInt(main, QStringLiteral("Kolumny"), v.extraKolumny) != 0;
    v.zaplacona = ini.getInt(main, QStringLiteral("Zaplacona"), v.zaplacona) != 0;
    v.drukujOryginal = ini.getBool(admin, QStringLiteral("Oryginal"), v.drukujOryginal);
    v.drukujOpisTowaru = ini.getBool(admin, QStringLiteral("TOpis"), v.drukujOpisTowaru);
    v.terminPlatnosci = ini.getBool(admin, QStringLiteral("sdata"), v.terminPlatnosci);
    return v;
}

// Writes each value load() reads, under the same section and key; a renamed key has to change in
// both. The footer text and the password are not part of it.
void SettingsTabController::save(IIniFile &ini, const SettingsTabValues &v) const
{
    const QString admin = QStringLiteral("Admin");
    const QString main = QStringLiteral("Main");
    // Any index above 0 is stored as true, which load() turns back into 1.
    ini.setBool(admin, QStringLiteral("Wydruk"), v.paper > 0);
    ini.setString(admin, QStringLiteral("PapierFirmowy"), v.paperMargin);
    ini.setInt(admin, QStringLiteral("StylFaktury"), v.headerStyle);
    ini.setString(admin, QStringLiteral("Rozmiar"), v.fontSize);
    ini.setBool(admin, QStringLiteral("Oryginal"), v.drukujOryginal);
    ini.setBool(admin, QStringLiteral("TOpis"), v.drukujOpisTowaru);
    ini.setBool(admin, QStringLiteral("sdata"), v.terminPlatnosci);
    ini.setBool(admin, QStringLiteral("Gradient"), v.gradient);
    ini.setBool(admin, QStringLiteral("NettoPrzedRabatem"), v.nettoPrzedRabatem);
    ini.setBool(admin, QStringLiteral("swift"), v.swift);
    ini.setBool(admin, QStringLiteral("Magazyn"), v.warehouseMode);
    ini.setBool(admin, QStringLiteral("chbPodatekOdWartoscDodanej"), v.podatekOdWartoscDodanej);
    ini.setBool(admin, QStringLiteral("autoPDF"), v.autoPdf);
    ini.setBool(admin, QStringLiteral("Saldo"), v.saldo);
    ini.setString(admin, QStringLiteral("pdfpath"), v.pdfPath);
    // load() reads this key and the next two with getInt(), so what setBool() writes must be
    // readable as an integer.
    ini.setBool(main, QStringLiteral("MS"), v.miesiacDostawy);
    ini.setBool(main, QStringLiteral("Kolumny"), v.extraKolumny);
    ini.setBool(main, QStringLiteral("Zaplacona"), v.zaplacona);
    ini.setBool(main, QStringLiteral("chkStopka"), v.footerEnabled);
}
