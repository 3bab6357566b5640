// Shared by the browser's window tests: a folder of generated pictures.
#pragma once

#include "image/CISImageEx.h"
#include "platform/base/CString.h"

#include <string>

// Puts the mouse cursor back where it was when the test moved it, so later tests meet the
// pointer where they expect it.
class CursorKeeper {
public:
    CursorKeeper();
    ~CursorKeeper();
    CursorKeeper(const CursorKeeper&) = delete;
    CursorKeeper& operator=(const CursorKeeper&) = delete;

private:
    long m_x = 0, m_y = 0;
};

// A fresh folder under the temporary folder, removed with the object. Path() has no trailing
// backslash, as the browser keeps folders.
class PictureFolder {
public:
    PictureFolder();
    ~PictureFolder();
    PictureFolder(const PictureFolder&) = delete;
    PictureFolder& operator=(const PictureFolder&) = delete;
    CString Path() const { return m_dir.c_str(); }
    CString Path(const char* name) const { return (m_dir + "\\" + name).c_str(); }
    // A JPEG of a soft scene whose hue follows seed.
    void Jpeg(const char* name, UINT width, UINT height, int seed) const;
    void Folder(const char* name) const;
    void File(const char* name, const char* bytes) const;

private:
    std::string m_dir;
};
