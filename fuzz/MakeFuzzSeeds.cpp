// Writes the readers' seed files with the program's own writers: fuzz_make_seeds <seeds folder>
// fills <folder>/<Name>/ for each file-reader target (templates, effect and tone-mapping presets,
// weighting profiles, the send-to list, the favourites file and the command-bar options) and for
// the resolution put into carried-over JPEG headers.
#include "fuzz/FuzzSupport.h"

#include "app/CZELIMDoc.h"
#include "app/SendToList.h"
#include "browser/FavouriteFolders.h"
#include "effects/CLayerMaster.h"
#include "frame/EffectPresetFiles.h"
#include "frame/ToneMapPresetFiles.h"
#include "hdr/tonemap/CToneMappingProc.h"
#include "platform/is6/is6Files.h"
#include "toolkit/commandbars/CXTPCommandBarsOptions.h"
#include "ui/controls/ProfileCurveModel.h"

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Builds seed files in one folder per target under the root named on the command line. main runs
// the builders one after another; each gets its folder from Folder, sets up objects of the program
// in code, and stores them either through Serialize into a byte buffer that Save writes, or
// through the type's own file writer. The builders share only the root and FillStack, so their
// order does not matter. Folder returns its path with a closing slash, because the callers append
// bare file names to it.
std::string Folder(const fs::path& root, const char* name)
{
    fs::create_directories(root / name);
    return (root / name).string() + "/";
}

void Save(const std::string& path, const fuzz::Bytes& bytes)
{
    fuzz::WriteFile(path, bytes.data(), bytes.size());
}

// Every built-in layer once, a few moved off their defaults.
void FillStack(CLayerMaster& stack)
{
    // The main layer is set up before the built-in layers are added to the stack.
    stack.InitMainLayer();
    for (int type = 1; type < kLayerBuiltInCount; ++type) {
        CLayer* layer = stack.AddLayer(type, -1, nullptr);
        // Every third type (3, 6, 9 and so on) is changed, and only when it has an entry 0 to
        // change; the others keep their defaults.
        if (type % 3 == 0 && layer->GetParameters().GetCount() > 0) {
            const GraphParameterEntry* e = layer->GetParameters().GetEntry(0);
            // A third of the sum lies off the middle of the usual range: 0 to 100 gives 33, not
            // 50.
            layer->SetParamValue(0, (e->min + e->max) / 3);
            layer->Opacity = 60;
            // The remainder holds the blend number within 0 to 26; type 30, for example, gets 3.
            layer->Blend = type % 27;
        }
    }
}

void Templates(const fs::path& root)
{
    const std::string dir = Folder(root, "Template");
    {
        // A document straight from its constructor, so the seeds include one with nothing but
        // defaults.
        CZELIMDoc doc;
        Save(dir + "new.zelim", fuzz::Store([&](CArchive& ar) { doc.Serialize(ar); }));
    }
    for (int method = 0; method < kMethodCount; ++method) {
        CZELIMDoc doc;
        doc.WeightingPreset = 3;
        // Cleared first, so that the curve holds just the three points added here, whatever the
        // document starts with.
        doc.WeightingCurve.RemoveAll();
        doc.WeightingCurve.AddPoint(0.0, 0.1);
        doc.WeightingCurve.AddPoint(0.6, 0.8);
        doc.WeightingCurve.AddPoint(1.0, 0.2);
        // Odd methods store mode 2 and even ones mode 0, so both values occur among the seeds.
        doc.ResponseMode = method % 2 ? 2 : 0;
        doc.ResponseCurve.RemoveAll();
        doc.ResponseCurve.AddPoint(0.0, 0.0);
        doc.ResponseCurve.AddPoint(1.0, 1.0);
        doc.ToneMapper.SetMethod(method);
        doc.ToneMapper.Gamma = 0.7 + 0.2 * method;
        // Only method 0 carries the full stack. The others add a single layer whose type follows
        // the method, so method 1 gets type 2, which keeps those files small.
        if (method == 0)
            FillStack(doc.Layers);
        else
            doc.Layers.AddLayer(method + 1, -1, nullptr);
        Save(dir + "method" + std::to_string(method) + ".zelim",
             fuzz::Store([&](CArchive& ar) { doc.Serialize(ar); }));
    }
}

void EffectPresets(const fs::path& root)
{
    const std::string dir = Folder(root, "EffectPreset");
    CLayerMaster all;
    FillStack(all);
    WriteEffectPreset((dir + "all-layers.prs").c_str(), all);
    // A fresh stack for each type, so that a file holds the main layer and that one layer, with
    // nothing left from the type before.
    for (int type = 1; type < kLayerBuiltInCount; ++type) {
        CLayerMaster stack;
        stack.InitMainLayer();
        stack.AddLayer(type, -1, nullptr);
        WriteEffectPreset((dir + "layer" + std::to_string(type) + ".prs").c_str(), stack);
    }
}

void ToneMapPresets(const fs::path& root)
{
    const std::string dir = Folder(root, "ToneMapPreset");
    for (int method = 0; method < kMethodCount; ++method) {
        CToneMappingProc toneMapper;
        toneMapper.SetMethod(method);
        toneMapper.PseudoHDR = method % 2;
        toneMapper.Gamma = 0.5 + 0.2 * method;
        CGraphParameter& set = *toneMapper.GetMethodParameters();
        // Entry 1 exists only with two or more parameters; methods with fewer are saved with their
        // parameters as they are.
        if (set.GetCount() > 1) {
            const GraphParameterEntry* e = set.GetEntry(1);
            set.SetValue(1, e->max);
        }
        SaveToneMapPreset((dir + "method" + std::to_string(method) + ".prs").c_str(), toneMapper);
    }
}

void Profiles(const fs::path& root)
{
    const std::string dir = Folder(root, "WeightingProfile");
    ProfileCurveModel curve;
    curve.SaveToFile((dir + "new.wpr").c_str());
    // The same model goes on to the next file, so each save shows the state left by the calls
    // before it. The points are removed below so that the hat consists of its own five.
    curve.ResetPoints(TRUE);
    curve.SaveToFile((dir + "band.wpr").c_str());
    curve.RemoveAllPoints();
    const double points[][2] = {{0, 0}, {0.2, 0.7}, {0.5, 1}, {0.8, 0.7}, {1, 0}};
    for (const auto& p : points)
        curve.AddPoint(p[0], p[1]);
    curve.SaveToFile((dir + "hat.wpr").c_str());
}

void SendTo(const fs::path& root)
{
    const std::string dir = Folder(root, "SendToList");
    SendToList empty;
    empty.SetFilePath((dir + "empty.lib").c_str());
    // LoadOrSave takes 0 to write and 1 to read, and uses the path set before the call.
    empty.LoadOrSave(0);
    SendToList list;
    for (int i = 0; i < 13; ++i) {
        // Paths and labels are parallel arrays, so each pass adds one of both. Entry 12, the last,
        // takes the placeholder in place of a label of its own.
        list.ProgramPaths.Add(("C:\\Programs\\tool" + std::to_string(i) + ".exe").c_str());
        list.MenuLabels.Add(i == 12 ? kSendToPlaceholder : ("Tool " + std::to_string(i)).c_str());
    }
    list.SetFilePath((dir + "thirteen.lib").c_str());
    list.LoadOrSave(0);
}

void Favourites(const fs::path& root)
{
    const std::string dir = Folder(root, "Favourites");
    FavouriteFolders empty;
    empty.SetFile((dir + "empty.fav").c_str());
    empty.ReadWrite(FALSE);
    FavouriteFolders folders;
    folders.SetFile((dir + "three.fav").c_str());
    // One path ends in a backslash, one does not, and the third is a network share, so the file
    // holds all three forms.
    folders.Add("C:\\Photos\\", 0, POINT{0, 0});
    folders.Add("D:\\Brackets\\2026", 0, POINT{0, 0});
    folders.Add("\\\\server\\share\\raw\\", 0, POINT{0, 0});
}

void CommandBarOptions(const fs::path& root)
{
    const std::string dir = Folder(root, "CommandBarOptions");
    CXTPCommandBarsOptions defaults;
    Save(dir + "defaults.bin", fuzz::Store([&](CArchive& ar) { defaults.Serialize(ar); }));
    CXTPCommandBarsOptions changed;
    changed.largeIcons = TRUE;
    changed.alwaysShowFullMenus = FALSE;
    changed.animation = 4;
    changed.iconsSize = SIZE{20, 20};
    changed.popupIconsSize = SIZE{24, 24};
    // Command 32772 goes into both maps and 32771 only into the hidden one, so the two differ in
    // length as well as content.
    changed.hiddenCommands.SetAt(32771, TRUE);
    changed.hiddenCommands.SetAt(32772, TRUE);
    changed.usedCommands.SetAt(32772, TRUE);
    Save(dir + "changed.bin", fuzz::Store([&](CArchive& ar) { changed.Serialize(ar); }));
}

// The control bytes of the resolution target (EXIF or JFIF, the unit, X and Y in eighths), then
// an EXIF block of the program's own writer, or a JFIF header.
void JpegResolution(const fs::path& root)
{
    const std::string dir = Folder(root, "JpegResolution");
    // Packs the five control bytes, high byte first. An x of 300 becomes 2400 eighths, stored as 9
    // and 96, and the target gets 300 back from (9 * 256 + 96) / 8. Values must stay below 8192 to
    // fit 16 bits.
    const auto control = [](bool exif, int unit, UINT x, UINT y) {
        return fuzz::Bytes{BYTE((exif ? 1 : 0) | unit << 1), BYTE(x * 8 >> 8), BYTE(x * 8),
                           BYTE(y * 8 >> 8), BYTE(y * 8)};
    };
    HIS6EXIFWRITER writer = _is6_EXIFCreateWriter(0);
    // Without a writer the function ends here, so neither of the two seeds is written.
    if (!writer)
        return;
    const UINT one[2] = {1, 1};
    const uint16_t unit = 1;
    const UINT exposure[2] = {1, 250};
    const char make[] = "TestCam";
    // sizeof counts the closing zero of the string, 8 bytes for 7 letters. The two resolution tags
    // start at 1/1, while the control bytes ask for 300, so the target has values to replace.
    _is6_EXIFWriterAddTag(writer, 271, 2, sizeof make, make, kIs6ExifMain, 0);
    _is6_EXIFWriterAddTag(writer, 282, 5, 1, one, kIs6ExifMain, 0);
    _is6_EXIFWriterAddTag(writer, 283, 5, 1, one, kIs6ExifMain, 0);
    _is6_EXIFWriterAddTag(writer, 296, 3, 1, &unit, kIs6ExifMain, 0);
    _is6_EXIFWriterAddTag(writer, 33434, 5, 1, exposure, kIs6ExifSub, 0);
    BYTE* block = nullptr;
    UINT length = 0;
    // More than four bytes are required because the copy starts at byte 4: the target's payload
    // begins with the block's signature, not with what stands before it.
    if (_is6_EXIFWriteTags(writer, &block, &length, 0) && block && length > 4) {
        fuzz::Bytes seed = control(true, 1, 300, 300);
        seed.insert(seed.end(), block + 4, block + length);
        Save(dir + "exif.bin", seed);
    }
    // The block is released apart from the writer, and also when the write failed or gave too
    // little to use.
    if (block)
        GlobalFree(block);
    _is6_EXIFDestroyWriter(writer, 0);
    fuzz::Bytes jfif = control(false, 2, 118, 79);
    // Five bytes of signature, two of version, then the unit at offset 7, the two densities at 8
    // to 11 and an empty thumbnail size. X and Y differ above (118 and 79), so exchanged axes
    // would show.
    const fuzz::Bytes header = {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
    jfif.insert(jfif.end(), header.begin(), header.end());
    Save(dir + "jfif.bin", jfif);
}

}  // namespace

int main(int argc, char** argv)
{
    // Anything but exactly one argument ends with code 2 before a folder is made.
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_make_seeds <seeds folder>\n");
        return 2;
    }
    const fs::path root = argv[1];
    Templates(root);
    EffectPresets(root);
    ToneMapPresets(root);
    Profiles(root);
    SendTo(root);
    Favourites(root);
    CommandBarOptions(root);
    JpegResolution(root);
    return 0;
}
