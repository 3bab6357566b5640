// Small helpers of the browser tests: temporary folders and images made in the test.
#pragma once

#include "image/CISImageEx.h"

#include <string>

// A fresh folder under the system temporary folder, removed with the object. Path() ends in
// the platform's separator.
class BrowserTempFolder {
public:
    BrowserTempFolder();
    ~BrowserTempFolder();
    BrowserTempFolder(const BrowserTempFolder&) = delete;
    BrowserTempFolder& operator=(const BrowserTempFolder&) = delete;
    const std::string& Path() const { return m_dir; }
    std::string Path(const std::string& name) const { return m_dir + name; }
    void MakeFolder(const std::string& name) const;
    void MakeFile(const std::string& name, const std::string& bytes = "x") const;

private:
    std::string m_dir;
};

// A 24-bit image whose pixel (x, y) is (x * 7 + seed, y * 5, (x + y) * 3), all modulo 256.
void MakePattern(CISImageEx& img, UINT width, UINT height, int seed = 0);
