#pragma once

#include <frame/imemobox.h>

#include <QLineEdit>
#include <QString>

#include <functional>
#include <initializer_list>
#include <utility>

class ChoiceListModel;
class RegisterGrid;
struct NavigationButtons;
class GridSelection;
class QComboBox;
class QGroupBox;
class QMenu;
class QRadioButton;
class QToolButton;
class QWidget;

// The small widgets the document registers share.

// A register's search edit: the search runs on every released key.
class RegisterSearchEdit : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;
    std::function<void()> keyReleased;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
};

// The note of a register's current row, shown under its key ("Notatka dla
// dokumentu: FV 1/2026", "Notatka dla nabywcy: ABC") and written back into NOTATKA.
class RegisterRowNote : public IMemoBox
{
public:
    // kindWord: "dokumentu", "sprzedawcy", "nabywcy" or "towaru".
    RegisterRowNote(GridSelection &grid, const QString &numberColumn,
                    const QString &kindWord = QStringLiteral("dokumentu"));

    void release() override { delete this; }
    QString caption() const override;
    QString text() const override;
    int maxLength() const override { return 250; }
    // Written only where the row still holds the note the window shows; the
    // register is read again after it, and its row is found again by key.
    bool save(const QString &text) override;
    // After another desk stored a note meanwhile: that note, then the typed
    // lines it does not hold. The window's next "OK" is checked against that
    // note, the one it now shows.
    QString joinedText(const QString &typed) const override;

private:
    QString value(const QString &column) const;

    // The note as the window shows it: as read when it opened, then as
    // another desk's write met by a refused one left it.
    QVariant m_read;
    bool m_storedMeanwhile = false;

    GridSelection &m_grid;
    QString m_numberColumn;
    QString m_kindWord;
    // The key of the row whose note this is.
    QString m_key;
};

// Reloads the register and makes the row whose keyField held the current
// row's value current again (the last row when it is gone), selected.
void refreshKeepingRow(GridSelection &grid, const QString &keyField,
                       const std::function<void()> &reload);
// The note of the current row in the note window: the list's notice (40 for
// documents) without a row; true when a note was saved.
bool editRowNote(QWidget *owner, GridSelection &grid, const QString &numberColumn,
                 const QString &kindWord = QStringLiteral("dokumentu"), int notice = 40);

// What a register page does on the requests of its buttons and its grid.
struct RegisterPageActions
{
    std::function<void()> remove;
    std::function<void()> refresh;
    std::function<void()> note;
    std::function<void()> load;
    std::function<void(int column)> sort;
};
// Connects the page's delete, refresh and note buttons and its grid (double
// click or Enter, the Delete key, a title click, the note column and the
// pop-up menu) to the actions.
void connectRegisterPage(QWidget *page, const NavigationButtons &navigation, QToolButton *note,
                         RegisterGrid *grid, QMenu *popup, const RegisterPageActions &actions);

// A speed button with its name, text and hint.
QToolButton *registerSpeedButton(const char *name, const QString &text, const QString &hint,
                                 QWidget *parent);

// Sets the named check boxes of the group to the stored states without running their
// handlers; true when any of them changed (the caller runs the one reload they share).
bool showStoredChecks(const QWidget *group, std::initializer_list<std::pair<QString, bool>> boxes);

// The search group of a register ("  Szukaj"): its mode buttons (object name,
// caption) over the search edit and its clear button ("btnClearSearch" or
// "btnCleanSearch" followed by the register's suffix). The search runs when a
// mode is clicked, at every released key in the edit and after a clear.
struct RegisterSearchBox
{
    QGroupBox *group = nullptr;
    QList<QRadioButton *> modes;
    QLineEdit *text = nullptr;
};
RegisterSearchBox addRegisterSearchBox(QWidget *parent, const QString &groupName,
                                       std::initializer_list<std::pair<QString, QString>> modes,
                                       const QString &editName, const QString &clearName,
                                       const QString &text, const std::function<void()> &search);

// A register's purchaser filter: the first entry (every purchaser), then the
// visible purchasers, read only when the user reaches the combo or a stored
// choice must be found among them.
void showPurchaserFilter(QComboBox *combo, ChoiceListModel *choices, const QString &first,
                         const QString &chosen);
