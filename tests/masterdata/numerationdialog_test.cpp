/*
 * Drives the numbering scheme dialog and the bank account dialog through their own widgets and
 * checks what reaches the database. The scheme tests start from the one SetUp stores, act on the
 * form, then compare with a freshly loaded Numeration or a dump of the table. The forms are not
 * run with exec(): a click calls the handlers at once, and the outcome is read from result()
 * afterwards.
 */
#include "editorfixture.h"

#include <documents/numeration.h>
#include <masterdata/bank.h>
#include <masterdata/ui/tformbankaccount.h>
#include <documents/ui/tformnumeration.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

class NumerationDialogTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the scheme would be added to a world that was not built.
        if (!HasFatalFailure())
            addScheme(QStringLiteral("standard"));
    }
    QString firstScheme()
    {
        // The lowest identifier is taken, so the choice is stable however many schemes there are.
        // Trimming lets it compare equal to what the form hands back; an empty table gives an
        // empty string.
        return scalar(QStringLiteral("SELECT FIRST 1 ID_NUMERACJI FROM NUMERACJE "
                                     "ORDER BY ID_NUMERACJI"))
                .toString()
                .trimmed();
    }
};

} // namespace

TEST_F(NumerationDialogTest, theBillsEditionShowsSevenCounters)
{
    TFormNumeration form(nullptr, true, QStringLiteral("Firma"), 1, &m_colors);
    const QList<QLineEdit *> shown = form.visibleCounterEdits();
    QStringList captions;
    for (int i = 0; i < TFormNumeration::CounterCount; ++i) {
        // isHidden() tells an explicit hide even on a form that was not shown, where isVisible()
        // is false for every child.
        if (!form.counterEdits[i]->isHidden())
            captions.append(form.counterLabel(i)->text());
    }
    EXPECT_EQ(shown.size(), 7);
    // Both lists are sorted, so the test fixes which counters appear and not the order of their
    // slots.
    captions.sort();
    QStringList expected = {QStringLiteral("Rachunki"),
                            QStringLiteral("Zlecenia"),
                            QStringLiteral("Rachunki pro-forma"),
                            QStringLiteral("Rachunki korygujące"),
                            QStringLiteral("Noty księgowe"),
                            QStringLiteral("Noty korygujące"),
                            QStringLiteral("KP")};
    expected.sort();
    EXPECT_EQ(captions, expected);
    grabTo(&form, QStringLiteral("numeration.png"));
}

TEST_F(NumerationDialogTest, readOnlyOkHandsTheSchemeBackAndWritesNothing)
{
    const QString scheme = firstScheme();
    ASSERT_FALSE(scheme.isEmpty());
    // Compared again at the end: none of the clicks on the way may change a row.
    const QStringList before = tableDump(QStringLiteral("NUMERACJE"));
    TFormNumeration form(nullptr, false, QStringLiteral("Firma"), 1, &m_colors);
    form.setVendor(QStringLiteral("Firma"), scheme);
    EXPECT_FALSE(form.edtFormat->isEnabled());
    EXPECT_FALSE(form.counterEdits[0]->isEnabled());
    EXPECT_FALSE(form.checkNowaNum->isEnabled());
    // Neither the builder nor the delete can change stored schemes from here.
    EXPECT_FALSE(form.btnDodajNumeracje->isEnabled());
    EXPECT_FALSE(form.btnModyfikujNumeracje->isEnabled());
    EXPECT_FALSE(form.btnUsunNumeracje->isEnabled());
    grabTo(&form, QStringLiteral("numeration-readonly.png"));
    // With a Yes waiting, a delete that got as far as its question would go through and show up in
    // the table dump.
    m_env.presenter().queueAnswer(MessageAnswer::Yes);
    // Called directly, because click() does nothing on a disabled button: the handler has to
    // refuse by itself.
    form.btnUsunNumeracjeClick();
    QTimer opened;
    opened.setSingleShot(true);
    // A builder run as a modal dialog would block the calls below. The zero timer would then fire
    // in its event loop, record the failure and close it, so the test could go on.
    QObject::connect(&opened, &QTimer::timeout, [] {
        if (QWidget *builder = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "the builder opened";
            builder->close();
        }
    });
    opened.start(0);
    form.btnModyfikujNumeracjeClick();
    form.btnDodajNumeracjeClick();
    // When no event loop ran, the timer is still pending and must not fire after the check.
    opened.stop();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    form.btnOK->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.chosenIdent(), scheme);
    EXPECT_EQ(tableDump(QStringLiteral("NUMERACJE")), before);
}

TEST_F(NumerationDialogTest, okStoresTheShownCountersAndAFormatChangeKeepsThem)
{
    const QString scheme = firstScheme();
    TFormNumeration form(nullptr, true, QStringLiteral("Firma"), 1, &m_colors);
    form.setVendor(QStringLiteral("Firma"), scheme);
    ASSERT_TRUE(form.loadNumeration(scheme));
    form.edtFormat->setText(QStringLiteral("R/#N/#YYYY"));
    form.counterEdits[0]->setText(QStringLiteral("42"));
    form.btnOK->click();
    ASSERT_EQ(form.result(), QDialog::Accepted) << shownTexts().join('\n').toStdString();

    Numeration stored;
    ASSERT_TRUE(stored.load(scheme));
    EXPECT_EQ(stored.getFormat(), QStringLiteral("R/#N/#YYYY"));
    // The 42 typed into edit 0 comes back from family 0, so the index of an edit and the number of
    // its family have to agree.
    EXPECT_EQ(stored.counter(CounterFamily(0)), 42);

    // The builder's save under a new name after question 7 keeps the counters.
    m_env.presenter().queueAnswer(MessageAnswer::Yes);
    // The last argument names the scheme the counters come from: NOWA gets the new format and
    // still stands at 42.
    ASSERT_TRUE(saveNumerationScheme(QStringLiteral("NOWA"), QStringLiteral("N/#NN/#YY"), scheme));
    Numeration renamed;
    ASSERT_TRUE(renamed.load(QStringLiteral("NOWA")));
    EXPECT_EQ(renamed.getFormat(), QStringLiteral("N/#NN/#YY"));
    EXPECT_EQ(renamed.counter(CounterFamily(0)), 42);
}

TEST_F(NumerationDialogTest, okKeepsTheNumbersAnotherDeskTookWhileTheDialogWasOpen)
{
    const QString scheme = firstScheme();
    TFormNumeration form(nullptr, true, QStringLiteral("Firma"), 1, &m_colors);
    form.setVendor(QStringLiteral("Firma"), scheme);
    ASSERT_TRUE(form.loadNumeration(scheme));
    // The number the dialog read when it opened; the two increments below move the stored one past
    // it.
    const int shown = form.counterEdits[0]->text().toInt();

    // Another desk numbers two bills under the scheme meanwhile.
    Numeration other;
    ASSERT_TRUE(other.load(scheme));
    ASSERT_TRUE(other.increment(documentTypes(0)));
    ASSERT_TRUE(other.increment(documentTypes(0)));

    // Only the format is edited, while the counter edit still shows the old number. OK has to
    // store the format without writing that number back: opened at 1, the counter must end at 3,
    // or two bill numbers would be given out again.
    form.edtFormat->setText(QStringLiteral("R/#N/#YYYY"));
    form.btnOK->click();
    ASSERT_EQ(form.result(), QDialog::Accepted) << shownTexts().join('\n').toStdString();
    Numeration stored;
    ASSERT_TRUE(stored.load(scheme));
    EXPECT_EQ(stored.getFormat(), QStringLiteral("R/#N/#YYYY"));
    EXPECT_EQ(stored.counter(CounterFamily::Invoice), shown + 2);
}

TEST_F(NumerationDialogTest, theBankAccountDialogSavesAndKeepsARefusedOneOpen)
{
    // The form hands the stored identifier back through this string, trimmed: "  PKO  " arrives as
    // PKO.
    QString saved;
    {
        TFormBankAccount form(nullptr, saved);
        form.edtID->setText(QStringLiteral("  PKO  "));
        form.edtBankName->setText(QStringLiteral("PKO BP"));
        form.edtAccountNumber->setPlainText(QStringLiteral("12345678901234567890123456"));
        form.btnOK->click();
        ASSERT_EQ(form.result(), QDialog::Accepted) << shownTexts().join('\n').toStdString();
        EXPECT_EQ(saved, QStringLiteral("PKO"));
    }
    Bank stored;
    ASSERT_TRUE(stored.load(QStringLiteral("PKO"), false));
    EXPECT_EQ(stored.getName(), QStringLiteral("PKO BP"));

    TFormBankAccount form(nullptr, saved);
    // Shown this time, since isVisible() is what tells that a refused form stayed open.
    form.show();
    form.edtID->setText(QStringLiteral("   "));
    form.btnOK->click();
    EXPECT_TRUE(messageShown(44));
    // PKO was stored by the first form, so this save is refused with box 70, and the name typed
    // below must survive the refusal.
    form.edtID->setText(QStringLiteral("PKO"));
    form.edtBankName->setText(QStringLiteral("Inny"));
    form.btnOK->click();
    EXPECT_TRUE(messageShown(70));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.edtBankName->text(), QStringLiteral("Inny"));
    // Return in a line edit can press the default button of a dialog; the form has to be open
    // after that too.
    press(form.edtBankName, Qt::Key_Return);
    EXPECT_TRUE(form.isVisible());
    grabTo(&form, QStringLiteral("bankaccount.png"));
}
