#include "activelistguard.h"

#include "gridselection.h"

#include <frame/notices.h>

static QPair<int, int> keyOf(int page, int subTab)
{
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
        return subTab >= 0 && subTab <= 10 ? 40 : 0;
    case 2:
        return 63;
    case 3:
        return 51;
    case 4:
        return 67;
    case 5:
        return 75;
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
    if (selectCurrent)
        list->selectCurrent();
    if (list->selectedCount() == 0) {
        showNotice(notice);
        return false;
    }
    return true;
}
