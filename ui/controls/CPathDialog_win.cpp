// The picker's dialog: the shell's folder browser, subclassed to add the typed-path edit box.
#include "ui/controls/CPathDialog.h"

#include "platform/fw/CWnd.h"

#include <shlobj.h>

#include <cstring>
#include <vector>

namespace {

constexpr UINT kBrowseFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
// The edit starts 27 pixels above the tree and is 27 - 4 = 23 pixels high, which leaves a gap of
// 4.
constexpr int kEditAboveTree = 27;
constexpr int kEditGapToTree = 4;

int CALLBACK PathDialogBrowseCallback(HWND hwnd, UINT msg, LPARAM lParam, LPARAM data)
{
    // The value DoModal puts into the lParam of the browse data.
    auto* dialog = reinterpret_cast<CPathDialog*>(data);
    if (msg == BFFM_INITIALIZED)
        dialog->OnBrowseInitialised(hwnd);
    else if (msg == BFFM_SELCHANGED)
        dialog->OnBrowseSelectionChanged(reinterpret_cast<const void*>(lParam));
    return 0;
}

}  // namespace

// Keeps the buffers that info points into together with it, so they live as long as the dialog
// object.
struct PathDialogBrowse {
    BROWSEINFOA info{};
    char displayName[MAX_PATH] = {};
    CString title;
};

// Takes the shell dialog's commands while it is open: the edit's changes and OK.
class CPathDialogSub : public CWnd {
public:
    explicit CPathDialogSub(CPathDialog* owner) : m_owner(owner) {}

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // For a control's notification lParam is the control's window and the high word of wParam
        // its code.
        if (HWND(lParam) == m_owner->m_edit && HIWORD(wParam) == EN_CHANGE) {
            m_owner->OnEditChanged();
            return TRUE;
        }
        // OK never reaches the shell's own handling: a refused folder leaves the dialog open for
        // another try.
        if (LOWORD(wParam) == IDOK) {
            if (m_owner->OnConfirm())
                ::EndDialog(m_hWnd, IDOK);
            return TRUE;
        }
        return CWnd::OnCommand(wParam, lParam);
    }

private:
    CPathDialog* m_owner;
};

// Caption and initial folder are kept as bare pointers, so the caller's strings must stay valid
// until DoModal has returned.
CPathDialog::CPathDialog(const char* caption, const char* title, const char* initialFolder,
                         HWND parent)
    : m_caption(caption),
      m_initialFolder(initialFolder),
      m_browse(std::make_unique<PathDialogBrowse>()),
      m_owner(parent),
      m_subclass(std::make_unique<CPathDialogSub>(this))
{
    m_browse->title = title ? title : "";
    BROWSEINFOA& info = m_browse->info;
    info.hwndOwner = parent;
    info.pidlRoot = nullptr;
    info.pszDisplayName = m_browse->displayName;
    // Points into the title's own buffer, so the title is assigned first and must not change
    // afterwards.
    info.lpszTitle = m_browse->title;
    info.ulFlags = kBrowseFlags;
}

CPathDialog::~CPathDialog()
{
    if (m_subclass && m_subclass->GetSafeHwnd())
        m_subclass->Detach();
}

INT_PTR CPathDialog::DoModal()
{
    BROWSEINFOA& info = m_browse->info;
    info.lParam = reinterpret_cast<LPARAM>(this);
    info.lpfn = PathDialogBrowseCallback;
    info.pszDisplayName = m_browse->displayName;
    IMalloc* allocator = nullptr;
    // The browser's item list belongs to the caller and is freed with this allocator, so without
    // one the browser is not opened.
    if (FAILED(::SHGetMalloc(&allocator)) || !allocator)
        return -1;
    // Cleared for each run. OnConfirm sets it, and it alone decides the answer; the item list
    // returned by the browser is only freed.
    m_confirmed = 0;
    if (LPITEMIDLIST items = ::SHBrowseForFolderA(&info))
        allocator->Free(items);
    allocator->Release();
    if (m_subclass->GetSafeHwnd())
        m_subclass->UnsubclassWindow();
    m_dialog = nullptr;
    m_edit = nullptr;
    return m_confirmed == 1 ? IDOK : -1;
}

void CPathDialog::OnBrowseInitialised(HWND dialog)
{
    m_dialog = dialog;
    if (m_caption)
        ::SetWindowTextA(dialog, m_caption);
    // Attached before the edit box exists, so that the edit's notifications arrive in OnCommand
    // from the start.
    m_subclass->SubclassWindow(dialog);
    ::ShowWindow(::GetDlgItem(dialog, kPathDialogStatusId), SW_HIDE);
    // The tree's rectangle is brought from screen to dialog coordinates, since the edit is placed
    // as a child of the dialog.
    HWND tree = ::GetDlgItem(dialog, kPathDialogTreeId);
    RECT rc{};
    if (tree) {
        ::GetWindowRect(tree, &rc);
        ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rc), 2);
    }
    m_edit = ::CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "",
                                  WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, rc.left,
                                  rc.top - kEditAboveTree, rc.right - rc.left,
                                  kEditAboveTree - kEditGapToTree, dialog,
                                  reinterpret_cast<HMENU>(INT_PTR(kPathDialogEditId)), nullptr,
                                  nullptr);
    ::SendMessageA(m_edit, WM_SETFONT, ::SendMessageA(dialog, WM_GETFONT, 0, 0), TRUE);
    // Without an initial folder the current directory is used. The selection is set last, because
    // the selection change it brings writes into the edit box.
    char current[MAX_PATH] = {};
    const char* start = m_initialFolder;
    if (!start) {
        ::GetCurrentDirectoryA(MAX_PATH, current);
        start = current;
    }
    ::SendMessageA(dialog, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(start));
}

void CPathDialog::OnBrowseSelectionChanged(const void* itemList)
{
    char folder[MAX_PATH] = {};
    const BOOL found = itemList && ::SHGetPathFromIDListA(
                                       static_cast<LPCITEMIDLIST>(const_cast<void*>(itemList)),
                                       folder);
    // An item without a file system path empties the status text, m_path and the edit, and OK is
    // disabled.
    if (!found)
        folder[0] = 0;
    ::SendMessageA(m_dialog, BFFM_ENABLEOK, 0, found ? 1 : 0);
    ::SendMessageA(m_dialog, BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<LPARAM>(folder));
    // Fits at any length, as the buffer holds at most 259 characters and the terminator.
    CopyPath(folder);
    ::SetWindowTextA(m_edit, m_path);
}

void CPathDialog::OnEditChanged()
{
    // Also runs when OnBrowseSelectionChanged sets the edit's text, so the state of OK finally
    // follows whether the edit is empty.
    const CString typed = ReadTypedPath();
    CopyPath(typed);
    ::EnableWindow(::GetDlgItem(m_dialog, IDOK), !typed.IsEmpty());
}

bool CPathDialog::OnConfirm()
{
    // The whole typed text is checked: a path too long for the buffer is refused, never cut.
    const CString typed = ReadTypedPath();
    CopyPath(typed);
    if (CheckFolder(typed, 1) != kFolderOk) {
        ::SetFocus(m_edit);
        return false;
    }
    // Set before the caller ends the dialog, as DoModal reads it once the browser has returned.
    m_confirmed = 1;
    return true;
}

CString CPathDialog::ReadTypedPath() const
{
    // One more than the length, for the terminator; an empty edit still gives a buffer of one
    // zero.
    std::vector<char> text(size_t(::GetWindowTextLengthA(m_edit)) + 1, 0);
    ::GetWindowTextA(m_edit, text.data(), int(text.size()));
    return CString(text.data());
}

void CPathDialog::CopyPath(const CString& path)
{
    // 259 characters fit with their terminator; from 260 on m_path keeps what it held before.
    if (path.GetLength() < kPathDialogMaxPath)
        std::strcpy(m_path, path);
}
