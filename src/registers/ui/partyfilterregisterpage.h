#pragma once

#include <registers/registercolumn.h>

#include <QList>
#include <QWidget>

class ChoiceListModel;
class GridSelection;
class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QGroupBox;
class QMenu;
class RegisterBinding;
class RegisterGrid;
class RegisterModel;
class RegisterPeriod;

// A register of stored documents whose filter group chooses a period, a seller and a
// purchaser: the basic invoices' and the orders'. It holds the list's model, grid and
// binding, the filter controls both have, the box of the current row's paid (done)
// state and the grid's pop-up menu, and does what both do with them: reads the list
// again, sorts by a title and edits the current row's note.
//
// What acts on the issuing tab goes out as signals; the main window runs it.
class PartyFilterRegisterPage : public QWidget
{
    Q_OBJECT

public:
    ~PartyFilterRegisterPage() override;

    RegisterGrid *grid() const { return m_grid; }
    RegisterModel *model() const { return m_model; }
    GridSelection &selection() const;

    // The page was shown: the party combos are filled again (keeping their choice) and
    // the filter switch applied, which rebuilds the list; the grid takes the focus.
    void activate();
    // "Odśwież dane": the list is read again and the current document stays current
    // (the last row when it is gone).
    void refreshKeepingCurrent();
    // The filter switch.
    virtual void applyFilterSwitch() = 0;
    // The note of the current row in the note window.
    void editNote();

signals:
    // "Popraw": double click, Enter, the pop-up's "Popraw".
    void loadRequested();
    // The pop-up's output items: 0 preview, 1 print, 2 PDF, 3 e-mail.
    void outputRequested(int action);

protected:
    // The list (its id in the register store) over the table, keyed by NR_FAKTURY; the
    // grid and the binding under their names.
    PartyFilterRegisterPage(int listId, const QString &table,
                            const QList<RegisterColumn> &columns, const QString &gridName,
                            const QString &bindingName, QWidget *parent);

    virtual void fillPartyCombos() = 0;
    void reload();
    void sortBy(int column);

    // The filter switch on the group's frame, then the period combo and the two date
    // fields, named after the suffix ("checkFiltruj0", "cbbOkres0", "sortDateOd0"...).
    void addPeriodControls(QGroupBox *group, QGridLayout *grid, const QString &suffix);
    // A seller's or purchaser's combo of the filter group, wide enough for a name.
    QComboBox *addPartyCombo(QGroupBox *group, const QString &name);
    // The list's period over the period controls, shown as stored; the switch and the
    // party combos write their choice into the list's record and read the list again.
    void connectFilterControls();
    // The bold box of the current row's paid (done) state: letting the mouse go over it
    // writes the state of the current row only, whatever else is selected.
    QCheckBox *addPaidBox(const QString &text, const QString &name, QWidget *panel);
    // The grid's pop-up menu, its named items and the four output items (preview,
    // print, PDF, e-mail) under their names.
    void createPopupMenu(const QString &name);
    QAction *addPopupItem(const char *name, const QString &text);
    void addOutputItems(const char *const (&names)[4]);

    const int m_listId;
    RegisterModel *m_model;
    RegisterGrid *m_grid;
    RegisterBinding *m_binding;
    RegisterPeriod *m_period = nullptr;
    QMenu *m_popup = nullptr;
    QCheckBox *m_paid = nullptr;
    QCheckBox *m_filterOn = nullptr;
    QList<QWidget *> m_filterControls;
    QComboBox *m_seller = nullptr;
    QComboBox *m_purchaser = nullptr;
    ChoiceListModel *m_purchaserChoices = nullptr;
    QComboBox *m_periodCombo = nullptr;
    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
};
