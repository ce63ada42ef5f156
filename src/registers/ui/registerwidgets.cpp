/*
 * Supplies the parts that register pages share: the search group, the object behind the note
 * window, the purchaser filter, and the wiring of buttons and grid to a page's actions. A page
 * hands in std::function objects, and the widgets call them without knowing the page. The note
 * object remembers its row's key and the note as read, so a save can find the row again after a
 * reload and can tell when the stored note has changed. After such a refusal joinedText() merges
 * the stored and the typed text for the next try.
 */
#include "registerwidgets.h"

#include "navigationbuttons.h"
#include "registergrid.h"

#include <registers/activelistguard.h>
#include <registers/gridhelpers.h>
#include <registers/gridselection.h>
#include <registers/registermodel.h>

#include <frame/messages.h>
#include <frame/notices.h>
#include <frame/ui/tformmemobox.h>
#include <masterdata/purchaser.h>
#include <masterdata/ui/choicelistmodel.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>

#include <algorithm>

void RegisterSearchEdit::keyReleaseEvent(QKeyEvent *event)
{
    // The base class handles the key first, so the search sees the edit after that.
    QLineEdit::keyReleaseEvent(event);
    // A held key sends repeated releases marked as auto-repeat; skipping them leaves one search
    // for the real release.
    if (keyReleased && !event->isAutoRepeat())
        keyReleased();
}

RegisterRowNote::RegisterRowNote(GridSelection &grid, const QString &numberColumn,
                                 const QString &kindWord)
    : m_grid(grid)
    , m_numberColumn(numberColumn)
    , m_kindWord(kindWord)
{
    const RegisterModel *model = grid.model();
    // Key and note are read once, here, so the right row must be current when the object is made.
    // save() compares against both.
    m_key = model->value(model->currentRow(), model->keyField()).toString();
    m_read = model->value(model->currentRow(), QStringLiteral("NOTATKA"));
}

QString RegisterRowNote::value(const QString &column) const
{
    const RegisterModel *model = m_grid.model();
    return model->value(model->currentRow(), column).toString();
}

QString RegisterRowNote::caption() const
{
    return QStringLiteral("Notatka dla ") + m_kindWord + QStringLiteral(": ")
           + value(m_numberColumn);
}

QString RegisterRowNote::text() const
{
    return m_read.toString();
}

bool RegisterRowNote::save(const QString &text)
{
    RegisterModel *model = m_grid.model();
    // A refused write read the list again: the note's row is found by its key.
    if (model->value(model->currentRow(), model->keyField()).toString() != m_key) {
        const int row = model->locate(model->keyField(), m_key, model->currentRow());
        if (row < 0) {
            if (model->rowRecord().tellMissing)
                model->rowRecord().tellMissing();
            else
                showMessage(61);
            return false;
        }
        // The old selection is dropped before the current row moves, so the write starts from the
        // row found by key.
        m_grid.clear();
        model->setCurrentRow(row);
        m_grid.selectCurrent();
    }
    // Cleared for each try, so that joinedText() speaks only of the latest refusal.
    m_storedMeanwhile = false;
    // m_read goes along as the note expected in the row. After a success the new text takes its
    // place, so a second save from the same window is compared with what the first one wrote.
    if (setStringField(m_grid, QStringLiteral("NOTATKA"), text, m_read)) {
        m_read = text;
        return true;
    }
    // The note another desk stored, as the refused write met it under its
    // lock: what the window shows next and what its next write is checked
    // against.
    const QVariant stored = model->storedMeanwhile();
    // An invalid value means the refusal brought no other note: m_read stays as it was and
    // joinedText() returns an empty string.
    if (stored.isValid()) {
        m_read = stored;
        m_storedMeanwhile = true;
    }
    return false;
}

QString RegisterRowNote::joinedText(const QString &typed) const
{
    if (!m_storedMeanwhile)
        return QString();
    // Lines are compared whole and exactly. With "A", "B" stored and "B", "C" typed the result is
    // "A", "B", "C"; a line that differs by one space counts as new, and a new line typed twice is
    // added once, since lines grows during the loop.
    QStringList lines = m_read.toString().split(QLatin1Char('\n'));
    for (const QString &line : typed.split(QLatin1Char('\n'))) {
        if (!lines.contains(line))
            lines.append(line);
    }
    return lines.join(QLatin1Char('\n')).trimmed();
}

QToolButton *registerSpeedButton(const char *name, const QString &text, const QString &hint,
                                 QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setToolTip(hint);
    return button;
}

void refreshKeepingRow(GridSelection &grid, const QString &keyField,
                       const std::function<void()> &reload)
{
    RegisterModel *model = grid.model();
    const int current = model->currentRow();
    // The key is taken before the reload because a row number may mean another row afterwards.
    // Without a current row, or with an empty key, the search is left out and the row the reload
    // made current is selected.
    const QString key = current >= 0 ? model->value(current, keyField).toString() : QString();
    reload();
    if (!key.isEmpty()) {
        const int found = model->locate(keyField, key);
        if (found >= 0) {
            grid.clear();
            model->setCurrentRow(found);
        }
    }
    grid.selectCurrent();
}

bool editRowNote(QWidget *owner, GridSelection &grid, const QString &numberColumn,
                 const QString &kindWord, int notice)
{
    if (!ActiveListGuard::check(grid, unsigned(notice), true))
        return false;
    auto *note = new RegisterRowNote(grid, numberColumn, kindWord);
    const bool saved = showMemoBox(owner, note);
    // release() deletes the note, so it comes after the window has returned and note is not used
    // again.
    note->release();
    return saved;
}

bool showStoredChecks(const QWidget *group, std::initializer_list<std::pair<QString, bool>> boxes)
{
    bool changed = false;
    for (const auto &[name, on] : boxes) {
        auto *box = group->findChild<QCheckBox *>(name);
        // A name without a check box in the group is skipped, and a box already in the right state
        // does not count as changed.
        if (box && box->isChecked() != on) {
            const QSignalBlocker blocker(box);
            box->setChecked(on);
            changed = true;
        }
    }
    return changed;
}

RegisterSearchBox addRegisterSearchBox(QWidget *parent, const QString &groupName,
                                       std::initializer_list<std::pair<QString, QString>> modes,
                                       const QString &editName, const QString &clearName,
                                       const QString &text, const std::function<void()> &search)
{
    RegisterSearchBox box;
    box.group = new QGroupBox(QStringLiteral("  Szukaj"), parent);
    box.group->setObjectName(groupName);
    auto *layout = new QVBoxLayout(box.group);
    for (const auto &[name, caption] : modes) {
        auto *mode = new QRadioButton(caption, box.group);
        mode->setObjectName(name);
        layout->addWidget(mode);
        QObject::connect(mode, &QRadioButton::clicked, box.group, [search] { search(); });
        box.modes.append(mode);
    }
    auto *edit = new RegisterSearchEdit(box.group);
    edit->setObjectName(editName);
    edit->setText(text);
    // Set as a plain function, not a signal: setText() above releases no key, so showing the
    // stored text starts no search.
    edit->keyReleased = search;
    box.text = edit;
    // Kept in a variable because constData() points into it, and the pointer must stay valid until
    // the button has its name.
    const QByteArray clearObjectName = clearName.toLatin1();
    QToolButton *clear = registerSpeedButton(clearObjectName.constData(), QStringLiteral("×"),
                                             QStringLiteral("Wyczyść pole \"Szukaj\""),
                                             box.group);
    QObject::connect(clear, &QToolButton::clicked, box.group, [edit, search] {
        // Clearing by code releases no key either, so the search is called by hand.
        edit->clear();
        search();
    });
    auto *row = new QHBoxLayout;
    row->addWidget(edit);
    row->addWidget(clear);
    layout->addLayout(row);
    return box;
}

void showPurchaserFilter(QComboBox *combo, ChoiceListModel *choices, const QString &first,
                         const QString &chosen)
{
    const QSignalBlocker blocker(combo);
    // The leading entry takes row 0, so the purchasers start at row 1. A chosen name that rowOf()
    // answers with a negative number falls back to row 0.
    choices->setChoices(LazyIdentList::withLeading({first}, Purchaser::identList(QString())));
    // Nothing chosen yet shows every purchaser.
    combo->setCurrentIndex(chosen.isEmpty() ? 0 : std::max(0, choices->rowOf(chosen)));
}

void connectRegisterPage(QWidget *page, const NavigationButtons &navigation, QToolButton *note,
                         RegisterGrid *grid, QMenu *popup, const RegisterPageActions &actions)
{
    // The lambdas hold their own copies of actions, so the caller's struct may go out of scope.
    // Calling an empty std::function throws, so all five members must be set before this call.
    QObject::connect(navigation.remove, &QToolButton::clicked, page,
                     [actions] { actions.remove(); });
    QObject::connect(navigation.refresh, &QToolButton::clicked, page,
                     [actions] { actions.refresh(); });
    QObject::connect(note, &QToolButton::clicked, page, [actions] { actions.note(); });
    QObject::connect(grid, &RegisterGrid::activated, page, [actions] { actions.load(); });
    QObject::connect(grid, &RegisterGrid::deleteRequested, page, [actions] { actions.remove(); });
    QObject::connect(grid, &RegisterGrid::titleClicked, page, actions.sort);
    QObject::connect(grid, &RegisterGrid::noteClicked, page, [actions] { actions.note(); });
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grid, &QWidget::customContextMenuRequested, page,
                     [grid, popup](const QPoint &point) {
                         // For a scroll area such as this grid the point is in viewport
                         // coordinates, so the viewport maps it to the screen; mapping through the
                         // grid would be off by the height of the titles.
                         popup->popup(grid->viewport()->mapToGlobal(point));
                     });
}
