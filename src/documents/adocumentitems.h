/*
 * Holds the settings and results that the calculations of an item list share, while a derived
 * class supplies the lines. The inline setters only store their value: lines and rates already
 * worked out keep their figures until they are calculated again. The totals are computed on
 * request from m_vatRates, the currency and the basis.
 */
#pragma once

#include "currency.h"
#include "documenttypes.h"
#include "idocumentitems.h"
#include "vatrates.h"

// Everything of an item list but the keeping and iterating of its lines.
class AdocumentItems : public IdocumentItems
{
public:
    void assign(IdocumentItems &other) override;
    void writeVatRates(RowStore &table) override;
    void writePrintItems(RowStore &table) override;

    // The result of the last buildVatRates, which does not follow later changes to the lines by
    // itself.
    const VatRates &vatRates() const override { return m_vatRates; }
    bool hasPartialDiscount() override;
    bool hasPkwiu() override;
    bool hasDescription() override;
    bool hasClass() override;
    bool hasExemptItem() override;
    void calculateCurrent() override;
    void discountCurrent() override;
    void clearCorrection() override;
    void renumber(bool skipStockCheck) override;
    void buildVatRates(bool onlyIssued) override;
    double discountTotal() override;
    double totalBeforeDiscount() override;
    void addEmptyLine() override;
    void addFromGoods(const QString &ident) override;
    void setDiscountForAll(double percent) override;
    double discountForAll() const override { return m_discountForAll; }
    void setCalculationBasis(int basis) override { m_calculationBasis = basis; }
    int calculationBasis() const override { return m_calculationBasis; }
    // The caller can change the kind through this reference. That affects defaultVatFor,
    // hasExemptItem and zaplaconaFlag at once, but recalculates no line.
    documentTypes &types() override { return m_types; }
    const documentTypes &types() const override { return m_types; }
    void setCurrency(const currency &value) override { m_currency.assign(value); }
    currency &getCurrency() override { return m_currency; }
    const currency &getCurrency() const override { return m_currency; }
    double netTotal(bool convert) const override;
    double vatTotal(bool convert) const override;
    double grossTotal(bool convert) const override;
    double paid() const override { return m_paid; }
    double remaining() const override { return m_remaining; }
    bool zaplaconaFlag() const override;
    qint16 exemptionType() const override { return m_exemptionType; }
    QString exemptionBasis() const override;
    void setExemption(qint16 type, const QString &basis) override;
    // True means unpaid. zaplaconaFlag may still answer differently, as it also weighs the
    // remaining amount, the kind and whether a stored document is edited.
    void setZaplacona(bool unpaid) override { m_zaplacona = unpaid; }
    void setZaplaconaKept(bool kept) override { m_zaplaconaKept = kept; }
    bool zaplaconaKept() const override { return m_zaplaconaKept; }
    // Paid and remaining are set separately; neither is derived from the other or from the totals.
    void setPaid(double amount) override { m_paid = amount; }
    void setRemaining(double amount) override { m_remaining = amount; }
    void setLoadedFromDocuments(bool loaded) override { m_loadedFromDocuments = loaded; }
    bool loadedFromDocuments() const override { return m_loadedFromDocuments; }
    void setDefaultVat(const QString &vat) override { m_defaultVat = vat; }

    QString defaultVatFor() const override;
    void addLine(Iitem *line) override;
    void addLine(std::unique_ptr<Iitem> line) override;

protected:
    // Where a table-backed list stands, so a pass can put it back.
    virtual int position() const { return -1; }
    // Does nothing here, to match the fixed -1 of position(). A list that overrides one needs to
    // override both, or anyExemptLine cannot return to its place.
    virtual void setPosition(int) {}
    // Whether a line has the rate "zw.".
    virtual bool anyExemptLine();
    // The amount a line adds to its rate: its net, or its gross on the gross basis.
    double lineAmount(const Iitem &line) const;

    VatRates m_vatRates;
    int m_remainingInPass = 0;

private:
    void prepareLine(Iitem &line);
    double factor(bool convert) const;

    documentTypes m_types;
    currency m_currency;
    // 0 means net amounts are summed; any other value means gross.
    int m_calculationBasis = 0;
    double m_paid = 0;
    double m_remaining = 0;
    // A percentage below 100, where 0 means that new lines keep their own discount.
    double m_discountForAll = 0;
    bool m_zaplacona = false;
    bool m_zaplaconaKept = false;
    // Handed to checkStock when renumber checks quantities, so it must be set before that call.
    bool m_loadedFromDocuments = false;
    qint16 m_exemptionType = 0;
    QString m_exemptionBasis;
    QString m_defaultVat;
    // Set by hasExemptItem and read by exemptionBasis.
    bool m_exemptFound = false;
};
