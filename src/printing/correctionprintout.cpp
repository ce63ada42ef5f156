/*
 * Fills a report template with two states of a corrected document and the change between them. The
 * base class holds the lines after the correction in m_data.items, while m_correction.itemsBefore
 * holds the lines before and may be null, in which case the earlier totals count as zero.
 * outputCorrection gives the base class's output a callback that first runs the caller's
 * prepareReport and then fills the print tables. The base fills its shared tables before this
 * class replaces the VAT summary, so that order has to stay.
 */
#include "correctionprintout.h"

#include "report.h"
#include "reportdataset.h"

#include <documents/currency.h>
#include <documents/documenttypes.h>
#include <documents/idocumentitems.h>
#include <documents/kindtables.h>
#include <documents/precision.h>
#include <documents/printsettings.h>
#include <documents/vatrates.h>
#include <frame/dateconversions.h>

CorrectionPrintout::CorrectionPrintout(PrintoutData data, CorrectionPrintoutData correction)
    : DocumentPrintout(std::move(data))
    , m_correction(std::move(correction))
{
}

// Dereferences m_data.items without a check, so it has to run where the lines are known to exist,
// as in a prepareReport given to outputCorrection: output returns before calling it when they are
// null.
void CorrectionPrintout::setCorrectionVariables(Report &report, bool vatFree)
{
    IdocumentItems &after = *m_data.items;
    IdocumentItems *before = m_correction.itemsBefore;
    // Without earlier lines the totals before are 0.0, so each difference below equals the total
    // after. With 100.00 net before and 80.00 after, sNettoR becomes -20.00.
    const double netBefore = before ? before->netTotal(false) : 0.0;
    const double vatBefore = before ? before->vatTotal(false) : 0.0;
    const double grossBefore = before ? before->grossTotal(false) : 0.0;
    const documentTypes &types = after.types();
    const currency &money = after.getCurrency();
    const printSettings &flags = *getPrintSettings();
    const PrintoutHeader &header = m_data.header;

    setPartyVariables(report);
    setBankAccountVariables(report, true);
    if (!vatFree) {
        report.setVariable(QStringLiteral("sKNetto"), netBefore);
        report.setVariable(QStringLiteral("sKVAT"), vatBefore);
        report.setVariable(QStringLiteral("sNetto"), after.netTotal(false));
        report.setVariable(QStringLiteral("sVAT"), after.vatTotal(false));
        report.setVariable(QStringLiteral("sNettoR"), after.netTotal(false) - netBefore);
        report.setVariable(QStringLiteral("sVATR"), after.vatTotal(false) - vatBefore);
    }
    report.setVariable(QStringLiteral("sKBrutto"), grossBefore);
    report.setVariable(QStringLiteral("sBrutto"), after.grossTotal(false));
    report.setVariable(QStringLiteral("sBruttoR"), after.grossTotal(false) - grossBefore);
    // The settlement is taken as given, not worked out from the totals here. sSlownie below spells
    // out the same field, which keeps the figure and the words in agreement.
    report.setVariable(QStringLiteral("sBruttoRRR"), m_correction.settlementAmount);
    setText(report, "sTresc", m_correction.settlementLabel);
    const QString beforeCode = before ? before->getCurrency().getCode(true) : QString();
    setText(report, "sWaluta", beforeCode.isEmpty() ? QStringLiteral("zł") : beforeCode);
    // The currency after the correction alone decides: EUR with printRate set gives true, while
    // PLN or an empty code gives false whatever printRate says.
    const bool converted = money.getCode() != QLatin1String("PLN") && !money.getCode().isEmpty()
                           && money.printRate();
    report.setVariable(QStringLiteral("bPrzelicz"), converted);
    if (converted) {
        if (!vatFree) {
            report.setVariable(QStringLiteral("sNettoP"), after.netTotal(true));
            report.setVariable(QStringLiteral("sVATP"), after.vatTotal(true));
            report.setVariable(QStringLiteral("sKNettoP"), before ? before->netTotal(true) : 0.0);
            report.setVariable(QStringLiteral("sKVATP"), before ? before->vatTotal(true) : 0.0);
        }
        setText(report, "sKurs", money.describe());
        report.setVariable(QStringLiteral("sBruttoP"), after.grossTotal(true));
        // The lines before have a currency object of their own, so their rate text is read from
        // there and not from money.
        setText(report, "sKKurs", before ? before->getCurrency().describe() : QString());
        report.setVariable(QStringLiteral("sKBruttoP"), before ? before->grossTotal(true) : 0.0);
    }
    setSignatureVariables(report);
    report.setVariable(QStringLiteral("iRodzaj"), int(types.kind));
    setHeadingVariables(report);
    setText(report, "sOldNumer", m_correction.correctedNumber);
    setText(report, "sOldData", formatDatePl(m_correction.correctedIssueDate));
    report.setVariable(QStringLiteral("iPrecyzja"), getPrecision());
    report.setVariable(QStringLiteral("iTypFaktury"), int(types.vatProcedure));
    setText(report, "sPrzyczyna", m_correction.reason);
    setText(report, "sSlownie", inWords(m_correction.settlementAmount, currencyWord()));
    report.setVariable(QStringLiteral("bPozostalo"), flags.wplacono);
    if (flags.wplacono)
        report.setVariable(QStringLiteral("sWplacono"), before ? before->paid() : 0.0);
    report.setVariable(QStringLiteral("sPozostalo"), before ? before->remaining() : 0.0);
    setText(report, "sZamowienie", header.order);
    setText(report, "sPkwiu", flags.getNaglowekPkwiu());
    setText(report, "sMiara", flags.getNaglowekMiara());
    report.setVariable(QStringLiteral("sNaglowek"), duplicateCaption(types.duplicate));
    report.setVariable(QStringLiteral("bOryginal"), flags.drukujOryginal);
    setText(report, "sPodstawaZwolnienia", after.exemptionBasis());
    report.setVariable(QStringLiteral("sTlo"), m_data.seller.backgroundPath);
}

void CorrectionPrintout::fillCorrectionDatasets(TFormReports &host)
{
    // The base tables come first because fillDatasets also writes "stawkiVAT", with the rates of
    // the lines after; called later, it would overwrite the difference set below.
    fillDatasets(host);
    if (ReportDataset *lines = host.dataset(QStringLiteral("Items"))) {
        lines->clear();
        fillLineDataset(*lines, *m_data.items);
    }
    if (ReportDataset *lines = host.dataset(QStringLiteral("CorrectedItems"))) {
        lines->clear();
        if (m_correction.itemsBefore)
            fillLineDataset(*lines, *m_correction.itemsBefore);
    }
    if (ReportDataset *rates = host.dataset(QStringLiteral("stawkiVAT"))) {
        // The printed summary is the difference, rate by rate.
        VatRates difference = m_data.items->vatRates();
        // Without earlier lines nothing is subtracted, and the summary shows the rates after in
        // full.
        if (m_correction.itemsBefore)
            difference.subtract(m_correction.itemsBefore->vatRates());
        fillRateDataset(*rates, difference);
    }
}

DocumentPrintout::Result CorrectionPrintout::outputCorrection(
        int mode, int templateIndex, const QString &prefix,
        const std::function<void(Report &)> &prepareReport)
{
    // prepareReport is captured by reference, which holds because output calls the callback before
    // it returns and keeps no copy of it.
    return output(mode, templateIndex, prefix, [this, &prepareReport](Report &report,
                                                                      TFormReports &host) {
        prepareReport(report);
        fillCorrectionDatasets(host);
    });
}
