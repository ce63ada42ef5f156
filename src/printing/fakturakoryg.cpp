/*
 * Prints an invoice correction. columnFlags turns the VAT procedure, the extra columns setting and
 * the price basis into visibility switches and two measures, the gross price width and the left
 * edge of the VAT column, which setColumns applies to the template. prepare passes
 * outputCorrection a callback that does this first and then adds a few variables of its own to the
 * shared correction ones.
 */
#include "fakturakoryg.h"

#include "report.h"

#include <documents/documenttypes.h>
#include <documents/idocumentitems.h>
#include <documents/printlanguagetexts.h>
#include <documents/printsettings.h>

static constexpr int s_template = 2;

fakturaKoryg::fakturaKoryg(PrintoutData data, CorrectionPrintoutData correction)
    : CorrectionPrintout(std::move(data), std::move(correction))
{
}

fakturaKoryg::ColumnFlags fakturaKoryg::columnFlags(int procedure, bool extra, bool grossBasis)
{
    ColumnFlags flags;
    // The braces fill the struct by position; the last two numbers are the gross price width and
    // the left edge of the VAT column.
    switch (procedure) {
    case 7: // reverse charge: net only
        flags = {false, false, false, true, true, false, false, 70, 500};
        break;
    case 3:
    case 4:
    case 5:
    case 6: // margin schemes: gross only
        flags = {false, true, true, false, false, false, false, 70, 500};
        break;
    case 8:
    case 9: {
        // With extra the net value prints too and the VAT column moves from 300 to 460; without it
        // the condition below fails and 300 stays. The test comes before pricesOfBasis, so it sees
        // the net price as set in this row.
        flags = {false, true, true, false, extra, true, true, 70, 300};
        // VAT, net value, gross price and gross value without the net price.
        if (flags.vat && flags.netValue && flags.grossPrice && flags.grossValue
            && !flags.netPrice)
            flags.vatLeft = 460;
        break;
    }
    default:
        flags = {true, extra, true, true, true, true, false, extra ? 52.0 : 70.0, 500};
        break;
    }
    pricesOfBasis(grossBasis, flags.netPrice, flags.grossPrice);
    // The narrow width is for a gross price beside a net one: the default layout with extra starts
    // at 52, but when the gross basis drops the net price the cell goes back to 70.
    if (!flags.netPrice)
        flags.grossPriceWidth = 70;
    return flags;
}

static void show(Report &report, const char *name, bool visible)
{
    if (ReportObject *object = report.findObject(QLatin1String(name)))
        object->visible = visible;
}

void fakturaKoryg::setColumns(Report *report, const ColumnFlags &flags)
{
    if (!report || !m_data.items)
        return;
    IdocumentItems &items = *m_data.items;
    const int procedure = items.types().vatProcedure;
    show(*report, "lblPKWiU", items.hasPkwiu());
    show(*report, "lblPodtypFaktury", procedure != 0);
    show(*report, "lblKwotaVAT", flags.vatAmount);
    // The VAT summary follows vatAmount here, not vat as on the ordinary invoice, so procedures 8
    // and 9 print the rate column without this band or the two difference bands.
    if (ReportBand *rates = report->findBand(QStringLiteral("DataStawkiVat")))
        rates->visible = flags.vatAmount;
    for (const char *band : {"Roznica", "RoznicaRazem"}) {
        if (ReportBand *difference = report->findBand(QLatin1String(band)))
            difference->visible = flags.vatAmount;
    }
    // The old cell width must still be in place when the name column is adjusted: a cell going
    // from 70 to 52 gives the name 18.
    if (ReportObject *grossPrice = report->findObject(QStringLiteral("lblCenaBrutto"))) {
        // The name column keeps the row at its full width.
        if (ReportObject *name = report->findObject(QStringLiteral("lblNazwa")))
            name->width += grossPrice->width - flags.grossPriceWidth;
        grossPrice->visible = flags.grossPrice;
        grossPrice->width = flags.grossPriceWidth;
    }
    show(*report, "lblWartBrutto", flags.grossValue);
    show(*report, "lblCenaNetto", flags.netPrice);
    show(*report, "lblWartNetto", flags.netValue);
    show(*report, "lblVAT", flags.vat);
    for (const char *band : {"NaglowkiPrzed", "NaglowkiPo"}) {
        if (ReportBand *totals = report->findBand(QLatin1String(band)))
            totals->visible = flags.vat;
    }
    show(*report, "lblPodsBrutto", flags.summaryCaptions);
    if (ReportObject *vat = report->findObject(QStringLiteral("lblVAT")))
        vat->left = flags.vatLeft;
}

DocumentPrintout::Result fakturaKoryg::prepare(int mode)
{
    return outputCorrection(mode, s_template, QStringLiteral("FakturaK_"), [this](Report &report) {
        IdocumentItems &items = *m_data.items;
        const int procedure = items.types().vatProcedure;
        setColumns(&report,
                   columnFlags(procedure, getPrintSettings()->extraKolumny, grossBasis()));
        setCorrectionVariables(report, false);
        report.setVariable(QStringLiteral("bRodzajKorekty"), m_correction.correctionTarget == 2);
        report.setVariable(QStringLiteral("sPodtyp"), vatProcedureNote(procedure, 0));
        report.setVariable(QStringLiteral("bPozycje"), getPrintSettings()->extraKolumny);
        report.setVariable(QStringLiteral("sRazemWplacono"), m_correction.paidBefore);
    });
}
