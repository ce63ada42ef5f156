#pragma once

#include <registers/documentdelete.h>
#include <registers/registercolumn.h>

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

// What a register of corrections is built from: its list, the names of its
// sheet, grid, list query and controls, its columns and its delete. Names
// come from code only.
struct CorrectionRegisterSetup
{
    int listId;
    QString sheetName;
    QString gridName;
    QString queryName;
    QString table;
    QString buttonPrefix;   // "btnKorygujace": ...First, ...Delete, ...
    QString noteButton;
    QString filterGroup;
    QString filterSwitch;
    QString periodCombo;
    QString dateFrom;
    QString dateTo;
    QString searchSuffix;   // "Koryg": gbSearch..., rbNumber..., rbItem..., edtWanted...
    QList<RegisterColumn> columns;
    DocumentDeleteRules deleteRules;
    // The filter group's caption (six leading blanks: the switch sits over its start).
    QString filterCaption = QStringLiteral("      Filtruj faktury ");
};

// The register of RR corrections ("Korygujące RR", list 9 over
// FAKTURY_KORYG_RR): its delete frees the last number of the RR correction
// counters.
const CorrectionRegisterSetup &rrCorrectionRegister();

// A register of corrections: the sales corrections ("Korygujące", in the
// bills edition "Rachunki korygujące", list 4 over FAKTURY_KORYG) or the RR
// corrections. The grid with its navigation, delete, refresh and note
// buttons, the date filter and the search by number or by the corrections'
// lines.
class CorrectionRegisterPage : public QWidget
{
    Q_OBJECT

public:
    // The sales corrections of the edition.
    explicit CorrectionRegisterPage(int edition, QWidget *parent = nullptr);
    explicit CorrectionRegisterPage(const CorrectionRegisterSetup &setup,
                                    QWidget *parent = nullptr);
    ~CorrectionRegisterPage() override;

    RegisterGrid *grid() const { return m_grid; }
    RegisterModel *model() const { return m_model; }
    GridSelection &selection() const;

    // The sub-tab was shown: the filter switch is applied, which rebuilds the list.
    void activate();
    void refreshKeepingCurrent();
    void applyFilterSwitch();
    // Shows the record as read from the ini file at start: period, dates and the switch.
    void restoreFilterControls();
    void search();
    void deleteSelected();
    void editNote();

signals:
    // A delete removed at least one document.
    void documentsDeleted();
    // "Popraw dokument": double click, Enter.
    void loadRequested();

private:
    void reload();
    void sortBy(int column);

    CorrectionRegisterSetup m_setup;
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
