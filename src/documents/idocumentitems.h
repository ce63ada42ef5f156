#pragma once

#include <QString>

#include <memory>

class Iitem;
class RowStore;
class VatRates;
class currency;
class documentTypes;

// A document's lines as one object, with its kind descriptor, currency,
// calculation basis (0 from net, 1 from gross), paid and remaining amounts,
// the discount every new line gets, the default VAT text and the VAT summary
// from which the document's totals are taken. The lines live in memory
// (documentItems) or are the rows of a row store (documentItemsDB).
//
// Lines answered by first, next, current and newLine stay owned by the list.
class IdocumentItems
{
public:
    virtual ~IdocumentItems() = default;

    // Becomes a copy of other: kind, currency, basis, amounts, flags and the
    // lines, which are renumbered and computed; the summary is rebuilt. The
    // exemption and the default VAT text are not copied.
    virtual void assign(IdocumentItems &other) = 0;
    // Replaces the rows of a print table (STAWKIVAT) by the VAT summary.
    virtual void writeVatRates(RowStore &table) = 0;
    // Replaces the rows of a print table (ITEMS_REPORT,
    // CORRECTED_ITEMS_REPORT) by the lines.
    virtual void writePrintItems(RowStore &table) = 0;

    virtual int count() = 0;
    // One pass over the lines in order; nullptr at the end.
    virtual Iitem *first() = 0;
    virtual Iitem *next() = 0;
    // A new line that is not yet in the list; add() or addLine() puts it there.
    virtual Iitem *newLine() = 0;
    virtual const VatRates &vatRates() const = 0;

    virtual bool hasPartialDiscount() = 0;
    virtual bool hasPkwiu() = 0;
    virtual bool hasDescription() = 0;
    virtual bool hasClass() = 0;
    virtual bool hasExemptItem() = 0;
    virtual void calculateCurrent() = 0;
    virtual void discountCurrent() = 0;
    virtual void clearCorrection() = 0;
    // Numbers the lines 1..n, limits quantities to the stock where the kind
    // takes goods from stock (unless skipStockCheck), then applies each line's
    // discount and computes it.
    virtual void renumber(bool skipStockCheck) = 0;
    // Rebuilds the summary; onlyIssued leaves out lines whose Wydano is 0.
    virtual void buildVatRates(bool onlyIssued) = 0;
    virtual double discountTotal() = 0;
    virtual double totalBeforeDiscount() = 0;
    virtual void addEmptyLine() = 0;
    virtual void addFromGoods(const QString &ident) = 0;
    // Gives the line the discount for all and the next number, computes it and
    // adds it: the line answered by newLine(), or one made elsewhere, which the
    // list takes over.
    virtual void addLine(Iitem *line) = 0;
    virtual void addLine(std::unique_ptr<Iitem> line) = 0;
    // Puts the line answered by newLine() into the list as it is.
    virtual void add(Iitem *line) = 0;
    // Appends a line made elsewhere; the list takes it over.
    virtual void add(std::unique_ptr<Iitem> line) = 0;
    virtual void clear() = 0;
    // Gives every line this discount; 100 or more, or the current value,
    // changes nothing. The owner follows with renumber.
    virtual void setDiscountForAll(double percent) = 0;
    virtual double discountForAll() const = 0;
    virtual void setCalculationBasis(int basis) = 0;
    virtual int calculationBasis() const = 0;
    virtual documentTypes &types() = 0;
    virtual const documentTypes &types() const = 0;
    // Copies code, table, multiplier, rate and date; keeps the print flags.
    virtual void setCurrency(const currency &value) = 0;
    virtual currency &getCurrency() = 0;
    virtual const currency &getCurrency() const = 0;
    // Totals of the summary as of the last buildVatRates; convert multiplies
    // by the PLN value of one currency unit.
    virtual double netTotal(bool convert) const = 0;
    virtual double vatTotal(bool convert) const = 0;
    virtual double grossTotal(bool convert) const = 0;
    virtual double paid() const = 0;
    virtual double remaining() const = 0;
    // The value for the ZAPLACONA column (true: unpaid).
    virtual bool zaplaconaFlag() const = 0;
    virtual qint16 exemptionType() const = 0;
    // The exemption text, trimmed, once hasExemptItem has found a "zw." line.
    virtual QString exemptionBasis() const = 0;
    virtual void setExemption(qint16 type, const QString &basis) = 0;
    virtual void setZaplacona(bool unpaid) = 0;
    // A stored document's mark kept as it was loaded (a register's paid box, a
    // cash receipt): while it is kept, the ZAPLACONA value is the one set with
    // setZaplacona, whatever remains; the mark follows the amounts again once
    // they change.
    virtual void setZaplaconaKept(bool kept) = 0;
    virtual bool zaplaconaKept() const = 0;
    virtual void setPaid(double amount) = 0;
    virtual void setRemaining(double amount) = 0;
    virtual void setLoadedFromDocuments(bool loaded) = 0;
    virtual bool loadedFromDocuments() const = 0;
    virtual void setDefaultVat(const QString &vat) = 0;
    // The VAT text lines are computed with: "0" on an EU invoice (kind 8),
    // else the default VAT text.
    virtual QString defaultVatFor() const = 0;
    // The row store of a table-backed list; nullptr for an in-memory list.
    virtual RowStore *dataSet() = 0;
    // Writes into the creator's modified flag (table-backed list only).
    virtual void setModified(bool value) = 0;
    virtual Iitem *current() = 0;
};
