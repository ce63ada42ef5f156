/*
 * Sums the net sales of a calendar year by month and outputs them as a chart. The sums go from the
 * invoice view into the scratch table WYKRES, from there into the report dataset, and then to the
 * report host. prepare() drives this chain, once for each year of the filter's period or once for
 * the current year. WYKRES holds one year at a time, so a year must be copied and prepared before
 * the next one is summed. Failures while summing or copying are thrown and end in prepare(), which
 * logs them and shows a notice.
 */
#include "fakturywykresy.h"

#include "printouthelpers.h"

#include <database/tformdatabase.h>
#include <frame/logging.h>
#include <frame/notices.h>
#include <frame/textconversions.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>
#include <platform/clock.h>
#include <printing/report.h>
#include <printing/tformreports.h>
#include <registers/registerstore.h>

#include <QSqlError>
#include <QSqlQuery>

#include <stdexcept>

namespace {

const char *const s_source = "BrindelCode\\reports\\RepFakturyWykresy fakturyWykresy::prepare ";

// Without a data module the answer is a default QSqlDatabase, which is not a valid connection.
QSqlDatabase scratchDatabase()
{
    TFormDatabase *module = formDatabase();
    return module ? module->tempDatabase() : QSqlDatabase();
}

// The company name of a party row, for the chart's seller and buyer lines.
void fillPartyName(TFormReports &host, const char *dataset, const char *table,
                   const QString &ident)
{
    ReportDataset *data = host.dataset(QLatin1String(dataset));
    if (!data)
        return;
    // Clearing comes before the test for an empty ident, so a chart without this party does not
    // keep the name from an earlier one.
    data->clear();
    if (ident.isEmpty())
        return;
    // SQL cannot bind a table name, so it is put into the statement from the literals in
    // prepare(); the ident is bound as a value.
    QSqlQuery query(auxDatabase());
    if (runBound(query, QStringLiteral("SELECT FIRMA FROM %1 WHERE IDENT = ?")
                                .arg(QLatin1String(table)),
                 {ident})
        && query.next())
        data->addRow({{QStringLiteral("IDENT"), ident},
                      {QStringLiteral("FIRMA"), query.value(0).toString()}});
}

} // namespace

bool fakturyWykresy::resetMonths()
{
    QSqlDatabase scratch = scratchDatabase();
    QSqlQuery query(scratch);
    if (!query.exec(QStringLiteral("DELETE FROM WYKRES")))
        return false;
    // Every month needs its row here because fillMonths() only updates: a month without sales has
    // no sum and keeps its 0.
    for (int month = 1; month <= 12; ++month) {
        if (!runBound(query, QStringLiteral("INSERT INTO WYKRES (KWOTA, MIESIAC) VALUES (0, ?)"),
                      {month}))
            return false;
    }
    return true;
}

bool fakturyWykresy::fillMonths(int year, const QString &seller, const QString &purchaser)
{
    QString sql = QStringLiteral(
        "select sum(FKT.KWOTA_NETTO), extract (month from FKT.DATA_WYST) as MIESIAC "
        "from V_ZESTAWIENIE_FAKTUR_ALL FKT where extract (year from FKT.DATA_WYST) = ?");
    // Values are added in the order of the question marks: the year, then the seller and the
    // purchaser if their conditions are appended.
    QVariantList values{year};
    if (!seller.isEmpty()) {
        sql += QStringLiteral(" AND id_sprzedawcy = ?");
        values << seller;
    }
    if (!purchaser.isEmpty()) {
        sql += QStringLiteral(" AND id_kontrahenta = ?");
        values << purchaser;
    }
    sql += QStringLiteral(" group by MIESIAC order by MIESIAC");
    QSqlQuery sums(auxDatabase());
    if (!runBound(sums, sql, values))
        throw std::runtime_error(sums.lastError().text().toStdString());
    // The first sum is fetched before WYKRES is touched, so a year without sales returns false and
    // leaves the table as it was.
    if (!sums.next())
        return false;
    if (!resetMonths())
        throw std::runtime_error("WYKRES");
    QSqlQuery month(scratchDatabase());
    // The first row is already fetched, hence the test at the end. With sums of 500 for month 3
    // and 200 for month 7, rows 3 and 7 change and the other ten stay 0.
    do {
        if (!runBound(month, QStringLiteral("UPDATE WYKRES SET KWOTA = ? WHERE MIESIAC = ?"),
                      {sums.value(0).toDouble(), sums.value(1).toInt()}))
            throw std::runtime_error(month.lastError().text().toStdString());
    } while (sums.next());
    return true;
}

void fakturyWykresy::copyMonths() const
{
    TFormReports *host = getFormReports();
    ReportDataset *data = host ? host->dataset(QStringLiteral("Wykresy")) : nullptr;
    if (!data)
        return;
    data->clear();
    QSqlQuery query(scratchDatabase());
    if (!query.exec(QStringLiteral("SELECT MIESIAC, KWOTA FROM WYKRES ORDER BY MIESIAC")))
        throw std::runtime_error(query.lastError().text().toStdString());
    while (query.next())
        data->addRow({{QStringLiteral("MIESIAC"), query.value(0).toInt()},
                      {QStringLiteral("KWOTA"), query.value(1).toDouble()}});
}

std::pair<bool, QString> fakturyWykresy::prepare(int mode)
{
    std::pair<bool, QString> result(false, QString());
    TFormReports *host = nullptr;
    std::unique_ptr<Report> report = auxReport(22, &host);
    if (!report || !filter)
        return result;
    try {
        if (filter->filterOn) {
            // A ticked box counts only with an ident found in the register; otherwise the chart is
            // not limited to that party and its report flag is false.
            const bool bySeller = filter->checkSeller && !filter->seller.isEmpty()
                    && Vendor::exists(filter->seller, false);
            const bool byPurchaser = filter->checkPurchaser && !filter->purchaser.isEmpty()
                    && Purchaser::exists(filter->purchaser, false);
            const QString seller = bySeller ? filter->seller : QString();
            const QString purchaser = byPurchaser ? filter->purchaser : QString();
            fillPartyName(*host, "Sprzedawcy", "SPRZEDAWCY", seller);
            fillPartyName(*host, "Kontrahenci", "KONTRAHENCI", purchaser);
            bool first = true;
            // If either date is invalid, the last year is one below the first and the loop does
            // not run. From 2021-11-05 to 2023-02-01 it runs for 2021, 2022 and 2023.
            const int lastYear = filter->dateFrom.isValid() && filter->dateTo.isValid()
                    ? filter->dateTo.year() : filter->dateFrom.year() - 1;
            for (int year = filter->dateFrom.year(); year <= lastYear; ++year) {
                if (!fillMonths(year, seller, purchaser))
                    continue;
                copyMonths();
                report->setVariable(QStringLiteral("sRok"),
                                    quoteReportText(QString::number(year)));
                report->setVariable(QStringLiteral("bSprzedawca"), bySeller);
                report->setVariable(QStringLiteral("bNabywca"), byPurchaser);
                // The answer is not kept, so with the filter on the result stays (false, "");
                // showing the pages is left to previewPrepared() after the loop.
                host->outputReport(ReportPrepareOnly, report.get(), QStringLiteral("Wykresy"));
                report->prepare(first);
                first = false;
            }
            // If first is still true, no year had sales and there is nothing to preview.
            if (!first)
                host->previewPrepared(*report);
        } else {
            const int year = currentDate().year();
            if (fillMonths(year, QString(), QString())) {
                copyMonths();
                report->setVariable(QStringLiteral("sRok"),
                                    quoteReportText(QString::number(year)));
                report->setVariable(QStringLiteral("bSprzedawca"), false);
                report->setVariable(QStringLiteral("bNabywca"), false);
                result = host->outputReport(mode, report.get(), QStringLiteral("Wykresy"));
            }
        }
    } catch (const std::exception &e) {
        getLogging().error(QLatin1String(s_source) + QString::fromUtf8(e.what()));
        showNotice(4);
        result = {false, QString()};
    }
    return result;
}
