/*
 * Prints receipts handed over by the caller instead of querying for them. The constructor fixes
 * the title and keeps its own copy of the rows; prepare loads them into the host's dataset, adds
 * up KWOTA and outputs the report.
 */
#include "zestawieniekasa.h"

#include "printouthelpers.h"

#include <frame/logging.h>
#include <frame/notices.h>
#include <frame/textconversions.h>
#include <printing/report.h>
#include <printing/tformreports.h>

#include <exception>

static constexpr int s_template = 26;

zestawienieKasa::zestawienieKasa(const QString &dateFrom, const QString &dateTo,
                                 const QList<QVariantMap> &receipts)
    : m_title(QStringLiteral("za okres od ") + dateFrom + QStringLiteral(" do ") + dateTo)
    , m_receipts(receipts)
{
}

std::pair<bool, QString> zestawienieKasa::prepare(int mode)
{
    try {
        TFormReports *host = nullptr;
        std::unique_ptr<Report> report = auxReport(s_template, &host);
        // Tested before host is touched, since host starts as null and is set through auxReport.
        if (!report)
            return {false, QString()};
        double sum = 0;
        if (ReportDataset *list = host->dataset(QStringLiteral("Zestawienie_Kasa"))) {
            // Emptied first, so that rows already in the dataset are not printed along with these.
            list->clear();
            for (const QVariantMap &receipt : m_receipts) {
                list->addRow(receipt);
                // A receipt without a numeric KWOTA adds 0; amounts 100 and 50.5 give dSuma 150.5.
                // Without the dataset the sum stays 0 and the report is still output.
                sum += receipt.value(QStringLiteral("KWOTA")).toDouble();
            }
        }
        report->setVariable(QStringLiteral("dSuma"), sum);
        report->setVariable(QStringLiteral("sTitle"), quoteReportText(m_title));
        report->setDocumentTitle(QStringLiteral("Zestawienie dowodów wpłaty KP"));
        return host->outputReport(mode, report.get(), QStringLiteral("Zestawienie_kasa"));
    } catch (const std::exception &e) {
        getLogging().error(QStringLiteral(
                               "BrindelCode\\reports\\RepZestawienieKasa zestawienieKasa::prepare ")
                           + QString::fromUtf8(e.what()));
        showNotice(29);
        return {false, QString()};
    }
}
