#include "amountcolumns.h"

#include "report.h"
#include "reportbuilder.h"
#include "reportformat.h"
#include "printfontmetrics.h"
#include "textfit.h"

#include <QRegularExpression>

#include <algorithm>

// The narrowest the elastic (name) column becomes when amount columns take room from it.
static constexpr qreal s_smallestElasticWidth = 60;

// The widest word of a text, a word with a slash counted from the slash on
// ("Miara/" and "Einheit").
static qreal widestWord(const QString &text, const QFont &font)
{
    static const QRegularExpression breaks(QStringLiteral("\\s+|(?<=/)"));
    const PrintFontMetrics metrics(font);
    qreal widest = 0;
    for (const QString &word : text.split(breaks, Qt::SkipEmptyParts))
        widest = qMax(widest, metrics.horizontalAdvance(word));
    return widest;
}

AmountColumns::AmountColumns(ReportBuilder &builder)
    : m_builder(builder)
{
}

// A column narrower than its amounts, its page sums or a word of its
// captions need takes the room from the elastic (name) column and then from
// the other wide columns of words (the address and description of the tax
// book), which keep a readable width and take more lines. What is printed
// comes first, shared fairly: every amount column gets the room for its
// amounts at the smallest size, then each the same share of what it lacks
// for the readable size, so that no column is left smaller than the others.
// Then come the words of the captions and last the widest amount the column
// is laid out for, from the elastic column alone. A column never gets
// narrower than designed.
void AmountColumns::widenColumns(const QStringList &members, const QString &elasticName,
                                 qreal hidden)
{
    measure();
    auto &columns = m_builder.m_columns;
    ReportBuilder::Column &elastic = columns[elasticName];
    // A column of words keeps a readable width, and room for the longest word
    // of its captions at the smallest size.
    const auto least = [this](const QString &name) {
        return qMax(s_smallestElasticWidth, m_captionLeast.value(name));
    };
    QStringList donors;
    for (const QString &name : members) {
        if (name != elasticName && columns[name].visible && !m_amountWidths.contains(name)
            && columns[name].width > least(name))
            donors << name;
    }
    QStringList amounts;
    for (const QString &name : members) {
        if (name != elasticName && columns[name].visible && !donors.contains(name))
            amounts << name;
    }
    const auto elasticRoom = [&] {
        return qMax<qreal>(0, elastic.width + hidden - least(elasticName));
    };
    const auto room = [&] {
        qreal all = elasticRoom();
        for (const QString &donor : donors)
            all += qMax<qreal>(0, columns[donor].width - least(donor));
        return all;
    };
    // Takes up to `wanted` from the elastic column, then from the other columns
    // of words when `printed`; answers what it took.
    const auto take = [&](qreal wanted, bool printed) {
        qreal taken = qMin(wanted, elasticRoom());
        elastic.width -= taken;
        for (const QString &donor : donors) {
            if (!printed || taken >= wanted - 0.001)
                break;
            ReportBuilder::Column &other = columns[donor];
            const qreal more = qMin(wanted - taken, qMax<qreal>(0, other.width - least(donor)));
            other.width -= more;
            taken += more;
        }
        return taken;
    };
    // Each column's lack of `needs`, given in the same share of the room.
    const auto share = [&](const QHash<QString, qreal> &needs) {
        qreal lack = 0;
        for (const QString &name : amounts)
            lack += qMax<qreal>(0, needs.value(name) - columns[name].width);
        if (lack <= 0.001)
            return qreal(0);
        const qreal part = qMin<qreal>(1, room() / lack);
        for (const QString &name : amounts) {
            const qreal wanted = qMax<qreal>(0, needs.value(name) - columns[name].width) * part;
            columns[name].width += take(wanted, true);
        }
        return lack * (1 - part);
    };
    m_lacking = qMax(m_lacking, share(m_smallestNeeds));
    share(m_amountNeeds);
    const auto give = [&](const QString &name, qreal needed) {
        ReportBuilder::Column &column = columns[name];
        if (column.visible && name != elasticName && needed > column.width)
            column.width += take(needed - column.width, false);
    };
    for (const QString &name : members) {
        const ReportObject *object = m_builder.m_template.findObject(name);
        qreal needed = m_captionNeeds.value(name);
        if (object->wordWrap && columns[name].visible)
            needed = qMax(needed, captionWordWidth(*object));
        give(name, needed);
    }
    for (const QString &name : members)
        give(name, m_amountWidths.value(name));
}

// The widest text an object prints over the rows of its dataset; the row the
// layout stands on is kept.
qreal AmountColumns::widestValue(const ReportObject &object, const QString &dataset,
                                 const PrintFontMetrics &metrics)
{
    const ReportDataset *data = m_builder.m_report.dataset(dataset);
    const QString key = dataset.toLower();
    const bool hadRow = m_builder.m_currentRow.contains(key);
    const int savedRow = m_builder.m_currentRow.value(key);
    qreal widest = 0;
    for (int row = 0; data && row < data->rowCount(); ++row) {
        m_builder.m_currentRow[key] = row;
        widest = qMax(widest, metrics.horizontalAdvance(m_builder.substitute(object)));
    }
    if (hadRow)
        m_builder.m_currentRow[key] = savedRow;
    else
        m_builder.m_currentRow.remove(key);
    return widest;
}

// Every amount cell of a data band that sits under a column caption asks its
// column for room: 9 999 999,99 at the cell's own size, and each of its
// values at the readable size.
void AmountColumns::measure()
{
    if (m_amountWidthsMeasured)
        return;
    m_amountWidthsMeasured = true;
    for (const ReportBand &band : m_builder.m_template.bands) {
        if (band.kind != ReportBandKind::MasterData)
            continue;
        const ReportDataset *data =
                band.dataset.isEmpty() ? nullptr : m_builder.m_report.dataset(band.dataset);
        for (const ReportObject &object : band.objects) {
            if (object.kind != ReportObjectKind::Text || object.follows.isEmpty()
                || object.wordWrap || !TextFit::isAmountFormat(object.format))
                continue;
            const QFont font = m_builder.objectFont(object);
            qreal needed = PrintFontMetrics(font)
                                   .horizontalAdvance(TextFit::widestAmount());
            qreal printed = 0;
            qreal smallest = 0;
            if (data) {
                QFont readable = font;
                readable.setPointSizeF(qMin(TextFit::readableSize, font.pointSizeF()));
                printed = widestValue(object, band.dataset,
                                      PrintFontMetrics(readable));
                needed = qMax(needed, printed);
                // Unhinted text narrows with its size: measured once, at the readable one.
                smallest = printed * qMin(TextFit::smallestSize, font.pointSizeF())
                        / readable.pointSizeF();
            }
            // The frame's rule and a hair for the printer's metrics.
            needed += 2 * object.gapX + 2;
            qreal &width = m_amountWidths[object.follows];
            width = qMax(width, needed);
            if (data) {
                qreal &need = m_amountNeeds[object.follows];
                need = qMax(need, printed + 2 * object.gapX + 2);
                qreal &least = m_smallestNeeds[object.follows];
                least = qMax(least, smallest + 2 * object.gapX + 2);
            }
        }
    }
    // A wrapping caption of a column (the column's own or one following it) asks
    // for its widest word.
    for (const ReportBand &band : m_builder.m_template.bands) {
        if (band.kind != ReportBandKind::DataHeader && band.kind != ReportBandKind::PageHeader)
            continue;
        for (const ReportObject &object : band.objects) {
            if (object.kind != ReportObjectKind::Text || !object.wordWrap
                || object.follows.isEmpty() || !m_builder.isShown(object))
                continue;
            qreal &need = m_captionNeeds[object.follows];
            need = qMax(need, captionWordWidth(object));
        }
        // A column's own caption and those under it, at the smallest size: the
        // least a column of words gives its room down to.
        for (const ReportObject &object : band.objects) {
            const QString column = object.follows.isEmpty() ? object.name : object.follows;
            bool member = false;
            for (const ReportColumnSet &set : m_builder.m_template.columnSets)
                member = member || set.columns.contains(column);
            if (object.kind != ReportObjectKind::Text || !member || !m_builder.isShown(object))
                continue;
            QFont font = m_builder.objectFont(object);
            font.setPointSizeF(qMin(TextFit::smallestSize, font.pointSizeF()));
            qreal &least = m_captionLeast[column];
            least = qMax(least, widestWord(m_builder.substitute(object), font) + 2 * object.gapX + 2);
        }
    }
    // A page sum under a column is at most the sum of the column's values, whatever
    // their signs (with a minus when there are negative ones): the column makes
    // room for that at the readable size.
    for (const ReportBand &band : m_builder.m_template.bands) {
        for (const ReportObject &object : band.objects) {
            if (object.kind != ReportObjectKind::Text || object.follows.isEmpty()
                || object.sumScope == ReportSumScope::None || object.wordWrap
                || !TextFit::isAmountFormat(object.format))
                continue;
            const ReportDataset *data = m_builder.m_report.dataset(object.sumDataset);
            if (!data)
                continue;
            double total = 0;
            bool negative = false;
            for (int row = 0; row < data->rowCount(); ++row) {
                if (!object.sumIf.isEmpty() && data->value(row, object.sumIf).toDouble() == 0)
                    continue;
                const double value = data->value(row, object.sumField).toDouble();
                total += qAbs(value);
                negative = negative || value < 0;
            }
            const QFont font = m_builder.objectFont(object);
            const QString sum = formatReportNumber(negative ? -total : total, object.format);
            const QString text = QString(object.text).replace(QLatin1String("[Sum#]"), sum);
            // A blank's width more: sums stand side by side without rules between.
            const auto neededAt = [&](qreal size) {
                QFont sized = font;
                sized.setPointSizeF(qMin(size, font.pointSizeF()));
                return PrintFontMetrics(sized).horizontalAdvance(QLatin1Char(' ') + text)
                        + 2 * object.gapX + 2;
            };
            const qreal needed = neededAt(TextFit::readableSize);
            for (QHash<QString, qreal> *widths : {&m_amountNeeds, &m_amountWidths}) {
                qreal &width = (*widths)[object.follows];
                width = qMax(width, needed);
            }
            qreal &least = m_smallestNeeds[object.follows];
            least = qMax(least, neededAt(TextFit::smallestSize));
        }
    }
}

// Amounts outside the item columns (a summary block, totals, converted
// amounts) stand in blocks of cells edge to edge, usually at the page's right.
// A column of such cells narrower than its amounts widens to the left: the
// cells left of it in the block (their captions included) move left into the
// free room beside the block, which ends at the page's margin or at the next
// object of the same rows that is not part of the block.
void AmountColumns::widenBlocks()
{
    if (m_blocksWidened)
        return;
    m_blocksWidened = true;
    auto isColumnCell = [this](const ReportObject &object) {
        const QString column = !object.follows.isEmpty() ? object.follows : object.name;
        return m_builder.m_columns.contains(column);
    };
    auto geometry = [this](const ReportObject &object) {
        const auto it = m_widened.constFind(&object);
        return it != m_widened.cend() ? QRectF(it->first, object.top, it->second, object.height)
                                      : QRectF(object.left, object.top, object.width,
                                               object.height);
    };
    auto shownNow = [this](const ReportObject &object) {
        return object.visible && m_builder.passes(object.visibleIf);
    };
    // The amount cells with the width their widest value needs at their own size.
    std::vector<std::pair<const ReportObject *, qreal>> amounts;
    for (const ReportBand &band : m_builder.m_template.bands) {
        if (band.kind == ReportBandKind::PageHeader || band.kind == ReportBandKind::PageFooter)
            continue;
        const ReportDataset *data = band.kind == ReportBandKind::MasterData
                        && !band.dataset.isEmpty()
                ? m_builder.m_report.dataset(band.dataset) : nullptr;
        for (const ReportObject &object : band.objects) {
            if (object.kind != ReportObjectKind::Text || object.wordWrap
                || object.sumScope != ReportSumScope::None
                || !TextFit::isAmountFormat(object.format)
                || !shownNow(object) || isColumnCell(object))
                continue;
            const PrintFontMetrics metrics(m_builder.objectFont(object));
            const qreal widest = data ? widestValue(object, band.dataset, metrics)
                                      : metrics.horizontalAdvance(m_builder.substitute(object));
            amounts.push_back({&object, widest + 2 * object.gapX + 2});
        }
        // A caption over a block breaks between words only: its widest word
        // asks for room at the readable size.
        if (band.kind != ReportBandKind::DataHeader)
            continue;
        for (const ReportObject &object : band.objects) {
            if (object.kind != ReportObjectKind::Text || TextFit::isAmountFormat(object.format)
                || !shownNow(object) || isColumnCell(object))
                continue;
            static const QRegularExpression digit(QStringLiteral("\\d"));
            const QString text = m_builder.substitute(object);
            if (text.contains(digit))
                continue;
            QFont font = m_builder.objectFont(object);
            font.setPointSizeF(qMin(TextFit::readableSize, font.pointSizeF()));
            amounts.push_back({&object, widestWord(text, font) + 2 * object.gapX + 2});
        }
    }
    // The right-hand columns of a block are widened before the ones left of
    // them, each with the room that is left.
    std::stable_sort(amounts.begin(), amounts.end(), [](const auto &a, const auto &b) {
        return a.first->left + a.first->width > b.first->left + b.first->width;
    });
    static constexpr qreal s_touching = 8;
    for (const auto &[cell, needed] : amounts) {
        const QRectF place = geometry(*cell);
        const qreal lack = needed - place.width();
        if (lack <= 0.5)
            continue;
        const qreal edge = place.left();
        // Each band with a cell of this column: the cells of its rows that touch
        // the column from the left, one after the other, and the room before them.
        struct Move
        {
            const ReportObject *object;
            bool widen;
        };
        std::vector<Move> moves;
        qreal room = 1e9;
        for (const ReportBand &band : m_builder.m_template.bands) {
            if (band.kind == ReportBandKind::PageHeader
                || band.kind == ReportBandKind::PageFooter)
                continue;
            std::vector<const ReportObject *> column;
            for (const ReportObject &object : band.objects) {
                const QRectF other = geometry(object);
                if (shownNow(object) && !isColumnCell(object)
                    && qAbs(other.left() - edge) < 0.5 && qAbs(other.right() - place.right()) < 0.5)
                    column.push_back(&object);
            }
            if (column.empty())
                continue;
            std::vector<const ReportObject *> left;
            for (const ReportObject &object : band.objects) {
                const QRectF other = geometry(object);
                bool sameRows = false;
                for (const ReportObject *member : column) {
                    sameRows = sameRows || (other.top() < member->top + member->height - 0.5
                                            && other.bottom() > member->top + 0.5);
                }
                // A data row's hook may show a cell in some rows only ("W tym" in
                // the first): it belongs to the block whatever the last row left.
                const bool inRows = shownNow(object) || band.kind == ReportBandKind::MasterData;
                if (sameRows && inRows && other.right() <= edge + 0.5)
                    left.push_back(&object);
            }
            std::stable_sort(left.begin(), left.end(), [&](const auto *a, const auto *b) {
                return geometry(*a).right() > geometry(*b).right();
            });
            qreal reach = edge;
            qreal bound = 0;
            for (const ReportObject *object : left) {
                const QRectF other = geometry(*object);
                if (other.right() < reach - s_touching || isColumnCell(*object)) {
                    bound = qMax(bound, other.right() + 4);
                    break;
                }
                moves.push_back({object, false});
                reach = qMin(reach, other.left());
            }
            room = qMin(room, reach - bound);
            for (const ReportObject *object : column)
                moves.push_back({object, true});
        }
        const qreal take = qMin(lack, qMax<qreal>(0, room));
        if (take <= 0.5)
            continue;
        for (const Move &move : moves) {
            const QRectF other = geometry(*move.object);
            m_widened[move.object] = {other.left() - take,
                                      other.width() + (move.widen ? take : 0)};
        }
    }
}

// The widest word of a wrapping column caption at its own size, with the
// frame's rule and a hair.
qreal AmountColumns::captionWordWidth(const ReportObject &caption) const
{
    const QString text = m_builder.substitute(caption);
    const QFont font = m_builder.objectFont(caption);
    CaptionWords &known = m_captionWords[&caption];
    if (known.text == text && known.font == font && !text.isNull())
        return known.width;
    const qreal widest = widestWord(text, font);
    known = {text, font, widest > 0 ? widest + 2 * caption.gapX + 2 : 0};
    return known.width;
}
