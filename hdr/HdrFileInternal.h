// Helpers shared by the HDR image's file writers.
#pragma once

#include <filesystem>
#include <system_error>

// A failed write leaves no half-written file behind; a device or other special file written
// to (and never created by us) is left alone.
inline void RemovePartialFile(const char* path)
{
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error))
        std::filesystem::remove(path, error);
}
