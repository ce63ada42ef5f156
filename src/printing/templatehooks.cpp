#include "templatehooks.h"

#include "report.h"
#include "reportformat.h"

#include <QHash>

#include <memory>

static constexpr qreal s_unitsPerMm = 96.0 / 25.4;
// Mirrored header: the title block moves right by 100 mm.
static constexpr qreal s_mirrorShift = 377.95;

// Templates without a start script keep their stored margins.
static bool takesMarginVariable(int index)
{
    return index != 12 && index != 19 && (index < 22 || index > 30);
}

// Design positions of the objects a hook moves, so that a hook sets absolute
// positions and a second prepare of the same report lands in the same place.
class DesignPositions
{
public:
    DesignPositions(Report &report, const QStringList &names)
    {
        for (const QString &name : names) {
            if (const ReportObject *object = report.findObject(name)) {
                m_left.insert(name, object->left);
                m_top.insert(name, object->top);
            }
        }
    }
    void place(Report &report, const QString &name, qreal dx, qreal dy) const
    {
        if (ReportObject *object = report.findObject(name)) {
            object->left = m_left.value(name) + dx;
            object->top = m_top.value(name) + dy;
        }
    }

private:
    QHash<QString, qreal> m_left;
    QHash<QString, qreal> m_top;
};

static void setVisible(Report &report, const char *name, bool visible)
{
    if (ReportObject *object = report.findObject(QLatin1String(name)))
        object->visible = visible;
}

// Template 16 "Rachunek".
static void installRachunek(Report &report)
{
    const QStringList titleBlock = {
        QStringLiteral("lblTytul"), QStringLiteral("mNumer"), QStringLiteral("mNaglowek"),
        QStringLiteral("lblDataWyst"), QStringLiteral("mDataWyst"),
        QStringLiteral("lblDataDost"), QStringLiteral("mDataDost"),
        QStringLiteral("lblForma"), QStringLiteral("mForma")};
    const QStringList dateRows = titleBlock.mid(3);
    auto design = std::make_shared<DesignPositions>(
            report, titleBlock + QStringList{QStringLiteral("picLogo")});
    const ReportBand *title = report.findBand(QStringLiteral("Tytul"));
    const qreal titleHeight = title ? title->height : 0;

    report.setStartHook([design, titleBlock, dateRows, titleHeight](Report &r) {
        const bool mirrored = r.isVariableTrue(QStringLiteral("bStylNaglowka"));
        const qreal shift = mirrored ? s_mirrorShift : 0;
        const bool original = r.isVariableTrue(QStringLiteral("bOryginal"));
        for (const QString &name : titleBlock)
            design->place(r, name, shift, dateRows.contains(name) && original ? 14 : 0);
        if (ReportObject *logo = r.findObject(QStringLiteral("picLogo"))) {
            if (mirrored)
                logo->left = 0;
            else
                design->place(r, QStringLiteral("picLogo"), 0, 0);
        }
        if (ReportBand *band = r.findBand(QStringLiteral("Tytul")))
            band->height = titleHeight + (original ? 14 : 0);

        const bool bill = r.isVariableTrue(QStringLiteral("bNapisFaktura"));
        if (ReportObject *caption = r.findObject(QStringLiteral("lblTytul")))
            caption->text = bill ? QStringLiteral("Rachunek") : QStringLiteral("Faktura");
        if (ReportObject *number = r.findObject(QStringLiteral("mNumer"))) {
            number->text = r.isVariableTrue(QStringLiteral("bProforma"))
                    ? QStringLiteral("pro-forma [sNumer]") : QStringLiteral("[sNumer]");
            if (bill)
                number->left += 15;
        }
        // The heading line is built here and handed on as plain data.
        QString heading = r.variableText(QStringLiteral("sNaglowek"));
        if (!heading.isEmpty())
            heading += QStringLiteral("        ");
        if (original)
            heading += QStringLiteral("ORYGINAŁ/KOPIA");
        r.setVariable(QStringLiteral("sLiniaNaglowka"), heading);

        const ReportObject *description = r.findObject(QStringLiteral("edtOpis"));
        if (ReportObject *name = r.findObject(QStringLiteral("cNazwa"))) {
            const bool described = description && description->visible;
            name->alignment = Qt::AlignLeft | (described ? Qt::AlignTop : Qt::AlignVCenter);
            name->fillBand = !described;
        }
        const int remarks = r.variable(QStringLiteral("iUwagi")).toInt();
        setVisible(r, "mUwagi", remarks == 1);
        setVisible(r, "picUwagi", remarks == 2);
    });
}

void installTemplateHooks(int index, Report &report)
{
    if (index == 16)
        installRachunek(report);
    if (!takesMarginVariable(index))
        return;
    Report::Hook templateStart = report.startHook();
    report.setStartHook([templateStart](Report &r) {
        if (r.hasVariable(QStringLiteral("Margin")))
            r.layout().page.topMargin = r.variable(QStringLiteral("Margin")).toDouble()
                    * s_unitsPerMm;
        if (templateStart)
            templateStart(r);
    });
}
