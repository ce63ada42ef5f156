/*
 * Lists all goods or those of one group, ordered by identifier. As with the buyers, a single isAll
 * answer chooses file name, statement and title together.
 */
#include "zestawienietowar.h"

#include "summaryoutput.h"

#include <documents/printsettings.h>
#include <frame/textconversions.h>
#include <printing/report.h>

bool zestawienieTowar::isAll() const
{
    // The "all" entry is matched exactly and has no spaces inside the dashes, unlike the buyers'
    // one; any other spelling is taken as a group identifier.
    return m_group.isEmpty() || m_group == QLatin1String("--wszystkie--");
}

std::pair<bool, QString> zestawienieTowar::prepare(int mode)
{
    const bool all = isAll();
    SummaryOutput output;
    output.templateIndex = 30;
    output.fileName = all ? QStringLiteral("Zestawienie_towarów")
                          : QStringLiteral("Towarów_") + m_group;
    output.errorSource = QStringLiteral(
        "BrindelCode\\reports\\RepZestawienieTowar zestawienieTowar::prepare");
    if (all) {
        output.sql = QStringLiteral("SELECT * FROM TOWARY ORDER BY (TOWARY.IDENT)");
    } else {
        // The inner join leaves only goods assigned to the bound group, so a group without members
        // gives no rows.
        output.sql = QStringLiteral(
            "SELECT * FROM TOWARY "
            "INNER JOIN Grupy_Towary ON Grupy_Towary.id_grupy=? AND "
            "Towary.ident=Grupy_Towary.id_towaru ORDER BY Towary.ident");
        output.values = {m_group};
    }
    output.beforeQuery = [](Report &report) {
        // The unit heading goes through quoteReportText because it is user-set text passed as a
        // report variable.
        report.setVariable(QStringLiteral("MiaraName"),
                           quoteReportText(getPrintSettings()->getNaglowekMiara()));
    };
    output.title = all ? QStringLiteral("Zestawienie towarów")
                       : QStringLiteral("Towary w grupie ") + m_group;
    return output.run(mode);
}
