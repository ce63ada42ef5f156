/*
 * Checks the one-line text window and the note window against fake boxes that supply the captions
 * and limits and record what they are asked to accept or save. Some tests build the form and press
 * its keys and buttons directly. Others call showTextBox or showMemoBox, which block until the
 * window closes, so the action is scheduled beforehand through whenModal.
 */
#include <frame/imemobox.h>
#include <frame/itextbox.h>
#include <frame/ui/tformmemobox.h>
#include <frame/ui/tformtextbox.h>
#include <support/testenvironment.h>

#include "qstringprinter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Accepts only the text it is told to, and remembers what it was asked.
class FakeTextBox : public ITextBox
{
public:
    explicit FakeTextBox(bool masked) : m_masked(masked) {}

    // The fakes live on the stack of each test, so release must not delete them.
    void release() override {}
    QString caption() const override { return QStringLiteral("Hasło"); }
    QString prompt() const override { return QStringLiteral("Wprowadź hasło:"); }
    int maxLength() const override { return 30; }
    bool isMasked() const override { return m_masked; }
    bool accept(const QString &text) override
    {
        // The text is noted before it is judged, so refused attempts are counted too.
        asked << text;
        return text == good;
    }

    QString good = QStringLiteral("Abcdefg");
    QStringList asked;

private:
    bool m_masked;
};

// Accepts each note and keeps what was saved, so a test can tell an empty note from no save at
// all.
class FakeMemoBox : public IMemoBox
{
public:
    void release() override {}
    QString caption() const override { return QStringLiteral("Notatka dla dokumentu: 1/2017"); }
    QString text() const override { return initial; }
    int maxLength() const override { return 250; }
    bool save(const QString &text) override
    {
        saved << text;
        return true;
    }

    QString initial = QStringLiteral("stara notatka");
    QStringList saved;
};

// A note another desk stored meanwhile: the first save is refused and the
// window is given that note joined with the typed text.
class ClashingMemoBox : public FakeMemoBox
{
public:
    bool save(const QString &text) override
    {
        // With the starting value of 1, the first call sees 1 and is refused, the second sees 0
        // and goes through to the base class.
        if (refusals-- > 0)
            return false;
        return FakeMemoBox::save(text);
    }
    QString joinedText(const QString &typed) const override { return stored + '\n' + typed; }

    int refusals = 1;
    QString stored;
};

// Sends a press and a release straight to the widget; both are handled before the function
// returns.
void press(QWidget *widget, int key)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &up);
}

// Runs f on the modal window once it is up.
void whenModal(std::function<void(QWidget *)> f)
{
    // A timer of 0 fires once an event loop runs, here the one inside the modal window. It must
    // therefore be set before the blocking call.
    QTimer::singleShot(0, qApp, [f] { f(QApplication::activeModalWidget()); });
}

} // namespace

TEST(TextBox, MaskedEditHidesTheTextUntilShowIsPressed)
{
    FakeTextBox box(true);
    TFormTextBox form(nullptr, &box, QStringLiteral("start"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Hasło"));
    EXPECT_EQ(form.edit()->text(), QStringLiteral("start"));
    EXPECT_EQ(form.edit()->maxLength(), 30);
    EXPECT_EQ(form.edit()->width(), 165);
    // The form is never shown, so isVisible would be false in either case; isHidden tells whether
    // the button itself was hidden.
    EXPECT_FALSE(form.showButton()->isHidden());
    EXPECT_EQ(form.showButton()->toolTip(), QStringLiteral("Pokaż tekst"));
    EXPECT_EQ(form.edit()->echoMode(), QLineEdit::Password);
    form.showButton()->click();
    EXPECT_EQ(form.edit()->echoMode(), QLineEdit::Normal);
    form.showButton()->click();
    EXPECT_EQ(form.edit()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(form.edit()->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr,
                                               form.edit()),
              int('*'));

    FakeTextBox plain(false);
    TFormTextBox open(nullptr, &plain, QString());
    // Without the show button the edit is 190 wide instead of 165, taking up the 25 pixels left
    // for it.
    EXPECT_EQ(open.edit()->width(), 190);
    EXPECT_TRUE(open.showButton()->isHidden());
    EXPECT_EQ(open.edit()->echoMode(), QLineEdit::Normal);
}

TEST(TextBox, EnterActsAsOkOnceAndARefusedTextKeepsTheWindowOpen)
{
    FakeTextBox box(true);
    TFormTextBox form(nullptr, &box, QString());
    form.show();
    form.edit()->setText(QStringLiteral("  abcdefg "));
    press(form.edit(), Qt::Key_Return);
    // The text is trimmed before it is judged, and one key press asks just once. "abcdefg" is
    // refused because of its lower-case first letter.
    EXPECT_EQ(box.asked, QStringList{QStringLiteral("abcdefg")});
    EXPECT_TRUE(form.isVisible());
    // The trimming does not touch the edit, so after a refusal the user finds the text as typed.
    EXPECT_EQ(form.edit()->text(), QStringLiteral("  abcdefg "));

    form.edit()->setText(QStringLiteral(" Abcdefg"));
    // Key_Enter is the key on the number pad; it must act like Return above.
    press(form.edit(), Qt::Key_Enter);
    EXPECT_EQ(box.asked.size(), 2);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST(TextBox, ShowTextBoxAnswersWhetherOkClosedIt)
{
    FakeTextBox box(true);
    whenModal([](QWidget *modal) {
        auto *form = qobject_cast<TFormTextBox *>(modal);
        ASSERT_NE(form, nullptr);
        form->edit()->setText(QStringLiteral("Abcdefg"));
        form->okButton()->click();
    });
    EXPECT_TRUE(showTextBox(nullptr, &box, QString()));

    whenModal([](QWidget *modal) { press(modal, Qt::Key_Escape); });
    // The starting text would have been accepted, but Escape never asks the box.
    EXPECT_FALSE(showTextBox(nullptr, &box, QStringLiteral("Abcdefg")));

    whenModal([](QWidget *modal) {
        auto *form = qobject_cast<TFormTextBox *>(modal);
        ASSERT_NE(form, nullptr);
        form->closeButton()->click();
    });
    EXPECT_FALSE(showTextBox(nullptr, &box, QString()));
    // Of the three windows, the one closed with OK is the only one that consulted the box.
    EXPECT_EQ(box.asked, QStringList{QStringLiteral("Abcdefg")});
}

TEST(MemoBox, TextIsLimitedAndSavedWithoutOuterBlanks)
{
    FakeMemoBox box;
    TFormMemoBox form(nullptr, &box);
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Notatka dla dokumentu: 1/2017"));
    EXPECT_EQ(form.memo()->toPlainText(), QStringLiteral("stara notatka"));
    // 300 characters are cut to the 250 that maxLength allows.
    form.memo()->setPlainText(QString(300, QLatin1Char('x')));
    EXPECT_EQ(form.memo()->toPlainText().size(), 250);
    form.memo()->setPlainText(QStringLiteral(" \n nowa\nnotatka \n\n"));
    form.okButton()->click();
    // Blanks and line breaks around the note are removed, while the break inside it stays.
    EXPECT_EQ(box.saved, QStringList{QStringLiteral("nowa\nnotatka")});
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

// After a clash the window shows the other desk's note with the typed text,
// whole even past the column's 250 characters: such a note is told at "OK"
// and nothing is written until it fits; nothing typed is cut off.
TEST(MemoBox, AJoinedNoteIsShownWholeAndOneTooLongIsToldBeforeAnythingIsWritten)
{
    TestEnvironment env;
    ClashingMemoBox box;
    box.stored = QString(200, QLatin1Char('s'));
    TFormMemoBox form(nullptr, &box);
    form.show();
    // The typed text has 13 + 1 + 60 = 74 characters, so the joined note has 200 + 1 + 74 = 275
    // and goes past the limit of 250.
    const QString typed = QStringLiteral("stara notatka\n") + QString(60, QLatin1Char('t'));
    form.memo()->setPlainText(typed);
    form.okButton()->click();
    EXPECT_TRUE(box.saved.isEmpty());
    const QString joined = box.stored + QLatin1Char('\n') + typed;
    ASSERT_GT(joined.size(), 250);
    // The text limit must not cut the joined note, although it does cut an ordinary one.
    EXPECT_EQ(form.memo()->toPlainText(), joined);

    env.presenter().clear();
    form.okButton()->click();
    // The single refusal is used up, so save would now succeed; the empty list shows that the
    // length is checked before save is called.
    EXPECT_TRUE(box.saved.isEmpty());
    EXPECT_EQ(env.presenter().count(), 1);
    EXPECT_EQ(env.presenter().last().text,
              QStringLiteral("Notatka ma %1 znaków, a zmieści się w niej najwyżej 250.\n"
                             "Skróć ją i naciśnij „OK” ponownie.")
                      .arg(joined.size()));
    EXPECT_EQ(form.memo()->toPlainText(), joined);
    EXPECT_NE(form.result(), QDialog::Accepted);

    // Shortened by the user, it is stored.
    form.memo()->setPlainText(typed);
    form.okButton()->click();
    // The 74 characters are stored as they stand, without being joined to the other note again.
    EXPECT_EQ(box.saved, QStringList{typed});
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST(MemoBox, DeleteSavesAnEmptyNoteAndClosingSavesNothing)
{
    FakeMemoBox box;
    whenModal([](QWidget *modal) {
        auto *form = qobject_cast<TFormMemoBox *>(modal);
        ASSERT_NE(form, nullptr);
        form->deleteButton()->click();
    });
    EXPECT_TRUE(showMemoBox(nullptr, &box));
    // Deleting is a save of an empty text, so the list holds one empty entry and the window
    // reports success.
    EXPECT_EQ(box.saved, QStringList{QString()});

    whenModal([](QWidget *modal) { modal->close(); });
    EXPECT_FALSE(showMemoBox(nullptr, &box));
    // Closing the window adds no second entry.
    EXPECT_EQ(box.saved.size(), 1);
}
