/*
 * Prints a receipt. prepare runs the whole sequence itself: it gets the template, checks the
 * seller, sets the visibility of optional objects, fills variables and datasets, and only then
 * hands the report to the host. A missing host, item list, template or seller ends it early with a
 * failed result and an empty string.
 */
#include "paragon.h"

#include "report.h"

#include <documents/documenttypes.h>
#include <documents/idocumentitems.h>
#include <documents/printsettings.h>
#include <frame/dateconversions.h>

static constexpr int s_template = 15;

paragon::paragon(PrintoutData data)
    : DocumentPrintout(std::move(data))
{
}

// A null report or a template without the object is accepted and changes nothing.
void paragon::setBuyerNipVisible(Report *report, bool visible)
{
    if (!report)
        return;
    if (ReportObject *nip = report->findObject(QStringLiteral("lblNipNabywcy")))
        nip->visible = visible;
}

DocumentPrintout::Result paragon::prepare(int mode)
{
    TFormReports *host = getFormReports();
    if (!host || !m_data.items)
        return {false, QString()};
    // The report belongs to this call and is destroyed when prepare returns; outputReport below
    // gets only a plain pointer to it.
    std::unique_ptr<Report> report = host->getReport(s_template);
    if (!report)
        return {false, QString()};
    if (!sellerFound())
        return {false, QString()};
    // A receipt prints with or without a known buyer.
    buyerFound(false);
    // The number shows only when the document type asks for it and the buyer has one, so a receipt
    // for an unknown buyer carries no empty label.
    setBuyerNipVisible(report.get(), m_data.items->types().printBuyerNip
                                             && !m_data.buyer.nip.isEmpty());
    if (ReportObject *description = report->findObject(QStringLiteral("edtOpis"))) {
        // Both conditions are needed: the print setting alone would leave an empty description on
        // documents that have none.
        description->visible = getPrintSettings()->drukujOpisTowaru
                && m_data.items->hasDescription();
    }
    priceOfBasis(*report, "lblCenaNetto", "cCenaNetto", QStringLiteral("Cena\nbrutto"));
    setVariables(*report);
    fillDatasets(*host);
    report->setDocumentTitle(m_data.number);
    return host->outputReport(mode, report.get(),
                              fileName(QStringLiteral("Paragon_"), m_data.number,
                                       m_data.buyer.company));
}

void paragon::setVariables(Report &report)
{
    // Relies on prepare having checked that the items exist.
    IdocumentItems &items = *m_data.items;
    setText(report, "sNumer", m_data.number);
    setText(report, "sWaluta", currencyWord());
    setText(report, "dDataWyst", formatDatePl(m_data.header.issueDate));
    setText(report, "sDataSprzed", formatDatePl(m_data.header.saleDate));
    setText(report, "sForma", m_data.header.paymentForm);
    // Set even when lblNipNabywcy is hidden; the object's visibility is decided in prepare.
    setText(report, "sNipNabywcy", m_data.buyer.nip);
    report.setVariable(QStringLiteral("sBrutto"), items.grossTotal(false));
    // Takes the same gross total and currency word as sBrutto and sWaluta, so the amount in words
    // agrees with the figures. Change them together.
    setText(report, "sSlownie", inWords(items.grossTotal(false), currencyWord()));
    report.setVariable(QStringLiteral("sNetto"), items.netTotal(false));
    report.setVariable(QStringLiteral("sVAT"), items.vatTotal(false));
    setText(report, "sBoldSprzedawca", m_data.seller.displayName);
    setText(report, "sInfoSprzedawca", m_data.seller.documentText);
    setText(report, "sMiara", getPrintSettings()->getNaglowekMiara());
    setBankAccountVariables(report, false);
    report.setVariable(QStringLiteral("sTlo"), m_data.seller.backgroundPath);
}
