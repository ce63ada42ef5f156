/*
 * Drives the goods form as a user would, typing into fields, leaving them, choosing a rate and
 * pressing OK, then reads the stored TOWARY row back. The configuration given to the form decides
 * whether it shows net, gross and VAT rate or a single price. Prices are recomputed when a field
 * is left, a rate is chosen or OK is pressed. Stock keeping is a static switch of towar, which the
 * fixture turns off after each test.
 */
#include "editorfixture.h"

#include <frame/amounts.h>
#include <frame/configurablelist.h>
#include <masterdata/towar.h>
#include <masterdata/ui/tformware.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

class WareEditorTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        m_invoices = newConfiguration(0, QStringLiteral("1.0"), QString());
        m_vatRates.reset(newConfigurableList(int(ConfigurableListKind::VatRate),
                                             m_configuration->settingsFolder()));
        ASSERT_TRUE(m_vatRates);
    }
    void TearDown() override
    {
        // The switch outlives a test; left on, it would let later forms change the stock fields.
        towar::setWarehouseMode(false);
        m_invoices->release();
        EditorTest::TearDown();
    }
    // The forms of a test share m_ident, where an accepted form leaves the identifier it stored.
    // Price mode 0 starts from the net price, 1 from the gross price.
    std::unique_ptr<TFormWare> makeForm(IConfiguration *configuration, int priceMode)
    {
        return std::make_unique<TFormWare>(nullptr, m_ident, *m_vatRates, priceMode,
                                           configuration, &m_colors);
    }
    // The prices match the rate: 10 net at 23% is 12.3 gross. A minimum of -1 means that no stock
    // is kept for the goods.
    void storeGoods(const QString &ident, double stock, double minimum)
    {
        towar goods(ident, QStringLiteral("Młotek"), QString(), QStringLiteral("szt."),
                    QString(), QString(), stock, minimum, 10, 12.3, QStringLiteral("23"),
                    QString(), 1, ident, QString(), false);
        ASSERT_TRUE(goods.save(towar()));
    }
    // Picks a rate from the list as the user does.
    static void chooseRate(TFormWare *form, const QString &rate)
    {
        const int index = form->cbbVatRate->findText(rate);
        ASSERT_GE(index, 0) << rate.toStdString();
        form->cbbVatRate->setCurrentIndex(index);
        // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex,
        // so the signal is sent by hand.
        emit form->cbbVatRate->activated(index);
    }
    // The column name is pasted into the statement because SQL cannot bind one; the identifier is
    // bound.
    QVariant column(const QString &name, const QString &ident)
    {
        return scalar(QStringLiteral("SELECT ") + name
                              + QStringLiteral(" FROM TOWARY WHERE IDENT = ?"),
                      {ident});
    }

    IConfiguration *m_invoices = nullptr;
    ConfigurableListPtr m_vatRates;
    QString m_ident;
};

} // namespace

TEST_F(WareEditorTest, pricesFollowEachOtherThroughTheRate)
{
    auto net = makeForm(m_invoices, 0);
    EXPECT_EQ(net->cbbVatRate->currentText(), QStringLiteral("23"));
    net->edtNet->setText(QStringLiteral("100"));
    leave(net->edtNet);
    EXPECT_EQ(net->edtNet->text(), QStringLiteral("100,00"));
    EXPECT_EQ(net->edtGross->text(), QStringLiteral("123,00"));
    chooseRate(net.get(), QStringLiteral("5"));
    // 4,30 at 5% is 4,515, which rounds up to 4,52.
    net->edtNet->setText(QStringLiteral("4,30"));
    leave(net->edtNet);
    EXPECT_EQ(net->edtGross->text(), QStringLiteral("4,52"));
    // An exempt rate is no number and adds no tax, so the gross equals the net. Choosing the rate
    // is enough to update it, without leaving a field.
    chooseRate(net.get(), QStringLiteral("zw."));
    EXPECT_EQ(net->edtGross->text(), QStringLiteral("4,30"));
    // A dot is accepted as the decimal separator and shown as a comma.
    net->edtNet->setText(QStringLiteral("12.5"));
    leave(net->edtNet);
    EXPECT_EQ(net->edtNet->text(), QStringLiteral("12,50"));
    // Rounded once from the text, halves away from zero.
    chooseRate(net.get(), QStringLiteral("23"));
    // The gross follows the rounded net: 987,65 * 1,23 = 1214,8095, shown as 1214,81. Taken from
    // the unrounded 987,645 it would be 1214,80.
    net->edtNet->setText(QStringLiteral("987,645"));
    leave(net->edtNet);
    EXPECT_EQ(net->edtNet->text(), QStringLiteral("987,65"));
    EXPECT_EQ(net->edtGross->text(), QStringLiteral("1214,81"));
    // Rounding halves to even would give 0,12 here.
    net->edtNet->setText(QStringLiteral("0,125"));
    leave(net->edtNet);
    EXPECT_EQ(net->edtNet->text(), QStringLiteral("0,13"));

    auto gross = makeForm(m_invoices, 1);
    EXPECT_TRUE(gross->rbGross->isChecked());
    EXPECT_FALSE(gross->edtNet->isEnabled());
    gross->edtGross->setText(QStringLiteral("987,645"));
    leave(gross->edtGross);
    EXPECT_EQ(gross->edtGross->text(), QStringLiteral("987,65"));
    // Backwards through the rate: 100 / 1,23 = 81,3008, so the net is 81,30 while the typed gross
    // stays.
    gross->edtGross->setText(QStringLiteral("100"));
    leave(gross->edtGross);
    EXPECT_EQ(gross->edtNet->text(), QStringLiteral("81,30"));
    EXPECT_EQ(gross->edtGross->text(), QStringLiteral("100,00"));
    grabTo(gross.get(), QStringLiteral("ware-invoices.png"));
}

TEST_F(WareEditorTest, theBillsEditionShowsOnePriceAndStoresVatZero)
{
    // Gross mode is passed on purpose: with a single price the net field must stay enabled all the
    // same.
    auto form = makeForm(m_configuration, 1);
    // A child widget counts as visible only once its window is shown, so the checks below need
    // this call.
    form->show();
    EXPECT_EQ(form->lblNet->text(), QStringLiteral("Cena"));
    EXPECT_TRUE(form->edtNet->isVisible());
    EXPECT_TRUE(form->edtNet->isEnabled());
    for (QWidget *hidden : QList<QWidget *>{form->edtGross, form->cbbVatRate, form->lblGross,
                                            form->lblVatRate, form->rbGross, form->rbNet})
        EXPECT_FALSE(hidden->isVisible());
    form->edtIdent->setText(QStringLiteral("Usługa"));
    form->edtNet->setText(QStringLiteral("150"));
    form->btnOk->click();
    ASSERT_EQ(form->result(), QDialog::Accepted) << shownTexts().join('\n').toStdString();
    EXPECT_EQ(m_ident, QStringLiteral("Usługa"));
    // With a rate of 0 the one price goes into both the net and the gross column.
    EXPECT_EQ(column(QStringLiteral("VAT"), m_ident).toString(), QStringLiteral("0"));
    EXPECT_EQ(column(QStringLiteral("NETTO"), m_ident).toDouble(), 150);
    EXPECT_EQ(column(QStringLiteral("BRUTTO"), m_ident).toDouble(), 150);
    grabTo(form.get(), QStringLiteral("ware.png"));
}

TEST_F(WareEditorTest, okWithoutAChangeWritesNothingAndABlankIdentifierIsRefused)
{
    storeGoods(QStringLiteral("M1"), 0, -1);
    const QStringList before = tableDump(QStringLiteral("TOWARY"));
    m_ident = QStringLiteral("M1");
    // Arranged before the dialog opens, because showWareEditDialog returns only after it has
    // closed.
    whenShown<TFormWare>([](TFormWare *form) { form->btnOk->click(); });
    // OK without a change reports false, as nothing was stored.
    EXPECT_FALSE(showWareEditDialog(nullptr, &m_colors, m_invoices, 0, m_ident));
    EXPECT_EQ(tableDump(QStringLiteral("TOWARY")), before);
    EXPECT_EQ(boxCount(), 0) << shownTexts().join('\n').toStdString();

    auto form = makeForm(m_invoices, 0);
    form->show();
    // Spaces alone count as blank; the form gives message 44 and stays open.
    form->edtIdent->setText(QStringLiteral("  "));
    form->btnOk->click();
    EXPECT_TRUE(messageShown(44));
    EXPECT_TRUE(form->isVisible());
}

TEST_F(WareEditorTest, withStockKeepingOffTheStoredStockIsKept)
{
    storeGoods(QStringLiteral("M1"), 5, 2);
    // The switch is set before the form is made and the goods are loaded.
    towar::setWarehouseMode(false);
    auto form = makeForm(m_invoices, 0);
    ASSERT_TRUE(form->loadGoods(QStringLiteral("M1")));
    form->edtName->setPlainText(QStringLiteral("Młotek duży"));
    form->btnOk->click();
    ASSERT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(column(QStringLiteral("MAGAZYN"), QStringLiteral("M1")).toDouble(), 5);
    EXPECT_EQ(column(QStringLiteral("MINIMUM"), QStringLiteral("M1")).toDouble(), 2);

    // With stock keeping on, unticking "Magazyn" ends the stock keeping.
    towar::setWarehouseMode(true);
    auto kept = makeForm(m_invoices, 0);
    ASSERT_TRUE(kept->loadGoods(QStringLiteral("M1")));
    EXPECT_TRUE(kept->chkWarehouse->isChecked());
    kept->chkWarehouse->click();
    kept->btnOk->click();
    ASSERT_EQ(kept->result(), QDialog::Accepted);
    // Unticking clears the stock of 5 and sets the minimum back to -1.
    EXPECT_EQ(column(QStringLiteral("MAGAZYN"), QStringLiteral("M1")).toDouble(), 0);
    EXPECT_EQ(column(QStringLiteral("MINIMUM"), QStringLiteral("M1")).toDouble(), -1);
}

// A rate the rate list does not offer (a former rate, or one the user switched
// off in "Ustawienia stawek VAT") is shown and stays stored through an OK that
// changes other fields, the gross price following it; only the user's own
// choice of another rate replaces it.
TEST_F(WareEditorTest, aStoredRateTheListDoesNotOfferIsShownAndKept)
{
    QList<ConfigurableEntry> checks = m_vatRates->entries();
    for (ConfigurableEntry &entry : checks) {
        if (entry.text == QLatin1String("8"))
            entry.enabled = false;
    }
    ASSERT_TRUE(m_vatRates->saveChecks(checks));
    // A new list object is needed to read the checks just saved to the settings folder.
    m_vatRates.reset(newConfigurableList(int(ConfigurableListKind::VatRate),
                                         m_configuration->settingsFolder()));
    // 22 and 3 stand for rates missing from the list; the loop adds those that are in it but
    // switched off.
    QStringList rates = {QStringLiteral("22"), QStringLiteral("3")};
    for (const ConfigurableEntry &entry : m_vatRates->entries()) {
        if (!entry.enabled)
            rates.append(entry.text);
    }
    ASSERT_TRUE(rates.contains(QStringLiteral("8")));

    for (const QString &rate : rates) {
        SCOPED_TRACE(rate.toStdString());
        ASSERT_FALSE(m_vatRates->enabledTexts().contains(rate));
        const double percent = QString(rate).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
        const QString ident = QStringLiteral("R") + rate;
        towar goods(ident, QStringLiteral("Młotek"), QString(), QStringLiteral("szt."), QString(),
                    QString(), 0, -1, 10, roundTo(10 * (1 + percent / 100), 2), rate, QString(),
                    1, ident, QString(), false);
        ASSERT_TRUE(goods.save(towar()));

        auto form = makeForm(m_invoices, 0);
        ASSERT_TRUE(form->loadGoods(ident));
        EXPECT_EQ(form->cbbVatRate->currentText().toStdString(), rate.toStdString());
        form->edtName->setPlainText(QStringLiteral("Młotek duży"));
        // The field is not left before OK, so OK itself has to bring the gross up to date: at 22%
        // the net of 20 gives 24.4.
        form->edtNet->setText(QStringLiteral("20"));
        form->btnOk->click();
        ASSERT_EQ(form->result(), QDialog::Accepted) << shownTexts().join('\n').toStdString();
        EXPECT_EQ(column(QStringLiteral("VAT"), ident).toString().toStdString(),
                  rate.toStdString());
        EXPECT_DOUBLE_EQ(column(QStringLiteral("BRUTTO"), ident).toDouble(),
                         roundTo(20 * (1 + percent / 100), 2));

        // A second form loads the row just stored with net 20; at the chosen 23% its gross becomes
        // 24.6.
        auto chosen = makeForm(m_invoices, 0);
        ASSERT_TRUE(chosen->loadGoods(ident));
        chooseRate(chosen.get(), QStringLiteral("23"));
        chosen->btnOk->click();
        ASSERT_EQ(chosen->result(), QDialog::Accepted);
        EXPECT_EQ(column(QStringLiteral("VAT"), ident).toString(), QStringLiteral("23"));
        EXPECT_DOUBLE_EQ(column(QStringLiteral("BRUTTO"), ident).toDouble(), 24.6);
    }
}
