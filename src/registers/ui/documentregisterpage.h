#pragma once

#include <registers/documentregisters.h>
#include <registers/registerbinding.h>

#include <QWidget>

class ChoiceListModel;
class GridSelection;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QLineEdit;
class QMenu;
class QRadioButton;
class RegisterBinding;
class RegisterGrid;
class RegisterModel;
class RegisterPeriod;

// A register of stored documents built like the basic one, from its setup:
// the grid with its navigation, delete and refresh buttons, the note button,
// the paid box, the filter group (paid, overdue, transfer and sale-date
// boxes, seller and purchaser combos, period and dates) and the search box.
// Its filter switch uses the stored dates as they are.
//
// "Popraw dokument" (double click, Enter) goes out as a signal; the main
// window loads the document.
class DocumentRegisterPage : public QWidget
{
    Q_OBJECT

public:
    explicit DocumentRegisterPage(const DocumentRegisterSetup &setup, QWidget *parent = nullptr);
    ~DocumentRegisterPage() override;

    const DocumentRegisterSetup &setup() const { return m_setup; }
    RegisterGrid *grid() const { return m_grid; }
    RegisterModel *model() const { return m_model; }
    GridSelection &selection() const;
    // The actions at the right of the grid; a button added goes below the others.
    void addActionButton(QWidget *button);

    // The sub-tab was shown: the party combos are filled again (keeping their
    // choice) and the filter switch applied, which rebuilds the list.
    void activate();
    // "Odśwież dane": the list is read again and the current document stays
    // current (the last row when it is gone).
    void refreshKeepingCurrent();
    void applyFilterSwitch();
    // Shows the register's record as read from the ini file at start (the page was built
    // before): period, dates, boxes, parties and the filter switch.
    void restoreFilterControls();
    void search();
    void deleteSelected();
    void editNote();
    // Appends the payment mails to the register's pop-up when its setup has them.
    void addPaymentMailItems(QMenu *popup);

signals:
    // A delete removed at least one document.
    void documentsDeleted();
    void loadRequested();
    // A mail to the purchaser of the selected documents of the seller's
    // template: 1 the payment confirmation, 2 the overdue-payment notice.
    void mailRequested(int mailKind);
    // The current row changed (its paid state and flags).
    void rowStateChanged(const RegisterRowState &state);

private:
    void buildFilterGroup(QWidget *panel);
    void buildSearchGroup(QWidget *panel);
    void reload();
    void showRowState(const RegisterRowState &state);
    void sortBy(int column);
    void fillPartyCombos();
    QString name(const char *prefix) const;

    DocumentRegisterSetup m_setup;
    RegisterModel *m_model;
    RegisterGrid *m_grid;
    QHBoxLayout *m_gridRow = nullptr;
    QWidget *m_actionPanel = nullptr;
    RegisterBinding *m_binding;
    RegisterPeriod *m_period = nullptr;
    QCheckBox *m_paid = nullptr;
    QCheckBox *m_filterOn = nullptr;
    QList<QWidget *> m_filterControls;
    QComboBox *m_seller = nullptr;
    QComboBox *m_purchaser = nullptr;
    ChoiceListModel *m_purchaserChoices = nullptr;
    QRadioButton *m_byPurchaser = nullptr;
    QRadioButton *m_byItem = nullptr;
    QLineEdit *m_searchText = nullptr;
};
