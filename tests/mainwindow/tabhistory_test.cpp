/*
 * Checks a history of visited pages that moves back and forward like a browser's, drops the newer
 * entries on a new visit and holds ten at most.
 */
#include <mainwindow/mainpages.h>
#include <mainwindow/ui/tabhistory.h>

#include <gtest/gtest.h>

TEST(TabHistoryTest, backAndForwardOverThreeVisits)
{
    TabHistory history;
    history.record(PageNabywcy, 0);
    history.record(PageTowary, 0);
    history.record(PageSprzedawcy, 0);
    EXPECT_TRUE(history.back());
    EXPECT_TRUE(history.back());
    EXPECT_EQ(history.current().page, PageNabywcy);
    // At the oldest entry back() answers false and stays where it is.
    EXPECT_FALSE(history.back());
    EXPECT_EQ(history.current().page, PageNabywcy);
    EXPECT_TRUE(history.forward());
    EXPECT_TRUE(history.forward());
    EXPECT_EQ(history.current().page, PageSprzedawcy);
    EXPECT_FALSE(history.forward());
}

TEST(TabHistoryTest, pickingAPageAfterGoingBackDropsTheNewerEntries)
{
    TabHistory history;
    history.record(PageNabywcy, 0);
    history.record(PageTowary, 0);
    history.record(PageSprzedawcy, 0);
    history.back();
    history.record(PageZlecenia, 0);
    EXPECT_FALSE(history.canGoForward());
    // Newest first: the new visit takes the place of PageSprzedawcy.
    const QList<TabHistory::Entry> expected = {
        {PageZlecenia, 0}, {PageTowary, 0}, {PageNabywcy, 0}};
    EXPECT_TRUE(history.entries() == expected);
}

TEST(TabHistoryTest, keepsTenEntriesAndTheSubPage)
{
    TabHistory history;
    // Visits 0 to 10 are eleven, so visit 0 falls out and sub-page 1 becomes the oldest.
    for (int visit = 0; visit < 11; ++visit)
        history.record(visit % 2 ? PageNabywcy : PageFaktury, visit);
    EXPECT_EQ(history.size(), 10);
    EXPECT_EQ(history.entries().last().subPage, 1) << "the oldest visit is gone";
    EXPECT_EQ(history.current().subPage, 10);
    // The same page and sub-page again is an entry of its own: one step back still shows sub-page
    // 10, not 9.
    history.record(PageFaktury, 10);
    history.back();
    EXPECT_EQ(history.current().page, PageFaktury);
    EXPECT_EQ(history.current().subPage, 10);
}
