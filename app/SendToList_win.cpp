// The send-to entries in the Edit menu's "Send Output to..." submenu.
#include "app/SendToList.h"

#include <windows.h>

#include <cstring>

namespace {

constexpr int kSendToMenuTextLimit = 1024;
constexpr const char* kSendToItemText = "Send Output to...";

}  // namespace

void SendToList::FillMenu(HMENU popup) const
{
    if (!popup)
        return;
    HMENU submenu = nullptr;
    const int count = GetMenuItemCount(popup);
    for (int i = 0; i < count; ++i) {
        char text[kSendToMenuTextLimit + 1] = {};
        GetMenuStringA(popup, UINT(i), text, kSendToMenuTextLimit, MF_BYPOSITION);
        if (std::strncmp(text, kSendToItemText, std::strlen(kSendToItemText)) == 0)
            submenu = GetSubMenu(popup, i);
    }
    if (!submenu)
        return;
    // The document serves the first twelve entries; later ones are shown but cannot be chosen.
    for (INT_PTR i = 0; i < MenuLabels.GetSize(); ++i) {
        const UINT state = i <= kSendToLastCommand - kSendToFirstCommand ? MF_ENABLED : MF_GRAYED;
        AppendMenuA(submenu, MF_STRING | state, UINT_PTR(kSendToFirstCommand + i), MenuLabels[i]);
    }
}
