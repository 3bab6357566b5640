// Key names from the keyboard layout, and shortcut texts from the frame's accelerator table.
#include "toolkit/commandbars/CXTPShortcutManager.h"

#include "toolkit/commandbars/CXTPCommandBars.h"
#include "platform/fw/CFrameWnd.h"
#include "platform/fw/CWinApp.h"
#include "platform/fw/CWnd.h"
#include "platform/fw/FrameState.h"

#include <vector>

namespace {

// The size includes the closing zero, so a longer name is cut to 49 characters.
constexpr int kKeyNameBuffer = 50;
constexpr UINT kFirstExtendedKey = 0x21;
constexpr UINT kLastExtendedKey = 0x2F;

class SystemKeyNames : public CXTPKeyNameSource {
public:
    // Builds the value GetKeyNameText expects, with the scan code from bit 16 and the extended
    // flag in bit 24. Insert, 0x2D with scan code 0x52, gives 0x00520001 and then 0x01520001;
    // without the flag the name would be that of the numeric pad key.
    CString GetKeyName(UINT virtualKey) const override
    {
        const UINT scan = ::MapVirtualKeyExA(virtualKey, MAPVK_VK_TO_VSC, ::GetKeyboardLayout(0));
        LONG param = (LONG)((scan << 16) | 1);
        if (virtualKey >= kFirstExtendedKey && virtualKey <= kLastExtendedKey)
            param |= 1 << 24;
        char name[kKeyNameBuffer] = {};
        if (::GetKeyNameTextA(param, name, kKeyNameBuffer) <= 0)
            return CString();
        return CString(name);
    }
};

}  // namespace

const CXTPKeyNameSource* XTPSystemKeyNames()
{
    // The static object lives until the process ends, so managers can keep the pointer.
    static const SystemKeyNames names;
    return &names;
}

// The early exits, such as a child window or a missing table, leave text untouched; only
// FindInTable writes it.
BOOL CXTPShortcutManager::FindDefaultAccelerator(int id, CString& text, CXTPCommandBars* host)
{
    // The host's site is the frame; without a host it is the application's main window.
    CWinApp* app = AfxGetApp();
    HWND frame = host && host->GetSite() ? host->GetSite()->GetSafeHwnd()
                 : app && app->m_pMainWnd ? app->m_pMainWnd->GetSafeHwnd()
                                          : nullptr;
    if (!frame || (::GetWindowLongPtrA(frame, GWL_STYLE) & WS_CHILD))
        return FALSE;
    HACCEL table = AfxGetFrameAccelerator(frame);
    if (!table)
        return FALSE;
    // With a null buffer the call only returns the number of entries, which sizes the vectors
    // below.
    const int count = ::CopyAcceleratorTableA(table, nullptr, 0);
    if (count <= 0)
        return FALSE;
    std::vector<ACCEL> entries((size_t)count);
    ::CopyAcceleratorTableA(table, entries.data(), count);
    std::vector<XTPAccelEntry> copy((size_t)count);
    for (int i = 0; i < count; ++i)
        copy[i] = {entries[i].fVirt, entries[i].key, entries[i].cmd};
    return FindInTable(copy.data(), count, id, text);
}
