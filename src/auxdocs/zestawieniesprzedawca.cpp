/*
 * Hands SummaryOutput a fixed statement for the visible sellers, with addressLine as the step
 * applied to rows.
 */
#include "zestawieniesprzedawca.h"

#include "summaryoutput.h"

std::pair<bool, QString> zestawienieSprzedawca::prepare(int mode)
{
    SummaryOutput output;
    output.templateIndex = 29;
    output.fileName = QStringLiteral("Zestawienie_sprzedawców");
    output.errorSource = QStringLiteral(
        "BrindelCode\\reports\\RepZestawienieSprzedawca zestawienieSprzedawca::prepare");
    // A seller whose WIDOCZNY is null is left out as well.
    output.sql = QStringLiteral("SELECT * FROM SPRZEDAWCY WHERE WIDOCZNY = 1");
    output.row = addressLine;
    return output.run(mode);
}
