/*
 * Turns the filter settings of slot 0 into one SQL statement with its bound values, then hands
 * that, a title and a per-row step to SummaryOutput, whose run produces the result for the mode.
 */
#include "zestawieniefaktury.h"

#include "summaryoutput.h"

#include <printing/report.h>
#include <registers/registerqueries.h>

std::pair<bool, QString> zestawienieFaktury::prepare(int mode)
{
    const sortConfig &filter = sortGetConfig(0);
    RegisterStatement statement{QStringLiteral("SELECT * FROM V_ZESTAWIENIE_FAKTUR_ALL FKT"), {}};
    if (filter.filterOn)
        statement.append(QStringLiteral(" WHERE ")).append(sortWhere(filter, 0));
    // The ordering goes on last, after the optional WHERE, because SQL accepts it only there.
    statement.append(invoiceSummaryOrder());
    const bool bySaleDate = filter.bySaleDate;

    SummaryOutput output;
    output.templateIndex = 25;
    output.fileName = QStringLiteral("Zestawienie");
    output.errorSource = QStringLiteral(
        "BrindelCode\\reports\\RepZestawienieFaktury zestawienieFaktury::prepare");
    output.sql = statement.sql;
    output.values = statement.values;
    // Captures the local bySaleDate by reference, so it may be called only while prepare is still
    // running.
    output.variables = [&](Report &report) {
        report.setVariable(QStringLiteral("dSuma"), 0.0);
        report.setVariable(QStringLiteral("bDataSprzedazy"), bySaleDate);
    };
    output.title = invoiceSummaryTitle(filter);
    output.row = invoiceLeftToPay;
    return output.run(mode);
}
