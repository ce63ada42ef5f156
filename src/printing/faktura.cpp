/*
 * Prints an ordinary VAT invoice by filling a report template from the printout data. prepare
 * fetches the template, has columnFlags turn the VAT procedure and print settings into switches,
 * and setColumns applies those to the template's cells and bands. Once both parties are found,
 * setVariables puts totals, captions and amounts in words into the report, and the datasets and
 * the output call follow. setVariables dereferences the document items without a test, so they
 * must be present before it is called.
 */
#include "faktura.h"

#include "report.h"

#include <documents/currency.h>
#include <documents/documenttypes.h>
#include <documents/idocumentitems.h>
#include <documents/kindtables.h>
#include <documents/printsettings.h>

#include <documents/printlanguagetexts.h>

static constexpr int s_template = 0;
static constexpr int s_reverseCharge = 7;
static constexpr qreal s_grossPriceWidth = 70;
static constexpr qreal s_narrowGrossPriceWidth = 52;

faktura::faktura(PrintoutData data)
    : DocumentPrintout(std::move(data))
{
}

int faktura::printedKind() const
{
    // Kind 0 is a real kind, so a negative value is what marks the kind as not given; without
    // items the answer is 0.
    if (m_data.printedKind >= 0)
        return m_data.printedKind;
    return m_data.items ? m_data.items->types().kind : 0;
}

faktura::ColumnFlags faktura::columnFlags(int procedure, const printSettings &flags,
                                          bool grossBasis)
{
    const bool f1 = flags.extraKolumny;
    const bool f2 = flags.nettoPrzedRabatem;
    ColumnFlags columns;
    // The braces fill ColumnFlags by position, so reordering its fields would shift the switches
    // below. Procedures 8 and 9 show the net columns only with extraKolumny, 3 to 6 keep just
    // gross price and value, and 7 just net price and value. The default adds a narrowed gross
    // price with extraKolumny and leaves out the subtitle for procedure 0.
    switch (procedure) {
    case 8: // cash method
    case 9: // self-billing
        columns = {true, false, f1, f1, true, true, true, false, false, true, true};
        break;
    case 3:
    case 4:
    case 5:
    case 6: // margin schemes
        columns = {false, false, false, false, true, true, false, false, false, false, true};
        break;
    case s_reverseCharge:
        columns = {false, false, true, true, false, false, false, false, false, false, true};
        break;
    default:
        columns = {true, true, true, true, f1, true, false, f1, f2, false, procedure != 0};
        break;
    }
    pricesOfBasis(grossBasis, columns.netPrice, columns.grossPrice);
    // Must follow pricesOfBasis, which can drop the net price: with extraKolumny on the gross
    // basis narrowGrossPrice starts true, netPrice goes, and the gross price is 70 wide instead of
    // 52.
    columns.narrowGrossPrice = columns.narrowGrossPrice && columns.netPrice;
    return columns;
}

static void show(Report &report, const char *name, bool visible)
{
    if (ReportObject *object = report.findObject(QLatin1String(name)))
        object->visible = visible;
}

void faktura::setColumns(Report *report, const ColumnFlags &flags)
{
    if (!report || !m_data.items)
        return;
    IdocumentItems &items = *m_data.items;
    const bool discount = items.hasPartialDiscount();
    show(*report, "lblRabat", discount);
    // Needs the print setting, a discounted line and no gross price column, so in the default
    // layout extraKolumny suppresses it.
    show(*report, "lblNettoPrzedRabatem",
         flags.netBeforeDiscount && discount && !flags.grossPrice);
    show(*report, "lblPKWiU", items.hasPkwiu());
    show(*report, "edtOpis", getPrintSettings()->drukujOpisTowaru && items.hasDescription());
    // The last argument is true only when both prices and both values print without a VAT amount;
    // of the layouts in columnFlags, only procedures 8 and 9 with extraKolumny can reach that.
    placeVatCaption(*report, flags.vat, flags.vatPlacement,
                    flags.vat && flags.netPrice && flags.netValue && flags.grossPrice
                            && flags.grossValue && !flags.vatAmount);
    if (ReportBand *captions = report->findBand(QStringLiteral("Naglowki")))
        captions->visible = flags.vat;
    if (ReportBand *rates = report->findBand(QStringLiteral("DataStawkiVat")))
        rates->visible = flags.vat;
    // The difference is taken before the cell gets its new width: going from 70 to 52 adds 18 to
    // the name column, while the reverse order would add nothing. A repeat call with the same
    // flags changes nothing, as the cell already has the target width.
    if (ReportObject *grossPrice = report->findObject(QStringLiteral("lblCenaBrutto"))) {
        const qreal width = flags.narrowGrossPrice ? s_narrowGrossPriceWidth
                                                   : s_grossPriceWidth;
        // The name column keeps the row at its full width.
        if (ReportObject *name = report->findObject(QStringLiteral("lblNazwa")))
            name->width += grossPrice->width - width;
        grossPrice->visible = flags.grossPrice;
        grossPrice->width = width;
    }
    show(*report, "lblKwotaVAT", flags.vatAmount);
    show(*report, "lblCenaNetto", flags.netPrice);
    show(*report, "lblWartoscNetto", flags.netValue);
    show(*report, "lblWartoscBrutto", flags.grossValue);
    show(*report, "lblPodsBrutto", flags.summaryCaptions);
    show(*report, "lblPodtypFaktury", flags.subtitle);
    show(*report, "mBalanceAmount", m_data.showBalance);
    if (ReportBand *transfer = report->findBand(QStringLiteral("Child1")))
        transfer->visible = printedKind() == 10;
}

DocumentPrintout::Result faktura::prepare(int mode)
{
    TFormReports *host = getFormReports();
    if (!host || !m_data.items)
        return {false, QString()};
    std::unique_ptr<Report> report = host->getReport(s_template);
    if (!report)
        return {false, QString()};
    setColumns(report.get(), columnFlags(m_data.items->types().vatProcedure,
                                         *getPrintSettings(), grossBasis()));
    // Both parties are checked before any variable or dataset is filled. A failure returns the
    // same empty result as a missing host, template or item list, and the unique_ptr drops the
    // report.
    if (!sellerFound() || !buyerFound(true))
        return {false, QString()};
    setVariables(*report);
    fillDatasets(*host);
    report->setDocumentTitle(m_data.number);
    return host->outputReport(mode, report.get(),
                              fileName(QStringLiteral("Faktura_"), m_data.number,
                                       m_data.buyer.company));
}

void faktura::setVariables(Report &report)
{
    IdocumentItems &items = *m_data.items;
    const documentTypes &types = items.types();
    const currency &money = items.getCurrency();
    const printSettings &flags = *getPrintSettings();
    const PrintoutHeader &header = m_data.header;
    const bool reverseCharge = types.vatProcedure == s_reverseCharge;

    setPartyVariables(report);
    report.setVariable(QStringLiteral("sTlo"), m_data.seller.backgroundPath);
    setHeadingVariables(report);
    report.setVariable(QStringLiteral("bProforma"), types.proForma);
    report.setVariable(QStringLiteral("iRodzaj"), printedKind());
    report.setVariable(QStringLiteral("iTypFaktury"), int(types.vatProcedure));
    report.setVariable(QStringLiteral("sPodtyp"), vatProcedureNote(types.vatProcedure, 0));
    report.setVariable(QStringLiteral("sNetto"), items.netTotal(false));
    report.setVariable(QStringLiteral("sVAT"), items.vatTotal(false));
    report.setVariable(QStringLiteral("sBrutto"), items.grossTotal(false));
    setText(report, "sWaluta", currencyWord());
    report.setVariable(QStringLiteral("bZaplacona"), flags.zaplacona);
    report.setVariable(QStringLiteral("dSaldo"), m_data.showBalance ? m_data.balance : 0.0);
    setBankAccountVariables(report, true);
    setText(report, "NumerKontaPrzelew", m_data.seller.transferAccount);
    const bool converted = setConversionVariables(report, items.netTotal(true), items.vatTotal(true), items.grossTotal(true));
    report.setVariable(QStringLiteral("bWalutowaPLN"), converted && money.convert());
    // Under reverse charge the sum due is the net total: with net 100 and gross 123 the words say
    // 100, otherwise 123. The line in zł makes the same choice from its own totals.
    const double toPay = reverseCharge ? items.netTotal(false) : items.grossTotal(false);
    const double toPayPln = reverseCharge ? items.netTotal(true) : items.grossTotal(true);
    setText(report, "sSlownie", inWords(toPay, currencyWord()));
    setText(report, "sSlownieP", inWords(toPayPln, QStringLiteral("zł")));
    // sWplacono is set only when the payment is to be shown, while sPozostalo is set either way,
    // so bPozostalo is what tells the template which case it has.
    report.setVariable(QStringLiteral("bPozostalo"), flags.wplacono);
    if (flags.wplacono)
        report.setVariable(QStringLiteral("sWplacono"), items.paid());
    report.setVariable(QStringLiteral("sPozostalo"), items.remaining());
    setText(report, "sZamowienie", header.order);
    setText(report, "sSlowniePozostalo", inWords(items.remaining(), currencyWord()));
    setSignatureVariables(report);
    setText(report, "sPkwiu", flags.getNaglowekPkwiu());
    setText(report, "sMiara", flags.getNaglowekMiara());
    report.setVariable(QStringLiteral("sNaglowek"), duplicateCaption(types.duplicate));
    report.setVariable(QStringLiteral("bOryginal"), flags.drukujOryginal);
    setText(report, "sPodstawaZwolnienia", items.exemptionBasis());
}
