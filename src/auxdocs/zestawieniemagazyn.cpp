/*
 * Lists goods by name with the value of their stock. The statement brings the raw columns, the row
 * step adds two computed ones to each row, and the variables set the totals to zero before use.
 */
#include "zestawieniemagazyn.h"

#include "summaryoutput.h"

#include <documents/printsettings.h>
#include <printing/report.h>

std::pair<bool, QString> zestawienieMagazyn::prepare(int mode)
{
    SummaryOutput output;
    output.templateIndex = 28;
    output.fileName = QStringLiteral("Zestawienie_towarów");
    output.errorSource = QStringLiteral(
        "BrindelCode\\reports\\RepZestawienieMagazyn zestawienieMagazyn::prepare");
    // A row whose IDENT or IDENT2 is null is left out too, as the comparison is then not true.
    output.sql = QStringLiteral("SELECT * FROM TOWARY WHERE IDENT = IDENT2 ORDER BY NAZWA ASC");
    output.beforeQuery = [](Report &report) {
        report.setVariable(QStringLiteral("MiaraName"),
                           QLatin1Char('"') + getPrintSettings()->getNaglowekMiara()
                                   + QLatin1Char('"'));
    };
    output.variables = [](Report &report) {
        for (const char *name : {"sumaNetto", "sumaBrutto", "netto"})
            report.setVariable(QLatin1String(name), 0.0);
    };
    // The value of each goods' stock, at net and at gross prices.
    output.row = [](QVariantMap &row) {
        // A null or missing MAGAZYN reads as 0 and makes both values 0. A stock of 4 at NETTO 2.5
        // and BRUTTO 3 gives WARTOSC_NETTO 10 and WARTOSC_BRUTTO 12.
        const double stock = row.value(QStringLiteral("MAGAZYN")).toDouble();
        row.insert(QStringLiteral("WARTOSC_NETTO"),
                   row.value(QStringLiteral("NETTO")).toDouble() * stock);
        row.insert(QStringLiteral("WARTOSC_BRUTTO"),
                   row.value(QStringLiteral("BRUTTO")).toDouble() * stock);
    };
    return output.run(mode);
}
