#include "registergrid.h"

#include <frame/ui/plaincelldelegate.h>
#include <frame/ui/valuelinesdelegate.h>

#include <registers/gridhelpers.h>
#include <registers/gridselection.h>
#include <registers/registermodel.h>

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStyle>

#include <cmath>

// The icon of a row with a note: a small folded sheet.
static QIcon noteIcon()
{
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPolygon sheet({QPoint(1, 1), QPoint(9, 1), QPoint(12, 4), QPoint(12, 12),
                          QPoint(1, 12)});
    painter.setPen(QColor(0x80, 0x60, 0x00));
    painter.setBrush(QColor(0xFF, 0xE8, 0x80));
    painter.drawPolygon(sheet);
    painter.drawLine(3, 5, 10, 5);
    painter.drawLine(3, 7, 10, 7);
    painter.drawLine(3, 9, 8, 9);
    return QIcon(pixmap);
}

RegisterGrid::RegisterGrid(RegisterModel *model, QWidget *parent)
    : QTableView(parent)
    , m_model(model)
    , m_selection(new GridSelection(model, this))
{
    model->setNoteIcon(noteIcon());
    setModel(model);
    setItemDelegate(new PlainCellDelegate(this));
    QItemSelectionModel *standard = selectionModel();
    setSelectionModel(m_selection->itemSelection());
    delete standard;

    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // The selection is kept by GridSelection; the view only shows it.
    setSelectionMode(QAbstractItemView::NoSelection);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setAlternatingRowColors(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setMinimumSectionSize(8);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setMouseTracking(true); // hot-tracked titles
    // The selected rows in blue with white text, whether the grid has the focus or
    // not. Set in the palette: a style sheet would send the drawing of every cell
    // through the style sheet's rules, several times slower.
    QPalette selected = palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        selected.setColor(group, QPalette::Highlight, QColor(0x38, 0x74, 0xd8));
        selected.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    setPalette(selected);

    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &RegisterGrid::titleClicked);
    // Rows passed over while the scroll bar is dragged are not read.
    connect(verticalScrollBar(), &QScrollBar::sliderPressed, model,
            [model] { model->setReadingSuspended(true); });
    connect(verticalScrollBar(), &QScrollBar::sliderReleased, this, [this] {
        prepareShownRows();
        m_model->setReadingSuspended(false);
    });
    // Rows scrolled into sight may hold a longer number or amount than those before.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (!m_model->isReadingSuspended())
            prepareShownRows();
        if (!m_designWidths.isEmpty() && measureShownValues())
            fitDesignWidths();
    });
    connect(model, &RegisterModel::currentRowChanged, this, &RegisterGrid::showCurrentRow);
    connect(model, &QAbstractItemModel::modelReset, this, &RegisterGrid::applyColumnWidths);
    // A column the user (or a stored layout) sized keeps its width from then on, but
    // for a number, date or amount narrower than its values, which widens when the grid
    // is shown or its list read again. A column hidden or shown again is no one's width:
    // the others share the room anew.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column, int oldSize, int newSize) {
                if (m_fitting)
                    return;
                if (oldSize > 0 && newSize > 0) {
                    arrangeColumn(column, newSize);
                    fitTitleHeight();
                } else
                    QMetaObject::invokeMethod(this, &RegisterGrid::fitDesignWidths,
                                              Qt::QueuedConnection);
            });
    applyColumnWidths();
}

void RegisterGrid::prepareShownRows()
{
    const int first = rowAt(0);
    const int last = rowAt(viewport()->height() - 1);
    if (first >= 0)
        m_model->prepareRows(first, last >= 0 ? last : m_model->rowCount() - 1);
}

void RegisterGrid::setColumnTitle(int column, const QString &title)
{
    QList<RegisterColumn> columns = m_model->columns();
    if (column < 0 || column >= columns.size() || columns.at(column).title == title)
        return;
    columns[column].title = title;
    m_model->setColumns(columns);
}

// Numbers, dates and amounts read wrong when cut: "1/12/202…" is another document.
static bool keepsValuesWhole(const RegisterColumn &column)
{
    return column.kind != RegisterColumn::Kind::Text;
}

// A reload keeps the widths the user (or a stored layout) gave the columns; another set
// of columns comes with its design widths.
void RegisterGrid::applyColumnWidths()
{
    // Another list: its values are measured anew, on one line first.
    showValueLines(1);
    const auto &columns = m_model->columns();
    m_valueWidths = QList<int>(columns.size(), 0);
    for (QList<int> &floors : m_lineWidths)
        floors = QList<int>(columns.size(), 0);
    QStringList fields;
    for (const RegisterColumn &column : columns)
        fields << column.field;
    // The same columns keep the widths the user gave them; a title may have changed.
    if (fields != m_widthsApplied)
        m_arrangedWidths.clear();
    m_widthsApplied = fields;
    // The widths are those of a font five pixels wide on average; a wider font
    // widens the columns in proportion, the note column excepted.
    const double scale = std::max(1.0, fontMetrics().averageCharWidth() / 5.0);
    // No column is narrower than its title: a cut title reads as another word.
    const QFontMetrics titleMetrics(horizontalHeader()->font());
    m_designWidths.clear();
    m_titleWidths.clear();
    m_titleWordWidths.clear();
    m_wholeValues.clear();
    for (int i = 0; i < columns.size(); ++i) {
        const RegisterColumn &column = columns.at(i);
        const int width = column.isNoteColumn() ? column.width : int(column.width * scale);
        const QString title = m_model->headerData(i, Qt::Horizontal).toString();
        // Narrowed, a column keeps room for its title on two lines: the narrowest split
        // of its words into two.
        const QStringList words = title.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const auto line = [&](qsizetype from, qsizetype count) {
            return titleMetrics.horizontalAdvance(words.mid(from, count).join(QLatin1Char(' ')));
        };
        int twoLines = line(0, -1);
        for (qsizetype split = 1; split < words.size(); ++split)
            twoLines = std::min(twoLines, std::max(line(0, split), line(split, -1)));
        m_titleWidths << (column.isNoteColumn() ? column.width : twoLines + 14);
        int word = 0;
        for (const QString &part : words)
            word = std::max(word, titleMetrics.horizontalAdvance(part));
        m_titleWordWidths << (column.isNoteColumn() ? column.width : word + 14);
        m_designWidths << std::max(width, titleMetrics.horizontalAdvance(title) + 14);
        m_wholeValues << (!column.isNoteColumn() && keepsValuesWhole(column));
    }
    measureShownValues();
    fitDesignWidths();
}

bool RegisterGrid::measureShownValues()
{
    if (!isVisible() || m_valueWidths.size() != m_model->columnCount()
        || m_lineWidths[0].size() != m_model->columnCount()
        || m_wholeValues.size() != m_model->columnCount() || m_model->rowCount() == 0)
        return false;
    const int first = std::max(0, rowAt(0));
    int last = rowAt(viewport()->height() - 1);
    if (last < 0)
        last = m_model->rowCount() - 1;
    // The cell's text keeps the style's margins on either side (see PlainCellDelegate).
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    // Measured in fractions: the style elides a text a fraction of a pixel too wide.
    const QFontMetricsF metrics(font());
    bool grown = false;
    for (int column = 0; column < m_valueWidths.size(); ++column) {
        if (!m_wholeValues.at(column) || isColumnHidden(column))
            continue;
        int widest = m_valueWidths.at(column);
        int inLines[2] = {m_lineWidths[0].at(column), m_lineWidths[1].at(column)};
        for (int row = first; row <= last; ++row) {
            const QString text = m_model->index(row, column).data(Qt::DisplayRole).toString();
            if (text.isEmpty() || text.contains(QLatin1Char('\n')))
                continue;
            widest = std::max(widest, int(std::ceil(metrics.horizontalAdvance(text))) + margins + 1);
            for (int lines = 2; lines <= 3; ++lines)
                inLines[lines - 2] = std::max(
                        inLines[lines - 2],
                        int(std::ceil(ValueLinesDelegate::linesWidth(text, metrics, lines)))
                                + margins + 1);
        }
        if (widest > m_valueWidths.at(column) || inLines[0] > m_lineWidths[0].at(column)
            || inLines[1] > m_lineWidths[1].at(column)) {
            m_valueWidths[column] = widest;
            m_lineWidths[0][column] = inLines[0];
            m_lineWidths[1][column] = inLines[1];
            grown = true;
        }
    }
    if (grown)
        updateGeometry();
    return grown;
}

QSize RegisterGrid::minimumSizeHint() const
{
    QSize hint = QTableView::minimumSizeHint();
    const int count = m_model->columnCount();
    if (m_titleWidths.size() != count || m_titleWordWidths.size() != count
        || m_lineWidths[1].size() != count || m_wholeValues.size() != count
        || m_designWidths.size() != count)
        return hint;
    int total = 0;
    for (int i = 0; i < count; ++i) {
        if (isColumnHidden(i))
            continue;
        if (m_model->columns().at(i).isNoteColumn())
            total += m_designWidths.at(i);
        else if (m_wholeValues.at(i))
            total += std::max(m_titleWordWidths.at(i), m_lineWidths[1].at(i));
        else
            total += m_titleWidths.at(i);
    }
    total += 2 * frameWidth() + (verticalHeader()->isVisible() ? verticalHeader()->width() : 0)
            + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    hint.setWidth(std::max(hint.width(), total));
    return hint;
}

// The design widths fill the grid. Wider than the grid, the text columns narrow first,
// in proportion, down to the longest word of their titles; then the numbers, dates and
// amounts, never below their widest value on screen; so that the last columns (the note
// column of the master registers) stay in sight. Narrower than the grid, the text columns
// share the room left.
void RegisterGrid::fitDesignWidths()
{
    const int count = m_model->columnCount();
    if (m_designWidths.size() != count || m_titleWidths.size() != count
        || m_wholeValues.size() != count || m_valueWidths.size() != count)
        return;
    if (!m_arrangedWidths.isEmpty()) {
        fitArrangedWidths();
        return;
    }
    QList<int> widths(count, 0);
    QList<int> floors(count, 0);
    int total = 0;
    int textSlack = 0;
    int wholeSlack = 0;
    int textDesign = 0;
    for (int i = 0; i < count; ++i) {
        floors[i] = std::max(m_titleWidths.at(i), m_wholeValues.at(i) ? m_valueWidths.at(i) : 0);
        widths[i] = std::max(m_designWidths.at(i), floors.at(i));
        if (isColumnHidden(i))
            continue;
        total += widths.at(i);
        if (m_wholeValues.at(i)) {
            wholeSlack += widths.at(i) - floors.at(i);
        } else if (m_model->columns().at(i).field.isEmpty() == false) {
            textSlack += widths.at(i) - floors.at(i);
            textDesign += widths.at(i);
        }
    }
    const int room = viewport()->width();
    const auto narrow = [&](bool whole, int excess, int slack) {
        if (slack <= 0)
            return;
        const double share = std::max(0.0, 1.0 - double(excess) / double(slack));
        for (int i = 0; i < count; ++i) {
            if (m_wholeValues.at(i) == whole && !m_model->columns().at(i).isNoteColumn())
                widths[i] = floors.at(i) + int((widths.at(i) - floors.at(i)) * share);
        }
    };
    // A grid not shown yet has no room of its own: it keeps the design widths.
    if (room > 0 && total > room && isVisible()) {
        narrow(false, total - room, textSlack);
        if (total - room > textSlack)
            narrow(true, total - room - textSlack, wholeSlack);
    } else if (room > total && textDesign > 0 && isVisible()) {
        const int extra = room - total;
        for (int i = 0; i < count; ++i) {
            if (!m_wholeValues.at(i) && !m_model->columns().at(i).isNoteColumn()
                && !isColumnHidden(i))
                widths[i] += int(double(extra) * widths.at(i) / textDesign);
        }
    }
    fitValueLines(widths);
    m_fitting = true;
    for (int i = 0; i < count; ++i)
        setColumnWidth(i, widths.at(i));
    m_fitting = false;
    fitTitleHeight();
}

void RegisterGrid::fitValueLines(QList<int> &widths)
{
    const int count = m_model->columnCount();
    const int room = viewport()->width();
    if (!isVisible() || room <= 0 || m_lineWidths[0].size() != count
        || m_titleWordWidths.size() != count) {
        showValueLines(1);
        return;
    }
    const auto total = [&] {
        int sum = 0;
        for (int i = 0; i < count; ++i)
            sum += isColumnHidden(i) ? 0 : widths.at(i);
        return sum;
    };
    int lines = 1;
    while (lines < 3 && total() > room) {
        ++lines;
        const QList<int> &inLines = m_lineWidths[lines - 2];
        // On three lines the titles of the values go on to three lines as well.
        const QList<int> &titles = lines == 3 ? m_titleWordWidths : m_titleWidths;
        int slack = 0;
        for (int i = 0; i < count; ++i) {
            if (!isColumnHidden(i) && m_wholeValues.at(i))
                slack += std::max(0, widths.at(i) - std::max(titles.at(i), inLines.at(i)));
        }
        if (slack <= 0)
            continue;
        const double share = std::min(1.0, double(total() - room) / double(slack));
        for (int i = 0; i < count; ++i) {
            if (isColumnHidden(i) || !m_wholeValues.at(i))
                continue;
            const int floor = std::max(titles.at(i), inLines.at(i));
            widths[i] -= int(std::ceil(std::max(0, widths.at(i) - floor) * share));
        }
    }
    showValueLines(lines);
}

void RegisterGrid::showValueLines(int lines)
{
    if (lines == m_valueLines)
        return;
    const bool wasBroken = m_valueLines > 1;
    m_valueLines = lines;
    verticalHeader()->setDefaultSectionSize(lines * fontMetrics().height() + 6);
    if (wasBroken == (lines > 1))
        return;
    // Numbers, dates and amounts broken after a separator; the texts wrap their words.
    for (int i = 0; i < m_wholeValues.size(); ++i) {
        if (QAbstractItemDelegate *old = itemDelegateForColumn(i)) {
            setItemDelegateForColumn(i, nullptr);
            old->deleteLater();
        }
        if (lines > 1 && m_wholeValues.at(i))
            setItemDelegateForColumn(i, new ValueLinesDelegate(this));
    }
    setWordWrap(lines > 1);
}

void RegisterGrid::arrangeColumn(int column, int width)
{
    const int count = m_model->columnCount();
    if (m_arrangedWidths.size() != count) {
        // From now on every shown column keeps the width it has.
        m_arrangedWidths = QList<int>(count, 0);
        for (int i = 0; i < count; ++i)
            m_arrangedWidths[i] = isColumnHidden(i) ? 0 : columnWidth(i);
    }
    if (column >= 0 && column < count)
        m_arrangedWidths[column] = width;
}

// The arranged widths as they are, but for the numbers, dates and amounts: a column
// narrower than its widest value on screen widens to it, and the text columns give up
// as much of their room (down to their titles on two lines) as that took from the grid.
void RegisterGrid::fitArrangedWidths()
{
    const int count = m_model->columnCount();
    if (m_arrangedWidths.size() != count)
        return;
    QList<int> widths(count, 0);
    int total = 0;
    int grown = 0;
    int textSlack = 0;
    const auto isText = [this](int i) {
        return !m_wholeValues.at(i) && !m_model->columns().at(i).isNoteColumn();
    };
    for (int i = 0; i < count; ++i) {
        // A column no one sized while it was hidden comes back at its design width.
        const int arranged = m_arrangedWidths.at(i) > 0
                ? m_arrangedWidths.at(i)
                : std::max(m_designWidths.at(i), m_titleWidths.at(i));
        widths[i] = m_wholeValues.at(i) ? std::max(arranged, m_valueWidths.at(i)) : arranged;
        if (isColumnHidden(i))
            continue;
        total += widths.at(i);
        grown += widths.at(i) - arranged;
        if (isText(i))
            textSlack += std::max(0, widths.at(i) - m_titleWidths.at(i));
    }
    const int room = viewport()->width();
    const int excess = std::min(grown, total - room);
    if (isVisible() && room > 0 && excess > 0 && textSlack > 0) {
        const double share = std::max(0.0, 1.0 - double(excess) / double(textSlack));
        for (int i = 0; i < count; ++i) {
            if (isText(i) && !isColumnHidden(i) && widths.at(i) > m_titleWidths.at(i))
                widths[i] = m_titleWidths.at(i)
                        + int((widths.at(i) - m_titleWidths.at(i)) * share);
        }
    }
    // The user's widths keep every value on one line; the grid scrolls where they are
    // wider than it.
    showValueLines(1);
    m_fitting = true;
    for (int i = 0; i < count; ++i) {
        if (!isColumnHidden(i) && columnWidth(i) != widths.at(i))
            setColumnWidth(i, widths.at(i));
    }
    m_fitting = false;
    fitTitleHeight();
}

void RegisterGrid::fitTitleHeight()
{
    QHeaderView *header = horizontalHeader();
    const QFontMetrics metrics(header->font());
    bool wraps = false;
    for (int i = 0; i < m_model->columnCount() && !wraps; ++i) {
        if (isColumnHidden(i) || m_model->columns().at(i).isNoteColumn())
            continue;
        // The title keeps the section's margins (those of the design widths).
        const QString title = m_model->headerData(i, Qt::Horizontal).toString().trimmed();
        wraps = metrics.horizontalAdvance(title) + 14 > columnWidth(i);
    }
    const int height = wraps ? (m_valueLines >= 3 ? 3 : 2) * metrics.height() + 8 : -1;
    if (height == m_titleHeight)
        return;
    m_titleHeight = height;
    if (wraps) {
        header->setFixedHeight(height);
    } else {
        header->setMinimumHeight(0);
        header->setMaximumHeight(QWIDGETSIZE_MAX);
    }
    // The view places its header and cells anew only when told.
    updateGeometries();
}

void RegisterGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    measureShownValues();
    fitDesignWidths();
    // An open reads the rows this grid shows, a partly shown one included.
    const int rowHeight = std::max(1, verticalHeader()->defaultSectionSize());
    m_model->setFirstScreenRows(viewport()->height() / rowHeight + 2);
}

void RegisterGrid::showEvent(QShowEvent *event)
{
    QTableView::showEvent(event);
    measureShownValues();
    fitDesignWidths();
}

void RegisterGrid::showCurrentRow(int row)
{
    if (m_syncing)
        return;
    m_syncing = true;
    if (row < 0) {
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    } else {
        const int column = std::max(0, currentIndex().column());
        const QModelIndex index = m_model->index(row, column);
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        scrollTo(index);
    }
    m_syncing = false;
}

void RegisterGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (m_syncing || !current.isValid() || current.row() == m_model->currentRow())
        return;
    m_syncing = true;
    m_model->setCurrentRow(current.row());
    m_syncing = false;
}

bool RegisterGrid::isOverColumn(int column, const QPoint &point) const
{
    return column >= 0 && columnAt(point.x()) == column && rowAt(point.y()) >= 0;
}

void RegisterGrid::keyboardSearch(const QString &search)
{
    // The standard search would read the whole list; registers search their own way.
    emit textTyped(search);
}

void RegisterGrid::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_selection->selectCurrent();
        if (m_model->currentRow() >= 0)
            emit activated(m_model->currentRow());
        return;
    case Qt::Key_Delete:
        m_selection->selectCurrent();
        emit deleteRequested();
        return;
    default:
        break;
    }
    const int before = m_model->currentRow();
    QTableView::keyPressEvent(event);
    if (m_model->currentRow() != before && !(event->modifiers() & Qt::ShiftModifier)) {
        m_selection->clear();
        m_selection->setAnchor(m_model->currentRow());
    }
    m_selection->selectCurrent();
}

void RegisterGrid::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // Only the left button chooses rows; the others leave the selection to
    // the register's pop-up menu.
    m_pressedRow = index.isValid() && event->button() == Qt::LeftButton ? index.row() : -1;
    if (m_pressedRow >= 0) {
        setFocus(Qt::MouseFocusReason);
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    } else if (index.isValid()) {
        event->accept();
    } else {
        QTableView::mousePressEvent(event);
    }
}

void RegisterGrid::mouseMoveEvent(QMouseEvent *event)
{
    // No drag selection: a range is chosen with Shift.
    QAbstractScrollArea::mouseMoveEvent(event);
}

void RegisterGrid::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    const QModelIndex index = indexAt(point);
    if (!index.isValid() || index.row() != m_pressedRow) {
        m_pressedRow = -1;
        QTableView::mouseReleaseEvent(event);
        return;
    }
    m_pressedRow = -1;
    m_selection->click(index.row(), event->modifiers());
    const int noteColumn = findColumnByCaption(*m_model, QString());
    if (noteColumn >= 1 && isOverColumn(noteColumn, point))
        emit noteClicked(index.row());
}

void RegisterGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid())
        emit activated(index.row());
}

void repaintControl(QWidget *control)
{
    if (!control)
        return;
    control->update();
    control->repaint();
}
