/*
 * Prints a bill by handing output a callback that prepares the loaded template: first the columns
 * that depend on the lines, then the variables, last the datasets. The figures come from the item
 * list, the texts from the printout data, and the print settings decide which optional parts
 * appear. The settings are read at the time of printing, not when the object is made.
 */
#include "rachunek.h"

#include "report.h"

#include <documents/currency.h>
#include <documents/documenttypes.h>
#include <documents/idocumentitems.h>
#include <documents/kindtables.h>
#include <documents/printsettings.h>

static constexpr int s_template = 16;

rachunek::rachunek(PrintoutData data)
    : DocumentPrintout(std::move(data))
{
}

DocumentPrintout::Result rachunek::prepare(int mode)
{
    return output(mode, s_template, QStringLiteral("Rachunek_"),
                  [this](Report &report, TFormReports &host) {
                      setColumns(&report);
                      setVariables(report);
                      fillDatasets(host);
                  });
}

void rachunek::setColumns(Report *report)
{
    // Without a template or an item list the columns keep the visibility the template gives them.
    if (!report || !m_data.items)
        return;
    IdocumentItems &items = *m_data.items;
    if (ReportObject *discount = report->findObject(QStringLiteral("lblRabat")))
        discount->visible = items.hasPartialDiscount();
    if (ReportObject *pkwiu = report->findObject(QStringLiteral("lblPKWiU")))
        pkwiu->visible = items.hasPkwiu();
    // The description needs both the user's print setting and at least one line that has one; the
    // discount and PKWiU columns above follow the lines alone.
    if (ReportObject *description = report->findObject(QStringLiteral("edtOpis")))
        description->visible = getPrintSettings()->drukujOpisTowaru && items.hasDescription();
}

void rachunek::setVariables(Report &report)
{
    // The item list must be set by now, as it is used here without the check that setColumns
    // makes.
    IdocumentItems &items = *m_data.items;
    const documentTypes &types = items.types();
    const printSettings &flags = *getPrintSettings();
    const PrintoutHeader &header = m_data.header;

    report.setVariable(QStringLiteral("bNapisFaktura"), types.printBillHeader);
    setHeadingVariables(report);
    report.setVariable(QStringLiteral("bProforma"), types.proForma);
    setBankAccountVariables(report, true);
    report.setVariable(QStringLiteral("sNetto"), items.netTotal(false));
    report.setVariable(QStringLiteral("sVAT"), items.vatTotal(false));
    report.setVariable(QStringLiteral("sBrutto"), items.grossTotal(false));
    setText(report, "sWaluta", currencyWord());
    // The totals asked for with true serve the conversion; those asked for with false are the ones
    // printed with sWaluta and written out in words.
    setConversionVariables(report, items.netTotal(true), items.vatTotal(true), items.grossTotal(true));
    setText(report, "sSlownie", inWords(items.grossTotal(false), currencyWord()));
    setPartyVariables(report);
    report.setVariable(QStringLiteral("bPozostalo"), flags.wplacono);
    // The two amounts are set just when they are to be printed, so a template has to test
    // bPozostalo before it uses them.
    if (flags.wplacono) {
        report.setVariable(QStringLiteral("sWplacono"), items.paid());
        report.setVariable(QStringLiteral("sPozostalo"), items.remaining());
    }
    setText(report, "sZamowienie", header.order);
    setSignatureVariables(report);
    setText(report, "sPkwiu", flags.getNaglowekPkwiu());
    setText(report, "sMiara", flags.getNaglowekMiara());
    report.setVariable(QStringLiteral("bOryginal"), flags.drukujOryginal);
    report.setVariable(QStringLiteral("sNaglowek"), duplicateCaption(types.duplicate));
    report.setVariable(QStringLiteral("sTlo"), m_data.seller.backgroundPath);
    // Exactly nothing left: 0.004 still counts as unpaid.
    report.setVariable(QStringLiteral("bZaplacona"), flags.zaplacona && items.remaining() == 0.0);
}
