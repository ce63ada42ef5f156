/*
 * Asks for one line of text, masked or plain, on behalf of an ITextBox. The text box supplies the
 * caption, prompt, length limit and masking when the window is built, and later judges the entered
 * text. Enter and the OK button lead to the same check, and the window closes as accepted only
 * when the text box agrees. The text itself reaches the caller through that check, not through the
 * window's result.
 */
#include "tformtextbox.h"

#include "formhelpers.h"

#include <frame/itextbox.h>

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

static const int s_editWidth = 190;
// A masked edit leaves this much room for the show-text button beside it.
static const int s_showButtonRoom = 25;

// textBox is used at once and again at each confirmation, so it must not be null and must outlive
// the window.
TFormTextBox::TFormTextBox(QWidget *owner, ITextBox *textBox, const QString &startText)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                             | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_textBox(textBox)
{
    setObjectName(QStringLiteral("FormTextBox"));
    setFont(QFont(QStringLiteral("Tahoma")));
    setWindowTitle(textBox->caption());

    GroupBox1 = new QGroupBox(textBox->prompt(), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    edtText = new QLineEdit(GroupBox1);
    edtText->setObjectName(QStringLiteral("edtText"));
    // A start text longer than this limit is cut to it.
    edtText->setMaxLength(textBox->maxLength());
    edtText->setText(startText);
    btnShow = new QToolButton(GroupBox1);
    btnShow->setObjectName(QStringLiteral("btnShow"));
    btnShow->setAutoRaise(true);
    btnShow->setText(QStringLiteral("abc"));
    btnShow->setToolTip(QStringLiteral("Pokaż tekst"));
    // Without focus of its own, a click on the button leaves the cursor in the edit field and
    // typing can go on.
    btnShow->setFocusPolicy(Qt::NoFocus);
    auto *editRow = new QHBoxLayout(GroupBox1);
    editRow->addWidget(edtText);
    editRow->addWidget(btnShow);
    if (textBox->isMasked()) {
        // The masked field is 190 - 25 = 165 pixels wide, the plain one the full 190.
        edtText->setFixedWidth(s_editWidth - s_showButtonRoom);
        edtText->setEchoMode(QLineEdit::Password);
        // Character code 42 is the asterisk, used in place of the style's own mask character.
        edtText->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    } else {
        edtText->setFixedWidth(s_editWidth);
        btnShow->hide();
    }

    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnClose = new QPushButton(QStringLiteral("Anuluj"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // Enter in the edit field is handled once, by the edit itself.
    for (QPushButton *button : {btnOk, btnClose}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(buttons);
    // The window follows the size its contents need and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(edtText, &QLineEdit::returnPressed, this, &TFormTextBox::btnOkClick);
    connect(btnOk, &QPushButton::clicked, this, &TFormTextBox::btnOkClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnShow, &QToolButton::clicked, this, &TFormTextBox::btnShowClick);
}

void TFormTextBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    focusControl(edtText);
}

// The text box sees the text without outer blanks, while the field keeps what was typed. On
// refusal the window simply stays open for a correction.
void TFormTextBox::btnOkClick()
{
    if (m_textBox->accept(edtText->text().trimmed()))
        accept();
}

// Reached only for a masked text box, since the button is hidden otherwise; each click flips
// between hidden and readable.
void TFormTextBox::btnShowClick()
{
    edtText->setEchoMode(edtText->echoMode() == QLineEdit::Password ? QLineEdit::Normal
                                                                     : QLineEdit::Password);
}

// Blocks in its own event loop until the window closes. Cancel, Escape and the title bar's close
// button all give false.
bool showTextBox(QWidget *owner, ITextBox *textBox, const QString &startText)
{
    TFormTextBox form(owner, textBox, startText);
    return form.exec() == QDialog::Accepted;
}
