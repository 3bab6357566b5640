// The favourites file: what any file gives (all of it, or what came before the damage) is
// appended after the folders already listed, and is written and read back to the same list.
#include "fuzz/FuzzSupport.h"

#include "browser/FavouriteFolders.h"

namespace {

// Reads the same input into an empty list and into one that already holds a folder, then compares
// the two with that first folder skipped. The list read alone is next written, read back and
// written again, to compare both folders and bytes. The parameter from is the number of leading
// entries of a to skip: with 3 in a, 2 in b and from 1, a[1] is compared with b[0].
bool SameFolders(const FavouriteFolders& a, const FavouriteFolders& b, int from = 0)
{
    if (a.Count() - from != b.Count())
        return false;
    for (int i = 0; i < b.Count(); ++i)
        if (a[from + i] != b[i])
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string input = fuzz::ScratchPath("fav-in");
    static const std::string first = fuzz::ScratchPath("fav-1");
    static const std::string second = fuzz::ScratchPath("fav-2");
    fuzz::WriteFile(input, data, size);

    FavouriteFolders listed;
    listed.SetFile(first.c_str());
    listed.Add("C:\\Photos\\", 0, POINT{0, 0});
    FavouriteFolders read;
    read.SetFile(input.c_str());
    fuzz::Require(read.ReadWrite(TRUE), "the file opens");
    // Only the file changes; the folder added above must survive the read.
    listed.SetFile(input.c_str());
    fuzz::Require(listed.ReadWrite(TRUE), "the file opens");
    // The count is tested first so that listed[0] is not reached on an empty list.
    fuzz::Require(listed.Count() >= 1 && listed[0] == "C:\\Photos\\",
                  "folders already listed stay first");
    fuzz::Require(SameFolders(listed, read, 1), "what the file gives is appended");

    read.SetFile(first.c_str());
    fuzz::Require(read.ReadWrite(FALSE), "the list is written");
    FavouriteFolders again;
    again.SetFile(first.c_str());
    fuzz::Require(again.ReadWrite(TRUE), "a written list opens");
    fuzz::Require(SameFolders(again, read), "a written list reads back to the same folders");
    again.SetFile(second.c_str());
    fuzz::Require(again.ReadWrite(FALSE), "the list is written again");
    fuzz::Require(fuzz::ReadFile(first) == fuzz::ReadFile(second),
                  "a written list reads back to the same bytes");
    return 0;
}
