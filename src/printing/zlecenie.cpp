/*
 * Fills the report for a service order and installs the hooks that adjust its layout while it
 * runs. prepare fetches the template, sets the columns and checks seller and buyer, then sets the
 * variables and datasets and hands the report over for output. The hooks need no zlecenie object:
 * they find report objects by name and read variables such as iModul and bStylNaglowka when the
 * report starts, so their outcome depends on the values held then.
 */
#include "zlecenie.h"

#include "report.h"
#include "templatehookparts.h"
#include "templatehooks.h"

#include <documents/currency.h>
#include <documents/idocumentitems.h>
#include <documents/printsettings.h>
#include <frame/dateconversions.h>

#include <QHash>

static constexpr int s_template = 31;

zlecenie::zlecenie(PrintoutData data, OrderTexts texts)
    : DocumentPrintout(std::move(data))
    , m_texts(std::move(texts))
{
}

// A failed precondition returns false with an empty path before anything is output. The test of
// m_data.items has to stay ahead of setVariables, which doesn't repeat it.
DocumentPrintout::Result zlecenie::prepare(int mode)
{
    TFormReports *host = getFormReports();
    if (!host || !m_data.items)
        return {false, QString()};
    std::unique_ptr<Report> report = host->getReport(s_template);
    if (!report)
        return {false, QString()};
    setColumns(report.get());
    if (!sellerFound() || !buyerFound(true))
        return {false, QString()};
    setVariables(*report);
    fillDatasets(*host);
    report->setDocumentTitle(m_data.number);
    return host->outputReport(mode, report.get(),
                              fileName(QStringLiteral("Zlecenie_"), m_data.number,
                                       m_data.buyer.company));
}

void zlecenie::setColumns(Report *report)
{
    if (!report || !m_data.items)
        return;
    if (ReportObject *description = report->findObject(QStringLiteral("edtOpis")))
        description->visible = getPrintSettings()->drukujOpisTowaru
                               && m_data.items->hasDescription();
    pricesOfBasis(*report);
}

// Needs m_data.items to be non-null, as it is dereferenced at once; a caller other than prepare
// must make sure of that itself.
void zlecenie::setVariables(Report &report)
{
    IdocumentItems &items = *m_data.items;
    const currency &money = items.getCurrency();
    const printSettings &flags = *getPrintSettings();

    setText(report, "sTitle", m_texts.title);
    report.setVariable(QStringLiteral("bLogo"), m_data.seller.logoPrinted);
    setText(report, "sNumer", QStringLiteral("nr ") + m_data.number);
    setText(report, "dDataWystawienia", formatDatePl(m_data.header.issueDate));
    setText(report, "sMiejsce", m_data.header.place);
    setText(report, "sNumer1", m_texts.registrationLine);
    setText(report, "sZamowienie", m_data.header.order);
    report.setVariable(QStringLiteral("sBrutto"), items.grossTotal(false));
    setText(report, "sWaluta", currencyWord());
    report.setVariable(QStringLiteral("bWarunkiSerwisu"), flags.warunkiSerwisu);
    setText(report, "sWarunkiSerwisu", m_texts.serviceTerms);
    // An order in EUR with printRate() true gives true; one in PLN gives false whatever
    // printRate() says. sKurs and sBruttoP are set only when this is true, so the template has to
    // test bPrzelicz before using them.
    const bool converted = money.getCode() != QLatin1String("PLN") && money.printRate();
    report.setVariable(QStringLiteral("bPrzelicz"), converted);
    if (converted) {
        setText(report, "sKurs", money.describe());
        report.setVariable(QStringLiteral("sBruttoP"), items.grossTotal(true));
    }
    report.setVariable(QStringLiteral("bPozostalo"), flags.wplacono);
    if (flags.wplacono) {
        report.setVariable(QStringLiteral("sWplacono"), items.paid());
        report.setVariable(QStringLiteral("sPozostalo"), items.remaining());
    }
    // Takes the same total as sBrutto, not the converted one, so the words and the main figure
    // agree.
    setText(report, "sSlownie", inWords(items.grossTotal(false), currencyWord()));
    setText(report, "sKlient", m_texts.clientInfo);
    setText(report, "sDodatkowy", m_data.header.additional);
    report.setVariable(QStringLiteral("bPodpis"), m_data.seller.signaturePrinted);
    setText(report, "sBoldNaglSprzedawca", m_data.seller.displayName);
    setText(report, "sNaglSprzedawca", m_data.seller.documentText);
    setText(report, "sBoldNaglKontrahent", m_data.buyer.displayName);
    setText(report, "sNaglKontrahent", m_data.buyer.documentText);
}

namespace {

const char *const s_titleBlock[] = {"mTytul", "lblDataWyst", "mDataWyst", "lblZamowienie",
                                    "mZamowienie", "lblSamochod", "mSamochod"};

} // namespace

void installZlecenieHooks(Report &report)
{
    // Design positions, so that every prepare moves from the same place.
    QHash<QString, qreal> left;
    for (const char *name : s_titleBlock) {
        if (const ReportObject *object = report.findObject(QLatin1String(name)))
            left.insert(QLatin1String(name), object->left);
    }
    // The logo is kept apart from the title block because mirroring sends it to a fixed position
    // instead of shifting it.
    const ReportObject *logo = report.findObject(QStringLiteral("picLogo"));
    const qreal logoLeft = logo ? logo->left : 0;

    // The positions are captured by value because the hook runs after this function has returned
    // and its locals are gone.
    report.setStartHook([left, logoLeft](Report &r) {
        const int edition = r.variable(QStringLiteral("iModul")).toInt();
        // Edition 2 shows the line as "Samochód:" and edition 3 as "Numer fabryczny:"; any other
        // value hides both the caption and its field.
        const bool vehicleLine = edition == 2 || edition == 3;
        for (const char *name : {"lblSamochod", "mSamochod"}) {
            if (ReportObject *object = r.findObject(QLatin1String(name)))
                object->visible = vehicleLine;
        }
        if (ReportObject *caption = r.findObject(QStringLiteral("lblSamochod")))
            caption->text = edition == 3 ? QStringLiteral("Numer fabryczny:")
                                         : QStringLiteral("Samochód:");
        const bool mirrored = r.isVariableTrue(QStringLiteral("bStylNaglowka"));
        // Each position is computed from the saved one, not from the current one, so repeated runs
        // don't add up: an object saved at 100 lands at 100 plus the shift every time, and returns
        // to 100 when mirroring is off.
        for (auto it = left.cbegin(); it != left.cend(); ++it) {
            if (ReportObject *object = r.findObject(it.key()))
                object->left = it.value() + (mirrored ? mirroredHeaderShift : 0);
        }
        if (ReportObject *picture = r.findObject(QStringLiteral("picLogo")))
            picture->left = mirrored ? 0 : logoLeft;
    });
    // "23%", but "zw.", "np." and "nd." as they are.
    report.setBeforeBandHook([](Report &r, ReportBand &band, int row) {
        // Set again before each row of this band, so that every position prints its own rate.
        if (band.name == QLatin1String("Pozycje"))
            setRateVariable(r, "sStawka", "pozycje", row);
    });
}
