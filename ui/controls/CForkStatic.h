// A smooth connector from one of several branches on the left to one point on the right, with a
// dot at each end, drawn at twice the size and shrunk for smooth edges.
#pragma once

#include "platform/fw/CWnd.h"

class CForkStatic : public CWnd {
public:
    void SetSelectedBranch(int index);
    // The connector's two ends on the doubled surface of a w x h window (for the painting).
    static void Ends(int w, int h, int branches, int selected, POINT& start, POINT& end);

    int m_branchCount = 3;
    int m_curvePoints = 100;
    BOOL m_fillDots = 1;
    int m_selectedBranch = 0;

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    DECLARE_MESSAGE_MAP()
};
