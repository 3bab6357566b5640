// The toolkit's process-wide objects, built from one place in a fixed order; each registers
// its exit routine as it is built, so exit releases them in the reverse order.
#pragma once

#include "WinTypes.h"
#include "platform/base/CString.h"
#include "platform/base/ProcessLocal.h"
#include "toolkit/common/XTPExitList.h"

#include <vector>

class CXTPDrawHelpers;
class CXTPHookManager;
class CXTPImageManager;
class CXTPKeyboardManager;
class CXTPMouseManager;
class CXTPMenuSoundPlayer;
class CXTPPaintManager;
class CXTPShadowsManager;
class CXTPShortcutManager;
class CXTShadowsManager;
class CXTThemeManager;
class CXTPResourceManager;
class CXTWindowMap;
struct XTPMultiMonitorApi;
struct XTPUxThemeApi;
struct XTPVersionRecord;
template <class T> class CProcessLocal;
template <class T> class CThreadLocal;

// One drag-and-dock sticker of the docking panes: where it goes and where it is in the image.
struct XTPStickerEntry {
    POINT offset;
    RECT source;
};
constexpr int kXTPStickerCount = 11;

struct XTPGlobals {
    // Builds every row in order into exits (the process's list, or a test's).
    explicit XTPGlobals(XTPExitList& exits);
    XTPGlobals(const XTPGlobals&) = delete;
    XTPGlobals& operator=(const XTPGlobals&) = delete;

    CXTPDrawHelpers* drawHelpers = nullptr;  // 1
    XTPMultiMonitorApi* multiMonitor = nullptr;  // 2
    CXTPPaintManager** paintManager = nullptr;  // 3: the cell of the global reference
    XTPUxThemeApi* uxTheme = nullptr;  // 4
    CXTPImageManager* imageManager = nullptr;  // 5
    CXTPMenuSoundPlayer* menuSounds = nullptr;  // 7
    CXTPHookManager* hookManager = nullptr;  // 9
    CThreadLocal<CXTPKeyboardManager>* keyboardStates = nullptr;  // 10
    CThreadLocal<CXTPMouseManager>* mouseStates = nullptr;  // 10
    CString* emptyText = nullptr;  // 12
    CProcessLocal<CXTThemeManager>* themeManager = nullptr;  // 13
    XTPVersionRecord* version = nullptr;  // 14
    CXTPShadowsManager* popupShadows = nullptr;  // 16
    CProcessLocal<CXTPShortcutManager>* shortcutManager = nullptr;  // 17
    CProcessLocal<CXTPResourceManager>* resourceManager = nullptr;  // 18
    XTPStickerEntry* stickers = nullptr;  // 19
    std::vector<COLORREF>* recentColors = nullptr;  // 20
    CXTShadowsManager* shadowsManager = nullptr;  // 21
    CXTWindowMap* windowMap = nullptr;  // 23
};

// The process's objects, built during static initialisation.
XTPGlobals& XTPGetGlobals();

// A row builder of the table.
using XTPGlobalsRowBuilder = void (*)(XTPGlobals&, XTPExitList&);
constexpr int kXTPGlobalsRowCount = 23;

// The families above the foundation (the command bars) add their rows at their numbers while
// the process starts, before the table is built (their registrars run at an earlier
// initialisation priority than the table). A row added after the process table exists is built
// into it at once.
void XTPRegisterGlobalsRow(int number, XTPGlobalsRowBuilder build);

// The initialisation priority of the registrars: ahead of every default-priority object.
#define XTP_GLOBALS_ROWS_PRIORITY __attribute__((init_priority(1000)))

// A process-local object of the globals, made on first use; the framework's invalid-argument
// exception when it cannot be.
template <class T>
T* XTPProcessLocalInstance(CProcessLocal<T>* local)
{
    T* object = nullptr;
    try {
        object = local ? local->GetData() : nullptr;
    } catch (CException* e) {
        e->Delete();
    }
    if (!object)
        AfxThrowInvalidArgException();
    return object;
}
