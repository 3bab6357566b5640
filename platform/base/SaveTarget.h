// Whether a writer may put a file at a path through a temporary beside it and a final rename.
#pragma once

#include <filesystem>
#include <system_error>

// True when nothing stands at path, or a regular file does. A device or folder there is refused:
// the rename would put a file in its place. False too when the question cannot be asked (no
// memory for the path).
inline bool IsReplaceableTarget(const char* path) noexcept
{
    try {
        std::error_code error;
        const std::filesystem::file_status status = std::filesystem::status(path, error);
        if (status.type() == std::filesystem::file_type::not_found)
            return true;
        return !error && status.type() == std::filesystem::file_type::regular;
    } catch (...) {
        return false;
    }
}
