// Buffered byte input for the Radiance reader, over a stdio file or a block of memory.
#pragma once

#include "WinTypes.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

class RadianceReader {
public:
    explicit RadianceReader(FILE* file) : m_file(file), m_storage(1 << 18) {}
    RadianceReader(const void* data, size_t size)
        : m_data(static_cast<const BYTE*>(data)), m_end(static_cast<const BYTE*>(data) + size)
    {
    }
    RadianceReader(const RadianceReader&) = delete;
    RadianceReader& operator=(const RadianceReader&) = delete;

    // Next byte, or -1 at the end of the data.
    int GetByte()
    {
        if (m_data == m_end && !Refill())
            return -1;
        ++m_consumed;
        return *m_data++;
    }

    // Copies up to count bytes; returns how many arrived.
    size_t Read(void* dest, size_t count)
    {
        BYTE* d = static_cast<BYTE*>(dest);
        size_t done = 0;
        while (done < count) {
            if (m_data == m_end && !Refill())
                break;
            const size_t k = std::min(count - done, static_cast<size_t>(m_end - m_data));
            std::memcpy(d + done, m_data, k);
            m_data += k;
            done += k;
        }
        m_consumed += done;
        return done;
    }

    // One whole line with its line feed (the last line of the data may lack it). False at
    // the end of the data, or when the line runs past maxLength bytes.
    bool ReadLine(std::string& line, size_t maxLength)
    {
        line.clear();
        for (;;) {
            const int c = GetByte();
            if (c < 0)
                return !line.empty();
            if (line.size() >= maxLength)
                return false;
            line.push_back(static_cast<char>(c));
            if (c == '\n')
                return true;
        }
    }

    uint64_t Consumed() const { return m_consumed; }

private:
    bool Refill()
    {
        if (!m_file)
            return false;
        const size_t got = std::fread(m_storage.data(), 1, m_storage.size(), m_file);
        m_data = m_storage.data();
        m_end = m_data + got;
        return got > 0;
    }

    FILE* m_file = nullptr;
    std::vector<BYTE> m_storage;
    const BYTE* m_data = nullptr;
    const BYTE* m_end = nullptr;
    uint64_t m_consumed = 0;
};
