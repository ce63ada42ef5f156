#pragma once

#include <issuing/controller/positionscolumns.h>
#include <registers/registermodel.h>
#include <registers/ui/registergrid.h>

#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTableView>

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
