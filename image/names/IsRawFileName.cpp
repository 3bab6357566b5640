// The camera-RAW extensions and the test on a path's last extension.
#include "image/names/IsRawFileName.h"

#include <cstring>

namespace {

const char* const kRawExtensions[] = {
    "x3f", "ari", "arw", "bay", "cr2", "crw", "cap", "dcr", "dcs", "dng", "drf", "eip", "erf",
    "fff", "iiq", "k25", "kdc", "mdc", "mef", "mos", "mrw", "nef", "nrw", "obm", "orf", "pef",
    "ptx", "pxn", "r3d", "raf", "raw", "rwl", "rw2", "rwz", "sr2", "srf", "srw"};

}  // namespace

int IsRawFileName(CString path)
{
    // A byte search for '.' is multibyte-safe: no lead or trail byte of the system's double-byte
    // code pages has that value.
    const int dot = path.ReverseFind('.');
    if (dot < 0)
        return 0;
    CString ext = path.Mid(dot + 1);
    // Only A-Z change case: bytes of other characters stay as they are.
    for (int i = 0; i < ext.GetLength(); ++i)
        if (ext[i] >= 'A' && ext[i] <= 'Z')
            ext.SetAt(i, char(ext[i] - 'A' + 'a'));
    for (const char* raw : kRawExtensions)
        if (std::strcmp(ext.GetString(), raw) == 0)
            return 1;
    return 0;
}
