#include "issuingwindowfixture.h"

#include <platform/messagepresenter.h>
#include <registers/ui/registergrid.h>

namespace {

// The issuing window of an edition that issues receipts, the only kind saved without
// a purchaser: what a save stores is the purchaser the combo shows.
class ShownPurchaserStoredTest : public IssuingWindowTest,
                                 public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        prepareData();
        openWindow(GetParam());
    }
    QString storedPurchaser(const QString &number)
    {
        QSqlQuery query(data.module()->mainDatabase());
        query.prepare(QStringLiteral(
                "SELECT COALESCE(ID_KONTRAHENTA, '') FROM FAKTURY WHERE NR_FAKTURY = ?"));
        query.addBindValue(number);
        return query.exec() && query.next() ? query.value(0).toString().trimmed()
                                            : QStringLiteral("<no row>");
    }
    QString shownPurchaser() { return find<QComboBox>("cbbWystawNabywca")->currentText(); }
    // Saves the document shown and answers its number.
    QString save()
    {
        const QString number = shown("edtWystawNumerDokumentu");
        press("btnZapisz");
        return number;
    }
    void loadFromRegister(const QString &number)
    {
        showPage(PageFaktury);
        showSubTab(0);
        auto *grid = find<RegisterGrid>("dbgrdFaktury0");
        int row = 0;
        while (row < grid->model()->rowCount()
               && grid->model()->index(row, 0).data().toString() != number)
            ++row;
        ASSERT_LT(row, grid->model()->rowCount()) << number.toStdString();
        clickRow(grid, row);
        clickTool("btnWczytajFakture");
        ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
        ASSERT_EQ(shown("edtWystawNumerDokumentu"), number);
    }
};

} // namespace

TEST_P(ShownPurchaserStoredTest, AReceiptStoresThePurchaserTheComboShows)
{
    chooseEntry("comboRodzaj", QStringLiteral("rachunek"));
    compose();
    const QString bill = save();
    ASSERT_EQ(storedPurchaser(bill), QStringLiteral("ACME"));

    // "Nowy" after the bill, a receipt without a purchaser.
    press("btnNowa");
    chooseEntry("comboRodzaj", QStringLiteral("paragon"));
    addLine(QStringLiteral("Usługa księgowa"), "1", "100");
    ASSERT_EQ(shownPurchaser(), QString());
    const QString receipt = save();
    EXPECT_EQ(storedPurchaser(receipt), QString());

    // Loaded after the bill to ACME, the receipt shows no purchaser and saves none.
    loadFromRegister(bill);
    EXPECT_EQ(shownPurchaser(), QStringLiteral("ACME"));
    loadFromRegister(receipt);
    EXPECT_EQ(shownPurchaser(), QString());
    env.presenter().queueAnswer(MessageAnswer::Yes);
    save();
    EXPECT_EQ(storedPurchaser(receipt), QString());

    // A purchaser chosen, then the kind changed: the receipt stores the one shown.
    press("btnNowa");
    chooseEntry("cbbWystawNabywca", QStringLiteral("ACME"));
    chooseEntry("comboRodzaj", QStringLiteral("paragon"));
    addLine(QStringLiteral("Doradztwo podatkowe"), "1", "50");
    ASSERT_EQ(shownPurchaser(), QStringLiteral("ACME"));
    EXPECT_EQ(storedPurchaser(save()), QStringLiteral("ACME"));
}

INSTANTIATE_TEST_SUITE_P(ReceiptEditions, ShownPurchaserStoredTest,
                         ::testing::Values(0, 2, 3, 4, 5),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return "Edition" + std::to_string(info.param);
                         });
