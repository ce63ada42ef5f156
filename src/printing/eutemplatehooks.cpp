#include "eutemplatehooks.h"

#include "printlanguagecaptions.h"
#include "report.h"
#include "reportdataset.h"
#include "reportformat.h"
#include "templatehookparts.h"
#include "templatehooks.h"

#include <QHash>
#include <QPointF>

#include <initializer_list>
#include <memory>

namespace {

constexpr int s_simplified = 1;
constexpr int s_reverseCharge = 7;
// Print languages as the report's iJezyk counts them (the language code less one).
constexpr int s_frenchWords = 3;
constexpr int s_slovakWords = 4;

// The print language (0 Polish ... 5 Slovak) of a report that holds iJezyk.
int printLanguage(const Report &report)
{
    return report.variable(QStringLiteral("iJezyk")).toInt() + 1;
}

// The template's own positions of the objects a hook moves, so that a second
// prepare of the same report lands in the same place.
class DesignPositions
{
public:
    DesignPositions(Report &report, const QStringList &names)
    {
        for (const QString &name : names) {
            if (const ReportObject *object = report.findObject(name))
                m_positions.insert(name, QPointF(object->left, object->top));
        }
    }
    void place(Report &report, const QString &name, qreal dx, qreal dy) const
    {
        if (ReportObject *object = report.findObject(name)) {
            const QPointF design = m_positions.value(name);
            object->left = design.x() + dx;
            object->top = design.y() + dy;
        }
    }
    QStringList names() const { return m_positions.keys(); }

private:
    QHash<QString, QPointF> m_positions;
};

// The title block moves right with a mirrored header, the logo to the left edge.
void placeTitleBlock(Report &report, const DesignPositions &design, qreal down,
                     const QStringList &belowHeading)
{
    const bool mirrored = report.isVariableTrue(QStringLiteral("bStylNaglowka"));
    const qreal shift = mirrored ? mirroredHeaderShift : 0;
    for (const QString &name : design.names()) {
        if (name == QLatin1String("picLogo"))
            continue;
        design.place(report, name, shift, belowHeading.contains(name) ? down : 0);
    }
    if (ReportObject *logo = report.findObject(QStringLiteral("picLogo"))) {
        if (mirrored)
            logo->left = 0;
        else
            design.place(report, QStringLiteral("picLogo"), 0, 0);
    }
}

// "pro-forma nr ..." for a pro forma, else "nr ...".
void setNumberLine(Report &report)
{
    if (ReportObject *number = report.findObject(QStringLiteral("mNumer")))
        number->text = report.isVariableTrue(QStringLiteral("bProforma"))
                ? QStringLiteral("pro-forma [sNumer]") : QStringLiteral("[sNumer]");
}

// The remarks as text (mode 1) or picture (mode 2); the name cell keeps to
// the top of its row when descriptions print under it.
void setRemarksAndNameCell(Report &report)
{
    const int remarks = report.variable(QStringLiteral("iUwagi")).toInt();
    setVisible(report, "mUwagi", remarks == 1);
    setVisible(report, "picUwagi", remarks == 2);
    alignNameCell(report);
}

// The payment forms whose translation takes a second line of the payment cell.
bool twoLinePaymentForm(const Report &report)
{
    const QString form = unquoteReportText(report.variableText(QStringLiteral("sForma")));
    return form == QStringLiteral("zapłacono przelewem - paid by bank transfer");
}

// An exempt or not-subject rate prints as words of the print language: the
// lines' rate column (cVAT under lblVAT) and the rate cell of the VAT summary
// make room for them, the name column and the summary's cells to the left give it.
void makeRoomForRateWords(Report &report, std::initializer_list<const char *> lineSets)
{
    const int language = printLanguage(report);
    qreal column = 0;
    for (const char *lines : lineSets)
        column = qMax(column, rateWordsWidth(report, "cVAT", lines, language));
    if (ReportObject *caption = report.findObject(QStringLiteral("lblVAT"));
        caption && caption->visible && column > caption->width) {
        if (ReportObject *name = report.findObject(QStringLiteral("lblNazwa")))
            name->width -= column - caption->width;
        caption->width = column;
    }
    widenCellLeftwards(report, "DataStawkiVat", "cStawkaVAT",
                       rateWordsWidth(report, "cStawkaVAT", "stawkiVAT", language));
}

// The rate of a row of a line dataset that holds it as printed ("23%", "zw."), an
// exempt or not-subject one in words of the print language.
void setPrintedRateVariable(Report &report, const char *variable, const char *dataset, int row)
{
    const ReportDataset *data = report.dataset(QLatin1String(dataset));
    const QString rate = data && row >= 0 && row < data->rowCount()
            ? data->value(row, QStringLiteral("VAT")).toString() : QString();
    const QString word = rateWord(rate, printLanguage(report));
    report.setVariable(QLatin1String(variable), word.isNull() ? rate : word);
}

QStringList titleObjects(Report &report, const char *bandName)
{
    QStringList names;
    if (const ReportBand *band = report.findBand(QLatin1String(bandName))) {
        for (const ReportObject &object : band->objects)
            names << object.name;
    }
    return names;
}

} // namespace

void installFakturaUHooks(Report &report)
{
    const QStringList title = titleObjects(report, "Tytul");
    auto design = std::make_shared<DesignPositions>(report, title);
    QStringList belowHeading = title;
    for (const char *fixed : {"picLogo", "lblTytul", "mNumer", "mNaglowek"})
        belowHeading.removeAll(QLatin1String(fixed));
    const ReportBand *titleBand = report.findBand(QStringLiteral("Tytul"));
    const qreal titleHeight = titleBand ? titleBand->height : 0;
    const ReportObject *paymentCell = report.findObject(QStringLiteral("mForma"));
    const qreal paymentHeight = paymentCell ? paymentCell->height : 0;

    report.setStartHook([design, belowHeading, titleHeight, paymentHeight](Report &r) {
        const QString heading = setHeadingLine(r);
        const qreal down = heading.isEmpty() ? 0 : 14;
        placeTitleBlock(r, *design, down, belowHeading);
        setVisible(r, "mNaglowek", !heading.isEmpty());
        // A long transfer form takes two lines of its own; the notes below stay put.
        const bool twoLines = twoLinePaymentForm(r);
        if (ReportObject *payment = r.findObject(QStringLiteral("mForma")))
            payment->height = twoLines ? 30 : paymentHeight;
        if (ReportBand *band = r.findBand(QStringLiteral("Tytul")))
            band->height = titleHeight + down + (twoLines ? 4 : 0);
        setNumberLine(r);
        setRemarksAndNameCell(r);

        const int procedure = r.variable(QStringLiteral("iTypFaktury")).toInt();
        const bool margin = procedure >= 3 && procedure <= 6;
        const bool reverse = procedure == s_reverseCharge;
        setVisible(r, "mRazemNetto", !margin);
        setVisible(r, "mNettoP", !margin);
        setVisible(r, "mRazemVAT", !margin && !reverse);
        setVisible(r, "mVATP", !margin && !reverse);
        setVisible(r, "mRazemBrutto", !reverse);
        setVisible(r, "mBruttoP", !reverse);
        setVisible(r, "cStawkaBrutto", !reverse);
        const QString amount = reverse ? QStringLiteral("sNetto") : QStringLiteral("sBrutto");
        r.setVariable(QStringLiteral("sKwotaDoZaplaty"),
                      formatReportNumber(r.variable(amount).toDouble(), QStringLiteral("#,##0.00"))
                              + QLatin1Char(' ') + r.variableText(QStringLiteral("sWaluta")));
        makeRoomForRateWords(r, {"pozycje"});
    });
    report.setBeforeBandHook([](Report &r, ReportBand &band, int row) {
        if (band.name == QLatin1String("Pozycje")) {
            setRateVariable(r, "sStawka", "pozycje", row, printLanguage(r));
        } else if (band.name == QLatin1String("DataStawkiVat")) {
            setRateVariable(r, "sStawkaVat", "stawkiVAT", row, printLanguage(r));
            setVisible(r, "lblWTym", row == 0);
        }
    });
}

void installFakturaKuHooks(Report &report)
{
    auto design = std::make_shared<DesignPositions>(report, titleObjects(report, "Tytul"));
    auto words = std::make_shared<DesignPositions>(report, QStringList{QStringLiteral("mSlownie")});
    const ReportBand *titleBand = report.findBand(QStringLiteral("Tytul"));
    const qreal titleHeight = titleBand ? titleBand->height : 0;
    const ReportObject *wordsCell = report.findObject(QStringLiteral("mSlownie"));
    const qreal wordsWidth = wordsCell ? wordsCell->width : 0;
    report.setStartHook([design, words, titleHeight, wordsWidth](Report &r) {
        placeTitleBlock(r, *design, 0, {});
        setRemarksAndNameCell(r);
        const int procedure = r.variable(QStringLiteral("iTypFaktury")).toInt();
        // The simplified invoice's title band is a little taller; the procedure
        // note (with its translation under it abroad) takes a line more.
        const bool note =
                !unquoteReportText(r.variableText(QStringLiteral("sPodtyp"))).isEmpty();
        if (ReportBand *band = r.findBand(QStringLiteral("Tytul")))
            band->height = (procedure == s_simplified ? 210 : titleHeight) + (note ? 16 : 0);
        // The amount in words of the print language: wider for Slovak, and further
        // right for French, whose caption is longer.
        const int language = r.variable(QStringLiteral("iJezyk")).toInt();
        words->place(r, QStringLiteral("mSlownie"), language == s_frenchWords ? 25 : 0, 0);
        if (ReportObject *amount = r.findObject(QStringLiteral("mSlownie")))
            amount->width = wordsWidth + (language == s_slovakWords ? 10 : 0);
        makeRoomForRateWords(r, {"Items", "CorrectedItems"});
        if (procedure == s_reverseCharge) {
            // The values before and after are net amounts.
            if (ReportObject *before = r.findObject(QStringLiteral("mWartPrzed")))
                before->text = QStringLiteral("[<sKNetto>] [ <sWaluta>]");
            if (ReportObject *after = r.findObject(QStringLiteral("mWartPo")))
                after->text = QStringLiteral("[<sNetto>] [ <sWaluta>]");
        }
    });
    report.setBeforeBandHook([](Report &r, ReportBand &band, int row) {
        if (band.name == QLatin1String("DataStawkiVat"))
            setRateVariable(r, "sStawkaVat", "stawkiVAT", row, printLanguage(r));
        else if (band.name == QLatin1String("PozycjePo"))
            setPrintedRateVariable(r, "sStawka", "Items", row);
        else if (band.name == QLatin1String("PozycjePrzed"))
            setPrintedRateVariable(r, "sStawkaPrzed", "CorrectedItems", row);
    });
}

void installFakturaEHooks(Report &report)
{
    auto design = std::make_shared<DesignPositions>(report, titleObjects(report, "Tytul"));
    report.setStartHook([design](Report &r) {
        placeTitleBlock(r, *design, 0, {});
        setNumberLine(r);
        setRemarksAndNameCell(r);
        makeRoomForRateWords(r, {"pozycje"});
    });
    report.setBeforeBandHook([](Report &r, ReportBand &band, int row) {
        if (band.name == QLatin1String("Pozycje"))
            setRateVariable(r, "sStawka", "pozycje", row, printLanguage(r));
    });
}
