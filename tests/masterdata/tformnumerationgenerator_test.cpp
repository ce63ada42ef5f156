/*
 * Checks the dialog that splits a numbering format into widgets and builds it again from them. In
 * a format, parts stand between slashes: those with a hash are number, month and year fields,
 * while plain text at the ends is prefix or suffix. OK passes the ident, the built format and the
 * previous ident to a save operation given by the caller, and its answer decides whether the
 * dialog closes. The fixture supplies an operation that records the call and gives a preset
 * answer.
 */
#include <frame/messages.h>
#include <documents/ui/tformnumerationgenerator.h>
#include <support/testenvironment.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

struct SaveCall
{
    QString ident;
    QString format;
    QString previous;
};

class NumerationGeneratorTest : public ::testing::Test
{
protected:
    NumerationSaveOperation recorder(bool answer)
    {
        // The lambda keeps a pointer to the fixture, so the form that holds it must not outlive
        // the test body.
        return [this, answer](const QString &ident, const QString &format,
                              const QString &previous) {
            m_calls.append({ident, format, previous});
            return answer;
        };
    }

    TestEnvironment m_env;
    QList<SaveCall> m_calls;
};

} // namespace

TEST_F(NumerationGeneratorTest, unchangedFormatIsHandedOverExactly)
{
    QString ident = QStringLiteral("FV");
    QString format = QStringLiteral("FV/#NNN/#YY/K");
    TFormNumerationGenerator form(nullptr, format, ident, recorder(true), nullptr);
    EXPECT_TRUE(form.chkPrefix->isChecked());
    EXPECT_EQ(form.edtPrefix->text(), QStringLiteral("FV"));
    EXPECT_EQ(form.cbbNumber->currentText(), QStringLiteral("NNN"));
    // The format has no month part, so the box stays clear and the month is left out when the
    // format is rebuilt.
    EXPECT_FALSE(form.chkMonth->isChecked());
    EXPECT_EQ(form.cbbYear->currentText(), QStringLiteral("YY"));
    EXPECT_TRUE(form.chkSufiks->isChecked());
    EXPECT_EQ(form.edtSufix->text(), QStringLiteral("K"));
    // NNN pads number 1 to 001, and YY shows the last two digits of 2017.
    EXPECT_EQ(form.edtPreview->text(), QStringLiteral("FV/001/17/K"));

    form.btnOK->click();
    ASSERT_EQ(m_calls.size(), 1);
    EXPECT_EQ(m_calls[0].format, QStringLiteral("FV/#NNN/#YY/K"));
    EXPECT_EQ(m_calls[0].ident, QStringLiteral("FV"));
    // The previous ident is the one the dialog was opened with; a new numbering passes an empty
    // one.
    EXPECT_EQ(m_calls[0].previous, QStringLiteral("FV"));
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(format, QStringLiteral("FV/#NNN/#YY/K"));
}

TEST_F(NumerationGeneratorTest, defaultsAndMonthToggle)
{
    QString ident;
    QString format = QStringLiteral("#N/#YYYY");
    TFormNumerationGenerator form(nullptr, format, ident, recorder(true), nullptr);
    EXPECT_FALSE(form.chkMonth->isChecked());
    // The list already holds MM while its box is clear, so ticking the box alone puts #MM between
    // number and year.
    EXPECT_EQ(form.cbbMonth->currentText(), QStringLiteral("MM"));
    form.chkMonth->setChecked(true);
    EXPECT_EQ(form.builtFormat(), QStringLiteral("#N/#MM/#YYYY"));
    EXPECT_EQ(form.edtPreview->text(), QStringLiteral("1/01/2017"));
}

TEST_F(NumerationGeneratorTest, emptyIdentifierAndHashesAreRefused)
{
    QString ident;
    QString format = QStringLiteral("#NN/#MM/#YYYY");
    TFormNumerationGenerator form(nullptr, format, ident, recorder(true), nullptr);
    form.edtIdent->setText(QStringLiteral("   "));
    form.btnOK->click();
    EXPECT_TRUE(m_calls.isEmpty());
    // The blanks are trimmed away before the check, so an ident of spaces counts as empty and
    // never reaches the save operation.
    EXPECT_EQ(form.edtIdent->text(), QString());
    EXPECT_EQ(m_env.presenter().last().text, messageOf(44).text);

    form.chkPrefix->setChecked(true);
    form.edtPrefix->setText(QStringLiteral(" A#B"));
    // Called directly in place of moving the focus. A hash would read as the start of a field, so
    // it is taken out along with the leading space: " A#B" becomes "AB".
    form.edtPrefixExit();
    EXPECT_EQ(form.edtPrefix->text(), QStringLiteral("AB"));
    EXPECT_EQ(m_env.presenter().last().text, messageOf(47).text);

    form.edtIdent->setText(QStringLiteral("nowa"));
    form.btnOK->click();
    // One call in total: the refused attempt above left none behind.
    ASSERT_EQ(m_calls.size(), 1);
    EXPECT_EQ(m_calls[0].format, QStringLiteral("AB/#NN/#MM/#YYYY"));
    EXPECT_EQ(m_calls[0].previous, QString());
    // The caller's own variable receives the ident after a successful save.
    EXPECT_EQ(ident, QStringLiteral("nowa"));
}

TEST_F(NumerationGeneratorTest, refusedSaveKeepsTheBuilderOpen)
{
    QString ident = QStringLiteral("A");
    QString format;
    TFormNumerationGenerator form(nullptr, format, ident, recorder(false), nullptr);
    form.show();
    form.btnOK->click();
    // The operation was reached even with an empty format, so it is its false answer that keeps
    // the dialog open.
    EXPECT_EQ(m_calls.size(), 1);
    EXPECT_TRUE(form.isVisible());
    form.btnCancel->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
}
