#pragma once

#include <QWidget>

class ChoiceListModel;
class GridSelection;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QMenu;
class QPlainTextEdit;
class RegisterBinding;
class RegisterGrid;
class RegisterModel;
class RegisterPeriod;
struct RegisterRowState;

// The "Zlecenia" page: the register of stored service orders (list 8) with
// the positions of the current order, its navigation, delete, refresh and
// note buttons, the "Zrealizowane" box, the filter group, the seller's
// information of the order and the buttons that start a new order, output
// the selected orders and load the current one into the issuing tab.
//
// What acts on the issuing tab goes out as signals; the main window runs it.
class OrdersRegisterPage : public QWidget
{
    Q_OBJECT

public:
    explicit OrdersRegisterPage(QWidget *parent = nullptr);
    ~OrdersRegisterPage() override;

    RegisterGrid *grid() const { return m_grid; }
    RegisterModel *model() const { return m_model; }
    RegisterModel *positionsModel() const { return m_positions; }
    GridSelection &selection() const;
    // The number of the current order; empty for an empty list.
    QString currentNumber() const;

    // The page was shown: the party combos are filled again (keeping their
    // text), the filter switch applied and the grid focused.
    void activate();
    // "Odśwież dane": the list is read again and the current order stays
    // current (the last row when it is gone).
    void refreshKeepingCurrent();
    void applyFilterSwitch();
    // Shows the record as read from the ini file at start: period, dates, parties and
    // the filter switch.
    void restoreFilterControls();
    // "Usuń pozycję" and the Delete key: the selected orders with their
    // positions after one question; no numbering counter changes.
    void deleteSelected();
    void editNote();
    // The edition's titles and hidden columns of the order list
    // ("dbgrdArchiwum20") and of the positions ("dbgrdWystawionePozycjeZlecenia").
    void setColumnTitle(const QString &gridName, int column, const QString &title);
    void hideColumn(const QString &gridName, int column);

signals:
    // "Nowe zlecenie".
    void newOrderRequested();
    // "Popraw": the button, the pop-up, a double click and Enter.
    void loadRequested();
    // "Wczytaj jako fakturę".
    void loadAsInvoiceRequested();
    // The pop-up's "Dodaj towary do zakładki "Wystaw"".
    void addGoodsRequested();
    // "Podgląd", "Druk", "PDF", "E - mail": 0 .. 3.
    void outputRequested(int action);

private:
    void buildButtons(QWidget *panel);
    void buildFilterGroup(QWidget *panel);
    void buildPopupMenu();
    void reload();
    void showRowState(const RegisterRowState &state);
    void doneBoxReleased();
    void sortBy(int column);
    void fillPartyCombos();

    RegisterModel *m_model;
    RegisterGrid *m_grid;
    RegisterBinding *m_binding;
    RegisterModel *m_positions;
    RegisterGrid *m_positionsGrid = nullptr;
    RegisterPeriod *m_period = nullptr;
    QMenu *m_popup = nullptr;
    QCheckBox *m_done = nullptr;
    QPlainTextEdit *m_sellerInfo = nullptr;
    QCheckBox *m_filterOn = nullptr;
    QList<QWidget *> m_filterControls;
    QComboBox *m_seller = nullptr;
    QComboBox *m_purchaser = nullptr;
    ChoiceListModel *m_purchaserChoices = nullptr;
    QComboBox *m_periodCombo = nullptr;
    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
};
