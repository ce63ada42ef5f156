#pragma once

#include <issuing/controller/positionscolumns.h>
#include <registers/registermodel.h>
#include <registers/ui/registergrid.h>

#include <QComboBox>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <functional>

// What the user reads of a window's values, measured with the fonts the widgets draw
// with: a value is whole when its text fits its cell or field and the style would not
// elide it.

// The room a line edit has for its text.
inline int lineEditTextRoom(QLineEdit *edit)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->hasFrame()
        ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
        : 0;
    const QRect contents =
            edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    const QMargins margins = edit->textMargins();
    // QLineEdit keeps two pixels free on either side of its text.
    return contents.width() - margins.left() - margins.right() - 4;
}

// The room a combo has for the text of its chosen item.
inline int comboTextRoom(QComboBox *combo)
{
    if (combo->isEditable())
        return lineEditTextRoom(combo->lineEdit());
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.rect = combo->rect();
    option.editable = false;
    option.frame = combo->hasFrame();
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                       QStyle::SC_ComboBoxEditField, combo);
    // The style draws the text a few pixels inside its field.
    return field.width() - 4;
}

// The text widths of a grid's cells keep the style's margins on either side.
inline int cellMargins(const QTableView *grid)
{
    return 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
}

// Whether a cell's text is a number, an amount or a date, by what it holds: a single word
// with a digit in it ("12345/12/2026/SKLEP-WAWA", "2026-12-16", "123-456-32-18") or digits
// in groups with a decimal comma ("9 999 999 999,99"). Cut, each reads as another value;
// a name of several words ("Linia produkcyjna 2") may be cut with an ellipsis.
inline bool readsAsNumber(const QString &text)
{
    static const QRegularExpression word(QStringLiteral("^\\S*\\d\\S*$"));
    static const QRegularExpression amount(QStringLiteral("^-?\\d{1,3}( \\d{3})*(,\\d+)?$"));
    const QString value = text.trimmed();
    return !value.isEmpty() && (word.match(value).hasMatch() || amount.match(value).hasMatch());
}

// A value shown on several lines in a narrow cell, as it may be broken: between words and
// after the "/" of a document number only, as many pieces on a line as fit. A number, an
// amount ("9 999 999 999,99": its blanks stand between digits) or a date is one piece:
// broken inside, it reads as two values.
inline QStringList brokenValue(const QString &text, const QFontMetricsF &metrics, qreal width)
{
    static const QRegularExpression date(QStringLiteral(
            "^\\s*(\\d{4}[-./]\\d{1,2}[-./]\\d{1,2}|\\d{1,2}[-./]\\d{1,2}[-./]\\d{4})\\s*$"));
    static const QRegularExpression piece(QStringLiteral("(?:[^/ ]|(?<=\\d) (?=\\d))*[/ ]*"));
    if (date.match(text).hasMatch())
        return {text.trimmed()};
    QStringList lines;
    QString line;
    auto it = piece.globalMatch(text);
    while (it.hasNext()) {
        const QString next = it.next().captured(0);
        if (next.isEmpty())
            continue;
        if (!line.isEmpty() && metrics.horizontalAdvance((line + next).trimmed()) > width) {
            lines << line.trimmed();
            line.clear();
        }
        line += next;
    }
    if (!line.isEmpty())
        lines << line.trimmed();
    return lines;
}

// The cell's text as "grid row field "text" needs n px, has m" when it is cut.
inline QString cutCell(const QTableView *grid, int row, int column, const QString &field)
{
    const QString text = grid->model()->index(row, column).data().toString();
    const int room = grid->columnWidth(column) - cellMargins(grid);
    const QFontMetrics metrics(grid->font());
    // Whole as drawn, too: the style elides a text a fraction of a pixel too wide.
    if (metrics.horizontalAdvance(text) <= room
        && metrics.elidedText(text, Qt::ElideRight, room) == text)
        return {};
    // A grid that wraps its values shows a value too wide for its column on further
    // lines, broken after its separators: whole when every line fits and the row holds
    // them all.
    if (grid->wordWrap()) {
        const QFontMetricsF fractions(grid->font());
        const QStringList lines = brokenValue(text, fractions, room);
        qreal widest = 0;
        for (const QString &line : lines)
            widest = std::max(widest, fractions.horizontalAdvance(line));
        if (widest <= room && lines.size() * fractions.height() <= grid->rowHeight(row))
            return {};
    }
    return QStringLiteral("%1 row %2 %3 \"%4\" needs %5 px, has %6")
            .arg(grid->objectName())
            .arg(row)
            .arg(field, text)
            .arg(metrics.horizontalAdvance(text))
            .arg(room);
}

// The shown titles of a register grid cut on as many lines as its header has, and the
// number, date and amount cells on screen whose text is cut.
inline QStringList cutRegisterValues(RegisterGrid *grid)
{
    QStringList cut;
    const RegisterModel *model = grid->registerModel();
    const int margins = cellMargins(grid);
    QHeaderView *header = grid->horizontalHeader();
    const QFontMetrics titleMetrics(header->font());
    for (int column = 0; column < model->columnCount(); ++column) {
        const QString title = model->headerData(column, Qt::Horizontal).toString();
        if (grid->isColumnHidden(column) || title.trimmed().isEmpty())
            continue;
        const QRect lines = titleMetrics.boundingRect(
                QRect(0, 0, header->sectionSize(column) - margins, 1000), Qt::TextWordWrap,
                title.trimmed());
        if (lines.width() > header->sectionSize(column) - margins
            || lines.height() > header->height())
            cut << QStringLiteral("%1 title \"%2\" needs %3 x %4 px, has %5 x %6")
                           .arg(grid->objectName(), title)
                           .arg(lines.width())
                           .arg(lines.height())
                           .arg(header->sectionSize(column) - margins)
                           .arg(header->height());
    }
    const int last = grid->rowAt(grid->viewport()->height() - 1);
    for (int row = 0; row < model->rowCount() && (last < 0 || row <= last); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const RegisterColumn &shown = model->columns().at(column);
            if (grid->isColumnHidden(column)
                || !readsAsNumber(model->index(row, column).data().toString()))
                continue;
            const QString clip = cutCell(grid, row, column, shown.field);
            if (!clip.isEmpty())
                cut << clip;
        }
    }
    return cut;
}

// The same for every shown register grid of the window.
inline QStringList cutRegisterValues(QWidget *window)
{
    QStringList cut;
    for (RegisterGrid *grid : window->findChildren<RegisterGrid *>()) {
        if (grid->isVisible())
            cut << cutRegisterValues(grid);
    }
    return cut;
}

// The line numbers, quantities and amounts of the issuing tab's lines grid that are cut.
inline QStringList cutLineValues(QTableView *grid)
{
    QStringList cut;
    const QVector<PositionColumn> &columns = positionColumns();
    for (int column = 0; column < columns.size(); ++column) {
        if (grid->isColumnHidden(column)
            || (!columns.at(column).numeric && columns.at(column).field != QLatin1String("LP")))
            continue;
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            const QString clip = cutCell(grid, row, column, columns.at(column).field);
            if (!clip.isEmpty())
                cut << clip;
        }
    }
    return cut;
}

// The part of a widget its window shows (a widget scrolled out of its page or hidden
// behind its window's edge shows nothing).
inline QRect shownArea(QWidget *widget)
{
    return widget->isVisible() ? widget->visibleRegion().boundingRect() : QRect();
}

// The number, date and amount cells of a grid that the user cannot read whole in the
// grid's visible area, as "grid row n "text" …": the cell must lie inside the viewport (a
// value reaching past its edge is cut there, whatever its column's width), and its text
// fit the cell on one line or, where the grid wraps its values, on as many lines as the
// cell's height holds.
// A register names its value columns in its catalogue (`isValue`); another grid's values
// are known by what they read as.
inline QStringList valuesCutByView(QTableView *grid,
                                   const std::function<bool(int column)> &isValue = {})
{
    QStringList cut;
    const QRect shown = grid->viewport()->rect();
    const int margins = cellMargins(grid);
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
        if (grid->isRowHidden(row))
            continue;
        for (int column = 0; column < grid->model()->columnCount(); ++column) {
            const QModelIndex index = grid->model()->index(row, column);
            const QString text = index.data().toString();
            if (grid->isColumnHidden(column) || text.trimmed().isEmpty()
                || (isValue ? !isValue(column) : !readsAsNumber(text)))
                continue;
            const QRect cell = grid->visualRect(index);
            // Rows below the grid's bottom are scrolled to, not cut.
            if (cell.top() >= grid->viewport()->height())
                break;
            const QVariant font = index.data(Qt::FontRole);
            const QFontMetricsF metrics(font.isValid() ? font.value<QFont>() : grid->font());
            const qreal room = cell.width() - margins;
            const QStringList lines = metrics.horizontalAdvance(text) <= room || !grid->wordWrap()
                    ? QStringList{text}
                    : brokenValue(text, metrics, room);
            qreal widest = 0;
            for (const QString &line : lines)
                widest = std::max(widest, metrics.horizontalAdvance(line));
            const bool fits = widest <= room && lines.size() * metrics.height() <= cell.height();
            const bool inSight = shown.left() <= cell.left() && cell.right() <= shown.right();
            if (!fits || !inSight)
                cut << QStringLiteral("%1 row %2 \"%3\" needs %4 px on %5 line(s), has %6 x %7 "
                                      "at %8..%9 of the viewport's %10..%11")
                               .arg(grid->objectName())
                               .arg(row)
                               .arg(text)
                               .arg(std::ceil(widest))
                               .arg(lines.size())
                               .arg(room)
                               .arg(cell.height())
                               .arg(cell.left())
                               .arg(cell.right())
                               .arg(shown.left())
                               .arg(shown.right());
        }
    }
    return cut;
}

// A field whose text the user cannot read whole, as "name "text" needs n px, has m": the
// text must fit the field's contents inside its frame, less its text margins and the two
// pixels the field keeps on either side.
inline QString valueCutByField(QLineEdit *field)
{
    // The field's contents inside its frame, as the style lays them out.
    QStyleOptionFrame option;
    option.initFrom(field);
    option.rect = field->contentsRect();
    option.lineWidth = field->hasFrame()
        ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field)
        : 0;
    const QMargins margins = field->textMargins();
    const QRect room = field->style()
            ->subElementRect(QStyle::SE_LineEditContents, &option, field)
            .adjusted(margins.left() + 2, 0, -margins.right() - 2, 0);
    const int needed = int(std::ceil(QFontMetricsF(field->font()).horizontalAdvance(field->text())));
    if (needed <= room.width())
        return {};
    return QStringLiteral("%1 \"%2\" needs %3 px, has %4")
            .arg(field->objectName(), field->text())
            .arg(needed)
            .arg(room.width());
}

// The numbers, dates and amounts of a register (the columns its catalogue keeps whole)
// that the user cannot read whole in the grid's visible area.
inline QStringList registerValuesCutByView(RegisterGrid *grid)
{
    const RegisterModel *model = grid->registerModel();
    return valuesCutByView(grid, [model](int column) {
        const RegisterColumn &shown = model->columns().at(column);
        return !shown.isNoteColumn() && shown.kind != RegisterColumn::Kind::Text;
    });
}
