/*
 * Prints a correction with captions in a second language and columns chosen by its VAT procedure.
 * prepare passes a callback to the shared correction output; it reads the language and procedure
 * from the items, sets captions, widths and columns, and then adds the correction variables, the
 * number and the settlement in words. The scheme is that of fakturaU, but the column table, the
 * widths and the bands are its own, so a change in one class does not carry over to the other.
 */
#include "fakturaunijnakoryg.h"

#include "printlanguagecaptions.h"
#include "report.h"

#include <documents/documenttypes.h>
#include <documents/idocumentitems.h>
#include <documents/printlanguagetexts.h>
#include <documents/printsettings.h>
#include <frame/textconversions.h>

static constexpr int s_template = 4;
static constexpr int s_czech = 3;
static constexpr int s_french = 4;
// The right edge of the "Razem" caption: the first amount of the totals.
static constexpr qreal s_totalsLeft = 472;

fakturaUnijnaKoryg::fakturaUnijnaKoryg(PrintoutData data, CorrectionPrintoutData correction)
    : CorrectionPrintout(std::move(data), std::move(correction))
{
}

// The columns of a VAT procedure as designed, on the net basis.
static fakturaUnijnaKoryg::ColumnFlags designedColumns(int procedure, bool extra)
{
    // The values follow the order of the ColumnFlags fields, which is shorter than in fakturaU, so
    // rows cannot be copied between the two. Procedures 8 and 9 show no net price here even with
    // extra columns; extra brings back only the net value.
    switch (procedure) {
    case 8:
    case 9:
        return {true, false, false, extra, true, true, true, true};
    case 3:
    case 4:
    case 5:
    case 6:
        return {false, false, false, false, true, true, false, false};
    case 7:
        return {false, false, true, true, false, false, false, false};
    default:
        return {true, true, true, true, extra, true, false, false};
    }
}

fakturaUnijnaKoryg::ColumnFlags fakturaUnijnaKoryg::columnFlags(int procedure, bool extra, bool grossBasis)
{
    ColumnFlags flags = designedColumns(procedure, extra);
    pricesOfBasis(grossBasis, flags.netPrice, flags.grossPrice);
    return flags;
}

// Language comes before procedure here, the reverse of fakturaU::setTranslations. Both are int, so
// the compiler accepts swapped arguments without a word.
void fakturaUnijnaKoryg::setTranslations(Report *report, int language, int procedure)
{
    if (!report)
        return;
    setProcedureNotes(*report, procedure, language);
    report->setVariable(QStringLiteral("sPodstawaZwolnieniaT"),
                        quoteReportText(exemptionCaption(language)));
    // Caption 3 goes to sDataWykonaniaUslT here, while fakturaU puts it in sDataDostawyUslugi;
    // numbers 51 to 60 are the texts used by corrections and not by fakturaU.
    setCaptionVariables(*report,
                        {{"sCenaBrutto", 1}, {"sCenaNetto", 2}, {"sDataMiejscWyst", 4},
                         {"sFormaTerminPlatnosci", 8}, {"sIloscTowaru", 9}, {"sKwotaVAT", 11},
                         {"sLP", 12}, {"sMiaraT", 14}, {"sNabywca", 15}, {"sNazwaTowaru", 16},
                         {"sOdbiorca", 18}, {"sOdbiorFaktury", 20}, {"sWystFaktury", 21},
                         {"sPKWiU_T", 23}, {"sPozostaloT", 25}, {"sRazemT", 31},
                         {"sSlownieT", 33}, {"sSprzedawcaT", 34}, {"sVATT", 37},
                         {"sWartoscBrutto", 38}, {"sWartoscNetto", 39}, {"sWplaconoT", 41},
                         {"sZlecenie", 45}, {"sKorygujaca", 51}, {"sNumerDokKor", 52},
                         {"sDataDokKor", 53}, {"sKwotyPrzel", 54}, {"sPrzyczynaKor", 55},
                         {"sPoKor", 56}, {"sPrzedKor", 57}, {"sRoznicaKor", 58},
                         {"sWarPrzedKor", 59}, {"sWarPoKor", 60}, {"sKontoT", 61},
                         {"sDataWykonaniaUslT", 3}},
                        language);
}

void fakturaUnijnaKoryg::setColumnWidths(Report *report, int language, int procedure, bool extra)
{
    if (!report)
        return;
    const bool czech = language == s_czech;
    setAmountColumnWidths(*report, language);
    setObjectWidth(*report, "lblNazwa", czech ? 145 : language == s_french ? 148 : 157);
    // With language 0 the caption keeps the width designed in the template.
    if (language > 0) {
        const bool wide = extra && (procedure < 3 || procedure > 7);
        // French and the remaining languages share the German widths. Czech with an extra column
        // gives 148, so with the right edge at 472 the caption starts at 324.
        const qreal total = czech ? (wide ? 148 : 119) : (wide ? 140 : 115);
        setWidthToRightEdge(*report, "lblRazem", s_totalsLeft, total);
    }
}

void fakturaUnijnaKoryg::setColumns(Report *report, const ColumnFlags &flags) const
{
    if (!report || !m_data.items)
        return;
    showObject(*report, "lblPKWiU", m_data.items->hasPkwiu());
    // Procedures 8 and 9 meet the last condition when extra columns are on: net value, gross price
    // and gross value are shown without a net price. fakturaU tests for a visible net price
    // instead, since its table shows one there.
    placeVatCaption(*report, flags.vat, flags.vatPlacement,
                    flags.vat && flags.netValue && flags.grossPrice && flags.grossValue
                            && !flags.netPrice);
    // The difference bands go with the VAT amount column, so procedures 3 to 9 print without them
    // and the default row keeps them.
    for (const char *band : {"DataStawkiVat", "Roznica", "RoznicaRazem"}) {
        if (ReportBand *difference = report->findBand(QLatin1String(band)))
            difference->visible = flags.vatAmount;
    }
    showAmountColumns(*report, flags.vatAmount, flags.netPrice, flags.netValue, flags.grossPrice,
                      flags.grossValue);
    for (const char *band : {"NaglowkiPrzed", "NaglowkiPo"}) {
        if (ReportBand *totals = report->findBand(QLatin1String(band)))
            totals->visible = flags.vat;
    }
    showObject(*report, "lblPodsBrutto", flags.summaryCaptions);
    // Taken from the document and not from the flags, as ColumnFlags has no switch for the note
    // here; any procedure other than 0 shows it.
    showObject(*report, "lblPodtypFaktury", m_data.items->types().vatProcedure != 0);
}

DocumentPrintout::Result fakturaUnijnaKoryg::prepare(int mode)
{
    return outputCorrection(mode, s_template, QStringLiteral("FakturaK_"), [this](Report &report) {
        const documentTypes &types = m_data.items->types();
        const int language = types.printLanguage;
        const bool extra = getPrintSettings()->extraKolumny;
        setTranslations(&report, language, types.vatProcedure);
        setColumnWidths(&report, language, types.vatProcedure, extra);
        setColumns(&report, columnFlags(types.vatProcedure, extra, grossBasis()));
        setCorrectionVariables(report, false);
        setNumber(report, language);
        // One lower than the document's own number, as in fakturaU: Czech, 3, is passed as 2.
        report.setVariable(QStringLiteral("iJezyk"), language - 1);
        report.setVariable(QStringLiteral("bPozycje"), extra);
        report.setVariable(QStringLiteral("sRazemWplacono"), m_correction.paidBefore);
        // The words spell out the settlement amount of the correction, not the gross total of the
        // lines; the second text uses language 0 for Polish.
        const double amount = m_correction.settlementAmount;
        setText(report, "sSlownie", amountInWords(amount, language, currencyWord()));
        setText(report, "sSlowniepl", amountInWords(amount, 0, currencyWord()));
    });
}
