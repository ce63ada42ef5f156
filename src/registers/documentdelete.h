#pragma once

#include <documents/numeration.h>

#include <QList>
#include <QString>
#include <QStringList>

class GridSelection;

// A reason a stored document may not be deleted: a statement with one bound
// '?' (the document number) that finds a row when the document is in use,
// and the reason showCannotDelete names. A refusal with reason
// followedByCorrection names the document its statement found first (a later
// correction made from this one's lines after) instead.
struct DeleteRefusal
{
    QString sql;
    int reason;
};

constexpr int followedByCorrection = -2;

// The refusals of a correction register's delete: a correction a later one
// names (NR_KOREKTY_POPRZ in the header table) stays until that one is gone.
QList<DeleteRefusal> correctionDeleteRefusals(const QString &headerTable);

// What the delete of one document register works with. The names come from
// code only.
struct DocumentDeleteRules
{
    QString table;        // the header table
    QString numberColumn; // its number column, also the key of the list
    QString itemsTable;   // the positions, linked by itemsColumn; empty for none
    QString itemsColumn;
    QList<DeleteRefusal> refusals; // checked in this order
    // The kinds rewound: the RODZAJ of each deleted row when kindColumn is
    // set, else fixedKinds whatever was deleted.
    QString kindColumn;
    QList<int> fixedKinds;
    unsigned failureNotice = 10;
    // Counter families rewound after every run, whatever was deleted (for a
    // family no kind code names alone, such as the pro formas).
    QList<CounterFamily> fixedFamilies = {};
};

// The basic register (FAKTURY with WYST_POZYCJE): refused when a sales
// correction (reason 0), a cash receipt (2) or a correction note (3) names
// the invoice.
const DocumentDeleteRules &basicInvoiceDeleteRules();

// What a delete run did.
struct DocumentDeleteResult
{
    bool started = false;      // the question was answered Yes
    QStringList deleted;
    QStringList refused;
    QList<int> kinds;          // rewound, in the order first met
    bool failed = false;       // a document could not be deleted: the run stopped
};

// The delete shared by the document registers: after the question it walks
// the selected rows in record order; a refused document gets its warning and
// the run goes on; every other one loses its positions and its header row in
// one transaction. A failing statement rolls that document back whole, ends
// the run (the ones deleted before stay deleted), is logged under method and
// shows the rules' failure notice. Afterwards the list is read again, its
// current row selected, and the numbering counters of the deleted kinds are
// rewound in every scheme so that a freed last number is proposed again.
//
// Nothing selected: notice 40 and nothing else.
DocumentDeleteResult deleteDocuments(GridSelection &grid, const DocumentDeleteRules &rules,
                                     const char *method);
