/*
 * Edits one note on behalf of an IMemoBox, which supplies the text, the caption and the maximum
 * length, and decides whether a save succeeds. Typing goes through limitLength, which cuts the
 * text to the current typing limit. "OK" checks the trimmed text against the real maximum, then
 * tries to save; only a successful save closes the window with Accepted. A refused save may
 * replace the text with a joined one and raise the typing limit, leaving the user to shorten or
 * confirm it. "Skasuj" is the same path with an empty text.
 */
#include "tformmemobox.h"

#include "formhelpers.h"

#include <frame/imemobox.h>
#include <frame/messages.h>

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QVBoxLayout>

TFormMemoBox::TFormMemoBox(QWidget *owner, IMemoBox *memoBox)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                             | Qt::WindowCloseButtonHint)
    , m_memoBox(memoBox)
    , m_maxLength(memoBox->maxLength())
    , m_typingLimit(m_maxLength)
{
    setObjectName(QStringLiteral("FormMemoBox"));
    setFont(QFont(QStringLiteral("Tahoma")));
    setWindowTitle(memoBox->caption());

    memoText = new QPlainTextEdit(this);
    memoText->setObjectName(QStringLiteral("memoText"));
    memoText->setFixedSize(344, 108);
    memoText->setPlainText(memoBox->text().left(m_maxLength));
    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnDelete = new QPushButton(QStringLiteral("Skasuj"), this);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    for (QPushButton *button : {btnOk, btnDelete}) {
        // Push buttons in a QDialog are auto-default unless told otherwise; with that off, Enter
        // does not trigger either of them, and one of them erases the note.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnDelete);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(memoText);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(memoText, &QPlainTextEdit::textChanged, this, &TFormMemoBox::limitLength);
    connect(btnOk, &QPushButton::clicked, this, &TFormMemoBox::btnOkClick);
    connect(btnDelete, &QPushButton::clicked, this, &TFormMemoBox::btnDeleteClick);
}

void TFormMemoBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    focusControl(memoText);
}

// A plain-text edit has no length limit of its own: what is typed past it is cut off.
void TFormMemoBox::limitLength()
{
    const QString text = memoText->toPlainText();
    if (text.size() <= m_typingLimit)
        return;
    // setPlainText emits textChanged, which would call this slot again from inside itself.
    const QSignalBlocker blocker(memoText);
    // setPlainText puts the cursor back at the start, so its place is taken first and restored
    // within the new length. With a limit of 100, pasting 10 characters at position 95 of a
    // 98-character note gives 108 with the cursor at 105; the last 8 are cut and the cursor lands
    // at 100.
    int position = memoText->textCursor().position();
    memoText->setPlainText(text.left(m_typingLimit));
    QTextCursor cursor = memoText->textCursor();
    cursor.setPosition(qMin(position, m_typingLimit));
    memoText->setTextCursor(cursor);
}

void TFormMemoBox::btnOkClick()
{
    const QString typed = memoText->toPlainText().trimmed();
    // A text longer than its column is told before anything is written: none of it
    // is cut off behind the user's back.
    if (typed.size() > m_maxLength) {
        showMessageText(MessageType::Warning,
                        QStringLiteral("Notatka ma %1 znaków, a zmieści się w niej "
                                       "najwyżej %2.\nSkróć ją i naciśnij „OK” ponownie.")
                                .arg(typed.size())
                                .arg(m_maxLength));
        return;
    }
    if (m_memoBox->save(typed)) {
        accept();
        return;
    }
    // Another desk's text stored meanwhile is shown beside the typed one, whole,
    // so that the next "OK" keeps both.
    const QString joined = m_memoBox->joinedText(typed);
    // A null text means there is nothing to join: the window stays open with what was typed. An
    // empty but non-null text would be shown.
    if (joined.isNull())
        return;
    // The limit has to rise before the text is set, because textChanged runs limitLength at once
    // and would cut the joined note. With a maximum of 200 and a joined text of 260 the limit
    // becomes 260, yet "OK" still refuses anything over 200.
    m_typingLimit = qMax(m_maxLength, int(joined.size()));
    memoText->setPlainText(joined);
}

void TFormMemoBox::btnDeleteClick()
{
    // Deleting is saving an empty text, so it can be refused like any other save and then leaves
    // the window open.
    memoText->clear();
    btnOkClick();
}

bool showMemoBox(QWidget *owner, IMemoBox *memoBox)
{
    TFormMemoBox form(owner, memoBox);
    return form.exec() == QDialog::Accepted;
}
