/*
 * Checks how a register row becomes what the window shows. paidAndRemaining() works out the two
 * amounts from plain numbers and is tested by a table of cases. RegisterBinding follows a
 * RegisterModel: when the current row changes it emits rowChanged with a RegisterRowState and
 * loads that row's items into the preview query held by the module. The register name given to the
 * binding goes with the table its model reads.
 */
#include "registersfixture.h"

#include <registers/registerbinding.h>
#include <registers/registermodel.h>

#include <QSignalSpy>

// The flag and four stored amounts going in, then the two amounts that must come out.
struct AmountsCase
{
    const char *name;
    bool paid;
    double gross, paidAmount, remaining, receipts;
    double expectedPaid, expectedRemaining;
};

// Needs no database fixture, since the function under test works on numbers alone.
class PaidAmountsTable : public ::testing::TestWithParam<AmountsCase>
{
};

TEST_P(PaidAmountsTable, Amounts)
{
    const AmountsCase &c = GetParam();
    const PaidAmounts amounts = paidAndRemaining(c.paid, c.gross, c.paidAmount, c.remaining,
                                                 c.receipts);
    EXPECT_DOUBLE_EQ(amounts.paid, c.expectedPaid);
    EXPECT_DOUBLE_EQ(amounts.remaining, c.expectedRemaining);
}

// A paid bill shows its full gross as paid and 0 remaining, whatever else is stored. Otherwise
// receipts move money from remaining to paid: with 100 paid, 200 remaining and receipts of 50,
// both become 150. Receipts that reach or pass the remaining amount stop at the gross, so receipts
// of 250 give 300 and 0, not 350 and -50.
INSTANTIATE_TEST_SUITE_P(
        Cases, PaidAmountsTable,
        ::testing::Values(AmountsCase{"paidWhateverWplacono", true, 300, 10, 290, 0, 300, 0},
                          AmountsCase{"receiptsAddUp", false, 300, 100, 200, 50, 150, 150},
                          AmountsCase{"receiptsAboveRemaining", false, 300, 100, 200, 250, 300, 0},
                          AmountsCase{"receiptsEqualRemaining", false, 300, 100, 200, 200, 300, 0},
                          AmountsCase{"noReceipts", false, 300, 100, 200, 0, 100, 200}),
        [](const auto &info) { return std::string(info.param.name); });

namespace {

class RegisterBindingTest : public RegistersTest
{
protected:
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failed
    // open the model is still returned, with the error text in the report.
    std::unique_ptr<RegisterModel> open(const QString &sql)
    {
        auto model = std::make_unique<RegisterModel>(database());
        model->setStatement(sql);
        EXPECT_TRUE(model->open()) << model->errorText().toStdString();
        return model;
    }
    // Names of the items now in the module's preview query, which the binding fills; this only
    // reads them.
    QStringList previewNames()
    {
        QStringList names;
        ListQuery *preview = module()->wystawionePozycje();
        for (int row = 0; row < preview->rowCount(); ++row)
            names.append(preview->value(row, QStringLiteral("NAZWA")).toString());
        return names;
    }
};

} // namespace

TEST_F(RegisterBindingTest, BasicRegisterRowsShowPaidStateAmountsAndTheirItems)
{
    // The third argument sets the paid state, and 0 is the paid one: bill 1 comes out as paid and
    // bill 2 as unpaid.
    addInvoice("1", QDate(2017, 1, 1), 0);
    addInvoice("2", QDate(2017, 1, 2), 1);
    // Paid 100 plus receipts of 50 gives 150, and 200 less 50 leaves 150, the texts expected for
    // row 1 below.
    run(QStringLiteral("UPDATE FAKTURY SET BRUTTO = 300, WPLACONO = 100, POZOSTALO = 200, "
                       "WPLACONO_KP = 50 WHERE NR_FAKTURY = '2'"));
    run(QStringLiteral("INSERT INTO WYST_POZYCJE (NR_FAKTURY, LP, NAZWA) VALUES ('1', 1, 'Młotek')"));
    run(QStringLiteral("INSERT INTO WYST_POZYCJE (NR_FAKTURY, LP, NAZWA) VALUES ('2', 1, 'Gwoździe')"));
    auto model = open(QStringLiteral("SELECT * FROM FAKTURY ORDER BY NR_FAKTURY"));
    RegisterBinding binding(QStringLiteral("Q_Faktury"), model.get());
    QSignalSpy changed(&binding, &RegisterBinding::rowChanged);

    model->setCurrentRow(0);
    ASSERT_EQ(changed.count(), 1);
    RegisterRowState state = changed.last().at(0).value<RegisterRowState>();
    EXPECT_EQ(state.paid, std::optional<bool>(true));
    EXPECT_EQ(state.paidText, QStringLiteral("123,00"));
    EXPECT_EQ(state.remainingText, QStringLiteral("0,00"));
    EXPECT_EQ(previewNames(), QStringList{"Młotek"});

    model->setCurrentRow(1);
    state = changed.last().at(0).value<RegisterRowState>();
    EXPECT_EQ(state.paid, std::optional<bool>(false));
    EXPECT_EQ(state.paidText, QStringLiteral("150,00"));
    EXPECT_EQ(state.remainingText, QStringLiteral("150,00"));
    EXPECT_EQ(previewNames(), QStringList{"Gwoździe"});

    // A locate detaches, moves and attaches: the row is shown once.
    binding.detach();
    model->setCurrentRow(0);
    model->setCurrentRow(1);
    model->setCurrentRow(0);
    // Still the two signals from the moves above: the three moves made while detached sent none.
    // Attaching then sends one, for the row that is current at that moment.
    EXPECT_EQ(changed.count(), 2);
    binding.attach();
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(previewNames(), QStringList{"Młotek"});
}

// rowState() is asked for a row by index, so these checks need no move of the current row.
TEST_F(RegisterBindingTest, ButtonsFollowTheRowKind)
{
    // The kind also serves as the number, so sorting by number puts 30, 32 and 33 in rows 0, 1 and
    // 2. Only the last two show the buttons.
    for (int kind : {30, 32, 33}) {
        run(QStringLiteral("INSERT INTO ZAKUPOWE (NR_FAKTURY, RODZAJ, ZAPLACONA) VALUES (?, ?, 1)"),
            {QString::number(kind), kind});
    }
    auto purchases = open(QStringLiteral("SELECT * FROM ZAKUPOWE ORDER BY NR_FAKTURY"));
    RegisterBinding purchase(QStringLiteral("Q_Zakupowe"), purchases.get());
    EXPECT_FALSE(purchase.rowState(0).rrButtonsVisible);
    EXPECT_TRUE(purchase.rowState(1).rrButtonsVisible);
    EXPECT_TRUE(purchase.rowState(2).rrButtonsVisible);
    // Every purchase was stored with ZAPLACONA 1, which reads as not paid.
    EXPECT_EQ(purchase.rowState(0).paid, std::optional<bool>(false));

    // KONCOWA decides whether the correction button shows for an advance invoice: hidden at 0,
    // visible at 1.
    run(QStringLiteral("INSERT INTO FAKTURY_ZAL (NR_F_ZAL, KONCOWA) VALUES ('Z1', 0)"));
    run(QStringLiteral("INSERT INTO FAKTURY_ZAL (NR_F_ZAL, KONCOWA) VALUES ('Z2', 1)"));
    auto advances = open(QStringLiteral("SELECT * FROM FAKTURY_ZAL ORDER BY NR_F_ZAL"));
    RegisterBinding advance(QStringLiteral("Q_Faktury_zal"), advances.get());
    EXPECT_FALSE(advance.rowState(0).advanceCorrectionVisible);
    EXPECT_TRUE(advance.rowState(1).advanceCorrectionVisible);

    run(QStringLiteral("INSERT INTO FAKTURY_KORYG (NR_F_KORYG) VALUES ('K1')"));
    auto corrections = open(QStringLiteral("SELECT * FROM FAKTURY_KORYG"));
    RegisterBinding correction(QStringLiteral("Q_Faktury_koryg"), corrections.get());
    // Corrections carry no paid state at all. The empty optional keeps that apart from false,
    // which means unpaid.
    EXPECT_FALSE(correction.rowState(0).paid.has_value());
}
