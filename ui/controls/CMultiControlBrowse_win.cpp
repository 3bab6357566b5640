// The open-file dialog of file choosers and of the file list's "..." button.
#include "ui/controls/CMultiControl.h"

#include "platform/fw/CFileDialog.h"

namespace {

constexpr int kMcBrowseProgram = 10;

}  // namespace

bool CMultiControl::HostChooseFile(int mode, CString& path)
{
    const bool program = mode == kMcBrowseProgram;
    const char* names = program ? "*.exe" : "*.Png;*.Jpg;*.Bmp;*.Pcx;*.Tga;*.Tif;*.Psd;*.Pcd";
    const CString filter = program ? CString("Application|*.exe||") : ImageFileFilter();
    CFileDialog dialog(TRUE, names, names, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_EXPLORER, filter, this);
    dialog.m_ofn.lpstrTitle = "Load image file";
    if (!program)
        dialog.m_ofn.lpstrInitialDir = m_textureFolder;
    if (dialog.DoModal() != IDOK)
        return false;
    path = dialog.GetPathName();
    return !path.IsEmpty();
}
