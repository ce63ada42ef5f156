/*
 * Builds the purchase invoice statement from the filter settings of slot 3 and passes it, with
 * title, start value and per-row step, to SummaryOutput, which runs it.
 */
#include "zestawieniefakturyzakupowe.h"

#include "summaryoutput.h"

#include <printing/report.h>
#include <registers/registerqueries.h>

std::pair<bool, QString> zestawienieFakturyZakupowe::prepare(int mode)
{
    const sortConfig &filter = sortGetConfig(3);
    // The LEFT JOIN keeps an invoice whose ID_KONTRAHENTA_DANE matches no buyer; its NIP and FIRMA
    // are then null. An inner join would drop it from the list.
    RegisterStatement statement{
        QStringLiteral("SELECT FKT.*, KONTRAHENCI.NIP, KONTRAHENCI.FIRMA "
                       "FROM V_ZESTAWIENIE_FAKTUR_ZAK FKT LEFT JOIN KONTRAHENCI ON "
                       "FKT.ID_KONTRAHENTA_DANE = KONTRAHENCI.IDENT"),
        {}};
    // The 3 must stay the same slot as in sortGetConfig above.
    if (filter.filterOn)
        statement.append(QStringLiteral(" WHERE ")).append(sortWhere(filter, 3));
    statement.append(invoiceSummaryOrder());

    SummaryOutput output;
    output.templateIndex = 24;
    output.fileName = QStringLiteral("Zestawienie");
    output.errorSource = QStringLiteral("BrindelCode\\reports\\RepZestawienieFakturyZakupowe "
                                        "zestawienieFakturyZakupowe::prepare");
    output.sql = statement.sql;
    output.values = statement.values;
    output.variables = [&](Report &report) {
        report.setVariable(QStringLiteral("dSuma"), 0.0);
    };
    output.title = invoiceSummaryTitle(filter);
    output.row = invoiceLeftToPay;
    return output.run(mode);
}
