// The host's customisation state as the bars and controls reach it: the drag control and the
// drag source. A bar without host has neither.
#pragma once

class CXTPCommandBar;
class CXTPControl;
class CXTPCustomizeDragSource;

CXTPControl* XTPGetDragControl(const CXTPCommandBar* bar);
void XTPSetDragControl(const CXTPCommandBar* bar, CXTPControl* control);
CXTPCustomizeDragSource* XTPGetDragSource(const CXTPCommandBar* bar);

// The host's options of rarely used commands; hasHost FALSE for a bar without host.
struct XTPExpandOptions {
    bool hasHost = false;
    bool alwaysShowFullMenus = true;
    bool showFullAfterDelay = true;
};
XTPExpandOptions XTPGetExpandOptions(const CXTPCommandBar* bar);
bool XTPIsControlHidden(const CXTPCommandBar* bar, CXTPControl* control);
