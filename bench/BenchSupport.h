// Helpers shared by the bench programs.
#pragma once

#include "WinTypes.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace bench {

// An input of exactly `bytes` bytes: the file a bench/<topic>.sh rendered when it is there and
// of that size, else what make(buffer) writes into a zeroed buffer of that size.
template <typename Make>
std::vector<BYTE> ReadOrMake(const char* path, size_t bytes, Make make)
{
    std::vector<BYTE> v(bytes);
    if (FILE* f = std::fopen(path, "rb")) {
        const size_t got = std::fread(v.data(), 1, v.size(), f);
        std::fclose(f);
        if (got == v.size())
            return v;
    }
    make(v);
    return v;
}

// The first `count` numbers of a comma-separated list such as "-2,0,2": each read as atof
// reads it, 0 for those missing.
inline std::vector<double> ParseEvList(const char* list, int count)
{
    std::vector<double> evs;
    const char* rest = list;
    for (int i = 0; i < count; ++i) {
        evs.push_back(std::atof(rest));
        const char* comma = std::strchr(rest, ',');
        rest = comma ? comma + 1 : "";
    }
    return evs;
}

}  // namespace bench
