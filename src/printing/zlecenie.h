#pragma once

#include "documentprintout.h"

class Report;

// What an order prints beyond the common printout data.
struct OrderTexts
{
    QString title;            // "Zlecenie naprawy", or any text the user typed
    QString clientInfo;       // printed under "Uwagi:"
    QString registrationLine; // the vehicle or device line of the title block
    QString serviceTerms;     // the numbered paragraphs of the service terms
};

// The printout of a service order (document kind 13): gross totals only,
// under the order's own title, template 31 "Zlecenie".
//
//   zlecenie order(data, texts);  // one object per action
//   auto [written, path] = order.prepare(ReportPdf);
class zlecenie : public DocumentPrintout
{
public:
    zlecenie(PrintoutData data, OrderTexts texts);

    Result prepare(int mode) override;
    // The description cell only when descriptions print and a line has one;
    // nothing without a template.
    void setColumns(Report *report);
    void setVariables(Report &report);

    const OrderTexts &texts() const { return m_texts; }

private:
    OrderTexts m_texts;
};

// The start hook of template 31: the vehicle or device line by the edition,
// the mirrored title block.
void installZlecenieHooks(Report &report);
