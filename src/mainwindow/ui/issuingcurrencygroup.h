#pragma once

#include <QGroupBox>

class IssuingCurrency;
class IssuingTabController;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The issuing tab's currency group " Waluty ": the currency code, the rate,
// the bank, the loaded table, the download of current or archival rates and
// the two print options. Shows the controller's currency state and forwards
// edits to the handlers of the controller and its currency group.
class IssuingCurrencyGroup : public QGroupBox
{
    Q_OBJECT

public:
    // The controller is not owned and must outlive the box.
    explicit IssuingCurrencyGroup(IssuingTabController *controller, QWidget *parent = nullptr);
    // A lower page of the issuing tab holding the group at its natural width.
    static QWidget *page(IssuingTabController *controller);

    void sync();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    IssuingTabController *m_controller;
    IssuingCurrency *m_currency;
    QComboBox *m_code = nullptr;
    QLineEdit *m_rate = nullptr;
    QRadioButton *m_nbp = nullptr;
    QRadioButton *m_ecb = nullptr;
    QLabel *m_table = nullptr;
    QCheckBox *m_archival = nullptr;
    QDateEdit *m_archivalDate = nullptr;
    QPushButton *m_download = nullptr;
    QCheckBox *m_printRate = nullptr;
    QCheckBox *m_printTable = nullptr;
};
