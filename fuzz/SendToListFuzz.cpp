// The send-to list: any file read as "sendto.lib" either is refused and leaves the list as it
// was, or gives a list that is written and read back to the same bytes.
#include "fuzz/FuzzSupport.h"

#include "app/SendToList.h"

namespace {

// Puts the input through a read, write, read and write of the send-to list. list and base start
// with the same two entries, so after a refusal SameList can tell whether list was touched. An
// accepted list is written to one scratch file, read into a fresh object and written to another,
// and the files must match. The scratch paths are made once and their files overwritten on each
// run.
bool SameList(const SendToList& a, const SendToList& b)
{
    if (a.ProgramPaths.GetSize() != b.ProgramPaths.GetSize() ||
        a.MenuLabels.GetSize() != b.MenuLabels.GetSize())
        return false;
    for (INT_PTR i = 0; i < a.ProgramPaths.GetSize(); ++i)
        if (a.ProgramPaths[i] != b.ProgramPaths[i])
            return false;
    for (INT_PTR i = 0; i < a.MenuLabels.GetSize(); ++i)
        if (a.MenuLabels[i] != b.MenuLabels[i])
            return false;
    return true;
}

// The start is not empty, since a refused read that cleared the list would otherwise go unnoticed.
void Fill(SendToList& list)
{
    list.ProgramPaths.Add("C:\\Tools\\viewer.exe");
    list.MenuLabels.Add("Viewer");
    list.ProgramPaths.Add("C:\\Tools\\editor.exe");
    list.MenuLabels.Add("Editor");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string input = fuzz::ScratchPath("sendto-in");
    static const std::string first = fuzz::ScratchPath("sendto-1");
    static const std::string second = fuzz::ScratchPath("sendto-2");
    SendToList list, base;
    Fill(list);
    Fill(base);
    fuzz::WriteFile(input, data, size);
    list.SetFilePath(input.c_str());
    if (!list.LoadOrSave(1)) {
        fuzz::Require(SameList(list, base), "a refused list leaves the entries as they were");
        return 0;
    }
    list.SetFilePath(first.c_str());
    fuzz::Require(list.LoadOrSave(0), "the list is written");
    // Starts empty, so its entries can come only from the file just written.
    SendToList again;
    again.SetFilePath(first.c_str());
    fuzz::Require(again.LoadOrSave(1), "a written list reads back");
    fuzz::Require(SameList(list, again), "a written list reads back to the same entries");
    again.SetFilePath(second.c_str());
    fuzz::Require(again.LoadOrSave(0), "the list is written again");
    fuzz::Require(fuzz::ReadFile(first) == fuzz::ReadFile(second),
                  "a written list reads back to the same bytes");
    return 0;
}
