#pragma once

#include "documentprintout.h"

class Report;

// The printout of a VAT RR invoice, template 5 "FakturaR": the firm buys farm
// produce from a lump-sum farmer and pays him the value with a flat-rate VAT
// refund. Kinds 32 (without) and 33 (with the levy for the agri-food
// promotion fund, which the firm keeps back from what it pays).
//
// The document's seller is the firm and its buyer the farmer, but on paper
// the farmer is the seller: the two blocks change places, and the farmer's
// own account is printed, the one the firm pays to.
class fakturaRR : public DocumentPrintout
{
public:
    explicit fakturaRR(PrintoutData data);

    Result prepare(int mode) override;

    // One tenth of a percent of the net total (converted into PLN or not),
    // in whole zloty: the net total is first rounded to whole zloty, so
    // 12 345,67 gives 12 346 * 0,001 = 12,346 and a levy of 12.
    virtual double getFundusz(bool converted) const;
    // The totals the printout shows: with the levy kept back for the fund
    // kind, the plain totals for the other RR kind, 0 for any other kind.
    double netAfterFund(bool converted) const;
    double grossAfterFund(bool converted) const;
    // The class, PKWiU and description columns when some line fills them, and
    // the fund row when fund is set.
    void setColumns(Report *report, bool fund);

    // A levy as printed: rounded to grosze, decimal comma, no trailing zeros
    // ("12", "0", "1,5").
    static QString levyText(double levy);

protected:
    // The kind with the levy (33; the old rules: 9) and without it (32; 5).
    virtual int fundKind() const { return 33; }
    virtual int plainKind() const { return 32; }
    // The party blocks, the persons and the accounts as the kind prints them.
    virtual void setRrParties(Report &report);
    void setVariables(Report &report);
    int kind() const;
};

// The printout of a VAT RR invoice of the old kinds 5 (without) and 9 (with
// the fund levy), stored with the sales invoices: template 5 with the blocks
// as stored (the seller record under the farmer's caption), the standard
// accounts, and the levy taken on the unrounded net total (1 499,60 gives
// 1,4996 and a levy of 1).
class fakturaRLegacy : public fakturaRR
{
public:
    using fakturaRR::fakturaRR;

    double getFundusz(bool converted) const override;

protected:
    int fundKind() const override { return 9; }
    int plainKind() const override { return 5; }
    void setRrParties(Report &report) override;
};
