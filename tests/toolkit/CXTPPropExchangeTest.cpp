// The property exchange over an archive and over the registry's key store.
#include "toolkit/common/CXTPPropExchange.h"
#include "toolkit/common/XTPRegistryStore.h"

#include "platform/base/CMemFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// Runs write against a storing exchange over a memory file and returns exactly the bytes it
// produced, so tests can compare the stored form byte by byte.
Bytes StoreArchive(const std::function<void(CXTPPropExchange&)>& write)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        CXTPPropExchangeArchive px(ar);
        write(px);
        // Closing flushes the archive's buffer into the file, so the length taken below counts
        // everything written.
        ar.Close();
    }
    Bytes bytes(static_cast<size_t>(file.GetLength()));
    // Writing left the file position at the end. Without going back to the start, the read would
    // find nothing.
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// Returns the archive exception's cause, or -1 when none came.
int LoadArchive(Bytes bytes, const std::function<void(CXTPPropExchange&)>& read)
{
    // The file works directly on the by-value copy of the bytes, which as a parameter outlives
    // both the file and the archive declared after it.
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    CXTPPropExchangeArchive px(ar);
    try {
        read(px);
    } catch (CArchiveException* e) {
        // The cause is copied out first because Delete may free the exception object. Other
        // exception types are not caught here and reach the test framework.
        int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

// A fresh section under the current user's test key.
struct RegistryScope {
    HKEY parent =
        XTPRegCreateKey(nullptr, "Software\\ZelimTests\\PropExchange", kXTPKeyRead | kXTPKeyWrite);
    ~RegistryScope()
    {
        // The handle is closed before the tree beneath it is deleted. An exchange declared after
        // the scope in a test is destroyed before this runs.
        XTPRegCloseKey(parent);
        XTPRegDeleteTree(nullptr, "Software\\ZelimTests\\PropExchange");
    }
};

}  // namespace

TEST(CXTPPropExchangeTest, ArchiveBytesOfEveryType)
{
    // The values are picked so that byte order shows: -2 is 0xFFFE and is stored as FE FF, while
    // 0x01020304 comes out as 4, 3, 2, 1.
    short s = -2;
    LONG l = 0x01020304;
    // 1.0f has the bit pattern 0x3F800000 and 2.0 has 0x4000000000000000, so in low-byte-first
    // order only the last bytes are nonzero.
    float f = 1.0f;
    double d = 2.0;
    // A currency travels as eight bytes, here two DWORDs in memory order: 5 first, then 6.
    DWORD cy[2] = {5, 6};
    CString text("ab");
    BOOL b = TRUE;
    BYTE by = 0x7F;
    RECT r = {1, 2, 3, 4};
    SIZE sz = {7, 8};
    struct Row {
        // The type tells the exchange how to treat the untyped pointer beside it, so the two must
        // agree. The expected bytes also set how much is compared after loading.
        WORD type;
        void* value;
        Bytes expected;
    };
    const Row rows[] = {
        {kPropShort, &s, {0xFE, 0xFF}},
        {kPropLong, &l, {4, 3, 2, 1}},
        {kPropFloat, &f, {0, 0, 0x80, 0x3F}},
        {kPropDouble, &d, {0, 0, 0, 0, 0, 0, 0, 0x40}},
        {kPropCurrency, cy, {5, 0, 0, 0, 6, 0, 0, 0}},
        {kPropString, &text, {2, 'a', 'b'}},
        {kPropBool, &b, {1, 0, 0, 0}},
        {kPropByte, &by, {0x7F}},
        {kPropText, &text, {2, 'a', 'b'}},
        {kPropRect, &r, {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0}},
        {kPropSize, &sz, {7, 0, 0, 0, 8, 0, 0, 0}},
        {77, &l, {}},  // unknown types are skipped
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        Bytes bytes = StoreArchive([&](CXTPPropExchange& px) {
            // An archive is positional and the name leaves no trace in the bytes, which is why
            // loading below can use a different one. Type 77 also answers TRUE, though it writes
            // nothing.
            EXPECT_TRUE(px.ExchangeProp("ignored", row.type, row.value, nullptr));
        });
        EXPECT_EQ(bytes, row.expected);
        // Read back into a zeroed copy of the same size.
        BYTE back[16] = {};
        CString backText;
        // Text must be loaded into a real CString, since raw bytes cannot stand in for the object.
        // The largest other type, a RECT of four LONGs, just fills the 16 bytes.
        void* target = (row.type == kPropString || row.type == kPropText)
                           ? static_cast<void*>(&backText)
                           : back;
        // No exception may come, not even for type 77, whose archive is empty: a skipped type must
        // not try to read.
        EXPECT_EQ(LoadArchive(bytes,
                              [&](CXTPPropExchange& px) {
                                  px.ExchangeProp("x", row.type, target, nullptr);
                              }),
                  -1);
        if (target == &backText) {
            EXPECT_EQ(backText, text);
        } else if (!row.expected.empty()) {
            EXPECT_EQ(0, std::memcmp(back, row.value, row.expected.size()));
        }
    }
}

TEST(CXTPPropExchangeTest, ArchiveShortDataAndBlobs)
{
    RECT r{};
    // Nine bytes cover left and top but only one of the four bytes of right, so the load runs out
    // in the middle of a field.
    EXPECT_EQ(LoadArchive({1, 0, 0, 0, 2, 0, 0, 0, 3},
                          [&](CXTPPropExchange& px) { ExchangeRect(&px, "r", &r, nullptr); }),
              CArchiveException::endOfFile);

    BYTE payload[3] = {9, 8, 7};
    Bytes bytes = StoreArchive([&](CXTPPropExchange& px) {
        // The blob call takes the address of the pointer, because the same parameter hands back a
        // new buffer when loading.
        BYTE* p = payload;
        DWORD n = 3;
        EXPECT_TRUE(px.ExchangeBlob("b", &p, &n));
    });
    // The size comes first as a 16-bit count, low byte first, followed by the payload.
    EXPECT_EQ(bytes, (Bytes{3, 0, 9, 8, 7}));
    LoadArchive(bytes, [&](CXTPPropExchange& px) {
        BYTE* p = nullptr;
        DWORD n = 0;
        EXPECT_TRUE(px.ExchangeBlob("b", &p, &n));
        // A failed ASSERT returns from the lambda only, which is enough to keep p[2] from being
        // read out of a short buffer.
        ASSERT_EQ(n, 3u);
        EXPECT_EQ(p[2], 7);
        // A loaded blob belongs to the caller and is released with free, not delete.
        std::free(p);
    });
    // A size of 0xFFFFFFF0 with three bytes behind it: refused before allocating.
    BYTE* p = nullptr;
    DWORD n = 0;
    // The leading 0xFFFF marks a size too big for 16 bits. The real one follows as a DWORD, F0 FF
    // FF FF, low byte first.
    EXPECT_EQ(LoadArchive({0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0xFF, 1, 2, 3},
                          [&](CXTPPropExchange& px) { px.ExchangeBlob("b", &p, &n); }),
              CArchiveException::endOfFile);
    EXPECT_EQ(p, nullptr);
}

TEST(CXTPPropExchangeTest, RegistryEdgeCases)
{
    RegistryScope scope;
    ASSERT_NE(scope.parent, nullptr);
    {
        // FALSE makes a storing exchange and TRUE a loading one. The block ends the storing
        // exchange before the key is examined directly.
        CXTPPropExchangeRegistry px(FALSE, scope.parent, "Section");
        int v = 5;
        EXPECT_TRUE(ExchangeIntDefault(&px, "Equal", &v, 5));  // equal to default: not stored
        v = 6;
        EXPECT_TRUE(ExchangeIntDefault(&px, "Int", &v, 5));
        BYTE by = 0xAB;
        BYTE byDefault = 0;
        EXPECT_TRUE(px.ExchangeProp("Byte", kPropByte, &by, &byDefault));
        short sh = -3;
        EXPECT_TRUE(px.ExchangeProp("Short", kPropShort, &sh, nullptr));
        RECT r = {1, 2, 3, 4};
        EXPECT_TRUE(ExchangeRect(&px, "Rect", &r, nullptr));
        SIZE sz = {10, 20};
        EXPECT_TRUE(ExchangeSize(&px, "Size", &sz, SIZE{0, 0}));
        CString text("hello");
        EXPECT_TRUE(ExchangeStringDefault(&px, "Text", &text, ""));
        // The registry form refuses currency with FALSE, whereas the archive form stores it.
        EXPECT_FALSE(px.ExchangeProp("Cy", kPropCurrency, &sz, nullptr));
    }
    // The key is opened directly to plant values the exchange would not write itself and to
    // inspect the ones it did.
    HKEY section = XTPRegCreateKey(scope.parent, "Section", kXTPKeyRead | kXTPKeyWrite);
    // The 8 bytes are seven characters and the terminator. Three numbers are one short of a
    // rectangle.
    XTPRegSetValue(section, "Rect3", kXTPRegSz, "1, 2, 3", 8);
    XTPRegSetValue(section, "Long", kXTPRegDword, "\x01\x02\x03\x04\x05", 5);
    // Only the three letters are stored, without a terminator, so the loader has to end the string
    // itself.
    XTPRegSetValue(section, "Unterminated", kXTPRegSz, "abc", 3);
    std::vector<BYTE> stored;
    DWORD type = 0;
    EXPECT_FALSE(XTPRegQueryValue(section, "Equal", &type, stored));
    ASSERT_TRUE(XTPRegQueryValue(section, "Byte", &type, stored));
    EXPECT_EQ(type, kXTPRegDword);
    // A byte is labelled as a DWORD but holds a single byte of data, so a reader cannot infer the
    // size from the registry type.
    EXPECT_EQ(stored.size(), 1u);
    XTPRegCloseKey(section);

    CXTPPropExchangeRegistry px(TRUE, scope.parent, "Section");
    int v = 0;
    EXPECT_TRUE(ExchangeIntDefault(&px, "Equal", &v, 5));
    EXPECT_EQ(v, 5);
    EXPECT_TRUE(ExchangeIntDefault(&px, "Int", &v, 5));
    EXPECT_EQ(v, 6);
    int wide = 0;
    EXPECT_TRUE(px.ExchangeProp("Byte", kPropLong, &wide, nullptr));
    EXPECT_EQ(wide, 0xAB);  // only the stored byte, the rest zero
    short sh = 0;
    EXPECT_TRUE(px.ExchangeProp("Short", kPropShort, &sh, nullptr));
    EXPECT_EQ(sh, -3);
    // Starting from 1 shows that the 42 below was really assigned and is not left over.
    v = 1;
    EXPECT_TRUE(ExchangeIntDefault(&px, "Long", &v, 42));
    EXPECT_EQ(v, 42);  // longer than 4 bytes: the default
    RECT r{}, def = {9, 9, 9, 9};
    EXPECT_TRUE(ExchangeRect(&px, "Rect", &r, &def));
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.bottom, 4);
    // r still holds 1, 2, 3, 4 from the previous load, so left turning into 9 shows that the
    // default replaced it after the text failed to parse.
    EXPECT_TRUE(ExchangeRect(&px, "Rect3", &r, &def));
    EXPECT_EQ(r.left, 9);
    SIZE sz{};
    EXPECT_TRUE(ExchangeSize(&px, "Size", &sz, SIZE{0, 0}));
    EXPECT_EQ(sz.cy, 20);
    CString text;
    EXPECT_TRUE(ExchangeString(&px, "Unterminated", &text));
    EXPECT_EQ(text, "abc");
    // With no default to fall back on, a missing value answers FALSE and leaves the caller's text
    // alone.
    EXPECT_FALSE(ExchangeString(&px, "Missing", &text));
    EXPECT_EQ(text, "abc");
    // With defaults switched off, a missing value is a failure even though 4 is offered, and v
    // keeps its 3.
    px.m_useDefaults = FALSE;
    v = 3;
    EXPECT_FALSE(ExchangeIntDefault(&px, "Missing", &v, 4));
    EXPECT_EQ(v, 3);
}

TEST(CXTPPropExchangeTest, EmptiedSectionsEnumeratorsAndClasses)
{
    RegistryScope scope;
    {
        CXTPPropExchangeRegistry px(FALSE, scope.parent, "Bars");
        int v = 7;
        ExchangeIntDefault(&px, "Keep", &v, 0);
        // Keep was written as 7, which differs from its default. Emptying the section removes it,
        // so the load further down gets 0 and not 7.
        px.EmptySection();
        v = 0;
        EXPECT_TRUE(ExchangeIntDefault(&px, "Keep", &v, 0));  // nothing written, nothing deleted

        CXTPPropExchangeEnumerator* e = px.GetEnumerator("Bar");
        POSITION pos = e->GetPosition(3);
        std::vector<CString> names;
        while (pos) {
            // GetNext moves pos forward, to null after the third section, and gives the caller a
            // section to delete. The enumerator is deleted separately, after the loop.
            CXTPPropExchange* section = e->GetNext(pos);
            int id = static_cast<int>(names.size()) + 1;
            ExchangeInt(section, "Id", &id);
            // The cast is unchecked and relies on a registry exchange handing out registry
            // sections. The path is copied into the list before its section is deleted.
            names.push_back(static_cast<CXTPPropExchangeRegistry*>(section)->m_sectionPath);
            delete section;
        }
        delete e;
        EXPECT_EQ(names, (std::vector<CString>{"Bar0", "Bar1", "Bar2"}));
    }
    CXTPPropExchangeRegistry px(TRUE, scope.parent, "Bars");
    int v = -1;
    EXPECT_TRUE(ExchangeIntDefault(&px, "Keep", &v, 0));
    EXPECT_EQ(v, 0);
    // The 3 passed to GetPosition while storing is what a later load gets back as the number of
    // items.
    EXPECT_EQ(px.ReadCount(), 3u);

    CRuntimeClass* cls = nullptr;
    HKEY section = XTPRegCreateKey(scope.parent, "Bars", kXTPKeyRead | kXTPKeyWrite);
    XTPRegSetValue(section, "Class", kXTPRegSz, "CNoSuchClass", 13);
    XTPRegCloseKey(section);
    // A stored name that matches no registered class is an error and does not fall back to the
    // default. Only an absent value does, as the next call shows.
    EXPECT_FALSE(px.ExchangeClass("Class", cls, RUNTIME_CLASS(CObject)));
    EXPECT_TRUE(px.ExchangeClass("Missing", cls, RUNTIME_CLASS(CObject)));
    EXPECT_EQ(cls, RUNTIME_CLASS(CObject));

    CXTPPropExchangeRegistry none(TRUE, nullptr, "X");
    int w = 1;
    EXPECT_TRUE(ExchangeIntDefault(&none, "A", &w, 2));  // no parent: the default
    EXPECT_EQ(w, 2);
}

namespace proptest {

// Counts constructions, so a test can show that a refused class was never instantiated. Tests set
// it to zero just before the call they check.
int g_made = 0;

class CItem : public CObject {
    DECLARE_SERIAL(CItem)
public:
    CItem() { ++g_made; }
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << value;
        else
            ar >> value;
    }
    LONG value = 0;
};
IMPLEMENT_SERIAL(CItem, CObject, 1)

class CSpecialItem : public CItem {
    // Adds no data of its own. Its constructor runs CItem's, so these objects are counted too.
    DECLARE_SERIAL(CSpecialItem)
};
IMPLEMENT_SERIAL(CSpecialItem, CItem, 1)

class CStranger : public CObject {
    // Derives straight from CObject, which makes it a valid serial class that is not a kind of
    // CItem.
    DECLARE_SERIAL(CStranger)
public:
    CStranger() { ++g_made; }
};
IMPLEMENT_SERIAL(CStranger, CObject, 1)

struct Registered {
    // Member initializers run before the constructor body, so this is the list length before the
    // three classes are added. The destructor cuts the list back to it.
    int count = AfxClassListCount();
    Registered()
    {
        AfxClassInit(RUNTIME_CLASS(CItem));
        AfxClassInit(RUNTIME_CLASS(CSpecialItem));
        AfxClassInit(RUNTIME_CLASS(CStranger));
    }
    ~Registered() { AfxClassListTruncate(count); }
};

}  // namespace proptest

using namespace proptest;

TEST(CXTPPropExchangeTest, ObjectInstancesAreOfTheBaseClassOnly)
{
    Registered registered;
    RegistryScope scope;
    {
        CXTPPropExchangeRegistry px(FALSE, scope.parent, "Objects");
        CSpecialItem special;
        CObject* object = &special;
        // The name stored is that of the object's actual class, CSpecialItem, while CItem is only
        // the base it must belong to.
        EXPECT_TRUE(px.ExchangeObjectInstance(object, RUNTIME_CLASS(CItem)));
        CXTPPropExchange* stranger = px.GetSection("Stranger");
        CStranger s;
        CObject* so = &s;
        // Passing CObject as the base lets the stranger be stored, which sets up the refused load
        // below.
        stranger->ExchangeObjectInstance(so, RUNTIME_CLASS(CObject));
        delete stranger;
    }
    CXTPPropExchangeRegistry px(TRUE, scope.parent, "Objects");
    g_made = 0;
    CObject* object = nullptr;
    EXPECT_TRUE(px.ExchangeObjectInstance(object, RUNTIME_CLASS(CItem)));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetRuntimeClass(), RUNTIME_CLASS(CSpecialItem));
    delete object;
    // Stored data naming a class outside the base is refused before anything is made.
    CXTPPropExchange* stranger = px.GetSection("Stranger");
    g_made = 0;
    object = nullptr;
    EXPECT_FALSE(stranger->ExchangeObjectInstance(object, RUNTIME_CLASS(CItem)));
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(g_made, 0);
    delete stranger;
}

TEST(CXTPPropExchangeTest, ArchiveClassesObjectsAndNestedArchives)
{
    Registered registered;
    CSpecialItem special;
    special.value = 3;
    Bytes bytes = StoreArchive([&](CXTPPropExchange& px) {
        CObject* object = &special;
        EXPECT_TRUE(px.ExchangeObjectInstance(object, RUNTIME_CLASS(CItem)));
        // The instance call records only the class. The object's own data is written by this
        // second call, and loading has to follow the same order.
        EXPECT_TRUE(px.ExchangeObject("Data", &special));
        // The instance took the next map index: a later reference resolves to it.
        static_cast<CXTPPropExchangeArchive&>(px).m_ar << static_cast<CObject*>(&special);
    });
    // New class CSpecialItem, the value, then a reference to map index 2.
    Bytes expected = {0xFF, 0xFF, 1, 0, 12, 0};
    // The header is the new-class tag 0xFFFF, schema 1 and name length 12. The letters follow
    // without a terminator.
    for (char c : std::string("CSpecialItem"))
        expected.push_back(static_cast<BYTE>(c));
    // The value 3 fills four bytes. The class took map index 1 and the object index 2, so the
    // later reference is just the WORD 2.
    expected.insert(expected.end(), {3, 0, 0, 0, 2, 0});
    EXPECT_EQ(bytes, expected);
    LoadArchive(bytes, [&](CXTPPropExchange& px) {
        CObject* object = nullptr;
        EXPECT_TRUE(px.ExchangeObjectInstance(object, RUNTIME_CLASS(CItem)));
        ASSERT_NE(object, nullptr);
        EXPECT_TRUE(px.ExchangeObject("Data", object));
        EXPECT_EQ(static_cast<CItem*>(object)->value, 3);
        CObject* again = nullptr;
        static_cast<CXTPPropExchangeArchive&>(px).m_ar >> again;
        EXPECT_EQ(again, object);
        // again points to the same object, so there is one delete.
        delete object;
    });
    // A stored class outside the base raises before anything is made.
    Bytes stranger = {0xFF, 0xFF, 1, 0, 9, 0};
    for (char c : std::string("CStranger"))
        stranger.push_back(static_cast<BYTE>(c));
    g_made = 0;
    // The archive form reports a wrong class by throwing badClass, where the registry form answers
    // FALSE.
    EXPECT_EQ(LoadArchive(stranger,
                          [&](CXTPPropExchange& px) {
                              CObject* object = nullptr;
                              px.ExchangeObjectInstance(object, RUNTIME_CLASS(CItem));
                          }),
              CArchiveException::badClass);
    EXPECT_EQ(g_made, 0);
    // An object cut short: the exchange answers FALSE instead of throwing.
    LoadArchive({1, 0}, [&](CXTPPropExchange& px) {
        // Only two of the four bytes that CItem reads for its LONG are available.
        CItem item;
        EXPECT_FALSE(px.ExchangeObject("Data", &item));
    });
}

TEST(CXTPPropExchangeTest, RegistryObjectsTravelAsBlobs)
{
    RegistryScope scope;
    CItem item;
    item.value = 0x01020304;
    {
        CXTPPropExchangeRegistry px(FALSE, scope.parent, "Blob");
        EXPECT_TRUE(px.ExchangeObject("Data", &item));
        px.Write("Raw", "xyz", 3);
    }
    HKEY key = XTPRegCreateKey(scope.parent, "Blob", kXTPKeyRead | kXTPKeyWrite);
    std::vector<BYTE> stored;
    DWORD type = 0;
    ASSERT_TRUE(XTPRegQueryValue(key, "Data", &type, stored));
    EXPECT_EQ(type, kXTPRegBinary);
    // The object is serialized into bytes just as in an archive, and these become one binary
    // value: the LONG, low byte first.
    EXPECT_EQ(stored, (std::vector<BYTE>{4, 3, 2, 1}));
    XTPRegCloseKey(key);

    CXTPPropExchangeRegistry px(TRUE, scope.parent, "Blob");
    CItem back;
    EXPECT_TRUE(px.ExchangeObject("Data", &back));
    EXPECT_EQ(back.value, 0x01020304);
    EXPECT_FALSE(px.ExchangeObject("Missing", &back));
    // The fourth byte stays zero and ends the string after a three-byte read.
    char raw[4] = {};
    EXPECT_EQ(px.Read("Raw", raw, 3), 3u);
    EXPECT_EQ(std::string(raw), "xyz");
    EXPECT_EQ(px.Read("Raw", raw, 2), 0u);  // the buffer is too small
}

TEST(CXTPPropExchangeTest, BaseBlobFormAsLetters)
{
    // The base's own blob form, through a section that stores text: two letters a byte.
    struct TextOnly : CXTPPropExchange {
        // One slot serves every name, which is enough for a single blob stored and then loaded.
        CString stored;
        BOOL ExchangeProp(const char*, WORD, void* value, const void*) override
        {
            if (IsStoring())
                stored = *static_cast<CString*>(value);
            else
                *static_cast<CString*>(value) = stored;
            return TRUE;
        }
        CXTPPropExchange* GetSection(const char*) override { return nullptr; }
    };
    TextOnly px;
    BYTE bytes[2] = {0x1F, 0xA0};
    BYTE* p = bytes;
    DWORD n = 2;
    // The qualified call bypasses any override of ExchangeBlob, while the base code still reaches
    // the ExchangeProp above to store its text.
    EXPECT_TRUE(px.CXTPPropExchange::ExchangeBlob("b", &p, &n));
    // Each byte gives its low half first, counted from the letter A: 0x1F becomes P (15) and B
    // (1), and 0xA0 becomes A (0) and K (10).
    EXPECT_EQ(px.stored, "PBAK");
    px.m_loading = TRUE;
    BYTE* back = nullptr;
    DWORD m = 0;
    EXPECT_TRUE(px.CXTPPropExchange::ExchangeBlob("b", &back, &m));
    ASSERT_EQ(m, 2u);
    EXPECT_EQ(back[0], 0x1F);
    EXPECT_EQ(back[1], 0xA0);
    std::free(back);
}
