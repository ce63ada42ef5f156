#pragma once

#include "memoryrowstore.h"
#include "vatrates.h"

#include <QList>

#include <memory>

class IdocumentItems;

// The item list of an advance invoice with the advance received on it split
// over the VAT rates of the order: net, VAT and gross parts of the advance,
// the per-rate spread (also written into the scratch table
// STAWKI_VAT_ZALICZKA while a database is connected) and the amount paid on
// the earlier advance invoices of the chain.
//
// The advance is the list's paid amount; on a final invoice (advance stage 2)
// alone the remaining amount is added. A final invoice after advance
// invoices (setEarlierAdvances) settles the order's figures less the parts
// the earlier ones booked, rate by rate. The parts are computed on the first request
// and kept: later changes of the list are not picked up. Destroying the
// holder empties the scratch table.
//
//     advanceDocumentItems advance(&items, 150.0);
//     const double gross = advance.gross(false);
class advanceDocumentItems
{
public:
    // A new empty in-memory item list owned by the holder; no earlier advances.
    advanceDocumentItems();
    // Borrows items, which must outlive the holder.
    advanceDocumentItems(IdocumentItems *items, double previousAdvances);
    ~advanceDocumentItems();

    advanceDocumentItems(const advanceDocumentItems &) = delete;
    advanceDocumentItems &operator=(const advanceDocumentItems &) = delete;

    IdocumentItems *items() const { return m_items; }

    void compute();
    // The part, computed first when needed, rounded to 2 places; with convert in złoty,
    // each rate's net and VAT converted apart and the gross their sum.
    double net(bool convert);
    double vat(bool convert);
    double gross(bool convert);
    double previousAdvances() const { return m_previousAdvances; }
    // For a final invoice: whether it closes a chain of advance invoices, and
    // what each earlier one booked per rate; the parts are worked out again
    // on the next request.
    void setEarlierAdvances(bool afterAdvances, const QList<AdvancePart> &parts);

    // The advance per rate: VAT, NETTO, KWOTAVAT, BRUTTO (computed first
    // when needed).
    const RowStore &spread();

private:
    double part(double value, bool convert);
    double convertedSum(const QString &column);
    void emptyScratchTable();

    std::unique_ptr<IdocumentItems> m_ownedItems;
    IdocumentItems *m_items = nullptr;
    double m_net = 0;
    double m_vat = 0;
    double m_gross = 0;
    double m_previousAdvances = 0;
    bool m_afterAdvances = false;
    QList<AdvancePart> m_earlierParts;
    bool m_computed = false;
    MemoryRowStore m_spread;
};
