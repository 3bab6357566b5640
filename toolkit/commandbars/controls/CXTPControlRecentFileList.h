// A placeholder that expands at layout time into generated entries: the recent-file list.
#pragma once

#include "toolkit/commandbars/controls/CXTPControlButton.h"

class CXTPControlRecentFileList : public CXTPControlButton {
    DECLARE_DYNCREATE(CXTPControlRecentFileList)

public:
    // The application's recent-file list as the placeholder reads it.
    class CSource {
    public:
        virtual ~CSource() = default;
        // Added to the entry's position for its number (mod 10).
        virtual int GetStartNumber() const { return 0; }
        // The full path of entry i; empty past the end.
        virtual CString GetEntry(int index) const = 0;
        // The shortened name of entry i relative to baseFolder; FALSE past the last entry.
        virtual BOOL GetDisplayName(int index, const CString& baseFolder, CString& name) const = 0;
    };
    // The list in use, or null when the application has none; returns the previous one.
    static CSource* SetSource(CSource* source);

    void OnCalcDynamicSize(DWORD mode) override;
    BOOL IsCustomizeDropAllowed(CXTPCommandBar* target, CPoint point, DWORD& dropEffect) override;
    CXTPControl* Clone(BOOL recursive = FALSE) override;
};
