#pragma once

#include <QObject>
#include <QString>

#include <optional>

class QVariant;
class RegisterModel;

// ZAPLACONA of a stored row: 0 marks a paid document; 1 marks an unpaid one,
// and so does a row written without the flag (NULL), which nobody marked paid.
bool isPaidFlag(const QVariant &zaplacona);

// The paid and remaining amounts of a basic invoice as its register shows
// them under the grid.
struct PaidAmounts
{
    double paid = 0;
    double remaining = 0;
};

// paid: ZAPLACONA is 0. A paid invoice shows its gross as paid; an unpaid one
// adds what its cash receipts paid (WPLACONO_KP) to WPLACONO and takes it off
// POZOSTALO, unless the receipts paid more than remained: then it is shown
// as fully paid.
PaidAmounts paidAndRemaining(bool paid, double gross, double paidAmount, double remaining,
                             double paidByReceipts);

// What the detail controls of a register show for its current row.
struct RegisterRowState
{
    int row = -1;
    // Set for the registers with a paid box: ticked when ZAPLACONA is 0 (for
    // the orders: done).
    std::optional<bool> paid;
    // The basic register's "Wpłacono" and "Pozostało", "1234,50".
    QString paidText;
    QString remainingText;
    // Advance register: the correction button shows for a final invoice.
    bool advanceCorrectionVisible = false;
    // Purchase register: the output and RR correction buttons show for the
    // two RR invoice kinds (32, 33).
    bool rrButtonsVisible = false;
    // Orders register: the seller's information of the order.
    QString sellerInfo;
};

// Ties a register's model to its detail controls: on every move of the
// current row it loads the item preview of the row's document into the data
// module and announces the row's state. Detaching stops both while other code
// moves the current row (a locate); attaching catches up with the row once.
//
// The query name says which register it is: "Q_Faktury", "Q_Faktury_expo",
// "Q_Faktury_zal", "Q_Faktury_koryg", "Q_Faktury_koryg_RR", "Q_Zakupowe",
// "Q_Faktury_proforma", "Q_Faktury_zbiorcze", "Q_KP", "Q_Noty",
// "Q_Zagraniczne" or "Q_Zlecenia".
class RegisterBinding : public QObject
{
    Q_OBJECT

public:
    RegisterBinding(const QString &queryName, RegisterModel *model, QObject *parent = nullptr);

    QString queryName() const { return m_queryName; }
    // The state of row without loading anything.
    RegisterRowState rowState(int row) const;

    void detach();
    void attach();
    bool isAttached() const { return m_attached; }

signals:
    void rowChanged(const RegisterRowState &state);

private:
    void onCurrentRowChanged(int row);

    QString m_queryName;
    RegisterModel *m_model;
    bool m_attached = true;
    // The item preview found the server silent and told it (see onCurrentRowChanged).
    bool m_silenceTold = false;
};
