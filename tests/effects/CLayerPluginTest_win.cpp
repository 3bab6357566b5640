// The plug-in host with a real DLL built by the other compiler (tests/effects/plugin).
#include "effects/CLayerPlugin.h"
#include "effects/CPluginManager.h"

#include "platform/userdata/CUserData.h"
#include "tests/support/ArchiveBytes.h"
#include "effects/CLayerMaster.h"
#include "tests/effects/LayerTestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

namespace {

using ImageInfoExport = const double* (*)();
using TextExport = const char* (*)();
using IntExport = int (*)();

// The test plug-in's own module (the layer's load shares it) for its record exports.
struct TestPluginExports {
    HMODULE module = nullptr;
    TestPluginExports()
    {
        const CString path = CUserData("ZELIM6", 100).GetProgramFolderPath("Plugins\\ZelimTestPlugin.dll");
        module = LoadLibraryA(path);
    }
    // Gives back only the reference taken in the constructor. Windows counts loads per process, so
    // a layer that has loaded the same DLL keeps it mapped, and both see the same static records.
    ~TestPluginExports()
    {
        if (module)
            FreeLibrary(module);
    }
    template <class F>
    F Get(const char* name) const
    {
        // GetProcAddress yields null for an unknown name and matches case exactly, so the name
        // must be spelled as the DLL exports it. F must match the export's real signature, since
        // the cast checks nothing.
        return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    }
};

// Member order matters: m_exports is built before the registry and destroyed after it, so the DLL
// stays mapped for the whole test, even between the loads made by layers.
class RealPlugin : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so no test calls an export through
        // a null module.
        ASSERT_NE(m_exports.module, nullptr) << "the test plug-in DLL is not built";
        m_registry.ScanPlugins();
        SetAppPluginManager(&m_registry);
    }
    // The registry is a member of the fixture and dies with it, so the global pointer has to be
    // cleared first.
    void TearDown() override { SetAppPluginManager(nullptr); }

    TestPluginExports m_exports;
    CPluginManager m_registry;
};

TEST_F(RealPlugin, ScanFindsItAndALayerRendersThroughIt)
{
    // The id is asked for in capitals although the probe reports it in lower case: the lookup
    // ignores case. Further down, Key keeps the spelling given to AddLayer.
    const CString path = m_registry.GetDllPath("ZELIMTESTPLUGIN");
    ASSERT_FALSE(path.IsEmpty());
    CString name, id;
    int category = 0;
    EXPECT_EQ(m_registry.ProbePlugin(path, name, id, category), 1);
    EXPECT_STREQ(name, "Test Tone Shift");
    EXPECT_STREQ(id, "zelimtestplugin");
    EXPECT_EQ(category, 3);

    CLayerMaster stack;
    stack.InitMainLayer();
    auto* layer = static_cast<CLayerPlugin*>(stack.AddLayer(kLayerPlugin, -1, "ZelimTestPlugin"));
    ASSERT_TRUE(layer->HasPluginObject());
    EXPECT_STREQ(layer->Name, "Test Tone Shift (Plug-in)");
    EXPECT_STREQ(layer->Description, "Shifts every colour byte");
    EXPECT_STREQ(layer->Key, "ZelimTestPlugin");
    ASSERT_EQ(layer->GetParameters().GetCount(), 3);
    EXPECT_EQ(layer->GetParamValue(0), 10);
    EXPECT_STREQ(layer->GetParamName(1), "none");

    CQuickBitmap toneMapped, output;
    // Green in row 2 is 200 and becomes 210. Blue 250.5 would pass the top, so its byte stops at
    // 255 while the .5 stays, which gives 255.5.
    MakeBitmap(toneMapped, 7, 3, [](int x, int y) { return Rgb{x * 40.0 + 0.25, y * 100.0, 250.5}; });
    output.EnableFraction(TRUE);
    output.Create(7, 3);
    stack.Render(toneMapped, nullptr, 0, 0, output, 0.3, 1, nullptr);
    for (int x = 0; x < 7; ++x) {
        const Rgb o = PixelAt(output, x, 2), d = PixelAt(toneMapped, x, 2);
        EXPECT_EQ(o.r, std::min(d.r + 10, 255.25));  // bytes shifted, hundredths kept
        EXPECT_EQ(o.g, d.g + 10);
        EXPECT_EQ(o.b, 255.5);
    }
    // The export reads what the last render left in the shared module, so it must follow Render.
    // The argument 0.3 appears nowhere in the nine values.
    const double* info = m_exports.Get<ImageInfoExport>("GetLastImageInfo")();
    const double expected[9] = {7, 3, 7, 3, 0, 0, 1, 1, 1};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(info[i], expected[i]) << i;
    EXPECT_STREQ(m_exports.Get<TextExport>("GetLastLabel")(), "none");

    // Flags were read before the preparing slots ran: changes are notified.
    layer->SetParamValue(0, 60);
    EXPECT_EQ(layer->OnParametersChanged(), 1);
    EXPECT_EQ(m_exports.Get<IntExport>("GetLastChangedItem")(), -1);
    layer->SetParamValue(0, -20);
    // Parameter 2 switches on the inversion, which runs after the shift. At (6, 1) green is 100 -
    // 20 = 80, then 255 - 80 = 175.
    layer->SetParamValue(2, 1);
    EXPECT_EQ(layer->OnParametersChanged(), 0);
    stack.Render(toneMapped, nullptr, 0, 0, output, 1.0, 0, nullptr);
    EXPECT_EQ(PixelAt(output, 0, 0).r, 255 - 0 + 0.25);  // 0 - 20 limited to 0, then inverted
    EXPECT_EQ(PixelAt(output, 6, 1).g, 255 - 80);
}

TEST_F(RealPlugin, UndoReloadsTheDllAndReleaseGoesThroughItsExport)
{
    const IntExport releases = m_exports.Get<IntExport>("GetReleaseCount");
    // Only the difference counts, so releases made before this test do not matter.
    const int before = releases();
    {
        CLayerMaster stack;
        stack.InitMainLayer();
        CLayer* layer = stack.AddLayer(kLayerPlugin, -1, "zelimtestplugin");
        layer->SetParamValue(0, 33);
        stack.SaveSnapshot();
        // Index 0 is the main layer, so the plug-in sits at 1. The opposite sign shows which
        // snapshot Undo brought back.
        stack.GetLayer(1)->SetParamValue(0, -33);
        stack.SaveSnapshot();
        stack.Undo();
        // Fetched again because Undo builds a new layer object; the pointer from AddLayer must not
        // be used after it.
        auto* restored = static_cast<CLayerPlugin*>(stack.GetLayer(1));
        ASSERT_NE(restored, nullptr);
        EXPECT_TRUE(restored->HasPluginObject());
        EXPECT_EQ(restored->GetParamValue(0), 33);
        EXPECT_STREQ(restored->PluginId, "zelimtestplugin");
    }
    // Each released object went through Release_Plugin and the plug-in's one destructor slot.
    EXPECT_EQ(releases() - before, 2 * 101);
}

TEST_F(RealPlugin, ThumbnailAndIconComeFromThePictureBesideTheDll)
{
    const CString dll = m_registry.GetDllPath("zelimtestplugin");
    const CString picture = CUserData("ZELIM6", 100).GetProgramFolderPath("Plugins\\ZelimTestPlugin.png");
    CISImageEx red;
    ASSERT_EQ(red.Create(8, 8, 24), kImageOk);
    // Rows can be filled as one run because 8 pixels of 3 bytes make 24, a multiple of 4, which
    // leaves no padding.
    for (UINT i = 0; i < 8 * 8; ++i) {
        red.GetPixels()[i * 3] = 200;
        red.GetPixels()[i * 3 + 1] = 10;
        red.GetPixels()[i * 3 + 2] = 20;
    }
    ASSERT_EQ(red.SaveFile(picture, kFileTypePng), kImageOk);
    BYTE rgb[2 * 2 * 3];
    m_registry.GetThumbnail(dll, rgb, 2, 2);
    CLayerPlugin layer;
    layer.LoadPlugin(dll);
    BYTE icon[3 * 3];
    layer.GetIcon(icon, 3, 1);
    // Deleted before the checks so that the last call finds no picture and none is left for other
    // tests.
    DeleteFileA(picture);
    EXPECT_EQ(rgb[0], 200);
    // Byte 10 is the second component of the fourth pixel (3 * 3 + 1), so the far corner is
    // covered too.
    EXPECT_EQ(rgb[10], 10);
    EXPECT_EQ(icon[6], 200);
    EXPECT_NEAR(icon[8], 20, 1);  // resampled from 8 x 8

    m_registry.GetThumbnail(dll, rgb, 2, 2);  // no picture any more
    // The buffer still held 200 here, so 64 proves that the grey fallback was written.
    EXPECT_EQ(rgb[0], 64);
}

}  // namespace
