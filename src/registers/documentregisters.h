#pragma once

#include "documentdelete.h"
#include "registercolumn.h"

#include <QList>
#include <QString>

// What a register of stored documents beside the basic one is built from:
// its list id, the names of its sheet, grid, list query and controls, the
// columns of its grid and the rules of its delete. Names come from code only.
struct DocumentRegisterSetup
{
    int subTab;                 // index among the archive sub-tabs
    int listId;
    QString sheetName;          // "ArchiwumProForma"
    QString gridName;           // "dbgrdFaktury1"
    QString queryName;          // "Q_Faktury_proforma"
    QString buttonPrefix;       // "btnProforma": ...First, ...Delete, ...
    QString suffix;             // of the paid box and the filter controls: "2"
    QString searchSuffix;       // of the search box: "ProForma"
    QString noteButton;         // "sbtnNotatka2"
    QString table;              // the header table, also the paid and note target
    QString numberColumn;
    QList<RegisterColumn> columns;
    DocumentDeleteRules deleteRules;
    QString sellerLabel = QStringLiteral("Sprzedawca");
    QString purchaserLabel = QStringLiteral("Nabywca");
    QString noteHint = QStringLiteral("Notatka do faktury");
    QString transferCaption = QStringLiteral("faktury przelewowe");
    // Switching the filter on recomputes the chosen period's dates.
    bool periodOnSwitch = false;
    // The filter group has "faktury końcowe" (final invoices only) in place
    // of the sale-date box.
    bool finalBox = false;
    // The filter group has the sale-date box ("data wyk. usługi").
    bool saleDateBox = true;
    // The filter switch enables and disables the period combo with the rest.
    bool periodFollowsSwitch = false;
    QString filterCaption = QStringLiteral("      Filtruj faktury ");
    // The link "wyślij potwierdzenie" beside the paid box.
    bool paymentLink = true;
    // The pop-up has the payment confirmation and the overdue notice.
    bool paymentMailItems = false;
};

// The pro-forma register ("Pro-forma", in the bills edition "Rachunki
// pro-forma"): its delete rewinds the pro-forma counters.
const DocumentRegisterSetup &proFormaRegister();
// The purchase register ("Zakupowe"), where the firm is the buyer: the seller
// column and combo are titled "Nabywca" and the purchaser's "Sprzedawca". A
// purchase invoice that an RR correction (reason 0) or a correction note
// (reason 3) names stays; the delete rewinds the purchase counters.
const DocumentRegisterSetup &purchaseRegister();
// The advance register ("Zaliczkowe"): an invoice that a later advance or
// final invoice continues (reason 1) or that a sales correction names
// (reason 0) stays; the delete rewinds the advance counters.
const DocumentRegisterSetup &advanceRegister();
// The foreign-invoice register ("Zagraniczne"): no refusals; the delete
// rewinds the foreign counters (kind 31).
const DocumentRegisterSetup &foreignRegister();
// The export register ("Eksportowe"): a recipient column, no sale-date box;
// no refusals; the delete rewinds the export counters (kind 12).
const DocumentRegisterSetup &exportRegister();
// The goods-issue register ("Dokumenty WZ"): its filter switch also enables
// the period combo; its delete rewinds no counter.
const DocumentRegisterSetup &goodsIssueRegister();
