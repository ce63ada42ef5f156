#include "registerwidgets.h"

#include <registers/gridhelpers.h>
#include <registers/gridselection.h>
#include <registers/registermodel.h>

#include <frame/notices.h>
#include <frame/ui/tformmemobox.h>

#include <QCheckBox>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QToolButton>

void RegisterSearchEdit::keyReleaseEvent(QKeyEvent *event)
{
    QLineEdit::keyReleaseEvent(event);
    if (keyReleased && !event->isAutoRepeat())
        keyReleased();
}

RegisterRowNote::RegisterRowNote(GridSelection &grid, const QString &numberColumn)
    : m_grid(grid)
    , m_numberColumn(numberColumn)
{
}

QString RegisterRowNote::value(const QString &column) const
{
    const RegisterModel *model = m_grid.model();
    return model->value(model->currentRow(), column).toString();
}

QString RegisterRowNote::caption() const
{
    return QStringLiteral("Notatka dla dokumentu: ") + value(m_numberColumn);
}

QString RegisterRowNote::text() const
{
    return value(QStringLiteral("NOTATKA"));
}

bool RegisterRowNote::save(const QString &text)
{
    return setStringField(m_grid, QStringLiteral("NOTATKA"), text);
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

bool editRowNote(QWidget *owner, GridSelection &grid, const QString &numberColumn)
{
    grid.selectCurrent();
    if (grid.selectedCount() == 0) {
        showNotice(40);
        return false;
    }
    auto *note = new RegisterRowNote(grid, numberColumn);
    const bool saved = showMemoBox(owner, note);
    note->release();
    return saved;
}

bool showStoredChecks(const QWidget *group, std::initializer_list<std::pair<QString, bool>> boxes)
{
    bool changed = false;
    for (const auto &[name, on] : boxes) {
        auto *box = group->findChild<QCheckBox *>(name);
        if (box && box->isChecked() != on) {
            const QSignalBlocker blocker(box);
            box->setChecked(on);
            changed = true;
        }
    }
    return changed;
}
