// A tab strip owner for tests: lays itself out in a fixed rectangle with its own paint
// manager and records repaints, repositions, item clicks and navigate-button clicks.
#pragma once

#include "toolkit/docking/CXTPTabManager.h"
#include "toolkit/docking/CXTPTabPaintManager.h"
#include "toolkit/docking/CXTPTabPaintManagerAppearanceSet.h"
#include "toolkit/docking/CXTPTabPaintManagerColorSet.h"

#include "tests/ui/WindowTestSupport.h"

#include <string>
#include <vector>

// Plays the owner that the tab manager calls back, counting or listing what it is asked to do.
// Reposition and Draw hand the same paint manager and rectangle to the layout and the painting, so
// both work on one geometry. Item clicks are recorded and then handled by the base class, while
// navigate-button clicks are only recorded.
class TestTabStrip : public CXTPTabManager {
public:
    explicit TestTabStrip(CRect rect = CRect(0, 0, 300, 40)) : rect(rect)
    {
        paint.SetLayout(kTabLayoutFixed);
    }
    void Reposition() override
    {
        ++repositions;
        // A null window gives the screen's DC, so the strip can be laid out without a window of
        // its own.
        CClientDC dc(static_cast<HWND>(nullptr));
        paint.RepositionTabControl(this, &dc, rect);
    }
    CXTPTabPaintManager* GetPaintManager() const override
    {
        return const_cast<CXTPTabPaintManager*>(&paint);
    }
    void RedrawControl() override { ++redraws; }
    BOOL DrawIcon(CDC*, CPoint, CXTPTabManagerItem* item, BOOL, CSize&) const override
    {
        return item ? FALSE : TRUE;
    }
    void OnItemClick(CXTPTabManagerItem* item) override
    {
        clicks.push_back(item);
        CXTPTabManager::OnItemClick(item);
    }
    void OnNavigateButtonClick(int id, CXTPTabManagerNavigateButton*) override
    {
        navigateClicks.push_back(id);
    }

    // n items captioned "Tab 1".. in order.
    void AddItems(int n)
    {
        for (int i = 0; i < n; ++i) {
            CXTPTabManagerItem* item = AddItem(-1);
            // Numbering starts again at 1 on each call, so adding twice repeats the captions.
            item->SetCaption(("Tab " + std::to_string(i + 1)).c_str());
        }
    }
    std::vector<CXTPTabManagerItem*> Items() const
    {
        std::vector<CXTPTabManagerItem*> items;
        for (int i = 0; i < GetItemCount(); ++i)
            items.push_back(GetItem(i));
        return items;
    }
    void Draw(CDC* dc) { paint.DrawTabControl(this, dc, rect); }

    CXTPTabPaintManager paint;
    // Read afresh by each Reposition and Draw; after changing it, call Reposition to renew the
    // layout.
    CRect rect;
    int repositions = 0;
    int redraws = 0;
    std::vector<CXTPTabManagerItem*> clicks;
    std::vector<int> navigateClicks;
};

inline LPARAM TabPointParam(CPoint p)
{
    // Packs x in the low word and y in the high word, as mouse messages do: (5, 2) gives
    // 0x00020005.
    return MAKELPARAM(p.x, p.y);
}
