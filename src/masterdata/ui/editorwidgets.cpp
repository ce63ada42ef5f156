/*
 * Builds the labels, edits, buttons, combo boxes and memos of editor forms with common sizes and
 * focus rules. The functions return new widgets owned by the parent passed in and keep no state
 * between calls. The two row functions take widgets already built and move them into a new
 * container.
 */
#include "editorwidgets.h"

#include "comboboxfill.h"
#include "memotext.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

namespace EditorWidgets {

QLabel *label(const QString &text, QWidget *parent, bool bold)
{
    auto *result = new QLabel(text, parent);
    if (bold) {
        QFont font = result->font();
        font.setBold(true);
        result->setFont(font);
    }
    return result;
}

QLineEdit *edit(QWidget *parent, int maxLength)
{
    auto *result = new QLineEdit(parent);
    // 0 or less keeps QLineEdit's own limit.
    if (maxLength > 0)
        result->setMaxLength(maxLength);
    return result;
}

QToolButton *infoButton(const QString &title, const QString &text, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setText(QStringLiteral("i"));
    showBalloonTip(button, title, text);
    // Tab skips the button and a click on it leaves the focus in the field being edited.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    button->setFixedSize(16, 16);
    return button;
}

QToolButton *linkButton(const QString &title, const QString &text, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setText(QStringLiteral("→"));
    showBalloonTip(button, title, text);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(22, 22);
    return button;
}

QWidget *labelWithInfo(QLabel *label, QToolButton *info, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    // From here the row owns both widgets, whatever parent they were built with, and deletes them
    // with itself.
    label->setParent(row);
    info->setParent(row);
    layout->addWidget(label);
    layout->addWidget(info);
    layout->addStretch();
    return row;
}

QWidget *fieldWithButton(QWidget *field, QWidget *button, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    field->setParent(row);
    button->setParent(row);
    // Stretch 1 against the button's 0 gives the field all the spare width.
    layout->addWidget(field, 1);
    layout->addWidget(button);
    return row;
}

QComboBox *combo(QWidget *parent, bool editable, const QStringList &items, int maxLength)
{
    auto *result = new QComboBox(parent);
    result->setEditable(editable);
    result->addItems(items);
    result->setMaxVisibleItems(16);
    result->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    result->setMinimumContentsLength(6);
    // lineEdit() is null while a combo box is not editable, so the limit can only be set after
    // setEditable(true).
    if (editable && maxLength > 0)
        result->lineEdit()->setMaxLength(maxLength);
    return result;
}

QPlainTextEdit *memo(QWidget *parent, int maxLength, int lines)
{
    auto *result = new QPlainTextEdit(parent);
    result->setTabChangesFocus(true);
    // Whole lines plus a fixed 12 pixels: with a line spacing of 13, three lines give 3 * 13 + 12
    // = 51.
    result->setFixedHeight(lines * result->fontMetrics().lineSpacing() + 12);
    // Unlike in edit and combo, a maxLength of 0 does not mean "no limit" here: the memo would be
    // cut back to empty.
    limitMemo(result, maxLength);
    return result;
}

} // namespace EditorWidgets
