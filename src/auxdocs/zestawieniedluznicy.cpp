#include "zestawieniedluznicy.h"

#include "summaryoutput.h"

std::pair<bool, QString> zestawienieDluznicy::prepare(int mode)
{
    SummaryOutput output;
    output.templateIndex = 23;
    output.fileName = QStringLiteral("Zestawienie_dłużników");
    output.errorSource = QStringLiteral(
        "BrindelCode\\reports\\RepZestawienieDluznicy zestawienieDluznicy::prepare");
    output.sql = QStringLiteral(
        "select kontrahenci.ident, kontrahenci.firma, sum((brutto-wplacono_kp-wplacono)*kurs), "
        "count(*) from faktury, kontrahenci "
        "where (COALESCE(zaplacona, 1)<>0) AND (kontrahenci.ident=faktury.id_kontrahenta) "
        "group by kontrahenci.ident, kontrahenci.firma");
    return output.run(mode);
}
