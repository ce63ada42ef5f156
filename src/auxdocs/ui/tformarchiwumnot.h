#pragma once

#include <QDialog>
#include <QString>

class GridSelection;
class RegisterGrid;
class RegisterModel;

// "Archiwum: noty księgowe": every stored accounting note, ordered by the
// column whose title was clicked (numbers by length first), with preview,
// print, PDF, the editor for the selected note and the delete, which lets the
// freed numbers be proposed again.
class TFormArchiwumNot : public QDialog
{
    Q_OBJECT

public:
    explicit TFormArchiwumNot(QWidget *owner);

    RegisterGrid *grid() const { return m_grid; }
    GridSelection &selection() const;

    void sortBy(int column);
    // "Odśwież dane": the list read again in its order.
    void refresh();
    // "Podgląd", "Druk", "PDF" of the current note: 0, 1, 2. Nothing is saved.
    void output(int mode);
    // "Edytuj": the current note in the editor; the list then stands on it.
    void edit();
    void deleteSelected();

private:
    QString currentNumber() const;

    RegisterModel *m_model;
    RegisterGrid *m_grid;
    QString m_order;
};
