#pragma once

#include <QHash>
#include <QPair>

#include <functional>

class GridSelection;

// The guard every delete of a main-window list and the note button pass
// first: it finds the grid of the list shown now and checks that one of its
// rows is selected, naming the missing kind of row when none is.
//
// Pages are those of the main tabs, hidden ones counted: 1 "Faktury" (with
// the register sub-tabs 0 "Faktury podstawowe" .. 10 "Korygujące RR"),
// 2 "Sprzedawcy", 3 "Nabywcy", 4 "Towary", 5 "Zlecenia". The main window
// registers the grids as it builds them and installs its guard.
class ActiveListGuard
{
public:
    static constexpr int invoicesPage = 1;
    static constexpr unsigned documentNotice = 40;
    static constexpr unsigned sellerNotice = 63;
    static constexpr unsigned purchaserNotice = 51;
    static constexpr unsigned goodsNotice = 67;
    static constexpr unsigned orderNotice = 75;

    // subTab counts only on the invoices page.
    void setGrid(int page, int subTab, GridSelection *grid);
    GridSelection *grid(int page, int subTab) const;

    // The notice shown when nothing is selected on the page, 0 for a page
    // without a list: 40 documents, 63 sellers, 51 purchasers, 67 goods,
    // 75 orders.
    static unsigned noticeOf(int page, int subTab);

    // With selectCurrent the current row is first added to the selection.
    // True when a row is selected; otherwise the page's notice is shown and
    // the answer is false. A page without a list answers false silently.
    bool activeArchiveGrid(int page, int subTab, bool selectCurrent) const;

    // The same for one grid and its notice.
    static bool passes(GridSelection &grid, unsigned notice, bool selectCurrent);

    // The main window's guard and what tells it the page and sub-tab shown now;
    // nullptr uninstalls it.
    static void install(const ActiveListGuard *guard, std::function<QPair<int, int>()> shown);
    // Uninstalls guard when it is the one installed.
    static void uninstall(const ActiveListGuard *guard);
    // What a list's delete or note asks first: the installed guard for the list
    // shown now when grid is that list's; else grid itself with its notice (a
    // list outside the main window, or one not shown).
    static bool check(GridSelection &grid, unsigned notice, bool selectCurrent);

private:
    QHash<QPair<int, int>, GridSelection *> m_grids;
};
