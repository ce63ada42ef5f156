/*
 * Checks how the chosen document kind drives the rest of the tab: the kind code in the item
 * descriptor, the calculation basis, the proposed number and which controls the layout shows.
 * Tests go in through the controller or its panel, as a control would, and then read back the
 * descriptor, the header or the layout. The fixture wires in a hook object and two callbacks, so
 * number proposals, the answer about old RR invoices and the RR notice are in the test's hands.
 * State carries over within a test, so the order of its steps matters.
 */
#include "issuingtabfixture.h"

#include <issuing/controller/editionsetup.h>
#include <issuing/controller/issuingkindpanel.h>
#include <issuing/controller/issuingtabhooks.h>

namespace {

// Numbers its proposals P/1, P/2 and so on, so the header number tells both that a proposal was
// made and how many came before it.
class ProposalHooks : public IssuingTabHooks
{
public:
    void proposeDocumentNumber(IssuingTabController &tab, bool) override
    {
        tab.setHeaderNumber(QStringLiteral("P/%1").arg(++proposals));
    }
    int proposals = 0;
};

// The kind group over a controller of the invoicing edition, without a
// database; no old RR invoices unless a test says so.
class IssuingKindPanelTest : public IssuingTabTest
{
protected:
    IssuingKindPanelTest()
    {
        c().setEdition(0);
        c().setKindChoices(editionKinds(0));
        c().setHooks(&m_hooks);
        // Both callbacks read the fixture's members when called, so a test can flip m_oldRr
        // halfway through and the next kind change sees it.
        panel().setOldRrQuery([this] { return m_oldRr; });
        panel().setRrNotice([this] { ++m_notices; });
    }
    // m_hooks is destroyed before the base fixture, so the pointer to it has to be dropped here.
    ~IssuingKindPanelTest() override { c().setHooks(nullptr); }

    IssuingKindPanel &panel() { return c().kindPanel(); }
    int kind() { return c().items().types().kind; }

    ProposalHooks m_hooks;
    bool m_oldRr = false;
    int m_notices = 0;
};

} // namespace

TEST_F(IssuingKindPanelTest, rrKindsMoveToTheNewCodesAndFundSwitchesThem)
{
    c().setHeaderDates(QDate(2016, 6, 1), QDate(2016, 6, 1), QDate(2016, 6, 1));
    c().documentKindChanged(QStringLiteral("faktura RR"));
    EXPECT_EQ(kind(), 32) << "without old RR invoices always the new kind";
    EXPECT_EQ(m_notices, 0);
    EXPECT_TRUE(panel().layout().fundVisible);
    EXPECT_EQ(panel().layout().vendorLabel, QStringLiteral("Nabywca"));
    panel().fundClicked(true);
    EXPECT_EQ(kind(), 33);
    panel().fundClicked(false);
    EXPECT_EQ(kind(), 32);

    m_oldRr = true;
    c().documentKindChanged(QStringLiteral("faktura RR"));
    EXPECT_EQ(kind(), 5) << "old invoices and a date before the new rules";
    // Past the change of rules the same choice gives 32 again. This time the notice fires, unlike
    // at the first choice, where there were no old invoices.
    c().setHeaderDates(QDate(2017, 1, 2), QDate(2017, 1, 2), QDate(2017, 1, 2));
    c().documentKindChanged(QStringLiteral("faktura RR"));
    EXPECT_EQ(kind(), 32);
    EXPECT_EQ(m_notices, 1);

    c().documentKindChanged(QStringLiteral("faktura"));
    panel().fundClicked(true);
    EXPECT_EQ(kind(), 0) << "the box changes no other kind";
}

TEST_F(IssuingKindPanelTest, foreignInvoiceForcesNetAndAnotherKindKeepsIt)
{
    // Starting from brutto makes the forced netto visible. Going back to faktura later unlocks the
    // basis but does not bring brutto back.
    c().calculationBasisChanged(QStringLiteral("brutto"));
    c().documentKindChanged(QStringLiteral("faktura zagraniczna"));
    EXPECT_EQ(kind(), 31);
    EXPECT_EQ(c().calculationBasisText(), QStringLiteral("netto"));
    EXPECT_FALSE(panel().layout().basisEnabled);
    panel().countryChanged(QStringLiteral("Irlandia"));
    EXPECT_EQ(c().items().types().foreignCountry, 2);
    EXPECT_TRUE(panel().layout().ieVariantVisible);
    EXPECT_FALSE(panel().layout().placeOfIssueVisible);
    c().documentKindChanged(QStringLiteral("faktura"));
    EXPECT_TRUE(panel().layout().basisEnabled);
    EXPECT_EQ(c().calculationBasisText(), QStringLiteral("netto"));
}

TEST_F(IssuingKindPanelTest, proFormaAndKindChangesProposeTheNumber)
{
    c().numberEdited(QStringLiteral("MOJ/1"));
    // With the flag cleared the kind change must leave MOJ/1 alone. Pro-forma overrides that and
    // draws P/1; once the flag is set again, the next kind change draws P/2.
    c().setNumberStillProposed(false);
    c().documentKindChanged(QStringLiteral("faktura unijna"));
    EXPECT_EQ(c().header().number, QStringLiteral("MOJ/1")) << "a typed number stays";
    EXPECT_TRUE(panel().layout().languageVisible);
    panel().proformaClicked(true);
    EXPECT_TRUE(c().items().types().proForma);
    EXPECT_EQ(c().header().number, QStringLiteral("P/1")) << "pro-forma always proposes";
    c().setNumberStillProposed(true);
    c().documentKindChanged(QStringLiteral("faktura"));
    EXPECT_EQ(c().header().number, QStringLiteral("P/2"));
}

TEST_F(IssuingKindPanelTest, handlersCopyTheGroupIntoTheDescriptor)
{
    panel().procedureChanged(QStringLiteral("odwrotne obciążenie"));
    panel().languageChanged(QStringLiteral("niemiecki"));
    panel().orderTitleChanged(QStringLiteral("Oferta"));
    panel().printBuyerNipClicked(true);
    panel().duplicateClicked(true);
    panel().gbVariantChanged(QStringLiteral("No VAT"));
    // The descriptor is reset after the panel was filled, so the values found after
    // applyKindHandlers() come from the panel's own state and the header's kind text.
    c().items().types() = documentTypes();
    c().setHeaderKind(QStringLiteral("paragon"));
    panel().applyKindHandlers();
    const documentTypes &types = c().items().types();
    EXPECT_EQ(types.kind, 7);
    EXPECT_EQ(types.vatProcedure, 7);
    EXPECT_EQ(types.printLanguage, 2);
    EXPECT_EQ(types.orderTitle, QStringLiteral("Oferta"));
    EXPECT_TRUE(types.printBuyerNip);
    EXPECT_TRUE(types.duplicate);
    EXPECT_EQ(types.vatVariant, 0);
    EXPECT_TRUE(panel().layout().printBuyerNipVisible);

    // An unknown kind empties the header text and falls back to code 0.
    panel().selectDocumentKind(QStringLiteral("xyz"));
    EXPECT_EQ(c().header().kind, QString());
    EXPECT_EQ(kind(), 0);
    // Case is ignored but blanks are not: "Brutto" is taken, while the leading blank in " brutto"
    // makes it fall to netto.
    panel().setCalculationBasisText(QStringLiteral("Brutto"));
    EXPECT_EQ(c().calculationBasisText(), QStringLiteral("brutto"));
    panel().setCalculationBasisText(QStringLiteral(" brutto"));
    EXPECT_EQ(c().calculationBasisText(), QStringLiteral("netto"));
}
