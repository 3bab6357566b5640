// The parameter control without its window: the layout pass shared by painting and hit tests,
// the input rules, the font list and the texture file list. The window half supplies the host
// operations (notifications, repaints, editors, dialogs, the folder listing and text measuring).
#pragma once

#include "params/CMultiControlItems.h"

#include <functional>
#include <vector>

class CISImageEx;

// Where the last layout pass placed one shown item.
struct MultiControlRow {
    int y = 0;      // the label line
    int top = 0;    // the top of most kinds (y - 5)
    int width = 0;  // right edge of the item (client right less the margin)
    int pitch = 0;  // vertical advance to the next item
};

// The result of one layout pass besides the items' rectangles.
struct MultiControlLayout {
    std::vector<MultiControlRow> rows;  // one per shown item
    int totalHeight = 0;                // sum of the pitches
    bool hasStrip = false;              // the scroll strip is shown
    RECT strip{};
    RECT thumb{};                       // unshrunk thumb rectangle
    RECT selectionButton{};
    int linkSource = -1;                // held option row naming a link target
    int linkTarget = -1;
};

struct FolderEntry {
    CString name;
    bool directory = false;
};

// Text measuring for wrapped labels: the height of text word-wrapped within width.
using MultiControlMeasure = std::function<int(const CString& text, int width)>;

class CMultiControlModel : public CMultiControlItems {
public:
    static constexpr int kSliderPitch = 40;
    static constexpr int kFileRowHeight = 40;
    static constexpr int kThumbnailWidth = 52;
    static constexpr int kThumbnailHeight = 35;
    static constexpr UINT_PTR kWheelTimer = 1;
    static constexpr int kNotifyChanging = 5;
    static constexpr int kNotifyDone = 8;

    CMultiControlModel() = default;

    // Layout: clamps the scroll offset, places every shown item, records its rectangle and
    // finds the lowest scroll offset, the strip and its thumb.
    const MultiControlLayout& LayOut(const RECT& client, const MultiControlMeasure& measure);
    const MultiControlLayout& Layout() const { return m_layout; }
    // The slider style of a kind-0 item by its extra: 0 plain, 1 compact, 2 hue, 3 blue, 4 shift.
    static int SliderStyle(double extra);
    // The number of buttons and whether a button row is doubled in height.
    static bool IsDoubleButtonRow(const CString& label);
    // The index-th "|"-separated part; beyond the parts, what follows the last "|".
    static CString SplitPart(const CString& label, int index);
    // Everything from the index-th part on (the last button or row takes what is left).
    static CString SplitRest(const CString& label, int index);

    // Input, in client coordinates.
    void LButtonDown(POINT pt);
    void MouseMove(POINT pt);
    void LButtonUp();
    // FALSE when the press is ignored altogether (inactive control).
    bool RButtonDown(POINT pt);
    void WheelStep(int delta, POINT pt);
    void TimerTick(UINT_PTR id);
    // A key press; ch is the key's character (0 when none). TRUE when the key was used. Ctrl and
    // the keys pressed with it start no typing, but Ctrl+A, which opens the active slider's box
    // with its text selected; while typing, Ctrl+Z undoes the typed text, Ctrl+A selects it
    // (the next character replaces it), and another of the program's shortcut keys ends the
    // typing as Enter does and is left unused. Any other key is used up while typing, Tab too:
    // a typed number lasts to Enter, Escape or the next click.
    // A key that types a number character types, whatever shortcut it also is.
    bool KeyDown(UINT vk, char ch);
    // The keyboard focus left the control: a typed number ends as Enter ends it.
    void FocusLost();
    // Ends a typed number as Enter would before something else acts on the control or the
    // project (a wheel notch, a command); the parent hears of it before this returns, when the
    // number changed the value. FALSE when no number was being typed.
    bool FinishTyping();
    // The characters a typed number takes: digits, "." and "-".
    static bool IsTypedChar(char ch);
    // The character a key types into a number: the keypad's digits, "." and "-" as the main
    // row's, any other key its own character ch.
    static char TypedCharOfKey(UINT vk, char ch);
    void EditDone(int item, const char* text);
    void ComboDone(int index);
    void ColorChosen(COLORREF colour);
    // The WM_HSCROLL wParam of a notification.
    WPARAM NotifyWParam(int code) const;
    bool IsItemInteractive(int index) const;
    // The pad rule: sets the point of a pad item from the mouse. FALSE for a pad too narrow.
    bool SetPadPoint(int index, POINT pt, bool ctrl);

    // Files and fonts.
    CString BuildTextureList(const CString& path) override;
    CString GetThumbnailPath(const CString& path) const;
    void BrowseForFile(int mode);
    // The open-file dialog's filter for image files.
    static CString ImageFileFilter();
    bool AddFontFace(const char* faceName, int fontType);
    bool FindFontName(CString& name) const;
    // Sorts the collected faces and puts "Default" first.
    void FinishFontList();
    // Loads the cache or makes the thumbnail (and its cache file); false when no image.
    bool LoadThumbnail(const CString& path, CISImageEx& image) const;

    // State (see the window for what each means).
    COLORREF m_backgroundColor = RGB(132, 137, 150);
    COLORREF m_captionFillColor = RGB(80, 85, 100);
    COLORREF m_captionTextColor = RGB(200, 200, 200);
    CString m_typedText;
    int m_replaceOnKey = 0;
    std::vector<CString> m_fontList;
    int m_pressedItem = -1;
    BYTE m_dragging = 0;
    double m_dragStartValue = 0;
    int m_browseButtonItem = -1;
    int m_spinState = 0;
    int m_scrollOffset = 0;
    int m_overStrip = 0;
    int m_draggingThumb = 0;
    int m_thumbGrab = 0;
    int m_lowestScroll = 0;
    int m_wheelItem = -1;
    int m_wheelTicks = 0;
    // Set while an open editor ends because a command of the program is about to run: its
    // result is reported at once, and only when it changed the item (the command must find the
    // value in place; an unchanged one leaves no extra step in front of Ctrl+Z).
    bool m_endingForCommand = false;

protected:
    // Host operations; the defaults do nothing.
    virtual void HostNotify(int code) { (void)code; }
    virtual void HostRepaintNow() {}
    virtual void HostRepaint() {}
    virtual void HostSetFocus() {}
    virtual void HostCapture() {}
    virtual void HostReleaseCapture() {}
    virtual void HostStartTimer() {}
    virtual void HostKillTimer() {}
    virtual RECT HostClientRect() const { return RECT{}; }
    virtual bool HostWindowEnabled() const { return true; }
    virtual bool HostCtrlDown() const { return false; }
    // Whether the key, with the modifiers held now, is one of the program's shortcuts; ch is the
    // character it types, 0 for none or one that typing takes.
    virtual bool HostIsShortcut(UINT vk, char ch) const { (void)vk, (void)ch; return false; }
    // A notification the parent has handled when this returns.
    virtual void HostNotifyNow(int code) { HostNotify(code); }
    virtual void HostOpenColorPopup(int item, const RECT& area) { (void)item, (void)area; }
    virtual void HostOpenEdit(int item, const RECT& rect, const CString& text, bool numeric,
                              bool multiLine)
    {
        (void)item, (void)rect, (void)text, (void)numeric, (void)multiLine;
    }
    virtual void HostOpenCombo(int item, const RECT& rect, const std::vector<CString>& texts,
                               int value)
    {
        (void)item, (void)rect, (void)texts, (void)value;
    }
    virtual void HostLoadFontList() {}
    // The open-file dialog; TRUE with the chosen full path when the user confirms.
    virtual bool HostChooseFile(int mode, CString& path) { (void)mode, (void)path; return false; }
    virtual std::vector<FolderEntry> HostListFolder(const CString& pattern) const;
    virtual bool HostFileExists(const CString& path) const;
    virtual void HostDeleteFile(const CString& path) const;

    MultiControlLayout m_layout;

private:
    void StartDrag(int index, POINT pt);
    void ClickItem(int index, POINT pt);
    void FileListScrollTo(int index, int y);
    void SetSliderFromDrag(int index, POINT pt);
    bool TypeKey(char ch);
    // Opens the item's value box for typing, its text selected: the next character replaces it.
    void StartTyping(int index);
    bool IsShortcut(UINT vk, char ch) const;
    // Leaves the typing with the typed value kept and the typed item active.
    void EndTyping();
    // The done notification of an editor's or the colour popup's result.
    void ReportEditorResult(bool changed);
    void StripScroll(int y);
};
