/*
 * Tests the path from the "GUS" button of the purchaser and seller editors to the register window
 * and back into the editor's fields. A local test server plays the register, and its addresses are
 * written to the ini file before each test body runs. A test types values into an editor, lets a
 * timer work the register window while the button's click is still running, and then checks which
 * fields were replaced and which kept the typed text.
 */
#include "editorfixture.h"
#include "gustestsupport.h"

#include <documents/ui/tformvendor.h>
#include <frame/inifile.h>
#include <masterdata/ui/memotext.h>
#include <masterdata/ui/tformgus.h>
#include <masterdata/ui/tformpurchaser.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

// "GUS" in the purchaser and seller editors: the register's company, found and
// copied in the register window, lands in the editor's fields.

namespace {

class GusButtonTest : public EditorTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first, and the register's settings are written over it. They
        // have to be in place before the button is clicked, as the window connects to the
        // addresses found there.
        EditorTest::SetUp();
        server.setKey(QStringLiteral("KLUCZ"));
        server.answerValue("daneSzukaj", gusCompany());
        IIniFile *ini = getIniFile();
        ini->setString(QStringLiteral("GUS"), QStringLiteral("Address"), server.address());
        ini->setString(QStringLiteral("GUS"), QStringLiteral("KeyAddress"), server.keyAddress());
        ini->setInt(QStringLiteral("GUS"), QStringLiteral("TimeoutMs"), 5000);
    }
    void TearDown() override
    {
        // The register window is shared and outlives a single showing, so it is released here
        // while the base fixture still stands. A later test would otherwise meet a window left
        // from this one.
        releaseGusDialog();
        EditorTest::TearDown();
    }

    // Clicks the editor's "GUS" button; in the register window "Szukaj", then
    // "Kopiuj dane" once the company is shown.
    void copyFromRegister(QToolButton *gus)
    {
        // The click on the button does not return while the register window is open, so the window
        // is worked from a timer that fires in its event loop. The timer is local, so its handler
        // cannot run after the captured flag is gone.
        QTimer driver;
        driver.setInterval(5);
        bool searched = false;
        QObject::connect(&driver, &QTimer::timeout, [&searched] {
            TFormGus *shown = gusDialog();
            // Ticks that arrive before the window is up are passed over.
            if (!shown || !shown->isVisible())
                return;
            // The flag allows a single search. Without it, a search button enabled again after the
            // answer would be clicked on the next tick instead of "Kopiuj dane".
            if (!searched && shown->searchButton()->isEnabled()) {
                searched = true;
                shown->searchButton()->click();
            } else if (searched && shown->copyButton()->isEnabled()) {
                shown->copyButton()->click();
            }
        });
        driver.start();
        gus->click();
        // If no window opened, the click returned at once and the flag is still false. The field
        // checks after it would then fail for a reason that is harder to see.
        EXPECT_TRUE(searched);
    }

    // As a member, the server is built before SetUp reads its addresses and is destroyed after
    // TearDown, so it outlives the register window.
    GusTestServer server;
    QString m_ident;
};

} // namespace

TEST_F(GusButtonTest, ThePurchaserEditorTakesTheFoundCompanyAndKeepsTheTypedContacts)
{
    TFormPurchaser form(nullptr, &m_colors, m_configuration, nullptr, m_ident, true, false);
    form.show();
    // The number comes back from the window without blanks and dashes but with its country prefix,
    // as "PL1234563218".
    form.edtNip->setText(QStringLiteral(" PL 123-456-32-18 "));
    form.edtName->setText(QStringLiteral("Jan Kowalski"));
    setMemoText(form.edtCompany, QStringLiteral("Stara nazwa"));
    form.edtHouseNumber->setText(QStringLiteral("7"));
    form.edtFlatNumber->setText(QStringLiteral("2"));
    form.edtPhone->setText(QStringLiteral("22 123"));
    form.edtMailPrintable->setText(QStringLiteral("biuro@alfa.pl"));
    // The two mail fields get different addresses, so a mix-up between them would show in the
    // checks below.
    form.edtMailSending->setText(QStringLiteral("faktury@alfa.pl"));

    copyFromRegister(form.btnGus);

    EXPECT_EQ(form.edtNip->text(), QStringLiteral("PL1234563218"));
    EXPECT_EQ(memoText(form.edtCompany), QStringLiteral("FIRMA \"ALFA\" SP. Z O.O."));
    EXPECT_EQ(form.edtStreet->text(), QStringLiteral("ul. Polna"));
    // The register named no house or flat number: the typed ones go.
    EXPECT_EQ(form.edtHouseNumber->text(), QString());
    EXPECT_EQ(form.edtFlatNumber->text(), QString());
    EXPECT_EQ(form.edtPostalCode->text(), QStringLiteral("00-950"));
    EXPECT_EQ(form.cbbPlace->currentText(), QStringLiteral("Warszawa"));
    EXPECT_EQ(form.edtRegon->text(), QStringLiteral("012345678"));
    // Nor any contact: the typed ones stay, as does the person's name.
    EXPECT_EQ(form.edtPhone->text(), QStringLiteral("22 123"));
    EXPECT_EQ(form.edtMailPrintable->text(), QStringLiteral("biuro@alfa.pl"));
    EXPECT_EQ(form.edtMailSending->text(), QStringLiteral("faktury@alfa.pl"));
    EXPECT_EQ(form.edtName->text(), QStringLiteral("Jan Kowalski"));
    // The whole run must pass without a message. If one was shown, its text is printed with the
    // failure.
    EXPECT_EQ(boxCount(), 0) << shownTexts().join('\n').toStdString();
}

TEST_F(GusButtonTest, TheSellerEditorTakesTheFoundCompanyWithItsRegion)
{
    TFormVendor form(nullptr, &m_colors, m_configuration, nullptr, nullptr, m_ident);
    form.show();
    form.edtNip->setText(QStringLiteral("PL 123-456-32-18"));
    form.edtNazwisko->setText(QStringLiteral("Jan Kowalski"));
    // The register's answer has no flat number, so this typed 2 must be gone after the copy.
    form.edtNrLokalu->setText(QStringLiteral("2"));
    form.edtTelefon->setText(QStringLiteral("22 123"));
    form.edtEmail->setText(QStringLiteral("biuro@alfa.pl"));

    copyFromRegister(form.btnGus);

    EXPECT_EQ(form.edtNip->text(), QStringLiteral("PL1234563218"));
    EXPECT_EQ(memoText(form.edtFirma), QStringLiteral("FIRMA \"ALFA\" SP. Z O.O."));
    EXPECT_EQ(form.edtUlica->text(), QStringLiteral("ul. Polna"));
    EXPECT_EQ(form.edtNrLokalu->text(), QString());
    EXPECT_EQ(form.edtKod->text(), QStringLiteral("00-950"));
    EXPECT_EQ(form.cbbMiejscowosc->currentText(), QStringLiteral("Warszawa"));
    EXPECT_EQ(form.edtRegon->text(), QStringLiteral("012345678"));
    // The commune, county and voivodeship are copied in this editor only; the purchaser test has
    // no such fields to check.
    EXPECT_EQ(form.edtGmina->text(), QStringLiteral("Śródmieście"));
    EXPECT_EQ(form.edtPowiat->text(), QStringLiteral("m. st. Warszawa"));
    EXPECT_EQ(form.cbbWojewodztwo->currentText(), QStringLiteral("MAZOWIECKIE"));
    EXPECT_EQ(form.edtTelefon->text(), QStringLiteral("22 123"));
    EXPECT_EQ(form.edtEmail->text(), QStringLiteral("biuro@alfa.pl"));
    EXPECT_EQ(form.edtNazwisko->text(), QStringLiteral("Jan Kowalski"));
    EXPECT_EQ(boxCount(), 0) << shownTexts().join('\n').toStdString();
}
