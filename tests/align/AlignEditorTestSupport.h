// A recording stand-in for the document and main frame that the editors report to.
#pragma once

#include "align/IEditorHost.h"

#include <string>
#include <tuple>
#include <vector>

namespace aligntest {

// Keeps what an editor reports in plain fields: pages and pane notes in call order, and two flags
// that the editor writes through pointers. Clearing hasDocument makes both pointers null.
struct RecordingHost : IEditorHost {
    int needRealign = 0;
    int needNewHDR = 0;
    bool hasDocument = true;
    std::vector<std::tuple<int, int, int>> notes;
    std::vector<std::string> pages;

    int* NeedRealign() override { return hasDocument ? &needRealign : nullptr; }
    int* NeedNewHDR() override { return hasDocument ? &needNewHDR : nullptr; }
    void ShowHelpPage(const char* page) override { pages.push_back(page); }
    void NotifyPanes(int pane, int code, int value) override { notes.emplace_back(pane, code, value); }
    int Count(int pane, int code) const
    {
        // The value of a note is ignored, so notes differing in it alone are counted together.
        int n = 0;
        for (const auto& t : notes)
            n += std::get<0>(t) == pane && std::get<1>(t) == code;
        return n;
    }
};

}  // namespace aligntest
