// One item of a tab strip: caption, tooltip, colour, state and where layout put it.
#pragma once

#include "WinTypes.h"
#include "platform/base/CCmdTarget.h"
#include "platform/base/CRect.h"
#include "platform/base/CString.h"

class CXTPTabManager;

class CXTPTabManagerItem : public CCmdTarget {
public:
    CXTPTabManagerItem() = default;

    // Both go through the manager, so an owner can substitute them.
    CString GetCaption() const;
    COLORREF GetColor() const;
    // Repositions only when the text changes.
    void SetCaption(const char* caption);
    // Stores and repaints.
    void SetColor(COLORREF colour);
    CString GetTooltip() const { return m_tooltip; }
    void SetTooltip(const char* tooltip) { m_tooltip = tooltip; }

    int GetIndex() const { return m_index; }
    BOOL IsEnabled() const { return m_enabled; }
    void SetEnabled(BOOL enabled) { m_enabled = enabled; }
    BOOL IsVisible() const { return m_visible; }
    void SetVisible(BOOL visible) { m_visible = visible; }
    HWND GetHandle() const { return m_handle; }
    void SetHandle(HWND handle) { m_handle = handle; }
    DWORD_PTR GetExtraHandle() const { return m_extraHandle; }
    void* GetData() const { return m_data; }
    void SetData(void* data) { m_data = data; }
    CXTPTabManager* GetTabManager() const { return m_manager; }

    // Written by layout.
    CRect GetRect() const { return m_rect; }
    void SetRect(const RECT& rect) { m_rect = rect; }
    int GetLength() const { return m_length; }
    void SetLength(int length) { m_length = length; }

    BOOL IsSelected() const;
    BOOL IsHighlighted() const;

    // The stored values, before the manager's substitution.
    const CString& GetRawCaption() const { return m_caption; }
    COLORREF GetRawColor() const { return m_color; }

private:
    friend class CXTPTabManager;

    int m_length = 0;
    int m_index = -1;
    BOOL m_enabled = TRUE;
    BOOL m_visible = TRUE;
    HWND m_handle = nullptr;
    DWORD_PTR m_extraHandle = 0;
    void* m_data = nullptr;
    CRect m_rect;
    CString m_caption;
    CString m_tooltip;
    COLORREF m_color = 0;
    CXTPTabManager* m_manager = nullptr;
};
