/*
 * Prints an invoice with captions in a second language and with columns chosen by its VAT
 * procedure. prepare gives the shared output a callback that sets the translations, the visible
 * columns, the widths, the variables and finally the datasets. The procedure, the print language
 * and the extra-columns setting steer all of this. columnFlags turns the procedure into a set of
 * switches, and setColumns applies them to the report, so a new procedure needs a row in
 * designedColumns and a look at the procedure ranges tested elsewhere.
 */
#include "fakturau.h"

#include "printlanguagecaptions.h"
#include "report.h"

#include <documents/currency.h>
#include <documents/documenttypes.h>
#include <documents/idocumentitems.h>
#include <documents/kindtables.h>
#include <documents/printlanguagetexts.h>
#include <documents/printsettings.h>
#include <frame/textconversions.h>

static constexpr int s_template = 6;
static constexpr int s_reverseCharge = 7;
static constexpr int s_czech = 3;
static constexpr int s_german = 2;
static constexpr int s_french = 4;
// The right edge of the "W tym" caption: the first amount column of the summary.
static constexpr qreal s_summaryLeft = 488;

fakturaU::fakturaU(PrintoutData data)
    : DocumentPrintout(std::move(data))
{
}

// The columns of a VAT procedure as designed, on the net basis.
static fakturaU::ColumnFlags designedColumns(int procedure, bool extra)
{
    // The values stand in the order of the ColumnFlags fields, so a field added or moved there
    // must be added or moved in each row here. With extra columns the default row shows the gross
    // price and gives up the per-rate summary; procedures 3 to 7 ignore extra altogether.
    switch (procedure) {
    case 8: // cash method
    case 9: // self-billing
        return {true, false, extra, extra, true, true, true, true, true, true};
    case 3:
    case 4:
    case 5:
    case 6: // margin schemes
        return {false, false, false, false, true, true, false, false, false, true};
    case s_reverseCharge:
        return {false, false, true, true, false, false, false, false, false, true};
    default:
        return {true, true, true, true, extra, true, false, !extra, false, procedure != 0};
    }
}

fakturaU::ColumnFlags fakturaU::columnFlags(int procedure, bool extra, bool grossBasis)
{
    ColumnFlags flags = designedColumns(procedure, extra);
    // Applied after the procedure's row is chosen, so one table serves both price bases and only
    // the two unit price columns are affected.
    pricesOfBasis(grossBasis, flags.netPrice, flags.grossPrice);
    return flags;
}

void fakturaU::setTranslations(Report *report, int procedure, int language)
{
    if (!report)
        return;
    setProcedureNotes(*report, procedure, language);
    report->setVariable(QStringLiteral("sPodstawaZwolnieniaT"),
                        quoteReportText(exemptionCaption(language)));
    // Each report variable is paired with the number of its caption text; fakturaUnijnaKoryg uses
    // the same numbers, so a renumbering has to be made in both.
    setCaptionVariables(*report,
                        {{"sCenaBrutto", 1}, {"sCenaNetto", 2}, {"sDataDostawyUslugi", 3},
                         {"sDataMiejscWyst", 4}, {"sDoZaplaty", 5}, {"sFaktura", 6},
                         {"sFormaTerminPlatnosci", 8}, {"sIloscTowaru", 9}, {"sKwotaVAT", 11},
                         {"sLP", 12}, {"sMiaraT", 14}, {"sNabywca", 15}, {"sNazwaTowaru", 16},
                         {"sOdbiorca", 18}, {"sOdbiorFaktury", 20}, {"sWystFaktury", 21},
                         {"sPKWiU_T", 23}, {"sPodatekOdWartosci", 24}, {"sPozostaloT", 25},
                         {"sRabatT", 30}, {"sRazemT", 31}, {"sSlownieT", 33},
                         {"sSprzedawcaT", 34}, {"sVATT", 37}, {"sWartoscBrutto", 38},
                         {"sWartoscNetto", 39}, {"sWplaconoT", 41}, {"sWTym", 43},
                         {"sZlecenie", 45}, {"sKontoT", 61}},
                        language);
}

void fakturaU::setColumns(Report *report, const ColumnFlags &flags) const
{
    if (!report || !m_data.items)
        return;
    IdocumentItems &items = *m_data.items;
    showObject(*report, "lblRabat", items.hasPartialDiscount());
    showObject(*report, "lblPKWiU", items.hasPkwiu());
    showObject(*report, "edtOpis", getPrintSettings()->drukujOpisTowaru && items.hasDescription());
    // Of the rows in designedColumns, this last condition holds for procedures 8 and 9 with extra
    // columns on the net basis: both prices and both values are shown, but no VAT amount. The
    // default row fails it because it keeps the VAT amount.
    placeVatCaption(*report, flags.vat, flags.vatPlacement,
                    flags.vat && flags.netValue && flags.grossPrice && flags.grossValue
                            && flags.netPrice && !flags.vatAmount);
    showAmountColumns(*report, flags.vatAmount, flags.netPrice, flags.netValue, flags.grossPrice,
                      flags.grossValue);
    if (ReportBand *captions = report->findBand(QStringLiteral("Naglowki")))
        captions->visible = flags.vat;
    if (ReportBand *rates = report->findBand(QStringLiteral("DataStawkiVat")))
        rates->visible = flags.rateSummary;
    showObject(*report, "lblPodsBrutto", flags.summaryCaptions);
    showObject(*report, "lblPodtypFaktury", flags.subtitle);
    showObject(*report, "lblPodtypTranslate", flags.subtitle);
}

void fakturaU::setColumnWidths(Report *report, int language, int procedure, bool extra)
{
    if (!report)
        return;
    const bool czech = language == s_czech;
    setAmountColumnWidths(*report, language);
    setObjectWidth(*report, "lblNazwa", czech ? 108 : language == s_french ? 100 : 120);
    qreal inIt = 70;
    // The same split as in designedColumns: procedures 3 to 7 get no additional column from extra,
    // so they keep the narrow caption. Procedure 8 with extra in German gives 140, procedure 4
    // gives 115.
    const bool wide = extra && (procedure < 3 || procedure > 7);
    if (language == s_german)
        inIt = wide ? 140 : 115;
    else if (czech)
        inIt = wide ? 148 : 119;
    // The right edge stays at the first amount column and the caption grows to the left: a width
    // of 140 puts its left edge at 348, the usual 70 at 418.
    setWidthToRightEdge(*report, "lblWTym", s_summaryLeft, inIt);
}

DocumentPrintout::Result fakturaU::prepare(int mode)
{
    return output(mode, s_template, QStringLiteral("Faktura_"), [this](Report &report,
                                                                       TFormReports &host) {
        const documentTypes &types = m_data.items->types();
        const bool extra = getPrintSettings()->extraKolumny;
        setTranslations(&report, types.vatProcedure, types.printLanguage);
        setColumns(&report, columnFlags(types.vatProcedure, extra, grossBasis()));
        setColumnWidths(&report, types.printLanguage, types.vatProcedure, extra);
        setVariables(report);
        fillDatasets(host);
    });
}

void fakturaU::setVariables(Report &report) const
{
    IdocumentItems &items = *m_data.items;
    const documentTypes &types = items.types();
    const printSettings &flags = *getPrintSettings();
    const PrintoutHeader &header = m_data.header;
    const int language = types.printLanguage;

    setPartyVariables(report);
    setHeadingVariables(report);
    setNumber(report, language);
    report.setVariable(QStringLiteral("bProforma"), types.proForma);
    // The template counts languages one lower than the document does: German, 2, is passed as 1,
    // and a document with language 0 passes -1.
    report.setVariable(QStringLiteral("iJezyk"), language - 1);
    report.setVariable(QStringLiteral("iTypFaktury"), int(types.vatProcedure));
    report.setVariable(QStringLiteral("sNetto"), items.netTotal(false));
    report.setVariable(QStringLiteral("sVAT"), items.vatTotal(false));
    report.setVariable(QStringLiteral("sBrutto"), items.grossTotal(false));
    setText(report, "sWaluta", currencyWord());
    report.setVariable(QStringLiteral("bPodatek"), flags.podatekOdWartoscDodanej);
    setConversionVariables(report, items.netTotal(true), items.vatTotal(true),
                           items.grossTotal(true));
    // Reverse charge: the buyer pays the net amount.
    const double toPay = types.vatProcedure == s_reverseCharge ? items.netTotal(false)
                                                               : items.grossTotal(false);
    setText(report, "sSlownie", amountInWords(toPay, language, currencyWord()));
    // Language 0 gives the Polish wording, printed next to the one in the print language.
    setText(report, "sSlowniepl", amountInWords(toPay, 0, currencyWord()));
    report.setVariable(QStringLiteral("bPozostalo"), flags.wplacono);
    // The two amounts are set only when the template is told through bPozostalo to show them.
    if (flags.wplacono) {
        report.setVariable(QStringLiteral("dWplacono"), items.paid());
        report.setVariable(QStringLiteral("dPozostalo"), items.remaining());
    }
    setText(report, "sZamowienie", header.order);
    setSignatureVariables(report);
    setBankAccountVariables(report, true);
    report.setVariable(QStringLiteral("bOryginal"), flags.drukujOryginal);
    report.setVariable(QStringLiteral("sNaglowek"), duplicateCaption(types.duplicate));
    report.setVariable(QStringLiteral("sTlo"), m_data.seller.backgroundPath);
    setText(report, "sPodstawaZwolnienia", items.exemptionBasis());
}
