#pragma once

#include <QAbstractTableModel>

class IssuingTabController;

// The issuing tab's lines as a table for the positions grid: every cell shows
// the controller's text and every edit goes to the controller's cell handler,
// which recomputes the line and the totals. A number opens for editing as held,
// every decimal of it, not as the grid rounds it.
class PositionsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The controller is not owned and must outlive the model.
    explicit PositionsModel(IssuingTabController *controller, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value,
                 int role = Qt::EditRole) override;

private:
    void onPositionsChanged();

    IssuingTabController *m_controller;
    int m_rows = 0;
    // The row an edit from the grid is changing, while it runs; -1 otherwise.
    int m_editedRow = -1;
};
