#include "printlanguagecaptions.h"

#include "report.h"

#include <documents/printlanguagetexts.h>
#include <frame/dictionary.h>
#include <frame/textconversions.h>

static constexpr int s_czech = 3;
static constexpr int s_french = 4;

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

void setAmountColumnWidths(Report &report, int language)
{
    const auto width = [&report](const char *name, qreal value) {
        if (ReportObject *object = report.findObject(QLatin1String(name)))
            object->width = value;
    };
    const bool czech = language == s_czech;
    width("lblWartBrutto", czech ? 70 : language == s_french ? 78 : 74);
    width("lblCenaBrutto", czech ? 74 : 70);
    width("lblVAT", czech ? 50 : 40);
}

void showObject(Report &report, const char *name, bool visible)
{
    if (ReportObject *object = report.findObject(QLatin1String(name)))
        object->visible = visible;
}

void showAmountColumns(Report &report, bool vatAmount, bool netPrice, bool netValue,
                       bool grossPrice, bool grossValue)
{
    showObject(report, "lblKwotaVAT", vatAmount);
    showObject(report, "lblCenaNetto", netPrice);
    showObject(report, "lblWartNetto", netValue);
    showObject(report, "lblCenaBrutto", grossPrice);
    showObject(report, "lblWartBrutto", grossValue);
}

void setObjectWidth(Report &report, const char *name, qreal width)
{
    if (ReportObject *object = report.findObject(QLatin1String(name)))
        object->width = width;
}

void setWidthToRightEdge(Report &report, const char *name, qreal right, qreal width)
{
    if (ReportObject *object = report.findObject(QLatin1String(name))) {
        object->width = width;
        object->left = right - width;
    }
}

QString exemptRateText(int language)
{
    static const char *const words[] = {"zw.", "exempt", "steuerfrei", "osv.", "exonéré",
                                        "oslob."};
    return QString::fromUtf8(words[language >= 0 && language <= 5 ? language : 0]);
}

QString notSubjectRateText(int language)
{
    static const char *const words[] = {"np.", "out of scope", "nicht steuerbar", "nepodléhá",
                                        "non soumis", "nepodlieha"};
    return QString::fromUtf8(words[language >= 0 && language <= 5 ? language : 0]);
}

QString rateWord(const QString &rate, int language)
{
    const QString head = rate.left(2);
    if (head == QLatin1String("zw"))
        return exemptRateText(language);
    if (head == QLatin1String("np") || head == QLatin1String("nd"))
        return language > 0 ? notSubjectRateText(language) : rate;
    return QString();
}
