#pragma once

#include <QHash>
#include <QPair>

class GridSelection;

// The guard every delete of a main-window list and the note button pass
// first: it finds the grid of the list shown now and checks that one of its
// rows is selected, naming the missing kind of row when none is.
//
// Pages are those of the main tabs, hidden ones counted: 1 "Faktury" (with
// the register sub-tabs 0 "Faktury podstawowe" .. 10 "Korygujące RR"),
// 2 "Sprzedawcy", 3 "Nabywcy", 4 "Towary", 5 "Zlecenia". The main window
// registers the grids as it builds them.
class ActiveListGuard
{
public:
    static constexpr int invoicesPage = 1;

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

private:
    QHash<QPair<int, int>, GridSelection *> m_grids;
};
