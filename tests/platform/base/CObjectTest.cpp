// Run-time classes, the class list, the archive's class and object tags, reference counts and
// process- and thread-local data.
#include "platform/base/CArchive.h"
#include "platform/base/CCmdTarget.h"
#include "platform/base/CMemFile.h"
#include "platform/base/CObject.h"
#include "platform/base/ProcessLocal.h"

#include "tests/platform/base/FrameworkTestSupport.h"
#include "tests/support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

namespace objecttest {

// Counts constructions of CShape and, through its base constructor, of CCircle. Compared with
// g_destroyed, it shows whether loading leaked an object.
int g_created = 0;
int g_destroyed = 0;

class CShape : public CObject {
    DECLARE_SERIAL(CShape)
public:
    CShape() { ++g_created; }
    ~CShape() override { ++g_destroyed; }
    // One method serves both directions, so the two branches must keep the same fields in the same
    // order.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << value;
        else
            ar >> value;
    }
    LONG value = 0;
};
IMPLEMENT_SERIAL(CShape, CObject, 1)

class CCircle : public CShape {
    // Adds no data and inherits Serialize, so a stored CCircle differs from a CShape only in its
    // class name and schema number.
    DECLARE_SERIAL(CCircle)
};
IMPLEMENT_SERIAL(CCircle, CShape, 2)

// Stored with a schema bit that takes any older schema.
class CVersioned : public CObject {
    DECLARE_SERIAL(CVersioned)
public:
    // Neither reads nor writes a byte. It only notes the schema the archive reports, so a test can
    // see which number arrives here.
    void Serialize(CArchive& ar) override { seen = ar.GetObjectSchema(); }
    UINT seen = 0;
};
IMPLEMENT_SERIAL(CVersioned, CObject, VERSIONABLE_SCHEMA | 3)

class COther : public CObject {
    DECLARE_SERIAL(COther)
};
IMPLEMENT_SERIAL(COther, CObject, 1)

class CNeverRegistered : public CObject {
    // Left out of ClassListScope on purpose of the lookup tests, which need a class that exists in
    // the program but is not in the list.
    DECLARE_SERIAL(CNeverRegistered)
};
IMPLEMENT_SERIAL(CNeverRegistered, CObject, 1)

using Bytes = std::vector<BYTE>;

// Registers the test classes for one test and restores the list afterwards.
class ClassListScope {
public:
    ClassListScope()
    {
        for (CRuntimeClass* cls : {RUNTIME_CLASS(CShape), RUNTIME_CLASS(CCircle),
                                   RUNTIME_CLASS(CVersioned), RUNTIME_CLASS(COther)})
            AfxClassInit(cls);
    }
    ~ClassListScope() { AfxClassListTruncate(m_count); }

private:
    // The initializer runs before the constructor's body, so this holds the list's length before
    // the test classes are added. The destructor cuts the list back to it.
    int m_count = AfxClassListCount();
};

// The buffer copy lives until the archive and file are gone. Objects created by the callback are
// not freed here, so the callback or its caller has to delete them.
void Load(Bytes bytes, const std::function<void(CArchive&)>& read)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    read(ar);
}

// The stored form of a class's first appearance.
Bytes NewClass(const char* name, WORD schema)
{
    // The tag 0xFFFF announces a new class, followed by the schema and the name length as words,
    // then the name without a terminating zero. NewClass("CShape", 1) gives FF FF 01 00 06 00 and
    // six letters. The high length byte is fixed at 0, so names must be shorter than 256
    // characters.
    Bytes b = {0xFF,
               0xFF,
               static_cast<BYTE>(schema),
               static_cast<BYTE>(schema >> 8),
               static_cast<BYTE>(std::strlen(name)),
               0};
    for (const char* c = name; *c; ++c)
        b.push_back(static_cast<BYTE>(*c));
    return b;
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

}  // namespace objecttest

using namespace objecttest;

TEST(CRuntimeClassTest, KindsCreationAndNames)
{
    ClassListScope scope;
    EXPECT_TRUE(RUNTIME_CLASS(CCircle)->IsDerivedFrom(RUNTIME_CLASS(CShape)));
    EXPECT_TRUE(RUNTIME_CLASS(CCircle)->IsDerivedFrom(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(RUNTIME_CLASS(CShape)->IsDerivedFrom(RUNTIME_CLASS(CCircle)));
    EXPECT_EQ(RUNTIME_CLASS(CCircle)->m_nObjectSize, static_cast<int>(sizeof(CCircle)));

    // The new object belongs to the caller. It is held as a CObject, so the class checks below
    // depend on its run-time class, not on the pointer's type.
    CObject* made = RUNTIME_CLASS(CCircle)->CreateObject();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetRuntimeClass(), RUNTIME_CLASS(CCircle));
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CShape)));
    EXPECT_FALSE(made->IsKindOf(RUNTIME_CLASS(COther)));
    delete made;
    EXPECT_EQ(RUNTIME_CLASS(CCmdTarget)->CreateObject(), nullptr);  // not creatable

    // Registered classes are found by their exact name only.
    EXPECT_EQ(CRuntimeClass::FromName("CCircle"), RUNTIME_CLASS(CCircle));
    EXPECT_EQ(CRuntimeClass::FromName("ccircle"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("CNeverRegistered"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName(nullptr), nullptr);
    // Registering a class that is already listed must not add a second entry.
    int before = AfxClassListCount();
    AfxClassInit(RUNTIME_CLASS(CCircle));
    EXPECT_EQ(AfxClassListCount(), before);
}

TEST(CArchiveObjectsTest, ClassAndObjectTagsByteForByte)
{
    ClassListScope scope;
    CCircle a;
    a.value = 7;
    CShape b;
    b.value = 9;
    Bytes bytes = StoreWith([&](CArchive& ar) {
        ar << static_cast<CObject*>(&a) << static_cast<CObject*>(&b) << static_cast<CObject*>(&a)
           << static_cast<CObject*>(nullptr);
        ar.WriteClass(RUNTIME_CLASS(CCircle));
    });
    // a: new class (index 1), object index 2; b: new class (3), object 4; a again: 2;
    // null; CCircle again: 0x8000 | 1.
    Bytes expected = Concat({NewClass("CCircle", 2),
                             {7, 0, 0, 0},
                             NewClass("CShape", 1),
                             {9, 0, 0, 0},
                             {2, 0},
                             {0, 0},
                             {0x01, 0x80}});
    EXPECT_EQ(bytes, expected);

    Load(bytes, [&](CArchive& ar) {
        // Classes and objects share one index sequence, built in the same order while loading.
        // That is how the tag 2 leads back to the first object although it was the first one
        // stored.
        CObject *x, *y, *z, *n;
        ar >> x >> y >> z >> n;
        ASSERT_NE(x, nullptr);
        EXPECT_EQ(x->GetRuntimeClass(), RUNTIME_CLASS(CCircle));
        EXPECT_EQ(static_cast<CShape*>(x)->value, 7);
        EXPECT_EQ(static_cast<CShape*>(y)->value, 9);
        EXPECT_EQ(z, x);  // a reference resolves to the object already read
        EXPECT_EQ(n, nullptr);
        UINT schema = 0;
        // Has to use the same archive: the tag 0x8001 means class index 1, which is known only
        // from the first read. The schema 2 was also given there and is not repeated in the tag.
        EXPECT_EQ(ar.ReadClass(nullptr, &schema), RUNTIME_CLASS(CCircle));
        EXPECT_EQ(schema, 2u);
        // Only x and y are deleted. z is the same pointer as x, so deleting it too would free the
        // object twice.
        delete x;
        delete y;
    });
}

TEST(CArchiveObjectsTest, BadDataRaisesBeforeCreating)
{
    ClassListScope scope;
    struct Case {
        const char* what;
        Bytes bytes;
        const CRuntimeClass* requested;
        int cause;
    };
    // With no requested class, any registered one is accepted. The tag 0x8005 asks for class 5 and
    // 0x0005 for object 5, while the map is still empty. In the case of an index naming a class,
    // one CShape loads properly as object 2 before the tag 1 fails. In the last case the object
    // exists already when Serialize finds two of the four bytes it needs.
    const Case cases[] = {
        {"unregistered class", Concat({NewClass("CNeverRegistered", 1)}), nullptr,
         CArchiveException::badClass},
        {"long name", Concat({{0xFF, 0xFF, 1, 0, 64, 0}, Bytes(64, 'A')}), nullptr,
         CArchiveException::badClass},
        {"other schema", Concat({NewClass("CShape", 5)}), nullptr, CArchiveException::badSchema},
        {"not of the requested base", Concat({NewClass("COther", 1)}), RUNTIME_CLASS(CShape),
         CArchiveException::badClass},
        {"class index past the map", {0x05, 0x80}, nullptr, CArchiveException::badIndex},
        {"object index past the map", {0x05, 0x00}, nullptr, CArchiveException::badIndex},
        // Index 1 is a class, not an object.
        {"object index naming a class", Concat({NewClass("CShape", 1), {1, 0, 0, 0}, {1, 0}}),
         nullptr, CArchiveException::badIndex},
        {"object cut short", Concat({NewClass("CShape", 1), {1, 0}}), nullptr,
         CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The counters are global, so they start again for each case.
        g_created = g_destroyed = 0;
        std::vector<CObject*> read;
        int cause = CaughtCause<CArchiveException>([&] {
            Load(c.bytes, [&](CArchive& ar) {
                // The loop has no exit but the exception, so each case's bytes must end in an
                // error.
                for (;;)
                    read.push_back(ar.ReadObject(c.requested));
            });
        });
        EXPECT_EQ(cause, c.cause);
        // Objects returned before the error belong to the test. Once they are deleted, a
        // difference in the counters can come only from an object the archive failed to clean up.
        for (CObject* o : read)
            delete o;
        EXPECT_EQ(g_created, g_destroyed);  // nothing half-read is left behind
    }
}

TEST(CArchiveObjectsTest, VersionableSchemaReachesSerialize)
{
    ClassListScope scope;
    // The data says schema 1 while the class is at 3. The versionable bit lets it through, and
    // Serialize must see the stored 1, not the class's own number. Without the bit, a differing
    // schema raises badSchema, as in the CShape case above.
    Load(NewClass("CVersioned", 1), [&](CArchive& ar) {
        CObject* o = ar.ReadObject(RUNTIME_CLASS(CVersioned));
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(static_cast<CVersioned*>(o)->seen, 1u);
        delete o;
    });
}

TEST(CArchiveObjectsTest, MappedObjectsTakeTheNextIndex)
{
    ClassListScope scope;
    CShape outside;
    CShape inside;
    Bytes bytes = StoreWith([&](CArchive& ar) {
        // Takes an index without writing a byte, so the loading side must map the same object at
        // the same point or all later indexes shift.
        ar.MapObject(&outside);  // index 1
        ar << static_cast<CObject*>(&inside);  // class 2, object 3
        ar << static_cast<CObject*>(&outside);  // reference 1
    });
    EXPECT_EQ(bytes, Concat({NewClass("CShape", 1), {0, 0, 0, 0}, {1, 0}}));
    Load(bytes, [&](CArchive& ar) {
        ar.MapObject(&outside);
        CObject* first = ar.ReadObject(nullptr);
        // The reference yields the address mapped by this test, not a new object, so only first is
        // deleted.
        EXPECT_EQ(ar.ReadObject(nullptr), &outside);
        delete first;
    });
}

TEST(CCmdTargetTest, LastReleaseDeletes)
{
    static int finals;
    // Reset here because a static keeps its value when the test is repeated in one process.
    finals = 0;
    class Counted : public CCmdTarget {
    protected:
        void OnFinalRelease() override
        {
            ++finals;
            // The base method does the deleting, so an override that skipped this call would leak
            // the object.
            CCmdTarget::OnFinalRelease();
        }
    };
    // Must come from the heap, because the last release deletes it. The count starts at 1 for the
    // creator.
    auto* t = new Counted;
    EXPECT_EQ(t->GetRefCount(), 1u);
    EXPECT_EQ(t->InternalAddRef(), 2u);
    EXPECT_EQ(t->InternalRelease(), 1u);
    EXPECT_EQ(finals, 0);
    // Internal and external releases work on the same count, 2 to 1 to 0. After this line t is
    // dangling, so only the static counter is checked.
    EXPECT_EQ(t->ExternalRelease(), 0u);
    EXPECT_EQ(finals, 1);
}

namespace {

int g_localsAlive = 0;
struct LocalData : CNoTrackObject {
    LocalData() { ++g_localsAlive; }
    ~LocalData() override { --g_localsAlive; }
    int value = 0;
};

}  // namespace

TEST(ProcessLocalTest, MadeOnFirstUseAndPerThread)
{
    {
        CProcessLocal<LocalData> shared;
        // Constructing the holder does not make the data. The first access through the arrow does,
        // and GetData then returns the same object.
        EXPECT_FALSE(shared.IsCreated());
        shared->value = 5;
        EXPECT_EQ(shared.GetData()->value, 5);
        EXPECT_EQ(g_localsAlive, 1);
    }
    EXPECT_EQ(g_localsAlive, 0);

    {
        CThreadLocal<LocalData> perThread;
        perThread->value = 1;
        LocalData* other = nullptr;
        std::thread([&] {
            other = perThread.GetData();
            // The main thread has already set its copy to 1, so 0 shows that this thread got a
            // fresh one. Two copies are alive at this point.
            EXPECT_EQ(other->value, 0);
            EXPECT_EQ(g_localsAlive, 2);
        }).join();
        // The join above makes sure that other has been set. Only the addresses are compared, and
        // the other thread's copy is not read again.
        EXPECT_NE(other, perThread.GetData());
        EXPECT_EQ(perThread->value, 1);
    }
    EXPECT_EQ(g_localsAlive, 0);  // every thread's copy went with the holder
}
