#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <functional>

class CommonPrintSettings;
class IColors;
class IIniFile;
class IPassword;

// What the settings tab shows, as the ini file keeps it between runs.
struct SettingsTabValues
{
    bool autoPdf = false;
    QString pdfPath;
    int printerIndex = 0;                   // of the installed printers
    int paper = 0;                          // 0 plain, 1 letterhead
    QString paperMargin = QStringLiteral("2,00");
    int headerStyle = 0;                    // 0 standard, 1 mirrored
    QString fontSize = QStringLiteral("9");
    bool footerEnabled = false;
    bool warehouseMode = false;
    // Print flags by number (0 ... 8, 20, 21), at their form defaults.
    bool gradient = true;
    bool extraKolumny = false;
    bool nettoPrzedRabatem = false;
    bool saldo = false;
    bool drukujOryginal = false;
    bool drukujOpisTowaru = false;
    bool zaplacona = true;
    bool swift = false;
    bool miesiacDostawy = false;
    bool terminPlatnosci = false;
    bool podatekOdWartoscDodanej = false;
    bool currencySummaryInPln = false;
    // Automatic archives: local period 0 none .. 3 monthly, cloud period 0 daily .. 2
    // monthly.
    int backupPeriod = 3;
    QString backupFolder;
    int cloudPeriod = 0;
    bool dropbox = false;
    QString dropboxFolder;
    bool google = false;
    QString googleFolder;
    // The focused field's highlight.
    bool highlight = true;
    QString highlightColor = QStringLiteral("kremowy");
    QString vatRate = QStringLiteral("23");
    bool exchangeRatesAtStart = false;
    bool updateCheckAtStart = false;
};

// The settings tab's logic: every change goes at once into the object that uses it (the
// common print settings, the print flags, the goods' stock keeping, the start-up
// password); the footer text also into the database. Reads and writes the tab's ini keys
// for the main window's start and close.
class SettingsTabController
{
public:
    enum PrintFlag {
        FlagGradient = 0, FlagExtraKolumny = 1, FlagNettoPrzedRabatem = 2, FlagSaldo = 3,
        FlagDrukujOryginal = 4, FlagDrukujOpisTowaru = 5, FlagZaplacona = 6, FlagSwift = 7,
        FlagMiesiacDostawy = 8, FlagTerminPlatnosci = 20, FlagPodatekOdWartoscDodanej = 21
    };

    // Neither pointer is owned; the password may be null (no password box then).
    SettingsTabController(CommonPrintSettings *printSettings, IPassword *password,
                          const QString &dataFolder);

    QString dataFolder() const { return m_dataFolder; }
    // The bills edition keeps its default VAT rate at "0".
    void setEdition(int edition) { m_edition = edition; }
    int edition() const { return m_edition; }
    void setColors(IColors *colors) { m_colors = colors; }

    void setHighlight(bool on);
    void setHighlightColor(const QString &name);
    // The sixteen colour names of the highlight list, in the list's order.
    static QStringList highlightColorNames();
    QColor highlightColorOf(const QString &name) const;
    // The document registers colour their rows by payment state.
    static void setRowColouring(bool on);
    IPassword *password() const { return m_password; }

    void setPrinter(const QString &printer);

    // Automatic PDF: on, the PDF folder is the typed path; off, the data folder.
    void setAutoPdf(bool on, const QString &pdfPath);
    // A typed PDF path counts only while automatic PDF is on.
    void pdfPathChanged(bool autoPdf, const QString &pdfPath);

    // The margin text as centimetres ("2,00"); false, and the margin left as it was, when
    // the text is no number.
    bool setMargin(const QString &marginText, bool letterhead);
    // The margin text after one step (-0,1 or +0,1), never below 0, with two decimals:
    // "0,05" - 0,1 -> "0,00", "2,00" + 0,1 -> "2,10". Empty when the text is no number.
    static QString steppedMargin(const QString &marginText, double step);
    static bool isLetterhead(int paperIndex) { return paperIndex > 0; }

    void setHeaderStyle(int index);
    // The font size as typed; false when it is no whole number (the tab then shows "9").
    bool setFontSize(const QString &text);
    static QString defaultFontSize() { return QStringLiteral("9"); }

    void setFooterEnabled(bool on, const QString &footer);
    // The footer as stored when the page showed it.
    void setStoredFooter(const QString &footer) { m_storedFooter = footer; }
    QString storedFooter() const { return m_storedFooter; }
    // Leaving the footer memo: the print settings and column STOPKA of UWAGI take the
    // text, whether the footer is printed or not; the column only when the text was
    // changed here and another desk did not store another one meanwhile (told; that
    // footer is then the read and the printed one, storedFooter()). False when the database
    // write failed or was refused so.
    bool footerLeft(const QString &footer);

    void setWarehouseMode(bool on);
    static bool warehouseMode();

    void setPrintFlag(int flag, bool on);

    // The start-up password box was clicked. Ticked: askNewPassword lets the user set
    // one; unticked: the password is removed. Answers whether a password is set now,
    // which is the state the box must show.
    bool passwordBoxClicked(bool ticked, const std::function<void()> &askNewPassword);
    bool passwordSet() const;

    // The tab's keys; a missing key gives its value in defaults (the form's state), the
    // PDF path the data folder.
    SettingsTabValues load(const IIniFile &ini,
                           const SettingsTabValues &defaults = SettingsTabValues()) const;
    void save(IIniFile &ini, const SettingsTabValues &values) const;

private:
    CommonPrintSettings *m_printSettings;
    IPassword *m_password;
    QString m_dataFolder;
    QString m_storedFooter;
    int m_edition = 1;
    IColors *m_colors = nullptr;
};
