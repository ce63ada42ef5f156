/*
 * Brings controls in line with given values, and a whole widget tree in line with an edition's
 * settings. The value setters work under a signal blocker, and the text ones first compare with
 * what is shown, so an unchanged field keeps its caret. The settings pass reaches controls by
 * object name, so the name given to a button on creation is also its key there.
 */
#include "issuingwidgets.h"

#include <issuing/controller/editionsetup.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QToolButton>

QToolButton *makeFieldButton(const QString &name, const QString &text, const QString &hint)
{
    auto *button = new QToolButton;
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::StrongFocus);
    if (text.size() <= 3)
        button->setMinimumWidth(20);
    // The cap is the caption's width plus 10 pixels, but at least 22: a caption 8 pixels wide
    // gives 22, one 30 wide gives 40.
    button->setMaximumWidth(qMax(22, button->fontMetrics().horizontalAdvance(text) + 10));
    return button;
}

void showComboItems(QComboBox *combo, const QStringList &items, const QString &text)
{
    // Holds to the end of the function, so the clearing, refilling and reselecting below all stay
    // silent.
    const QSignalBlocker block(combo);
    QStringList current;
    for (int i = 0; i < combo->count(); ++i)
        current.append(combo->itemText(i));
    // The order of the items counts as a difference too. Clearing also drops the current entry and
    // the typed text, which the steps below put back.
    if (current != items) {
        combo->clear();
        combo->addItems(items);
    }
    // A combo already showing the text is left alone: choosing its entry again
    // (or clearing a text of no entry to type it back) would redraw it.
    const int index = combo->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    // The index is -1 when no entry matches: a plain combo then shows nothing, an editable one
    // gets the text next.
    if (combo->currentIndex() != index)
        combo->setCurrentIndex(index);
    if (combo->isEditable() && combo->currentText() != text)
        combo->setEditText(text);
    // A text wider than the combo shows its beginning, not its end.
    if (combo->isEditable() && !combo->lineEdit()->hasFocus()
        && combo->lineEdit()->cursorPosition() != 0)
        combo->lineEdit()->setCursorPosition(0);
}

void showLineText(QLineEdit *edit, const QString &text)
{
    // Setting even the same text would move the cursor to the end and drop the undo history.
    if (edit->text() == text)
        return;
    const QSignalBlocker block(edit);
    edit->setText(text);
}

void showMemoText(QPlainTextEdit *memo, const QString &text)
{
    if (memo->toPlainText() == text)
        return;
    const QSignalBlocker block(memo);
    memo->setPlainText(text);
}

void showChecked(QCheckBox *box, bool checked)
{
    const QSignalBlocker block(box);
    box->setChecked(checked);
}

void applyNamedSettings(QWidget *root, const EditionSetup &setup)
{
    // Searches all levels below root, but root itself is not included.
    for (QWidget *widget : root->findChildren<QWidget *>()) {
        const QString name = widget->objectName();
        if (name.isEmpty())
            continue;
        if (setup.captions.contains(name)) {
            const QString caption = setup.captions.value(name);
            if (auto *label = qobject_cast<QLabel *>(widget))
                label->setText(caption);
            else if (auto *group = qobject_cast<QGroupBox *>(widget))
                group->setTitle(caption);
            else if (auto *button = qobject_cast<QAbstractButton *>(widget))
                button->setText(caption);
        }
        if (setup.hints.contains(name))
            widget->setToolTip(setup.hints.value(name));
        if (setup.hidden.contains(name))
            widget->hide();
        // Runs after the hiding, so a name in both sets ends up shown.
        if (setup.shown.contains(name))
            widget->show();
        if (setup.enabled.contains(name))
            widget->setEnabled(true);
    }
}
