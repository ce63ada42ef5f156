#pragma once

#include <QString>

class IssuingActions;
class IssuingTabController;

// Puts a stored order (ZLECENIA with POZYCJE_ZLECENIA) into the issuing tab
// through the tab's value setters:
// - loadOrder shows the order as itself, kind "zlecenie", with its number,
//   dates, texts, parties and positions in LP order, so that "Zapisz"
//   overwrites it (the output of stored orders loads them this way too);
// - loadAsInvoice starts a new document of the edition's sales kind
//   ("faktura", a bill in the bills edition) with the order's parties,
//   currency, title, paid amount and positions, under a new number and
//   today's dates, referring to the order by its number in the order field;
//   the tab's own settings wait aside for the next "Nowy", as behind a stored
//   document.
class OrderLoader
{
public:
    OrderLoader(IssuingTabController &tab, IssuingActions &actions);

    // False when the order is not stored (notice 75; nothing changes) or
    // reading it failed (logged, notice 16; what was loaded stays).
    bool loadOrder(const QString &number);
    // False when the order is not stored (notice 75; the tab keeps the new,
    // empty document) or reading it failed.
    bool loadAsInvoice(const QString &number);
    // The order's positions are added to those of the tab.
    bool addPositions(const QString &number);

    // The kind an order is issued as: "faktura" where the edition offers
    // it, else the edition's first kind.
    QString invoiceKind() const;

private:
    void copyPositions(const QString &number, bool inLpOrder, bool append);

    IssuingTabController &m_tab;
    IssuingActions &m_actions;
};
