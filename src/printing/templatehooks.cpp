/*
 * Chooses by template index which hooks a report gets and holds those of the Polish invoice, bill,
 * receipt and correction templates. An installer runs once on the loaded template and records
 * stored positions and sizes; its start hook later reads the document's variables and sets texts,
 * visibility and positions from that record. Before-band hooks then refresh the values that change
 * from row to row. installTemplateHooks is the entry point: it runs the installer, then the
 * summary hooks, and last wraps the resulting start hook with the top margin, an order that has to
 * be kept because the wrapper calls the hook it finds.
 */
#include "templatehooks.h"

#include "eutemplatehooks.h"
#include "foreigntemplatehooks.h"
#include "report.h"
#include "reportbuilder.h"
#include "reportformat.h"
#include "summaryhooks.h"
#include "templatehookparts.h"
#include "rrtemplatehooks.h"
#include "zlecenie.h"


#include <QHash>
#include <QRectF>

#include <algorithm>
#include <memory>

// At 96 units to the inch a millimetre is about 3.78 units, so a margin of 10 mm gives 37.8.
static constexpr qreal s_unitsPerMm = 96.0 / 25.4;
// One line of the small texts of a title or payment block.
static constexpr qreal s_lineHeight = 16;

// Templates without a start script keep their stored margins.
static bool takesMarginVariable(int index)
{
    // Leaves out 12, 19 and 22 to 30; 21 and 31, on either side of that range, do take the
    // variable.
    return index != 12 && index != 19 && (index < 22 || index > 30);
}

// Design positions of the objects a hook moves, so that a hook sets absolute
// positions and a second prepare of the same report lands in the same place.
class DesignPositions
{
public:
    // Has to run before the first prepare, while the objects still stand where the template put
    // them. Names the template lacks are not recorded.
    DesignPositions(Report &report, const QStringList &names)
    {
        for (const QString &name : names) {
            if (const ReportObject *object = report.findObject(name)) {
                m_left.insert(name, object->left);
                m_top.insert(name, object->top);
            }
        }
    }
    // Writes both coordinates, so a hook that wants another left edge must set it after this call.
    // A name that was not recorded would count from 0, which is why each name placed later belongs
    // in the constructor's list.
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

// Template 16 "Rachunek".
static void installRachunek(Report &report)
{
    const QStringList titleBlock = {
        QStringLiteral("lblTytul"), QStringLiteral("mNumer"), QStringLiteral("mNaglowek"),
        QStringLiteral("lblDataWyst"), QStringLiteral("mDataWyst"),
        QStringLiteral("lblDataDost"), QStringLiteral("mDataDost"),
        QStringLiteral("lblForma"), QStringLiteral("mForma")};
    // The names from lblDataWyst on, which drop under a heading; the three before them keep their
    // height on the page, so the order of the list matters.
    const QStringList dateRows = titleBlock.mid(3);
    // Shared, so that the hook keeps the record after this function returns.
    auto design = std::make_shared<DesignPositions>(
            report, titleBlock + QStringList{QStringLiteral("picLogo")});
    const ReportBand *title = report.findBand(QStringLiteral("Tytul"));
    // The hook adds to this stored height, not to the current one, so a second prepare does not
    // make the band taller again.
    const qreal titleHeight = title ? title->height : 0;

    report.setStartHook([design, titleBlock, dateRows, titleHeight](Report &r) {
        const bool mirrored = r.isVariableTrue(QStringLiteral("bStylNaglowka"));
        const qreal shift = mirrored ? mirroredHeaderShift : 0;
        const QString heading = setHeadingLine(r);
        // The date rows make room for a heading line of any text, a duplicate
        // caption alone included, so the two never print over each other.
        const qreal down = heading.isEmpty() ? 0 : 14;
        for (const QString &name : titleBlock)
            design->place(r, name, shift, dateRows.contains(name) ? down : 0);
        // Mirroring changes only the left edge of the logo; the other branch brings it back after
        // a mirrored prepare.
        if (ReportObject *logo = r.findObject(QStringLiteral("picLogo"))) {
            if (mirrored)
                logo->left = 0;
            else
                design->place(r, QStringLiteral("picLogo"), 0, 0);
        }
        if (ReportBand *band = r.findBand(QStringLiteral("Tytul")))
            band->height = titleHeight + down;

        // This one flag picks the title, the spelling of the pro forma prefix and the position of
        // the number.
        const bool bill = r.isVariableTrue(QStringLiteral("bNapisFaktura"));
        if (ReportObject *caption = r.findObject(QStringLiteral("lblTytul")))
            caption->text = bill ? QStringLiteral("Rachunek") : QStringLiteral("Faktura");
        if (ReportObject *number = r.findObject(QStringLiteral("mNumer"))) {
            const QString proforma = bill ? QStringLiteral("pro forma [sNumer]")
                                          : QStringLiteral("pro-forma [sNumer]");
            number->text = r.isVariableTrue(QStringLiteral("bProforma"))
                    ? proforma : QStringLiteral("[sNumer]");
            // Makes room beside the longer title. The shift does not add up over prepares, because
            // the title block loop above has just reset the left edge.
            if (bill)
                number->left += 15;
        }
        const ReportObject *description = r.findObject(QStringLiteral("edtOpis"));
        if (ReportObject *name = r.findObject(QStringLiteral("cNazwa"))) {
            // With a visible description the name keeps to the top and does not fill the band;
            // otherwise it is centred over the whole row.
            const bool described = description && description->visible;
            name->alignment = Qt::AlignLeft | (described ? Qt::AlignTop : Qt::AlignVCenter);
            name->fillBand = !described;
        }
        // 1 prints the remarks as text and 2 as a picture; with another value both are hidden.
        const int remarks = r.variable(QStringLiteral("iUwagi")).toInt();
        setVisible(r, "mUwagi", remarks == 1);
        setVisible(r, "picUwagi", remarks == 2);
    });
}

// Template 0 "Faktura".
static void installFaktura(Report &report)
{
    const QStringList titleBlock = {
        QStringLiteral("lblTytul"), QStringLiteral("mNumer"), QStringLiteral("mNaglowek"),
        QStringLiteral("lblDataWyst"), QStringLiteral("mDataWyst"),
        QStringLiteral("lblDataDost"), QStringLiteral("mDataDost"),
        QStringLiteral("lblForma"), QStringLiteral("mForma"),
        QStringLiteral("lblPodtypFaktury")};
    // Everything after the title, number and heading line, the subtype caption included.
    const QStringList belowHeading = titleBlock.mid(3);
    // Totals and converted amounts with the column each stands under.
    const QList<QPair<QStringList, QString>> amountCells = {
        {{QStringLiteral("mRazemNetto"), QStringLiteral("mNettoP")},
         QStringLiteral("lblWartoscNetto")},
        {{QStringLiteral("mRazemVAT"), QStringLiteral("mVATP")}, QStringLiteral("lblKwotaVAT")},
        {{QStringLiteral("mRazemBrutto"), QStringLiteral("mBruttoP")},
         QStringLiteral("lblWartoscBrutto")}};
    // Lists each object the hook places, not just the title block; one left out would be placed
    // from 0.
    QStringList moved = titleBlock;
    moved << QStringLiteral("picLogo") << QStringLiteral("mZaplacona")
          << QStringLiteral("lblRazem") << QStringLiteral("lblPrzeliczenie");
    for (const auto &cells : amountCells)
        moved << cells.first;
    auto design = std::make_shared<DesignPositions>(report, moved);
    // DesignPositions keeps no widths, yet the hook changes those of the amount cells, so they are
    // recorded separately. A missing cell gets 0, which is not used because the hook skips it.
    QHash<QString, qreal> widths;
    for (const auto &cells : amountCells) {
        for (const QString &name : cells.first)
            widths.insert(name, report.findObject(name) ? report.findObject(name)->width : 0);
    }
    const ReportBand *title = report.findBand(QStringLiteral("Tytul"));
    const qreal titleHeight = title ? title->height : 0;

    report.setStartHook([design, titleBlock, belowHeading, amountCells, widths,
                         titleHeight](Report &r) {
        const bool mirrored = r.isVariableTrue(QStringLiteral("bStylNaglowka"));
        const qreal shift = mirrored ? mirroredHeaderShift : 0;
        const QString heading = setHeadingLine(r);
        // A full text line of 16 here, so a stored title height of 100 becomes 116 with a heading.
        const qreal down = heading.isEmpty() ? 0 : s_lineHeight;
        for (const QString &name : titleBlock)
            design->place(r, name, shift, belowHeading.contains(name) ? down : 0);
        if (ReportObject *logo = r.findObject(QStringLiteral("picLogo"))) {
            if (mirrored)
                logo->left = 0;
            else
                design->place(r, QStringLiteral("picLogo"), 0, 0);
        }
        if (ReportBand *band = r.findBand(QStringLiteral("Tytul")))
            band->height = titleHeight + down;
        if (ReportObject *number = r.findObject(QStringLiteral("mNumer"))) {
            QString prefix;
            // The internal kind wins over the pro forma flag when both are set.
            if (r.variable(QStringLiteral("iRodzaj")).toInt() == 3)
                prefix = QStringLiteral("wewnętrzna ");
            else if (r.isVariableTrue(QStringLiteral("bProforma")))
                prefix = QStringLiteral("proforma ");
            number->text = prefix + QStringLiteral("[sNumer]");
        }
        alignNameCell(r);
        const int remarks = r.variable(QStringLiteral("iUwagi")).toInt();
        setVisible(r, "mUwagi", remarks == 1);
        setVisible(r, "picUwagi", remarks == 2);

        const int procedure = r.variable(QStringLiteral("iTypFaktury")).toInt();
        if (ReportObject *stamp = r.findObject(QStringLiteral("mZaplacona"))) {
            // Paid means exactly nothing left.
            stamp->visible = r.isVariableTrue(QStringLiteral("bZaplacona"))
                    && r.hasVariable(QStringLiteral("sPozostalo"))
                    && r.variable(QStringLiteral("sPozostalo")).toDouble() == 0.0;
            // For procedures 3 to 7 the stamp stands one line lower; for others it returns to its
            // recorded place.
            design->place(r, QStringLiteral("mZaplacona"), 0,
                          procedure >= 3 && procedure <= 7 ? s_lineHeight : 0);
        }

        // With the VAT summary the totals keep to its block at the right;
        // without it each total stands under its own column.
        const ReportObject *vatColumn = r.findObject(QStringLiteral("lblVAT"));
        const bool summary = vatColumn && vatColumn->visible;
        // Read at each prepare, since the columns and their widths can differ from one document to
        // the next.
        const QHash<QString, QRectF> columns = ReportBuilder::columnLayout(r, QStringLiteral("pozycje"));
        setVisible(r, "mRazemStawka", summary);
        // A start value beyond any real position; if it is still there after the loop, no amount
        // cell is shown and the captions stay where they are.
        qreal leftmost = 1e9;
        for (const auto &cells : amountCells) {
            // Without the summary a total whose column is not in the layout is hidden, as it would
            // have nothing to stand under.
            const bool shown = summary || columns.contains(cells.second);
            for (const QString &name : cells.first) {
                ReportObject *object = r.findObject(name);
                if (!object)
                    continue;
                object->visible = shown;
                // Position and width go back to the recorded ones first, so a prepare with the
                // summary does not inherit the column widths of an earlier one without it.
                design->place(r, name, 0, 0);
                object->width = widths.value(name);
                if (shown && !summary) {
                    object->left = columns.value(cells.second).left();
                    object->width = columns.value(cells.second).width();
                }
                // Hidden cells are left out, or the captions would keep clear of a total that does
                // not print.
                if (shown)
                    leftmost = qMin(leftmost, object->left);
            }
        }
        if (leftmost < 1e9) {
            for (const char *label : {"lblRazem", "lblPrzeliczenie"}) {
                if (ReportObject *object = r.findObject(QLatin1String(label))) {
                    design->place(r, object->name, 0, 0);
                    // The caption ends where the first shown total begins: with that total at 500
                    // and a caption width of 80 it starts at 420. The call above matters only for
                    // the top, as the left edge is replaced here.
                    object->left = leftmost - object->width;
                }
            }
        }
        const bool inPln = r.isVariableTrue(QStringLiteral("bWalutowaPLN"));
        const QString currencyText = r.variableText(QStringLiteral("sWaluta"));
        // The caption that also names the currency is longer and gets the smaller type; both sizes
        // are set, so the choice can change between prepares.
        if (ReportObject *label = r.findObject(QStringLiteral("lblRazem")))
            label->fontSize = inPln ? 7 : 8;
        r.setVariable(QStringLiteral("sRazem"),
                      inPln ? QStringLiteral("Razem (%1)").arg(currencyText)
                            : QStringLiteral("Razem"));

        // The amount to pay: net for reverse charge, in PLN when converted.
        const bool net = procedure == 7;
        // Builds the variable's name from two choices: procedure 7 converted to PLN reads sNettoP,
        // while an ordinary invoice in its own currency reads sBrutto.
        const QString amount = QLatin1String(net ? "sNetto" : "sBrutto")
                + QLatin1String(inPln ? "P" : "");
        r.setVariable(QStringLiteral("sKwotaDoZaplaty"),
                      formatReportNumber(r.variable(amount).toDouble(),
                                         QStringLiteral("#,##0.00"))
                              + (inPln ? QStringLiteral(" zł")
                                       : QLatin1Char(' ') + currencyText));
        // Has to be set before the rows of the payment block are counted below, because that count
        // tests this variable.
        r.setVariable(QStringLiteral("sSlownieDruk"),
                      r.variable(QLatin1String(inPln ? "sSlownieP" : "sSlownie")));

        // The payment block is as tall as its taller column.
        int leftRows = 0;
        for (const char *name : {"sSlownieDruk", "sKonto", "sKonto2"})
            leftRows += r.isVariableTrue(QLatin1String(name)) ? 1 : 0;
        // The balance takes a line only when its object is visible, so its visibility must be
        // settled before this point.
        const ReportObject *balance = r.findObject(QStringLiteral("mBalanceAmount"));
        leftRows += balance && balance->visible ? 1 : 0;
        int rightRows = 0;
        for (const char *name : {"bPozostalo", "sZamowienie", "sPodstawaZwolnienia"})
            rightRows += r.isVariableTrue(QLatin1String(name)) ? 1 : 0;
        const qreal remarksHeight = remarks == 1 ? 20 : remarks == 2 ? 60 : 0;
        if (ReportBand *payment = r.findBand(QStringLiteral("Platnosc"))) {
            // A left row takes 16 units and a right row 24. With three rows on the left, two on
            // the right and a remarks picture, the columns need 28 + 48 = 76 and 4 + 48 + 60 =
            // 112, so the band becomes 112 + 6 = 118. A new row in either column has to be added
            // to its count, or the band may come out too short for it.
            payment->height = qMax(28 + s_lineHeight * leftRows,
                                   4 + 1.5 * s_lineHeight * rightRows + remarksHeight)
                    + 6;
        }
    });
    report.setBeforeBandHook([](Report &r, ReportBand &band, int row) {
        if (band.name == QLatin1String("Pozycje")) {
            setRateVariable(r, "sStawka", "pozycje", row);
        } else if (band.name == QLatin1String("DataStawkiVat")) {
            setRateVariable(r, "sStawkaVat", "stawkiVAT", row);
            // The caption belongs to the first rate row alone. It is shown again at row 0, so
            // hiding it on later rows does not carry over to the next prepare.
            setVisible(r, "lblWTym", row == 0);
        }
    });
}

// Template 15 "Paragon".
static void installParagon(Report &report)
{
    // Nothing is moved here, so no positions are recorded; the rates and the summary caption
    // follow the same per-row rules as on the invoice.
    report.setStartHook([](Report &r) { alignNameCell(r); });
    report.setBeforeBandHook([](Report &r, ReportBand &band, int row) {
        if (band.name == QLatin1String("Pozycje")) {
            setRateVariable(r, "sStawka", "pozycje", row);
        } else if (band.name == QLatin1String("DataStawkiVat")) {
            setRateVariable(r, "sStawkaVat", "stawkiVAT", row);
            setVisible(r, "lblWTym", row == 0);
        }
    });
}

// Templates 2 "FakturaK" and 17 "RachunekK": the heading line, the remarks
// as text or picture, and (invoices) the rate of each difference row and the
// net values of a reverse-charge correction.
static void installCorrection(Report &report, bool invoice)
{
    // The title, number and heading line are not listed, because this hook neither drops nor
    // mirrors them. Template 3 shifts them sideways in its own hook, which runs after this one.
    const QStringList dateRows = {
        QStringLiteral("lblDataWyst"), QStringLiteral("mDataWyst"),
        QStringLiteral("lblDataDost"), QStringLiteral("mDataDost"),
        QStringLiteral("lblForma"), QStringLiteral("mForma"),
        QStringLiteral("lblKorygowana"), QStringLiteral("mKorygowana"),
        QStringLiteral("lblZDnia"), QStringLiteral("mZDnia"),
        QStringLiteral("lblPodtypFaktury")};
    auto design = std::make_shared<DesignPositions>(report, dateRows);
    const ReportBand *title = report.findBand(QStringLiteral("Tytul"));
    const qreal titleHeight = title ? title->height : 0;
    report.setStartHook([design, dateRows, titleHeight, invoice](Report &r) {
        const QString heading = setHeadingLine(r);
        // The drop depends on the template: 14 on invoice corrections and 16 on bill corrections.
        // The title band below grows by the same amount, which keeps the lowered rows inside it.
        const qreal down = heading.isEmpty() ? 0 : (invoice ? 14 : 16);
        for (const QString &name : dateRows)
            design->place(r, name, 0, down);
        if (ReportBand *band = r.findBand(QStringLiteral("Tytul")))
            band->height = titleHeight + down;
        const int remarks = r.variable(QStringLiteral("iUwagi")).toInt();
        setVisible(r, "mUwagi", remarks == 1);
        setVisible(r, "picUwagi", remarks == 2);
        // Only the bill template changes its wording, and only when the flag asks for a bill;
        // otherwise the captions stay as they are.
        if (!invoice && r.isVariableTrue(QStringLiteral("bNapisFaktura"))) {
            if (ReportObject *caption = r.findObject(QStringLiteral("lblTytul")))
                caption->text = QStringLiteral("Rachunek korygujący");
            if (ReportObject *corrected = r.findObject(QStringLiteral("lblKorygowana")))
                corrected->text = QStringLiteral("Rachunek korygowany nr ");
        }
        // Procedure 7 is the reverse charge, where the amount to pay is the net one, so the values
        // before and after the correction point to the net variables.
        if (invoice && r.variable(QStringLiteral("iTypFaktury")).toInt() == 7) {
            if (ReportObject *before = r.findObject(QStringLiteral("mWartPrzed")))
                before->text = QStringLiteral("[<sKNetto>] [ <sWaluta>]");
            if (ReportObject *after = r.findObject(QStringLiteral("mWartPo")))
                after->text = QStringLiteral("[<sNetto>] [ <sWaluta>]");
        }
    });
    // Bill corrections get no before-band hook, so sStawkaVat is not filled for them.
    if (invoice) {
        report.setBeforeBandHook([](Report &r, ReportBand &band, int row) {
            if (band.name == QLatin1String("DataStawkiVat"))
                setRateVariable(r, "sStawkaVat", "stawkiVAT", row);
        });
    }
}

// Call once for each loaded report, before it prepares, since the installers take the present
// layout as the design. An index without an installer of its own still gets the margin step if
// takesMarginVariable allows it.
void installTemplateHooks(int index, Report &report)
{
    if (index == 0)
        installFaktura(report);
    else if (index == 2)
        installCorrection(report, true);
    else if (index == 3) {
        // The order matters: the second installer picks up the start hook that the first one has
        // just set and calls it from its own.
        installCorrection(report, true);
        installRrCorrectionHooks(report);
    } else if (index == 5)
        installRrInvoiceHooks(report);
    else if (index == 17)
        installCorrection(report, false);
    else if (index == 15)
        installParagon(report);
    else if (index == 16)
        installRachunek(report);
    else if (index == 31)
        installZlecenieHooks(report);
    else if (index == 9)
        installInvoiceGbHooks(report);
    else if (index == 10)
        installInvoiceIeHooks(report);
    else if (index == 18)
        installRechnungHooks(report);
    else if (index == 1)
        installFakturaEHooks(report);
    else if (index == 4)
        installFakturaKuHooks(report);
    else if (index == 6)
        installFakturaUHooks(report);
    // Called for each index, but acts on 12, 22, 25 and 30 alone. None of these takes the margin
    // variable, so their start hooks stay unwrapped.
    installSummaryHooks(index, report);
    if (!takesMarginVariable(index))
        return;
    // Read after all the installers, so it holds the finished chain: for template 3 that is the
    // mirroring hook with the correction hook inside it. It may be empty for a template without
    // hooks, hence the test before the call.
    Report::Hook templateStart = report.startHook();
    report.setStartHook([templateStart](Report &r) {
        // A report without the variable keeps the top margin stored in its template. The other
        // margins are not touched.
        if (r.hasVariable(QStringLiteral("Margin")))
            r.layout().page.topMargin = r.variable(QStringLiteral("Margin")).toDouble()
                    * s_unitsPerMm;
        if (templateStart)
            templateStart(r);
    });
}
