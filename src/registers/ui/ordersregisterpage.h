#pragma once

#include "partyfilterregisterpage.h"

class QPlainTextEdit;
struct RegisterRowState;

// The "Zlecenia" page: the register of stored service orders (list 8) with
// the positions of the current order, its navigation, delete, refresh and
// note buttons, the "Zrealizowane" box, the filter group, the seller's
// information of the order and the buttons that start a new order, output
// the selected orders and load the current one into the issuing tab.
//
// What acts on the issuing tab goes out as signals; the main window runs it.
class OrdersRegisterPage : public PartyFilterRegisterPage
{
    Q_OBJECT

public:
    explicit OrdersRegisterPage(QWidget *parent = nullptr);
    ~OrdersRegisterPage() override;

    RegisterModel *positionsModel() const { return m_positions; }
    // The number of the current order; empty for an empty list.
    QString currentNumber() const;

    void applyFilterSwitch() override;
    // Shows the record as read from the ini file at start: period, dates, parties and
    // the filter switch.
    void restoreFilterControls();
    // "Usuń pozycję" and the Delete key: the selected orders with their
    // positions after one question; no numbering counter changes.
    void deleteSelected();
    // The edition's titles and hidden columns of the order list
    // ("dbgrdArchiwum20") and of the positions ("dbgrdWystawionePozycjeZlecenia").
    void setColumnTitle(const QString &gridName, int column, const QString &title);
    void hideColumn(const QString &gridName, int column);

signals:
    // "Nowe zlecenie".
    void newOrderRequested();
    // "Wczytaj jako fakturę".
    void loadAsInvoiceRequested();
    // The pop-up's "Dodaj towary do zakładki "Wystaw"".
    void addGoodsRequested();

private:
    void buildButtons(QWidget *panel);
    void buildFilterGroup(QWidget *panel);
    void buildPopupMenu();
    void showRowState(const RegisterRowState &state);
    void fillPartyCombos() override;

    RegisterModel *m_positions;
    RegisterGrid *m_positionsGrid = nullptr;
    QPlainTextEdit *m_sellerInfo = nullptr;
};
