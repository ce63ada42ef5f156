#pragma once

#include "documentprintout.h"

class Report;

// What an export invoice prints beyond an ordinary document.
struct ExportPrintoutData
{
    QString weight;         // the parcel weight as typed
    QString deliveryTerms;  // delivery terms and additional information
};

// The printout of an export invoice (kind 12), template 1 "FakturaE": every
// caption in the print language with the Polish one in parentheses, the
// customs tariff code and country of origin of each line, the parcel weight
// and the delivery terms; no VAT summary and no amount in words. The printout
// data carries the parties' blocks, payment texts and remarks already in the
// print language.
class fakturaEPrintout : public DocumentPrintout
{
public:
    fakturaEPrintout(PrintoutData data, ExportPrintoutData exportData);

    Result prepare(int mode) override;

    // The description column prints when descriptions are wanted and a line has one.
    void setColumns(Report *report) const;
    static void setTranslations(Report *report, int language);

private:
    void setVariables(Report &report) const;

    ExportPrintoutData m_export;
};
