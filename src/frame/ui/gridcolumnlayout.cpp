/*
 * Writes a table's column order, widths and visibility as text and puts them back. toText() walks
 * the columns in display order; apply() parses all lines into Column records and touches the grid
 * only after the last one has passed. Both sides identify a column through fieldOf(), so a layout
 * still fits when the model's columns have changed places. save() and load() add the file around
 * them.
 */
#include "gridcolumnlayout.h"

#include <frame/filehelpers.h>

#include <QAbstractItemModel>
#include <QFile>
#include <QHeaderView>
#include <QStringList>
#include <QTableView>

namespace {

// apply() demands this as the first line, so changing it makes existing layout files unreadable.
const QString header = QStringLiteral("KortumColumns 1");

QString fieldOf(const QAbstractItemModel *model, int section)
{
    const QString field = model->headerData(section, Qt::Horizontal, Qt::UserRole).toString();
    return field.isEmpty() ? model->headerData(section, Qt::Horizontal).toString() : field;
}

QString clean(QString text)
{
    // Tab and line feed separate the format's parts and lines. A caption with a tab would give
    // five parts, which apply() refuses.
    return text.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'),
                                                                      QLatin1Char(' '));
}

struct Column
{
    // The model's column number, which stays the same when the user drags the column elsewhere.
    int section;
    int width;
    bool visible;
};

} // namespace

QString GridColumnLayout::toText(const QTableView *grid)
{
    const QHeaderView *head = grid->horizontalHeader();
    const QAbstractItemModel *model = grid->model();
    QString text = header + QLatin1Char('\n');
    for (int visual = 0; visual < head->count(); ++visual) {
        // Turns the display position into the model's column number.
        const int section = head->logicalIndex(visual);
        const int width = head->isSectionHidden(section) ? grid->columnWidth(section)
                                                         : head->sectionSize(section);
        text += clean(fieldOf(model, section)) + QLatin1Char('\t')
                + clean(model->headerData(section, Qt::Horizontal).toString())
                + QLatin1Char('\t') + QString::number(width) + QLatin1Char('\t')
                + (head->isSectionHidden(section) ? QLatin1Char('0') : QLatin1Char('1'))
                + QLatin1Char('\n');
    }
    return text;
}

bool GridColumnLayout::apply(QTableView *grid, const QString &text, QString *error)
{
    const QAbstractItemModel *model = grid->model();
    QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // takeFirst() also removes the header, leaving column lines only. On refusal *error is written
    // without a test, so it must not be null.
    if (lines.isEmpty() || lines.takeFirst().trimmed() != header) {
        *error = QStringLiteral("not a column layout");
        return false;
    }
    QList<Column> columns;
    QList<int> seen;
    for (const QString &line : lines) {
        const QStringList parts = line.split(QLatin1Char('\t'));
        bool widthOk = false;
        // The width is read only when there are four parts, as at(2) may not exist otherwise.
        // "name<TAB>Name<TAB>120<TAB>1" passes with width 120, visible; widths outside 0 to 10000
        // are refused.
        const int width = parts.size() == 4 ? parts.at(2).toInt(&widthOk) : 0;
        if (parts.size() != 4 || !widthOk || width < 0 || width > 10000
            || (parts.at(3) != QLatin1String("0") && parts.at(3) != QLatin1String("1"))) {
            *error = QStringLiteral("damaged line: ") + line;
            return false;
        }
        int section = -1;
        for (int candidate = 0; candidate < model->columnCount(); ++candidate) {
            if (fieldOf(model, candidate).compare(parts.at(0), Qt::CaseInsensitive) == 0)
                section = candidate;
        }
        // A column the grid no longer has is passed over.
        if (section < 0 || seen.contains(section))
            continue;
        // The first line for a column counts and later duplicates are skipped. The list also tells
        // the last loop which columns to hide.
        seen << section;
        columns << Column{section, width, parts.at(3) == QLatin1String("1")};
    }
    QHeaderView *head = grid->horizontalHeader();
    for (int position = 0; position < columns.size(); ++position) {
        const Column &column = columns.at(position);
        // Each move shifts other columns, so the present position is looked up anew every round;
        // those left of position are already settled. With A B C and a layout C, A: C moves from 2
        // to 0, giving C A B, and A is then already at 1.
        head->moveSection(head->visualIndex(column.section), position);
        // Qt reports size 0 for a hidden section, so 0 leaves the column's size as it is.
        if (column.width > 0)
            head->resizeSection(column.section, column.width);
        head->setSectionHidden(column.section, !column.visible);
    }
    // A text with nothing but the header line is valid and hides every column.
    for (int section = 0; section < model->columnCount(); ++section) {
        if (!seen.contains(section))
            head->setSectionHidden(section, true);
    }
    return true;
}

bool GridColumnLayout::save(const QTableView *grid, const QString &path)
{
    return writeTextFile(path, toText(grid));
}

bool GridColumnLayout::load(QTableView *grid, const QString &path, QString *error)
{
    QFile file(path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    return apply(grid, QString::fromUtf8(file.readAll()), error);
}
