#include "positionsgrid.h"

#include <frame/ui/plaincelldelegate.h>
#include <issuing/controller/positionscolumns.h>
#include <issuing/controller/positionsmodel.h>

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPainter>
#include <QRegularExpression>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

bool isLeavingKey(const QKeyEvent *key)
{
    return (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
           && key->modifiers().testFlag(Qt::ControlModifier);
}

// The text an editor holds: its user property (a line's text, a combo's current text).
QString editorText(const QWidget *editor)
{
    const QMetaProperty text = editor->metaObject()->userProperty();
    return text.isValid() ? text.read(editor).toString() : QString();
}

const char *const openedTextProperty = "openedText";

// Every cell, its text drawn straight where it is plain: the current one is
// framed while the grid has the focus, and Ctrl+Tab (Shift+Ctrl+Tab) in an
// open editor takes the text and leaves the grid. An editor closed with the
// text it opened with stores nothing: the cell keeps its value to the last
// decimal, whatever the editor showed.
class CellDelegate : public PlainCellDelegate
{
public:
    explicit CellDelegate(PositionsGrid *grid)
        : PlainCellDelegate(grid)
        , m_grid(grid)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        PlainCellDelegate::paint(painter, option, index);
        if (!option.state.testFlag(QStyle::State_HasFocus))
            return;
        painter->save();
        QPen pen(option.palette.color(QPalette::Text), 2);
        pen.setJoinStyle(Qt::MiterJoin);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
        painter->restore();
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        PlainCellDelegate::setEditorData(editor, index);
        editor->setProperty(openedTextProperty, editorText(editor));
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override
    {
        const QVariant opened = editor->property(openedTextProperty);
        if (opened.isValid() && opened.toString() == editorText(editor))
            return;
        PlainCellDelegate::setModelData(editor, model, index);
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && isLeavingKey(static_cast<QKeyEvent *>(event))) {
            auto *editor = qobject_cast<QWidget *>(object);
            if (editor) {
                const bool next = static_cast<QKeyEvent *>(event)->key() == Qt::Key_Tab
                                  && !static_cast<QKeyEvent *>(event)->modifiers().testFlag(
                                          Qt::ShiftModifier);
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                m_grid->leaveGrid(next);
                return true;
            }
        }
        return PlainCellDelegate::eventFilter(object, event);
    }

private:
    PositionsGrid *m_grid;
};

// The VAT cell offers the pick list and takes a typed rate, which the lines then
// check. A key that opens the cell replaces its rate, as in every other cell: the
// combo's text starts selected. What is typed is what is taken (no completion:
// "2" would otherwise become "20").
class VatDelegate : public CellDelegate
{
public:
    using CellDelegate::CellDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &) const override
    {
        auto *editor = new QComboBox(parent);
        editor->setEditable(true);
        editor->setInsertPolicy(QComboBox::NoInsert);
        editor->setCompleter(nullptr);
        editor->addItems(rates);
        editor->lineEdit()->setMaxLength(5);
        return editor;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        CellDelegate::setEditorData(editor, index);
        if (QLineEdit *line = static_cast<QComboBox *>(editor)->lineEdit())
            line->selectAll();
    }

    QStringList rates = vatPickList();
};

} // namespace

PositionsGrid::PositionsGrid(IssuingTabController *controller, QWidget *parent)
    : QTableView(parent)
{
    setObjectName(QStringLiteral("DBGrid_Pozycje"));
    setToolTip(QStringLiteral("Kliknij prawym przyciskiem aby włączyć/wyłączyć widoczność kolumn\n"
                              "Ctrl+Tab przechodzi z tabeli do następnego pola"));
    setModel(new PositionsModel(controller, this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // Long titles wrap onto a second line instead of being cut.
    horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    horizontalHeader()->setFixedHeight(2 * fontMetrics().height() + 8);
    horizontalHeader()->setHighlightSections(false);
    setItemDelegate(new CellDelegate(this));
    setItemDelegateForColumn(positionColumnOf(QStringLiteral("VAT")), new VatDelegate(this));
    const QVector<PositionColumn> &columns = positionColumns();
    // A column is at least as wide as the longest word of its title.
    const QFontMetrics headerMetrics(horizontalHeader()->font());
    for (int i = 0; i < columns.size(); ++i) {
        int width = columns[i].width;
        for (const QString &word : columns[i].title.split(QLatin1Char(' ')))
            width = qMax(width, headerMetrics.horizontalAdvance(word) + 12);
        setColumnWidth(i, width);
    }
    // Only the rows that changed are measured, and of them only those in view: typing
    // a line costs the same in a bill of 800 lines as in one of 8.
    QAbstractItemModel *lines = model();
    const auto everyRow = [this] { widenToValues(0, std::numeric_limits<int>::max()); };
    connect(lines, &QAbstractItemModel::modelReset, this, everyRow);
    connect(lines, &QAbstractItemModel::rowsRemoved, this, everyRow);
    connect(lines, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                widenToValues(topLeft.row(), bottomRight.row());
            });
    connect(lines, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { widenToValues(first, last); });
    // A column shown again from the column menu.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int, int oldSize, int newSize) {
                if (oldSize == 0 && newSize > 0)
                    QMetaObject::invokeMethod(this, &PositionsGrid::widenShownRows,
                                              Qt::QueuedConnection);
            });
}

void PositionsGrid::showEvent(QShowEvent *event)
{
    QTableView::showEvent(event);
    // A stored layout may have come with narrower widths.
    widenShownRows();
}

void PositionsGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    // A taller grid shows more rows.
    widenShownRows();
}

void PositionsGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // The rows scrolled into view, before they are painted.
    if (dy != 0)
        widenShownRows();
}

void PositionsGrid::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        m_textWidths.clear();
        widenShownRows();
    }
}

void PositionsGrid::widenShownRows()
{
    widenToValues(0, std::numeric_limits<int>::max());
}

qreal PositionsGrid::textWidth(const QString &text)
{
    auto known = m_textWidths.constFind(text);
    if (known != m_textWidths.constEnd())
        return *known;
    const qreal width = QFontMetricsF(font()).horizontalAdvance(text);
    m_textWidths.insert(text, width);
    return width;
}

void PositionsGrid::widenToValues(int first, int last)
{
    // A grid out of sight is measured when it is shown.
    if (!isVisible() || !model())
        return;
    const int rows = model()->rowCount();
    if (rows == 0)
        return;
    // The rows in view; uniform heights, so the ends are found by position.
    const int top = std::max(0, rowAt(0));
    int bottom = rowAt(viewport()->height() - 1);
    if (bottom < 0)
        bottom = rows - 1;
    first = std::max(first, top);
    last = std::min(last, bottom);
    if (first > last)
        return;
    const QVector<PositionColumn> &columns = positionColumns();
    const int lp = positionColumnOf(QStringLiteral("LP"));
    // The cell's text keeps the style's margins on either side (see PlainCellDelegate);
    // measured in fractions, since the style elides a text a fraction of a pixel too wide.
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    for (int column = 0; column < columns.size() && column < model()->columnCount(); ++column) {
        if ((!columns.at(column).numeric && column != lp) || isColumnHidden(column))
            continue;
        qreal widest = 0;
        for (int row = first; row <= last; ++row)
            widest = std::max(widest, textWidth(model()->index(row, column).data().toString()));
        const int needed = int(std::ceil(widest)) + margins + 1;
        if (widest > 0 && columnWidth(column) < needed)
            setColumnWidth(column, needed);
    }
}

void PositionsGrid::setVatPickList(QTableView *grid, const QStringList &rates)
{
    // The column is found by its field, wherever a stored layout moved it.
    const int column = positionColumnOf(QStringLiteral("VAT"));
    if (auto *delegate = dynamic_cast<VatDelegate *>(grid->itemDelegateForColumn(column)))
        delegate->rates = rates;
}

QModelIndex PositionsGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const bool next = action == MoveNext;
    if ((next || action == MovePrevious) && leavesGrid(next))
        return QModelIndex();
    return QTableView::moveCursor(action, modifiers);
}

void PositionsGrid::leaveGrid(bool next)
{
    QWidget::focusNextPrevChild(next);
}

void PositionsGrid::keyPressEvent(QKeyEvent *event)
{
    if (isLeavingKey(event)) {
        leaveGrid(event->key() == Qt::Key_Tab && !event->modifiers().testFlag(Qt::ShiftModifier));
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void PositionsGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    const bool next = hint == QAbstractItemDelegate::EditNextItem;
    const bool leave =
        (next || hint == QAbstractItemDelegate::EditPreviousItem) && leavesGrid(next);
    QTableView::closeEditor(editor, leave ? QAbstractItemDelegate::NoHint : hint);
    if (leave)
        QWidget::focusNextPrevChild(next);
}

bool PositionsGrid::focusNextPrevChild(bool next)
{
    if (leavesGrid(next))
        return QWidget::focusNextPrevChild(next);
    return QTableView::focusNextPrevChild(next);
}

int PositionsGrid::edgeColumn(bool last) const
{
    const int columns = model() ? model()->columnCount() : 0;
    // By display order: the user may have moved the columns.
    for (int i = 0; i < columns; ++i) {
        const int column = horizontalHeader()->logicalIndex(last ? columns - 1 - i : i);
        if (!isColumnHidden(column))
            return column;
    }
    return -1;
}

bool PositionsGrid::atEdge(bool next) const
{
    const int rows = model() ? model()->rowCount() : 0;
    const QModelIndex current = currentIndex();
    if (rows == 0 || !current.isValid())
        return true;
    if (next)
        return current.row() == rows - 1 && current.column() >= edgeColumn(true);
    return current.row() == 0 && current.column() <= edgeColumn(false);
}

bool PositionsGrid::leavesGrid(bool next) const
{
    return atEdge(next) || (next && atQuantityOfCompleteLine());
}

bool PositionsGrid::atQuantityOfCompleteLine() const
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || current.column() != positionColumnOf(QStringLiteral("ILOSC")))
        return false;
    const auto cell = [&](const char *field) {
        return model()
                ->index(current.row(), positionColumnOf(QLatin1String(field)))
                .data(Qt::EditRole)
                .toString();
    };
    if (cell("NAZWA").trimmed().isEmpty())
        return false;
    // A line with a value has its goods, quantity and price: nothing more to type.
    static const QRegularExpression nonZeroDigit(QStringLiteral("[1-9]"));
    return cell("NETTO").contains(nonZeroDigit) || cell("BRUTTO").contains(nonZeroDigit);
}
