#pragma once

#include <QDate>
#include <QSize>
#include <QString>

class IConfiguration;
class IIniFile;

// How the main window opens: maximised, or normal at the saved size.
struct WindowPlacement
{
    bool maximised = false;
    QSize size;
};

// What the start-up state check decided.
struct ProgramState
{
    // The database may be used: the issuing page is enabled and shown.
    bool usable = true;
    // The page to show.
    int page = 0;
    // Message 0 (which describes the start-up error) is due.
    bool showStartupMessage = false;
};

// The main window's own state kept outside the widgets: what it reads from and writes to
// the ini file at start and close, and the verdict of the start-up state check. Ini
// section "MainForm": InitMax, Width, Height, DatabaseDir, DataNumeracji; "Faktury":
// ZakladkaF; "Admin": Powitanie2015.
class MainWindowController
{
public:
    static constexpr int defaultWidth = 1036;
    static constexpr int defaultHeight = 685;
    static constexpr int minimumWidth = 1000;
    static constexpr int minimumHeight = 600;
    // No screen is wider or taller.
    static constexpr int maximumDimension = 16384;

    // Neither is owned.
    MainWindowController(IConfiguration *configuration, IIniFile *iniFile);

    WindowPlacement windowPlacement() const;
    // The archive sub-page shown at start.
    int archiveSubPage() const;
    // Writes InitMax; Width and Height only for a window in the normal state, so a
    // maximised or minimised window leaves the last normal size. Throws IniWriteError.
    void saveWindowPlacement(bool maximised, bool normal, const QSize &size);
    // Throws IniWriteError.
    void saveArchiveSubPage(int subPage);
    // The folder the export and import dialogs open in.
    QString databaseDir() const;

    // From the start-up error state: usable -> the issuing page; otherwise the settings
    // page, with message 0 unless no error was recorded at all.
    static ProgramState programState();

    // The date of the previous start: 2000-01-01 on the first.
    QDate previousStartDate() const;
    // Today's date in its place (a failed write is logged by the ini file).
    void saveStartDate();

    // The window's activation does something only in the invoicing edition (0).
    bool activationApplies() const;
    // The what's-new window is due once per version.
    bool greetingsDue() const;
    // Throws IniWriteError.
    void markGreetingsShown();

private:
    IConfiguration *m_configuration;
    IIniFile *m_iniFile;
};
