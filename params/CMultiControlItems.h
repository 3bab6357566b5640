// The parameter control's items: records, kinds, value mappings and enabling rules, without a window.
#pragma once

#include "params/ParameterKind.h"
#include "platform/base/CString.h"

#include "WinTypes.h"

#include <vector>

struct MultiControlItem {
    RECT rect{};          // where the last paint laid the item out
    double minimum = 0;
    double maximum = 100;
    double extra = 0;     // meaning by kind: slider position, second coordinate, enabling target...
    POINT pressPoint{};
    POINT lastDragPoint{};
    CString label;        // caption, options, path or text by kind; at most 511 chars
    BYTE kind = 0;        // ParameterKind; plus 150 for the read-only variant
    BYTE enabled = 1;
    double value = 50;
};

class CMultiControlItems {
public:
    static constexpr int kSlotCount = 30;
    static constexpr int kMaxLabelLength = 511;

    CMultiControlItems();
    virtual ~CMultiControlItems() = default;

    void SetItem(int index, const char* label, double value, double minimum, double maximum,
                 int kind, double extra);
    void SetItemCount(int count);
    int GetItemCount() const { return m_itemCount; }
    void SetItemValue(int index, double value);
    void SetItemPosition(int index, double position);
    double GetItemValue(int index) const;
    double GetItemExtra(int index) const;
    int GetItemKind(int index) const;
    CString GetItemLabel(int index) const;

    int GetActiveItem() const { return m_activeItem; }
    void SetActiveItem(int index) { m_activeItem = index; }
    int TakeButtonPress(int& button);
    void SetUserData(int data) { m_userData = data; }
    int GetUserData() const { return m_userData; }
    bool IsActive() const { return m_active != 0; }
    void SetActiveFlag(int flag) { m_active = flag; }
    // The item part of the window's interactivity test (the window adds its own enabled state).
    bool IsItemInteractiveState(int index) const;

    void UpdateEnabledStates();
    CString FormatItemValue(int index) const;
    void SelectFileByName(int index);

    const MultiControlItem& Item(int index) const { return m_items[index]; }
    MultiControlItem& Item(int index) { return m_items[index]; }
    bool IsChecked(int index) const;

    // Owner settings.
    CString m_textureFolder;
    CString m_thumbnailFolder;
    int m_liveWheelNotify = 0;
    int m_rightClickMode = 0;

    std::vector<CString> m_fileList;  // full paths of the texture folder's files
    int m_firstVisibleFile = 0;
    int m_firstDrawnFile = -1;
    int m_typedItem = -1;
    double m_valueBeforeTyping = 0;
    // The items the in-place editors and the colour popup were opened over, -1 for none. Set
    // again, the items forget them: an editor still open reports to no item of the new set.
    int m_colorPopupItem = -1;
    int m_editItem = -1;
    int m_comboItem = -1;
    int m_expandedPointItem = -1;
    int m_rightClickItem = -1;

protected:
    // Rebuilds m_fileList from the texture folder and returns the path the item shows; the
    // window's file-list half lists the folder. The model alone keeps the path as it is.
    virtual CString BuildTextureList(const CString& path);

private:
    MultiControlItem m_items[kSlotCount];
    int m_itemCount = 1;
    int m_activeItem = 0;
    int m_userData = -1;
    int m_active = 1;
};
