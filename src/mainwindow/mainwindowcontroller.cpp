/*
 * Reads and writes the main window's remembered state through the ini file and judges at start
 * whether the database can be used. Each value is saved under the section and key its reader uses,
 * so the two sides must change together. The start-up verdict uses no member, only the global
 * error state, which therefore has to be settled before programState() is called.
 */
#include "mainwindowcontroller.h"

#include "mainpages.h"

#include <database/schemaupgrade.h>
#include <frame/configuration.h>
#include <frame/inifile.h>
#include <frame/startuperrorstate.h>
#include <platform/clock.h>

static QString mainForm()
{
    return QStringLiteral("MainForm");
}

MainWindowController::MainWindowController(IConfiguration *configuration, IIniFile *iniFile)
    : m_configuration(configuration)
    , m_iniFile(iniFile)
{
}

WindowPlacement MainWindowController::windowPlacement() const
{
    WindowPlacement placement;
    placement.maximised = m_iniFile->getBool(mainForm(), QStringLiteral("InitMax"), false);
    // A size no screen has (a hand-edited or damaged file) is the default one;
    // the window still fits it to the screen it opens on.
    const auto dimension = [this](const QString &key, int fallback, int minimum) {
        // Both limits are inclusive and each dimension is judged by itself. A width of 999 becomes
        // 1036, while 1000 and 16384 are kept; a bad width leaves a good height alone.
        const int value = m_iniFile->getInt(mainForm(), key, fallback);
        return value < minimum || value > maximumDimension ? fallback : value;
    };
    placement.size = QSize(dimension(QStringLiteral("Width"), defaultWidth, minimumWidth),
                           dimension(QStringLiteral("Height"), defaultHeight, minimumHeight));
    return placement;
}

int MainWindowController::archiveSubPage() const
{
    return m_iniFile->getInt(QStringLiteral("Faktury"), QStringLiteral("ZakladkaF"), 0);
}

void MainWindowController::saveWindowPlacement(bool maximised, bool normal, const QSize &size)
{
    m_iniFile->setBool(mainForm(), QStringLiteral("InitMax"), maximised);
    // InitMax has already been written at this point, so the maximised state is remembered even
    // when the size is not.
    if (!normal)
        return;
    m_iniFile->setInt(mainForm(), QStringLiteral("Width"), size.width());
    m_iniFile->setInt(mainForm(), QStringLiteral("Height"), size.height());
}

void MainWindowController::saveArchiveSubPage(int subPage)
{
    m_iniFile->setInt(QStringLiteral("Faktury"), QStringLiteral("ZakladkaF"), subPage);
}

QString MainWindowController::databaseDir() const
{
    // Until a folder has been stored, the program's data folder is the answer.
    return m_iniFile->getString(mainForm(), QStringLiteral("DatabaseDir"),
                                m_configuration->dataFolder());
}

ProgramState MainWindowController::programState()
{
    ProgramState state;
    state.usable = isDatabaseUsable();
    state.page = state.usable ? PageWystaw : PageUstawienia;
    // An upgrade stopped because the program is ending is no failure: the program closes,
    // and its next start finishes the upgrade.
    const bool stoppedOnRequest = getErrorKind() == 4 && upgradeStoppedOnRequest();
    // The message needs all three conditions: an unusable database, an error kind other than 7,
    // and no requested stop. Kind 4 alone does not silence it; the upgrade must also report that
    // it was stopped on request. The settings page is chosen in the silent cases too.
    state.showStartupMessage = !state.usable && getErrorKind() != 7 && !stoppedOnRequest;
    return state;
}

QDate MainWindowController::previousStartDate() const
{
    return m_iniFile->getDate(mainForm(), QStringLiteral("DataNumeracji"), QDate(2000, 1, 1));
}

void MainWindowController::saveStartDate()
{
    // Overwrites the value previousStartDate() returns, so that one must be read first.
    m_iniFile->setDate(mainForm(), QStringLiteral("DataNumeracji"), currentDate());
}

bool MainWindowController::activationApplies() const
{
    return m_configuration->editionType() == 0;
}

bool MainWindowController::greetingsDue() const
{
    // Any difference counts, not only a newer version, so going back to an older one makes the
    // greeting due again. A missing key reads as 2015.00.
    return m_iniFile->getString(QStringLiteral("Admin"), QStringLiteral("Powitanie2015"),
                                QStringLiteral("2015.00"))
            != m_configuration->version();
}

void MainWindowController::markGreetingsShown()
{
    // Stores the running version, which makes greetingsDue() false until the version changes.
    m_iniFile->setString(QStringLiteral("Admin"), QStringLiteral("Powitanie2015"),
                         m_configuration->version());
}
