#include "zestawieniedluznicy.h"

#include "summaryoutput.h"

std::pair<bool, QString> zestawienieDluznicy::prepare(int mode)
{
    SummaryOutput output;
    output.templateIndex = 23;
    output.fileName = QStringLiteral("Zestawienie_dłużników");
    output.errorSource = QStringLiteral(
        "BrindelCode\\reports\\RepZestawienieDluznicy zestawienieDluznicy::prepare");
    // What a buyer still owes on its unpaid documents, as the bills summary
    // shows it: a correction changes the amount due by its gross change.
    output.sql = QStringLiteral(
        "select kontrahenci.ident, kontrahenci.firma, sum(dlug.kwota) as \"SUM\", "
        "sum(dlug.dokument) as \"COUNT\" from kontrahenci join ("
        "select id_kontrahenta, (brutto-wplacono_kp-wplacono)*kurs as kwota, 1 as dokument "
        "from faktury where (COALESCE(zaplacona, 1)<>0) "
        "union all "
        "select id_kontrahenta, pozostalo, 0 from V_ZESTAWIENIE_FKTR_KORYGUJACYCH "
        "where (COALESCE(zaplacona, 1)<>0)"
        ") dlug on kontrahenci.ident=dlug.id_kontrahenta "
        "group by kontrahenci.ident, kontrahenci.firma");
    return output.run(mode);
}
