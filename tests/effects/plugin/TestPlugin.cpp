// A small effect plug-in built by another compiler (clang for the msvc target, no C runtime),
// so the host meets the object layout real plug-ins have: one destructor slot in the table.
// It adds "Shift" to every colour byte, optionally inverts, and records what it was given.

typedef unsigned char Byte;
// The type of a sizeof expression is size_t, obtained here without a header; operator new accepts
// no other type for its first parameter.
typedef decltype(sizeof 0) Size;

// Code for the msvc target that uses floating point refers to this symbol, which the C runtime
// normally defines.
extern "C" int _fltused = 0;

// The compiler may emit calls to memset and memcpy for plain initialisations and copies, so both
// must exist even if no code here names them.
extern "C" void* memset(void* dst, int value, Size count)
{
    // Without volatile the optimiser could recognise the loop as a memset and replace it with a
    // call to this very function, which would never end.
    volatile Byte* d = static_cast<Byte*>(dst);
    for (Size i = 0; i < count; ++i)
        d[i] = Byte(value);
    return dst;
}

extern "C" void* memcpy(void* dst, const void* src, Size count)
{
    volatile Byte* d = static_cast<Byte*>(dst);
    const Byte* s = static_cast<const Byte*>(src);
    for (Size i = 0; i < count; ++i)
        d[i] = s[i];
    return dst;
}

void* operator new(Size, void* where) noexcept { return where; }
// Objects live in static storage, so there is nothing to free, but the deleting destructor still
// needs an operator delete to call.
void operator delete(void*) noexcept {}
void operator delete(void*, Size) noexcept {}

namespace {

// Host and plug-in share this block as raw memory, so field order and sizes are fixed: 256 + 4 x 8
// + 2 x 4 = 296 bytes.
struct Parameter {
    char name[256];
    double value;
    double min;
    double max;
    double extra;
    int kind;
    int reserved;
};

// Copies at most capacity - 1 characters and always ends the text, so capacity must be at least 1.
void CopyText(char* dst, const char* src, int capacity)
{
    int i = 0;
    for (; src[i] && i < capacity - 1; ++i)
        dst[i] = src[i];
    dst[i] = 0;
}

// Kept outside the object so that the host can still read them after releasing it.
double g_imageInfo[9];
char g_lastLabel[256];
int g_lastChangedItem;
int g_released;
int g_destroyed;

// The order of the virtual functions is the interface. Counting from 0, the destructor is slot 4
// and Process slot 13; the Reserved functions return their own slot number negated, so a call that
// lands in the wrong slot can be recognised.
class TestEffect {
public:
    virtual const char* GetName() { return "Test Tone Shift"; }
    virtual const char* GetDescription() { return "Shifts every colour byte"; }
    virtual void Prepare() { ++m_prepared; }
    // The order of the two calls shows in the result: Prepare then PrepareMore gives 10, the
    // reverse gives 1.
    virtual void PrepareMore() { m_prepared *= 10; }
    virtual ~TestEffect() { ++g_destroyed; }
    virtual int Reserved5() { return -5; }
    virtual int Reserved6() { return -6; }
    // Returns 3 until Prepare has run and 0 afterwards, which tells a host that asks too early
    // from one that asks in time.
    virtual int GetFlags() { return m_prepared == 0 ? 2 | 1 : 0; }
    // The caller provides room for at least three entries; the return value is how many were
    // filled.
    virtual int GetParameters(Parameter* block)
    {
        Set(block[0], "Shift", 10, -100, 100, 0);
        Set(block[1], "none", 0, 0, 0, 7);
        Set(block[2], "Invert", 0, 0, 1, 1);
        return 3;
    }
    virtual int Reserved9() { return -9; }
    virtual int Reserved10() { return -10; }
    virtual int ParametersChanged(Parameter* block, int item)
    {
        g_lastChangedItem = item;
        return block[0].value > 50 ? 1 : 0;
    }
    virtual void SetImageInfo(int w, int h, int fw, int fh, double a, double b, double c, double d,
                              double e)
    {
        const double info[9] = {double(w), double(h), double(fw), double(fh), a, b, c, d, e};
        for (int i = 0; i < 9; ++i)
            g_imageInfo[i] = info[i];
    }
    // Expects rows without padding, four bytes per pixel.
    virtual void Process(Byte* dst, const Byte* src, int width, int height, Parameter* block)
    {
        CopyText(g_lastLabel, block[1].name, 256);
        const int shift = int(block[0].value);
        const bool invert = block[2].value != 0;
        const Size n = Size(width) * Size(height) * 4;
        for (Size i = 0; i < n; ++i) {
            if (i % 4 == 3) {
                dst[i] = src[i];
                continue;
            }
            // Clamped before inverting: 250 with a shift of 10 becomes 260, then 255, and inverted
            // 0.
            int v = src[i] + shift;
            v = v < 0 ? 0 : v > 255 ? 255 : v;
            dst[i] = Byte(invert ? 255 - v : v);
        }
    }

private:
    static void Set(Parameter& p, const char* name, double value, double min, double max, int kind)
    {
        CopyText(p.name, name, 256);
        p.value = value;
        p.min = min;
        p.max = max;
        p.extra = 0;
        p.kind = kind;
    }

    int m_prepared = 0;
};

// Room for a few live objects at once: an undo builds the new layer before the old one goes.
constexpr int kSlots = 8;
alignas(TestEffect) Byte g_storage[kSlots][sizeof(TestEffect)];
bool g_inUse[kSlots];

}  // namespace

#define EXPORT extern "C" __declspec(dllexport)

EXPORT const char* GetPluginName() { return "Test Tone Shift"; }
EXPORT const char* GetPluginID() { return "ZelimTestPlugin"; }
EXPORT int GetCategory() { return 3; }
EXPORT void* Create_Plugin()
{
    // Takes the first free slot and returns null once all eight are in use.
    for (int i = 0; i < kSlots; ++i)
        if (!g_inUse[i]) {
            g_inUse[i] = true;
            return new (g_storage[i]) TestEffect;
        }
    return nullptr;
}

EXPORT void Release_Plugin(void* object)
{
    ++g_released;
    delete static_cast<TestEffect*>(object);  // through the one deleting-destructor slot
    // Only addresses are compared, and the storage is static, so this is valid after the delete.
    for (int i = 0; i < kSlots; ++i)
        if (object == g_storage[i])
            g_inUse[i] = false;
}

// For the host's tests: what the plug-in was last given.
EXPORT const double* GetLastImageInfo() { return g_imageInfo; }
EXPORT const char* GetLastLabel() { return g_lastLabel; }
EXPORT int GetLastChangedItem() { return g_lastChangedItem; }
// One release that also ran the destructor adds 101, so two give 202; a release that missed the
// destructor leaves the last digits behind.
EXPORT int GetReleaseCount() { return g_released * 100 + g_destroyed; }
