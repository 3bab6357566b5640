// Row builders of the toolkit's globals whose objects need the system (native: nothing built).
#pragma once

#include "XTPGlobals.h"

void XTPBuildDrawHelpers(XTPGlobals& g, XTPExitList& exits);
void XTPBuildMultiMonitor(XTPGlobals& g, XTPExitList& exits);
void XTPBuildHookManager(XTPGlobals& g, XTPExitList& exits);
void XTPBuildVersionRecord(XTPGlobals& g, XTPExitList& exits);
void XTPBuildResourceManager(XTPGlobals& g, XTPExitList& exits);
void XTPBuildImageManager(XTPGlobals& g, XTPExitList& exits);
void XTBuildShadowsManager(XTPGlobals& g, XTPExitList& exits);
void XTPBuildPaintManagerRef(XTPGlobals& g, XTPExitList& exits);
void XTPBuildMenuSoundPlayer(XTPGlobals& g, XTPExitList& exits);
void XTPBuildPopupShadows(XTPGlobals& g, XTPExitList& exits);
void XTPBuildBarClasses(XTPGlobals& g, XTPExitList& exits);
void XTPBuildControlClasses(XTPGlobals& g, XTPExitList& exits);
void XTPBuildInputStates(XTPGlobals& g, XTPExitList& exits);
void XTPBuildPopupControlClass(XTPGlobals& g, XTPExitList& exits);
