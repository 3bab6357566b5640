// Numbering and finding the bars of a save or load.
#include "toolkit/commandbars/CommandBarLinks.h"

#include <gtest/gtest.h>

// Add returns the number through id and advances the counter only for a new popup bar: popupA gets
// 1, popupB gets 2, and the counter ends at 3.
TEST(CommandBarLinks, PopupBarsAreNumberedOnceToolbarsNever)
{
    int toolbar = 0, popupA = 0, popupB = 0;
    XTPCommandBarLinks links;
    std::uint32_t counter = 1, id = 99;
    EXPECT_TRUE(links.Add(&toolbar, true, counter, id));
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(counter, 1u) << "toolbars take no number";
    EXPECT_TRUE(links.Add(&popupA, false, counter, id));
    EXPECT_EQ(id, 1u);
    EXPECT_TRUE(links.Add(&popupB, false, counter, id));
    EXPECT_EQ(id, 2u);
    // A marker value, to show that a refused Add leaves id untouched.
    id = 77;
    EXPECT_FALSE(links.Add(&popupA, false, counter, id)) << "a shared popup is listed once";
    EXPECT_EQ(id, 77u);
    EXPECT_EQ(counter, 3u);
    EXPECT_EQ(links.GetCount(), 3);
    EXPECT_EQ(links.Find(1), &popupA);
    EXPECT_EQ(links.Find(2), &popupB);
    EXPECT_EQ(links.Find(0), nullptr) << "0 is the number of no popup bar";
    EXPECT_EQ(links.Find(3), nullptr);
    EXPECT_FALSE(links.Add(nullptr, false, counter, id));
}

TEST(CommandBarLinks, LoadedBarsAreFoundByTheirSavedNumber)
{
    int a = 0, b = 0;
    XTPCommandBarLinks links;
    links.AddLoaded(&a, 7);
    links.AddLoaded(&b, 3);
    // The bar is already listed under 7, so its second number is dropped: the count stays 2 and 9
    // finds nothing.
    links.AddLoaded(&a, 9);
    EXPECT_EQ(links.GetCount(), 2);
    EXPECT_EQ(links.Find(7), &a);
    EXPECT_EQ(links.Find(3), &b);
    EXPECT_EQ(links.Find(9), nullptr);
}
