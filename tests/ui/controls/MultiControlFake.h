// A parameter control model with a recording host: notifications, editors, timers, a fake
// folder and a fixed text height, laid out again at every "repaint now".
#pragma once

#include "ui/controls/MultiControlModel.h"

#include <map>
#include <set>
#include <string>
#include <vector>

// Lets the control model run without a window: each host call the model makes is answered from
// plain fields that a test sets, or recorded in fields that it reads afterwards. A test fills the
// items, calls Lay once to give them rectangles, then sends clicks, keys or wheel steps to the
// model, which calls back into the overrides. Both repaint calls lay out again at once, so
// rectangles follow each change that repaints. No real timer runs; a test calls TimerTick itself.
class FakeMultiControl : public CMultiControlModel {
public:
    FakeMultiControl() { SetItemCount(0); }

    RECT client{0, 0, 300, 600};
    int textHeight = 13;
    bool ctrl = false;
    // The program's shortcuts: keys (virtual-key codes) and characters.
    std::set<UINT> shortcutKeys;
    std::set<char> shortcutChars;
    // The notifications handled before the call that made them returned.
    std::vector<int> sentNow;
    bool windowEnabled = true;
    bool timerRunning = false;
    int timerStarts = 0;
    // Each entry holds the code in the low word and the pressed item's value in the high word, or
    // 0 there when no item is pressed. Codes keeps just the low words.
    std::vector<WPARAM> notes;
    struct Editor {
        int item;
        RECT rect;
        std::string text;
        bool numeric;
        bool multiLine;
    };
    std::vector<Editor> edits;
    struct Combo {
        int item;
        RECT rect;
        std::vector<std::string> texts;
        int value;
    };
    std::vector<Combo> combos;
    std::vector<int> popups;
    int fontLoads = 0;
    // Fake folder: "folder\*.*" patterns list these names in this order.
    std::map<std::string, std::vector<FolderEntry>> folders;
    std::set<std::string> existing;
    std::vector<std::string> deleted;
    bool chooseAnswer = false;
    std::string chosenPath;
    std::vector<int> chooseModes;

    // Text that is not empty gets the same height whatever its length or the width offered, so
    // expected positions do not depend on a font.
    void Lay() { LayOut(client, [this](const CString& text, int) { return text.IsEmpty() ? 0 : textHeight; }); }
    std::vector<int> Codes() const
    {
        std::vector<int> codes;
        for (WPARAM w : notes)
            codes.push_back((int)(w & 0xFFFF));
        return codes;
    }
    void Click(int x, int y)
    {
        LButtonDown(POINT{x, y});
    }
    void Release() { LButtonUp(); }

protected:
    void HostNotify(int code) override { notes.push_back(NotifyWParam(code)); }
    void HostRepaintNow() override { Lay(); }
    void HostRepaint() override { Lay(); }
    void HostStartTimer() override
    {
        timerRunning = true;
        // Counted apart from the flag, which cannot show that a running timer was started again.
        ++timerStarts;
    }
    void HostKillTimer() override { timerRunning = false; }
    RECT HostClientRect() const override { return client; }
    bool HostWindowEnabled() const override { return windowEnabled; }
    bool HostCtrlDown() const override { return ctrl; }
    bool HostIsShortcut(UINT vk, char ch) const override
    {
        // A key without a character arrives with 0, which must not be looked up as a shortcut
        // character.
        return shortcutKeys.count(vk) > 0 || (ch && shortcutChars.count(ch) > 0);
    }
    void HostNotifyNow(int code) override
    {
        // Recorded here and, through HostNotify, in notes too. Codes therefore gives all
        // notifications in order, and sentNow just the immediate ones.
        sentNow.push_back(code);
        HostNotify(code);
    }
    void HostOpenColorPopup(int item, const RECT&) override { popups.push_back(item); }
    void HostOpenEdit(int item, const RECT& rect, const CString& text, bool numeric, bool multiLine) override
    {
        edits.push_back(Editor{item, rect, text.GetString(), numeric, multiLine});
    }
    void HostOpenCombo(int item, const RECT& rect, const std::vector<CString>& texts, int value) override
    {
        std::vector<std::string> copy;
        for (const CString& t : texts)
            copy.push_back(t.GetString());
        combos.push_back(Combo{item, rect, copy, value});
    }
    void HostLoadFontList() override
    {
        ++fontLoads;
        // The face is added before the list is finished, the same order the font list test uses.
        AddFontFace("Arial", 4);
        FinishFontList();
    }
    bool HostChooseFile(int mode, CString& path) override
    {
        chooseModes.push_back(mode);
        // The path is filled in even when the answer is a cancel, so a model that ignored the
        // returned value would show up.
        path = chosenPath.c_str();
        return chooseAnswer;
    }
    std::vector<FolderEntry> HostListFolder(const CString& pattern) const override
    {
        // The pattern must match a key exactly, with its "\\*.*" ending; an unlisted folder reads
        // as empty, not as an error.
        auto it = folders.find(pattern.GetString());
        return it == folders.end() ? std::vector<FolderEntry>{} : it->second;
    }
    bool HostFileExists(const CString& path) const override { return existing.count(path.GetString()) > 0; }
    void HostDeleteFile(const CString& path) const override
    {
        // The host call is const but the record must grow. The cast is valid as long as the fake
        // itself is not declared const.
        const_cast<FakeMultiControl*>(this)->deleted.push_back(path.GetString());
    }
};
