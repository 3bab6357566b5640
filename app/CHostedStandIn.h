// A plain window standing in for a window the view hosts (file browser, alignment and
// ghost-mask editors) until those are wired in: it covers the view and records the zoom requests
// passed to it.
#pragma once

#include "platform/fw/CWnd.h"

class CHostedStandIn : public CWnd {
public:
    explicit CHostedStandIn(const char* title) : m_title(title) {}
    BOOL CreateOver(CWnd* parent);
    // The editor's own zoom: 0 actual pixels, 1 in, 2 out, 3 fit.
    void Zoom(int kind) { ++zoomRequests[kind]; }
    int zoomRequests[4] = {};

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    DECLARE_MESSAGE_MAP()

private:
    CString m_title;
};
