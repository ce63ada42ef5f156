/*
 * Fills the warranty card template from the values given to the constructor and passes it to the
 * report host. The document texts go straight into report variables, while the seller's texts and
 * the logo and signature switches come from printoutSeller(). The party datasets are filled just
 * before the output, which is the last step.
 */
#include "gwarancja.h"

#include "printouthelpers.h"

#include <frame/dateconversions.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>
#include <printing/printoutparties.h>
#include <printing/report.h>
#include <printing/tformreports.h>

static constexpr int s_template = 8;

// Copies the texts but keeps only the pointer to the seller and takes no reference, so the caller
// must keep the seller alive until the output is done.
gwarancja::gwarancja(Vendor *seller, const QString &documentNumber,
                     const QString &serialNumber, const QString &placeOfIssue,
                     const QString &period, const QString &goods, const QDate &issueDate,
                     const QDate &saleDate, const QString &remarks)
    : m_seller(seller)
    , m_documentNumber(documentNumber)
    , m_serialNumber(serialNumber)
    , m_placeOfIssue(placeOfIssue)
    , m_period(period)
    , m_goods(goods)
    , m_remarks(remarks)
    , m_issueDate(issueDate)
    , m_saleDate(saleDate)
{
}

std::pair<bool, QString> gwarancja::prepare(int mode)
{
    TFormReports *host = nullptr;
    std::unique_ptr<Report> report = auxReport(s_template, &host);
    if (!report || !m_seller)
        return {false, QString()};
    // A seller object in memory is not enough: its ident must also be found in the register.
    if (!Vendor::exists(m_seller->getIdent(), true))
        return {false, QString()};
    // The card carries no currency of its own, so a fixed one is passed.
    const PrintoutSeller seller = printoutSeller(*m_seller, QStringLiteral("zł"));
    setReportText(*report, "sData1", formatDatePl(m_issueDate));
    setReportText(*report, "sMiejsce", m_placeOfIssue);
    setReportText(*report, "sData2", formatDatePl(m_saleDate));
    setReportText(*report, "sNumer", m_documentNumber);
    setReportText(*report, "sFabryka", m_serialNumber);
    setReportText(*report, "sOkres", m_period);
    setReportText(*report, "sTowar", m_goods);
    setReportText(*report, "sUwagi", m_remarks);
    setReportText(*report, "sSprzedawcaBold", seller.displayName);
    setReportText(*report, "sSprzedawca", seller.documentText);
    // A template without this object is accepted; there is then nothing to show or hide.
    if (ReportObject *logo = report->findObject(QStringLiteral("logo")))
        logo->visible = seller.logoPrinted;
    if (ReportObject *signature = report->findObject(QStringLiteral("podpis")))
        signature->visible = seller.signaturePrinted;
    // The host's party datasets hold this seller; no buyer is involved.
    Purchaser nobody;
    fillPartyDatasets(*host, *m_seller, nobody);
    report->setDocumentTitle(QStringLiteral("Gwarancja"));
    return host->outputReport(mode, report.get(), QStringLiteral("Gwarancja"));
}
