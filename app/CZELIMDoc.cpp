// The document's members, lists and lifecycle.
#include "app/CZELIMDoc.h"

#include "app/DocInternal.h"
#include "align/GhostEditorState.h"
#include "align/AlignEditorState.h"
#include "image/SourceImage.h"

#include <cstring>

namespace {

constexpr COLORREF kLogoDimOffset = 0x101010;
constexpr int kLogoDimWeight = 16;

// Null or empty sources leave the target untouched, so an entry just made keeps its empty
// thumbnail.
void CopyThumbnail(const CISImageEx* from, CISImageEx& to)
{
    if (from && !from->IsEmpty())
        to.Copy(*from);
}

}  // namespace

CZELIMDoc::CZELIMDoc()
{
    // With no shell the member keeps its initial 1, the same value the profile read falls back on.
    if (IDocShell* shell = GetDocWindows().shell)
        LiveUpdate = shell->GetProfileInt("Settings", "LiveUpdate", 1);
    ToneMapper.SaveSnapshot();
    Layers.InitMainLayer();
    MakeLogoBitmap();
    // Comes after the main layer is set up: the layers belong to the settings compared later, so
    // an earlier snapshot would make an untouched project look changed.
    RememberSavedSettings();
}

CZELIMDoc::~CZELIMDoc()
{
    ClearProjectLists();
    delete AlignDialog;
    AlignDialog = nullptr;
    delete GhostDialog;
    GhostDialog = nullptr;
}

// Can leave the document marked as modified, since clearing a non-empty input list or batch list
// raises the flag.
void CZELIMDoc::ClearProjectLists()
{
    ClearBrowserPicks();
    ClearInputFiles();
    ClearBatchSets();
    ClearExposureCache();
    FreeSourceImages();
    FreePreviewSources();
}

void CZELIMDoc::MakeLogoBitmap()
{
    IDocShell* shell = GetDocWindows().shell;
    std::vector<BYTE> rgb;
    int width = 0, height = 0;
    // The size check widens before multiplying, so large dimensions can't overflow int, and it
    // keeps FromRGB from reading past a buffer shorter than three bytes a pixel.
    if (!shell || !shell->LoadBitmapRgb(kLogoBitmapId, rgb, width, height) || width <= 0 ||
        height <= 0 || rgb.size() < size_t(width) * size_t(height) * 3)
        return;
    LogoBitmap.FromRGB(rgb.data(), width, height);
    LogoBitmap.BlendColor(0, kLogoDimWeight, kLogoDimOffset);
}

BOOL CZELIMDoc::OnNewDocument()
{
    if (!CDocumentState::OnNewDocument())
        return FALSE;
    SetModifiedFlag(FALSE);
    RememberSavedSettings();
    return TRUE;
}

BOOL CZELIMDoc::IsModified()
{
    // The editors' flags are read live, so clearing the document's own flag isn't enough to make
    // this FALSE while an open editor holds changes.
    return CDocumentState::IsModified() || (AlignDialog && AlignDialog->AlignmentChanged) ||
           (GhostDialog && GhostDialog->Changed);
}

// Paths aren't checked for duplicates; a lookup by path then finds the entry added first.
void CZELIMDoc::AddInputFile(const CISImageEx* thumbnail, const char* path, double ev,
                             const char* info)
{
    auto entry = std::make_unique<InputFileEntry>();
    entry->Path = path;
    entry->Info = info;
    entry->ExposureValue = ev;
    CopyThumbnail(thumbnail, entry->Thumbnail);
    InputFiles.push_back(std::move(entry));
    SetModifiedFlag(TRUE);
}

InputFileEntry* CZELIMDoc::FindInputFile(const char* path) const
{
    // The match is exact, including case. The entry returned still belongs to the list and is gone
    // after ClearInputFiles.
    for (const auto& entry : InputFiles)
        if (entry && std::strcmp(entry->Path, path ? path : "") == 0)
            return entry.get();
    return nullptr;
}

void CZELIMDoc::ClearInputFiles()
{
    // Clearing an empty list is no change, so the modified flag stays as it was.
    if (InputFiles.empty())
        return;
    InputFiles.clear();
    SetModifiedFlag(TRUE);
}

void CZELIMDoc::AddBrowserPick(const CISImageEx& image, const char* name)
{
    auto pick = std::make_unique<BrowserPick>();
    pick->Name = name;
    CopyThumbnail(&image, pick->Image);
    BrowserPicks.push_back(std::move(pick));
}

void CZELIMDoc::GetBrowserPick(int index, CISImageEx& image, CString& name) const
{
    // An index out of range leaves both of the caller's outputs as they were.
    if (index < 0 || index >= (int)BrowserPicks.size())
        return;
    const BrowserPick& pick = *BrowserPicks[size_t(index)];
    name = pick.Name;
    // A pick without a picture empties the caller's image, which would otherwise still show an
    // earlier one under the new name.
    if (pick.Image.IsEmpty())
        image.Free();
    else
        image.Copy(pick.Image);
}

void CZELIMDoc::ClearBrowserPicks()
{
    BrowserPicks.clear();
}

// The pointer stays valid while more sets are added, because the vector moves only its owning
// pointers; ClearBatchSets ends it.
BatchSet* CZELIMDoc::AddBatchSet()
{
    SetModifiedFlag(TRUE);
    BatchSets.push_back(std::make_unique<BatchSet>());
    return BatchSets.back().get();
}

void CZELIMDoc::AddFileToBatchSet(BatchSet* set, const CISImageEx* thumbnail, const char* path,
                                  double ev, const char* info)
{
    if (!set)
        return;
    auto entry = std::make_unique<InputFileEntry>();
    entry->Path = path;
    entry->Info = info;
    entry->ExposureValue = ev;
    CopyThumbnail(thumbnail, entry->Thumbnail);
    set->Entries.push_back(std::move(entry));
}

void CZELIMDoc::ClearBatchSets()
{
    if (BatchSets.empty())
        return;
    BatchSets.clear();
    SetModifiedFlag(TRUE);
}

void CZELIMDoc::ClearExposureCache()
{
    ExposureCache.clear();
}

void CZELIMDoc::FreeSourceImages()
{
    DeleteSourceRecords(SourceImages);
}

void CZELIMDoc::FreePreviewSources()
{
    DeleteSourceRecords(PreviewSources);
}

CString CZELIMDoc::GetReferenceFileName() const
{
    const SourceImage* rec = ReferenceExposure();
    return rec ? rec->FileName : CString();
}

// The HDR settings were edited: the merge is made again. The weighting and the response are
// in the settings archive, so choosing again what is chosen leaves a saved project as it is.
void CZELIMDoc::InvalidateHDR()
{
    MarkIfSettingsChanged();
    // Raised even when the settings match the saved ones: after a change and a change back, the
    // current merge may still come from the values in between.
    NeedNewHDR = 1;
    NeedToneMap = 1;
}

void CZELIMDoc::ShowViewMessage(const char* text)
{
    if (IDocView* view = View())
        view->ShowNotice(text ? text : "");
}

void CZELIMDoc::FocusView()
{
    if (IDocView* view = View())
        view->SetFocus();
}

// The first marked record wins, else the first non-null one. With null, A and a marked B the
// result is B; without the mark it is A. Null means no records.
const SourceImage* CZELIMDoc::ReferenceExposure() const
{
    const SourceImage* first = nullptr;
    for (INT_PTR i = 0; i < SourceImages.GetSize(); ++i) {
        const auto* rec = RecordAt(SourceImages, i);
        if (!rec)
            continue;
        if (rec->IsReference)
            return rec;
        if (!first)
            first = rec;
    }
    return first;
}
