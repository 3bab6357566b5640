// A program for the send tests: writes the command line it was started with into a file beside
// itself (its own path with ".args" appended) and ends.
#include <windows.h>

#include <cstdio>
#include <cstring>

int main()
{
    char self[MAX_PATH + 8] = {};
    const DWORD n = GetModuleFileNameA(nullptr, self, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return 1;
    std::strcat(self, ".args");
    // Written to a temporary first, so the test never reads a half-written line.
    char temp[MAX_PATH + 16];
    std::snprintf(temp, sizeof temp, "%s.tmp", self);
    FILE* f = std::fopen(temp, "wb");
    if (!f)
        return 1;
    const char* line = GetCommandLineA();
    std::fwrite(line, 1, std::strlen(line), f);
    std::fclose(f);
    return MoveFileExA(temp, self, MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
