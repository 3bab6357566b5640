// Row builders of the toolkit's globals whose objects need the system (native: nothing built).
#pragma once

#include "toolkit/common/XTPGlobals.h"

void XTPBuildDrawHelpers(XTPGlobals& g, XTPExitList& exits);
void XTPBuildMultiMonitor(XTPGlobals& g, XTPExitList& exits);
void XTPBuildHookManager(XTPGlobals& g, XTPExitList& exits);
void XTPBuildVersionRecord(XTPGlobals& g, XTPExitList& exits);
void XTPBuildResourceManager(XTPGlobals& g, XTPExitList& exits);
void XTPBuildImageManager(XTPGlobals& g, XTPExitList& exits);
void XTBuildShadowsManager(XTPGlobals& g, XTPExitList& exits);
