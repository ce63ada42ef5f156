#pragma once

#include <QWidget>

class ChoiceListModel;
class GridSelection;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolButton;
class RegisterBinding;
class RegisterGrid;
class RegisterModel;
class RegisterPeriod;
struct RegisterRowState;

// The register of basic invoices ("Faktury podstawowe", in the bills edition
// "Rachunki podstawowe"): the grid of list 0 with its navigation, delete and
// refresh buttons, the note button, the paid box with the paid and remaining
// amounts, the filter group and the search box, and the grid's pop-up menu.
//
// What acts on the issuing tab (loading, output) goes out as signals; the main
// window runs it.
class InvoiceRegisterPage : public QWidget
{
    Q_OBJECT

public:
    // Columns and captions of the edition (1: bills).
    explicit InvoiceRegisterPage(int edition, QWidget *parent = nullptr);
    ~InvoiceRegisterPage() override;

    RegisterGrid *grid() const { return m_grid; }
    // The panel at the right of the grid ("Panel13") with the actions that
    // start work on the selected document; a button added goes below the others.
    QWidget *actionPanel() const { return m_actionPanel; }
    void addActionButton(QWidget *button);
    RegisterModel *model() const { return m_model; }
    GridSelection &selection() const;

    // The sub-tab was shown: the party combos are filled again (keeping their
    // choice) and the filter switch applied, which rebuilds the list.
    void activate();
    // "Odśwież dane": the list is read again and the current document stays
    // current (the last row when it is gone).
    void refreshKeepingCurrent();
    // The filter switch.
    void applyFilterSwitch();
    // Start-up: the filter controls show the stored record; the seller and purchaser
    // combos get their items. A box whose state changes acts as if clicked, so a stored
    // filter that is on reloads the list with its preset's range for today.
    void restoreFilterControls();
    // The search box: mode from the radio buttons, text from the edit.
    void search();
    // "Usuń pozycję" and the Delete key.
    void deleteSelected();
    // The note of the current row in the note window.
    void editNote();
    // "Kopiuj dane do bufora pamięci": the current row's key data as one line.
    void copyToClipboard();
    // The clipboard line of a row: number, date, seller, purchaser, net, VAT,
    // gross, joined by three blanks ("FV 7/2017   2017-01-31   ABC ...").
    QString clipboardLine(int row) const;

signals:
    // "Popraw dokument": double click, Enter, the pop-up's "Popraw".
    void loadRequested();
    // The pop-up's output items: 0 preview, 1 print, 2 PDF, 3 e-mail.
    void outputRequested(int action);
    // Documents were deleted (the numbering was rewound).
    void documentsDeleted();
    // A mail to the purchaser of the selected documents of the seller's template:
    // 1 the payment confirmation, 2 the overdue-payment notice.
    void mailRequested(int mailKind);

private:
    void buildFilterGroup(QWidget *panel);
    void buildSearchGroup(QWidget *panel);
    void buildPopupMenu();
    void reload();
    void showRowState(const RegisterRowState &state);
    void paidBoxReleased();
    void sortBy(int column);
    void fillPartyCombos();

    int m_edition;
    RegisterModel *m_model;
    RegisterGrid *m_grid;
    RegisterBinding *m_binding;
    RegisterPeriod *m_period = nullptr;
    QWidget *m_actionPanel = nullptr;
    QMenu *m_popup = nullptr;
    QCheckBox *m_paid = nullptr;
    QLineEdit *m_paidAmount = nullptr;
    QLineEdit *m_remaining = nullptr;
    QGroupBox *m_filterGroup = nullptr;
    QCheckBox *m_filterOn = nullptr;
    QList<QWidget *> m_filterControls;
    QCheckBox *m_checkKind = nullptr;
    QComboBox *m_kind = nullptr;
    QCheckBox *m_checkSeller = nullptr;
    QComboBox *m_seller = nullptr;
    QCheckBox *m_checkPurchaser = nullptr;
    QComboBox *m_purchaser = nullptr;
    ChoiceListModel *m_purchaserChoices = nullptr;
    QComboBox *m_periodCombo = nullptr;
    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    QRadioButton *m_byNumber = nullptr;
    QRadioButton *m_byPurchaser = nullptr;
    QRadioButton *m_byItem = nullptr;
    QLineEdit *m_searchText = nullptr;
};
