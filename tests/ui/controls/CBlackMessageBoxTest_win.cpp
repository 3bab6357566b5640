// Dark message box: text split, button sets and results of a modal run answered by the test.
#include "tests/ui/WindowTestSupport.h"
#include "tests/ui/controls/MessageBoxSupport.h"
#include "ui/controls/CBlackMessageBox.h"
#include "resources/resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

CString ItemText(HWND dlg, int id)
{
    char text[256] = {};
    ::GetDlgItemTextA(dlg, id, text, sizeof text);
    return text;
}

TEST(CBlackMessageBoxTest, SplitAtFirstLineBreak)
{
    struct Case {
        const char* text;
        const char* heading;
        const char* body;
    } cases[] = {
        {"File is read-only.\nThe existing file is read only and it can't be overwritten.", "File is read-only.",
         "The existing file is read only and it can't be overwritten."},
        {"No break here", "ZELIM", "No break here"},
        {"\nStarts with a break", "ZELIM", "\nStarts with a break"},
        {"A\nB\nC", "A", "B\nC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CString heading, body;
        CBlackMessageBox::SplitText(c.text, "ZELIM", heading, body);
        EXPECT_STREQ(heading, c.heading);
        EXPECT_STREQ(body, c.body);
    }
}

struct RunResult {
    INT_PTR result = -1;
    CString heading, body, left, middle, right;
    bool leftVisible = false, middleVisible = false;
    HICON icon = nullptr;
};

// Runs the box modally; the responder reads it and then answers with answer(dialog).
RunResult RunBox(const char* text, UINT type, std::function<void(HWND)> answer)
{
    NotificationRecorder owner;
    RunResult r;
    ScriptedResponder responder([&](HWND dlg) {
        r.heading = ItemText(dlg, IDC_MESSAGE_HEADING);
        r.body = ItemText(dlg, IDC_MESSAGE_BODY);
        for (HWND c = ::GetTopWindow(dlg); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
            char cls[16] = {};
            ::GetClassNameA(c, cls, sizeof cls);
            if (!_stricmp(cls, "Static") && (::GetWindowLongPtrA(c, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
                r.icon = reinterpret_cast<HICON>(::SendMessageA(c, STM_GETICON, 0, 0));
            if (_stricmp(cls, "Button"))
                continue;
            RECT rc;
            ::GetWindowRect(c, &rc);
            ::ScreenToClient(dlg, reinterpret_cast<POINT*>(&rc));
            CString t = CWnd::FromHandle(c)->GetWindowText();
            CString label;
            label.Format("%s=%d", t.GetString(), ::GetDlgCtrlID(c));
            bool visible = ::IsWindowVisible(c);
            if (rc.left < 40) {
                r.left = label;
                r.leftVisible = visible;
            } else if (rc.left < 200) {
                r.middle = label;
                r.middleVisible = visible;
            } else {
                r.right = label;
            }
        }
        answer(dlg);
    });
    CBlackMessageBox box(&owner, text, "", type, 0);
    r.result = box.DoModal();
    EXPECT_TRUE(responder.done);
    return r;
}

TEST(CBlackMessageBoxTest, YesNoReturnsThePressedButton)
{
    RunResult yes = RunBox("Overwrite?\nThe file exists.", MB_YESNO, [](HWND d) { PressButton(d, IDYES); });
    EXPECT_EQ(yes.result, IDYES);
    EXPECT_STREQ(yes.heading, "Overwrite?");
    EXPECT_STREQ(yes.body, "The file exists.");
    EXPECT_STREQ(yes.right, "&Yes=6");
    EXPECT_STREQ(yes.middle, "&No=7");
    EXPECT_FALSE(yes.leftVisible);
    RunResult no = RunBox("Overwrite?\nThe file exists.", MB_YESNO, [](HWND d) { PressButton(d, IDNO); });
    EXPECT_EQ(no.result, IDNO);
}

TEST(CBlackMessageBoxTest, EscAndEnterWithYesNo)
{
    EXPECT_EQ(RunBox("Q\nB", MB_YESNO, [](HWND d) { ::PostMessageA(d, WM_KEYDOWN, VK_ESCAPE, 0); }).result, IDCANCEL);
    EXPECT_EQ(RunBox("Q\nB", MB_YESNO, [](HWND d) { ::PostMessageA(d, WM_KEYDOWN, VK_RETURN, 0); }).result, IDOK);
}

TEST(CBlackMessageBoxTest, ButtonSetsAndCaptionHeading)
{
    RunResult ync = RunBox("no break", MB_YESNOCANCEL | MB_ICONEXCLAMATION, [](HWND d) { PressButton(d, IDCANCEL); });
    EXPECT_EQ(ync.result, IDCANCEL);
    EXPECT_STREQ(ync.left, "&Cancel=2");
    EXPECT_TRUE(ync.leftVisible);
    EXPECT_STREQ(ync.heading, "ZELIM");
    EXPECT_STREQ(ync.body, "no break");
    // The exclamation sounds, but the picture stays the application's icon.
    EXPECT_NE(ync.icon, nullptr);
    EXPECT_EQ(ync.icon, ::LoadIconA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINFRAME)));
    EXPECT_NE(ync.icon, ::LoadIconA(nullptr, IDI_EXCLAMATION));
    RunResult ok = RunBox("Done\nAll fine.", MB_OK, [](HWND d) { PressButton(d, IDOK); });
    EXPECT_EQ(ok.result, IDOK);
    EXPECT_STREQ(ok.right, "OK=1");
    EXPECT_FALSE(ok.middleVisible);
    RunResult ari = RunBox("x\ny", MB_ABORTRETRYIGNORE, [](HWND d) { PressButton(d, IDRETRY); });
    EXPECT_EQ(ari.result, IDRETRY);
    EXPECT_STREQ(ari.left, "&Retry=4");
    EXPECT_STREQ(ari.middle, "&Abort=3");
    EXPECT_STREQ(ari.right, "&Ignore=5");
}

TEST(CBlackMessageBoxTest, HeadingAndBodyPixelsAndEngineSink)
{
    // The sink shows the box for engine messages; the test answers it.
    CBlackMessageSink sink;
    COLORREF panel = 0, footer = 0;
    ScriptedResponder responder([&](HWND d) {
        auto px = CaptureClient(d);
        panel = px->Pixel(px->width / 2, 36);
        footer = px->Pixel(4, px->height - 20);
        PressButton(d, IDNO);
    });
    EXPECT_EQ(sink.ShowMessage("Save changes?\nThe project was changed.", MB_YESNO), IDNO);
    EXPECT_EQ(panel, RGB(132, 137, 150)) << RgbText(panel);
    EXPECT_EQ(footer, RGB(80, 85, 100)) << RgbText(footer);
}

// What a shown box holds: the body's rectangle, the height its wrapped text needs in the body's
// own font and width, where the buttons sit, and the ink rows of the body's last line.
struct BodyFit {
    CRect box, body;
    int clientHeight = 0, needed = 0, lineHeight = 0, buttonCentre = 0, lastLineInk = 0;
};

BodyFit MeasureBody(HWND dlg)
{
    BodyFit f;
    ::GetWindowRect(dlg, &f.box);
    CRect client;
    ::GetClientRect(dlg, &client);
    f.clientHeight = client.Height();
    HWND body = ::GetDlgItem(dlg, IDC_MESSAGE_BODY);
    ::GetWindowRect(body, &f.body);
    ::MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&f.body), 2);
    char text[2048] = {};
    ::GetWindowTextA(body, text, sizeof text);
    HDC dc = ::GetDC(body);
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageA(body, WM_GETFONT, 0, 0)));
    TEXTMETRICA metrics{};
    ::GetTextMetricsA(dc, &metrics);
    f.lineHeight = metrics.tmHeight;
    RECT rc{0, 0, f.body.Width(), 0};
    ::DrawTextA(dc, text, -1, &rc, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS);
    f.needed = rc.bottom;
    ::SelectObject(dc, old);
    ::ReleaseDC(body, dc);
    RECT ok;
    ::GetWindowRect(::GetDlgItem(dlg, IDOK), &ok);
    ::MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&ok), 2);
    f.buttonCentre = (ok.top + ok.bottom) / 2;
    // Dark text pixels on the panel in the band of the last wrapped line.
    auto px = CaptureClient(dlg);
    const int top = f.body.top + f.needed - f.lineHeight;
    for (int y = std::max<int>(0, top); y < std::min<int>(px->height, top + f.lineHeight); ++y)
        for (int x = f.body.left; x < f.body.right; ++x) {
            const COLORREF c = px->Pixel(x, y);
            f.lastLineInk += GetRValue(c) + GetGValue(c) + GetBValue(c) < 240;
        }
    return f;
}

BodyFit ShowAndMeasure(const char* text)
{
    BodyFit fit;
    RunBox(text, MB_OK, [&](HWND d) {
        fit = MeasureBody(d);
        PressButton(d, IDOK);
    });
    return fit;
}

TEST(CBlackMessageBoxTest, LongBodyGrowsTheBoxDownToItsLastLine)
{
    CString text = "Exposures differ in size\nThe exposures are not all the same size. They are merged "
                   "centred on each other, so their pictures will not line up:";
    for (int i = 0; i < 9; ++i) {
        CString line;
        line.Format("\nexposure_%d.jpg: %d x %d", i, 640 + 16 * i, 480 - 8 * i);
        text += line;
    }
    const BodyFit shortBody = ShowAndMeasure("Overwrite?\nThe file exists.");
    const BodyFit longBody = ShowAndMeasure(text);
    ASSERT_GT(longBody.lineHeight, 0);
    // The panel's frame takes the three rows above the footer band (38 pixels high).
    const int shortPanelEnd = shortBody.clientHeight - 41, longPanelEnd = longBody.clientHeight - 41;
    ASSERT_GT(longBody.body.top + longBody.needed, shortPanelEnd) << "the text should not fit the template";
    for (const BodyFit* f : {&shortBody, &longBody}) {
        SCOPED_TRACE(f == &shortBody ? "short body" : "long body");
        // The text, measured in the body's font at its width, ends inside the static and the panel.
        EXPECT_LE(f->needed, f->body.Height());
        EXPECT_LE(f->body.top + f->needed, f->clientHeight - 41);
        // The buttons stay centred 19 pixels above the bottom edge.
        EXPECT_EQ(f->clientHeight - f->buttonCentre, 19);
    }
    // A body that fits keeps the template's box; a long one grows it by just what the text needs.
    EXPECT_EQ(longBody.body.top, shortBody.body.top);
    EXPECT_EQ(longBody.box.Height() - shortBody.box.Height(),
              longBody.body.top + longBody.needed - shortPanelEnd + 2);
    EXPECT_EQ(longPanelEnd - (longBody.body.top + longBody.needed), 2);
    // The last line is painted whole inside the body.
    EXPECT_GT(longBody.lastLineInk, 10);
}

// The parts of a box that a click does not close.
enum class Part { Heading, Body, Icon };

HWND PartWindow(HWND box, Part part)
{
    if (part == Part::Heading)
        return ::GetDlgItem(box, IDC_MESSAGE_HEADING);
    if (part == Part::Body)
        return ::GetDlgItem(box, IDC_MESSAGE_BODY);
    for (HWND c = ::GetTopWindow(box); c; c = ::GetWindow(c, GW_HWNDNEXT))
        if ((::GetWindowLongPtrA(c, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            return c;
    return nullptr;
}

// The box's shown buttons.
std::vector<HWND> ShownButtons(HWND box)
{
    std::vector<HWND> shown;
    for (HWND c = ::GetTopWindow(box); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        char cls[16] = {};
        ::GetClassNameA(c, cls, sizeof cls);
        if (!_stricmp(cls, "Button") && ::IsWindowVisible(c))
            shown.push_back(c);
    }
    return shown;
}

// A push button painted with the focus face: blue where the others are grey.
bool DrawnFocused(HWND button)
{
    auto px = CaptureClient(button);
    const COLORREF c = px->Pixel(4, px->height / 2);
    return int(GetBValue(c)) - int(GetRValue(c)) > 35;
}

// Which shown button has the focus and is the one painted so: its id, 0 when the focus is on
// none, -1 when the painting disagrees with the focus.
int FocusMark(HWND box)
{
    int marked = 0;
    const HWND focus = ::GetFocus();
    for (HWND b : ShownButtons(box)) {
        if (DrawnFocused(b) != (b == focus))
            return -1;
        if (b == focus)
            marked = ::GetDlgCtrlID(b);
    }
    return marked;
}

std::string IdsText(const std::vector<int>& ids)
{
    std::string text;
    for (int id : ids)
        text += std::to_string(id) + " ";
    return text;
}

struct KeyRun {
    INT_PTR result = -1;
    int markAfterClick = -2;
    std::vector<int> marksAfterTabs;  // the focus mark after each Tab
    bool finished = false;
};

// Shows the box, clicks the part, presses Tab `tabs` times (recording the focus mark after each)
// and then the key; the box's answer.
KeyRun RunKeys(UINT type, Part part, int tabs, WORD key)
{
    NotificationRecorder owner;
    owner.SetWindowPos(nullptr, 200, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    KeyRun run;
    HWND box = nullptr;
    InputSeen seen;
    int ups = 0;
    std::vector<std::function<bool()>> steps = {
        [&] { return (box = ShownMessageBox()) != nullptr; },
        [&] {
            if (::GetForegroundWindow() != box) {
                ::SetForegroundWindow(box);
                return false;
            }
            RECT rc;
            ::GetWindowRect(PartWindow(box, part), &rc);
            SendLeftClick({(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
            return true;
        },
        [&] {
            if (seen.buttonUps == 0)
                return false;
            run.markAfterClick = FocusMark(box);
            ups = seen.keyUps;
            return true;
        },
    };
    for (int i = 0; i < tabs; ++i) {
        steps.push_back([&] {
            SendKey(VK_TAB);
            return true;
        });
        steps.push_back([&] {
            if (seen.keyUps == ups)
                return false;
            ups = seen.keyUps;
            run.marksAfterTabs.push_back(FocusMark(box));
            return true;
        });
    }
    steps.push_back([&] {
        SendKey(key);
        run.finished = true;
        return true;
    });
    steps.push_back([] { return false; });  // the key ends the box
    // A box that stays open is closed, for the failure to show.
    PolledSteps script(std::move(steps), [&] {
        if (HWND open = ShownMessageBox())
            ::PostMessageA(open, WM_COMMAND, IDCANCEL, 0);
    });
    CBlackMessageBox dialog(&owner, "Question heading\nThe body of the question.", "", type, 0);
    run.result = dialog.DoModal();
    EXPECT_FALSE(script.gaveUp) << "stuck at step " << script.next;
    return run;
}

// For every type of box, after a click on a part that does not close it: the focus is on the
// button drawn as the default, Enter answers with it, Esc cancels, and Tab walks the shown
// buttons left to right from the default, the focus mark painted on each.
TEST(CBlackMessageBoxKeys, EnterEscAndTabAfterAClickOnTheText)
{
    struct Row {
        const char* name;
        UINT type;
        std::vector<int> tabOrder;  // from the default button
        int enter;                  // what Enter answers on the default button
    } rows[] = {
        {"OK", MB_OK | MB_ICONASTERISK, {IDOK}, IDOK},
        {"OK/Cancel", MB_OKCANCEL | MB_ICONEXCLAMATION, {IDOK, IDCANCEL}, IDOK},
        // Every Yes/No caller reads anything but Yes as No: Enter keeps answering IDOK.
        {"Yes/No", MB_YESNO | MB_ICONQUESTION, {IDNO, IDYES}, IDOK},
        {"Yes/No/Cancel", MB_YESNOCANCEL | MB_ICONWARNING, {IDCANCEL, IDNO, IDYES}, IDCANCEL},
        {"Retry/Cancel", MB_RETRYCANCEL, {IDRETRY, IDCANCEL}, IDRETRY},
        {"Abort/Retry/Ignore", MB_ABORTRETRYIGNORE, {IDRETRY, IDABORT, IDIGNORE}, IDRETRY},
    };
    const std::pair<Part, const char*> parts[] = {
        {Part::Heading, "heading"}, {Part::Body, "body"}, {Part::Icon, "icon"}};
    for (const Row& row : rows) {
        for (const auto& [part, partName] : parts) {
            SCOPED_TRACE(std::string(row.name) + ", click on the " + partName);
            const int n = int(row.tabOrder.size());
            // Enter after a whole round of Tab, back on the default button.
            KeyRun enter = RunKeys(row.type, part, n, VK_RETURN);
            EXPECT_TRUE(enter.finished);
            EXPECT_EQ(enter.markAfterClick, row.tabOrder[0]);
            std::vector<int> expected;
            for (int i = 1; i <= n; ++i)
                expected.push_back(row.tabOrder[i % n]);
            EXPECT_EQ(IdsText(enter.marksAfterTabs), IdsText(expected));
            EXPECT_EQ(enter.result, row.enter);
            EXPECT_NE(enter.result, IDYES) << "Enter on the default button answered Yes";
            // Esc cancels whatever the buttons.
            KeyRun esc = RunKeys(row.type, part, 0, VK_ESCAPE);
            EXPECT_EQ(esc.markAfterClick, row.tabOrder[0]);
            EXPECT_EQ(esc.result, IDCANCEL);
            // Enter presses the button Tab moved the mark to.
            KeyRun tabbed = RunKeys(row.type, part, 1, VK_RETURN);
            EXPECT_EQ(tabbed.result, row.tabOrder[1 % n]);
        }
    }
}

}  // namespace
