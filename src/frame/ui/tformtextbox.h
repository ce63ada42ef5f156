#pragma once

#include <QDialog>

class ITextBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;

// The one-line input window; what it shows and what it accepts come from an ITextBox.
class TFormTextBox : public QDialog
{
    Q_OBJECT

public:
    // The text box stays the caller's.
    TFormTextBox(QWidget *owner, ITextBox *textBox, const QString &startText);

    QLineEdit *edit() const { return edtText; }
    QPushButton *okButton() const { return btnOk; }
    QPushButton *closeButton() const { return btnClose; }
    QToolButton *showButton() const { return btnShow; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void btnOkClick();
    void btnShowClick();

    ITextBox *m_textBox;
    QGroupBox *GroupBox1 = nullptr;
    QLineEdit *edtText = nullptr;
    QToolButton *btnShow = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnClose = nullptr;
};

// Shows the window modally with startText in the edit field; true only when it closed
// through an accepted "OK". The caller keeps the text box.
bool showTextBox(QWidget *owner, ITextBox *textBox, const QString &startText);
