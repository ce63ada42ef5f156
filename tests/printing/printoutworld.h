#pragma once

#include <printing/correctionprintout.h>
#include <printing/foreignprintout.h>
#include <printing/printoutdata.h>
#include <printing/tformreports.h>

#include <frame/commonprintsettings.h>

#include <support/testenvironment.h>

#include <QString>

#include <memory>

class IdocumentItems;
class Iitem;

// A clean world for the document printouts: the test environment, a report
// host installed as the run's host writing automatic PDFs into the test
// folder, fresh print settings and an in-memory item list.
class PrintoutWorld
{
public:
    PrintoutWorld();
    ~PrintoutWorld();

    // A computed line; basis 0 takes `unitPrice` as net, basis 1 as gross.
    Iitem *addLine(const QString &name, double quantity, double unitPrice, const QString &vat);
    // Rebuilds the VAT summary after lines were added.
    void finishLines();

    // Seller "Biuro Rachunkowe" with an account, buyer `company`, no receiver.
    PrintoutData data(const QString &number, const QString &company);
    // The texts of an English invoice: parties, bank transfer in 14 days, the bank.
    static ForeignPrintoutTexts foreignTexts();
    // The correction of invoice 11/03/2017 of 1 March 2017, `before` its lines.
    static CorrectionPrintoutData correctionOf(IdocumentItems &before);

    TestEnvironment env;
    CommonPrintSettings settings;
    TFormReports host;
    std::unique_ptr<IdocumentItems> items;
};
