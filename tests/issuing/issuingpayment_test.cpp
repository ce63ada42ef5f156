/*
 * Checks the payment side of the tab: how the form, the term, a typed amount, earlier advances and
 * corrections decide what is paid, what remains and when payment falls due. Tests add lines, call
 * the handler of a control and compare the formatted totals. Form and term take effect at once,
 * while a typed paid amount waits until confirmItems() or paidEditFinished() takes it over. The
 * kind, advance stage and correction target in the descriptor change these rules, so they are set
 * before the handler that has to see them.
 */
#include "issuingtabfixture.h"

#include <documents/documentitems.h>
#include <documents/iitem.h>
#include <frame/configurablelist.h>

using IssuingPaymentTest = IssuingTabTest;

TEST_F(IssuingPaymentTest, paidFormPaysTheGrossAndUnpaidFormLeavesItRemaining)
{
    addLine("a", "1000");
    ASSERT_EQ(c().totals().gross, "1230,00");

    c().paymentFormChanged("zapłacono przelewem");
    EXPECT_EQ(c().totals().paid, "1230,00");
    EXPECT_EQ(c().totals().remaining, "0,00");
    EXPECT_FALSE(c().unpaid());

    c().paymentFormChanged("przelewem");
    EXPECT_EQ(c().header().paymentForm, "przelewem");
    EXPECT_EQ(c().totals().paid, "0,00");
    EXPECT_EQ(c().totals().remaining, "1230,00");
    EXPECT_TRUE(c().unpaid());
}

TEST_F(IssuingPaymentTest, aPaidFormFollowsTheLinesButBacsKeepsWhatWasPaid)
{
    addLine("a", "100");
    c().paymentFormChanged("zapłacono przelewem");
    // The gross is now 123 + 10 = 133, and the paid form raises the paid amount along with it.
    addLine("b", "10", "0");
    EXPECT_EQ(c().totals().paid, "133,00");
    EXPECT_EQ(c().totals().remaining, "0,00");

    // This form leaves the 133 as it was, so the untaxed 20 added next is what remains.
    c().paymentFormChanged("bacs");
    EXPECT_EQ(c().totals().paid, "133,00");
    addLine("c", "20", "0");
    EXPECT_EQ(c().totals().paid, "133,00");
    EXPECT_EQ(c().totals().remaining, "20,00");
}

TEST_F(IssuingPaymentTest, formRulesOnAdvanceInvoicesAndOutsideTheTab)
{
    addLine("a", "100");
    c().items().types().kind = 6;
    c().paymentFormChanged("zapłacono gotówką");
    EXPECT_EQ(c().totals().paid, "0,00") << "an advance invoice is not paid by its form";

    c().items().types().advanceStage = 2;
    c().setPaidAmount(50);
    // On an ordinary invoice this form sets the paid amount to zero; here the 50 entered
    // beforehand survives it.
    c().paymentFormChanged("przelewem");
    EXPECT_EQ(c().totals().paid, "50,00") << "the final advance keeps the chain's amount";

    c().items().types().kind = 0;
    c().items().types().advanceStage = 0;
    c().setTabActive(false);
    c().setPaidAmount(30);
    c().paymentFormChanged("przelewem");
    EXPECT_EQ(c().totals().paid, "30,00") << "only the lines are recomputed";
}

TEST_F(IssuingPaymentTest, cashSelectsTheNinthTermAndTheKindLayoutDatesIt)
{
    // 30 days from 31 January 2017 run through a February of 28 days to 2 March.
    c().paymentTermChanged("30 dni");
    EXPECT_EQ(c().header().paymentDate, QDate(2017, 3, 2));
    c().paymentFormChanged("gotówką");
    EXPECT_EQ(c().header().paymentTerm, "Dzisiaj");
    // The kind handler that ends the form's handler runs the term's handler.
    EXPECT_EQ(c().header().paymentDate, QDate(2017, 1, 31));
}

TEST_F(IssuingPaymentTest, paymentTermSetsThePaymentDate)
{
    // Day counts run from 15 January: "30 dni" gives 14 February and "14dni" 29 January, whatever
    // the case and the blanks around. Dzisiaj gives 31 January and not the document's date.
    // Without a number before dni the date stays as it was.
    const struct
    {
        const char *term;
        QDate expected;
        bool pickerEnabled;
    } cases[] = {
        {"30 dni", QDate(2017, 2, 14), false},
        {"  30 DNI  ", QDate(2017, 2, 14), false},
        {"14dni", QDate(2017, 1, 29), false},
        {"Dzisiaj", QDate(2017, 1, 31), false},
        {"W dniu wystawienia", QDate(2017, 1, 15), false},
        {"Zgodnie z umową", QDate(2017, 1, 15), false},
        {"W dniu dostawy", QDate(2017, 1, 15), false},
        {"Wybierz datę", QDate(2016, 12, 24), true},
        {"inne", QDate(2016, 12, 24), true},
        {"abc dni", QDate(2016, 12, 24), false},
        {"dni", QDate(2016, 12, 24), false},
        {"po odbiorze", QDate(2016, 12, 24), false},
    };
    for (const auto &row : cases) {
        // The payment date is put back for each row to 24 December 2016, which no rule here
        // yields, so a row expecting it proves that the term left the date alone.
        c().setHeaderDates(QDate(2017, 1, 15), QDate(2017, 1, 15), QDate(2016, 12, 24));
        c().paymentTermChanged(QString::fromUtf8(row.term));
        EXPECT_EQ(c().header().paymentDate, row.expected) << row.term;
        EXPECT_EQ(c().header().paymentDateEnabled, row.pickerEnabled) << row.term;
    }
}

TEST_F(IssuingPaymentTest, typedPaidAmountIsTakenOverOnConfirmAndOnLeaving)
{
    addLine("a", "100", "0");
    // The text is just held at this point; confirmItems() reads the point as a decimal sign and
    // works out what remains.
    c().paidTextEdited("1.5");
    c().confirmItems();
    EXPECT_EQ(c().totals().paid, "1,50");
    EXPECT_EQ(c().totals().remaining, "98,50");

    // On an ordinary document the amount is kept between zero and the sum due: -20 becomes 0 and,
    // further down, 500 becomes 100.
    c().paidTextEdited("-20");
    c().paidEditFinished();
    EXPECT_EQ(c().totals().paid, "0,00");
    EXPECT_EQ(c().totals().remaining, "100,00");

    c().paidTextEdited("abc");
    c().paidEditFinished();
    EXPECT_EQ(c().totals().paid, "0,00");

    c().paidTextEdited("500");
    c().paidEditFinished();
    EXPECT_EQ(c().totals().paid, "100,00") << "never more than is due";
    EXPECT_EQ(c().totals().remaining, "0,00");
}

TEST_F(IssuingPaymentTest, paidIsClampedToWhatIsDueAfterPreviousAdvances)
{
    addLine("a", "3000", "0");
    c().setPreviousAdvances(1000);
    EXPECT_EQ(c().totals().previousAdvances, "1000,00");
    // 3000 less 1000 of earlier advances leaves 2000 due, so the typed 2500 is cut to that.
    c().paidTextEdited("2500");
    c().paidEditFinished();
    EXPECT_EQ(c().totals().paid, "2000,00");
    EXPECT_EQ(c().totals().remaining, "0,00");
    EXPECT_FALSE(c().unpaid());
}

TEST_F(IssuingPaymentTest, reverseChargeIsDueOnTheNet)
{
    addLine("a", "1000", "np.");
    c().items().types().vatProcedure = 7;
    // The procedure was written straight into the descriptor, past any handler, so the payment has
    // to be recomputed by hand.
    c().recalculatePayment();
    EXPECT_EQ(c().totals().remaining, "1000,00");
}

TEST_F(IssuingPaymentTest, correctionsOfAdvancesKeepAPaidAmountAboveTheDue)
{
    addLine("a", "100", "0");
    // Target 2 lifts the upper limit: 150 against 100 due stays, and the -50 that remains does not
    // count as unpaid.
    c().items().types().correctionTarget = 2;
    c().paidTextEdited("150");
    c().paidEditFinished();
    EXPECT_EQ(c().totals().paid, "150,00");
    EXPECT_EQ(c().totals().remaining, "-50,00");
    EXPECT_FALSE(c().unpaid());
}

TEST_F(IssuingPaymentTest, aNegativeCorrectionPaysItsWholeAmountBack)
{
    addLine("a", "-50", "0");
    // When the sum due is negative the typed 10 is not used; paid becomes the full -50.
    c().items().types().correctionTarget = 1;
    c().paidTextEdited("10");
    c().paidEditFinished();
    EXPECT_EQ(c().totals().paid, "-50,00");
    EXPECT_EQ(c().totals().remaining, "0,00");
}

TEST_F(IssuingPaymentTest, correctionDifferencesAgainstTheCorrectedDocument)
{
    // The corrected document is built directly in the controller's second item list: one line of
    // 1000 net at 23 %, so 1230 gross.
    IdocumentItems &original = c().originalItems();
    Iitem *line = original.newLine();
    line->setNazwa("a");
    line->setIlosc(1);
    line->setVat("23");
    line->setNettoJedn(1000);
    original.addLine(line);
    original.buildVatRates(false);
    ASSERT_DOUBLE_EQ(original.grossTotal(false), 1230.0);

    c().items().types().correctionTarget = 1;
    // 800 net is 984 gross with 184 VAT. Against 1000, 1230 and 230 of the original this gives
    // -200, -246 and -46. The target is set first, so that the recalculation after the new line
    // already compares.
    addLine("a", "800");

    EXPECT_EQ(c().totals().gross, "984,00");
    EXPECT_EQ(c().totals().correctionGross, "-246,00");
    EXPECT_EQ(c().totals().correctionNet, "-200,00");
    EXPECT_EQ(c().totals().correctionVat, "-46,00");
}

TEST_F(IssuingPaymentTest, printPaidFlagGoesIntoThePrintSettings)
{
    c().printPaidClicked(true);
    EXPECT_TRUE(getPrintSettings()->wplacono);
    c().printPaidClicked(false);
    EXPECT_FALSE(getPrintSettings()->wplacono);
}

TEST_F(IssuingPaymentTest, combosOfferTheEntriesTheListsSwitchOn)
{
    EXPECT_EQ(c().paymentFormChoices().size(), 15);
    // Counted from zero, 8 is the ninth entry, the term that the cash test ends with.
    EXPECT_EQ(c().paymentTermChoices().value(8), "Dzisiaj");

    const QString folder = m_env.path(QStringLiteral("Settings/"));
    const ConfigurableListPtr forms(newConfigurableList(0, folder));
    QList<ConfigurableEntry> checks = forms->entries();
    // Switches off a single form in the test's own settings folder. The controller picks this up
    // through loadPaymentChoices(), and 15 choices become 14.
    for (ConfigurableEntry &entry : checks)
        entry.enabled = entry.text != QStringLiteral("bacs");
    ASSERT_TRUE(forms->saveChecks(checks));

    c().loadPaymentChoices(folder);
    EXPECT_EQ(c().paymentFormChoices().size(), 14);
    EXPECT_FALSE(c().paymentFormChoices().contains("bacs"));
}
