// Modeless progress dialog over template 103 that disables its owner while it is open (and with
// it the owner's floating frames).
#pragma once

#include "ui/controls/CBlackDlg.h"
#include "ui/controls/CMacProgressCtrl.h"
#include "platform/base/IProgressSink.h"

class CProgressDlg : public CBlackDlg, public IProgressSink {
public:
    // How long after boxes drew themselves they count as not yet seen by the user: nobody answers
    // a box quicker, so what the user did then was begun for the window behind.
    static constexpr DWORD kUnseenMs = 250;
    // A box that comes this soon after another went takes its place: no break the user sees.
    static constexpr DWORD kReplacesWithinMs = 250;
    explicit CProgressDlg(const char* caption, CWnd* parent = nullptr);
    ~CProgressDlg() override;

    BOOL Create(CWnd* parent = nullptr);
    void SetRange(int lower, int upper) override;
    int SetPos(int position) override;
    void SetStatus(const char* text) override;
    void SetFileName(const char* text) override;
    BOOL CheckCancelButton() override;
    BOOL DestroyWindow() override;

    // Whether a progress box was on the screen, drawn at least unseenMs before the time (of a key,
    // a click, a message posted): what the user or another program did then was meant for the
    // box, not for the window behind it. The boxes that last went count until others come. A
    // program sees a box at once; the user only after kUnseenMs.
    static bool WasOnScreenAt(DWORD time, DWORD unseenMs = kUnseenMs);
    // Whether a progress box is in sight, drawn or not.
    static bool IsAnyInSight();

    // The text shown for a position: 150 in 0..100 shows "50%", an empty range "0%".
    static CString PercentText(int position, int lower, int upper);

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override { m_cancel = 1; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    // Dispatches what is waiting, never waits; a WM_QUIT is put back and ends the pumping.
    void PumpMessages();
    void UpdatePercent(int position);
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Alt+F4 pressed before the box was drawn, which reaches the box only because it took the
    // keys since: the close of the window the keys were meant for, held for the end of the work.
    // Pressed at a box on the screen: the box's Cancel. True when taken.
    bool HoldCloseMadeBeforeTheBox(const MSG& msg);
    // Counts the box among those in sight once it shows, and no more once it goes.
    void ComeIntoSight();
    void GoOutOfSight();
    // The box has drawn itself: the boxes in sight are on the screen from now.
    void SeeDrawn();
    // The owner that Create disabled is let in again.
    void EnableWhatCreateDisabled();

    CString m_caption;
    int m_lower = 0;
    int m_upper = 100;
    int m_step = 10;
    BOOL m_cancel = 0;
    HWND m_owner = nullptr;
    BOOL m_ownerDisabled = 0;
    bool m_inSight = false;
    CMacProgressCtrl m_bar;
};

// Opens a CProgressDlg for engine runs.
class CProgressDlgFactory : public IProgressDialogFactory {
public:
    std::unique_ptr<IProgressSink> Open(const char* caption, HWND parent) override;
};
