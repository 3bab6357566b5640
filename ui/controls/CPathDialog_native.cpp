// The native stand-in: folders of the root file system, a drive letter standing for the root;
// no folder browser.
#include "ui/controls/CPathDialog.h"

#include <cctype>
#include <string>
#include <sys/stat.h>

namespace {

// Turns a picker path into one of the root file system: "C:\Data\x" loses its first two characters
// and becomes "/Data/x". Null, an empty text and a bare "C:" give "/".
std::string NativePath(const char* path)
{
    std::string text(path ? path : "");
    if (text.size() >= 2 && std::isalpha((unsigned char)text[0]) && text[1] == ':')
        text.erase(0, 2);
    for (char& c : text)
        if (c == '\\')
            c = '/';
    return text.empty() ? "/" : text;
}

}  // namespace

// Both types must be complete here, because the destructor below deletes them through their
// unique_ptr members.
struct PathDialogBrowse {};
class CPathDialogSub {};

CPathDialog::CPathDialog(const char* caption, const char* /*title*/, const char* initialFolder,
                         HWND parent)
    : m_caption(caption), m_initialFolder(initialFolder), m_owner(parent)
{
}

CPathDialog::~CPathDialog() = default;

INT_PTR CPathDialog::DoModal()
{
    // The same answer as a picker closed without a confirmed folder.
    return -1;
}

void CPathDialog::OnBrowseInitialised(HWND) {}
void CPathDialog::OnBrowseSelectionChanged(const void*) {}
void CPathDialog::OnEditChanged() {}
bool CPathDialog::OnConfirm()
{
    return false;
}
CString CPathDialog::ReadTypedPath() const
{
    return CString(m_path);
}
void CPathDialog::CopyPath(const CString&) {}

namespace PathDialogOs {

bool FolderExists(const char* path)
{
    struct stat info {};
    return stat(NativePath(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool CreateFolder(const char* path)
{
    // The result of mkdir is not looked at, since it also fails for a folder already there;
    // FolderExists decides. Parents are not made.
    mkdir(NativePath(path).c_str(), 0777);
    return FolderExists(path);
}

}  // namespace PathDialogOs
