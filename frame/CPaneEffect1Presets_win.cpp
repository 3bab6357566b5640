// The Effects page's styles: the preset list of the user's "Effects" folder, loading, saving and
// deleting a preset.
#include "frame/CPaneEffect1Dlg.h"

#include "frame/EffectPresetFiles.h"
#include "frame/PresetPictures.h"
#include "platform/userdata/CUserData.h"
#include "app/CZELIMDoc.h"
#include "platform/base/CFile.h"
#include "platform/base/EngineServices.h"
#include "ui/controls/CSimpleNameDlg.h"

namespace {

// Keeps two parallel stores in step: the visible list with its thumbnails and PresetPaths with the
// file paths, so that an item's index in one is its index in the other. Adding and deleting change
// the files in the Effects folder first, then FillPresetList reads both stores anew from disk.
// Loading goes the other way: a file replaces the active document's layers, and the layer list is
// rebuilt from them. Each of these actions stops early without an active document.
constexpr int kFx1PresetPng = 6;
constexpr int kFx1PresetThumbWidth = 53;
constexpr int kFx1PresetThumbHeight = 34;
constexpr int kFx1PresetResample = 1;

// Lower-cases a copy, so that FillPresetList finds a path again even when its letters differ in
// case from the name on disk.
CString Fx1Lower(const char* text)
{
    CString lower = text;
    lower.MakeLower();
    return lower;
}

}  // namespace

CString CPaneEffect1Dlg::PresetFolder()
{
    CUserData data("ZELIM6", 100);
    return data.GetSubfolderPath("Effects");
}

// The name goes in as the suggestion and comes back as typed. On cancel it is left unchanged;
// checking it is up to the caller.
bool CPaneEffect1Dlg::AskPresetName(CString& name)
{
    CSimpleNameDlg prompt(this);
    prompt.m_name = name;
    if (prompt.DoModal() != IDOK)
        return false;
    name = prompt.m_name;
    return true;
}

// The path names the preset to select afterwards. If no file matches it, the first item is
// selected.
void CPaneEffect1Dlg::FillPresetList(const char* path)
{
    const CString wanted = Fx1Lower(path ? path : "");
    PresetList.RemoveAll();
    const CString folder = PresetFolder();
    PresetPaths.RemoveAll();
    int select = -1;
    const std::vector<CString> paths = ListPresetFiles(folder);
    // Both Add and AddItem must run once for each file, even if its picture is missing; skipping
    // one would shift the indexes that LoadPreset and OnDeletePreset use.
    for (size_t i = 0; i < paths.size(); ++i) {
        const CString& preset = paths[i];
        PresetPaths.Add(preset);
        CString picturePath = PresetPicturePath(preset);
        if (!FileExists(picturePath)) {
            // For "C:\Effects\Soft.prs" the last backslash is at 10, so Left(10) gives
            // "C:\Effects" and the folder's default picture is used. The 0 covers a path without a
            // backslash.
            const int slash = preset.ReverseFind('\\');
            picturePath = preset.Left(slash < 0 ? 0 : slash) + "\\_default_.png";
        }
        CISImageEx picture;
        // An unreadable picture does not drop the preset: the item is added with an empty image.
        if (picture.LoadFile(picturePath, kFx1PresetPng, 0) == kImageOk && !picture.IsEmpty())
            picture.Resize(SIZE{kFx1PresetThumbWidth, kFx1PresetThumbHeight}, kFx1PresetResample, 0);
        else
            picture.Free();
        PresetList.AddItem(&picture, PresetDisplayName(preset), "", preset, 0, FALSE);
        if (Fx1Lower(preset) == wanted && select < 0)
            select = int(i);
    }
    PresetList.SetCurSel(select < 0 ? 0 : select);
}

void CPaneEffect1Dlg::LoadPreset(int item)
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    if (item < 0 || item >= PresetPaths.GetSize())
        return;
    const CString path = PresetPaths[item];
    if (path.IsEmpty())
        return;
    // The reader fills the document's own layer stack. A file that cannot be opened ends the load
    // without a message.
    switch (ReadEffectPreset(path, doc->Layers)) {
    case PresetReadResult::NotOpened:
        return;
    case PresetReadResult::Damaged: {
        // The stack is as it was: nothing to render or to undo.
        CString text;
        text.Format("Style cannot be read\nThe style '%s' is damaged or not a style file.",
                    (const char*)PresetDisplayName(path));
        ShowEngineMessage(text, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    case PresetReadResult::Loaded:
        break;
    }
    // The list must show the new layers before the first one can be selected; the second rebuild
    // shows them as they stand after the commit.
    RebuildLayerList();
    LayerList.SetCurSel(0);
    OnLayerSelected();
    doc->CommitLayerEdit();
    RebuildLayerList();
}

void CPaneEffect1Dlg::OnAddPreset()
{
    UpdateData(TRUE);
    CString name = "new preset";
    if (!AskPresetName(name))
        return;
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    // The name becomes part of two file paths, so it is checked before they are joined. "Soft"
    // gives Soft.prs and Soft.png.
    if (!IsValidPresetName(name)) {
        ShowEngineMessage("Invalid style name\nA style name may not contain \\, / or : and needs more "
                          "than blanks and points.",
                          MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const CString folder = PresetFolder();
    const CString picturePath = folder + "\\" + name + ".png";
    const CString presetPath = folder + "\\" + name + ".prs";
    // Only the .prs file decides whether the style exists; a picture left alone under that name
    // raises no question.
    if (FileExists(presetPath)) {
        const CString question = "Style already Exist\nDo you want to overwrite the existing style: '" + name + "' ?";
        if (ShowEngineMessage(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    }
    const PresetWriteResult written = WriteEffectPreset(presetPath, doc->Layers);
    if (written != PresetWriteResult::Written) {
        CString text;
        text.Format("Style not saved\nThe style '%s' could not be written to\n%s",
                    (const char*)name, (const char*)folder);
        ShowEngineMessage(text, MB_OK | MB_ICONEXCLAMATION);
        FillPresetList(presetPath);
        return;
    }
    // Without a displayed image the list shows the folder's default picture.
    if (!WriteEffectPresetPicture(doc->DisplayPreview, picturePath))
        RemoveFileQuietly(picturePath);
    FillPresetList(presetPath);
}

void CPaneEffect1Dlg::OnDeletePreset()
{
    if (!GetActiveDoc())
        return;
    const int current = PresetList.GetCurSel();
    if (current < 0)
        return;
    // The selected position is turned into an item index first, because PresetPaths is ordered by
    // item.
    const int item = PresetList.m_list.ItemIndex(current);
    if (item < 0 || item >= PresetPaths.GetSize())
        return;
    const CString path = PresetPaths[item];
    if (path.IsEmpty())
        return;
    const CString question =
        "Delete Style\nDo you want to delete the preset: '" + PresetDisplayName(path) + "' ?";
    if (ShowEngineMessage(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    RemoveFileQuietly(PresetPicturePath(path));
    RemoveFileQuietly(path);
    FillPresetList("");
}
