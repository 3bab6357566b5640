// Collections: index checks, shifting on insert and remove, list order and positions.
#include "platform/base/CDWordArray.h"
#include "platform/base/CPtrArray.h"
#include "platform/base/CPtrList.h"
#include "platform/base/CStringArray.h"

#include "tests/platform/base/FrameworkTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Copies the elements out so that one comparison covers size, values and order.
std::vector<DWORD> Items(const CDWordArray& a)
{
    return std::vector<DWORD>(a.GetData(), a.GetData() + a.GetSize());
}

TEST(CArrayTest, RemoveAtAndInsertAtShiftTheRest)
{
    CDWordArray a;
    // Add returns the index of the new element, so the values 0 to 50 must land at indexes 0 to 5.
    for (DWORD v = 0; v < 6; ++v)
        EXPECT_EQ(a.Add(v * 10), INT_PTR(v));
    a.RemoveAt(1);
    EXPECT_EQ(Items(a), (std::vector<DWORD>{0, 20, 30, 40, 50}));
    // The second argument is a count: 30 and 40 go, and 50 moves down from index 4 to 2.
    a.RemoveAt(2, 2);
    EXPECT_EQ(Items(a), (std::vector<DWORD>{0, 20, 50}));
    a.InsertAt(1, 7, 2);
    EXPECT_EQ(Items(a), (std::vector<DWORD>{0, 7, 7, 20, 50}));
    a.InsertAt(7, 9);   // past the end: grows with zeros first
    EXPECT_EQ(Items(a), (std::vector<DWORD>{0, 7, 7, 20, 50, 0, 0, 9}));
    // The size was 8, so writing at index 9 also creates element 8, which must be zero.
    a.SetAtGrow(9, 1);
    EXPECT_EQ(a.GetSize(), 10);
    EXPECT_EQ(a[8], 0u);
    a.SetSize(2);
    EXPECT_EQ(Items(a), (std::vector<DWORD>{0, 7}));
    a.RemoveAll();
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(a.GetData(), nullptr);
}

TEST(CArrayTest, BadIndexesRaiseInvalidArgument)
{
    CPtrArray a;
    int x = 0;
    a.Add(&x);
    a.Add(nullptr);
    // The array holds two elements, so 2 is the first index past the end. RemoveAt(1, 2) starts at
    // a valid index but would run to 3, so the count must be checked as well as the start.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"GetAt(-1)", [&] { a.GetAt(-1); }},
        {"GetAt(size)", [&] { a.GetAt(2); }},
        {"operator[](-1)", [&] { a[-1]; }},
        {"SetAt(2)", [&] { a.SetAt(2, nullptr); }},
        {"ElementAt(5)", [&] { a.ElementAt(5); }},
        {"RemoveAt(1, 2)", [&] { a.RemoveAt(1, 2); }},
        {"RemoveAt(-1)", [&] { a.RemoveAt(-1); }},
        {"InsertAt(-1)", [&] { a.InsertAt(-1, static_cast<void*>(nullptr)); }},
        {"SetAtGrow(-1)", [&] { a.SetAtGrow(-1, nullptr); }},
        {"SetSize(-1)", [&] { a.SetSize(-1); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        EXPECT_EQ(CaughtCause<CInvalidArgException>(call), 0);
    }
    // A refused call must leave the array as it was, so the checks have to come before any change.
    EXPECT_EQ(a.GetSize(), 2);
    EXPECT_EQ(a[0], &x);
}

TEST(CArrayTest, StringArrayCopyAppendAndSelfAppend)
{
    CStringArray a;
    a.Add("one");
    a.Add(CString("two"));
    CStringArray b;
    b.Copy(a);
    // Source and target are the same array here, so the append must take only the two original
    // elements and survive its own growth. The result is one, two, one, two.
    b.Append(b);
    ASSERT_EQ(b.GetCount(), 4);
    EXPECT_STREQ(b[3], "two");
    // Changing the source afterwards shows that Copy gave b strings of its own.
    a[0] = "changed";
    EXPECT_STREQ(b[0], "one");
    // An element added from the array itself survives the growth.
    for (int i = 0; i < 100; ++i)
        b.Add(b[0]);
    // Four elements plus 100 additions make 104, so 103 is the last index.
    EXPECT_STREQ(b[103], "one");
}

// Spells the list as text, one letter per element, so each stored pointer must point to a char.
// The loop has no step of its own because GetNext and GetPrev return the current element and move
// pos, which becomes null past the end.
std::string Walk(const CPtrList& list, bool forward = true)
{
    std::string s;
    for (POSITION pos = forward ? list.GetHeadPosition() : list.GetTailPosition(); pos;)
        s += *static_cast<const char*>(forward ? list.GetNext(pos) : list.GetPrev(pos));
    return s;
}

TEST(CPtrListTest, OrderPositionsAndRemoval)
{
    static char a = 'a', b = 'b', c = 'c', d = 'd', e = 'e';
    CPtrList list(10);
    list.AddTail(&b);
    list.AddHead(&a);
    POSITION pc = list.AddTail(&c);
    list.InsertBefore(pc, &d);
    list.InsertAfter(pc, &e);
    EXPECT_EQ(Walk(list), "abdce");
    EXPECT_EQ(Walk(list, false), "ecdba");
    EXPECT_EQ(list.GetCount(), 5);

    EXPECT_EQ(list.Find(&c), pc);
    // A search with a start position begins after that position, so starting at the head misses
    // the head itself.
    EXPECT_EQ(list.Find(&a, list.GetHeadPosition()), nullptr);
    EXPECT_EQ(list.FindIndex(3), pc);
    EXPECT_EQ(list.FindIndex(5), nullptr);
    EXPECT_EQ(list.FindIndex(-1), nullptr);

    // The saved position is spent after this call and must not be used again.
    list.RemoveAt(pc);
    EXPECT_EQ(Walk(list), "abde");
    // The removed pointer is handed back as it was stored. The list does not own its elements,
    // which here are static chars.
    EXPECT_EQ(list.RemoveHead(), &a);
    EXPECT_EQ(list.RemoveTail(), &e);
    EXPECT_EQ(Walk(list), "bd");
    EXPECT_EQ(list.GetHead(), &b);
    EXPECT_EQ(list.GetTail(), &d);
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    EXPECT_EQ(CaughtCause<CInvalidArgException>([&] { list.RemoveHead(); }), 0);
    EXPECT_EQ(CaughtCause<CInvalidArgException>([&] { list.GetTail(); }), 0);
}

} // namespace
