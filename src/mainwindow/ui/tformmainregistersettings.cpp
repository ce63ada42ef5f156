#include "tformmain.h"

#include <auxdocs/ui/cashreceiptregisterpage.h>
#include <registers/gridselection.h>
#include <registers/ui/correctionregisterpage.h>
#include <registers/ui/documentregisterpage.h>
#include <registers/ui/ordersregisterpage.h>
#include <registers/ui/archivepage.h>
#include <registers/ui/registergrid.h>

#include <QTabWidget>

#include <iterator>

// The registers are built before the ini file's register records and layouts are read:
// their grids join the stored layouts here and their filter controls show the records
// once the records are read.

namespace {

// Layout files of the registers built on the shared document register, by list.
QString documentRegisterLayout(int listId)
{
    switch (listId) {
    case 2: return QStringLiteral("ProForma.col");
    case 3: return QStringLiteral("Zakupowa.col");
    case 5: return QStringLiteral("Zaliczkowe.col");
    case 6: return QStringLiteral("Eksportowe.col");
    case 7: return QStringLiteral("Zagraniczne.col");
    default: return QString();
    }
}

} // namespace

void TFormMain::registerRegisterLayouts()
{
    for (DocumentRegisterPage *page : findChildren<DocumentRegisterPage *>()) {
        const QString file = documentRegisterLayout(page->setup().listId);
        if (!file.isEmpty())
            registerColumnLayout(file, page->grid());
    }
    for (CorrectionRegisterPage *corrections : findChildren<CorrectionRegisterPage *>())
        registerColumnLayout(corrections->objectName() == QLatin1String("ArchiwumKorygujaceRR")
                                     ? QStringLiteral("KorygujaceRR.col")
                                     : QStringLiteral("Korygujace.col"),
                             corrections->grid());
    if (auto *receipts = findChild<CashReceiptRegisterPage *>())
        registerColumnLayout(QStringLiteral("KP.col"), receipts->grid());
    if (m_ordersPage)
        registerColumnLayout(QStringLiteral("Zlecenia.col"), m_ordersPage->grid());
}

void TFormMain::restoreRegisterFilters()
{
    for (DocumentRegisterPage *page : findChildren<DocumentRegisterPage *>())
        page->restoreFilterControls();
    for (CorrectionRegisterPage *corrections : findChildren<CorrectionRegisterPage *>())
        corrections->restoreFilterControls();
    if (m_ordersPage)
        m_ordersPage->restoreFilterControls();
}

// The lists the delete and note guard knows, by the grids' names: the register
// sub-tabs of "Faktury" in order, then the seller, purchaser, goods and orders lists.
void TFormMain::installListGuard()
{
    static const char *const subTabGrids[] = {
            "dbgrdFaktury0", "dbgrdWZ",        "dbgrdFaktury1",        "dbgrdFaktury7",
            "dbgrdFaktury4", "dbgrdFaktury3",  "dbgrdFaktury2",        "dbgrdArchiwumNoty",
            "dbgrdFaktury6", "dbgrdFakturyZagraniczne", "dbgrdKorygujaceRR"};
    static const struct
    {
        int page;
        const char *grid;
    } pageGrids[] = {{PageSprzedawcy, "DBGrid_Sprzedawcy"},
                     {PageNabywcy, "DBGrid_Kontrahenci"},
                     {PageTowary, "DBGrid_Towary"},
                     {PageZlecenia, "dbgrdArchiwum20"}};
    const auto gridNamed = [this](const char *name) -> GridSelection * {
        auto *grid = findChild<RegisterGrid *>(QLatin1String(name));
        return grid ? &grid->selection() : nullptr;
    };
    for (int subTab = 0; subTab < int(std::size(subTabGrids)); ++subTab) {
        if (GridSelection *grid = gridNamed(subTabGrids[subTab]))
            m_listGuard.setGrid(PageFaktury, subTab, grid);
    }
    for (const auto &entry : pageGrids) {
        if (GridSelection *grid = gridNamed(entry.grid))
            m_listGuard.setGrid(entry.page, 0, grid);
    }
    ActiveListGuard::install(&m_listGuard, [this] {
        const int page = ZakladkaMain->currentIndex();
        return qMakePair(page, page == PageFaktury && m_archive
                                       ? m_archive->subTabs()->currentIndex()
                                       : 0);
    });
}
