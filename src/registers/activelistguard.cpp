/*
 * Decides whether an action on a list may go ahead, by testing that a row is selected and showing
 * a notice when none is. Grids are registered by page and sub-tab, and one installed guard is
 * shared through a static together with a callback naming the list on screen. check asks that
 * guard when the given grid is the one shown, and otherwise tests the grid directly.
 */
#include "activelistguard.h"

#include "gridselection.h"

#include <frame/notices.h>

static QPair<int, int> keyOf(int page, int subTab)
{
    // Off the invoices page the sub-tab is dropped: (3, 0) and (3, 7) both become (3, -1).
    return {page, page == ActiveListGuard::invoicesPage ? subTab : -1};
}

void ActiveListGuard::setGrid(int page, int subTab, GridSelection *grid)
{
    m_grids.insert(keyOf(page, subTab), grid);
}

GridSelection *ActiveListGuard::grid(int page, int subTab) const
{
    return m_grids.value(keyOf(page, subTab));
}

unsigned ActiveListGuard::noticeOf(int page, int subTab)
{
    switch (page) {
    case invoicesPage:
        return subTab >= 0 && subTab <= 10 ? documentNotice : 0;
    case 2:
        return sellerNotice;
    case 3:
        return purchaserNotice;
    case 4:
        return goodsNotice;
    case 5:
        return orderNotice;
    default:
        return 0;
    }
}

bool ActiveListGuard::activeArchiveGrid(int page, int subTab, bool selectCurrent) const
{
    const unsigned notice = noticeOf(page, subTab);
    GridSelection *list = grid(page, subTab);
    if (notice == 0 || !list)
        return false;
    return passes(*list, notice, selectCurrent);
}

bool ActiveListGuard::passes(GridSelection &grid, unsigned notice, bool selectCurrent)
{
    // Must come before the count, or a list with only a current row would be refused.
    if (selectCurrent)
        grid.selectCurrent();
    if (grid.selectedCount() == 0) {
        showNotice(notice);
        return false;
    }
    return true;
}

namespace {

struct InstalledGuard
{
    // Not owned: the guard must be uninstalled before it is destroyed.
    const ActiveListGuard *guard = nullptr;
    std::function<QPair<int, int>()> shown;
};

InstalledGuard &installed()
{
    static InstalledGuard s_installed;
    return s_installed;
}

} // namespace

void ActiveListGuard::install(const ActiveListGuard *guard,
                              std::function<QPair<int, int>()> shown)
{
    installed() = {guard, guard ? std::move(shown) : std::function<QPair<int, int>()>()};
}

void ActiveListGuard::uninstall(const ActiveListGuard *guard)
{
    if (installed().guard == guard)
        install(nullptr, {});
}

bool ActiveListGuard::check(GridSelection &grid, unsigned notice, bool selectCurrent)
{
    const InstalledGuard &main = installed();
    if (main.guard && main.shown) {
        const QPair<int, int> page = main.shown();
        // On this path the page's own notice replaces the one passed in.
        if (main.guard->grid(page.first, page.second) == &grid)
            return main.guard->activeArchiveGrid(page.first, page.second, selectCurrent);
    }
    return passes(grid, notice, selectCurrent);
}
