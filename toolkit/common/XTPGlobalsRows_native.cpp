// Natively the rows that need the system build nothing.
#include "XTPGlobalsInternal.h"

void XTPBuildDrawHelpers(XTPGlobals&, XTPExitList&) {}
void XTPBuildMultiMonitor(XTPGlobals&, XTPExitList&) {}
void XTPBuildHookManager(XTPGlobals&, XTPExitList&) {}
void XTPBuildVersionRecord(XTPGlobals&, XTPExitList&) {}
void XTPBuildResourceManager(XTPGlobals&, XTPExitList&) {}
void XTPBuildImageManager(XTPGlobals&, XTPExitList&) {}
void XTBuildShadowsManager(XTPGlobals&, XTPExitList&) {}
void XTPBuildPaintManagerRef(XTPGlobals&, XTPExitList&) {}
void XTPBuildMenuSoundPlayer(XTPGlobals&, XTPExitList&) {}
void XTPBuildPopupShadows(XTPGlobals&, XTPExitList&) {}
void XTPBuildBarClasses(XTPGlobals&, XTPExitList&) {}
void XTPBuildControlClasses(XTPGlobals&, XTPExitList&) {}
void XTPBuildInputStates(XTPGlobals&, XTPExitList&) {}
void XTPBuildPopupControlClass(XTPGlobals&, XTPExitList&) {}
