// The main view fixture.
#include "tests/app/MainViewTestSupport_win.h"

#include "platform/fw/CWinApp.h"
#include "resources/resource.h"

// Opens a document, frame and view from a real template, swaps in the recorder once they stand,
// feeds keys and commands through the frame, and clears the shared state afterwards.
void MainViewFixture::SetUp()
{
    docTemplate = std::make_unique<CSingleDocTemplate>(
        IDR_MAINFRAME, []() -> CDocumentState* { return new CZELIMDoc; },
        RUNTIME_CLASS(CStandInFrame), RUNTIME_CLASS(CZELIMView));
    docTemplate->m_pDocCommands = &docCommands;
    doc = dynamic_cast<CZELIMDoc*>(docTemplate->OpenDocumentFile(nullptr));
    ASSERT_NE(doc, nullptr);
    frame = dynamic_cast<CStandInFrame*>(docTemplate->GetFrame());
    ASSERT_NE(frame, nullptr);
    // The test program's application object must not take this frame as its main window, whose
    // end would post the quit message.
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == frame)
        app->m_pMainWnd = nullptr;
    frame->ShowWindow(SW_SHOW);
    frame->UpdateWindow();
    view = GetZelimView();
    ASSERT_NE(view, nullptr);
    // The recorder goes in last, so its notes hold nothing from opening the document.
    recorder.doc = doc;
    GetDocWindows().frame = &recorder;
}

void MainViewFixture::TearDown()
{
    GetDocWindows().frame = frame;
    BYTE keys[256] = {};
    ::SetKeyboardState(keys);
    // Ends the template while docCommands, declared after it and so destroyed before it, still
    // exists.
    docTemplate.reset();
    GetDocWindows() = DocWindows{};
}

bool MainViewFixture::PressKey(UINT message, WPARAM key, bool control)
{
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    // The high bit marks a key as held; accelerators read Ctrl from this table, not from the
    // message.
    keys[VK_CONTROL] = control ? 0x80 : 0;
    ::SetKeyboardState(keys);
    MSG msg{view->m_hWnd, message, key, 1, 0, {0, 0}};
    const bool taken = frame->PreTranslateMessage(&msg) != FALSE;
    keys[VK_CONTROL] = 0;
    ::SetKeyboardState(keys);
    return taken;
}

// Sent, not posted: the handler has run when this returns, so a test can check its effects at
// once.
void MainViewFixture::SendCommand(UINT id)
{
    frame->SendMessage(WM_COMMAND, id, 0);
}
