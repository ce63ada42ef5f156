#include "printlanguagecaptions.h"

#include "report.h"

#include <documents/printlanguagetexts.h>
#include <frame/dictionary.h>
#include <frame/textconversions.h>

void setCaptionVariables(Report &report, std::initializer_list<CaptionTerm> captions,
                         int language)
{
    for (const CaptionTerm &caption : captions)
        report.setVariable(QLatin1String(caption.variable),
                           quoteReportText(dictionaryText(caption.term, language)));
}

void setProcedureNotes(Report &report, int procedure, int language)
{
    report.setVariable(QStringLiteral("sPodtyp"), vatProcedureNote(procedure, 0));
    report.setVariable(QStringLiteral("sPodtypTranslate"), vatProcedureNote(procedure, language));
}
