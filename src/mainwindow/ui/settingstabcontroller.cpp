/*
 * Passes changes made on the settings tab straight to the live objects that use them, and
 * separately turns the tab's state into ini keys and back. The setters write no ini key, while
 * load() and save() only fill or store a SettingsTabValues and leave the print settings, print
 * flags, colours and password alone. Loaded values therefore take effect only when they are also
 * sent through the setters. The data folder given at construction serves both sides: it is the PDF
 * folder while automatic PDF is off and the fallback for missing folder keys.
 */
#include "settingstabcontroller.h"

#include <documents/printsettings.h>
#include <frame/amounts.h>
#include <frame/commonprintsettings.h>
#include <frame/inifile.h>
#include <frame/ipassword.h>
#include <issuing/controller/remarksstore.h>
#include <frame/ui/colors.h>
#include <masterdata/towar.h>
#include <registers/registerstore.h>

#include <algorithm>

SettingsTabController::SettingsTabController(CommonPrintSettings *printSettings,
                                             IPassword *password, const QString &dataFolder)
    : m_printSettings(printSettings), m_password(password), m_dataFolder(dataFolder)
{
}

void SettingsTabController::setHighlight(bool on)
{
    // The colours object arrives later through setColors(); until then a highlight change is
    // dropped, not remembered for later.
    if (m_colors)
        m_colors->setEnabled(on);
}

void SettingsTabController::setHighlightColor(const QString &name)
{
    if (m_colors)
        m_colors->setColorByName(name);
}

QStringList SettingsTabController::highlightColorNames()
{
    // The ini file keeps the chosen name as text, not its position, so reordering the list leaves
    // stored choices intact, while renaming an entry leaves older files with a name no longer
    // listed. The first name is also the default highlightColor.
    return {QStringLiteral("kremowy"),   QStringLiteral("lila"),      QStringLiteral("lawendowy"),
            QStringLiteral("limetkowy"), QStringLiteral("miętowy"),   QStringLiteral("niebieski"),
            QStringLiteral("oliwkowy"),  QStringLiteral("pąsowy"),    QStringLiteral("pistacjowy"),
            QStringLiteral("platynowy"), QStringLiteral("turkusowy"), QStringLiteral("zielony"),
            QStringLiteral("kadmowy"),   QStringLiteral("arbuzowy"),  QStringLiteral("biały"),
            QStringLiteral("żółty")};
}

QColor SettingsTabController::highlightColorOf(const QString &name) const
{
    // Without a colours object the answer is an invalid QColor, which callers can recognise with
    // isValid().
    return m_colors ? m_colors->colorFromName(name) : QColor();
}

void SettingsTabController::setRowColouring(bool on)
{
    sortSetColor(on);
}

void SettingsTabController::setPrinter(const QString &printer)
{
    m_printSettings->setPrinter(printer);
}

void SettingsTabController::setAutoPdf(bool on, const QString &pdfPath)
{
    m_printSettings->setAutoPdf(on);
    // Switching off has to set the folder again; otherwise the path typed earlier would stay in
    // the print settings.
    m_printSettings->setPdfFolder(on ? pdfPath : m_dataFolder);
}

void SettingsTabController::pdfPathChanged(bool autoPdf, const QString &pdfPath)
{
    // While automatic PDF is off the print settings hold the data folder, and typing a path must
    // not replace it. The typed path is taken over by setAutoPdf() when the option is switched on.
    if (autoPdf)
        m_printSettings->setPdfFolder(pdfPath);
}

bool SettingsTabController::setMargin(const QString &marginText, bool letterhead)
{
    double value = 0;
    if (!parseAmountText(marginText, &value))
        return false;
    m_printSettings->setMargin(float(value), letterhead);
    return true;
}

QString SettingsTabController::steppedMargin(const QString &marginText, double step)
{
    double value = 0;
    if (!parseAmountText(marginText, &value))
        return QString();
    // The limit is applied before formatting, so a step below zero never shows a minus sign: 0.05
    // - 0.1 gives -0.05, which becomes 0 and then "0,00".
    return formatAmount(std::max(0.0, value + step), 2);
}

void SettingsTabController::setHeaderStyle(int index)
{
    // An index of -1, which Qt selectors use for no selection, counts as the standard header.
    m_printSettings->setMirroredHeader(index > 0);
}

bool SettingsTabController::setFontSize(const QString &text)
{
    bool ok = false;
    // toInt() takes whole numbers only: " 10 " gives 10, while "9,5" and an empty text clear ok
    // and leave the print settings as they were.
    const int size = text.trimmed().toInt(&ok);
    if (!ok)
        return false;
    m_printSettings->setFontSize(size);
    return true;
}

void SettingsTabController::setFooterEnabled(bool on, const QString &footer)
{
    m_printSettings->setFooterEnabled(on);
    // The text is handed over even when the footer is switched off, so the print settings hold the
    // current wording whichever way the switch stands.
    m_printSettings->setFooter(footer);
}

bool SettingsTabController::footerLeft(const QString &footer)
{
    // The print settings take the typed text before the database is tried, so a failed write does
    // not keep it from being printed.
    m_printSettings->setFooter(footer);
    // saveFooter() may replace m_storedFooter, and this copy tells the two kinds of failure apart.
    // If the stored text is unchanged, the typed footer stays in the print settings. If it was
    // "A", the user typed "B" and another desk had saved "C", m_storedFooter becomes "C" and the
    // print settings go from "B" to "C".
    const QString before = m_storedFooter;
    if (RemarksStore::saveFooter(footer, m_storedFooter))
        return true;
    // Another desk's footer, told, is this desk's read now and what it prints.
    if (m_storedFooter != before)
        m_printSettings->setFooter(m_storedFooter);
    return false;
}

void SettingsTabController::setWarehouseMode(bool on)
{
    // The mode belongs to towar as a whole, not to this controller, so every controller reads and
    // changes the same setting.
    towar::setWarehouseMode(on);
}

bool SettingsTabController::warehouseMode()
{
    return towar::isWarehouseMode();
}

void SettingsTabController::setPrintFlag(int flag, bool on)
{
    // The flags are written straight into the structure getPrintSettings() returns, without going
    // through m_printSettings. The numbers have a gap between 8 and 20; one without a case, such
    // as 9, changes nothing.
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
    default: break;
    }
}

bool SettingsTabController::passwordBoxClicked(bool ticked,
                                               const std::function<void()> &askNewPassword)
{
    if (!m_password)
        return false;
    if (ticked) {
        // Calling an empty std::function would throw, so a missing callback is skipped and the
        // password stays as it is.
        if (askNewPassword)
            askNewPassword();
    } else {
        m_password->clear();
    }
    // The state is read back instead of returning ticked: if the user leaves askNewPassword
    // without setting a password and none was set before, the answer is false and the box must be
    // unticked again.
    return m_password->isSet();
}

bool SettingsTabController::passwordSet() const
{
    return m_password && m_password->isSet();
}

// "2,00", "1.5", "0": a margin of no more than a page's height, in centimetres.
static bool isCentimetres(const QString &text)
{
    QString number = text.trimmed();
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok && value >= 0 && value <= 30;
}

SettingsTabValues SettingsTabController::load(const IIniFile &ini,
                                              const SettingsTabValues &defaults) const
{
    const QString admin = QStringLiteral("Admin");
    const QString main = QStringLiteral("Main");
    // Starting from the defaults lets most reads pass the field's own value as the fallback, so a
    // missing key leaves it unchanged. Reads with a literal fallback use that literal instead.
    SettingsTabValues v = defaults;
    v.autoPdf = ini.getBool(admin, QStringLiteral("autoPDF"), v.autoPdf);
    v.pdfPath = ini.getString(admin, QStringLiteral("pdfpath"), m_dataFolder);
    v.printerIndex = ini.getInt(admin, QStringLiteral("Drukarka"), 0);
    v.paper = ini.getBool(admin, QStringLiteral("Wydruk"), false) ? 1 : 0;
    // A value the control cannot hold (a hand-edited file) gives the control its default.
    const QString margin = ini.getString(admin, QStringLiteral("PapierFirmowy"), v.paperMargin);
    // A stored "35" is over the limit of 30, so the margin from the defaults stays.
    if (isCentimetres(margin))
        v.paperMargin = margin;
    // Only a stored 1 means mirrored; 2 or -1 loads as the standard header.
    v.headerStyle = ini.getInt(admin, QStringLiteral("StylFaktury"), 0) == 1 ? 1 : 0;
    const QString fontSize = ini.getString(admin, QStringLiteral("Rozmiar"), v.fontSize);
    bool whole = false;
    const int points = fontSize.trimmed().toInt(&whole);
    // Sizes from 4 to 72 points are accepted: " 10 " is kept as "10", while "3", "80" and "12.5"
    // leave the default size in place.
    if (whole && points >= 4 && points <= 72)
        v.fontSize = fontSize.trimmed();
    // Only the lower end can be checked here, because load() does not know how many printers are
    // installed.
    if (v.printerIndex < 0)
        v.printerIndex = 0;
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
    v.currencySummaryInPln = ini.getBool(admin, QStringLiteral("WalutowePLN"),
                                         v.currencySummaryInPln);
    v.backupPeriod = ini.getInt(admin, QStringLiteral("rgArchiwizacja"), v.backupPeriod);
    // A missing key and a bad one end differently: without the key the period from the defaults
    // stays (3, monthly, unless the caller gives another), while a stored 7 becomes 0, no
    // automatic archive.
    if (v.backupPeriod < 0 || v.backupPeriod > 3)
        v.backupPeriod = 0;
    // A missing folder is the data folder; one stored empty stays empty.
    v.backupFolder = ini.getString(admin, QStringLiteral("sciezka"), QString());
    if (v.backupFolder.isEmpty())
        v.backupFolder = ini.getString(admin, QStringLiteral("sciezka"), m_dataFolder);
    const QString clouds = QStringLiteral("Clouds");
    v.dropbox = ini.getBool(clouds, QStringLiteral("Dropbox"), false);
    v.google = ini.getBool(clouds, QStringLiteral("Google"), false);
    v.cloudPeriod = ini.getInt(clouds, QStringLiteral("czasArchiwizacji"), 0);
    // The cloud scale is one step shorter than the local one and has no "none": a stored 3 becomes
    // 0, which here means daily.
    if (v.cloudPeriod < 0 || v.cloudPeriod > 2)
        v.cloudPeriod = 0;
    v.dropboxFolder = ini.getString(clouds, QStringLiteral("sciezkaDropbox"), QString());
    v.googleFolder = ini.getString(clouds, QStringLiteral("sciezkaGoogle"), QString());
    v.highlight = ini.getBool(main, QStringLiteral("Podswietlenie"), true);
    v.highlightColor = ini.getString(main, QStringLiteral("PodswietlenieKolor"),
                                     v.highlightColor);
    // Edition 1 ignores the stored rate altogether. m_edition starts at 1, so setEdition() has to
    // be called before load() for any other edition, or the user's rate is replaced by "0" and the
    // next save() of these values writes that "0" to the file.
    v.vatRate = m_edition == 1 ? QStringLiteral("0")
                               : ini.getString(admin, QStringLiteral("DomyslnyVatWart"),
                                               QStringLiteral("23"));
    v.exchangeRatesAtStart = ini.getBool(admin, QStringLiteral("Kursy"), false);
    v.updateCheckAtStart = ini.getBool(admin, QStringLiteral("Aktualizacja"), false);
    return v;
}

void SettingsTabController::save(IIniFile &ini, const SettingsTabValues &v) const
{
    const QString admin = QStringLiteral("Admin");
    const QString main = QStringLiteral("Main");
    // Values are written as given; the range checks are all in load(). Section and key names must
    // match those in load() exactly, or a setting silently returns to its fallback at the next
    // start.
    ini.setBool(main, QStringLiteral("Podswietlenie"), v.highlight);
    ini.setString(main, QStringLiteral("PodswietlenieKolor"), v.highlightColor);
    ini.setInt(admin, QStringLiteral("Drukarka"), v.printerIndex);
    // The paper index is stored as a yes/no value: 1 is written as true and load() turns it back
    // into 1.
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
    ini.setInt(admin, QStringLiteral("rgArchiwizacja"), v.backupPeriod);
    ini.setString(admin, QStringLiteral("sciezka"), v.backupFolder);
    ini.setBool(admin, QStringLiteral("Magazyn"), v.warehouseMode);
    ini.setBool(admin, QStringLiteral("chbPodatekOdWartoscDodanej"), v.podatekOdWartoscDodanej);
    ini.setString(admin, QStringLiteral("DomyslnyVatWart"), v.vatRate);
    ini.setBool(admin, QStringLiteral("autoPDF"), v.autoPdf);
    ini.setBool(admin, QStringLiteral("Aktualizacja"), v.updateCheckAtStart);
    ini.setBool(admin, QStringLiteral("Kursy"), v.exchangeRatesAtStart);
    ini.setBool(admin, QStringLiteral("Saldo"), v.saldo);
    ini.setString(admin, QStringLiteral("pdfpath"), v.pdfPath);
    ini.setBool(admin, QStringLiteral("WalutowePLN"), v.currencySummaryInPln);
    const QString clouds = QStringLiteral("Clouds");
    ini.setBool(clouds, QStringLiteral("Dropbox"), v.dropbox);
    ini.setBool(clouds, QStringLiteral("Google"), v.google);
    ini.setInt(clouds, QStringLiteral("czasArchiwizacji"), v.cloudPeriod);
    ini.setString(clouds, QStringLiteral("sciezkaDropbox"), v.dropboxFolder);
    ini.setString(clouds, QStringLiteral("sciezkaGoogle"), v.googleFolder);
    // load() reads this key and the next two with getInt(), so what setBool() writes must stay
    // readable as an integer, with 0 for off.
    ini.setBool(main, QStringLiteral("MS"), v.miesiacDostawy);
    ini.setBool(main, QStringLiteral("Kolumny"), v.extraKolumny);
    ini.setBool(main, QStringLiteral("Zaplacona"), v.zaplacona);
    // Only the switch is kept in the ini file; the footer text goes to the database through
    // footerLeft().
    ini.setBool(main, QStringLiteral("chkStopka"), v.footerEnabled);
}
