#pragma once

#include "documentprintout.h"

#include <documents/fakturazal.h>

#include <QList>

class advanceDocumentItems;

// The printout of an advance or final invoice, template 7 "FakturaZ": the
// lines and totals of the order, the advance spread over the rates
// ("stawkiVATZaliczkowe"), the earlier advance invoices of the chain ("Tmp",
// numbered from 1, oldest first) and the sum of the advances with what
// remains to pay. The printout data's lines are the advance holder's.
class fakturaZalPrintout : public DocumentPrintout
{
public:
    fakturaZalPrintout(PrintoutData data, advanceDocumentItems *advance,
                       QList<EarlierAdvance> earlier);

    Result prepare(int mode) override;

    // The item columns and summary bands the VAT procedure shows.
    void setColumns(Report &report) const;
    void setVariables(Report &report);
    void fillAdvanceDatasets(TFormReports &host);

    // The procedure caption of the title block; empty for none.
    static QString procedureCaption(int procedure);

private:
    advanceDocumentItems *m_advance;
    QList<EarlierAdvance> m_earlier;
};
