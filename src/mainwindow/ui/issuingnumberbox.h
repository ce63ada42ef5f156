#pragma once

#include <QGroupBox>

class IColors;
class IssuingActions;
class IssuingTabController;
class QDateEdit;
class QLabel;
class QLineEdit;
class QToolButton;

// The issuing tab's number and dates: the document number with "Odśwież numer
// dokumentu" and "Edytuj format numeracji aktualnie wybranego sprzedawcy", the
// corrected document's number, the issue date with its lock and the delivery
// date. Shows the controller's header and forwards edits to its handlers.
class IssuingNumberBox : public QGroupBox
{
    Q_OBJECT

public:
    // The controller is not owned and must outlive the box.
    explicit IssuingNumberBox(IssuingTabController *controller, QWidget *parent = nullptr);

    // The proposal, the lock and the numbering dialog work through the actions;
    // until they are set those buttons do nothing. Neither is owned.
    void setActions(IssuingActions *actions) { m_actions = actions; }
    void setServices(IColors *colors, int edition);

    void sync();

private:
    void lockIssueDate(bool locked);
    void editNumbering();

    IssuingTabController *m_controller;
    IssuingActions *m_actions = nullptr;
    IColors *m_colors = nullptr;
    int m_edition = -1;
    QLabel *m_oldNumberLabel = nullptr;
    QLineEdit *m_oldNumber = nullptr;
    QLineEdit *m_number = nullptr;
    QDateEdit *m_issueDate = nullptr;
    QToolButton *m_unlockDate = nullptr;
    QToolButton *m_lockDate = nullptr;
    QLabel *m_saleDateLabel = nullptr;
    QDateEdit *m_saleDate = nullptr;
};
