#pragma once

#include <QWidget>

class GridSelection;
class QCheckBox;
class QComboBox;
class QLineEdit;
class RegisterGrid;
class RegisterModel;

// A register page of service objects: "Naprawy" (devices left for repair,
// SERWIS) or "Pojazdy" (customers' vehicles, SAMOCHODY). An entry panel for
// one record (new, save, load for editing), the filtered and sortable list
// with its navigation, delete and refresh, and under it the history of the
// orders that name the current record.
class ServiceRegisterPage : public QWidget
{
    Q_OBJECT

public:
    enum class Kind { Repairs, Vehicles };

    explicit ServiceRegisterPage(Kind kind, QWidget *parent = nullptr);
    ~ServiceRegisterPage() override;

    Kind kind() const { return m_kind; }
    RegisterGrid *grid() const { return m_grid; }
    RegisterModel *model() const { return m_model; }
    RegisterModel *historyModel() const { return m_history; }
    GridSelection &selection() const;

    // The page was shown: both owner combos are filled with the purchasers
    // (keeping their texts; an empty one shows the default purchaser), then
    // the list is reloaded.
    void activate();
    // "Nowy" / "Wyczyść": an empty entry panel.
    void clearEntry();
    // "Zapisz": checks the panel, saves the record, reloads the list.
    void saveEntry();
    // "Wczytaj do edycji": the current row into the panel.
    void loadEntry();
    // The delete of the list's selected rows after the question.
    void deleteSelected();
    // Reopens the list with the filters; it then stands on its last row.
    void reload();
    // Reloads and returns to the row it stood on.
    void refreshKeepingCurrent();

private:
    struct Field;
    static QList<Field> fieldsOf(Kind kind);
    QLineEdit *edit(int index) const;
    void fillOwners();
    void sortBy(int column);
    void showHistory(int row);

    Kind m_kind;
    RegisterModel *m_model;
    RegisterModel *m_history;
    RegisterGrid *m_grid = nullptr;
    RegisterGrid *m_historyGrid = nullptr;
    QList<QLineEdit *> m_edits;
    QComboBox *m_owner = nullptr;
    QCheckBox *m_byOwner = nullptr;
    QComboBox *m_ownerFilter = nullptr;
    QLineEdit *m_numberFilter = nullptr;
};
