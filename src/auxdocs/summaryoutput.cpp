/*
 * Runs a statement and prints its rows through a report template, with helpers that shape the rows
 * of invoice summaries. run() goes through fixed stages: template, beforeQuery, statement, rows,
 * variables, output, and closing the query. The rows are copied into the host's dataset in full
 * before the output starts, and a row callback such as invoiceLeftToPay or addressLine may change
 * each one on the way.
 */
#include "summaryoutput.h"

#include "printouthelpers.h"

#include <database/listquery.h>
#include <database/tformdatabase.h>
#include <frame/dateconversions.h>
#include <frame/logging.h>
#include <frame/notices.h>
#include <frame/textconversions.h>
#include <printing/report.h>
#include <printing/tformreports.h>
#include <registers/registerbinding.h>
#include <registers/registerstore.h>

#include <QSqlRecord>

#include <exception>

namespace {

// Field names are stored in upper case, so the callbacks must ask for them that way.
void copyRows(ListQuery &query, ReportDataset &dataset,
              const std::function<void(QVariantMap &)> &adjust)
{
    dataset.clear();
    for (int i = 0; i < query.rowCount(); ++i) {
        const QSqlRecord record = query.record(i);
        QVariantMap row;
        for (int c = 0; c < record.count(); ++c) {
            // A name the statement repeats keeps its first column.
            const QString name = record.fieldName(c).toUpper();
            if (!row.contains(name))
                row.insert(name, record.value(c));
        }
        // The callback runs once all columns are in, so it can combine them, and before the row is
        // handed over, so its changes reach the dataset.
        if (adjust)
            adjust(row);
        dataset.addRow(row);
    }
}

} // namespace

std::pair<bool, QString> SummaryOutput::run(int mode) const
{
    std::pair<bool, QString> result(false, QString());
    TFormReports *host = nullptr;
    std::unique_ptr<Report> report = auxReport(templateIndex, &host);
    if (!report)
        return result;
    if (beforeQuery)
        beforeQuery(*report);
    TFormDatabase *module = formDatabase();
    // Without a module the statement is not tried. The close also runs on this path, so a failed
    // opening leaves nothing behind for the next report.
    if (!module || !module->openReportSql(sql, values)) {
        closeReportSql();
        return result;
    }
    // Errors thrown while copying rows, setting variables or printing end in the same handler, so
    // the query is closed below in those cases too.
    try {
        ReportDataset *data = host->dataset(QStringLiteral("ReportData"));
        // A host without this dataset still prints, only without rows from the statement.
        if (data)
            copyRows(*module->reportSql(), *data, row);
        if (variables)
            variables(*report);
        if (!title.isEmpty())
            report->setVariable(QStringLiteral("sTitle"), quoteReportText(title));
        result = host->outputReport(mode, report.get(), fileName);
    } catch (const std::exception &e) {
        getLogging().error(errorSource + QLatin1Char(' ') + QString::fromUtf8(e.what()));
        showNotice(failureNotice);
        result = {false, QString()};
    }
    closeReportSql();
    return result;
}

void addressLine(QVariantMap &row)
{
    // The street with its house and flat numbers, as the party's street line.
    QString street = row.value(QStringLiteral("ULICA")).toString().trimmed();
    const QString house = row.value(QStringLiteral("NR_DOMU")).toString().trimmed();
    const QString flat = row.value(QStringLiteral("NR_LOKALU")).toString().trimmed();
    // House and flat numbers count only with a street: "Długa", "5" and "2" give "Długa 5/2", but
    // without the street both are dropped.
    if (!street.isEmpty() && !house.isEmpty())
        street += QLatin1Char(' ') + house;
    if (!street.isEmpty() && !flat.isEmpty())
        street += QLatin1Char('/') + flat;
    // The outer trim removes the joining space when the post code or the town is empty.
    const QString town = (row.value(QStringLiteral("KOD")).toString().trimmed() + QLatin1Char(' ')
                          + row.value(QStringLiteral("MIEJSCOWOSC")).toString().trimmed())
                                 .trimmed();
    row.insert(QStringLiteral("ADRES"),
               street.isEmpty() ? town : street + QStringLiteral(", ") + town);
}

QString invoiceSummaryOrder()
{
    // Text order alone would put "10/2017" before "9/2017"; comparing lengths first, 6 against 7
    // characters, puts 9 ahead. The leading space lets the clause be appended directly to a
    // statement.
    return QStringLiteral(" ORDER BY DATA_WYST, extract (month from DATA_WYST), extract (day from "
                          "DATA_WYST), char_length(trim(NR_FAKTURY)), trim(NR_FAKTURY)");
}

QString invoiceSummaryTitle(const sortConfig &filter)
{
    return QStringLiteral("Za okres od ") + formatDatePl(filter.dateFrom) + QStringLiteral(" do ")
            + formatDatePl(filter.dateTo);
}

void invoiceLeftToPay(QVariantMap &row)
{
    // A row written without the flag is unpaid, in the row and in the sums alike.
    const bool paid = isPaidFlag(row.value(QStringLiteral("ZAPLACONA")));
    // The field changes its meaning here: afterwards 1 marks an unpaid document and 0 a paid one.
    // An unpaid row with 120.50 remaining gets 1 and 120.50, a paid one gets 0 and 0.0 whatever
    // remains on it.
    row.insert(QStringLiteral("ZAPLACONA"), paid ? 0 : 1);
    row.insert(QStringLiteral("DO_ZAPLATY"),
               paid ? 0.0 : row.value(QStringLiteral("POZOSTALO")).toDouble());
}
