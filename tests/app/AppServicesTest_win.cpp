// The application's services with the loader and the shell answered by the test, and the owner
// of the program's message boxes.
#include "app/AppServices.h"
#include "app/CZELIMApp.h"
#include "platform/fw/CWinApp.h"
#include "tests/ui/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The fake loader: which libraries load, which export SHGetFolderPathA and what it answers.
struct FakeLoader {
    // The member order matters: the folder test fills a FakeLoader by position, five answers and
    // then the two lists. The answers default to success, so a fresh object stands for a system
    // where both libraries work.
    bool shfolderLoads = true, shfolderExports = true, shfolderSucceeds = true;
    bool shell32Loads = true, shell32Succeeds = true;
    std::vector<std::string> loaded, freed;
};
FakeLoader g_loader;
// The two handles are only compared, never followed, so any values do as long as they differ.
HMODULE const kShfolder = reinterpret_cast<HMODULE>(0x1000);
HMODULE const kShell32 = reinterpret_cast<HMODULE>(0x2000);

HRESULT WINAPI ShfolderPath(HWND, int csidl, HANDLE, DWORD, LPSTR out)
{
    // A request for any other folder number fails, so asking for the wrong folder shows up as a
    // missing path.
    if (!g_loader.shfolderSucceeds || csidl != 0x23)
        return E_FAIL;
    strcpy(out, "C:\\ProgramData");
    return S_OK;
}

// Answers with another path than ShfolderPath, so the returned text tells which library was used.
HRESULT WINAPI Shell32Path(HWND, int csidl, HANDLE, DWORD, LPSTR out)
{
    if (!g_loader.shell32Succeeds || csidl != 0x23)
        return E_FAIL;
    strcpy(out, "D:\\AllUsers");
    return S_OK;
}

HMODULE WINAPI FakeLoad(LPCSTR name)
{
    // The name is noted before the answer is chosen, so failed loads are in the list too; a test
    // that counts successful loads has to filter them out.
    g_loader.loaded.emplace_back(name);
    if (std::string(name) == "SHFOLDER.DLL")
        return g_loader.shfolderLoads ? kShfolder : nullptr;
    return g_loader.shell32Loads ? kShell32 : nullptr;
}

FARPROC WINAPI FakeProc(HMODULE module, LPCSTR name)
{
    if (std::string(name) != "SHGetFolderPathA")
        return nullptr;
    if (module == kShfolder)
        return g_loader.shfolderExports ? reinterpret_cast<FARPROC>(reinterpret_cast<void*>(ShfolderPath)) : nullptr;
    // Any handle but kShfolder is taken for shell32, whose export is always there; it can fail
    // only at loading or through shell32Succeeds.
    return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(Shell32Path));
}

BOOL WINAPI FakeFree(HMODULE module)
{
    g_loader.freed.emplace_back(module == kShfolder ? "SHFOLDER.DLL" : "shell32.dll");
    return TRUE;
}

// ShellExecute reports through its HINSTANCE: above 32 is success, anything else an error code.
// SetUp does not reset this value, so a test sets it before each call.
INT_PTR g_shellAnswer = 42;
std::string g_shellFile;
HINSTANCE WINAPI FakeShell(HWND, LPCSTR verb, LPCSTR file, LPCSTR, LPCSTR, INT)
{
    // Verb and file are joined so that one comparison checks both.
    g_shellFile = std::string(verb) + " " + file;
    return reinterpret_cast<HINSTANCE>(g_shellAnswer);
}

class AppServices : public testing::Test {
protected:
    void SetUp() override
    {
        // A copy of the real hooks is taken before they are replaced, because AppSystem() is
        // shared by the whole program and TearDown has to put them back.
        saved = AppSystem();
        AppSystem() = AppSystemHooks{FakeLoad, FakeProc, FakeFree, FakeShell};
        g_loader = FakeLoader{};
    }
    void TearDown() override { AppSystem() = saved; }
    AppSystemHooks saved{};
};

}  // namespace

TEST_F(AppServices, CommonAppDataFolderFallsBackToShell32)
{
    struct Case {
        const char* name;
        bool shfolderLoads, shfolderExports, shfolderSucceeds, shell32Loads, shell32Succeeds;
        const char* folder;
    } cases[] = {
        {"shfolder answers", true, true, true, true, true, "C:\\ProgramData"},
        {"shfolder missing", false, true, true, true, true, "D:\\AllUsers"},
        {"no export", true, false, true, true, true, "D:\\AllUsers"},
        {"shfolder fails", true, true, false, true, true, "D:\\AllUsers"},
        {"both fail", true, true, false, true, false, ""},
        {"neither loads", false, true, true, false, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new loader for each row also empties both lists, so the counts below belong to this
        // row alone.
        g_loader = FakeLoader{c.shfolderLoads, c.shfolderExports, c.shfolderSucceeds,
                              c.shell32Loads, c.shell32Succeeds, {}, {}};
        // Failure has to come back as an empty string: EXPECT_STREQ tells a null pointer from "".
        EXPECT_STREQ(CZELIMApp::GetCommonAppDataFolder(), c.folder);
        // Every library loaded is freed again.
        size_t loadedOk = 0;
        // Counts the attempts that gave a handle. In the row where neither library loads the
        // attempts are still listed, but the count is 0 and no free is expected.
        for (const std::string& l : g_loader.loaded)
            loadedOk += (l == "SHFOLDER.DLL" ? c.shfolderLoads : c.shell32Loads) ? 1 : 0;
        EXPECT_EQ(g_loader.freed.size(), loadedOk);
    }
}

TEST_F(AppServices, HelpPdfReportsOnlyAMissingAssociation)
{
    const CString expected = "open " + GetProgramFolder() + "\\help.pdf";
    struct Case {
        // 42 is a success. 27 and 31 bring up the message, while 2 and 5, errors as well, are only
        // returned to the caller.
        INT_PTR answer;
        bool message;
    } cases[] = {{42, false}, {27, true}, {31, true}, {2, false}, {5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        MessageSinkRecorder sink;
        g_shellAnswer = c.answer;
        EXPECT_EQ(OpenHelpPdf(nullptr), c.answer);
        EXPECT_EQ(g_shellFile, std::string(expected));
        // Stops the test on a wrong count, since shown[0] is read next and must exist.
        ASSERT_EQ(sink.shown.size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(sink.shown[0].text, "No application!\nThere is no application installed to "
                                          "open PDF file. You need Adobe reader.");
        }
    }
}

TEST(AppResources, HomePageLivesInAMenuOfItsOwn)
{
    HMENU menu = ::LoadMenuA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(248));
    ASSERT_NE(menu, nullptr);
    HMENU help = ::GetSubMenu(menu, 0);
    ASSERT_NE(help, nullptr);
    char text[64] = {};
    ::GetMenuStringA(help, 0, text, sizeof(text), MF_BYPOSITION);
    EXPECT_STREQ(text, "Home Page");
    EXPECT_EQ(::GetMenuItemID(help, 0), 32777u);
    ::DestroyMenu(menu);

    // The main menu does not carry it.
    HMENU main = ::LoadMenuA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(128));
    ASSERT_NE(main, nullptr);
    // A search by command also goes through the submenus, and -1 means that no item has this id.
    EXPECT_EQ(::GetMenuState(main, 32777, MF_BYCOMMAND), UINT(-1));
    ::DestroyMenu(main);
}

TEST(AppMessageBoxes, OwnerIsTheActiveWindowElseTheMainWindowsLastPopup)
{
    CWinApp* app = AfxGetApp();
    ASSERT_NE(app, nullptr);
    CWnd* savedMain = app->m_pMainWnd;
    NotificationRecorder main(300, 200);
    NotificationRecorder popup(100, 100);
    ::SetWindowLongPtrA(popup.m_hWnd, GWLP_HWNDPARENT, (LONG_PTR)main.m_hWnd);
    app->m_pMainWnd = &main;
    ::SetActiveWindow(popup.m_hWnd);
    ASSERT_EQ(::GetActiveWindow(), popup.m_hWnd);
    EXPECT_EQ(MessageBoxOwner(), popup.m_hWnd);
    // The dark box (its template's class) takes that owner.
    HWND owner = nullptr;
    std::string text;
    // The box is modal, so it has to be answered from this callback; its owner is read here
    // because the window is gone once the call returns.
    ScriptedResponder answer([&](HWND box) {
        owner = ::GetWindow(box, GW_OWNER);
        PressButton(box, IDOK);
    });
    EXPECT_EQ(ShowProgramMessageBox("Heading\nBody", MB_OK, 0), IDOK);
    EXPECT_TRUE(answer.done);
    // With every owner up the chain enabled, a modal box belongs to the top of the chain.
    EXPECT_EQ(owner, CWnd::GetSafeOwner(&popup));
    // Without this, two null handles would satisfy the comparison above.
    EXPECT_NE(owner, nullptr);
    // Without an active window of this program, the main window's last active popup.
    ::SetActiveWindow(nullptr);
    // The fallback can be checked only if the system really left this thread without an active
    // window.
    if (::GetActiveWindow() == nullptr) {
        EXPECT_EQ(MessageBoxOwner(), ::GetLastActivePopup(main.m_hWnd));
        app->m_pMainWnd = nullptr;
        EXPECT_EQ(MessageBoxOwner(), nullptr);
    }
    app->m_pMainWnd = savedMain;
}
