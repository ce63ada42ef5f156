#pragma once

#include <QDate>
#include <QString>

class IIniFile;

// What the user chose in the filterable registers, one record per register,
// addressed by its list id: 0 basic invoices, 1 goods-issue notes,
// 2 pro-forma, 3 purchase, 4 corrections, 5 advance, 6 export, 7 foreign
// invoices, 8 orders, 9 RR corrections (sortGetConfig), 21 cash receipts
// (sortGetKasa). The records are read from the ini file at start-up
// (sortInit), changed by the registers' controls and written back when the
// main window closes (sortSave), in the sections "Filtruj_<list id>".

// The part every register record has.
struct AsortDefault
{
    bool filterOn = false;
    // Field name of the sorted column; "NR_FAKTURY" sorts by document number in
    // every list, an empty text by the note column.
    QString order = QStringLiteral("NR_FAKTURY");
    QDate dateFrom;
    QDate dateTo;

    // Copies filterOn, order, dateFrom and dateTo.
    void assign(const AsortDefault &other);
};

// A register of documents.
struct sortConfig : AsortDefault
{
    QString seller;        // IDENT of SPRZEDAWCY, empty for none
    QString purchaser;     // IDENT of KONTRAHENCI, empty for none
    int kind = 255;        // RODZAJ to show; 255 shows every kind
    int period = 10;       // period preset 0 "Inne" .. 10 "Wszystkie"
    bool checkSeller = false;
    bool checkPurchaser = false;
    bool transferOnly = false;
    bool unpaidOnly = false;
    bool overdueOnly = false;
    bool checkKind = false;
    bool bySaleDate = false;
    bool finalOnly = false;
    int searchMode = 0;    // 0 number, 1 purchaser data, 2 item name
    QString searchText;
};

// The cash-receipt register.
struct sortKasa : AsortDefault
{
    QString invoiceText;
    int period = 0;
    QString amount = QStringLiteral("0");
    int amountCmp = 1;     // KWOTA compared with amount: 0 less, 1 equal, 2 greater
};

constexpr int kasaListId = 21;

// The record of list id 0..9. Any other id is a programming error: it is
// logged and a spare record is answered, so that nothing else changes.
sortConfig &sortGetConfig(int listId);
sortKasa &sortGetKasa();
void sortSetOrder(AsortDefault &record, const QString &field);
// Rows of the document registers are coloured by payment state.
void sortSetColor(bool colorRows);
bool sortColorRows();

// Fills the store from getIniFile(); a missing or unreadable key gives its
// default. A failure is logged and recorded as start-up error kind 6.
void sortInit();
void sortInit(const IIniFile &ini);
// Writes the store to getIniFile(); a write error passes to the caller.
void sortSave();
void sortSave(IIniFile &ini);
// Puts every record back to the values it has before sortInit (tests, and the
// first use of the store).
void sortReset();
