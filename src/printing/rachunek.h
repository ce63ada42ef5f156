#pragma once

#include "documentprintout.h"

class Report;

// The printout of a bill (document kind 4) for a seller outside VAT: gross
// prices only, template 16 "Rachunek".
//
//   rachunek bill(data);          // one object per action
//   auto [written, path] = bill.prepare(ReportPdf);
class rachunek : public DocumentPrintout
{
public:
    explicit rachunek(PrintoutData data);

    Result prepare(int mode) override;
    // The discount, PKWiU and description columns by the lines; nothing
    // without a template.
    void setColumns(Report *report);
    // The template's variables, as plain data.
    void setVariables(Report &report);
};
