// Shared steps of the list placeholders: removing the entries they generated last time and
// showing or hiding themselves.
#pragma once

#include "toolkit/commandbars/controls/CXTPControl.h"
#include "toolkit/commandbars/CXTPControls.h"

// Removes the controls right after placeholder while pred holds for them.
template <class Pred>
void XTPRemoveFollowing(CXTPControl* placeholder, Pred pred)
{
    CXTPControls* controls = placeholder->GetControls();
    if (!controls)
        return;
    for (;;) {
        CXTPControl* next = controls->GetAt(placeholder->GetIndex() + 1);
        if (!next || !pred(next))
            return;
        controls->Remove(next);
    }
}

inline void XTPShowPlaceholder(CXTPControl* placeholder, BOOL show)
{
    const int flags = placeholder->GetHideFlags();
    placeholder->SetHideFlags(show ? flags & ~kHideGeneric : flags | kHideGeneric);
}

// A generated entry right after position after: a temporary button.
CXTPControl* XTPAddListEntry(CXTPControl* placeholder, int after, int id, const CString& caption,
                             int flags);
