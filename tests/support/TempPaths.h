// Temporary paths no other test program running at the same time uses: the temporary folder is
// shared by parallel test runs (and, under Wine, by every program of the session).
#pragma once

#include <filesystem>
#include <string>
#include <unistd.h>

namespace testsupport {

// <temporary folder>/zelim-<process id>/<name>; the process's folder is made if missing.
inline std::filesystem::path ProcessTempPath(const std::string& name)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zelim-" + std::to_string(::getpid()));
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir / name;
}

}  // namespace testsupport
