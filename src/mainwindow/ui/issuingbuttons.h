#pragma once

#include <QWidget>

#include <functional>

class IssuingActions;
class QCheckBox;

// The row of action buttons that ends the issuing tab: "Nowy", the four
// output buttons, "E - mail" and "Odśwież po zapisie". Each button runs one
// method of the issuing actions; a failure is logged and shown, it never
// leaves the click.
class IssuingButtons : public QWidget
{
    Q_OBJECT

public:
    // The actions are not owned and must outlive the row.
    explicit IssuingButtons(IssuingActions *actions, QWidget *parent = nullptr);

    QCheckBox *refreshAfterSave() const { return m_refresh; }

private:
    void run(const char *handler, const std::function<void()> &action);

    IssuingActions *m_actions;
    QCheckBox *m_refresh = nullptr;
};
