// The Windows build converts with the system's ANSI code page.
#include "platform/base/CodePage.h"

#include "platform/base/CException.h"

#include <climits>
#include <vector>

CString Utf16ToCodePage(const WORD* units, size_t count)
{
    if (count == 0)
        return CString();
    // The API takes int lengths; the division leaves room for up to four bytes per unit in the int
    // result.
    if (count > INT_MAX / 4)
        AfxThrowMemoryException();
    std::vector<wchar_t> wide(units, units + count);
    int n = static_cast<int>(count);
    int bytes = WideCharToMultiByte(CP_ACP, 0, wide.data(), n, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0)
        return CString('?', n);
    CString text;
    char* out = text.GetBufferSetLength(bytes);
    WideCharToMultiByte(CP_ACP, 0, wide.data(), n, out, bytes, nullptr, nullptr);
    // The length is passed because the text may hold embedded zeros, and the call above writes no
    // terminator for a counted input.
    text.ReleaseBuffer(bytes);
    return text;
}
