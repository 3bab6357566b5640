// The hash map's buckets and its walking order.
#include "platform/base/CMap.h"

#include <gtest/gtest.h>

#include <vector>

// The walk takes buckets from 0 upward, and a new key goes to the front of its bucket. So 0x10,
// 0x120 and 0x230, which share bucket 1, come out in reverse order of insertion.
TEST(CMapTest, WalksBucketsInOrderNewestFirstWithinABucket)
{
    CMap<UINT_PTR, UINT_PTR, int, int> map;
    EXPECT_EQ(map.GetHashTableSize(), 17u);
    EXPECT_EQ(map.GetStartPosition(), nullptr);
    // Keys >> 4: 0x10 -> 1, 0x20 -> 2, 0x120 -> 18 % 17 = 1, 0x0 -> 0, 0x230 -> 35 % 17 = 1.
    const UINT_PTR keys[] = {0x10, 0x20, 0x120, 0x0, 0x230};
    for (int i = 0; i < 5; ++i)
        map[keys[i]] = i;
    EXPECT_EQ(map.GetCount(), 5);

    std::vector<UINT_PTR> order;
    for (POSITION pos = map.GetStartPosition(); pos;) {
        UINT_PTR key;
        int value;
        map.GetNextAssoc(pos, key, value);
        order.push_back(key);
    }
    EXPECT_EQ(order, (std::vector<UINT_PTR>{0x0, 0x230, 0x120, 0x10, 0x20}));

    int v = -1;
    EXPECT_TRUE(map.Lookup(0x120, v));
    EXPECT_EQ(v, 2);
    // This key sits between 0x230 and 0x10 in bucket 1, so removing it has to join the two ends of
    // the chain.
    EXPECT_TRUE(map.RemoveKey(0x120));
    EXPECT_FALSE(map.RemoveKey(0x120));
    EXPECT_FALSE(map.Lookup(0x120, v));
    EXPECT_TRUE(map.Lookup(0x230, v));  // its bucket neighbours stay reachable
    // The key exists already, so its value is replaced and the count stays at 4.
    map.SetAt(0x230, 9);
    EXPECT_EQ(map[0x230], 9);
    EXPECT_EQ(map.GetCount(), 4);
    map.RemoveAll();
    EXPECT_TRUE(map.IsEmpty());
}

TEST(CMapTest, PointerMapAndTextKeys)
{
    CMapPtrToPtr ptrs;
    int a, b;
    ptrs.SetAt(&a, &b);
    void* found = nullptr;
    EXPECT_TRUE(ptrs.Lookup(&a, found));
    EXPECT_EQ(found, &b);
    EXPECT_FALSE(ptrs.Lookup(&b, found));

    CMap<CString, const CString&, int, int> names;
    names[CString("Bar0")] = 1;
    names[CString("Bar1")] = 2;
    int v = 0;
    EXPECT_TRUE(names.Lookup(CString("Bar1"), v));
    EXPECT_EQ(v, 2);
    // The hash multiplies by 33 before adding each character: 97 * 33 + 98 = 3299.
    EXPECT_EQ(HashKey<const char*>("ab"), (UINT)('a' * 33 + 'b'));

    CMap<int, int, int, int> small;
    // The table size decides the walk: 0x50 >> 4 is 5, and 5 % 5 is bucket 0. With 17 buckets it
    // would be bucket 5, behind 0x10.
    small.InitHashTable(5);
    EXPECT_EQ(small.GetHashTableSize(), 5u);
    small[0x50] = 1;  // bucket 0
    small[0x10] = 2;  // bucket 1
    POSITION pos = small.GetStartPosition();
    int key, value;
    small.GetNextAssoc(pos, key, value);
    EXPECT_EQ(key, 0x50);
}
