#pragma once

#include "partyfilterregisterpage.h"

class QGroupBox;
class QLineEdit;
class QRadioButton;
struct RegisterRowState;

// The register of basic invoices ("Faktury podstawowe", in the bills edition
// "Rachunki podstawowe"): the grid of list 0 with its navigation, delete and
// refresh buttons, the note button, the paid box with the paid and remaining
// amounts, the filter group and the search box, and the grid's pop-up menu.
//
// What acts on the issuing tab (loading, output) goes out as signals; the main
// window runs it.
class InvoiceRegisterPage : public PartyFilterRegisterPage
{
    Q_OBJECT

public:
    // Columns and captions of the edition (1: bills).
    explicit InvoiceRegisterPage(int edition, QWidget *parent = nullptr);
    ~InvoiceRegisterPage() override;

    // The panel at the right of the grid ("Panel13") with the actions that
    // start work on the selected document; a button added goes below the others.
    QWidget *actionPanel() const { return m_actionPanel; }
    void addActionButton(QWidget *button);

    void applyFilterSwitch() override;
    // Start-up: the filter controls show the stored record; the seller and purchaser
    // combos get their items. A box whose state changes acts as if clicked, so a stored
    // filter that is on reloads the list with its preset's range for today.
    void restoreFilterControls();
    // The search box: mode from the radio buttons, text from the edit.
    void search();
    // "Usuń pozycję" and the Delete key.
    void deleteSelected();
    // "Kopiuj dane do bufora pamięci": the current row's key data as one line.
    void copyToClipboard();
    // The clipboard line of a row: number, date, seller, purchaser, net, VAT,
    // gross, joined by three blanks ("FV 7/2017   2017-01-31   ABC ...").
    QString clipboardLine(int row) const;

signals:
    // Documents were deleted (the numbering was rewound).
    void documentsDeleted();
    // A mail to the purchaser of the selected documents of the seller's template:
    // 1 the payment confirmation, 2 the overdue-payment notice.
    void mailRequested(int mailKind);

private:
    void buildFilterGroup(QWidget *panel);
    void buildSearchGroup(QWidget *panel);
    void buildPopupMenu();
    void showRowState(const RegisterRowState &state);
    void fillPartyCombos() override;

    int m_edition;
    QWidget *m_actionPanel = nullptr;
    QLineEdit *m_paidAmount = nullptr;
    QLineEdit *m_remaining = nullptr;
    QGroupBox *m_filterGroup = nullptr;
    QCheckBox *m_checkKind = nullptr;
    QComboBox *m_kind = nullptr;
    QCheckBox *m_checkSeller = nullptr;
    QCheckBox *m_checkPurchaser = nullptr;
    QRadioButton *m_byNumber = nullptr;
    QRadioButton *m_byPurchaser = nullptr;
    QRadioButton *m_byItem = nullptr;
    QLineEdit *m_searchText = nullptr;
};
