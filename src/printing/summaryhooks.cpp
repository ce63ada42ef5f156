#include "summaryhooks.h"

#include "report.h"
#include "reportbuilder.h"

#include <QHash>

#include <memory>

// The editions that issue bills: the bills edition and edition 4.
static bool isBillsEdition(const Report &report)
{
    const int edition = report.variable(QStringLiteral("iModul")).toInt();
    return edition == 1 || edition == 4;
}

// The tax book's footer captions ("Suma folio:" ...) end where they end in the
// template, before the first amount column: when the columns of words give that
// column room for large sums, the captions move left with it.
static void installTaxBookHooks(Report &report)
{
    static const char *const captions[] = {"lblFolio", "lblPrzeniesienie", "lblRazem"};
    auto design = std::make_shared<QHash<QString, qreal>>();
    for (const char *name : captions) {
        if (const ReportObject *caption = report.findObject(QLatin1String(name)))
            design->insert(caption->name, caption->left);
    }
    const ReportObject *first = report.findObject(QStringLiteral("lblK07"));
    const qreal firstLeft = first ? first->left : 0;
    report.setStartHook([design, firstLeft](Report &r) {
        const QRectF column = ReportBuilder::columnLayout(r, QStringLiteral("wpisy"))
                                      .value(QStringLiteral("lblK07"));
        const qreal shift = column.isNull() ? 0 : qMin<qreal>(0, column.left() - firstLeft);
        for (const char *name : captions) {
            if (ReportObject *caption = r.findObject(QLatin1String(name)))
                caption->left = design->value(caption->name) + shift;
        }
    });
}

void installSummaryHooks(int index, Report &report)
{
    switch (index) {
    case 12:
        installTaxBookHooks(report);
        break;
    case 22:
        // The chart's total: the sum of its twelve months.
        report.setStartHook([](Report &r) {
            double sum = 0;
            if (const ReportDataset *months = r.dataset(QStringLiteral("Wykresy"))) {
                for (int row = 0; row < months->rowCount(); ++row)
                    sum += months->value(row, QStringLiteral("KWOTA")).toDouble();
            }
            r.setVariable(QStringLiteral("dSumaSprzedazy"), sum);
        });
        break;
    case 25:
        report.setStartHook([](Report &r) {
            if (ReportObject *title = r.findObject(QStringLiteral("lblTytul")))
                title->text = isBillsEdition(r) ? QStringLiteral("Zestawienie rachunków")
                                                : QStringLiteral("Zestawienie faktur");
        });
        break;
    case 30:
        // Bills carry no VAT: only the price, as "Wartość".
        report.setStartHook([](Report &r) {
            const bool bills = isBillsEdition(r);
            for (const char *name : {"lblNetto", "lblVat"}) {
                if (ReportObject *caption = r.findObject(QLatin1String(name)))
                    caption->visible = !bills;
            }
            if (ReportObject *gross = r.findObject(QStringLiteral("lblBrutto")))
                gross->text = bills ? QStringLiteral("Wartość") : QStringLiteral("Cena brutto");
        });
        break;
    default:
        break;
    }
}
