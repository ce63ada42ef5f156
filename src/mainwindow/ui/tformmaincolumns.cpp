#include "tformmain.h"

#include <frame/configuration.h>
#include <frame/inifile.h>
#include <frame/ui/gridcolumnlayout.h>
#include <issuing/controller/issuingtabcontroller.h>
#include <mainwindow/ui/issuingtab.h>

#include <QHeaderView>
#include <QTableView>

// Layouts load and save in this order, whichever grid was built first.
static const char *const s_columnLayoutOrder[] = {
        "MainPozycje.col", "Towary2.col",    "Kontrahenci.col", "Sprzedawcy.col",
        "Ksiega.col",      "Zakupowa.col",   "Faktury.col",     "Zlecenia.col",
        "ProForma.col",    "Korygujace.col", "Zaliczkowe.col",  "Eksportowe.col",
        "NotyK.col",       "KP.col",         "Zagraniczne.col", "KorygujaceRR.col",
        "WystPozycje.col"};

static int columnLayoutRank(const QString &fileName)
{
    int rank = 0;
    for (const char *name : s_columnLayoutOrder) {
        if (fileName == QLatin1String(name))
            return rank;
        ++rank;
    }
    return rank;
}

void TFormMain::registerColumnLayout(const QString &fileName, QTableView *grid)
{
    int position = int(m_columnLayouts.size());
    while (position > 0
           && columnLayoutRank(m_columnLayouts.at(position - 1).first) > columnLayoutRank(fileName))
        --position;
    m_columnLayouts.insert(position, qMakePair(fileName, QPointer<QTableView>(grid)));
    // The user arranges such a grid by dragging its column titles.
    grid->horizontalHeader()->setSectionsMovable(true);
}

static const char s_columnsMarkerKey[] = "Kolumny";
static const int s_columnsSaved = 10;

// Stored layouts count only once they were all saved by a close; a damaged file keeps the
// design layouts of its grid and of those after it.
void TFormMain::loadColumns()
{
    debugLine(QStringLiteral("TFormMain::loadColumns"));
    registerRegisterLayouts();
    if (!m_iniFile || !m_configuration
        || m_iniFile->getInt(QStringLiteral("Admin"), QLatin1String(s_columnsMarkerKey), 0)
                != s_columnsSaved)
        return;
    const QString folder = m_configuration->columnsFolder();
    for (const auto &[fileName, grid] : m_columnLayouts) {
        if (!grid)
            continue;
        QString error;
        if (!GridColumnLayout::load(grid, folder + fileName, &error)) {
            errorLine("loadColumns", __LINE__, fileName + QLatin1String(": ") + error);
            return;
        }
    }
    // The lines grid may keep only its optional columns hidden (by position: PKWiU,
    // discount, class, country, tariff code, description); the others are shown again.
    IssuingTab *page = findChild<IssuingTab *>();
    if (!page || !m_issuingTab)
        return;
    QTableView *grid = page->positionsGrid();
    QHeaderView *header = grid->horizontalHeader();
    const QList<int> optional = {2, 11, 12, 13, 14, 15};
    // Read first: every click of the column menu shows the grid the menu's states again.
    QList<bool> shown;
    for (int column = 0; column < header->count(); ++column)
        shown << (!header->isSectionHidden(column)
                  || !optional.contains(header->visualIndex(column)));
    for (int column = 0; column < shown.size(); ++column) {
        if (m_issuingTab->isColumnVisible(column) != shown.at(column))
            m_issuingTab->columnPopupClicked(
                    grid->model()->headerData(column, Qt::Horizontal).toString());
    }
    for (int column = 0; column < shown.size(); ++column)
        header->setSectionHidden(column, !m_issuingTab->isColumnVisible(column));
}

void TFormMain::saveColumn()
{
    debugLine(QStringLiteral("TFormMain::saveColumn"));
    if (!m_iniFile || !m_configuration)
        return;
    const QString folder = m_configuration->columnsFolder();
    for (const auto &[fileName, grid] : m_columnLayouts) {
        if (grid && !GridColumnLayout::save(grid, folder + fileName)) {
            errorLine("saveColumn", __LINE__, QStringLiteral("cannot write ") + folder + fileName);
            return;
        }
    }
    m_iniFile->setInt(QStringLiteral("Admin"), QLatin1String(s_columnsMarkerKey), s_columnsSaved);
}
