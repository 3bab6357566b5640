// The Files step's left page: inputs, exposure values, imports and drops.
#include "frame/CPaneFilesDlg.h"

#include "frame/FilesPaneModel.h"
#include "app/CZELIMDoc.h"
#include "app/IDocWindows.h"
#include "platform/base/EngineServices.h"
#include "platform/fw/CFileDialog.h"
#include "platform/fw/CScrollBar.h"
#include "platform/fw/Foreground.h"
#include "platform/fw/CWinApp.h"
#include "resources/resource.h"
#include "ui/controls/CBlackButton.h"
#include "ui/controls/CBlackEdit.h"

#include <shellapi.h>

#include <cmath>
#include <cstdio>

// Runs the input side of the Files step: files come in from the import dialog, a drop or the
// browser picks, and their exposure values are shown, typed or guessed. The document holds the
// inputs; the list is a copy rebuilt from it, so a change goes to the document first, then to
// RefreshInputList, then to ShowSelectedEV. Imports and drops meet in AddFiles and close with
// FinishAddition. Typed values take a slower path through a short timer to ApplyManualEV.
// LayoutControls places the controls whenever the size or the batch section changes.
BEGIN_MESSAGE_MAP(CPaneFilesDlg, CBlackPaneDlg)
    ON_BN_CLICKED(1001, OnOpenBrowser)
    ON_BN_CLICKED(1140, OnImportImages)
    ON_BN_CLICKED(1141, OnRemoveImage)
    ON_BN_CLICKED(1161, OnToggleBatch)
    ON_BN_CLICKED(1162, OnAddImageSet)
    ON_BN_CLICKED(1163, OnRunBatch)
    ON_BN_CLICKED(1164, OnRemoveSet)
    ON_CONTROL(EN_CHANGE, 1017, OnEVEditChange)
    ON_WM_TIMER()
    ON_WM_HSCROLL()
    ON_WM_SIZE()
    ON_MESSAGE(WM_DROPFILES, OnDropFiles)
END_MESSAGE_MAP()

namespace {

constexpr UINT kFilesOpenBrowserCommand = 32791;
constexpr int kFilesDroppedNameLimit = 260;
constexpr int kFilesEditTextLimit = 32;
constexpr int kFilesInputRowHeight = 60;
constexpr int kFilesBatchRowHeight = 40;
constexpr int kFilesTickStep = 10;
constexpr int kFilesSliderRange = 60;
constexpr int kFilesMinimumHeightMargin = 15;
constexpr int kFilesImportAttempts = 8;
constexpr const char* kFilesRawList =
    "*.bay;*.cr2;*.crw;*.dcr;*.dcs;*.dng;*.hdr;*.kdc;*.mrw;*.nef;*.orf;*.pef;*.raf;*.raw;*.sr2;"
    "*.srf;*.x3f;*.arw;*.rw2";

// Gives null while there is no application object or main window, and OnOpenBrowser then sends
// nothing.
HWND FilesPaneMainWindow()
{
    CWinApp* app = AfxGetApp();
    return app && app->m_pMainWnd ? app->m_pMainWnd->m_hWnd : nullptr;
}

void FilesPaneUpdateViews()
{
    if (IDocView* view = GetMainView())
        view->UpdateView();
}

// The filter is a run of name and pattern pairs split by bars and closed by a double bar. Both the
// general group and the raw group take kFilesRawList, so an extension added there reaches both.
CString FilesImportFilter()
{
    CString filter = "All Supported Image Files|";
    filter += "*.bmp;*.jpg;*.pcd;*.pcx;*.png;*.psd;*.tga;*.tif;*.wmf;*.emf;";
    filter += kFilesRawList;
    filter += "|All Supported Raw Files|";
    filter += kFilesRawList;
    filter += "|Windows Bitmap (*.BMP)|*.bmp|JPEG Files (*.JPG)|*.jpg|Kodak PhotoCD (*.PCD)|*.pcd|"
              "Portable Graphics (*.PNG)|*.png|Adobe Photoshop (*.PSD)|*.psd|Targa (*.TGA)|*.tga|"
              "TIFF Files (*.TIF)|*.tif|HDR Radiance File (*.hdr)|*.hdr|"
              "ZELIM Compressed HDR File (*.qvh)|*.qvh|All files (*.*)|*.*||";
    return filter;
}

void ConfigureFilesLists(SelectorListModel& list, int rowHeight)
{
    list.m_columns = 1;
    list.m_fixedRows = 1;
    list.m_fixedRowHeight = rowHeight;
    list.m_twoLine = 1;
    list.m_frame = 1;
    list.m_popOutSize = 0;
    list.m_typeAhead = 0;
    list.m_dragEnabled = 0;
}

}  // namespace

CPaneFilesDlg::CPaneFilesDlg(CWnd* parent) : CBlackPaneDlg(IDD_PANE_FILES, parent) {}

void CPaneFilesDlg::DoDataExchange(CDataExchange* dx)
{
    CBlackPaneDlg::DoDataExchange(dx);
    DDX_Control(dx, 1018, ExposureCaption);
    DDX_Control(dx, 202, FilesCaption);
    DDX_Control(dx, 1019, BatchCaption);
    DDX_Control(dx, 207, InputPlaceholder);
    DDX_Control(dx, 208, BatchPlaceholder);
    ExchangeEV(dx->m_bSaveAndValidate);
}

// With save set, text that does not parse as a number leaves EVValue as it was. Otherwise the
// value is written with up to 15 significant digits, so 0.1 shows as 0.1 and not as
// 0.10000000000000001.
void CPaneFilesDlg::ExchangeEV(BOOL save)
{
    CWnd* edit = GetDlgItem(1017);
    if (!edit)
        return;
    if (save) {
        double value = 0.0;
        if (CBlackDlg::StringToDouble(edit->GetWindowText(), value))
            EVValue = value;
        return;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", EVValue);
    edit->SetWindowText(text);
}

BOOL CPaneFilesDlg::OnInitDialog()
{
    CBlackPaneDlg::OnInitDialog();
    ConfigureFilesLists(InputList.m_list, kFilesInputRowHeight);
    ConfigureFilesLists(BatchList.m_list, kFilesBatchRowHeight);
    InputList.SetSizeGrip(0);
    BatchList.SetSizeGrip(0);
    InputList.CreateInPlace(this, &InputPlaceholder);
    BatchList.CreateInPlace(this, &BatchPlaceholder);
    InputPlaceholder.ShowWindow(SW_HIDE);
    BatchPlaceholder.ShowWindow(SW_HIDE);
    SetSliderRange(193, -kFilesSliderRange, kFilesSliderRange, 0, 0);
    LinkSliderEditInverse(193, 1017, 10, 0);
    SetSliderPos(193, 0);
    SetButtonHighlight(1001, 0, TRUE, FALSE);
    SetButtonHighlight(1162, 1, TRUE, FALSE);
    SetButtonHighlight(1163, 0, TRUE, FALSE);
    EnableControl(1163, FALSE);
    EnableControl(1164, FALSE);
    if (auto* add = dynamic_cast<CBlackButton*>(FindBlackControl(1162)))
        add->SetDropDownMenu(IDR_MENU_BATCH_ADD);
    AddSliderTick(193, 0, TRUE);
    // Each pass adds a pair of ticks around the centre one: 10 and -10, 20 and -20, up to 60 and
    // -60. That makes 12 here and 13 with the centre.
    for (int t = kFilesTickStep; t <= kFilesSliderRange; t += kFilesTickStep) {
        AddSliderTick(193, t, FALSE);
        AddSliderTick(193, -t, FALSE);
    }
    // Taken before the first LayoutControls, which hands this height to LayoutFilesPane as the
    // pane's minimum.
    MinimumHeight = GetContentHeight() + kFilesMinimumHeightMargin;
    ::DragAcceptFiles(m_hWnd, TRUE);
    LayoutControls();
    return TRUE;
}

// Both lists are offered the wheel together with the screen point. The result is 1 whenever the
// pane is visible, whether or not a list made use of it.
BOOL CPaneFilesDlg::OnPaneMouseWheel(UINT flags, short delta, CPoint screenPoint)
{
    if (!m_hWnd || !IsWindowVisible())
        return 0;
    CSelectorListBase::HandleWheelAt(&InputList, flags, delta, screenPoint);
    CSelectorListBase::HandleWheelAt(&BatchList, flags, delta, screenPoint);
    return 1;
}

// Acts only on messages for this pane and only with an active document. The result is 0 in either
// case, so a caller can't tell from it whether the code was handled.
int CPaneFilesDlg::OnPaneNotify(int target, int code, int argument)
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc || target != kPaneFilesLeft)
        return 0;
    switch (code) {
    case 1:
        doc->WorkWidth = 0;
        doc->WorkHeight = 0;
        ReloadFromBrowserPicks();
        // A new project without files has no exposure to show: the box and the slider start
        // from 0 as when the pane opened, not at a value of the old project's files.
        if (InputList.GetItemCount() == 0) {
            // ShowSelectedEV returns early on an empty list, so the reload above has left the old
            // value in place.
            EVValue = 0.0;
            SetSliderPos(193, 0);
        }
        // The reset emptied the document's batch queue too.
        RefreshBatchList();
        doc->BatchPreview.Free();
        MarkAllOutdated(*doc);
        break;
    // Code 2 greys the import and remove buttons and turns the browser button into a closing one;
    // code 3 undoes both.
    case 2:
    case 3:
        EnableControl(1140, code == 3);
        EnableControl(1141, code == 3);
        SetControlText(1001, code == 2 ? "Close File Browser" : "Open File Browser");
        break;
    // A guess runs by itself when two or more inputs stand at exactly 0. Values of 0, 0 and 1.5
    // start it, while 0, 1 and 2 do so only with an argument of 1.
    case 4: {
        int atZero = 0;
        for (const auto& e : doc->InputFiles)
            atZero += e->ExposureValue == 0.0;
        if (argument == 1 || atZero >= 2)
            OnGuessEV();
        break;
    }
    case 13:
        OnImportImages();
        break;
    case 14:
        SetButtonHighlight(1001, argument > 0 ? 1 : 0, TRUE, argument > 0);
        break;
    case 15:
        RefreshInputList();
        break;
    // The section is opened first if it was hidden. Argument 0 then adds the inputs as one set, 1
    // adds them as individual sets and 3 clears the sets; another value only opens the section.
    // The reset before OnAddImageSet drops an earlier menu choice, which that method would
    // otherwise read as its own.
    case 16:
        if (!BatchShown)
            OnToggleBatch();
        if (argument == 0) {
            if (auto* add = dynamic_cast<CBlackButton*>(FindBlackControl(1162)))
                add->ResetClickResult();
            OnAddImageSet();
        } else if (argument == 1) {
            AddIndividualSets();
        } else if (argument == 3) {
            doc->ClearBatchSets();
            RefreshBatchList();
        }
        break;
    case 18:
        AddPendingFiles();
        break;
    default:
        break;
    }
    return 0;
}

void CPaneFilesDlg::StopBrowserBlink()
{
    SetButtonHighlight(1001, 0, TRUE, FALSE);
}

// SendMessage returns only when the main window has dealt with the command, so the view asks for
// the focus after that. This pane's handle travels along as the command's sender.
void CPaneFilesDlg::OnOpenBrowser()
{
    StopBrowserBlink();
    if (HWND main = FilesPaneMainWindow())
        ::SendMessageA(main, WM_COMMAND, kFilesOpenBrowserCommand, reinterpret_cast<LPARAM>(m_hWnd));
    if (CZELIMDoc* doc = GetActiveDoc())
        doc->FocusView();
}

// Adds to the document and reports a failure, no more: the list, the views and the single HDR rule
// stay untouched. Use AddFiles where the page has to follow.
void CPaneFilesDlg::AddImageFile(const CString& path)
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    CString hdrPath;
    if (!::AddImageFile(*doc, path, hdrPath))
        ShowEngineMessage(NotAddedText({path}));
}

// Files that can't be added are gathered and named in one message, and the rest still go in. The
// closing steps run even when none was added.
void CPaneFilesDlg::AddFiles(const std::vector<CString>& paths)
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    IDocShell* shell = GetDocWindows().shell;
    if (shell)
        shell->BeginWaitCursor();
    // One variable serves the whole run: each call gets it, and FinishAddition receives what it
    // holds after the last one.
    CString hdrPath;
    std::vector<CString> notAdded;
    for (const CString& path : paths)
        if (!::AddImageFile(*doc, path, hdrPath))
            notAdded.push_back(path);
    MarkAllOutdated(*doc);
    // The last path sets the folder the next import opens in, even if that file was not added.
    // OnImportImages reads the same profile entry back.
    if (shell && !paths.empty())
        shell->WriteProfileString("Settings", "AddImg", ImportFolderOfPath(RepairRootPath(paths.back())));
    // Ended before the message below, so the box does not come up under a wait cursor.
    if (shell)
        shell->EndWaitCursor();
    if (!notAdded.empty())
        ShowEngineMessage(NotAddedText(notAdded));
    FinishAddition(hdrPath);
}

// The order matters: the HDR rule works on the document, the list is then rebuilt from it, and
// only then can the selected row's value be looked up.
void CPaneFilesDlg::FinishAddition(const CString& hdrPath)
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    ApplySingleHdrRule(hdrPath);
    RefreshInputList();
    // The value box speaks of the selected input: a number typed or taken back there is its.
    ShowSelectedEV();
    NotifyPanes(kPaneFilesRight, 1, 0);
    doc->BatchPreview.Free();
    FilesPaneUpdateViews();
}

void CPaneFilesDlg::OnImportImages()
{
    StopBrowserBlink();
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    IDocShell* shell = GetDocWindows().shell;
    const CString folder = shell ? shell->GetProfileString("Settings", "AddImg", "") : CString();
    const CString filter = FilesImportFilter();
    // A large choice does not fit the first buffer: ask again with one that holds it.
    std::vector<char> names(kImportBufferStart, '\0');
    std::vector<CString> paths;
    // If 5000 bytes are needed and the buffer holds 2048, it grows to 5000 and the dialog opens
    // again. A cancel, or a failure that asks for no more than the buffer has, leaves the loop
    // with no paths. The attempt limit ends the loop if the need keeps growing.
    for (int attempt = 0; attempt < kFilesImportAttempts; ++attempt) {
        CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT |
                           OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST, filter);
        // The dialog writes into this buffer, which therefore has to outlive it. Windows also
        // reads the buffer as the initial file name, so it is zeroed before each attempt.
        dialog.m_ofn.lpstrFile = names.data();
        dialog.m_ofn.nMaxFile = DWORD(names.size());
        dialog.m_ofn.lpstrTitle = "Import Images";
        dialog.m_ofn.lpstrInitialDir = folder.IsEmpty() ? nullptr : folder.GetString();
        if (dialog.DoModal() == IDOK) {
            for (POSITION pos = dialog.GetStartPosition(); pos;)
                paths.push_back(dialog.GetNextPathName(pos));
            break;
        }
        const DWORD needed = dialog.GetNeededBufferSize();
        if (needed <= names.size())
            break;
        names.assign(needed, '\0');
    }
    // Without a choice the page still goes through the closing steps, with an empty HDR path.
    if (paths.empty()) {
        FinishAddition(CString());
        return;
    }
    AddFiles(paths);
}

// Collects the usable names in PendingFiles, replacing those of an earlier drop, and adds them at
// once only when the Files step is open. DragFinish has to be reached on each way out, as it
// releases the memory Windows holds for the drop.
LRESULT CPaneFilesDlg::OnDropFiles(WPARAM wParam, LPARAM)
{
    // The dropping program stays in front; what the drop brings up answers the user all the same.
    const AnsweringTheUser answering(m_hWnd);
    HDROP drop = reinterpret_cast<HDROP>(wParam);
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc) {
        ::DragFinish(drop);
        return 0;
    }
    doc->SetModifiedFlag();
    doc->PendingFiles.RemoveAll();
    // The index 0xFFFFFFFF asks for the number of dropped files instead of a name.
    const UINT count = ::DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // Room for 260 characters and the closing zero. The buffer is fresh for each file, so
        // nothing of the previous name stays in it.
        char name[kFilesDroppedNameLimit + 1] = {};
        ::DragQueryFileA(drop, i, name, sizeof name);
        if (IsDroppableImageName(name))
            doc->PendingFiles.Add(name);
    }
    ::DragFinish(drop);
    // On another step the names stay in PendingFiles, where notification 18 can pick them up
    // later.
    if (doc->PendingFiles.GetSize() > 0 && doc->Step == kStepFiles)
        AddPendingFiles();
    return 0;
}

// Works on a copy of the pending names. With none pending it still runs the closing steps, so the
// list and the views are refreshed.
void CPaneFilesDlg::AddPendingFiles()
{
    StopBrowserBlink();
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    std::vector<CString> paths;
    for (INT_PTR i = 0; i < doc->PendingFiles.GetSize(); ++i)
        paths.push_back(doc->PendingFiles[i]);
    if (paths.empty())
        FinishAddition(CString());
    else
        AddFiles(paths);
}

void CPaneFilesDlg::ApplySingleHdrRule(const char* path)
{
    // The leading colons are needed: inside the class the plain name means this method, which
    // hides the model function of the same name.
    if (CZELIMDoc* doc = GetActiveDoc())
        ::ApplySingleHdrRule(*doc, path);
}

// Rebuilds all rows from InputFiles in document order. Each row carries the file's path as its
// key, which ShowSelectedEV and ApplyManualEV use to find the entry again, while OnRemoveImage
// relies on the order.
void CPaneFilesDlg::RefreshInputList()
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    InputList.RemoveAll();
    for (const auto& e : doc->InputFiles)
        InputList.AddItem(e->Thumbnail.IsEmpty() ? nullptr : &e->Thumbnail,
                          InputItemCaption(e->ExposureValue, false), InputItemSubtitle(*e),
                          e->Path, 0, TRUE);
    EnableControl(1162, !doc->InputFiles.empty());
    EnableControl(1163, !doc->BatchSets.empty());
    EnableControl(1164, !doc->BatchSets.empty());
    if (InputList.m_hWnd)
        InputList.Invalidate(FALSE);
}

// Takes the value from the document entry, not from the row's caption. The edit is written first
// because the slider is then set from it. With an empty list or an unknown key nothing changes.
void CPaneFilesDlg::ShowSelectedEV()
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc || InputList.GetItemCount() == 0)
        return;
    InputFileEntry* entry = doc->FindInputFile(InputList.GetItemKey(InputList.GetCurSel()));
    if (!entry)
        return;
    EVValue = entry->ExposureValue;
    ExchangeEV(FALSE);
    if (auto* edit = dynamic_cast<CBlackEdit*>(FindBlackControl(1017)))
        edit->UpdateBuddySlider();
    FilesPaneUpdateViews();
}

void CPaneFilesDlg::OnEVEditChange()
{
    // Setting a timer that is already running starts its wait again. Typing 1.25 without a pause
    // of 100 ms therefore leads to one ApplyManualEV, after the last key, and not to one for 1 and
    // another for 1.2.
    SetTimer(kEVEditTimer, kEVEditDelayMs, nullptr);
}

void CPaneFilesDlg::OnTimer(UINT_PTR id)
{
    // A Windows timer repeats until it is killed, so this makes each one fire once.
    KillTimer(id);
    if (id == kEVEditTimer)
        ApplyManualEV();
    CBlackPaneDlg::OnTimer(id);
}

// Copies a typed value to the selected input. If the entry holds 0 and the box reads 1.5, the
// entry, the row's caption and the modified flag change and a reload is requested. Text that is no
// number leaves EVValue alone, and the comparison below then uses the earlier value.
void CPaneFilesDlg::ApplyManualEV()
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    char text[kFilesEditTextLimit + 1] = {};
    ::GetDlgItemTextA(m_hWnd, 1017, text, sizeof text);
    double value = 0.0;
    if (CBlackDlg::StringToDouble(text, value))
        EVValue = value;
    if (InputList.GetItemCount() == 0)
        return;
    const int current = InputList.GetCurSel();
    InputFileEntry* entry = doc->FindInputFile(InputList.GetItemKey(current));
    // Showing a selected input's value rewrites the edit too: only a changed value is a hand edit.
    if (!entry || entry->ExposureValue == EVValue)
        return;
    entry->ExposureValue = EVValue;
    doc->SetModifiedFlag(TRUE);
    InputList.UpdateItem(InputList.m_list.ItemIndex(current), nullptr,
                         InputItemCaption(EVValue, true), CString(), CString());
    InputList.Invalidate(FALSE);
    doc->NeedReload = 1;
}

// The lists report a choice as a scroll message, and the window handle tells them apart. The test
// for a null handle is needed because a message without a bar would otherwise match a list whose
// window does not exist yet.
void CPaneFilesDlg::OnHScroll(UINT code, UINT pos, CScrollBar* bar)
{
    const HWND from = bar ? bar->m_hWnd : nullptr;
    if (code == kListChosen && from && from == InputList.m_hWnd)
        ShowSelectedEV();
    if (code == kListChosen && from && from == BatchList.m_hWnd)
        LoadBatchSet();
    if (code == kListChosen && GetActiveDoc())
        FilesPaneUpdateViews();
    CBlackPaneDlg::OnHScroll(code, pos, bar);
}

void CPaneFilesDlg::OnSize(UINT type, int cx, int cy)
{
    CBlackPaneDlg::OnSize(type, cx, cy);
    // A size message can come before OnInitDialog has created the lists, when there is nothing to
    // lay out.
    if (InputList.m_hWnd)
        LayoutControls();
}

void CPaneFilesDlg::OnRemoveImage()
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc || InputList.GetItemCount() == 0)
        return;
    // The index fits the document because RefreshInputList fills the rows in the order of
    // InputFiles. The list is rebuilt before the value is shown, so the box speaks of the row
    // selected after the removal.
    if (!RemoveInputAt(*doc, InputList.m_list.ItemIndex(InputList.GetCurSel())))
        return;
    RefreshInputList();
    ShowSelectedEV();
    doc->BatchPreview.Free();
    NotifyPanes(kPaneFilesRight, 1, 0);
}

void CPaneFilesDlg::GuessEV()
{
    if (CZELIMDoc* doc = GetActiveDoc())
        GuessExposureValues(*doc);
}

void CPaneFilesDlg::OnGuessEV()
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    // A guess compares images, so fewer than two end here with a message and no change.
    if (doc->InputFiles.size() < 2) {
        ShowEngineMessage("Not Enough images.\nYou need at least two images for the Guess EV function.",
                          MB_OK);
        return;
    }
    GuessEV();
    MarkAllOutdated(*doc);
    RefreshInputList();
    ShowSelectedEV();
    FilesPaneUpdateViews();
}

void CPaneFilesDlg::ReloadFromBrowserPicks()
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    // The picks are read here and cleared further down; clearing them first would leave nothing to
    // load.
    ReloadInputsFromBrowserPicks(*doc);
    RefreshInputList();
    ShowSelectedEV();
    doc->ClearBrowserPicks();
    MarkAllOutdated(*doc);
    NotifyPanes(kPaneFilesRight, 1, 0);
}

// Measures the controls where they stand, lets LayoutFilesPane work out their new places, then
// moves, shows or hides each one. Does nothing until the input list has a window.
void CPaneFilesDlg::LayoutControls()
{
    if (!m_hWnd || !InputList.m_hWnd)
        return;
    // The two lists are windows the page created itself, so their slots map to the members; the
    // other slots are used as dialog control ids.
    auto windowOf = [&](int id) -> HWND {
        if (id == kSlotInputList)
            return InputList.m_hWnd;
        if (id == kSlotBatchList)
            return BatchList.m_hWnd;
        return ::GetDlgItem(m_hWnd, id);
    };
    std::vector<FilesPaneItem> items;
    for (int id : {kSlotInputList, kSlotExposureCaption, kSlotExposureEdit, kSlotExposureSlider,
                   kSlotBatchCaption, kSlotAddSet, kSlotBatchList, kSlotRunBatch, kSlotRemoveSet,
                   kSlotToggleBatch}) {
        HWND wnd = windowOf(id);
        if (!wnd)
            continue;
        // The rectangle arrives in screen coordinates and is mapped to the pane's own, which
        // SetWindowPos expects for child windows. Its two corners are mapped as two points.
        FilesPaneItem item;
        item.id = id;
        ::GetWindowRect(wnd, &item.rect);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&item.rect), 2);
        items.push_back(item);
    }
    CRect client;
    GetClientRect(&client);
    for (const FilesPaneItem& item : LayoutFilesPane(items, client.Width(), client.Height(),
                                                     MinimumHeight, BatchShown != 0)) {
        const RECT& rc = item.rect;
        // Controls move over each other's old places: no old picture is kept or copied along.
        ::SetWindowPos(windowOf(item.id), nullptr, rc.left, rc.top, rc.right - rc.left,
                       rc.bottom - rc.top,
                       SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOCOPYBITS |
                           (item.shown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    }
    SetControlText(1161, BatchShown ? "Hide" : "Show");
    // The pane and every control are drawn afresh in one pass, the pane's background first.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}
