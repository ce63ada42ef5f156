/*
 * Builds the printout of a purchase from a farmer and works out the levy kept back from the
 * payment. prepare gives the shared output a callback that sets the columns, then the variables,
 * then the datasets. The printed totals, the levy and the amount in words all rest on getFundusz,
 * so they agree with one another. The derived class changes the kind numbers, the base of the levy
 * and the party blocks through virtual methods, while the flow stays in the base class.
 */
#include "fakturarr.h"

#include "report.h"

#include <documents/currency.h>
#include <documents/documenttypes.h>
#include <documents/idocumentitems.h>
#include <documents/kindtables.h>
#include <documents/printsettings.h>
#include <frame/amounts.h>
#include <frame/money.h>

static constexpr int s_template = 5;

// One tenth of a percent of the amount in whole złoty, from the exact amount and rounded
// once, half away from zero: 1 499,95 gives 1,49995 and so 1.
static double tenthOfPercent(double amount)
{
    // Multiplying and dividing in one step with no decimals left avoids a rounding in between. If
    // 1,49995 were first rounded to grosze, it would become 1,50 and then 2 instead of 1.
    return Money::mulDiv(Money::fromDouble(amount, 4), Money::fromInt(1), Money::fromInt(1000), 0)
            .toDouble();
}

// The amount in whole złoty, rounded once.
static double wholeZloty(double amount)
{
    return Money::fromDouble(amount, 4).rounded(0).toDouble();
}

fakturaRR::fakturaRR(PrintoutData data)
    : DocumentPrintout(std::move(data))
{
}

int fakturaRR::kind() const
{
    return m_data.items ? m_data.items->types().kind : 0;
}

double fakturaRR::getFundusz(bool converted) const
{
    // Two roundings, first the base and then the levy, and the first can change the result: 1
    // 499,60 becomes 1 500, then 1,5 and a levy of 2, where fakturaRLegacy gets 1 from the same
    // total.
    return m_data.items ? tenthOfPercent(wholeZloty(m_data.items->netTotal(converted))) : 0.0;
}

double fakturaRLegacy::getFundusz(bool converted) const
{
    return m_data.items ? tenthOfPercent(m_data.items->netTotal(converted)) : 0.0;
}

double fakturaRR::netAfterFund(bool converted) const
{
    if (!m_data.items)
        return 0;
    // The kinds come from virtual methods, so this test matches 33 and 32 here but 9 and 5 in
    // fakturaRLegacy. The levy comes off net and gross alike, which leaves the difference between
    // them unchanged: 12 345,67 net with a levy of 12 gives 12 333,67.
    if (kind() == fundKind())
        return m_data.items->netTotal(converted) - getFundusz(converted);
    return kind() == plainKind() ? m_data.items->netTotal(converted) : 0.0;
}

double fakturaRR::grossAfterFund(bool converted) const
{
    if (!m_data.items)
        return 0;
    if (kind() == fundKind())
        return m_data.items->grossTotal(converted) - getFundusz(converted);
    return kind() == plainKind() ? m_data.items->grossTotal(converted) : 0.0;
}

QString fakturaRR::levyText(double levy)
{
    // Format g drops trailing zeros that a fixed format would keep, and 15 digits keep ordinary
    // amounts out of exponent form: 1.50 becomes 1.5 and then 1,5.
    return QString::number(roundTo(levy, 2), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

static void show(Report &report, const char *name, bool visible)
{
    if (ReportObject *object = report.findObject(QLatin1String(name)))
        object->visible = visible;
}

void fakturaRR::setColumns(Report *report, bool fund)
{
    if (!report || !m_data.items)
        return;
    IdocumentItems &items = *m_data.items;
    show(*report, "lblKlasa", items.hasClass());
    show(*report, "lblPKWiU", items.hasPkwiu());
    show(*report, "edtOpis", getPrintSettings()->drukujOpisTowaru && items.hasDescription());
    if (ReportBand *levy = report->findBand(QStringLiteral("NaglowekPodatek")))
        levy->visible = fund;
}

DocumentPrintout::Result fakturaRR::prepare(int mode)
{
    return output(mode, s_template, QStringLiteral("Faktura_"),
                  [this](Report &report, TFormReports &host) {
                      setColumns(&report, kind() == fundKind());
                      setVariables(report);
                      fillDatasets(host);
                  });
}

void fakturaRR::setRrParties(Report &report)
{
    // The farmer (the document's buyer) sells; the firm buys.
    setText(report, "sBoldNaglSprzedawca", m_data.buyer.displayName);
    setText(report, "sNaglSprzedawca", m_data.buyer.documentText);
    setText(report, "sBoldNaglKontrahent", m_data.seller.displayName);
    setText(report, "sNaglKontrahent", m_data.seller.documentText);
    report.setVariable(QStringLiteral("bOdbiorca"), false);
    // The farmer's own account: the firm pays to it.
    setBankAccountVariables(report, false);
    report.setVariable(QStringLiteral("iUwagi"), m_data.signature.remarksType);
    setText(report, "sUwagi", m_data.signature.remarks);
    setText(report, "sDodatkowy", m_data.header.additional);
    // The farmer's side carries the receiving person, the firm's the issuing one.
    setText(report, "sSprzedawca", m_data.signature.receiver);
    setText(report, "sKontrahent", m_data.signature.issuer);
    report.setVariable(QStringLiteral("bKontrahent"), true);
    report.setVariable(QStringLiteral("bPodpis"), m_data.seller.signaturePrinted);
}

void fakturaRLegacy::setRrParties(Report &report)
{
    setPartyVariables(report);
    setBankAccountVariables(report, true);
    setSignatureVariables(report);
}

void fakturaRR::setVariables(Report &report)
{
    IdocumentItems &items = *m_data.items;
    const documentTypes &types = items.types();
    const printSettings &flags = *getPrintSettings();
    const PrintoutHeader &header = m_data.header;
    // Read from fundKind() and not from kind(), so kind 32 counts as new rules just as 33 does,
    // and both old kinds do not.
    const bool newRules = fundKind() == 33;

    setRrParties(report);
    report.setVariable(QStringLiteral("sTlo"), m_data.seller.backgroundPath);
    setHeadingVariables(report);
    report.setVariable(QStringLiteral("bProforma"), types.proForma);
    report.setVariable(QStringLiteral("iRodzaj"), kind());
    report.setVariable(QStringLiteral("sNetto"), netAfterFund(false));
    report.setVariable(QStringLiteral("sVAT"), items.vatTotal(false));
    report.setVariable(QStringLiteral("sBrutto"), grossAfterFund(false));
    setText(report, "sWaluta", currencyWord());
    setConversionVariables(report, netAfterFund(true), items.vatTotal(true), grossAfterFund(true));
    // Set for the kind without the levy as well; there setColumns has hidden the band
    // NaglowekPodatek.
    setText(report, "sPodatek", levyText(getFundusz(false)));
    // Uses the same gross as sBrutto, after the levy, so the words and the figure cannot differ.
    setText(report, "sSlownie", inWords(grossAfterFund(false), currencyWord()));
    report.setVariable(QStringLiteral("bPozostalo"), flags.wplacono);
    if (flags.wplacono) {
        report.setVariable(QStringLiteral("sWplacono"), items.paid());
        report.setVariable(QStringLiteral("sPozostalo"), items.remaining());
    }
    setText(report, "sZamowienie", header.order);
    setText(report, "sPkwiu", flags.getNaglowekPkwiu());
    setText(report, "sMiara", flags.getNaglowekMiara());
    report.setVariable(QStringLiteral("sNaglowek"), duplicateCaption(types.duplicate));
    report.setVariable(QStringLiteral("bOryginal"), flags.drukujOryginal);
    report.setVariable(QStringLiteral("bNewRR"), newRules);
    setText(report, "sPodstawaZwolnienia", items.exemptionBasis());
}
