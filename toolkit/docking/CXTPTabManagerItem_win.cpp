// Tab items: caption and colour through the manager, so owners can substitute them.
#include "toolkit/docking/CXTPTabManagerItem.h"

#include "toolkit/docking/CXTPTabManager.h"

// Routes an item's caption, colour and state through its manager, which holds the selection and
// hot pointers that IsSelected and IsHighlighted compare with; an item without a manager falls
// back on its own values and counts as neither.
CString CXTPTabManagerItem::GetCaption() const
{
    return m_manager ? m_manager->GetItemCaption(this) : m_caption;
}

COLORREF CXTPTabManagerItem::GetColor() const
{
    return m_manager ? m_manager->GetItemColor(this) : GetItemPaletteColor(m_color);
}

void CXTPTabManagerItem::SetCaption(const char* caption)
{
    const CString text(caption);
    // An unchanged caption must not cost a new layout.
    if (text == m_caption)
        return;
    m_caption = text;
    if (m_manager)
        m_manager->Reposition();
}

void CXTPTabManagerItem::SetColor(COLORREF colour)
{
    m_color = colour;
    // Colour doesn't affect an item's length, so a repaint is enough.
    if (m_manager)
        m_manager->RedrawControl();
}

BOOL CXTPTabManagerItem::IsSelected() const
{
    return m_manager && m_manager->GetSelectedItem() == this;
}

BOOL CXTPTabManagerItem::IsHighlighted() const
{
    return m_manager && m_manager->GetHotItem() == this;
}
