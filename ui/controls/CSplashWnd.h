// The start-up picture: a popup of the bitmap's size over its owner for 1.5 seconds, at most
// one at a time; it deletes itself when its window goes.
#pragma once

#include "platform/fw/CWnd.h"

class CSplashWnd : public CWnd {
public:
    static void EnableSplashScreen(BOOL enable);
    static void ShowSplashScreen(CWnd* parent);
    static CSplashWnd* GetSplash() { return s_splash; }
    // The picture's resource; kept apart so a missing picture can be exercised.
    static UINT s_bitmapId;

protected:
    CSplashWnd() = default;
    ~CSplashWnd() override;
    BOOL CreateSplash(CWnd* parent);
    void PostNcDestroy() override { delete this; }
    int OnCreate(LPCREATESTRUCTA cs);
    void OnPaint();
    void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    static BOOL s_enabled;
    static CSplashWnd* s_splash;
    HBITMAP m_bitmap = nullptr;
    SIZE m_size{0, 0};
};
