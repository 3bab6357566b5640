// The command bars' rows of the toolkit's process-wide table (paint manager, bar and control
// classes, menu sounds, input states, popup shadows, the dialog bar's class), added at their numbers before the table
// is built, and the popup-bar form of the classic edit's menu.
#include "toolkit/commandbars/XTPCommandBarsGlobals.h"

#include "toolkit/common/CXTEdit.h"
#include "toolkit/common/CXTPImageManager.h"
#include "toolkit/common/XTPGlobals.h"
#include "toolkit/commandbars/CXTPCommandBars.h"

#include "toolkit/commandbars/CXTPDialogBar.h"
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

namespace {

void BuildPaintManagerRef(XTPGlobals& g, XTPExitList& exits)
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
void BuildBarClasses(XTPGlobals&, XTPExitList& exits)
{
    AfxClassInit(RUNTIME_CLASS(CXTPPopupBar));
    AfxClassInit(RUNTIME_CLASS(CXTPPopupToolBar));
    AfxClassInit(RUNTIME_CLASS(CXTPMenuBar));
    AfxClassInit(RUNTIME_CLASS(CXTPCommandBar));
    AfxClassInit(RUNTIME_CLASS(CXTPControlComboBox));
    AfxClassInit(RUNTIME_CLASS(CXTPControlComboBoxList));
    AfxClassInit(RUNTIME_CLASS(CXTPToolBar));
    AfxClassInit(RUNTIME_CLASS(CXTPControl));
    exits.Built("bar classes");
}

void BuildControlClasses(XTPGlobals&, XTPExitList& exits)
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

void BuildInputStates(XTPGlobals& g, XTPExitList& exits)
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

void BuildPopupControlClass(XTPGlobals&, XTPExitList& exits)
{
    AfxClassInit(RUNTIME_CLASS(CXTPControlPopup));
    exits.Built("popup control class");
}

void BuildEditAndCustomClasses(XTPGlobals&, XTPExitList& exits)
{
    AfxClassInit(RUNTIME_CLASS(CXTPControlEdit));
    AfxClassInit(RUNTIME_CLASS(CXTPControlCustom));
    exits.Built("edit and custom classes");
}

void BuildDialogBarClass(XTPGlobals&, XTPExitList& exits)
{
    AfxClassInit(RUNTIME_CLASS(CXTPDialogBar));
    exits.Built("dialog bar class");
}

void BuildMenuSoundPlayer(XTPGlobals& g, XTPExitList& exits)
{
    auto* player = new CXTPMenuSoundPlayer;
    g.menuSounds = player;
    exits.Built("menu sounds");
    exits.Register("menu sounds", [player] { delete player; });
}

void BuildPopupShadows(XTPGlobals& g, XTPExitList& exits)
{
    auto* manager = new CXTPShadowsManager;
    g.popupShadows = manager;
    exits.Built("popup shadows");
    exits.Register("popup shadows", [manager] { delete manager; });
}

// The classic edit's context menu as a popup bar with the icons of its toolbar resource.
BOOL TrackMenuAsPopupBar(CMenu* menu, UINT flags, int x, int y, CWnd* owner, int toolBarId,
                         int* result)
{
    if (!XTPPaintManager())
        return FALSE;
    CXTPPopupBar* popup = CXTPPopupBar::CreatePopupBar(nullptr);
    if (toolBarId > 0) {
        auto* images = new CXTPImageManager;
        images->SetIcons(static_cast<UINT>(toolBarId));
        popup->SetImageManager(images);
    }
    *result = 0;
    if (popup->LoadMenu(menu, TRUE))
        *result = CXTPCommandBars::TrackPopupBar(popup, flags | TPM_NONOTIFY, x, y, owner);
    popup->InternalRelease();
    return TRUE;
}

// Registered as the process starts, before the table is built at the default priority.
struct CommandBarRows {
    CommandBarRows()
    {
        XTSetPopupMenuTracker(TrackMenuAsPopupBar);
        XTPRegisterGlobalsRow(3, BuildPaintManagerRef);
        XTPRegisterGlobalsRow(6, BuildBarClasses);
        XTPRegisterGlobalsRow(7, BuildMenuSoundPlayer);
        XTPRegisterGlobalsRow(8, BuildControlClasses);
        XTPRegisterGlobalsRow(10, BuildInputStates);
        XTPRegisterGlobalsRow(11, BuildPopupControlClass);
        XTPRegisterGlobalsRow(15, BuildEditAndCustomClasses);
        XTPRegisterGlobalsRow(16, BuildPopupShadows);
        XTPRegisterGlobalsRow(22, BuildDialogBarClass);
    }
};
XTP_GLOBALS_ROWS_PRIORITY CommandBarRows g_commandBarRows;

}  // namespace

CXTPMenuSoundPlayer* XTPMenuSoundPlayer()
{
    return XTPGetGlobals().menuSounds;
}

CXTPShadowsManager* XTPShadowsManager()
{
    return XTPGetGlobals().popupShadows;
}

CXTPPaintManager*& XTPPaintManagerCell()
{
    return *XTPGetGlobals().paintManager;
}

CXTPKeyboardManager* XTPKeyboardState()
{
    return XTPGetGlobals().keyboardStates->GetData();
}

CXTPMouseManager* XTPMouseState()
{
    return XTPGetGlobals().mouseStates->GetData();
}
