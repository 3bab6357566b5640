// Owners of modal windows: which window a modal dialog belongs to, what it disables while it runs
// and what its end gives back, also when one modal window opens over another.
#include "platform/fw/CDialog.h"
#include "platform/fw/CPropertySheet.h"
#include "platform/fw/CWinApp.h"
#include "tests/ui/WindowTestSupport.h"
#include "tests/ui/controls/TestDialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// True when a stands above b among the top-level windows.
bool Above(HWND a, HWND b)
{
    for (HWND w = ::GetWindow(b, GW_HWNDPREV); w; w = ::GetWindow(w, GW_HWNDPREV))
        if (w == a)
            return true;
    return false;
}

// A shown main window, active, as the program's is when the user starts a command.
class ModalOwners : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(AfxGetApp(), nullptr);
        ::SetActiveWindow(main.m_hWnd);
        ASSERT_EQ(::GetActiveWindow(), main.m_hWnd);
    }
    NotificationRecorder main{500, 400};
    ScopedMainWindow mainWindow{&main};
};

// An options dialog whose Start button reports an error in a box over it: the box is the
// dialog's, shuts out the dialog alone, and its end leaves the dialog in front with the main
// window still shut out until the dialog ends.
TEST_F(ModalOwners, ABoxOverAModalDialogBelongsToTheDialogAndKeepsTheMainWindowDisabled)
{
    CDialog options(IDD_TEST_DARK, nullptr);
    CDialog box(IDD_TEST_DARK, &options);
    HWND boxOwner = nullptr, optionsWindow = nullptr;
    bool optionsEnabledUnderBox = true, mainEnabledUnderBox = true;
    bool mainEnabledAfterBox = true, optionsEnabledAfterBox = false, optionsActiveAfterBox = false;
    bool optionsAboveMainAfterBox = false;
    INT_PTR boxResult = 0;
    TimerScript script(30, {
        [&] {
            optionsWindow = options.m_hWnd;
            boxResult = box.DoModal();  // returns after the next step
        },
        [&] {
            boxOwner = ::GetWindow(box.m_hWnd, GW_OWNER);
            optionsEnabledUnderBox = options.IsWindowEnabled();
            mainEnabledUnderBox = main.IsWindowEnabled();
            box.EndDialog(IDOK);
        },
        [&] {
            mainEnabledAfterBox = main.IsWindowEnabled();
            optionsEnabledAfterBox = options.IsWindowEnabled();
            optionsActiveAfterBox = ::GetActiveWindow() == options.m_hWnd;
            optionsAboveMainAfterBox = Above(options.m_hWnd, main.m_hWnd);
            options.EndDialog(IDCANCEL);
        },
    });
    EXPECT_EQ(options.DoModal(), IDCANCEL);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(boxResult, IDOK);
    EXPECT_EQ(boxOwner, optionsWindow) << "main window: " << main.m_hWnd;
    EXPECT_FALSE(optionsEnabledUnderBox);
    EXPECT_FALSE(mainEnabledUnderBox);
    EXPECT_FALSE(mainEnabledAfterBox) << "the box's end gave the main window back under the dialog";
    EXPECT_TRUE(optionsEnabledAfterBox);
    EXPECT_TRUE(optionsActiveAfterBox);
    EXPECT_TRUE(optionsAboveMainAfterBox);
    EXPECT_TRUE(main.IsWindowEnabled());  // the dialog's own end gives it back
}

// A modal window of either kind, run and ended through the same calls.
struct ModalKind {
    const char* name;
    // Runs the window modally over parent; during its run `during` gets the window and the
    // call that ends it.
    std::function<INT_PTR(CWnd* parent, std::function<void(HWND, std::function<void()>)> during)> run;
};

const ModalKind kModalKinds[] = {
    {"dialog",
     [](CWnd* parent, auto during) {
         CDialog dlg(IDD_TEST_DARK, parent);
         TimerScript script(30, {[&] { during(dlg.m_hWnd, [&] { dlg.EndDialog(IDOK); }); }});
         return dlg.DoModal();
     }},
    {"property sheet",
     [](CWnd* parent, auto during) {
         CPropertyPage page(IDD_TEST_PANE);
         CPropertySheet sheet(0, parent);
         sheet.AddPage(&page);
         TimerScript script(30, {[&] { during(sheet.m_hWnd, [&] { sheet.EndDialog(IDOK); }); }});
         return sheet.DoModal();
     }},
};

// A run holds the main window disabled (as a progress box does); a modal window that opens and
// ends meanwhile must not enable it under the run. Over an enabled main window it disables it,
// and its end gives it back active, as the dialog manager does.
TEST_F(ModalOwners, TheEndOfAModalWindowEnablesOnlyTheOwnerItsRunDisabled)
{
    for (const ModalKind& kind : kModalKinds) {
        for (CWnd* parent : {static_cast<CWnd*>(&main), static_cast<CWnd*>(nullptr)}) {
            SCOPED_TRACE(std::string(kind.name) + (parent ? ", the main window as parent" : ", no parent"));
            ::SetActiveWindow(main.m_hWnd);
            main.EnableWindow(FALSE);
            HWND owner = nullptr;
            EXPECT_EQ(kind.run(parent, [&](HWND window, std::function<void()> end) {
                          owner = ::GetWindow(window, GW_OWNER);
                          end();
                      }),
                      IDOK);
            EXPECT_EQ(owner, main.m_hWnd);
            EXPECT_FALSE(main.IsWindowEnabled()) << "enabled under the run";
            main.EnableWindow(TRUE);

            bool enabledUnder = true, activeUnder = false, ownerActiveAtEnd = false;
            EXPECT_EQ(kind.run(parent, [&](HWND window, std::function<void()> end) {
                          enabledUnder = main.IsWindowEnabled();
                          activeUnder = ::GetActiveWindow() == window;
                          end();
                          ownerActiveAtEnd = ::GetActiveWindow() == main.m_hWnd;
                      }),
                      IDOK);
            EXPECT_FALSE(enabledUnder);
            EXPECT_TRUE(activeUnder);
            EXPECT_TRUE(ownerActiveAtEnd) << "the end left no window of the program active";
            EXPECT_TRUE(main.IsWindowEnabled());
            EXPECT_EQ(::GetActiveWindow(), main.m_hWnd);
        }
    }
}

// The owner a modal window gets: the window in front, which is the top of the owner chain only
// while every owner up there is enabled; without an active window the main window when it shows.
TEST_F(ModalOwners, SafeOwnerIsTheEnabledTopOfTheChainOrTheShownMainWindow)
{
    NotificationRecorder popup(100, 100);
    ::SetWindowLongPtrA(popup.m_hWnd, GWLP_HWNDPARENT, (LONG_PTR)main.m_hWnd);
    CWnd child;
    ASSERT_TRUE(child.CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &popup, 1));
    NotificationRecorder hidden(100, 100, false);

    EXPECT_EQ(CWnd::GetSafeOwner(&child), main.m_hWnd);
    EXPECT_EQ(CWnd::GetSafeOwner(&popup), main.m_hWnd);
    EXPECT_EQ(CWnd::GetSafeOwner(&main), main.m_hWnd);
    main.EnableWindow(FALSE);  // the popup runs modally over it
    EXPECT_EQ(CWnd::GetSafeOwner(&child), popup.m_hWnd);
    EXPECT_EQ(CWnd::GetSafeOwner(&popup), popup.m_hWnd);
    main.EnableWindow(TRUE);

    // No active window: the shown main window; a hidden one or none is no owner.
    ::SetActiveWindow(nullptr);
    ASSERT_EQ(::GetActiveWindow(), nullptr);
    EXPECT_EQ(CWnd::GetSafeOwner(nullptr), main.m_hWnd);
    {
        ScopedMainWindow hiddenMain(&hidden);
        EXPECT_EQ(CWnd::GetSafeOwner(nullptr), nullptr);
    }
    {
        ScopedMainWindow noMain(nullptr);
        EXPECT_EQ(CWnd::GetSafeOwner(nullptr), nullptr);
    }
    child.DestroyWindow();
}

}  // namespace
