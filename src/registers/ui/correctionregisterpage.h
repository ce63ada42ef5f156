#pragma once

#include <QWidget>

class GridSelection;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QRadioButton;
class RegisterBinding;
class RegisterGrid;
class RegisterModel;
class RegisterPeriod;

// The register of sales corrections ("Korygujące", in the bills edition
// "Rachunki korygujące"): the grid of list 4 over FAKTURY_KORYG with its
// navigation, delete, refresh and note buttons, the date filter and the
// search by number or by the corrections' lines.
class CorrectionRegisterPage : public QWidget
{
    Q_OBJECT

public:
    explicit CorrectionRegisterPage(int edition, QWidget *parent = nullptr);
    ~CorrectionRegisterPage() override;

    RegisterGrid *grid() const { return m_grid; }
    RegisterModel *model() const { return m_model; }
    GridSelection &selection() const;

    // The sub-tab was shown: the filter switch is applied, which rebuilds the list.
    void activate();
    void refreshKeepingCurrent();
    void applyFilterSwitch();
    void search();
    void deleteSelected();
    void editNote();

signals:
    // "Popraw dokument": double click, Enter.
    void loadRequested();

private:
    void reload();
    void sortBy(int column);

    RegisterModel *m_model;
    RegisterGrid *m_grid;
    RegisterBinding *m_binding;
    RegisterPeriod *m_period = nullptr;
    QCheckBox *m_filterOn = nullptr;
    QComboBox *m_periodCombo = nullptr;
    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    QRadioButton *m_byNumber = nullptr;
    QRadioButton *m_byItem = nullptr;
    QLineEdit *m_searchText = nullptr;
};
