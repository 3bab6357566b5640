// The tab manager's own navigate buttons: the two scroll arrows and the close button.
#pragma once

#include "toolkit/docking/CXTPTabManager.h"

class CXTPTabManager::CNavigateButtonArrow : public CXTPTabManagerNavigateButton {
public:
    using CXTPTabManagerNavigateButton::CXTPTabManagerNavigateButton;

protected:
    // Sets the enabled state for rect, then places the button by its display mode.
    void PlaceArrow(CRect& rect, BOOL enabled);
};

class CXTPTabManager::CNavigateButtonArrowLeft : public CNavigateButtonArrow {
public:
    explicit CNavigateButtonArrowLeft(CXTPTabManager* manager)
        : CNavigateButtonArrow(manager, kTabNavigateLeft, kTabNavigateAutomatic)
    {
    }
    void AdjustRect(CRect& rect) override;
    void DrawGlyph(CDC* dc, CRect rect) override;
    void OnExecute(BOOL tick) override;
};

class CXTPTabManager::CNavigateButtonArrowRight : public CNavigateButtonArrow {
public:
    explicit CNavigateButtonArrowRight(CXTPTabManager* manager)
        : CNavigateButtonArrow(manager, kTabNavigateRight, kTabNavigateAutomatic)
    {
    }
    void AdjustRect(CRect& rect) override;
    void DrawGlyph(CDC* dc, CRect rect) override;
    void OnExecute(BOOL tick) override;
};

class CXTPTabManager::CNavigateButtonClose : public CXTPTabManagerNavigateButton {
public:
    explicit CNavigateButtonClose(CXTPTabManager* manager)
        : CXTPTabManagerNavigateButton(manager, kTabNavigateClose, kTabNavigateHidden)
    {
    }
    void DrawGlyph(CDC* dc, CRect rect) override;
};
