// The keyboard of every dialog the program shows, after a click on each of its controls: the
// focus stays on a control of the dialog, Enter does what the default button does, Escape
// cancels and Tab moves the focus on. The real dialog classes, driven through the framework's
// own message step, as their modal loop drives them.
#include "tests/app/OutputFakes.h"

#include "align/windows/CAntiGhostDlg.h"
#include "app/CAboutDlg.h"
#include "app/CBatchOptionsDlg.h"
#include "app/CSaveFinalDlg.h"
#include "app/CSendToManagerDlg.h"
#include "app/SendToList.h"
#include "platform/fw/MessagePump.h"
#include "resources/resource.h"
#include "tests/ui/WindowTestSupport.h"
#include "ui/controls/CBlackButton.h"
#include "ui/controls/CSimpleNameDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct DialogRow {
    const char* name;
    UINT templateId;
    std::function<std::unique_ptr<CDialog>()> make;
    int defaultId;  // the template's default push button
    // Controls whose click closes the dialog or opens another window.
    std::vector<int> leftOut;
};

// The commands a dialog received, sent or posted.
std::vector<std::pair<HWND, int>> g_commands;
HHOOK g_sentHook = nullptr, g_postedHook = nullptr;

LRESULT CALLBACK RecordSent(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* m = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && m->message == WM_COMMAND && HIWORD(m->wParam) == BN_CLICKED)
        g_commands.emplace_back(m->hwnd, LOWORD(m->wParam));
    return ::CallNextHookEx(g_sentHook, code, wParam, lParam);
}

LRESULT CALLBACK RecordPosted(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* m = reinterpret_cast<const MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && m->message == WM_COMMAND &&
        HIWORD(m->wParam) == BN_CLICKED)
        g_commands.emplace_back(m->hwnd, LOWORD(m->wParam));
    return ::CallNextHookEx(g_postedHook, code, wParam, lParam);
}

// The framework's message step over what waits, as the modal loop runs it.
bool PumpFramework(const std::function<bool()>& done, int timeoutMs = 1500)
{
    const DWORD start = ::GetTickCount();
    for (;;) {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                ::PostQuitMessage(int(msg.wParam));
                return done();
            }
            FwDispatchStep(&msg);
        }
        if (done() || int(::GetTickCount() - start) > timeoutMs)
            return done();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

std::string ClassName(HWND hwnd)
{
    char name[64] = {};
    ::GetClassNameA(hwnd, name, sizeof name);
    return name;
}

// The controls a user can click: buttons but group boxes, edits, lists, combos and sliders.
std::vector<int> ClickableControls(HWND dialog, const std::vector<int>& leftOut)
{
    std::vector<int> ids;
    for (HWND c = ::GetWindow(dialog, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        const std::string cls = ClassName(c);
        const int id = ::GetDlgCtrlID(c);
        const DWORD style = DWORD(::GetWindowLongPtrA(c, GWL_STYLE));
        const bool groupBox = !_stricmp(cls.c_str(), "Button") && (style & 0xF) == BS_GROUPBOX;
        const bool kind = !_stricmp(cls.c_str(), "Button") || !_stricmp(cls.c_str(), "Edit") ||
                          !_stricmp(cls.c_str(), "ListBox") || !_stricmp(cls.c_str(), "ComboBox") ||
                          !_stricmp(cls.c_str(), "msctls_trackbar32");
        if (!kind || groupBox || !::IsWindowVisible(c) || !::IsWindowEnabled(c))
            continue;
        if (std::find(leftOut.begin(), leftOut.end(), id) == leftOut.end())
            ids.push_back(id);
    }
    return ids;
}

CBlackButton* DarkButton(HWND hwnd)
{
    return dynamic_cast<CBlackButton*>(CWnd::FromHandlePermanent(hwnd));
}

void ClickControl(HWND control)
{
    RECT rc;
    ::GetClientRect(control, &rc);
    // A check box or radio is clicked on its box, the rest in the middle.
    const CBlackButton* button = DarkButton(control);
    const bool box = button && (button->m_checkStyle || button->m_radioStyle);
    const LPARAM where = MAKELPARAM(box ? 6 : rc.right / 2, rc.bottom / 2);
    ::SendMessageA(control, WM_MOUSEMOVE, 0, where);
    ::SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, where);
    ::SendMessageA(control, WM_LBUTTONUP, 0, where);
}

void Key(WORD vk)
{
    const HWND focus = ::GetFocus();
    const LPARAM scan = LPARAM(::MapVirtualKeyA(vk, 0)) << 16;
    ::PostMessageA(focus, WM_KEYDOWN, vk, 1 | scan);
    ::PostMessageA(focus, WM_KEYUP, vk, 1 | scan | (3u << 30));
}

class DialogKeys : public testing::Test {
protected:
    void SetUp() override
    {
        m_saved = GetOutputServices();
        GetOutputServices().profile = &profile;
        GetOutputServices().programFolder = "Z:\\nonexistent-zelim-folder";
        g_sentHook = ::SetWindowsHookExA(WH_CALLWNDPROC, RecordSent, nullptr, ::GetCurrentThreadId());
        g_postedHook = ::SetWindowsHookExA(WH_GETMESSAGE, RecordPosted, nullptr, ::GetCurrentThreadId());
        sendTo.ProgramPaths.Add("C:\\viewer.exe");
        sendTo.MenuLabels.Add("Viewer");
    }
    void TearDown() override
    {
        ::UnhookWindowsHookEx(g_sentHook);
        ::UnhookWindowsHookEx(g_postedHook);
        GetOutputServices() = m_saved;
    }

    std::vector<DialogRow> Rows()
    {
        return {
            {"save options", IDD_SAVE_FINAL, [] { return std::make_unique<CSaveFinalDlg>(); }, IDOK,
             {IDOK, IDCANCEL}},
            {"batch options", IDD_BATCH_OPTIONS,
             [] { return std::make_unique<CBatchOptionsDlg>(); }, IDOK, {IDOK, IDCANCEL, 1163}},
            {"send-to manager", kSendToManagerTemplate,
             [this] { return std::make_unique<CSendToManagerDlg>(sendTo); }, IDOK,
             {IDOK, kSendToBrowseButton}},
            {"preset name", IDD_SIMPLE_NAME, [] { return std::make_unique<CSimpleNameDlg>(); },
             IDOK, {IDOK, IDCANCEL}},
            {"about", IDD_ABOUTBOX, [] { return std::make_unique<CAboutDlg>(); }, IDOK, {IDOK}},
            {"identify ghosts", IDD_GHOST_FIND,
             [] { return std::make_unique<CAntiGhostFindDlg>(); }, IDOK, {IDOK, IDCANCEL}},
        };
    }

    // The dialog opened in front over its owner, then the control (0: none) clicked.
    std::unique_ptr<CDialog> Open(const DialogRow& row, int clicked)
    {
        std::unique_ptr<CDialog> dialog = row.make();
        if (!dialog->Create(row.templateId, &owner))
            return nullptr;
        ::ShowWindow(dialog->m_hWnd, SW_SHOW);
        ::SetForegroundWindow(dialog->m_hWnd);
        ::SetActiveWindow(dialog->m_hWnd);
        PumpFramework([&] { return ::GetActiveWindow() == dialog->m_hWnd; });
        if (clicked) {
            const HWND control = ::GetDlgItem(dialog->m_hWnd, clicked);
            ClickControl(control);
            // A drop-down list opens on the first click and closes on the second.
            if (!_stricmp(ClassName(control).c_str(), "ComboBox"))
                ClickControl(control);
        }
        PumpFramework([] { return false; }, 50);
        return dialog;
    }

    // What is wrong with the focus: empty when a control of the dialog has it.
    static std::string FocusFault(HWND dialog)
    {
        const HWND focus = ::GetFocus();
        if (!focus)
            return "no window has the focus";
        if (!::IsChild(dialog, focus))
            return "the focus is outside the dialog (" + ClassName(focus) + ")";
        if (!::IsWindowEnabled(focus) || !::IsWindowVisible(focus))
            return "the focus is on a disabled or hidden control " +
                   std::to_string(::GetDlgCtrlID(focus));
        return {};
    }

    FakeOutputProfile profile;
    MessageSinkRecorder messages;
    NotificationRecorder owner{200, 100};
    SendToList sendTo;

private:
    OutputServices m_saved;
};

}  // namespace

TEST_F(DialogKeys, AfterAClickOnAnyControlEnterEscapeAndTabWork)
{
    std::vector<std::string> failures;
    for (const DialogRow& row : Rows()) {
        std::vector<int> controls{0};
        {
            std::unique_ptr<CDialog> probe = Open(row, 0);
            ASSERT_TRUE(probe) << row.name;
            for (int id : ClickableControls(probe->m_hWnd, row.leftOut))
                controls.push_back(id);
            probe->DestroyWindow();
        }
        for (int clicked : controls) {
            const std::string where = std::string(row.name) + ", " +
                                      (clicked ? "after a click on " + std::to_string(clicked)
                                               : std::string("as opened"));
            for (WORD key : {VK_RETURN, VK_ESCAPE, VK_TAB}) {
                std::unique_ptr<CDialog> dialog = Open(row, clicked);
                ASSERT_TRUE(dialog) << where;
                const HWND d = dialog->m_hWnd;
                const std::string fault = FocusFault(d);
                if (!fault.empty()) {
                    failures.push_back(where + ": " + fault);
                    dialog->DestroyWindow();
                    break;
                }
                const HWND before = ::GetFocus();
                // Enter: the dialog's default button, also when a push button that stays
                // has the focus after its click.
                const int expected = key == VK_ESCAPE ? IDCANCEL : row.defaultId;
                g_commands.clear();
                Key(key);
                if (key == VK_TAB) {
                    PumpFramework([&] { return ::GetFocus() != before; });
                    const std::string after = FocusFault(d);
                    // With one control to visit, Tab comes back to it.
                    if ((::GetFocus() == before) != (TabStops(d) < 2))
                        failures.push_back(where + ": Tab left the focus where it was");
                    else if (!after.empty())
                        failures.push_back(where + ": after Tab " + after);
                } else {
                    auto pressed = [&] {
                        for (const auto& [hwnd, id] : g_commands)
                            if (hwnd == d && id == expected)
                                return true;
                        return false;
                    };
                    if (!PumpFramework(pressed))
                        failures.push_back(where + ": " +
                                           (key == VK_RETURN ? "Enter" : "Escape") +
                                           " did not press " + std::to_string(expected));
                }
                if (::IsWindow(d))
                    dialog->DestroyWindow();
                PumpFramework([] { return false; }, 20);
            }
        }
    }
    EXPECT_EQ(failures, std::vector<std::string>{});
}
