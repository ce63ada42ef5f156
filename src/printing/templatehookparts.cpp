#include "templatehookparts.h"

#include "printlanguagecaptions.h"
#include "report.h"
#include "reportdataset.h"

#include <frame/textconversions.h>

void setVisible(Report &report, const char *name, bool visible)
{
    if (ReportObject *object = report.findObject(QLatin1String(name)))
        object->visible = visible;
}

QString setHeadingLine(Report &report)
{
    QString heading = report.variableText(QStringLiteral("sNaglowek"));
    if (!heading.isEmpty())
        heading += QStringLiteral("        ");
    if (report.isVariableTrue(QStringLiteral("bOryginal")))
        heading += QStringLiteral("ORYGINAŁ/KOPIA");
    report.setVariable(QStringLiteral("sLiniaNaglowka"), heading);
    return heading;
}

void setRateVariable(Report &report, const char *variable, const char *dataset, int row,
                     int language)
{
    const ReportDataset *data = report.dataset(QLatin1String(dataset));
    const QString rate = data && row >= 0 && row < data->rowCount()
            ? data->value(row, QStringLiteral("VAT")).toString() : QString();
    QString printed = rate.isEmpty() ? QString() : vatRateText(rate);
    if (rate.startsWith(QLatin1String("zw")))
        printed = exemptRateText(language);
    report.setVariable(QLatin1String(variable), printed);
}

void alignNameCell(Report &report)
{
    const ReportObject *description = report.findObject(QStringLiteral("edtOpis"));
    if (ReportObject *name = report.findObject(QStringLiteral("cNazwa"))) {
        const bool described = description && description->visible;
        name->alignment = Qt::AlignLeft | (described ? Qt::AlignTop : Qt::AlignVCenter);
        name->fillBand = !described;
    }
}
