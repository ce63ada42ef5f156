#pragma once

#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>

class GridSelection;
class IssuingActions;
class IssuingTabController;

// "Popraw dokument": puts a stored document back into the issuing tab through
// the tab's value setters, so that the tab shows it as it was saved (parties,
// number, kind, dates, payment, currency, signatures, remarks, lines and
// totals) and "Zapisz" overwrites the stored row.
//
// Interactively (IssuingActions::interactiveMode) one selected row is loaded
// and the lines are recomputed at the precision set; in a batch the current
// row is loaded whatever else is selected, and the precision is first raised
// to the places of the stored amounts.
class StoredDocumentLoader
{
public:
    StoredDocumentLoader(IssuingTabController &tab, IssuingActions &actions);

    // Notice 39 with nothing selected, notice 38 with several rows selected
    // while interactive; otherwise loads the grid's current row of the basic
    // register. True when the document was loaded to the end.
    bool loadSelected(GridSelection &grid);
    // The number column of the row a load takes (the current row, else the
    // first selected one); empty after notice 39 with nothing selected or
    // notice 38 with several rows selected while interactive.
    static QString selectedNumber(GridSelection &grid, const QString &numberColumn,
                                  bool interactive);
    // Loads the basic invoice (FAKTURY with WYST_POZYCJE) of that number.
    // False when it is not stored (message 61) or loading failed on the way
    // (logged, notice 16; what was loaded stays).
    bool loadInvoice(const QString &number);

    // Appends the stored lines of the number to the tab's positions, from an
    // item table with a number column (both named in code).
    void loadLines(const QString &number, const QString &table = QStringLiteral("WYST_POZYCJE"),
                   const QString &numberColumn = QStringLiteral("NR_FAKTURY"));

private:

    IssuingTabController &m_tab;
    IssuingActions &m_actions;
};

// A stored amount as the loaders write it into a field: "12,345" for 12.345,
// "1" for 1.
QString processNumberText(double value);
// The rows of a statement of the main database with one bound number;
// throws when the statement fails.
QSqlQuery selectStored(const QString &sql, const QString &number);
// Appends a stored line (LP, texts, amounts, the discount as applied) to the
// tab's positions and answers its row; with raisePrecision the line
// precision is first raised to the places of its amounts (places carries the
// largest seen). The unit gross price is the caller's.
int appendStoredPosition(IssuingTabController &tab, const QSqlRecord &line, bool raisePrecision,
                         int &places);
