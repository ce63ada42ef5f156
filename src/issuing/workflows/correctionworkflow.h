#pragma once

#include <QSqlRecord>
#include <QString>

class GridSelection;
class IssuingActions;
class IssuingTabController;
class StoredDocumentLoader;

// Corrections in the issuing tab: a new correction of the document selected
// in the basic register ("Faktura korygująca", in the bills edition
// "Rachunek korygujący"), and a stored correction loaded back for editing or
// output ("Popraw dokument" on the corrections register).
//
// Either way the tab holds the lines after the correction, the tab's
// original lines hold those of the corrected document as it stood before it
// (as stored, or as the latest correction before a new one left it), and
// the kind descriptor names where the corrected document is (target 1: the
// sales-invoice table, 2: the advance invoices).
class CorrectionWorkflow
{
public:
    CorrectionWorkflow(IssuingTabController &tab, IssuingActions &actions,
                       StoredDocumentLoader &loader);

    // Loads the selected document as the basic register's loader does (its
    // notices when nothing or several rows are selected), then turns the tab
    // into a new correction of it: the lines before are the loaded ones, the
    // number is the correction counter's, and the issue and payment dates
    // become today unless the issue date is locked. False when nothing was
    // loaded.
    bool startCorrection(GridSelection &basicGrid);

    // Notice 39 with nothing selected, notice 38 with several rows selected
    // while interactive; otherwise loads the grid's current correction.
    bool loadSelected(GridSelection &correctionsGrid);
    // The stored correction of that number with the lines of the corrected
    // invoice or advance invoice before it, in the corrected document's kind.
    // False when either is not stored (message 61).
    bool loadCorrection(const QString &number);

    // The advance register's "Faktura korygująca": the advance invoice of the
    // number loaded and turned into a new correction of it (target 2, kind
    // "faktura zaliczkowa"). False when nothing was loaded.
    bool startAdvanceCorrection(const QString &number);

    // The same for the RR invoices of the purchase register (correction
    // target 3, "fundusz" ticked for the kind with the fund levy) and their
    // corrections in the RR corrections register.
    bool startRrCorrection(GridSelection &purchaseGrid);
    bool loadSelectedRr(GridSelection &rrCorrectionsGrid);
    bool loadRrCorrection(const QString &number);

    // A new correction of a document that already has corrections starts
    // from the state the registers book for it: the tab's lines, loaded from
    // the corrected document, become the document's lines plus every stored
    // correction's own change (target 1 and 2 sales corrections of an invoice
    // or an advance invoice, 3 an RR correction), each line's unit prices as
    // stored; the tab keeps that state as the one the correction was opened
    // from, which its save checks. False, after notice 16, when the stored
    // lines could not be read: no correction starts then.
    static bool startFromBookedState(IssuingTabController &tab, StoredDocumentLoader &loader,
                                     const QString &corrected, int target);

private:
    // The loaded document becomes a new correction of it.
    bool turnIntoCorrection(int target, int fundKind, bool dateLocked);
    // A stored correction made after another one was made against that
    // one's lines after: they replace the corrected document's lines.
    void takePreviousLines(const QSqlRecord &correction, const QString &itemTable);
    // The correction's own fields over the corrected document's (a sales
    // correction also its procedure and language, an RR correction its tax
    // exemption), then its lines after the correction from itemTable.
    void applyStoredCorrection(const QSqlRecord &correction, const QString &number,
                               const QString &itemTable, int kind, bool salesCorrection);

    IssuingTabController &m_tab;
    IssuingActions &m_actions;
    StoredDocumentLoader &m_loader;
};
