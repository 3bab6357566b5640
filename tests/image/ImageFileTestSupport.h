// Small images and files made in the image-file tests.
#pragma once

#include "image/CISImageEx.h"

#include <cstdint>
#include <string>
#include <vector>

using FileBytes = std::vector<uint8_t>;

// A fresh folder under the system temporary folder, removed when the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string Path(const std::string& name) const;

private:
    std::string m_dir;
};

// 24-bit image of a few distinct colours (at most 12), so 8-bit writes keep every colour.
void MakeFewColours(CISImageEx& img, UINT width, UINT height);
// 24-bit image of a smooth gradient (JPEG-friendly).
void MakeGradient(CISImageEx& img, UINT width, UINT height);

FileBytes ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const FileBytes& bytes);
bool Exists(const std::string& path);

// Largest absolute difference of two images of equal size and depth; -1 when they differ in
// size or depth.
int MaxDifference(const CISImageEx& a, const CISImageEx& b);
