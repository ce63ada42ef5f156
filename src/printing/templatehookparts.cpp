/*
 * Gives the template hooks their common steps: showing objects, filling print variables and making
 * cells fit their text. Objects, bands and datasets are looked up by name and a missing one is
 * passed over, so one step can serve templates that differ in content. Measuring feeds layout
 * here: rateWordsWidth finds the room the rate words need, and fitRateWords takes it from the
 * elastic column.
 */
#include "templatehookparts.h"

#include "printfontmetrics.h"
#include "printlanguagecaptions.h"
#include "report.h"
#include "reportdataset.h"
#include "textfit.h"

#include <frame/textconversions.h>

void setVisible(Report &report, const char *name, bool visible)
{
    if (ReportObject *object = report.findObject(QLatin1String(name)))
        object->visible = visible;
}

// The result is empty only when there is neither a caption nor the original/copy mark, and callers
// rely on that to decide whether rows drop. The variable is set even then, so no heading from an
// earlier prepare remains.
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
    // A null word means the language has none for this rate, and the rate is then printed through
    // vatRateText.
    const QString word = rateWord(rate, language);
    report.setVariable(QLatin1String(variable),
                       rate.isEmpty() ? QString() : !word.isNull() ? word : vatRateText(rate));
}

qreal rateWordsWidth(Report &report, const char *cell, const char *dataset, int language)
{
    const ReportObject *object = report.findObject(QLatin1String(cell));
    const ReportDataset *data = report.dataset(QLatin1String(dataset));
    if (!object || !data || !object->visible)
        return 0;
    // A positive value in the size variable overrides the stored size, as measuring at another
    // size than the printed one would give a wrong width.
    qreal size = object->fontSize;
    if (!object->fontSizeVariable.isEmpty()) {
        const int wanted = report.variable(object->fontSizeVariable).toInt();
        if (wanted > 0)
            size = wanted;
    }
    QFont font(object->fontFamily);
    font.setPointSizeF(qMin(TextFit::readableSize, size));
    font.setBold(object->bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferNoShaping);
    const PrintFontMetrics metrics(font);
    qreal widest = 0;
    for (int row = 0; row < data->rowCount(); ++row) {
        const QString word = rateWord(data->value(row, QStringLiteral("VAT")).toString(), language);
        // Words break at spaces, so the longest single part sets the width, not the whole phrase.
        for (const QString &part : word.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            widest = qMax(widest, metrics.horizontalAdvance(part));
    }
    // The cell's frame rules and a hair, as an amount column keeps.
    return widest > 0 ? widest + 2 * object->gapX + 2 : 0;
}

void fitRateWords(Report &report, const char *caption, const char *cell, const char *elastic,
                  const char *dataset, int language)
{
    ReportObject *column = report.findObject(QLatin1String(caption));
    ReportObject *name = report.findObject(QLatin1String(elastic));
    const qreal needed = rateWordsWidth(report, cell, dataset, language);
    // A needed width of 0, when no rate has a word, ends here too.
    if (!column || !name || needed <= column->width)
        return;
    // The pair keeps its total width: a column of 40 that needs 52 gets 12 from the elastic one.
    // Left edges need no change, because columns are laid edge to edge.
    const qreal more = needed - column->width;
    column->width = needed;
    name->width -= more;
}

void alignNameCell(Report &report)
{
    const ReportObject *description = report.findObject(QStringLiteral("edtOpis"));
    if (ReportObject *name = report.findObject(QStringLiteral("cNazwa"))) {
        // Reads the visibility of edtOpis at the time of the call, so settle that first.
        const bool described = description && description->visible;
        name->alignment = Qt::AlignLeft | (described ? Qt::AlignTop : Qt::AlignVCenter);
        name->fillBand = !described;
    }
}

void widenCellLeftwards(Report &report, const char *bandName, const char *cell, qreal width)
{
    ReportBand *band = report.findBand(QLatin1String(bandName));
    ReportObject *widened = report.findObject(QLatin1String(cell));
    if (!band || !widened || width <= widened->width)
        return;
    const qreal more = width - widened->width;
    // Neighbours move before the cell does, because they are compared with its old left edge; half
    // a unit allows for rounding. A cell at 300 of width 50, widened to 70, ends at 280 with its
    // right edge still at 350, and an object spanning 200 to 300 moves to 180.
    for (ReportObject &object : band->objects) {
        if (&object != widened && object.left + object.width <= widened->left + 0.5)
            object.left -= more;
    }
    widened->left -= more;
    widened->width = width;
}
