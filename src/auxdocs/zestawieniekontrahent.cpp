/*
 * Lists either all buyers that may be shown or the members of one group. isAll decides once per
 * prepare, and that one answer picks the file name, the statement and the title, so the three
 * agree.
 */
#include "zestawieniekontrahent.h"

#include "summaryoutput.h"


bool zestawienieKontrahent::isAll() const
{
    return m_group.isEmpty() || m_group == QLatin1String("-- wszyscy --");
}

std::pair<bool, QString> zestawienieKontrahent::prepare(int mode)
{
    const bool all = isAll();
    SummaryOutput output;
    output.templateIndex = 27;
    output.fileName = all ? QStringLiteral("Zestawienie_nabywców")
                          : QStringLiteral("Nabywcy_") + m_group;
    output.errorSource = QStringLiteral(
        "BrindelCode\\reports\\RepZestawienieKontrahent zestawienieKontrahent::prepare");
    if (all) {
        output.sql = QStringLiteral("SELECT * FROM KONTRAHENCI "
                                    "WHERE WIDOCZNY = 1 AND USUNIETY = 0 ORDER BY (KONTRAHENCI.IDENT)");
    } else {
        // The group is bound to the placeholder, not written into the SQL text. With group "Hurt"
        // the file is "Nabywcy_Hurt" and the title "Nabywcy w grupie Hurt".
        output.sql = QStringLiteral(
            "SELECT * FROM KONTRAHENCI "
            "INNER JOIN Grupy_Kontr ON Grupy_Kontr.id_grupy=? AND "
            "Kontrahenci.ident=Grupy_Kontr.id_kontrahenta ORDER BY Kontrahenci.ident");
        output.values = {m_group};
    }
    output.title = all ? QStringLiteral("Zestawienie nabywców")
                       : QStringLiteral("Nabywcy w grupie ") + m_group;
    output.row = addressLine;
    return output.run(mode);
}
