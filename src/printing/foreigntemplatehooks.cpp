#include "foreigntemplatehooks.h"

#include "foreignprintout.h"
#include "printlanguagecaptions.h"
#include "report.h"
#include "reportdataset.h"
#include "templatehookparts.h"
#include "templatehooks.h"

#include <QHash>

#include <memory>

static constexpr qreal s_rowWidth = 718;
static constexpr int s_english = 1;
static constexpr int s_german = 2;

static bool isShown(Report &report, const char *name)
{
    const ReportObject *object = report.findObject(QLatin1String(name));
    return object && object->visible;
}

static QString fieldText(Report &report, const char *dataset, int row, const char *field)
{
    const ReportDataset *data = report.dataset(QLatin1String(dataset));
    return data && row >= 0 && row < data->rowCount()
            ? data->value(row, QLatin1String(field)).toString() : QString();
}

// What the templates' start scripts share: the title block to the right with
// the logo to the left for a mirrored header, and the bank lines hidden with
// the bank name.
class ForeignTemplateStart
{
public:
    explicit ForeignTemplateStart(Report &report)
    {
        if (const ReportBand *title = report.findBand(QStringLiteral("Tytul"))) {
            for (const ReportObject &object : title->objects) {
                m_left.insert(object.name, object.left);
                m_width.insert(object.name, object.width);
            }
        }
        for (const ReportColumnSet &set : report.layout().columnSets) {
            for (const QString &name : set.columns) {
                if (const ReportObject *object = report.findObject(name))
                    m_width.insert(name, object->width);
            }
        }
    }

    void run(Report &report) const
    {
        const bool mirrored = report.isVariableTrue(QStringLiteral("bStylNaglowka"));
        if (ReportBand *title = report.findBand(QStringLiteral("Tytul"))) {
            for (ReportObject &object : title->objects) {
                if (object.name == QLatin1String("picLogo"))
                    object.left = mirrored ? 0 : m_left.value(object.name);
                else
                    object.left = m_left.value(object.name) + (mirrored ? mirroredHeaderShift : 0);
            }
        }
        if (!isShown(report, "lblPaymentInfo")) {
            setVisible(report, "lblBankAccount", false);
            setVisible(report, "lblBankAddress", false);
        }
    }

    qreal designWidth(const QString &name) const { return m_width.value(name); }

private:
    QHash<QString, qreal> m_left;
    QHash<QString, qreal> m_width;
};

// The description takes what the other columns leave of the row; the columns
// hidden are added to it by the column set.
static void fitDescription(Report &report)
{
    qreal others = 0;
    for (const ReportColumnSet &set : report.layout().columnSets) {
        for (const QString &name : set.columns) {
            const ReportObject *object = report.findObject(name);
            if (object && name != set.elastic)
                others += object->width;
        }
    }
    if (ReportObject *description = report.findObject(QStringLiteral("lblNazwa")))
        description->width = s_rowWidth - others;
}

void installInvoiceGbHooks(Report &report)
{
    auto start = std::make_shared<ForeignTemplateStart>(report);
    report.setStartHook([start](Report &r) {
        start->run(r);
        const bool vat = isShown(r, "lblVAT");
        setVisible(r, "lblStawka", vat);
        setVisible(r, "lblBrutto", vat);
        // The rate column is as wide as the net column.
        if (ReportObject *rate = r.findObject(QStringLiteral("lblCena"))) {
            if (const ReportObject *net = r.findObject(QStringLiteral("lblWartoscNetto")))
                rate->width = net->width;
        }
        // An exempt or not-subject line names its rate in words.
        if (ReportObject *rate = r.findObject(QStringLiteral("lblStawka"))) {
            rate->width = qMax(start->designWidth(rate->name),
                               rateWordsWidth(r, "cStawka", "Items", s_english));
        }
        fitDescription(r);
        if (ReportObject *net = r.findObject(QStringLiteral("lblWartoscNetto")))
            net->text = vat ? QStringLiteral("Net") : QStringLiteral("Gross");

        const bool discount = isShown(r, "lblRabat") && vat;
        setVisible(r, "lblTotalDiscount", discount);
        setVisible(r, "mTotalDiscount", discount);
        for (const char *name : {"lblTotalVat", "mTotalVat", "lblTotalGross", "mTotalGross"})
            setVisible(r, name, vat);
        // Without VAT the net amounts are what the buyer pays: one gross total.
        ReportObject *label = r.findObject(QStringLiteral("lblTotalNet"));
        ReportObject *total = r.findObject(QStringLiteral("mTotalNet"));
        const ReportObject *gross = r.findObject(QStringLiteral("mTotalGross"));
        if (label)
            label->text = vat ? QStringLiteral("Total Net:") : QStringLiteral("Total Gross");
        if (total) {
            total->text = vat ? QStringLiteral("[sNetto] [sWaluta]")
                              : QStringLiteral("[sNettoZRabat][sWaluta]");
            total->format = vat ? QStringLiteral("#,##0.00") : QStringLiteral("#0.00");
            total->color = vat || !gross ? QColor(Qt::black) : gross->color;
            total->bold = !vat;
        }
    });
    report.setBeforeBandHook([](Report &r, ReportBand &band, int row) {
        if (band.name != QLatin1String("Pozycje"))
            return;
        const QString rate = fieldText(r, "Items", row, "VAT");
        QString name = fieldText(r, "Items", row, "NAZWA");
        if (rate == QLatin1String("nd.") || rate == QLatin1String("np."))
            name += QStringLiteral(" - outside the scope of VAT");
        else if (rate == QLatin1String("zw."))
            name += QStringLiteral(" - exempt from VAT");
        r.setVariable(QStringLiteral("sStawka"), ForeignPrintout::printedRate(rate, s_english));
        r.setVariable(QStringLiteral("sOpis"), name);
    });
}

void installInvoiceIeHooks(Report &report)
{
    auto start = std::make_shared<ForeignTemplateStart>(report);
    report.setStartHook([start](Report &r) {
        start->run(r);
        const bool net = isShown(r, "lblWartoscNetto");
        for (const char *name : {"lblStawka", "lblKwotaVat", "lblAmountExVat", "mAmountExVat",
                                 "lblTotalVat", "mTotalVat"})
            setVisible(r, name, net);
        // The "rachunek" variant prices the lines gross, and so does a document of
        // the gross basis.
        if (ReportObject *price = r.findObject(QStringLiteral("cCena")))
            price->text = net && !r.isVariableTrue(QStringLiteral("bCenaBrutto"))
                                  ? QStringLiteral("[pozycje.\"NETTO_JEDN\"]")
                                  : QStringLiteral("[pozycje.\"BRUTTO_JEDN\"]");
        // An exempt or not-subject line names its rate in words.
        if (net)
            fitRateWords(r, "lblStawka", "cStawka", "lblNazwa", "pozycje", s_english);
    });
    report.setBeforeBandHook([](Report &r, ReportBand &band, int row) {
        if (band.name == QLatin1String("Pozycje"))
            r.setVariable(QStringLiteral("sStawka"),
                          ForeignPrintout::printedRate(fieldText(r, "pozycje", row, "VAT"),
                                                       s_english));
    });
}

void installRechnungHooks(Report &report)
{
    auto start = std::make_shared<ForeignTemplateStart>(report);
    report.setStartHook([start](Report &r) {
        start->run(r);
        // Without the discount column its width goes to the four amount
        // columns, a quarter each, and the description keeps its own.
        const bool discount = isShown(r, "lblRabat");
        const qreal share = discount ? 0 : start->designWidth(QStringLiteral("lblRabat")) / 4;
        for (const char *name : {"lblCena", "lblWartoscNetto", "lblKwotaVat", "lblBrutto"}) {
            if (ReportObject *column = r.findObject(QLatin1String(name)))
                column->width = start->designWidth(column->name) + share;
        }
        // An exempt or not-subject line names its rate in words: the rate
        // column makes room for them.
        if (ReportObject *rate = r.findObject(QStringLiteral("lblStawka"))) {
            rate->width = qMax(start->designWidth(rate->name),
                               rateWordsWidth(r, "cStawka", "pozycje", s_german));
        }
        fitDescription(r);
    });
    report.setBeforeBandHook([](Report &r, ReportBand &band, int row) {
        // A line and its rate's summary row print the rate alike: an exempt
        // supply as "steuerfrei", one outside the tax as "nicht steuerbar".
        const auto printed = [](const QString &rate) {
            const QString word = ForeignPrintout::printedRate(rate, s_german);
            return word != rate ? word : rate + QLatin1Char('%');
        };
        if (band.name == QLatin1String("Pozycje")) {
            r.setVariable(QStringLiteral("sStawka"),
                          printed(fieldText(r, "pozycje", row, "VAT")));
        } else if (band.name == QLatin1String("StawkiVat")) {
            r.setVariable(QStringLiteral("sStawkaVat"),
                          printed(fieldText(r, "stawkiVAT", row, "VAT")));
        }
    });
}
