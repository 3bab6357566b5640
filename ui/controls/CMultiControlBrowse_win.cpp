// The open-file dialog of file choosers and of the file list's "..." button.
#include "ui/controls/CMultiControl.h"

#include "platform/fw/CFileDialog.h"

namespace {

// Runs the modal dialog that picks a program or an image, depending on the mode, and hands back
// the full path.
constexpr int kMcBrowseProgram = 10;

// The image filter: every description after the first is preceded by 23 tabs and two blanks.
CString McImageFilter()
{
    static const char* const kPairs[][2] = {
        {"PNG Files (*.PNG)", "*.PNG"},         {"JPEG Files (*.JPG)", "*.JPG"},
        {"Windows BMP Files (*.BMP)", "*.BMP"}, {"PCX Files (*.PCX)", "*.PCX"},
        {"TGA Files (*.TGA)", "*.TGA"},         {"TIFF Files (*.TIF)", "*.TIF"},
        {"PSD Files (*.PSD)", "*.PSD"},         {"PCD Files (*.PCD)", "*.PCD"},
        {"All files (*.*)", "*.*"},
    };
    const CString lead = CString('\t', 23) + "  ";
    CString filter = "All Supported Image Files|*.BMP;*.JPG;*.PCX;*.PNG;*.TGA;*.TIF;*.PSD;*.PCD|";
    for (const auto& pair : kPairs)
        filter += lead + pair[0] + "|" + pair[1] + "|";
    // Each description and pattern ends with a bar, and one more bar closes the list, as the
    // dialog's filter format demands.
    return filter + "|";
}

}  // namespace

bool CMultiControl::HostChooseFile(int mode, CString& path)
{
    const bool program = mode == kMcBrowseProgram;
    const char* names = program ? "*.exe" : "*.Png;*.Jpg;*.Bmp;*.Pcx;*.Tga;*.Tif;*.Psd;*.Pcd";
    const CString filter = program ? CString("Application|*.exe||") : McImageFilter();
    CFileDialog dialog(TRUE, names, names, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_EXPLORER, filter, this);
    dialog.m_ofn.lpstrTitle = "Load image file";
    // Only the image dialog starts in the texture folder; the program dialog leaves the starting
    // folder to the system.
    if (!program)
        dialog.m_ofn.lpstrInitialDir = m_textureFolder;
    // On cancel the caller's path stays as it was, so the caller must go by the return value.
    if (dialog.DoModal() != IDOK)
        return false;
    path = dialog.GetPathName();
    return !path.IsEmpty();
}
