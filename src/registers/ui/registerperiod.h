#pragma once

#include <QObject>
#include <QStringList>

class GridSelection;
class QComboBox;
class QDateEdit;
class RegisterModel;

// The period combo and the two date pickers of a register's filter group.
//
// Choosing a preset puts its range into the pickers; editing a picker by hand
// turns the combo to "Inne" and keeps the from-date before the to-date.
// Either way the preset index and both dates go into the register's record
// (list id 0..9) and the register reloads. Dates set by code never count as
// an edit.
class RegisterPeriod : public QObject
{
    Q_OBJECT

public:
    // The combo is filled with periodNames() when it is empty.
    RegisterPeriod(QComboBox *combo, QDateEdit *from, QDateEdit *to, int listId,
                   RegisterModel *model, GridSelection *selection, QObject *parent = nullptr);

    // "Inne", "Dzisiejszy dzień", ... "Wszystkie": the index is the preset.
    static QStringList periodNames();

    // The combo's handler: applies the chosen preset, stores, reloads.
    void applyPeriod();
    // The pickers' handler: "Inne", ordered dates, then applyPeriod().
    void applyDateRange();
    // Shows the record's period and dates without running a handler.
    void showRecord();

private:
    QComboBox *m_combo;
    QDateEdit *m_from;
    QDateEdit *m_to;
    int m_listId;
    RegisterModel *m_model;
    GridSelection *m_selection;
};
