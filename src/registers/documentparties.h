#pragma once

#include <QList>
#include <QString>

#include <utility>

class RegisterModel;

// The seller and the purchaser identifiers a register row stands for.
struct DocumentParties
{
    QString seller;
    QString purchaser;
};

// The row's own ID_SPRZEDAWCY and ID_KONTRAHENTA; a correction row, which
// keeps no parties of its own, takes those of the document it corrects
// (its NR_FAKTURY), looked up in the corrected tables (table, number column)
// in that order. Empty texts when the document is in none of them. Names
// come from code only.
using CorrectedTables = QList<std::pair<QString, QString>>;
DocumentParties documentParties(const RegisterModel &model, int row,
                                const CorrectedTables &correctedTables = {});

// Where a sales correction's corrected document is: the basic invoices, then
// the advance invoices.
CorrectedTables salesCorrectionTargets();
// Where an RR correction's corrected document is: the purchases, then the
// basic invoices (RR invoices of the sales side).
CorrectedTables rrCorrectionTargets();
