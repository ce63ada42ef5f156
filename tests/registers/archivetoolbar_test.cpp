#include <registers/archivetoolbar.h>

#include <gtest/gtest.h>

TEST(ArchiveToolbarTest, EachSubTabShowsItsButtonsInItsEdition)
{
    const ArchiveToolbar basic = archiveToolbar(0, 1);
    EXPECT_TRUE(basic.loadButton);
    EXPECT_TRUE(basic.issueAsNew);
    EXPECT_FALSE(basic.issueInvoice);
    EXPECT_TRUE(basic.prepares);

    const ArchiveToolbar proForma = archiveToolbar(2, 1);
    EXPECT_TRUE(proForma.issueInvoice);
    EXPECT_FALSE(proForma.issueAsNew);
    EXPECT_EQ(proForma.issueInvoiceHint,
              QStringLiteral("Wystaw fakturę VAT z faktur pro-forma dla wybranego kontrahenta"));

    // The cash receipts cannot be loaded; any other sub-tab shows the button again.
    EXPECT_FALSE(archiveToolbar(8, 0).loadButton);
    EXPECT_TRUE(archiveToolbar(9, 0).loadButton);

    // Goods issue, purchase, advance and export prepare themselves outside the bills edition.
    for (int subTab : {1, 3, 5, 6}) {
        EXPECT_FALSE(archiveToolbar(subTab, 1).prepares) << subTab;
        EXPECT_TRUE(archiveToolbar(subTab, 0).prepares) << subTab;
    }
    EXPECT_TRUE(archiveToolbar(3, 0).purchaseNote);
    EXPECT_FALSE(archiveToolbar(3, 1).purchaseNote);
    EXPECT_EQ(archiveToolbar(1, 2).issueInvoiceHint,
              QStringLiteral("Wystaw fakturę VAT z faktur zbiorczych oraz WZ dla wybranego "
                             "kontrahenta"));
    EXPECT_EQ(archiveHistoryCode(8), 18);
}
