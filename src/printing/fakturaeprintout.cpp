/*
 * Prints an export invoice whose captions come in the document's print language. prepare hands
 * output a callback that sets the columns, then the translated captions, then the values, and last
 * the datasets. Among the values are iJezyk, bProforma and iUwagi, which the template's start hook
 * reads to size the rate column, word the number line and choose text or picture remarks, so they
 * must be set before that hook runs.
 */
#include "fakturaeprintout.h"

#include "printlanguagecaptions.h"
#include "report.h"

#include <documents/documenttypes.h>
#include <documents/idocumentitems.h>
#include <documents/printsettings.h>

static constexpr int s_template = 1;

fakturaEPrintout::fakturaEPrintout(PrintoutData data, ExportPrintoutData exportData)
    : DocumentPrintout(std::move(data))
    , m_export(std::move(exportData))
{
}

void fakturaEPrintout::setColumns(Report *report) const
{
    if (!report || !m_data.items)
        return;
    if (ReportObject *description = report->findObject(QStringLiteral("edtOpis")))
        description->visible = getPrintSettings()->drukujOpisTowaru
                && m_data.items->hasDescription();
    pricesOfBasis(*report);
}

void fakturaEPrintout::setTranslations(Report *report, int language)
{
    if (!report)
        return;
    // Each pair ties a template variable to a caption number, so the numbers must stay in step
    // with the caption table. sWplaconoT and sPozostaloT hold captions, while setVariables puts
    // the amounts in sWplacono and sPozostalo.
    setCaptionVariables(*report,
                        {{"sWagaPaczki", 0}, {"sCenaBrutto", 1}, {"sCenaNetto", 2},
                         {"sDataDostawyUslugi", 3}, {"sDataMiejscWyst", 4}, {"sFaktura", 6},
                         {"sFormaTerminPlatnosci", 8}, {"sIloscTowaru", 9}, {"sKrajPoch", 10},
                         {"sLP", 12}, {"sNabywca", 15}, {"sNazwaTowaru", 16}, {"sOdbiorca", 18},
                         {"sOswiadczenie", 22}, {"sPodatekOdWartosci", 24},
                         {"sPozostaloT", 25}, {"sRazemT", 31}, {"sSprzedawcaT", 34},
                         {"sTaryfaCelna", 35}, {"sVATT", 37}, {"sWartoscBrutto", 38},
                         {"sWarunkiDostawy", 40}, {"sWplaconoT", 41}, {"sZlecenie", 45},
                         {"sKontoT", 61}, {"sMiara", 14}},
                        language);
}

DocumentPrintout::Result fakturaEPrintout::prepare(int mode)
{
    return output(mode, s_template, QStringLiteral("Faktura_"), [this](Report &report,
                                                                       TFormReports &host) {
        setColumns(&report);
        setTranslations(&report, m_data.items->types().printLanguage);
        setVariables(report);
        fillDatasets(host);
    });
}

void fakturaEPrintout::setVariables(Report &report) const
{
    IdocumentItems &items = *m_data.items;
    const documentTypes &types = items.types();
    const printSettings &flags = *getPrintSettings();
    const PrintoutHeader &header = m_data.header;

    setPartyVariables(report);
    setBankAccountVariables(report, false);
    setHeadingVariables(report);
    setNumber(report, types.printLanguage);
    report.setVariable(QStringLiteral("bProforma"), types.proForma);
    // Stored one less than the print language, and the hooks add the one back: Slovak, 5, travels
    // as 4 and Polish, 0, as -1.
    report.setVariable(QStringLiteral("iJezyk"), int(types.printLanguage) - 1);
    report.setVariable(QStringLiteral("sBrutto"), items.grossTotal(false));
    setText(report, "sWaluta", currencyWord());
    setText(report, "sWaga", m_export.weight);
    setText(report, "sWarunki", m_export.deliveryTerms);
    report.setVariable(QStringLiteral("bPodatek"), flags.podatekOdWartoscDodanej);
    report.setVariable(QStringLiteral("bPozostalo"), flags.wplacono);
    // Unlike on the ordinary invoice, the remaining amount also depends on this setting, so with
    // bPozostalo false neither amount is set here.
    if (flags.wplacono) {
        report.setVariable(QStringLiteral("sWplacono"), items.paid());
        report.setVariable(QStringLiteral("sPozostalo"), items.remaining());
    }
    setText(report, "sZamowienie", header.order);
    // The start hook shows the text cell mUwagi for 1 and the picture picUwagi for 2; other values
    // hide both.
    report.setVariable(QStringLiteral("iUwagi"), m_data.signature.remarksType);
    setText(report, "sUwagi", m_data.signature.remarks);
    setText(report, "sDodatkowy", header.additional);
    report.setVariable(QStringLiteral("bPodpis"), m_data.seller.signaturePrinted);
    report.setVariable(QStringLiteral("bOryginal"), flags.drukujOryginal);
    report.setVariable(QStringLiteral("sTlo"), m_data.seller.backgroundPath);
}
