// The plug-in host against in-process modules standing in for DLLs (native build only; the
// Windows build runs a real DLL in CLayerPluginTest_win.cpp).
#if !defined(_WIN32)

#include "effects/CLayerPlugin.h"
#include "effects/CPluginManager.h"

#include "platform/userdata/CUserData.h"
#include "tests/support/ArchiveBytes.h"
#include "effects/CLayerMaster.h"
#include "tests/effects/LayerTestSupport.h"
#include "effects/PluginModule.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// What the fake plug-in declares and what it saw.
struct FakeState {
    // Copied into the host's block when it asks for the parameters. The count returned comes from
    // reported instead, so a test can make the two disagree.
    std::vector<PluginParameter> declared;
    int reported = 0;
    int flags = 0;
    // An unusual value, so that a 5 coming back from the layer must be the plug-in's own answer.
    int changedResult = 5;
    std::vector<std::string> calls;
    int info[4] = {};
    double infoNumbers[5] = {};
    // Written by both the change and the process slot, from the first record of the block they are
    // given; it shows which value had reached the plug-in by then.
    double processValue0 = -1;
    std::string processText1;
    int changedItem = 0;
    void* released = nullptr;
    int releaseCount = 0;
};
// The slots are plain functions and the object holds nothing but its table, so what they declare
// and record lives in this global. SetUp resets it for each PluginHost test.
FakeState g_fake;

PluginParameter Record(const char* name, double value, double min, double max, int kind,
                       double extra = 0)
{
    PluginParameter p;
    // Clearing the whole record also ends the name: strncpy copies at most one byte less than the
    // field holds, so a zero remains after it.
    std::memset(&p, 0, sizeof p);
    std::strncpy(p.name, name, sizeof p.name - 1);
    p.value = value;
    p.min = min;
    p.max = max;
    p.kind = kind;
    p.extra = extra;
    return p;
}

// The slots take the object as their first argument, as a virtual method takes its this pointer;
// the fakes ignore it.
const char* SlotName(void*) { return "Fake Invert"; }
const char* SlotDescription(void*) { return "Inverts the colours"; }
void SlotPrepare(void*) { g_fake.calls.push_back("prepare"); }
void SlotPrepareMore(void*) { g_fake.calls.push_back("prepare more"); }
void SlotNeverCalled(void*) { g_fake.calls.push_back("unexpected slot"); }
int SlotFlags(void*)
{
    g_fake.calls.push_back("flags");
    return g_fake.flags;
}
int SlotParameters(void*, PluginParameter* block)
{
    // The copy stays within the block, but the count returned is not limited here, so the host
    // must deal with 45 or -4 itself.
    const size_t n = std::min<size_t>(g_fake.declared.size(), kPluginMaxParameters);
    std::memcpy(block, g_fake.declared.data(), n * sizeof(PluginParameter));
    return g_fake.reported;
}
int SlotChanged(void*, PluginParameter* block, int item)
{
    g_fake.changedItem = item;
    g_fake.processValue0 = block[0].value;
    return g_fake.changedResult;
}
void SlotImageInfo(void*, int w, int h, int fw, int fh, double a, double b, double c, double d,
                   double e)
{
    const int info[4] = {w, h, fw, fh};
    std::memcpy(g_fake.info, info, sizeof info);
    const double numbers[5] = {a, b, c, d, e};
    std::memcpy(g_fake.infoNumbers, numbers, sizeof numbers);
}
// Inverts the three colour bytes of each four-byte pixel and copies the fourth, the alpha: 200
// becomes 55.
void SlotProcess(void*, BYTE* dst, const BYTE* src, int w, int h, PluginParameter* block)
{
    g_fake.processValue0 = block[0].value;
    g_fake.processText1 = block[1].name;
    for (size_t i = 0; i < size_t(w) * h * 4; ++i)
        dst[i] = (i % 4 == 3) ? src[i] : BYTE(255 - src[i]);
}

// The object's table as the other compiler lays it out: the destructor and unused slots are
// filled with a function that records being called.
void* g_table[14] = {
    reinterpret_cast<void*>(&SlotName),        reinterpret_cast<void*>(&SlotDescription),
    reinterpret_cast<void*>(&SlotPrepare),     reinterpret_cast<void*>(&SlotPrepareMore),
    reinterpret_cast<void*>(&SlotNeverCalled), reinterpret_cast<void*>(&SlotNeverCalled),
    reinterpret_cast<void*>(&SlotNeverCalled), reinterpret_cast<void*>(&SlotFlags),
    reinterpret_cast<void*>(&SlotParameters),  reinterpret_cast<void*>(&SlotNeverCalled),
    reinterpret_cast<void*>(&SlotNeverCalled), reinterpret_cast<void*>(&SlotChanged),
    reinterpret_cast<void*>(&SlotImageInfo),   reinterpret_cast<void*>(&SlotProcess)};
// The table pointer comes first, where the host looks for it. It calls by place in the table, so
// the order of the entries is part of the interface: flags at index 7, parameters at 8, change at
// 11, image information at 12 and process at 13.
struct FakeObject {
    void** table;
} g_object{g_table};

const char* ExportName() { return "Fake Invert"; }
// Upper case on purpose: the registry keeps the id lower-cased, while the layer's Key keeps this
// spelling.
const char* ExportId() { return "FULL-ID"; }
const char* ExportOtherId() { return "Nocat"; }
int ExportCategory() { return 7; }
// The same static object each time, so the release function frees nothing and just notes the
// pointer and the count.
void* ExportCreate() { return &g_object; }
void ExportRelease(void* object)
{
    g_fake.released = object;
    ++g_fake.releaseCount;
}

// The complete set of exports. The modules registered in SetUp with fewer of them show which ones
// the scan insists on.
std::map<std::string, void*> FullExports()
{
    return {{"GetPluginName", reinterpret_cast<void*>(&ExportName)},
            {"GetPluginID", reinterpret_cast<void*>(&ExportId)},
            {"GetCategory", reinterpret_cast<void*>(&ExportCategory)},
            {"Create_Plugin", reinterpret_cast<void*>(&ExportCreate)},
            {"Release_Plugin", reinterpret_cast<void*>(&ExportRelease)}};
}

// A "Plugins" folder beside the test program with files for the scan, removed afterwards.
class PluginHost : public testing::Test {
protected:
    void SetUp() override
    {
        g_fake = FakeState{};
        g_fake.declared = {Record("Amount", 0.5, 0, 1, kParamSlider),
                           Record("abc", 0, 0, 0, kParamTextField),
                           Record("Enable", 1, 0, 1, kParamCheckBox)};
        g_fake.reported = 3;
        m_folder = std::string(CUserData("ZELIM6", 100).GetProgramFolderPath("Plugins"));
        ASSERT_FALSE(std::filesystem::exists(m_folder));
        std::filesystem::create_directory(m_folder);
        // The contents do not matter, since the modules are registered below by name. broken.dll
        // gets no module, readme.txt has the wrong extension, and nocat.DLL shows that the case of
        // the extension does not count.
        for (const char* file : {"full.dll", "nocat.DLL", "noid.dll", "broken.dll", "readme.txt"})
            std::ofstream(m_folder + "/" + file) << "x";
        // A folder with a matching name, which the scan must not take for a plug-in.
        std::filesystem::create_directory(m_folder + "/folder.dll");
        PluginOs::RegisterNativeModule("full.dll", FullExports());
        PluginOs::RegisterNativeModule(
            "nocat.dll", {{"GetPluginName", reinterpret_cast<void*>(&ExportName)},
                          {"GetPluginID", reinterpret_cast<void*>(&ExportOtherId)}});
        PluginOs::RegisterNativeModule("noid.dll",
                                       {{"GetPluginName", reinterpret_cast<void*>(&ExportName)},
                                        {"GetCategory", reinterpret_cast<void*>(&ExportCategory)}});
        // The scan reads names and ids out of the modules, so they must be registered first. The
        // manager is then made the application's, through which the layers find a DLL by its id.
        m_registry.ScanPlugins();
        SetAppPluginManager(&m_registry);
    }
    void TearDown() override
    {
        // The global pointer is cleared first, because m_registry is destroyed with the fixture
        // soon after this.
        SetAppPluginManager(nullptr);
        PluginOs::UnregisterNativeModules();
        // With an error code, remove_all reports a failure here instead of throwing out of the
        // clean-up.
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }

    std::string m_folder;
    CPluginManager m_registry;
};

TEST_F(PluginHost, ScanRegistersDllsWithNameAndIdOnly)
{
    // full.dll and nocat.DLL remain. noid.dll is left out because it has no GetPluginID.
    ASSERT_EQ(m_registry.GetCount(), 2);
    const PluginInfo* full = m_registry.GetInfo(0);
    const PluginInfo* nocat = m_registry.GetInfo(1);
    EXPECT_STREQ(full->id, "full-id");
    EXPECT_STREQ(full->name, "Fake Invert");
    EXPECT_EQ(full->category, 7);
    EXPECT_STREQ(nocat->id, "nocat");
    EXPECT_EQ(nocat->category, 0);  // registered without GetCategory
    EXPECT_EQ(m_registry.GetInfo(2), nullptr);

    CString name, id;
    int category = -1;
    EXPECT_EQ(m_registry.ProbePlugin(full->path, name, id, category), 1);
    // Probing is stricter than scanning: without GetCategory it answers 0, although the scan lists
    // the plug-in. The category is still written, as 0, so nothing is left over from the call
    // before.
    EXPECT_EQ(m_registry.ProbePlugin(nocat->path, name, id, category), 0);
    EXPECT_EQ(category, 0);
    EXPECT_EQ(m_registry.ProbePlugin((m_folder + "/broken.dll").c_str(), name, id, category), 0);

    // Ids compare lower-cased.
    EXPECT_STREQ(m_registry.GetDllPath("Full-ID"), full->path);
    EXPECT_STREQ(m_registry.GetDllPath("NOCAT"), nocat->path);
    // An id that is not registered gives an empty path, not null.
    EXPECT_STREQ(m_registry.GetDllPath("noid"), "");

    m_registry.ScanPlugins();  // appends
    EXPECT_EQ(m_registry.GetCount(), 4);

    BYTE rgb[3 * 2 * 3];
    m_registry.GetThumbnail(full->path, rgb, 3, 2);  // no picture anywhere: grey
    for (BYTE b : rgb)
        ASSERT_EQ(b, 64);
}

TEST_F(PluginHost, LayerLoadsThePluginAndProcessesTheImage)
{
    CLayerMaster stack;
    stack.InitMainLayer();
    // The id is given in a third spelling. The lookup ignores case, PluginId keeps the caller's
    // text and Key takes the plug-in's own.
    auto* layer = static_cast<CLayerPlugin*>(stack.AddLayer(kLayerPlugin, -1, "Full-Id"));
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(layer->HasPluginObject());
    EXPECT_STREQ(layer->PluginId, "Full-Id");
    EXPECT_STREQ(layer->Key, "FULL-ID");
    EXPECT_STREQ(layer->Name, "Fake Invert (Plug-in)");
    EXPECT_STREQ(layer->Description, "Inverts the colours");
    // Loading asks for the flags before the two prepare calls and makes each call once.
    EXPECT_EQ(g_fake.calls, (std::vector<std::string>{"flags", "prepare", "prepare more"}));
    ASSERT_EQ(layer->GetParameters().GetCount(), 3);
    EXPECT_STREQ(layer->GetParamName(1), "abc");
    EXPECT_EQ(layer->GetParamValue(0), 0.5);

    BYTE icon[2 * 2 * 3];
    // Filled with 7, so a byte that GetIcon left untouched would fail the check for black.
    std::memset(icon, 7, sizeof icon);
    layer->GetIcon(icon, 2, 2);  // no picture: the black 10 x 10 icon
    for (BYTE b : icon)
        ASSERT_EQ(b, 0);

    CQuickBitmap bitmap;
    MakeBitmap(bitmap, 3, 2, [](int x, int y) { return Rgb{10.25 + x, 20.5 + y, 200.75}; });
    // This changes the layer's parameter list, not the plug-in's block; Apply has to carry it over
    // before it processes, as the 0.75 below shows.
    layer->SetParamValue(0, 0.75);
    EXPECT_EQ(layer->Apply(bitmap, 0.25), 1);
    EXPECT_EQ(g_fake.processValue0, 0.75);
    EXPECT_STREQ(g_fake.processText1.c_str(), "abc");
    // Both pairs of sizes are the bitmap's own 3 x 2; the scale of 0.25 given to Apply changes
    // neither them nor the five numbers.
    EXPECT_EQ(std::vector<int>(g_fake.info, g_fake.info + 4), (std::vector<int>{3, 2, 3, 2}));
    EXPECT_EQ(std::vector<double>(g_fake.infoNumbers, g_fake.infoNumbers + 5),
              (std::vector<double>{0, 0, 1, 1, 1}));
    const Rgb p = PixelAt(bitmap, 2, 1);
    // The pixel was 12.25. The plug-in sees the byte 12 and returns 243, and the kept 0.25 makes
    // 243.25, not the 242.75 of an exact inversion.
    EXPECT_EQ(p.r, 255 - 12 + 0.25);  // bytes inverted, hundredths kept
    EXPECT_EQ(p.g, 255 - 21 + 0.5);
    EXPECT_EQ(p.b, 255 - 200 + 0.75);

    EXPECT_EQ(layer->OnParametersChanged(), 0);  // no change notification asked for
    EXPECT_EQ(layer->OnParameterButton(0, 1), 1);
    EXPECT_EQ(stack.DeleteLayer(layer->Id), 1);
    // Deleting the layer gives the object back once, through Release_Plugin. The destructor's
    // place in the table is filled with the recording function, so the check below also shows that
    // the host did not call it.
    EXPECT_EQ(g_fake.releaseCount, 1);
    EXPECT_EQ(g_fake.released, &g_object);
    EXPECT_EQ(std::count(g_fake.calls.begin(), g_fake.calls.end(), "unexpected slot"), 0);
}

TEST_F(PluginHost, ChangeNotificationSyncsTheBlockFirst)
{
    // Set before loading, because the flags are read then. The extra bit shows that the host tests
    // for the notification bit and does not compare the whole value.
    g_fake.flags = kPluginFlagNotifyChanges | 1;
    CLayerPlugin layer;
    layer.LoadPlugin("C:\\elsewhere\\FULL.dll");  // only the file name counts
    ASSERT_TRUE(layer.HasPluginObject());
    layer.SetParamValue(0, 0.25);
    EXPECT_EQ(layer.OnParametersChanged(), 5);
    // The change applies to no single parameter, so the item passed is -1.
    EXPECT_EQ(g_fake.changedItem, -1);
    // The slot saw the new 0.25 and not the declared 0.5, so the block was brought up to date
    // before the call.
    EXPECT_EQ(g_fake.processValue0, 0.25);
}

TEST_F(PluginHost, MissingDllPassesTheImageThroughAndKeepsStoredParameters)
{
    CLayerMaster stack;
    stack.InitMainLayer();
    // No DLL has this id, yet the layer is created, just without a plug-in object.
    CLayer* layer = stack.AddLayer(kLayerPlugin, -1, "gone");
    ASSERT_NE(layer, nullptr);
    layer->AddParameter(0, "Saved", 42, 0, 100, kParamSlider, 0);
    layer->AddParameter(1, "text value", 0, 0, 0, kParamTextField, 0);
    const std::vector<BYTE> saved = StoreToBytes(stack);

    CLayerMaster loaded;
    ASSERT_TRUE(LoadFromBytes(loaded, saved));
    auto* plugin = static_cast<CLayerPlugin*>(loaded.GetLayer(1));
    EXPECT_FALSE(plugin->HasPluginObject());
    EXPECT_EQ(plugin->GetParamValue(0), 42);
    // Saving again gives the same bytes, so opening and storing a stack without the DLL does not
    // lose the plug-in's settings.
    EXPECT_EQ(StoreToBytes(loaded), saved);

    CQuickBitmap toneMapped, output;
    MakeRandomBitmap(toneMapped, 9, 4, 5);
    output.EnableFraction(TRUE);
    output.Create(9, 4);
    // A partial opacity must not show either: blending the unchanged image into itself at 60 %
    // gives the same pixels.
    plugin->Opacity = 60;
    loaded.Render(toneMapped, nullptr, 0, 0, output, 1.0, 0, nullptr);
    EXPECT_TRUE(SamePixels(output, toneMapped));
}

TEST_F(PluginHost, StoredValuesComeBackWhereTheKindIsUnchanged)
{
    CLayerMaster stack;
    stack.InitMainLayer();
    CLayer* layer = stack.AddLayer(kLayerPlugin, -1, "full-id");
    CGraphParameter& list = layer->GetParameters();
    // The list is rebuilt by hand so that it differs from what the plug-in declares in values, in
    // text and in length.
    list.RemoveAll();
    list.Add(0, "Amount", 0.9, 0, 1, kParamSlider, 0);
    list.Add(1, "zzz", 0, 0, 0, kParamTextField, 0);  // text kinds carry their value in the name
    list.Add(2, "Enable", 0, 0, 1, kParamCheckBox, 0);
    list.Add(3, "Dropped", 0, 0, 0, kParamSlider, 0);  // a fourth the plug-in no longer has
    const std::vector<BYTE> saved = StoreToBytes(stack);
    g_fake.declared[2] = Record("Level", 3, 0, 10, kParamSlider);  // position 2 changes kind
    // The plug-in's default is now 0.1, so the 0.9 expected below can come only from the archive.
    g_fake.declared[0].value = 0.1;
    CLayerMaster reloaded;
    ASSERT_TRUE(LoadFromBytes(reloaded, saved));
    CLayer* again = reloaded.GetLayer(1);
    // The plug-in's present declaration sets the number of parameters; the stored fourth one has
    // no place to go.
    ASSERT_EQ(again->GetParameters().GetCount(), 3);
    EXPECT_EQ(again->GetParamValue(0), 0.9);  // same kind: the stored value
    EXPECT_STREQ(again->GetParamName(1), "zzz");
    EXPECT_EQ(again->GetParamValue(2), 3);    // changed kind: the plug-in's default
    EXPECT_STREQ(again->GetParamName(2), "Level");
}

TEST_F(PluginHost, CountsAndTextsAreLimitedToTheBlock)
{
    g_fake.declared.assign(kPluginMaxParameters, Record("p", 1, 0, 2, kParamSlider));
    // The whole field is filled, with no zero at its end, so the host must stop at the field's
    // size by itself.
    std::memset(g_fake.declared[0].name, 'x', sizeof g_fake.declared[0].name);  // unterminated
    g_fake.declared[1] = Record("t", 0, 0, 0, kParamTextBox);
    g_fake.reported = 45;
    CLayerPlugin layer;
    layer.LoadPlugin("full.dll");
    // The 45 reported is cut to what the block can hold, so the host does not read past its
    // records.
    EXPECT_EQ(layer.GetPluginParameterCount(), kPluginMaxParameters);
    ASSERT_EQ(layer.GetParameters().GetCount(), kPluginMaxParameters);
    EXPECT_EQ(layer.GetParamName(0).GetLength(), kPluginNameSize - 1);

    CGraphParameter& list = layer.GetParameters();
    // Longer than a name field, so syncing must cut it to kPluginNameSize - 1 characters and leave
    // room for the closing zero.
    const std::string longText(300, 'y');
    list.RemoveAll();
    for (int i = 0; i < kPluginMaxParameters; ++i)
        list.Add(i, i == 1 ? longText.c_str() : "p", 1, 0, 2, i == 1 ? kParamTextBox : kParamSlider, 0);
    layer.SyncParameters();
    const PluginParameter* block = layer.GetBlock();
    EXPECT_EQ(std::strlen(block[1].name), size_t(kPluginNameSize - 1));
    EXPECT_EQ(block[2].name[0], 'p');  // the next record is untouched

    // A negative count is taken as no parameters.
    g_fake.reported = -4;
    CLayerPlugin none;
    none.LoadPlugin("full.dll");
    EXPECT_EQ(none.GetPluginParameterCount(), 0);
    EXPECT_EQ(none.GetParameters().GetCount(), 0);
}

TEST_F(PluginHost, SyncWritesValuesTextsAndPadExtrasOnly)
{
    g_fake.declared = {Record("Pad", 0.5, 0, 1, kParamPointPad, 0.25),
                       Record("Slider", 2, 0, 10, kParamSlider, 7),
                       Record("File", 0, 0, 0, kParamFileList)};
    CLayerPlugin layer;
    layer.LoadPlugin("full.dll");
    ASSERT_EQ(layer.GetPluginParameterCount(), 3);
    layer.SetParamValue(0, 0.75);
    layer.SetParamExtra(0, 0.125);
    layer.SetParamValue(1, 9);
    // This extra must not reach the block: the plug-in declared 7 for the slider, and 7 is
    // expected below.
    layer.SetParamExtra(1, 3);
    CGraphParameter& list = layer.GetParameters();
    // A copy to read from, because RemoveAll empties the list that is being rebuilt.
    CGraphParameter edited;
    edited.Copy(list);
    list.RemoveAll();
    for (int i = 0; i < 3; ++i) {
        const GraphParameterEntry* e = edited.GetEntry(i);
        // The limits of -50 and 50 and the new text for the file entry go into the layer's list.
        // Syncing must pass on the text and leave the plug-in's limits of 0 and 10 alone.
        list.Add(i, i == 2 ? "chosen.png" : e->name.GetString(), e->value, -50, 50, e->kind, e->extra);
    }
    layer.SyncParameters();
    const PluginParameter* block = layer.GetBlock();
    EXPECT_EQ(block[0].value, 0.75);
    EXPECT_EQ(block[0].extra, 0.125);  // pads carry their extra
    EXPECT_EQ(block[1].value, 9);
    EXPECT_EQ(block[1].extra, 7);      // a slider's extra stays the plug-in's
    EXPECT_EQ(block[1].min, 0);        // limits are never written back
    EXPECT_EQ(block[1].max, 10);
    // For a file list the name field holds the chosen value, so here it is written back.
    EXPECT_STREQ(block[2].name, "chosen.png");
    EXPECT_STREQ(block[0].name, "Pad");  // captions of other kinds stay
}

TEST(CLayerPlugin, WithoutAPluginTheBlockHoldsEmptyRecords)
{
    CLayerPlugin layer;
    EXPECT_STREQ(layer.Name, "Quorrel Plug-in");
    // Without a plug-in the block is still filled, so code that reads its records finds a name and
    // kind 0.
    EXPECT_STREQ(layer.GetBlock()[29].name, "empty");
    EXPECT_EQ(layer.GetBlock()[0].kind, 0);
    layer.LoadPlugin("");  // nothing to load
    EXPECT_FALSE(layer.HasPluginObject());
    CQuickBitmap bitmap;
    MakeBitmap(bitmap, 2, 2, [](int, int) { return Rgb{1, 2, 3}; });
    // Apply reports 1 even with no plug-in loaded, and the pixels stay as they were.
    EXPECT_EQ(layer.Apply(bitmap, 1.0), 1);
    EXPECT_EQ(PixelAt(bitmap, 1, 1).b, 3);
    EXPECT_EQ(layer.OnParametersChanged(), 0);
}

}  // namespace

#endif
