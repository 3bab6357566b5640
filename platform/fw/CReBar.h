// A frame bar over the common controls' rebar: bands that each hold one child bar.
#pragma once

#include "platform/fw/CControlBar.h"

constexpr UINT kIdReBar = 0xE804;

class CReBar : public CControlBar {
    DECLARE_DYNAMIC(CReBar)

public:
    CReBar() = default;
    ~CReBar() override;

    BOOL Create(CWnd* parent, DWORD ctrlStyle = 0x0400 /* RBS_BANDBORDERS */,
                DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                UINT id = kIdReBar);
    // Adds a band holding bar, sized to the bar's window; FALSE when the rebar refused it.
    BOOL AddBar(CWnd* bar, const char* text = nullptr, HBITMAP bitmap = nullptr,
                DWORD bandStyle = 0x80 /* RBBS_GRIPPERALWAYS */);
    int GetBandCount() const;
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;

protected:
    void OnPaint() { Default(); }
    DECLARE_MESSAGE_MAP()
};
