#include "issuingwindowfixture.h"

#include <documents/documenttypes.h>
#include <documents/idocumentitems.h>
#include <documents/kindtables.h>
#include <issuing/controller/issuingactions.h>
#include <issuing/controller/issuingkindpanel.h>
#include <frame/ui/tformnewdocument.h>
#include <mainwindow/ui/maintoolbar.h>
#include <registers/ui/registergrid.h>

#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabBar>
#include <QTimer>

// The issuing page's defaults kept between runs in the ini file, and the balance flag of
// the composed document.
class IssuingDefaultsTest : public IssuingWindowTest
{
protected:
    void TearDown() override
    {
        Vendor::setDefault(QString());
        IssuingWindowTest::TearDown();
    }
    // The memo's whole text replaced by the text typed into it.
    static void retype(QPlainTextEdit *memo, const QString &text)
    {
        memo->setFocus();
        memo->selectAll();
        QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(memo, &typed);
    }
    void showPage(int index)
    {
        QTabBar *bar = form->mainPages()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        ASSERT_EQ(form->mainPages()->currentIndex(), index);
    }
    void closeWithExit()
    {
        QTest::mouseClick(form->toolbar()->button("btnWyjscie"), Qt::LeftButton);
    }
    // "Popraw dokument" on the register's first row shows the stored document.
    void loadFirstStored()
    {
        showPage(PageFaktury);
        auto *grid = find<RegisterGrid>("dbgrdFaktury0");
        ASSERT_GE(grid->model()->rowCount(), 1);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(0, 1)).center());
        QTest::mouseClick(find<QToolButton>("btnWczytajFakture"), Qt::LeftButton);
        ASSERT_EQ(form->mainPages()->currentIndex(), int(PageWystaw));
        ASSERT_TRUE(getPrintSettings()->editingStored);
    }
    QString iniValue(const char *section, const char *key) const
    {
        return ini->getString(QLatin1String(section), QLatin1String(key), QStringLiteral("-"));
    }
};

TEST_F(IssuingDefaultsTest, PaymentKindSellerAndBoxesComeBackAfterARestart)
{
    // A first start: cash, "Zgodnie z umową", the bill kind (code 4), "Odśwież po zapisie".
    EXPECT_EQ(find<QComboBox>("cbbWystawPaymentForm")->currentText(), QStringLiteral("gotówką"));
    EXPECT_EQ(find<QComboBox>("cbbWystawPaymentDate")->currentText(),
              QStringLiteral("Zgodnie z umową"));
    EXPECT_EQ(form->issuingTab()->header().kind.toLower(), documentKindName(4).toLower());
    EXPECT_TRUE(find<QCheckBox>("checkCzysc")->isChecked());

    pick("cbbWystawPaymentForm", QStringLiteral("przelewem"));
    auto *terms = find<QComboBox>("cbbWystawPaymentDate");
    const QString term = terms->itemText(terms->count() - 1);
    pick("cbbWystawPaymentDate", term);
    QTest::mouseClick(find<QCheckBox>("checkCzysc"), Qt::LeftButton, {}, QPoint(4, 4));
    closeWithExit();
    EXPECT_EQ(iniValue("Main", "FormaPl"), QStringLiteral("przelewem"));
    EXPECT_EQ(iniValue("Main", "TerminPl"), term);
    EXPECT_EQ(iniValue("Main", "Czysc"), QStringLiteral("0"));
    EXPECT_EQ(iniValue("Main", "CB_Rodzaj"), QStringLiteral("4"));
    EXPECT_EQ(iniValue("Main", "Id_sprzed"), QStringLiteral("FIRMA"));

    // The next start: nothing chosen before it, everything from the file.
    Vendor::setDefault(QString());
    openWindow(1);
    EXPECT_EQ(find<QComboBox>("cbbWystawPaymentForm")->currentText(), QStringLiteral("przelewem"));
    EXPECT_EQ(find<QComboBox>("cbbWystawPaymentDate")->currentText(), term);
    EXPECT_FALSE(find<QCheckBox>("checkCzysc")->isChecked());
    EXPECT_EQ(form->issuingTab()->parties().vendor, QStringLiteral("FIRMA"));
    EXPECT_EQ(find<QComboBox>("cbbWystawSprzedawca")->currentText(), QStringLiteral("FIRMA"));
}

// The bills edition prints "Rachunek" from a fresh start; the user's choice of the
// box is kept in the ini and comes back at the next start. The invoicing edition's
// bills keep "Faktura" until ticked.
TEST_F(IssuingDefaultsTest, TheBillHeaderBoxIsTickedAtFirstAndRememberedAcrossRestarts)
{
    QCheckBox *header = find<QCheckBox>("chkDrukujRachunek");
    ASSERT_TRUE(header->isVisible());
    EXPECT_TRUE(header->isChecked());
    EXPECT_TRUE(form->issuingTab()->items().types().printBillHeader);

    closeWithExit();
    EXPECT_EQ(iniValue("Main", "DrukujRachunek"), QStringLiteral("1"));
    openWindow(1);
    header = find<QCheckBox>("chkDrukujRachunek");
    EXPECT_TRUE(header->isChecked());
    QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_FALSE(form->issuingTab()->items().types().printBillHeader);

    closeWithExit();
    EXPECT_EQ(iniValue("Main", "DrukujRachunek"), QStringLiteral("0"));
    openWindow(1);
    EXPECT_FALSE(find<QCheckBox>("chkDrukujRachunek")->isChecked());
    EXPECT_FALSE(form->issuingTab()->items().types().printBillHeader);

    form.reset();
    QFile::remove(env.path(QStringLiteral("Kortum.ini")));
    openWindow(0);
    EXPECT_FALSE(find<QCheckBox>("chkDrukujRachunek")->isChecked());
}

// "Uwagi na fakturze" ticked or not, the remarks mode is the one the next start shows.
TEST_F(IssuingDefaultsTest, TheRemarksModeChosenComesBackAfterARestart)
{
    auto *remarksOn = find<QCheckBox>("checkUwagi");
    EXPECT_FALSE(remarksOn->isChecked());
    for (const bool on : {true, false}) {
        remarksOn = find<QCheckBox>("checkUwagi");
        if (remarksOn->isChecked() != on)
            QTest::mouseClick(remarksOn, Qt::LeftButton, {}, QPoint(4, remarksOn->height() / 2));
        ASSERT_EQ(remarksOn->isChecked(), on);
        closeWithExit();
        EXPECT_EQ(iniValue("Admin", "rgUwagiNaFakturze"), on ? QStringLiteral("1")
                                                             : QStringLiteral("0"));
        openWindow(1);
        EXPECT_EQ(find<QCheckBox>("checkUwagi")->isChecked(), on) << on;
        // Ticked, the remarks are a text: the memo shows.
        if (on) {
            EXPECT_FALSE(find<QPlainTextEdit>("edtWystawUwagi")->isHidden());
        }
    }
}

TEST_F(IssuingDefaultsTest, TheInvoicingEditionKeepsItsBasisAndProcedureButNotAStoredDocumentsOwn)
{
    openWindow(0);
    EXPECT_EQ(form->issuingTab()->calculationBasisText(), QStringLiteral("netto"));
    pick("Liczod", QStringLiteral("brutto"));
    pick("TypFaktury", QStringLiteral("uproszczona"));
    closeWithExit();
    EXPECT_EQ(iniValue("Main", "LiczOd"), QStringLiteral("1"));
    EXPECT_EQ(iniValue("Admin", "Typ faktury2"), QStringLiteral("1"));
    EXPECT_EQ(iniValue("Main", "CB_Rodzaj"), QStringLiteral("0"));

    openWindow(0);
    EXPECT_EQ(form->issuingTab()->calculationBasisText(), QStringLiteral("brutto"));
    EXPECT_EQ(form->issuingTab()->kindPanel().state().procedure, QStringLiteral("uproszczona"));
    EXPECT_EQ(find<QComboBox>("TypFaktury")->currentText(), QStringLiteral("uproszczona"));

    // Closing while a stored document with its own payment form is shown keeps the
    // defaults read at start.
    // (Bills are the kind this edition stores.)
    pick("comboRodzaj", documentKindName(4));
    pick("cbbWystawPaymentForm", QStringLiteral("przelewem"));
    compose();
    press("btnZapisz");
    loadFirstStored();
    EXPECT_EQ(form->issuingTab()->header().paymentForm, QStringLiteral("przelewem"));
    closeWithExit();
    EXPECT_EQ(iniValue("Main", "FormaPl"), QStringLiteral("gotówką"));
}

TEST_F(IssuingDefaultsTest, TickingTheBalanceWhileAStoredDocumentIsShownLeavesItsSettingAlone)
{
    openWindow(0);
    pick("comboRodzaj", documentKindName(4));
    compose();
    press("btnZapisz");
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")), 1);
    EXPECT_FALSE(form->issuingActions()->showBalance());

    loadFirstStored();

    showPage(PageUstawienia);
    auto *balance = find<QCheckBox>("checkSaldo");
    ASSERT_TRUE(balance->isVisible());
    QTest::mouseClick(balance, Qt::LeftButton, {}, QPoint(4, balance->height() / 2));
    EXPECT_TRUE(getPrintSettings()->saldo);
    EXPECT_FALSE(form->issuingActions()->showBalance());

    // A new document takes the setting as it is now.
    showPage(PageWystaw);
    press("btnNowa");
    EXPECT_FALSE(getPrintSettings()->editingStored);
    EXPECT_TRUE(form->issuingActions()->showBalance());
    showPage(PageUstawienia);
    QTest::mouseClick(balance, Qt::LeftButton, {}, QPoint(4, balance->height() / 2));
    EXPECT_FALSE(form->issuingActions()->showBalance());

    // With the balance ticked, a stored document loaded back prints without it.
    QTest::mouseClick(balance, Qt::LeftButton, {}, QPoint(4, balance->height() / 2));
    ASSERT_TRUE(form->issuingActions()->showBalance());
    loadFirstStored();
    EXPECT_FALSE(form->issuingActions()->showBalance());
}

TEST_F(IssuingDefaultsTest, AStoredKindTheEditionDoesNotOfferGivesItsDefaultKindAndANumber)
{
    const struct
    {
        int edition;
        int stored;
        const char *kind;
        const char *written;
    } cases[] = {
            {1, 999, "rachunek", "4"},
            {1, 0, "rachunek", "4"},
            {0, 999, "faktura", "0"},
            {0, -1, "faktura", "0"},
    };
    for (const auto &c : cases) {
        form.reset();
        ini->setInt(QStringLiteral("Main"), QStringLiteral("CB_Rodzaj"), c.stored);
        openWindow(c.edition);
        auto *kinds = find<QComboBox>("comboRodzaj");
        EXPECT_EQ(kinds->currentText(), QLatin1String(c.kind)) << c.edition << " " << c.stored;
        EXPECT_FALSE(shown("edtWystawNumerDokumentu").isEmpty()) << c.edition << " " << c.stored;
        closeWithExit();
        EXPECT_EQ(iniValue("Main", "CB_Rodzaj"), QLatin1String(c.written))
                << c.edition << " " << c.stored;
    }
}

TEST_F(IssuingDefaultsTest, TheTabsOwnRemarksAndAdditionalTextComeBackAfterAStoredDocument)
{
    auto *remarksOn = find<QCheckBox>("checkUwagi");
    auto *remarks = find<QPlainTextEdit>("edtWystawUwagi");
    auto *additionalOn = find<QCheckBox>("chkDodatkowy");
    auto *additional = find<QPlainTextEdit>("ED_Tekst");
    // A bill stored with its own remarks and no additional text.
    if (!remarksOn->isChecked())
        QTest::mouseClick(remarksOn, Qt::LeftButton, {}, QPoint(4, remarksOn->height() / 2));
    retype(remarks, QStringLiteral("Uwagi rachunku"));
    compose();
    press("btnZapisz");
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY WHERE UWAGI = 'Uwagi rachunku'")),
              1);

    // The user's own texts for the next document, then the stored bill shown.
    retype(remarks, QStringLiteral("Dziękujemy za zakupy"));
    QTest::mouseClick(additionalOn, Qt::LeftButton, {}, QPoint(4, additionalOn->height() / 2));
    retype(additional, QStringLiteral("Towar wydano z magazynu"));
    loadFirstStored();
    EXPECT_EQ(remarks->toPlainText(), QStringLiteral("Uwagi rachunku"));
    EXPECT_EQ(additional->toPlainText(), QString());

    // "Nowy" gives the tab its own texts and boxes back.
    press("btnNowa");
    EXPECT_FALSE(getPrintSettings()->editingStored);
    EXPECT_EQ(remarks->toPlainText(), QStringLiteral("Dziękujemy za zakupy"));
    EXPECT_TRUE(remarksOn->isChecked());
    EXPECT_EQ(additional->toPlainText(), QStringLiteral("Towar wydano z magazynu"));
    EXPECT_TRUE(additionalOn->isChecked());
    // The next document carries them.
    compose();
    press("btnZapisz");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY WHERE UWAGI = ? AND "
                                   "DODATKOWYTEKST = ?"),
                    {QStringLiteral("Dziękujemy za zakupy"),
                     QStringLiteral("Towar wydano z magazynu")}),
              1);
}

// The shared remarks and additional text are the tab's own. A stored bill shown by
// "Popraw dokument" or "Wczytaj jako nowy" shows its own texts: passing through their
// boxes, or editing them for that document, leaves the shared texts as they were, and
// "Nowy" gives the tab its own texts back for the next bill.
TEST_F(IssuingDefaultsTest, LeavingAStoredDocumentsTextsKeepsTheTabsOwnTexts)
{
    auto *remarksOn = find<QCheckBox>("checkUwagi");
    auto *remarks = find<QPlainTextEdit>("edtWystawUwagi");
    auto *additionalOn = find<QCheckBox>("chkDodatkowy");
    auto *additional = find<QPlainTextEdit>("ED_Tekst");
    // Typed into the box and left with Tab, as a user does.
    const auto retypeAndLeave = [](QPlainTextEdit *memo, const QString &text) {
        retype(memo, text);
        QTest::keyClick(memo, Qt::Key_Tab);
    };
    const auto passThrough = [](QPlainTextEdit *memo) {
        memo->setFocus();
        QTest::keyClick(memo, Qt::Key_Tab);
    };
    const auto shared = [this] {
        QSqlQuery query(data.module()->mainDatabase());
        if (!query.exec(QStringLiteral("SELECT UWAGI, DODATKOWY FROM UWAGI")) || !query.next())
            return QStringList();
        return QStringList{query.value(0).toString(), query.value(1).toString()};
    };
    const auto tick = [](QCheckBox *box, bool on) {
        if (box->isChecked() != on)
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        ASSERT_EQ(box->isChecked(), on);
    };

    // A bill stored with its own remarks and additional text.
    tick(remarksOn, true);
    retypeAndLeave(remarks, QStringLiteral("Uwagi rachunku"));
    tick(additionalOn, true);
    retypeAndLeave(additional, QStringLiteral("Tekst B2"));
    compose();
    press("btnZapisz");
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY WHERE UWAGI = ? "
                                   "AND DODATKOWYTEKST = ?"),
                    {QStringLiteral("Uwagi rachunku"), QStringLiteral("Tekst B2")}),
              1);

    // The tab's own texts: its additional text not printed.
    retypeAndLeave(remarks, QStringLiteral("Dziękujemy za zakupy"));
    retypeAndLeave(additional, QStringLiteral("Moj tekst"));
    tick(additionalOn, false);
    const QStringList own = {QStringLiteral("Dziękujemy za zakupy"), QStringLiteral("Moj tekst")};
    ASSERT_EQ(shared(), own);

    // "Popraw dokument": the bill's texts pass through their boxes, its remarks are
    // changed for it and it is saved again.
    loadFirstStored();
    EXPECT_EQ(remarks->toPlainText(), QStringLiteral("Uwagi rachunku"));
    EXPECT_EQ(additional->toPlainText(), QStringLiteral("Tekst B2"));
    passThrough(additional);
    retypeAndLeave(remarks, QStringLiteral("Uwagi poprawione"));
    EXPECT_EQ(shared(), own);
    press("btnZapisz");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY WHERE UWAGI = ? "
                                   "AND DODATKOWYTEKST = ?"),
                    {QStringLiteral("Uwagi poprawione"), QStringLiteral("Tekst B2")}),
              1);
    EXPECT_EQ(shared(), own);
    press("btnNowa");
    EXPECT_EQ(remarks->toPlainText(), own.at(0));
    EXPECT_EQ(additional->toPlainText(), own.at(1));
    EXPECT_FALSE(additionalOn->isChecked());

    // "Wczytaj jako nowy" on the same bill: its texts pass through their boxes.
    showPage(PageFaktury);
    auto *grid = find<RegisterGrid>("dbgrdFaktury0");
    ASSERT_EQ(grid->model()->rowCount(), 1);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(0, 1)).center());
    issueAsNew();
    ASSERT_EQ(form->mainPages()->currentIndex(), int(PageWystaw));
    EXPECT_EQ(remarks->toPlainText(), QStringLiteral("Uwagi poprawione"));
    EXPECT_EQ(additional->toPlainText(), QStringLiteral("Tekst B2"));
    passThrough(remarks);
    passThrough(additional);
    EXPECT_EQ(shared(), own);

    // "Nowy": the next bill carries the tab's own texts, its additional text unprinted.
    press("btnNowa");
    EXPECT_EQ(remarks->toPlainText(), own.at(0));
    EXPECT_EQ(additional->toPlainText(), own.at(1));
    EXPECT_FALSE(additionalOn->isChecked());
    compose();
    press("btnZapisz");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY WHERE UWAGI = ? "
                                   "AND DODATKOWYTEKST IS NULL"),
                    {own.at(0)}),
              1);
    EXPECT_EQ(shared(), own);
}
