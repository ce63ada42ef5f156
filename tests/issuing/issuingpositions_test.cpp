/*
 * Checks the list of document lines: adding, typing into cells, changing the calculation basis,
 * moving and removing, and the totals that follow. Typed text goes through the controller, which
 * stores it, works out the dependent cells and refreshes the totals. A guard on the list's events
 * runs through all of this: while it is clear, a typed value is stored without recalculation, so
 * tests check that it is set again after operations that write rows. The kind, advance stage and
 * correction target in the descriptor decide whether lines may be added, removed or moved at all.
 */
#include "issuingtabfixture.h"

#include <frame/messages.h>
#include <frame/notices.h>

#include <QSignalSpy>

using IssuingPositionsTest = IssuingTabTest;

TEST_F(IssuingPositionsTest, addPositionAppendsTheNextLineWithQuantityOneAndSzt)
{
    c().addPosition();
    c().addPosition();
    c().addPosition();

    ASSERT_EQ(c().positions().rowCount(), 3);
    // Rows count from 0 and LP from 1, so row 2 carries LP 3.
    EXPECT_EQ(value(2, "LP").toInt(), 3);
    EXPECT_EQ(value(2, "ILOSC").toDouble(), 1.0);
    EXPECT_EQ(value(2, "JM").toString(), "szt.");
    EXPECT_EQ(value(2, "VAT").toString(), "23");
    // value() gives what is stored, cell() the text shown: the quantity 1.0 appears as "1", an
    // amount with two decimals and a comma.
    EXPECT_EQ(cell(2, "ILOSC"), "1");
    EXPECT_EQ(cell(2, "NETTO"), "0,00");
    EXPECT_EQ(c().currentRow(), 2);
    EXPECT_TRUE(c().positionsEventsEnabled());
}

TEST_F(IssuingPositionsTest, typedNetUnitPriceShowsLineAndTotalsAtOnce)
{
    c().addPosition();
    // Attached after the line was added, so it counts the signals of the typing alone. The check
    // asks for at least one, which leaves the number of refreshes open.
    QSignalSpy positions(&c(), &IssuingTabController::positionsChanged);

    ASSERT_TRUE(type(0, "NETTO_JEDN", "10"));

    EXPECT_EQ(c().totals().net, "10,00");
    EXPECT_EQ(c().totals().vat, "2,30");
    EXPECT_EQ(c().totals().gross, "12,30");
    EXPECT_EQ(cell(0, "NETTO"), "10,00");
    EXPECT_EQ(cell(0, "KWOTAVAT"), "2,30");
    EXPECT_EQ(cell(0, "BRUTTO_JEDN"), "12,30");
    EXPECT_GE(positions.count(), 1);
    EXPECT_TRUE(c().positionsEventsEnabled());
}

// A number typed with a decimal point or comma, a sign or spaces is taken; a text that
// is no number is refused with a word and the cell keeps the number before.
TEST_F(IssuingPositionsTest, typedNumbersAreReadAsDecimalsAndTextIsRefused)
{
    // The rows build on each other because the same cell is typed into again: a refused text
    // leaves the number of the row before, such as 2.5 after " 3 szt" and 1000 after "1e300".
    // Empty text is no refusal; it is taken as 0.
    const struct
    {
        const char *typed;
        double stored; // what the cell holds afterwards
        bool taken;
    } cases[] = {{"1.5", 1.5, true},    {"abc", 1.5, false},   {"2,5", 2.5, true},
                 {" 3 szt", 2.5, false}, {"-4", -4, true},      {"1 000", 1000, true},
                 {"1e300", 1000, false}, {"", 0, true}};
    c().addPosition();
    for (const auto &row : cases) {
        // Clearing first ties the box count to this row: none for a number taken, one for a
        // refusal.
        m_env.presenter().clear();
        EXPECT_EQ(type(0, "ILOSC", row.typed), row.taken) << row.typed;
        EXPECT_EQ(value(0, "ILOSC").toDouble(), row.stored) << row.typed;
        EXPECT_EQ(boxTexts().size(), row.taken ? 0 : 1) << row.typed;
    }
    type(0, "ILOSC", "1.5");
    EXPECT_EQ(cell(0, "ILOSC"), "1,5");
}

TEST_F(IssuingPositionsTest, readOnlyColumnsAndMissingRowsRefuseTyping)
{
    c().addPosition();
    EXPECT_FALSE(type(0, "LP", "7"));
    EXPECT_FALSE(type(0, "KWOTAVAT", "7"));
    // With a single line, row 1 does not exist; column 99 below lies outside the 16 of the grid.
    EXPECT_FALSE(type(1, "NAZWA", "x"));
    EXPECT_FALSE(c().editCell(0, 99, "x"));
    EXPECT_EQ(value(0, "LP").toInt(), 1);
}

TEST_F(IssuingPositionsTest, typedNetOrGrossValueSetsTheUnitPriceFromTheQuantity)
{
    c().addPosition();
    type(0, "ILOSC", "4");
    // A typed line value works backwards to the unit price: 100 for 4 pieces is 25 each, and 23 %
    // VAT brings the gross to 123.
    type(0, "NETTO", "100");
    EXPECT_EQ(cell(0, "NETTO_JEDN"), "25,00");
    EXPECT_EQ(c().totals().gross, "123,00");

    c().calculationBasisChanged("brutto");
    // In the gross basis the same division starts from the gross value: 246 / 4 = 61,50.
    type(0, "BRUTTO", "246");
    EXPECT_EQ(cell(0, "BRUTTO_JEDN"), "61,50");
    EXPECT_EQ(c().totals().gross, "246,00");
}

TEST_F(IssuingPositionsTest, grossBasisRecomputesEveryLineFromItsGrossUnitPrice)
{
    addLine("a", "100");
    addLine("b", "10", "8");
    type(0, "BRUTTO_JEDN", "100");
    EXPECT_EQ(cell(0, "BRUTTO_JEDN"), "123,00") << "the net basis keeps the net unit price";
    EXPECT_EQ(c().totals().gross, "133,80");

    // Changing the basis alone moves no total: 123 + 10,80 stays 133,80. The gross price typed
    // afterwards now holds, and the net follows from it: 100 / 1,23 = 81,30, with 100 + 10,80 =
    // 110,80 as the new gross.
    c().calculationBasisChanged("brutto");
    EXPECT_EQ(c().calculationBasisText(), "brutto");
    EXPECT_EQ(c().totals().gross, "133,80");
    type(0, "BRUTTO_JEDN", "100");

    EXPECT_EQ(cell(0, "NETTO"), "81,30");
    EXPECT_EQ(cell(0, "BRUTTO"), "100,00");
    EXPECT_EQ(c().totals().gross, "110,80");
}

TEST_F(IssuingPositionsTest, typedDiscountLowersTheUnitPrice)
{
    addLine("a", "100");
    // The discount is worked into the unit price itself: 100 less 10 % is 90.
    type(0, "RABATPR", "10");
    EXPECT_EQ(cell(0, "NETTO_JEDN"), "90,00");
    EXPECT_EQ(c().totals().net, "90,00");
}

TEST_F(IssuingPositionsTest, whileTheGuardIsClearATypedCellIsOnlyStored)
{
    addLine("a", "10");
    c().items().setModified(false);  // what the list does before it writes rows itself
    ASSERT_FALSE(c().positionsEventsEnabled());

    type(0, "NETTO_JEDN", "20");
    EXPECT_EQ(value(0, "NETTO_JEDN").toDouble(), 20.0);
    EXPECT_EQ(c().totals().net, "10,00");

    // Catches up on the stored 20 and sets the guard again, so whoever cleared it to write rows
    // ends with this call.
    c().confirmItems();
    EXPECT_TRUE(c().positionsEventsEnabled());
    EXPECT_EQ(c().totals().net, "20,00");
}

TEST_F(IssuingPositionsTest, movingLineThreeOfFiveUpExchangesEveryColumn)
{
    // Net prices from 10 to 50 make each line recognisable and add up to 150, a sum that moving
    // must not change.
    for (int i = 1; i <= 5; ++i)
        addLine(QStringLiteral("towar %1").arg(i), QString::number(i * 10));
    RowStore &rows = c().positions();
    // Just the third line gets these fields, so a column forgotten in the exchange would show as a
    // value missing in row 1.
    rows.setValue(2, "IDENT", "T3");
    rows.setValue(2, "PKWIU", "10.71");
    rows.setValue(2, "OPIS", "opis 3");
    rows.setValue(2, "KRAJ", "PL");
    rows.setValue(2, "KODTARYFY", "8471");
    rows.setValue(2, "KLASA", "I");
    rows.setValue(2, "JM", "kg");
    c().setCurrentRow(2);
    c().setSelectedRows({2});

    c().moveUp();

    EXPECT_EQ(c().currentRow(), 1);
    // LP belongs to the place and not to the line: row 1 keeps LP 2 while the contents change
    // over.
    EXPECT_EQ(value(1, "LP").toInt(), 2);
    EXPECT_EQ(value(1, "NAZWA").toString(), "towar 3");
    EXPECT_EQ(value(1, "IDENT").toString(), "T3");
    EXPECT_EQ(value(1, "PKWIU").toString(), "10.71");
    EXPECT_EQ(value(1, "OPIS").toString(), "opis 3");
    EXPECT_EQ(value(1, "KRAJ").toString(), "PL");
    EXPECT_EQ(value(1, "KODTARYFY").toString(), "8471");
    EXPECT_EQ(value(1, "KLASA").toString(), "I");
    EXPECT_EQ(value(1, "JM").toString(), "kg");
    EXPECT_EQ(cell(1, "NETTO"), "30,00");
    EXPECT_EQ(value(2, "LP").toInt(), 3);
    EXPECT_EQ(value(2, "NAZWA").toString(), "towar 2");
    EXPECT_EQ(value(2, "IDENT").toString(), "");
    EXPECT_EQ(cell(2, "NETTO"), "20,00");
    EXPECT_EQ(c().totals().net, "150,00");

    // The current row went along with the line, so moving down without choosing again brings the
    // same line back.
    c().moveDown();
    EXPECT_EQ(c().currentRow(), 2);
    EXPECT_EQ(value(2, "IDENT").toString(), "T3");
}

TEST_F(IssuingPositionsTest, movingPastEitherEndChangesNothingAndLaterEditsStillCount)
{
    addLine("a", "10");
    addLine("b", "20");
    c().setCurrentRow(0);
    // There is no row above, so nothing is exchanged. A move that gave up with the guard still
    // clear would show in the edit below: the price would be stored and the net would stay at 30
    // instead of reaching 40.
    c().moveUp();
    c().setCurrentRow(1);
    c().moveDown();
    EXPECT_EQ(value(0, "NAZWA").toString(), "a");
    EXPECT_EQ(value(1, "NAZWA").toString(), "b");
    EXPECT_TRUE(c().positionsEventsEnabled());

    type(1, "NETTO_JEDN", "30");
    EXPECT_EQ(c().totals().net, "40,00");
}

TEST_F(IssuingPositionsTest, removingAsksWithTheCountAndNoAsDefault)
{
    for (int i = 0; i < 5; ++i)
        addLine(QStringLiteral("l%1").arg(i), "10");
    // The gaps are deliberate. Deleting a row shifts those after it, so using the old indexes from
    // the top down would hit wrong lines; l1 and l3 have to be the ones left.
    c().setSelectedRows({0, 2, 4});
    // Queued beforehand, because the question is answered while removePositions() is still
    // running.
    m_env.presenter().queueAnswer(MessageAnswer::Yes);

    c().removePositions();

    ASSERT_EQ(m_env.presenter().requests().size(), 1);
    const MessageRequest asked = m_env.presenter().requests().first();
    EXPECT_EQ(asked.text, "Czy na pewno usunąć 3 wybrane pozycje?");
    EXPECT_EQ(asked.caption, "Uwaga");
    EXPECT_EQ(asked.buttons, MessageButtons::YesNo);
    EXPECT_EQ(asked.defaultButton, MessageAnswer::No);
    ASSERT_EQ(c().positions().rowCount(), 2);
    EXPECT_EQ(value(0, "NAZWA").toString(), "l1");
    EXPECT_EQ(value(1, "NAZWA").toString(), "l3");
    // The lines left are numbered anew: l3 goes from LP 4 to 2.
    EXPECT_EQ(value(1, "LP").toInt(), 2);
    EXPECT_EQ(c().totals().net, "20,00");
    EXPECT_TRUE(c().positionsEventsEnabled());
}

TEST_F(IssuingPositionsTest, removingManyRowsUsesThePluralAndNoKeepsTheRows)
{
    for (int i = 0; i < 7; ++i)
        addLine(QStringLiteral("l%1").arg(i), "10");
    // Seven takes the form "wybranych pozycji" where three, in the test above, takes "wybrane
    // pozycje"; Polish changes the plural from five up.
    c().setSelectedRows({0, 1, 2, 3, 4, 5, 6});

    c().removePositions();  // the recorder answers the default: No

    EXPECT_EQ(boxTexts(), QStringList{"Czy na pewno usunąć 7 wybranych pozycji?"});
    EXPECT_EQ(c().positions().rowCount(), 7);
    EXPECT_EQ(c().totals().net, "70,00");
    EXPECT_TRUE(c().positionsEventsEnabled());
}

TEST_F(IssuingPositionsTest, removingOneSelectedRowDeletesThatRow)
{
    addLine("a", "10");
    addLine("b", "20");
    // Current row and selection differ here. The selection decides, so b goes although a is the
    // current line.
    c().setCurrentRow(0);
    c().setSelectedRows({1});
    m_env.presenter().queueAnswer(MessageAnswer::Yes);

    c().removePositions();

    EXPECT_EQ(boxTexts(), QStringList{"Czy na pewno usunąć wybraną pozycję?"});
    ASSERT_EQ(c().positions().rowCount(), 1);
    EXPECT_EQ(value(0, "NAZWA").toString(), "a");
}

TEST_F(IssuingPositionsTest, removingFromAnEmptyListDoesNothingAtAll)
{
    // An empty list ends the call early: no question, no message and no stateChanged, in contrast
    // to a list with lines but no selection, which is answered with a message.
    QSignalSpy state(&c(), &IssuingTabController::stateChanged);
    c().removePositions();
    EXPECT_TRUE(m_env.presenter().requests().isEmpty());
    EXPECT_EQ(state.count(), 0);
    EXPECT_TRUE(c().positionsEventsEnabled());
}

TEST_F(IssuingPositionsTest, removingWithoutSelectionShowsMessage39)
{
    addLine("a", "10");
    c().setSelectedRows({});
    c().removePositions();
    EXPECT_EQ(boxTexts(), QStringList{messageOf(39).text});
    EXPECT_EQ(c().positions().rowCount(), 1);
}

TEST_F(IssuingPositionsTest, aCorrectionKeepsItsLinesWithQuantityZeroAndRefusesMoves)
{
    addLine("a", "10");
    addLine("b", "20");
    // In a correction the line is not deleted; its quantity becomes 0, so it adds nothing and the
    // net falls from 30 to 10. No question is asked, and the notice is the only box.
    c().items().types().correctionTarget = 1;
    c().setCurrentRow(1);
    c().setSelectedRows({1});

    c().removePositions();
    EXPECT_EQ(boxTexts(), QStringList{noticeOf(9).text});
    ASSERT_EQ(c().positions().rowCount(), 2);
    EXPECT_EQ(value(1, "ILOSC").toDouble(), 0.0);
    EXPECT_EQ(c().totals().net, "10,00");

    m_env.presenter().clear();
    c().moveUp();
    EXPECT_EQ(boxTexts(), QStringList{noticeOf(53).text});
    EXPECT_EQ(value(1, "NAZWA").toString(), "b");
}

TEST_F(IssuingPositionsTest, linesOfAnAdvanceContinuationCannotChange)
{
    addLine("a", "10");
    addLine("b", "20");
    c().items().types().kind = 6;
    // Kind 6 at stage 1 blocks the four calls below. Each of them shows message 60 once and leaves
    // the rows untouched.
    c().items().types().advanceStage = 1;
    c().setCurrentRow(1);
    c().setSelectedRows({1});

    c().addPosition();
    c().removePositions();
    c().moveUp();
    c().addGoods();

    EXPECT_EQ(boxTexts(), QStringList(4, messageOf(60).text));
    EXPECT_EQ(c().positions().rowCount(), 2);
    EXPECT_EQ(value(1, "NAZWA").toString(), "b");

    m_env.presenter().clear();
    // A correction target of 2 lifts the block although kind and stage are unchanged.
    c().items().types().correctionTarget = 2;
    c().addPosition();
    EXPECT_EQ(c().positions().rowCount(), 3);
}

TEST_F(IssuingPositionsTest, anExemptLineShowsTheExemptionSheetExceptOnBills)
{
    addLine("a", "10", "zw.");
    EXPECT_TRUE(c().showsTaxExemption());
    EXPECT_EQ(c().totals().vat, "0,00");

    c().items().types().kind = 4;
    // The kind was written straight into the descriptor, so the tab has to be made to look again.
    // The exempt line is still there; the kind alone hides the sheet.
    c().confirmItems();
    EXPECT_FALSE(c().showsTaxExemption());
}

TEST_F(IssuingPositionsTest, nothingIsRecalculatedWhileTheDatabaseMayNotBeUsed)
{
    addLine("a", "10");
    setError(3, 0);
    // Written into the row store directly, past the typing path. Neither call below may turn the
    // net of 10,00 into 50,00, yet the guard still has to end up set.
    c().positions().setValue(0, "NETTO_JEDN", 50.0);
    c().confirmItems();
    c().onItemsChanged();
    EXPECT_EQ(c().totals().net, "10,00");
    EXPECT_TRUE(c().positionsEventsEnabled());
}

TEST_F(IssuingPositionsTest, theColumnPopupTogglesOnlyItsSixColumns)
{
    QSignalSpy columns(&c(), &IssuingTabController::columnsChanged);
    const int pkwiu = col("PKWIU");
    const int opis = col("OPIS");

    c().columnPopupClicked("PKWiU");
    EXPECT_FALSE(c().isColumnVisible(pkwiu));
    // The caption is recognised with its accelerator mark as well as without.
    c().columnPopupClicked("&Opis");
    EXPECT_FALSE(c().isColumnVisible(opis));
    c().columnPopupClicked("PKWiU");
    EXPECT_TRUE(c().isColumnVisible(pkwiu));
    // Netto is no popup column, so this click hides nothing and sends no signal: four clicks,
    // three signals.
    c().columnPopupClicked("Netto");
    EXPECT_TRUE(c().isColumnVisible(col("NETTO")));
    EXPECT_EQ(columns.count(), 3);
}

TEST_F(IssuingPositionsTest, gridColumnsAndVatPickList)
{
    const QVector<PositionColumn> &columns = positionColumns();
    ASSERT_EQ(columns.size(), 16);
    EXPECT_EQ(columns.first().title, "Lp.");
    EXPECT_EQ(columns.last().field, "OPIS");
    EXPECT_EQ(vatPickList().size(), 14);
    // Counted from zero, so 23 is the eleventh of the fourteen rates.
    EXPECT_EQ(vatPickList().at(10), "23");
    QStringList popup;
    // Collects the popup entries from the column table in grid order, so a column moved or flagged
    // differently fails here.
    for (const PositionColumn &column : columns) {
        if (column.inPopup)
            popup.append(column.title);
    }
    EXPECT_EQ(popup, (QStringList{"PKWiU", "Rabat/Narzut %", "Klasa", "Kraj",
                                  "Kod taryfy celnej", "Opis"}));
}

// Bills carry no VAT: a line typed in the bills edition gets the rate "0", the
// totals are its prices and no other rate is taken; the other editions take the
// settings' default rate.
TEST_F(IssuingPositionsTest, billsEditionLinesTakeVatZeroOthersTheDefaultRate)
{
    // The edition is set first because a line gets its rate when it is added.
    c().setEdition(1);
    c().addPosition();
    ASSERT_TRUE(type(0, "NETTO_JEDN", "419,5"));
    EXPECT_EQ(value(0, "VAT").toString(), "0");
    EXPECT_EQ(c().totals().net, "419,50");
    EXPECT_EQ(c().totals().vat, "0,00");
    EXPECT_EQ(c().totals().gross, "419,50");

    // A seller outside VAT charges none: a rate typed on a bill is refused in words.
    for (const char *rate : {"8", "zw.", "23 %"}) {
        // Cleared for each rate, so the count of one belongs to this refusal. Only the opening
        // words of the message are compared, and the cell must still hold "0".
        m_env.presenter().clear();
        EXPECT_FALSE(type(0, "VAT", rate)) << rate;
        EXPECT_EQ(value(0, "VAT").toString(), "0") << rate;
        ASSERT_EQ(m_env.presenter().count(), 1) << rate;
        EXPECT_TRUE(m_env.presenter().last().text.startsWith(
                QStringLiteral("Rachunek nie zawiera VAT")))
                << m_env.presenter().last().text.toStdString();
    }
    // The zero rate is taken in this spelling too, and the total stays at 419,50.
    EXPECT_TRUE(type(0, "VAT", "0 %"));
    EXPECT_EQ(c().totals().gross, "419,50");

    // A separate controller without the fixture's setup shows 23 as the rate before a default is
    // set. setDefaultVatRate() then reaches the line added after it.
    IssuingTabController invoices;
    invoices.setEdition(0);
    invoices.addPosition();
    EXPECT_EQ(invoices.positions().value(0, QStringLiteral("VAT")).toString(), "23");
    invoices.setDefaultVatRate(QStringLiteral("8"));
    invoices.addPosition();
    EXPECT_EQ(invoices.positions().value(1, QStringLiteral("VAT")).toString(), "8");
}
