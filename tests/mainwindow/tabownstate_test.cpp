// The issuing tab's own additional text and its "drukuj" box are the tab's: a stored
// document read into the tab, two in a row, or one read as a new document, never becomes
// them, and "Nowy" shows them again. Run in the invoicing and the bills edition.
#include "issuingwindowfixture.h"
#include "gridnumbers.h"

#include <frame/ui/tformnewdocument.h>
#include <issuing/controller/issuingactions.h>
#include <registers/ui/registergrid.h>

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>

namespace {

class TabOwnStateTest : public IssuingWindowTest, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        prepareData();
        openWindow(GetParam());
        additionalOn = find<QCheckBox>("chkDodatkowy");
        additional = find<QPlainTextEdit>("ED_Tekst");
        ASSERT_NE(additionalOn, nullptr);
        ASSERT_NE(additional, nullptr);

        // A document stored with the text "Tekst B2", one stored without a text.
        setAdditionalOn(true);
        retype(QStringLiteral("Tekst B2"));
        compose();
        withText = form->issuingTab()->header().number;
        press("btnZapisz");
        setAdditionalOn(false);
        retype(QString());
        compose();
        withoutText = form->issuingTab()->header().number;
        press("btnZapisz");
        ASSERT_EQ(storedText(withText), QStringLiteral("Tekst B2"));
        ASSERT_TRUE(storedText(withoutText).isNull());
        ASSERT_NE(withText, withoutText);

        // The user's own text for the next documents, not to be printed.
        retype(QStringLiteral("Moj tekst"));
        ASSERT_FALSE(additionalOn->isChecked());
    }

    void setAdditionalOn(bool on)
    {
        if (additionalOn->isChecked() != on)
            QTest::mouseClick(additionalOn, Qt::LeftButton, {},
                              QPoint(4, additionalOn->height() / 2));
        ASSERT_EQ(additionalOn->isChecked(), on);
    }
    void retype(const QString &text)
    {
        additional->setFocus();
        additional->selectAll();
        if (text.isEmpty()) {
            QTest::keyClick(additional, Qt::Key_Delete);
        } else {
            QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, text);
            QApplication::sendEvent(additional, &typed);
        }
        ASSERT_EQ(additional->toPlainText(), text);
    }
    // DODATKOWYTEKST of the stored document; a null string for NULL.
    QString storedText(const QString &number)
    {
        QSqlQuery query(data.module()->mainDatabase());
        query.prepare(QStringLiteral("SELECT DODATKOWYTEKST FROM FAKTURY WHERE NR_FAKTURY = ?"));
        query.addBindValue(number);
        if (!query.exec() || !query.next())
            return QStringLiteral("<no document>");
        return query.value(0).isNull() ? QString() : query.value(0).toString();
    }
    void selectStored(const QString &number)
    {
        showPage(PageFaktury);
        showSubTab(0);
        selectGridNumbers(find<RegisterGrid>("dbgrdFaktury0"), {number});
    }
    // "Popraw dokument" on the stored document.
    void correctStored(const QString &number)
    {
        ASSERT_NO_FATAL_FAILURE(selectStored(number));
        clickTool("btnWczytajFakture");
        ASSERT_EQ(form->mainPages()->currentIndex(), int(PageWystaw));
        ASSERT_EQ(form->issuingTab()->header().number, number);
    }
    // "Nowy", a new document composed and "Zapisz": what was stored with it.
    QString newDocumentsText()
    {
        press("btnNowa");
        compose();
        const QString number = form->issuingTab()->header().number;
        EXPECT_NE(number, withText);
        EXPECT_NE(number, withoutText);
        press("btnZapisz");
        return storedText(number);
    }
    void expectOwnStateShown()
    {
        EXPECT_EQ(additional->toPlainText(), QStringLiteral("Moj tekst"));
        EXPECT_FALSE(additionalOn->isChecked());
    }

    QCheckBox *additionalOn = nullptr;
    QPlainTextEdit *additional = nullptr;
    QString withText;
    QString withoutText;
};

} // namespace

TEST_P(TabOwnStateTest, TwoStoredDocumentsInARowLeaveTheTabsOwnTextToTheNextNewOne)
{
    correctStored(withText);
    EXPECT_EQ(additional->toPlainText(), QStringLiteral("Tekst B2"));
    EXPECT_TRUE(additionalOn->isChecked());
    correctStored(withoutText);
    EXPECT_EQ(additional->toPlainText(), QString());

    press("btnNowa");
    expectOwnStateShown();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(newDocumentsText().isNull());
        expectOwnStateShown();
    }
}

TEST_P(TabOwnStateTest, ADocumentReadAsANewOneLeavesTheTabsOwnTextToTheNextNewOne)
{
    ASSERT_NO_FATAL_FAILURE(selectStored(withText));
    issueAsNew();
    ASSERT_EQ(form->mainPages()->currentIndex(), int(PageWystaw));
    // The new document made from the stored one carries the stored text.
    EXPECT_EQ(additional->toPlainText(), QStringLiteral("Tekst B2"));
    EXPECT_FALSE(getPrintSettings()->editingStored);

    EXPECT_TRUE(newDocumentsText().isNull());
    expectOwnStateShown();
}

INSTANTIATE_TEST_SUITE_P(Editions, TabOwnStateTest, ::testing::Values(0, 1),
                         [](const auto &info) {
                             return info.param == 0 ? std::string("Invoices")
                                                    : std::string("Bills");
                         });
