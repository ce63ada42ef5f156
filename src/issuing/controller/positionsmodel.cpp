#include "positionsmodel.h"
#include "issuingtabcontroller.h"
#include "positionscolumns.h"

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
    case Qt::EditRole:
        return m_controller->cellText(index.row(), index.column());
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
    // The controller announces the recomputed lines itself.
    return m_controller->editCell(index.row(), index.column(), value.toString());
}

void PositionsModel::onPositionsChanged()
{
    const int rows = m_controller->positions().rowCount();
    if (rows != m_rows) {
        beginResetModel();
        m_rows = rows;
        endResetModel();
        return;
    }
    if (rows > 0)
        emit dataChanged(index(0, 0), index(rows - 1, columnCount() - 1));
}
