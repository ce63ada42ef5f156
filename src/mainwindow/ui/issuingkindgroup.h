#pragma once

#include <QGroupBox>

class IssuingKindPanel;
class IssuingTabController;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;

// The issuing tab's "Rodzaj dokumentu" group: the kind combo and its
// variants. Shows the kind panel's state and layout and forwards each change
// to the panel's handler of that control.
class IssuingKindGroup : public QGroupBox
{
    Q_OBJECT

public:
    // Neither is owned; both must outlive the group.
    IssuingKindGroup(IssuingTabController *tab, IssuingKindPanel *panel,
                     QWidget *parent = nullptr);

    QComboBox *kindCombo() const { return m_kind; }
    // A further print option beside "duplikat" and "pro-forma" (the bill-header
    // box); its visibility stays its owner's.
    void addPrintOption(QWidget *widget);

    void sync();

private:
    IssuingTabController *m_tab;
    IssuingKindPanel *m_panel;
    QGridLayout *m_grid = nullptr;
    QComboBox *m_kind = nullptr;
    QLabel *m_correction = nullptr;
    QComboBox *m_procedure = nullptr;
    QCheckBox *m_fund = nullptr;
    QCheckBox *m_printNip = nullptr;
    QComboBox *m_orderTitle = nullptr;
    QComboBox *m_country = nullptr;
    QComboBox *m_goodsIssueTitle = nullptr;
    QComboBox *m_language = nullptr;
    QComboBox *m_gb = nullptr;
    QComboBox *m_de = nullptr;
    QComboBox *m_ie = nullptr;
    QComboBox *m_advanceStage = nullptr;
    QCheckBox *m_prices = nullptr;
    QCheckBox *m_duplicate = nullptr;
    QCheckBox *m_proforma = nullptr;
    QWidget *m_row2 = nullptr;
    QWidget *m_row3 = nullptr;
    QHBoxLayout *m_options = nullptr;
};
