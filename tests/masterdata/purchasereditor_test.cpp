/*
 * Drives the purchaser dialog through its widgets and checks what ends up in the KONTRAHENCI
 * table. A test either builds TFormPurchaser itself, calling loadPurchaser() first when it edits a
 * stored row, or goes through showPurchaserEditDialog() with a click arranged beforehand by
 * whenShown(). The identifier travels in m_ident, which the form reads and, after an accepted
 * save, writes back. Refusals are recognised by message number and by the dialog staying open, and
 * unchanged data by comparing table dumps taken before and after.
 */
#include "editorfixture.h"

#include <masterdata/purchaser.h>
#include <masterdata/ui/tformpurchaser.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Keeps the identifier as a fixture member so that it outlives the form objects, which are locals
// of the test bodies.
class PurchaserEditorTest : public EditorTest
{
protected:
    // Stores a purchaser with the given country code through the record.
    void storePurchaser(const QString &ident, const QString &countryCode = QStringLiteral("PL"))
    {
        // The arguments are positional, and later checks depend on several of them: 5 is the
        // discount, "22 111" the TELEFON value, "faktura" goes to RODZAJ, "notatka" to NOTATKA,
        // and the single blank is the identity card's issuer.
        Purchaser purchaser(ident, QStringLiteral("5260250274"),
                            Address(QStringLiteral("Polna"), QStringLiteral("5"), QString(),
                                    QStringLiteral("00-950"), QStringLiteral("Warszawa"),
                                    QStringLiteral("Polska"), countryCode),
                            IdentityCard(QString(), QString(), QStringLiteral(" ")),
                            QString(), QStringLiteral("ACME"), QStringLiteral("22 111"),
                            QString(), QString(), QString(), QString(), QString(), 5, QString(),
                            QString(), QString(), QString(), QString(), QString(), QString(),
                            QString(), QStringLiteral("faktura"), QString(), QString(),
                            QString(), QStringLiteral("notatka"), QString(), QString());
        // Mode 2 with an empty previous record stores a new row. A failing ASSERT leaves only this
        // helper, not the calling test, so the test would go on without its purchaser.
        ASSERT_TRUE(purchaser.save(2, Purchaser()));
    }
    // The identifier is bound as a value, but a column name cannot be bound and is joined into the
    // text. NULL and an empty text both come back as an empty string, so this helper cannot tell
    // them apart.
    QString column(const QString &name, const QString &ident)
    {
        // Column names come from the test itself.
        return scalar(QStringLiteral("SELECT ") + name
                              + QStringLiteral(" FROM KONTRAHENCI WHERE IDENT = ?"),
                      {ident})
                .toString();
    }

    // Starts empty in each test, because GoogleTest builds a new fixture object for each one.
    QString m_ident;
};

} // namespace

// Leaving the field and pressing Enter must both run the same cleaning, so the out-of-range 150 is
// tried both ways.
TEST_F(PurchaserEditorTest, theDiscountIsCleanedWhenLeftOrOnEnter)
{
    // The first flag is true in the tests that add a purchaser and false in those that load a
    // stored one.
    TFormPurchaser form(nullptr, &m_colors, m_configuration, nullptr, m_ident, true, false);
    // The pairs mark the limits: 99,99 is kept while 100 already falls back to 0. A decimal point
    // becomes a comma, a leading minus stays, and a minus further in is dropped, so "1-2" turns
    // into 12. Text without digits gives 0.
    const struct
    {
        const char *typed;
        const char *kept;
    } cases[] = {{"150", "0"},   {"100", "0"},    {"99,99", "99,99"}, {"12.5", "12,5"},
                 {"-30", "-30"}, {"abc", "0"},    {"1-2", "12"}};
    for (const auto &c : cases) {
        form.edtDiscount->setText(QString::fromUtf8(c.typed));
        leave(form.edtDiscount);
        EXPECT_EQ(form.edtDiscount->text(), QString::fromUtf8(c.kept)) << c.typed;
    }
    form.edtDiscount->setText(QStringLiteral("150"));
    press(form.edtDiscount, Qt::Key_Return);
    EXPECT_EQ(form.edtDiscount->text(), QStringLiteral("0"));
    // 0 is QDialog::Rejected and also the value a new dialog starts with, so this proves that
    // Return did not accept the form.
    EXPECT_EQ(form.result(), 0);
}

TEST_F(PurchaserEditorTest, aBlankIdentifierIsRefusedWithMessage44)
{
    TFormPurchaser form(nullptr, &m_colors, m_configuration, nullptr, m_ident, true, false);
    // The form has to be shown first, or the later isVisible() check would fail whatever the OK
    // button did.
    form.show();
    form.edtIdent->setText(QStringLiteral("   "));
    form.btnOk->click();
    EXPECT_TRUE(messageShown(44));
    // The three blanks are trimmed away and the field itself is left empty, so an identifier of
    // spaces is treated like a missing one.
    EXPECT_EQ(form.edtIdent->text(), QString());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KONTRAHENCI")).toInt(), 0);
}

TEST_F(PurchaserEditorTest, addingStoresTheCountryCodeOfATypedName)
{
    // Must be set before the form is built: the constructor puts these ten digits into the NIP
    // field, and the identifier is typed separately below.
    m_ident = QStringLiteral("5260250274");
    TFormPurchaser form(nullptr, &m_colors, m_configuration, nullptr, m_ident, true, false);
    EXPECT_EQ(form.edtNip->text(), QStringLiteral("5260250274"));
    EXPECT_EQ(form.cbbCountryCode->currentText(), QStringLiteral("POLSKA"));
    EXPECT_EQ(form.cbbCountryCode->count(), 250);
    // isHidden() is asked because this form is never shown before the check: isVisible() would be
    // false for all its children, while isHidden() is true only for one hidden explicitly.
    EXPECT_TRUE(form.cbbDefaultDocumentType->isHidden());
    form.edtIdent->setText(QStringLiteral("  Mińsk  "));
    // setEditText() types into the combo box without choosing an entry. The name is in lower case
    // on purpose, yet it must still be matched and stored as BY.
    form.cbbCountryCode->setEditText(QStringLiteral("białoruś"));
    form.edtDiscount->setText(QStringLiteral("12.5"));
    form.btnOk->click();
    // The texts of the shown boxes are added to the failure output, so a refused save tells its
    // reason.
    ASSERT_EQ(form.result(), QDialog::Accepted) << shownTexts().join('\n').toStdString();
    // The form hands back the trimmed identifier, replacing the digits it was given, so the caller
    // can find the new row.
    EXPECT_EQ(m_ident, QStringLiteral("Mińsk"));
    EXPECT_EQ(column(QStringLiteral("COUNTRY_CODE"), QStringLiteral("Mińsk")),
              QStringLiteral("BY"));
    // "12.5" was typed with a point and is displayed with a comma, so this checks that the number
    // survives both conversions.
    EXPECT_EQ(scalar(QStringLiteral("SELECT RABAT FROM KONTRAHENCI")).toDouble(), 12.5);
    // Identity-card fields left alone: the issuer keeps its one blank.
    EXPECT_EQ(column(QStringLiteral("DOWOD_WYDAWCA"), QStringLiteral("Mińsk")),
              QStringLiteral(" "));
}

TEST_F(PurchaserEditorTest, okWithoutAChangeClosesAsCancelledAndWritesNothing)
{
    storePurchaser(QStringLiteral("ACME"));
    const QStringList before = tableDump(QStringLiteral("KONTRAHENCI"));
    m_ident = QStringLiteral("ACME");
    // The click is arranged before the call because showPurchaserEditDialog() returns only when
    // the dialog has closed.
    whenShown<TFormPurchaser>([](TFormPurchaser *form) { form->btnOk->click(); });
    // False here means that nothing was saved, even though OK was pressed rather than Cancel.
    EXPECT_FALSE(showPurchaserEditDialog(nullptr, &m_colors, m_configuration, nullptr, m_ident));
    EXPECT_EQ(tableDump(QStringLiteral("KONTRAHENCI")), before);
    EXPECT_EQ(boxCount(), 0) << shownTexts().join('\n').toStdString();

    // An unknown purchaser is not shown; an empty identifier says nothing.
    m_ident = QStringLiteral("nikt");
    EXPECT_FALSE(showPurchaserEditDialog(nullptr, &m_colors, m_configuration, nullptr, m_ident));
    EXPECT_TRUE(messageShown(78));
    m_ident.clear();
    EXPECT_FALSE(showPurchaserEditDialog(nullptr, &m_colors, m_configuration, nullptr, m_ident));
    // The count is cumulative: the one box is still message 78 from the unknown identifier, so the
    // empty identifier added none.
    EXPECT_EQ(boxCount(), 1);
}

// A code without a name leaves the combo box blank. Saving another field must not mistake that
// blank for a cleared country.
TEST_F(PurchaserEditorTest, editingKeepsAStoredCodeTheTableDoesNotName)
{
    storePurchaser(QStringLiteral("ACME"), QStringLiteral("XY"));
    m_ident = QStringLiteral("ACME");
    TFormPurchaser form(nullptr, &m_colors, m_configuration, nullptr, m_ident, false, false);
    // A form built directly does not load the row by itself. ASSERT stops here, since the edits
    // below mean nothing on an empty form.
    ASSERT_TRUE(form.loadPurchaser(m_ident));
    EXPECT_EQ(form.cbbCountryCode->currentText(), QString());
    EXPECT_EQ(form.edtDiscount->text(), QStringLiteral("5"));
    // Some real change is needed, because OK on untouched data closes the dialog as cancelled and
    // would never reach the save.
    form.edtPhone->setText(QStringLiteral("22 999"));
    form.btnOk->click();
    ASSERT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(column(QStringLiteral("COUNTRY_CODE"), m_ident), QStringLiteral("XY"));
    EXPECT_EQ(column(QStringLiteral("TELEFON"), m_ident), QStringLiteral("22 999"));
    // The hidden document kind and the note survive the edit.
    EXPECT_EQ(column(QStringLiteral("RODZAJ"), m_ident), QStringLiteral("faktura"));
    EXPECT_EQ(column(QStringLiteral("NOTATKA"), m_ident), QStringLiteral("notatka"));
}

TEST_F(PurchaserEditorTest, aRefusedSaveKeepsTheDialogOpenWithTheInput)
{
    storePurchaser(QStringLiteral("ACME"));
    storePurchaser(QStringLiteral("Beta"));
    m_ident = QStringLiteral("Beta");
    TFormPurchaser form(nullptr, &m_colors, m_configuration, nullptr, m_ident, false, false);
    ASSERT_TRUE(form.loadPurchaser(m_ident));
    form.show();
    // Renames Beta to an identifier that another row already holds, which the save refuses with
    // message 81.
    form.edtIdent->setText(QStringLiteral("ACME"));
    form.btnOk->click();
    EXPECT_TRUE(messageShown(81));
    EXPECT_TRUE(form.isVisible());
    EXPECT_NE(form.result(), QDialog::Accepted);

    // A text the database's character set cannot hold is refused too.
    form.edtIdent->setText(QStringLiteral("Beta"));
    // The identifier was put back first, so the phone text is now the only reason for a refusal.
    form.edtPhone->setText(QStringLiteral("電話"));
    form.btnOk->click();
    EXPECT_TRUE(messageShown(71));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.edtPhone->text(), QStringLiteral("電話"));
    // The stored phone is still the one from storePurchaser(): the refused save left no partial
    // change in the row.
    EXPECT_EQ(column(QStringLiteral("TELEFON"), QStringLiteral("Beta")),
              QStringLiteral("22 111"));

    // The same form object saves on the third click, so the two refusals must not leave it in a
    // state that blocks a corrected input.
    form.edtPhone->setText(QStringLiteral("22 333"));
    form.btnOk->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    grabTo(&form, QStringLiteral("purchaser.png"));
}

TEST_F(PurchaserEditorTest, enterNeverSavesAndEscapeInTheDiscountStays)
{
    TFormPurchaser form(nullptr, &m_colors, m_configuration, nullptr, m_ident, true, false);
    form.show();
    form.edtIdent->setText(QStringLiteral("Nowy"));
    // Return is sent to a field and then to the dialog itself, because a default button could
    // react to either.
    press(form.edtIdent, Qt::Key_Return);
    press(&form, Qt::Key_Return);
    EXPECT_TRUE(form.isVisible());
    // Escape in the discount field is handled there and must not reach the dialog; from the
    // identifier field it closes the form as rejected.
    press(form.edtDiscount, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KONTRAHENCI")).toInt(), 0);
    press(form.edtIdent, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST_F(PurchaserEditorTest, okWithoutAChangeWritesNothingAlsoForAnEmptyCountryCode)
{
    // A purchaser that a stored bill uses: a changed printed field would keep a version.
    for (const QVariant &code : {QVariant(QString()), QVariant(QMetaType::fromType<QString>())}) {
        // One pass uses an empty QString, the other a null string variant, which Qt SQL binds as
        // NULL. Neither may look like a change when the form reads the country back.
        storePurchaser(QStringLiteral("ACME"));
        QSqlQuery update(database());
        update.prepare(QStringLiteral("UPDATE KONTRAHENCI SET COUNTRY_CODE = ?"));
        update.addBindValue(code);
        ASSERT_TRUE(update.exec());
        QSqlQuery bill(database());
        ASSERT_TRUE(bill.exec(QStringLiteral("INSERT INTO FAKTURY (NR_FAKTURY, ID_KONTRAHENTA) "
                                             "VALUES ('1/01/2017', 'ACME')")));
        // Both dumps are taken after the setup statements, so a difference can only come from the
        // dialog.
        const QStringList before = tableDump(QStringLiteral("KONTRAHENCI"));
        const QStringList bills = tableDump(QStringLiteral("FAKTURY"));

        m_ident = QStringLiteral("ACME");
        whenShown<TFormPurchaser>([](TFormPurchaser *form) {
            EXPECT_EQ(form->cbbCountryCode->currentText(), QString());
            form->btnOk->click();
        });
        EXPECT_FALSE(showPurchaserEditDialog(nullptr, &m_colors, m_configuration, nullptr,
                                             m_ident));
        EXPECT_EQ(tableDump(QStringLiteral("KONTRAHENCI")), before);
        // The bills are compared too, since a kept version would also be entered in the documents
        // that name the purchaser.
        EXPECT_EQ(tableDump(QStringLiteral("FAKTURY")), bills);
        EXPECT_EQ(boxCount(), 0) << shownTexts().join('\n').toStdString();

        // Choosing a country still stores its code.
        TFormPurchaser form(nullptr, &m_colors, m_configuration, nullptr, m_ident, false, false);
        ASSERT_TRUE(form.loadPurchaser(m_ident));
        form.cbbCountryCode->setEditText(QStringLiteral("NIEMCY"));
        form.btnOk->click();
        ASSERT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(column(QStringLiteral("COUNTRY_CODE"), m_ident), QStringLiteral("DE"));

        // Both tables are emptied without a condition, so that the next pass can store ACME and
        // bill 1/01/2017 again.
        QSqlQuery clear(database());
        ASSERT_TRUE(clear.exec(QStringLiteral("DELETE FROM FAKTURY")));
        ASSERT_TRUE(clear.exec(QStringLiteral("DELETE FROM KONTRAHENCI")));
    }

    // A purchaser row that holds little more than its identifier.
    QSqlQuery query(database());
    // Nearly all columns are left unset here. The values the form shows for them must compare
    // equal to what was loaded, or OK would write the row.
    ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO KONTRAHENCI (IDENT, WIDOCZNY) "
                                          "VALUES ('MALY', 1)")));
    ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO FAKTURY (NR_FAKTURY, ID_KONTRAHENTA) "
                                          "VALUES ('2/01/2017', 'MALY')")));
    const QStringList sparse = tableDump(QStringLiteral("KONTRAHENCI"));
    m_ident = QStringLiteral("MALY");
    whenShown<TFormPurchaser>([](TFormPurchaser *form) { form->btnOk->click(); });
    EXPECT_FALSE(showPurchaserEditDialog(nullptr, &m_colors, m_configuration, nullptr, m_ident));
    EXPECT_EQ(tableDump(QStringLiteral("KONTRAHENCI")), sparse);
}
