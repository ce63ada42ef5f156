#include "summaryhooks.h"

#include "report.h"

// The editions that issue bills: the bills edition and edition 4.
static bool isBillsEdition(const Report &report)
{
    const int edition = report.variable(QStringLiteral("iModul")).toInt();
    return edition == 1 || edition == 4;
}

void installSummaryHooks(int index, Report &report)
{
    switch (index) {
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
