/*
 * Feeds a grid view from the issuing controller and keeps no cell data of its own. Display text,
 * titles and edits pass through the controller, while numeric editors open on the raw value in its
 * row store. m_rows is the row count last announced to the view; onPositionsChanged() moves it to
 * the controller's count inside a model reset. setData() marks its row in m_editedRow around the
 * controller call, so the change signal coming back refreshes one line instead of the whole grid.
 */
#include "positionsmodel.h"
#include "issuingtabcontroller.h"
#include "positionscolumns.h"

#include <documents/precision.h>
#include <documents/rowstore.h>

#include <algorithm>
#include <cmath>

namespace {

// A number as an editor opens it: every decimal it holds (to 15 significant digits),
// at least `places`, with the decimal comma and no blanks: 1000 / 300 -> "3,33333333333333",
// 150 -> "150,00" for two places.
QString wholeNumberText(double value, int places)
{
    if (value == 0)
        value = 0; // no "-0"
    // Digits before the decimal point, at least 1; what is left of 15 goes to decimals: 150 counts
    // 3 and prints 12 decimals, 0.05 counts 1 and prints 14. Zero is set apart because log10(0) is
    // minus infinity, which must not be cast to int.
    const int whole =
            value == 0 ? 1 : std::max(1, int(std::floor(std::log10(std::abs(value)))) + 1);
    QString text = QString::number(value, 'f', std::max(places, 15 - whole));
    const int point = int(text.indexOf(QLatin1Char('.')));
    if (point >= 0) {
        int end = int(text.size());
        // Trailing zeros go until `places` decimals remain; with no decimals left the point goes
        // too, so 150 for zero places ends as "150".
        while (end > point + 1 + places && text.at(end - 1) == QLatin1Char('0'))
            --end;
        if (end == point + 1)
            --end;
        text.truncate(end);
        text.replace(QLatin1Char('.'), QLatin1Char(','));
    }
    return text;
}

} // namespace

PositionsModel::PositionsModel(IssuingTabController *controller, QObject *parent)
    : QAbstractTableModel(parent), m_controller(controller),
      m_rows(controller->positions().rowCount())
{
    connect(m_controller, &IssuingTabController::positionsChanged, this,
            &PositionsModel::onPositionsChanged);
    connect(m_controller, &IssuingTabController::precisionChanged, this,
            &PositionsModel::onPositionsChanged);
    connect(m_controller, &IssuingTabController::columnsChanged, this, [this] {
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    });
}

int PositionsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int PositionsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(positionColumns().size());
}

QVariant PositionsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return m_controller->cellText(index.row(), index.column());
    case Qt::EditRole: {
        // An editor opens on the value as held, not as rounded for the grid.
        const PositionColumn &column = positionColumns().at(index.column());
        if (!column.numeric)
            return m_controller->cellText(index.row(), index.column());
        const QVariant value = m_controller->positions().value(index.row(), column.field);
        // These two open without padding zeros, 2.5 as "2,5" and 2 as "2"; at a precision of 2 the
        // other numeric columns open 2.5 as "2,50".
        const bool asTyped = column.field == QLatin1String("ILOSC")
                             || column.field == QLatin1String("RABATPR");
        return wholeNumberText(value.toDouble(), asTyped ? 0 : getPrecision());
    }
    case Qt::TextAlignmentRole:
        if (positionColumns().at(index.column()).numeric)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

QVariant PositionsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::UserRole))
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section < 0 || section >= positionColumns().size())
        return QVariant();
    // The field names a column in its stored layout.
    return role == Qt::UserRole ? QVariant(positionColumns().at(section).field)
                                : QVariant(m_controller->columnTitle(section));
}

Qt::ItemFlags PositionsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!positionColumns().at(index.column()).readOnly)
        result |= Qt::ItemIsEditable;
    return result;
}

bool PositionsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // The controller announces the recomputed lines itself; an edit recomputes its
    // own line only.
    m_editedRow = index.row();
    // The row mark works only while the controller emits positionsChanged inside this call; a
    // signal arriving after the reset to -1 refreshes all rows.
    const bool taken = m_controller->editCell(index.row(), index.column(), value.toString());
    m_editedRow = -1;
    return taken;
}

void PositionsModel::onPositionsChanged()
{
    // A different row count invalidates the view's indexes, so it needs a full reset, with m_rows
    // changed between begin and end. An equal count is treated as changed cell contents only.
    const int rows = m_controller->positions().rowCount();
    if (rows != m_rows) {
        beginResetModel();
        m_rows = rows;
        endResetModel();
        return;
    }
    if (m_editedRow >= 0 && m_editedRow < rows)
        emit dataChanged(index(m_editedRow, 0), index(m_editedRow, columnCount() - 1));
    else if (rows > 0)
        emit dataChanged(index(0, 0), index(rows - 1, columnCount() - 1));
}
