/*
 * Decodes toolbar resource bytes into an image size and command ids, turns ids into buttons, picks
 * icon and button sizes, and merges a bar's controls with its original set. The functions share no
 * state, and the caller carries results from one to the next. A size of 0 x 0 means not set
 * throughout, which lets a bar without its own icon size fall back to the host's settings.
 */
#include "toolkit/commandbars/ToolBarRules.h"

namespace {

int ReadToolBarWord(const unsigned char* p)
{
    return p[0] | (p[1] << 8);
}

bool IsSizeSet(CSize size)
{
    return size.cx != 0 || size.cy != 0;
}

}  // namespace

BOOL XTPReadToolBarItems(const void* data, size_t size, XTPToolBarResourceData& out)
{
    const auto* p = static_cast<const unsigned char*>(data);
    if (!p || size < 8)
        return FALSE;
    const int count = ReadToolBarWord(p + 6);
    // The count is at most 65535, so the sum cannot overflow; three items need 14 bytes. Until
    // this test passes, out stays untouched.
    if (size < 8 + 2 * (size_t)count)
        return FALSE;
    out.imageWidth = ReadToolBarWord(p + 2);
    out.imageHeight = ReadToolBarWord(p + 4);
    out.ids.resize((size_t)count);
    for (int i = 0; i < count; ++i)
        out.ids[(size_t)i] = (UINT)ReadToolBarWord(p + 8 + 2 * i);
    return TRUE;
}

std::vector<XTPToolBarButton> XTPToolBarButtons(const UINT* ids, int count)
{
    std::vector<XTPToolBarButton> out;
    BOOL group = FALSE;
    for (int i = 0; i < count; ++i) {
        // A run of zeros marks just the next button, and a trailing zero leaves no trace: {10, 0,
        // 0, 20} gives 10 at index 0 and 20 at index 3, which begins a group.
        if (ids[i] == 0) {
            group = TRUE;
            continue;
        }
        out.push_back({ids[i], i, group});
        group = FALSE;
    }
    return out;
}

CSize XTPToolBarIconSizeFor(int imageWidth, int imageHeight)
{
    return imageWidth == 16 ? CSize(0, 0) : CSize(imageWidth, imageHeight);
}

CSize XTPBarIconSize(const XTPBarMetricsInput& in)
{
    if (IsSizeSet(in.own))
        return in.own;
    if (!in.hasHost)
        return CSize(16, 16);
    // Popups return here, before the large-icon option is looked at.
    if (in.popup)
        return in.popupIconsSize;
    const CSize normal = IsSizeSet(in.iconsSize) ? in.iconsSize : CSize(16, 16);
    if (!in.largeIcons)
        return normal;
    return IsSizeSet(in.largeIconsSize) ? in.largeIconsSize : CSize(normal.cx * 2, normal.cy * 2);
}

CSize XTPBarButtonSize(CSize ownButton, CSize iconSize)
{
    return IsSizeSet(ownButton) ? ownButton : CSize(iconSize.cx + 7, iconSize.cy + 7);
}

std::vector<XTPCustomizeSlot> XTPMergeCustomizeList(const std::vector<XTPCustomizeControl>& bar,
                                                    const std::vector<XTPCustomizeControl>& original)
{
    constexpr int kHiddenByUser = 0x10;
    struct Entry {
        XTPCustomizeControl control;
        int barIndex;
        int originalIndex;
    };
    std::vector<Entry> reference;
    for (size_t i = 0; i < original.size(); ++i)
        reference.push_back({original[i], -1, (int)i});
    std::vector<Entry> slots;
    for (size_t i = 0; i < bar.size(); ++i)
        if (!(bar[i].hideFlags & kHiddenByUser))
            slots.push_back({bar[i], (int)i, -1});

    auto matches = [](const XTPCustomizeControl& a, const XTPCustomizeControl& b) {
        return a.id == b.id && a.type == b.type;
    };
    std::vector<XTPCustomizeSlot> out;
    size_t k = 0, j = 0;
    // Each pass emits one slot. Bar {C, A} over originals {A, C} keeps its order, while bar {B, X}
    // over {A, B} yields a hidden A, then B, then X disabled because it has no original.
    while (k < reference.size() || j < slots.size()) {
        const Entry* r = k < reference.size() ? &reference[k] : nullptr;
        int d = -1;
        if (r)
            for (size_t x = j; x < slots.size() && d < 0; ++x)
                if (matches(slots[x].control, r->control))
                    d = (int)x;
        BOOL enabled;
        // The original at k does not occur in the rest of the bar, so a hidden copy of it takes
        // position j.
        if (d == -1 && r) {
            Entry copy = *r;
            copy.control.hideFlags |= kHiddenByUser;
            slots.insert(slots.begin() + (long)j, copy);
            ++k;
            enabled = TRUE;
        } else {
            int e = -1;
            if (j < slots.size())
                for (size_t x = k; x < reference.size() && e < 0; ++x)
                    if (matches(reference[x].control, slots[j].control))
                        e = (int)x;
            // A control that was moved forward strikes its original from the reference list, or
            // that original would come back later as a hidden duplicate. The struck entry lies
            // past k, so k stays valid.
            if (d == (int)j)
                ++k;
            else if (e != -1)
                reference.erase(reference.begin() + e);
            enabled = e != -1;
        }
        const Entry& s = slots[j];
        XTPCustomizeSlot slot;
        slot.barIndex = s.barIndex;
        slot.originalIndex = s.barIndex < 0 ? s.originalIndex : -1;
        slot.item = !s.control.special && !(s.control.hideFlags & (0x01 | 0x40));
        slot.enabled = enabled;
        slot.checked = !(s.control.hideFlags & kHiddenByUser);
        out.push_back(slot);
        ++j;
    }
    return out;
}
