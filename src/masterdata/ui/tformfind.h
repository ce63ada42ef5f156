#pragma once

#include <QDialog>
#include <QList>

class IColors;
class ListQuery;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTableView;
class QToolButton;

// The frame the purchaser and goods searches share: the result grid over a
// data-module list, the search box that searches on every key release with
// its clear button, "Edytuj", "Wczytaj" and "Anuluj" and the status line.
// Enter loads, F4 edits, Escape closes; the dialog ends with OK only when
// something was edited from it.
class TFormFind : public QDialog
{
public:
    virtual void search() = 0;
    QString statusText() const;
    bool edited() const { return m_edited; }

protected:
    struct Column
    {
        const char *field;
        const char *title;
        int width;
        bool right;
    };

    // Nothing handed in is owned.
    TFormFind(QWidget *owner, const QString &title, IColors *colors, ListQuery *list,
              bool multiSelection, int buttonWidth);

    virtual void loadChosen() = 0;
    virtual void editCurrent() = 0;
    // Search, load and edit read the database: on a server each asks first
    // whether it answers, and one that does not is told and leaves the
    // dialog as it was.
    void searchWhenAnswered();
    void loadWhenAnswered();
    void editWhenAnswered();
    void closeFound();
    // Shows only these list columns, titled and sized, and selects the first
    // row.
    void showColumns(const QList<Column> &columns);
    void showStatus(const QString &text);
    // The IDENT of a list row; empty outside the list.
    QString identAt(int row) const;
    // The IDENT of the grid's current row (the first row when none).
    QString currentIdent() const;

    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    QTableView *m_grid;
    QLineEdit *m_find;
    QToolButton *m_clear;
    QPushButton *m_edit;
    QPushButton *m_load;
    QPushButton *m_close;
    QStatusBar *m_status;
    IColors *m_colors;
    ListQuery *m_list;
    bool m_edited = false;
};

// "Znaleziono 1 <one>.", "Znaleziono N <many>.", or for none
// "Brak <many> z poszukiwaną frazą: \"phrase\"".
QString foundRecordsStatus(int count, const QString &phrase, const QString &one,
                           const QString &many);
