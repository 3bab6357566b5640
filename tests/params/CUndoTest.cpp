/*
 * Checks the undo and redo lists of CUndo through two small subclasses that supply only Serialize
 * and an Edit helper. SaveSnapshot stores the object through Serialize, and Undo and Redo load it
 * back the same way. The newest entry of the undo list is the current state, so an edit must
 * change the object first and save afterwards. The remaining tests make loading or memory
 * allocation fail and check that neither the lists nor the object are left half changed.
 */
#include "params/CUndo.h"

#include "platform/base/CArchive.h"
#include "platform/base/CException.h"
#include "tests/support/AllocationFailure.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One number as the whole state; loading can be made to fail to test the restore paths.
class Counter : public CUndo {
public:
    int state = 0;
    bool failLoads = false;

    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << state;
            return;
        }
        // Fails before anything is read, so state keeps its old number and the tests can tell a
        // refused restore from a finished one.
        if (failLoads)
            AfxThrowArchiveException(CArchiveException::endOfFile);
        int loaded = 0;
        ar >> loaded;
        state = loaded;
    }

    void Edit(int value)
    {
        state = value;
        SaveSnapshot();
    }
};

TEST(CUndo, KeepsAtMost101SnapshotsAndAllows100Undos)
{
    // The first snapshot and 150 edits make 151, of which the newest 101 stay: states 50 to 150.
    // One of them is the current state, which leaves 100 steps back, down to 50.
    Counter c;
    c.SaveSnapshot();
    for (int i = 1; i <= 150; ++i)
        c.Edit(i);
    EXPECT_EQ(c.GetUndoCount(), 101);
    for (int i = 0; i < 100; ++i)
        c.Undo();
    EXPECT_EQ(c.state, 50);
    EXPECT_EQ(c.GetUndoCount(), 1);
    c.Undo();  // a 101st does nothing
    EXPECT_EQ(c.state, 50);
    EXPECT_EQ(c.GetRedoCount(), 100);
}

TEST(CUndo, UndoNeedsTwoSnapshotsAndRedoNeedsOne)
{
    Counter c;
    c.Undo();
    c.Redo();
    EXPECT_EQ(c.GetUndoCount(), 0);
    c.Edit(7);
    // The only snapshot is the current state itself, so there is nothing earlier to return to and
    // it must not move to the redo list.
    c.Undo();
    EXPECT_EQ(c.state, 7);
    EXPECT_EQ(c.GetUndoCount(), 1);
    EXPECT_EQ(c.GetRedoCount(), 0);
    c.Redo();
    EXPECT_EQ(c.state, 7);
}

TEST(CUndo, UndoUndoRedoLandsAfterTheFirstUndo)
{
    Counter c;
    c.Edit(1);
    c.Edit(2);
    c.Edit(3);
    c.Undo();
    c.Undo();
    EXPECT_EQ(c.state, 1);
    c.Redo();
    EXPECT_EQ(c.state, 2);
    EXPECT_EQ(c.GetRedoCount(), 1);
    c.Redo();
    EXPECT_EQ(c.state, 3);
    EXPECT_EQ(c.GetRedoCount(), 0);
    EXPECT_EQ(c.GetUndoCount(), 3);
}

TEST(CUndo, AnEditEmptiesTheRedoList)
{
    Counter c;
    c.Edit(1);
    c.Edit(2);
    c.Edit(3);
    c.Undo();
    c.Undo();
    c.Redo();
    // At this point the undo list holds 1 and 2 and the redo list holds 3. Saving 9 drops the 3,
    // since it no longer follows from the current state, and the next Undo goes back to 2.
    c.Edit(9);
    EXPECT_EQ(c.GetRedoCount(), 0);
    c.Redo();
    EXPECT_EQ(c.state, 9);
    c.Undo();
    EXPECT_EQ(c.state, 2);
}

TEST(CUndo, FailedRestorePutsTheSnapshotBack)
{
    Counter c;
    c.Edit(1);
    c.Edit(2);
    c.failLoads = true;
    // Framework exceptions are thrown as pointers and have to be released with Delete. The inner
    // handler does that and throws an int in its place, which EXPECT_THROW can match by type.
    EXPECT_THROW(
        try { c.Undo(); } catch (CException* e) {
            e->Delete();
            throw 1;
        },
        int);
    EXPECT_EQ(c.state, 2);
    EXPECT_EQ(c.GetUndoCount(), 2);
    EXPECT_EQ(c.GetRedoCount(), 0);

    c.failLoads = false;
    c.Undo();
    c.failLoads = true;
    EXPECT_THROW(
        try { c.Redo(); } catch (CException* e) {
            e->Delete();
            throw 1;
        },
        int);
    EXPECT_EQ(c.state, 1);
    EXPECT_EQ(c.GetUndoCount(), 1);
    EXPECT_EQ(c.GetRedoCount(), 1);
    c.failLoads = false;
    c.Redo();
    EXPECT_EQ(c.state, 2);
}

// A state held in a container, loaded into a temporary and taken only when complete.
class Series : public CUndo {
public:
    std::vector<int> values;

    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << int(values.size());
            for (int v : values)
                ar << v;
            return;
        }
        int count = 0;
        ar >> count;
        // Growing this vector step by step allocates several times, which gives the memory test
        // below several places to fail. The swap at the end cannot throw, so values is either the
        // old list or the complete new one.
        std::vector<int> loaded;
        for (int i = 0; i < count; ++i) {
            int v = 0;
            ar >> v;
            loaded.push_back(v);
        }
        values.swap(loaded);
    }

    void Edit(int value)
    {
        values.push_back(value);
        SaveSnapshot();
    }
};

// Out of memory anywhere in a restore (std::bad_alloc from the object's containers or the
// framework's memory exception) puts the snapshot back, whichever the direction.
TEST(CUndo, RestoreWithoutMemoryKeepsListsAndState)
{
    // The order of the steps matters: the undo leaves {1, 2} and one redo entry, which is exactly
    // where the redo starts.
    struct Step {
        const char* name;
        bool redo;
        std::vector<int> before, after;
        int undoBefore, redoBefore;
    } steps[] = {
        {"undo", false, {1, 2, 3}, {1, 2}, 3, 0},
        {"redo", true, {1, 2}, {1, 2, 3}, 2, 1},
    };
    Series s;
    s.Edit(1);
    s.Edit(2);
    s.Edit(3);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        ASSERT_EQ(s.values, step.before);
        bool frameworkThrew = false;
        const long failures = ForEachAllocationFailure(
            [&] {
                // Cleared on each run; a flag left over from an earlier failure would make the
                // final successful run look like a failed one.
                frameworkThrew = false;
                try {
                    step.redo ? s.Redo() : s.Undo();
                } catch (CException* e) {
                    e->Delete();
                    frameworkThrew = true;
                }
            },
            [&](long index, bool failed, bool threw) {
                SCOPED_TRACE(testing::Message() << "allocation " << index);
                // Two kinds of failure count here: a C++ exception reported by the helper, and a
                // framework exception already released above.
                if (!threw && !frameworkThrew) {
                    EXPECT_EQ(s.values, step.after);
                    return;
                }
                EXPECT_TRUE(failed);
                EXPECT_EQ(s.values, step.before);
                EXPECT_EQ(s.GetUndoCount(), step.undoBefore);
                EXPECT_EQ(s.GetRedoCount(), step.redoBefore);
            });
        // Guards against a test that passes without having hit any allocation: at least three runs
        // must have failed.
        EXPECT_GT(failures, 2);
        ASSERT_EQ(s.values, step.after);
    }
}

// A snapshot that cannot be taken or stored for want of memory changes neither list: with 101
// snapshots stored, the oldest is still there afterwards.
TEST(CUndo, SnapshotWithoutMemoryKeepsTheLists)
{
    Counter c;
    for (int i = 0; i <= 100; ++i)
        c.Edit(i);
    ASSERT_EQ(c.GetUndoCount(), 101);
    // Changed without saving, so that the snapshot under test differs from the 100 on top of the
    // list.
    c.state = 500;
    bool frameworkThrew = false;
    const long failures = ForEachAllocationFailure(
        [&] {
            frameworkThrew = false;
            try {
                c.SaveSnapshot();
            } catch (CException* e) {
                e->Delete();
                frameworkThrew = true;
            }
        },
        [&](long index, bool failed, bool threw) {
            SCOPED_TRACE(testing::Message() << "allocation " << index);
            if (threw || frameworkThrew) {
                EXPECT_EQ(c.GetUndoCount(), 101);
            }
        });
    EXPECT_GT(failures, 1);
    // The last run stored the snapshot: 101 kept, the oldest (0) dropped, 1 the earliest left.
    ASSERT_EQ(c.GetUndoCount(), 101);
    // The list now holds 1 to 100 and then 500. Had any failed run dropped an old snapshot, 100
    // undos would stop at a number above 1.
    for (int i = 0; i < 100; ++i)
        c.Undo();
    EXPECT_EQ(c.state, 1);
}

TEST(CUndo, ClearListsEmptyBoth)
{
    Counter c;
    c.Edit(1);
    c.Edit(2);
    c.Undo();
    c.ClearRedoList();
    c.ClearUndoList();
    // With both lists empty this snapshot becomes the only entry, so a further edit is needed
    // before Undo can do anything.
    c.SaveSnapshot();
    EXPECT_EQ(c.GetUndoCount(), 1);
    EXPECT_EQ(c.GetRedoCount(), 0);
}

}  // namespace
