// The document benches' view: it has a size, everything else a window would do is left out.
#pragma once

#include "app/IDocWindows.h"

// Gives a document a window's size and nothing more: the size set at construction comes back from
// GetClientSize, while calls to show, animate or redraw do nothing. Queries get neutral answers,
// such as no open browser and a zoom of 1.
class SizedView : public IDocView {
public:
    explicit SizedView(SIZE size = SIZE{1920, 1080}) : m_size(size) {}
    void ShowNotice(const char*) override {}
    void ClearBrowserChecks() override {}
    void CloseHostedWindows() override {}
    bool IsBrowserOpen() override { return false; }
    void ResetZoom() override {}
    void FitZoom() override {}
    void StartPointerAnimation(int, int, int, int) override {}
    void StartTimer(int, int) override {}
    void ShowAlignEditor() override {}
    void RunOpeningAlignment() override {}
    void ShowGhostEditor() override {}
    void CloseGhostEditor() override {}
    SIZE GetClientSize() override { return m_size; }
    void ShowProgressStrip(bool) override {}
    // Null means no strip, so code run against this view has to test the pointer before using it.
    IProgressStrip* GetProgressStrip() override { return nullptr; }
    void Invalidate() override {}
    void RedrawNow() override {}
    void UpdateScrollBars() override {}
    void UpdateView() override {}
    void GetVisibleImageArea(RECT& area, double& zoom) override
    {
        // Both outputs are filled, so the caller never reads them unset.
        area = RECT{0, 0, 0, 0};
        zoom = 1.0;
    }
    double GetZoom() override { return 1.0; }
    POINT GetScrollOffset() override { return POINT{0, 0}; }
    void SetFocus() override {}

private:
    SIZE m_size;
};
