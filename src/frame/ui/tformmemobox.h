#pragma once

#include <QDialog>

class IMemoBox;
class QPlainTextEdit;
class QPushButton;

// The multi-line note window; its text comes from an IMemoBox and goes back to it.
class TFormMemoBox : public QDialog
{
    Q_OBJECT

public:
    // The memo box stays the caller's.
    TFormMemoBox(QWidget *owner, IMemoBox *memoBox);

    QPlainTextEdit *memo() const { return memoText; }
    QPushButton *okButton() const { return btnOk; }
    QPushButton *deleteButton() const { return btnDelete; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void btnOkClick();
    void btnDeleteClick();
    void limitLength();

    IMemoBox *m_memoBox;
    int m_maxLength;
    // What typing may not go past: the maximum, or the length of a longer
    // text the window was given (another desk's note joined with the typed
    // one), which is shown whole and told at "OK" when still too long.
    int m_typingLimit;
    QPlainTextEdit *memoText = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnDelete = nullptr;
};

// Shows the window modally; true only when it closed through an accepted "OK" or
// "Skasuj". The caller keeps the memo box.
bool showMemoBox(QWidget *owner, IMemoBox *memoBox);
