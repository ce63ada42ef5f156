/*
 * Checks the rules that turn a document kind, an edition and a correction or advance state into
 * the look of the issuing page, along with the switches between related kinds, the reading of a
 * stored calculation basis and the setup of each edition. The rules are called with plain values,
 * without a tab or a database, and their results are compared field by field. For the layout tests
 * a small helper fills in the input, and most of them set one kind against another to show which
 * condition makes the difference.
 */
#include <documents/documenttypes.h>
#include <issuing/controller/editionsetup.h>
#include <issuing/controller/kindlayout.h>

#include <gtest/gtest.h>

namespace {

// The defaults describe a new document of edition 0 that is neither a correction nor an advance
// continuation, so a test names just what it varies. The input holds a pointer to the local types,
// so the layout has to be computed before this function returns.
KindLayout layoutOf(int kind, int edition = 0, int correctionTarget = 0, int advanceStage = 0,
                    bool stored = false)
{
    documentTypes types(kind);
    types.correctionTarget = qint16(correctionTarget);
    types.advanceStage = qint16(advanceStage);
    KindLayoutInput input;
    input.types = &types;
    input.edition = edition;
    input.storedDocumentLoaded = stored;
    return computeKindLayout(input);
}

} // namespace

TEST(KindLayoutTest, purchaseKindsSwapThePartyCaptionsAndTheInvoiceDisablesOutput)
{
    // The three purchase kinds share the swapped captions, the recipient rules and tax book column
    // 14. They differ in the output buttons, which kind 11 alone has disabled.
    const struct
    {
        int kind;
        bool outputs;
    } cases[] = {{11, false}, {32, true}, {33, true}};
    for (const auto &c : cases) {
        const KindLayout l = layoutOf(c.kind);
        EXPECT_EQ(l.vendorLabel, QStringLiteral("Nabywca")) << c.kind;
        EXPECT_EQ(l.purchaserLabel, QStringLiteral("Sprzedawca")) << c.kind;
        EXPECT_EQ(l.orderLabel, QStringLiteral("Numer dokumentu")) << c.kind;
        EXPECT_EQ(l.outputButtonsEnabled, c.outputs) << c.kind;
        EXPECT_TRUE(l.untickRecipient) << c.kind;
        EXPECT_FALSE(l.recipientCheckEnabled) << c.kind;
        EXPECT_EQ(l.taxBookDefault, TaxBookDefault::Purchase) << c.kind;
        EXPECT_EQ(l.taxBookColumn, QStringLiteral("14")) << c.kind;
    }
    // Kind 0 is the counterpart from the sales side, with the captions the usual way round and
    // column 07.
    const KindLayout sale = layoutOf(0);
    EXPECT_EQ(sale.vendorLabel, QStringLiteral("Sprzedawca"));
    EXPECT_EQ(sale.purchaserLabel, QStringLiteral("Nabywca / NIP"));
    EXPECT_TRUE(sale.outputButtonsEnabled);
    EXPECT_EQ(sale.taxBookColumn, QStringLiteral("07"));
    // A loaded document keeps its own event and column.
    EXPECT_EQ(layoutOf(11, 0, 0, 0, true).taxBookDefault, TaxBookDefault::Keep);
}

TEST(KindLayoutTest, eachKindShowsItsOwnControlsAndPage)
{
    const KindLayout bill = layoutOf(4, 1);
    EXPECT_TRUE(bill.printBillHeaderVisible);
    EXPECT_FALSE(bill.procedureVisible);
    EXPECT_FALSE(bill.netCaptionVisible) << "the bills edition hides the net caption";
    EXPECT_TRUE(layoutOf(4, 0).netCaptionVisible);

    // The kind brings the order page and the edition decides on the service terms: kind 13 shows
    // them in edition 3 but not in edition 1.
    const KindLayout order = layoutOf(13, 3);
    EXPECT_EQ(order.currentPage, LowerOrder);
    EXPECT_TRUE(order.pageVisible[LowerOrder]);
    EXPECT_TRUE(order.pageVisible[LowerServiceTerms]);
    EXPECT_FALSE(layoutOf(13, 1).pageVisible[LowerServiceTerms]);
    EXPECT_FALSE(order.remarksGroupEnabled);
    EXPECT_TRUE(order.orderTitleVisible);
    EXPECT_EQ(order.orderLabel, QStringLiteral("Nr zamówienia"));

    const KindLayout exportInvoice = layoutOf(12);
    EXPECT_EQ(exportInvoice.currentPage, LowerExport);
    EXPECT_TRUE(exportInvoice.languageVisible);
    EXPECT_EQ(exportInvoice.languageRow, LanguageRow::Row2);
    EXPECT_FALSE(exportInvoice.taxBookEnabled);
    // Its header keeps no basis: it is issued and read back on the net basis.
    EXPECT_TRUE(exportInvoice.forceNetBasis);
    EXPECT_FALSE(exportInvoice.basisEnabled);

    const KindLayout receipt = layoutOf(7);
    EXPECT_FALSE(receipt.orderVisible);
    EXPECT_TRUE(receipt.printBuyerNipVisible);
    EXPECT_FALSE(receipt.proformaVisible);

    const KindLayout foreign = layoutOf(31);
    EXPECT_TRUE(foreign.forceNetBasis);
    EXPECT_FALSE(foreign.basisEnabled);
    EXPECT_TRUE(foreign.gbVariantVisible);
    EXPECT_FALSE(foreign.additionalTextVisible);
    EXPECT_TRUE(layoutOf(0).basisEnabled) << "another kind enables the basis again";

    // Workshop editions show the registration number in the recipient's place.
    EXPECT_TRUE(layoutOf(0, 2).registrationVisible);
    EXPECT_FALSE(layoutOf(0, 2).recipientVisible);
    EXPECT_TRUE(layoutOf(0, 1).recipientVisible);
}

TEST(KindLayoutTest, advanceContinuationLocksTheLinesAndRenamesThePaidFields)
{
    // Stage 0 is a fresh advance invoice with editable lines. Stage 1 continues an earlier one, so
    // its lines are locked and the exemption is ticked without being editable.
    const KindLayout fresh = layoutOf(6, 0, 0, 0);
    EXPECT_TRUE(fresh.gridEnabled);
    EXPECT_EQ(fresh.paidLabel, QStringLiteral("Kwota zaliczki"));
    EXPECT_EQ(fresh.previousAdvancesLabel, QStringLiteral("Suma poprzednich zaliczek"));
    EXPECT_TRUE(fresh.previousAdvancesVisible);
    const KindLayout continuation = layoutOf(6, 0, 0, 1);
    EXPECT_FALSE(continuation.gridEnabled);
    EXPECT_FALSE(continuation.exemptionEditable);
    EXPECT_TRUE(continuation.tickExemption);
    // A correction of an advance invoice keeps the lines editable.
    EXPECT_TRUE(layoutOf(6, 0, 2, 1).gridEnabled);
    EXPECT_EQ(layoutOf(0).paidLabel, QStringLiteral("Wpłacono"));
}

TEST(KindLayoutTest, correctionShowsItsLabelOldNumberAndPage)
{
    // A bill in edition 1, now with a correction target. The correction label shows while the kind
    // combo is hidden, and the bill header option, visible on the plain bill, disappears.
    const KindLayout l = layoutOf(4, 1, 1);
    EXPECT_FALSE(l.kindComboVisible);
    EXPECT_TRUE(l.correctionLabelVisible);
    EXPECT_TRUE(l.oldNumberVisible);
    EXPECT_TRUE(l.pageVisible[LowerCorrection]);
    EXPECT_EQ(l.currentPage, LowerCorrection);
    EXPECT_FALSE(l.proformaEnabled);
    EXPECT_TRUE(l.untickProforma);
    EXPECT_FALSE(l.vendorEnabled);
    EXPECT_FALSE(l.printBillHeaderVisible);
    EXPECT_FALSE(layoutOf(4, 1).oldNumberVisible);
}

TEST(KindLayoutTest, fundAndNewRrKinds)
{
    // Each row is a kind, the fund flag and the kind expected. Setting the flag turns 5 into 9 and
    // 32 into 33, and clearing it turns them back. A kind already in the state asked for, such as
    // 5 without the flag, and kinds outside the two pairs come back unchanged.
    const int table[][3] = {{5, 1, 9}, {9, 0, 5}, {32, 1, 33}, {33, 0, 32},
                            {5, 0, 5}, {33, 1, 33}, {0, 1, 0},  {4, 0, 4}};
    for (const auto &row : table)
        EXPECT_EQ(fundKind(row[0], row[1] != 0), row[2]) << row[0] << " " << row[1];

    const QDateTime before(QDate(2016, 12, 31), QTime(12, 0));
    const QDateTime after(QDate(2017, 1, 2), QTime(0, 0));
    const QDateTime exactly(QDate(2017, 1, 1), QTime(0, 0));
    // No old RR invoices: always the new kinds, never the notice.
    RrSwitch r = switchToNewRrKind(5, before, false, true);
    EXPECT_EQ(r.kind, 32);
    EXPECT_TRUE(r.isRr);
    EXPECT_FALSE(r.showNotice);
    // With old ones the date decides; exactly midnight of the new year is not later.
    r = switchToNewRrKind(5, before, true, true);
    EXPECT_EQ(r.kind, 5);
    EXPECT_FALSE(r.isRr);
    EXPECT_EQ(switchToNewRrKind(9, exactly, true, true).kind, 9);
    // The pairs stay matched: 9 becomes 33 just as 5 becomes 32. The notice needs both the switch
    // by date and the fourth argument, which the next check turns off.
    r = switchToNewRrKind(9, after, true, true);
    EXPECT_EQ(r.kind, 33);
    EXPECT_TRUE(r.showNotice);
    EXPECT_FALSE(switchToNewRrKind(9, after, true, false).showNotice);
    // 32 never goes back; other kinds are untouched.
    EXPECT_EQ(switchToNewRrKind(32, before, true, true).kind, 32);
    r = switchToNewRrKind(4, after, false, true);
    EXPECT_EQ(r.kind, 4);
    EXPECT_FALSE(r.isRr);
}

TEST(KindLayoutTest, calculationBasisOfStoredText)
{
    // Letter case is ignored but spaces are not trimmed, so " brutto" falls back to 0, as do any
    // other text tried here and a null string.
    EXPECT_EQ(calculationBasisOfText(QStringLiteral("Brutto")), 1);
    EXPECT_EQ(calculationBasisOfText(QStringLiteral("brutto")), 1);
    EXPECT_EQ(calculationBasisOfText(QStringLiteral(" brutto")), 0);
    EXPECT_EQ(calculationBasisOfText(QStringLiteral("netto")), 0);
    EXPECT_EQ(calculationBasisOfText(QString()), 0);
}

TEST(EditionSetupTest, kindsAndChangesByEdition)
{
    EXPECT_EQ(editionKinds(1), (QStringList{QStringLiteral("rachunek"), QStringLiteral("zlecenie")}));
    EXPECT_EQ(editionKinds(0).size(), 13);
    EXPECT_EQ(editionKinds(5), editionKinds(0));
    EXPECT_TRUE(editionKinds(2).contains(QStringLiteral("faktura zbiorcza")));
    EXPECT_EQ(editionKinds(4).size(), 7);

    // The second argument is 0 on the first start, which leaves the column titles empty; with 10,
    // column 5 gets its new title. The hidden columns are compared as a list, so their order
    // counts too.
    const EditionSetup bills = editionSetup(1, 0);
    EXPECT_TRUE(bills.netBasis);
    EXPECT_TRUE(bills.hidden.contains(QStringLiteral("GroupBox29")));
    EXPECT_EQ(bills.hiddenPositionColumns, (QList<int>{7, 8, 9, 10, 12, 13, 14}));
    EXPECT_TRUE(bills.positionColumnTitles.isEmpty()) << "first start keeps the titles";
    EXPECT_EQ(editionSetup(1, 10).positionColumnTitles.value(5),
              QStringLiteral("Cena jednostkowa"));
    // The leading spaces belong to the caption and have to match.
    EXPECT_EQ(bills.captions.value(QStringLiteral("GroupBox5")),
              QStringLiteral("      Uwagi na rachunkach"));

    for (int edition : {0, 5}) {
        const EditionSetup plain = editionSetup(edition, 10);
        EXPECT_TRUE(plain.hidden.isEmpty() && plain.captions.isEmpty()
                    && plain.hiddenPositionColumns.isEmpty())
            << edition;
    }
    // Editions 2 and 3 differ here: the service terms box is enabled in 3 and not in 2.
    EXPECT_TRUE(editionSetup(3, 0).enabled.contains(QStringLiteral("checkWarunkiSerwisu")));
    EXPECT_FALSE(editionSetup(2, 0).enabled.contains(QStringLiteral("checkWarunkiSerwisu")));
    EXPECT_TRUE(editionSetup(4, 0).toolbarOnRight);
}
