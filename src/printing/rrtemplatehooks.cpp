/*
 * Fits two loaded templates to the document being printed, through hooks that run while the report
 * prepares. Each installer records the stored positions of the objects it moves, then leaves a
 * start hook that reads the report's variables and places those objects from the record. The
 * invoice installer also sets a before-band hook that supplies the rate of the row about to print.
 * The correction installer wraps the start hook already on the report, so the general correction
 * hooks have to be installed before it.
 */
#include "rrtemplatehooks.h"

#include "report.h"
#include "templatehookparts.h"
#include "templatehooks.h"

#include <QHash>
#include <QPointF>

#include <memory>

namespace {

// The date rows move down under a heading line.
constexpr qreal s_headingDrop = 14;
// The farmer's side of the signatures, for the old kinds' picture.
constexpr qreal s_farmerSignatureLeft = 478;

// Where the objects a hook moves stand in the template, so that every
// prepare places them from the same start.
using Positions = QHash<QString, QPointF>;

// Names the template lacks are skipped. The shared pointer keeps the record alive after the
// installer returns, for as long as a hook holds it.
std::shared_ptr<Positions> designOf(Report &report, const QStringList &names)
{
    auto positions = std::make_shared<Positions>();
    for (const QString &name : names) {
        if (const ReportObject *object = report.findObject(name))
            positions->insert(name, QPointF(object->left, object->top));
    }
    return positions;
}

// Adds the offset to the recorded point, not to the current one: a recorded (50, 20) with dy 14
// gives (50, 34) on the first prepare and again on the second. A name missing from the record
// would start from (0, 0), so record each name passed here.
void place(Report &report, const Positions &design, const QString &name, qreal dx, qreal dy)
{
    if (ReportObject *object = report.findObject(name)) {
        object->left = design.value(name).x() + dx;
        object->top = design.value(name).y() + dy;
    }
}

// The farmer's document number on the current kinds, an order on the old ones.
void setOrderCaption(Report &report)
{
    if (ReportObject *caption = report.findObject(QStringLiteral("lblZlecenie")))
        caption->text = report.isVariableTrue(QStringLiteral("bNewRR"))
                ? QStringLiteral("Numer dokumentu:") : QStringLiteral("Zlecenie:");
}

} // namespace

void installRrInvoiceHooks(Report &report)
{
    const QStringList titleBlock = {
        QStringLiteral("lblTytul"), QStringLiteral("mNumer"), QStringLiteral("mNaglowek"),
        QStringLiteral("lblDataWyst"), QStringLiteral("mDataWyst"),
        QStringLiteral("lblDataDost"), QStringLiteral("mDataDost"),
        QStringLiteral("lblForma"), QStringLiteral("mForma")};
    // Skips lblTytul, mNumer and mNaglowek, which do not drop under a heading; those three must
    // therefore stay first in the list.
    const QStringList dateRows = titleBlock.mid(3);
    const auto design = designOf(report, titleBlock + QStringList{QStringLiteral("picLogo"),
                                                                   QStringLiteral("picPodpis")});
    const ReportBand *title = report.findBand(QStringLiteral("Tytul"));
    // Kept as a number because the hook changes the band itself; adding to the current height
    // would make it grow with each prepare.
    const qreal titleHeight = title ? title->height : 0;

    report.setStartHook([design, titleBlock, dateRows, titleHeight](Report &r) {
        const bool mirrored = r.isVariableTrue(QStringLiteral("bStylNaglowka"));
        const QString heading = setHeadingLine(r);
        const qreal down = heading.isEmpty() ? 0 : s_headingDrop;
        const qreal shift = mirrored ? mirroredHeaderShift : 0;
        for (const QString &name : titleBlock)
            place(r, *design, name, shift, dateRows.contains(name) ? down : 0);
        // Undoes the left edge 0 that an earlier mirrored prepare may have left.
        place(r, *design, QStringLiteral("picLogo"), 0, 0);
        if (mirrored) {
            if (ReportObject *logo = r.findObject(QStringLiteral("picLogo")))
                logo->left = 0;
        }
        // The band grows by as much as its rows drop: a stored height of 100 becomes 114 with a
        // heading and is 100 again without one.
        if (ReportBand *band = r.findBand(QStringLiteral("Tytul")))
            band->height = titleHeight + down;
        if (ReportObject *number = r.findObject(QStringLiteral("mNumer")))
            number->text = r.isVariableTrue(QStringLiteral("bProforma"))
                    ? QStringLiteral("pro-forma [sNumer]") : QStringLiteral("[sNumer]");

        alignNameCell(r);

        // The fund statement goes with the fund row; without the row the
        // "Razem" caption keeps to the unit-price column.
        const ReportBand *levy = r.findBand(QStringLiteral("NaglowekPodatek"));
        // A template without the levy band counts as one without the fund row.
        const bool fund = levy && levy->visible;
        if (ReportBand *statement = r.findBand(QStringLiteral("Fundusz")))
            statement->visible = fund;
        const ReportObject *unitPrice = r.findObject(QStringLiteral("lblCenaNetto"));
        const ReportObject *fundCaption = r.findObject(QStringLiteral("lblPodatek"));
        if (ReportObject *total = r.findObject(QStringLiteral("lblRazem"))) {
            // If the chosen caption is missing, lblRazem keeps its present place and width.
            const ReportObject *under = fund ? fundCaption : unitPrice;
            if (under) {
                total->left = under->left;
                total->width = under->width;
            }
        }

        setOrderCaption(r);
        const int remarks = r.variable(QStringLiteral("iUwagi")).toInt();
        setVisible(r, "mUwagi", remarks == 1);
        setVisible(r, "picUwagi", remarks == 2);
        // Restored first, since an earlier prepare for an old kind may have left the picture at
        // 478.
        place(r, *design, QStringLiteral("picPodpis"), 0, 0);
        if (!r.isVariableTrue(QStringLiteral("bNewRR"))) {
            if (ReportObject *signature = r.findObject(QStringLiteral("picPodpis")))
                signature->left = s_farmerSignatureLeft;
        }
    });
    // One variable serves all rows of a band, so it has to be refilled before each row prints.
    report.setBeforeBandHook([](Report &r, ReportBand &band, int row) {
        if (band.name == QLatin1String("Pozycje"))
            setRateVariable(r, "sStawka", "pozycje", row);
        else if (band.name == QLatin1String("DataStawkiVat"))
            setRateVariable(r, "sStawkaVat", "stawkiVAT", row);
    });
}

void installRrCorrectionHooks(Report &report)
{
    const QStringList titleBlock = {
        QStringLiteral("lblTytul"), QStringLiteral("mNumer"), QStringLiteral("mNaglowek"),
        QStringLiteral("lblDataWyst"), QStringLiteral("mDataWyst"),
        QStringLiteral("lblDataDost"), QStringLiteral("mDataDost"),
        QStringLiteral("lblForma"), QStringLiteral("mForma"),
        QStringLiteral("lblKorygowana"), QStringLiteral("mKorygowana"),
        QStringLiteral("lblZDnia"), QStringLiteral("mZDnia")};
    const auto design = designOf(report, titleBlock + QStringList{QStringLiteral("picLogo")});
    // Must be read before the new start hook is set, or the correction hook could no longer be
    // called from it.
    const Report::Hook correctionStart = report.startHook();
    report.setStartHook([design, titleBlock, correctionStart](Report &r) {
        if (correctionStart)
            correctionStart(r);
        setOrderCaption(r);
        if (!r.isVariableTrue(QStringLiteral("bStylNaglowka")))
            return;
        // Mirrored: the title block goes right after the correction hooks
        // placed its rows, the logo to the left edge.
        for (const QString &name : titleBlock) {
            // Writes the left edge alone, so the drop that the correction hook gave the date rows
            // stays. In the reverse order that hook would put those rows back to their recorded
            // left edges and undo the mirroring.
            if (ReportObject *object = r.findObject(name))
                object->left = design->value(name).x() + mirroredHeaderShift;
        }
        if (ReportObject *logo = r.findObject(QStringLiteral("picLogo")))
            logo->left = 0;
    });
}
