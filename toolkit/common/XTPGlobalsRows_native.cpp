// Natively the rows that need the system build nothing.
#include "toolkit/common/XTPGlobalsInternal.h"

void XTPBuildDrawHelpers(XTPGlobals&, XTPExitList&) {}
void XTPBuildMultiMonitor(XTPGlobals&, XTPExitList&) {}
void XTPBuildHookManager(XTPGlobals&, XTPExitList&) {}
void XTPBuildVersionRecord(XTPGlobals&, XTPExitList&) {}
void XTPBuildResourceManager(XTPGlobals&, XTPExitList&) {}
void XTPBuildImageManager(XTPGlobals&, XTPExitList&) {}
void XTBuildShadowsManager(XTPGlobals&, XTPExitList&) {}
