// The rows of the toolkit's globals that need the system, and their accessors.
#include "XTPGlobalsInternal.h"

#include "CXTAuxData.h"
#include "CXTPDrawHelpers.h"
#include "CXTPHookManager.h"
#include "CXTPImageManager.h"
#include "CXTPResourceManager.h"
#include "CXTShadowsManager.h"
#include "toolkit/commandbars/CXTPKeyboardManager.h"
#include "toolkit/commandbars/CXTPMenuBar.h"
#include "toolkit/commandbars/CXTPMenuSoundPlayer.h"
#include "toolkit/commandbars/CXTPMouseManager.h"
#include "toolkit/commandbars/CXTPPopupBar.h"
#include "toolkit/commandbars/CXTPShadowsManager.h"
#include "toolkit/commandbars/CXTPToolBar.h"
#include "toolkit/commandbars/controls/CXTPControlButton.h"
#include "toolkit/commandbars/controls/CXTPControlComboBox.h"
#include "toolkit/commandbars/controls/CXTPControlCustom.h"
#include "toolkit/commandbars/controls/CXTPControlEdit.h"
#include "toolkit/commandbars/controls/CXTPControlLabel.h"
#include "toolkit/commandbars/controls/CXTPControlOleItems.h"
#include "toolkit/commandbars/controls/CXTPControlPopup.h"
#include "toolkit/commandbars/controls/CXTPControlRecentFileList.h"
#include "toolkit/commandbars/controls/CXTPControlSelector.h"
#include "toolkit/commandbars/controls/CXTPControlToolbars.h"
#include "toolkit/commandbars/controls/CXTPControlWindowList.h"
#include "toolkit/commandbars/controls/CXTPControlWorkspaceActions.h"
#include "toolkit/commandbars/paint/CXTPPaintManager.h"

void XTPBuildDrawHelpers(XTPGlobals& g, XTPExitList& exits)
{
    auto* helpers = new CXTPDrawHelpers;
    g.drawHelpers = helpers;
    exits.Built("drawing helpers");
    exits.Register("drawing helpers", [helpers] { delete helpers; });
}

void XTPBuildMultiMonitor(XTPGlobals& g, XTPExitList& exits)
{
    // Resolved on first use; nothing to release.
    static XTPMultiMonitorApi table;
    table.resolved = FALSE;
    g.multiMonitor = &table;
    exits.Built("multi-monitor table");
}

void XTPBuildPaintManagerRef(XTPGlobals& g, XTPExitList& exits)
{
    // The cell outlives its exit routine: later exits may still ask for the instance.
    auto* cell = new CXTPPaintManager*(nullptr);
    g.paintManager = cell;
    exits.Built("paint manager");
    exits.Register("paint manager", [cell] {
        CXTPPaintManager* manager = *cell;
        *cell = nullptr;
        if (manager)
            manager->InternalRelease();
    });
}

// Classes found by name when archives and the property exchange read them; the combo-box
// classes join the list when they exist.
void XTPBuildBarClasses(XTPGlobals&, XTPExitList& exits)
{
    AfxClassInit(RUNTIME_CLASS(CXTPPopupBar));
    AfxClassInit(RUNTIME_CLASS(CXTPPopupToolBar));
    AfxClassInit(RUNTIME_CLASS(CXTPMenuBar));
    AfxClassInit(RUNTIME_CLASS(CXTPCommandBar));
    AfxClassInit(RUNTIME_CLASS(CXTPToolBar));
    AfxClassInit(RUNTIME_CLASS(CXTPControlComboBox));
    AfxClassInit(RUNTIME_CLASS(CXTPControlComboBoxList));
    AfxClassInit(RUNTIME_CLASS(CXTPControl));
    exits.Built("bar classes");
}

void XTPBuildControlClasses(XTPGlobals&, XTPExitList& exits)
{
    AfxClassInit(RUNTIME_CLASS(CXTPControlButton));
    AfxClassInit(RUNTIME_CLASS(CXTPControlWindowList));
    AfxClassInit(RUNTIME_CLASS(CXTPControlToolbars));
    AfxClassInit(RUNTIME_CLASS(CXTPControlOleItems));
    AfxClassInit(RUNTIME_CLASS(CXTPControlRecentFileList));
    AfxClassInit(RUNTIME_CLASS(CXTPControlSelector));
    AfxClassInit(RUNTIME_CLASS(CXTPControlWorkspaceActions));
    AfxClassInit(RUNTIME_CLASS(CXTPControlLabel));
    exits.Built("control classes");
}

void XTPBuildInputStates(XTPGlobals& g, XTPExitList& exits)
{
    // Each thread's managers are made on its first use; the holders go at exit.
    auto* keyboard = new CThreadLocal<CXTPKeyboardManager>;
    auto* mouse = new CThreadLocal<CXTPMouseManager>;
    g.keyboardStates = keyboard;
    g.mouseStates = mouse;
    exits.Built("input states");
    exits.Register("input states", [keyboard, mouse] {
        delete mouse;
        delete keyboard;
    });
}

void XTPBuildPopupControlClass(XTPGlobals&, XTPExitList& exits)
{
    AfxClassInit(RUNTIME_CLASS(CXTPControlPopup));
    AfxClassInit(RUNTIME_CLASS(CXTPControlEdit));
    AfxClassInit(RUNTIME_CLASS(CXTPControlCustom));
    exits.Built("popup control class");
}

void XTPBuildMenuSoundPlayer(XTPGlobals& g, XTPExitList& exits)
{
    auto* player = new CXTPMenuSoundPlayer;
    g.menuSounds = player;
    exits.Built("menu sounds");
    exits.Register("menu sounds", [player] { delete player; });
}

void XTPBuildPopupShadows(XTPGlobals& g, XTPExitList& exits)
{
    auto* manager = new CXTPShadowsManager;
    g.popupShadows = manager;
    exits.Built("popup shadows");
    exits.Register("popup shadows", [manager] { delete manager; });
}

void XTPBuildImageManager(XTPGlobals& g, XTPExitList& exits)
{
    auto* manager = new CXTPImageManager;
    g.imageManager = manager;
    exits.Built("image manager");
    exits.Register("image manager", [manager] { manager->InternalRelease(); });
}

void XTPBuildHookManager(XTPGlobals& g, XTPExitList& exits)
{
    auto* manager = new CXTPHookManager;
    g.hookManager = manager;
    exits.Built("hook manager");
    exits.Register("hook manager", [manager] { delete manager; });
}

void XTPBuildVersionRecord(XTPGlobals& g, XTPExitList& exits)
{
    static XTPVersionRecord record;
    record.info = {};
    record.info.dwOSVersionInfoSize = sizeof(record.info);  // 148
    ::GetVersionExA(&record.info);
    g.version = &record;
    exits.Built("version record");
}

void XTPBuildResourceManager(XTPGlobals& g, XTPExitList& exits)
{
    auto* local = new CProcessLocal<CXTPResourceManager>;
    g.resourceManager = local;
    exits.Built("resource manager");
    exits.Register("resource manager", [local] { delete local; });
}

void XTBuildShadowsManager(XTPGlobals& g, XTPExitList& exits)
{
    auto* manager = new CXTShadowsManager;
    g.shadowsManager = manager;
    exits.Built("classic shadows");
    exits.Register("classic shadows", [manager] { delete manager; });
}

CXTPDrawHelpers* XTPDrawHelpers()
{
    return XTPGetGlobals().drawHelpers;
}

CXTPMenuSoundPlayer* XTPMenuSoundPlayer()
{
    return XTPGetGlobals().menuSounds;
}

CXTPShadowsManager* XTPShadowsManager()
{
    return XTPGetGlobals().popupShadows;
}

CXTPHookManager* XTPHookManager()
{
    return XTPGetGlobals().hookManager;
}

namespace {

XTPMultiMonitorApi* g_monitorOverride = nullptr;

}  // namespace

XTPMultiMonitorApi* XTPSetMultiMonitor(XTPMultiMonitorApi* api)
{
    XTPMultiMonitorApi* old = g_monitorOverride;
    g_monitorOverride = api;
    return old;
}

XTPMultiMonitorApi& XTPMultiMonitor()
{
    XTPMultiMonitorApi& api =
        g_monitorOverride ? *g_monitorOverride : *XTPGetGlobals().multiMonitor;
    XTPResolveMultiMonitor(api);
    return api;
}
