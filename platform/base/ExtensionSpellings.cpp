// Extensions that name one format: the table and the comparison.
#include "platform/base/ExtensionSpellings.h"

namespace {

// The usual spelling first.
const char* const kSpellings[][3] = {{"jpg", "jpeg", "jpe"}, {"tif", "tiff", nullptr}};

}  // namespace

CString UsualExtension(const CString& extension)
{
    for (const auto& spellings : kSpellings)
        for (const char* spelling : spellings)
            if (spelling && extension.CompareNoCase(spelling) == 0)
                return spellings[0];
    return extension;
}

bool SameFormatExtension(const CString& a, const CString& b)
{
    return UsualExtension(a).CompareNoCase(UsualExtension(b)) == 0;
}
