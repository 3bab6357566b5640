// Shortcut texts of commands from the frame's accelerator table (Ctrl+Shift+S, F5), and the
// character upper-casing that mnemonic matching uses. Key names come from the keyboard layout
// through a replaceable source, with a fixed English table behind it.
#pragma once

#include "WinTypes.h"
#include "platform/base/CString.h"

class CXTPCommandBars;

// One accelerator entry, laid out as the system's.
struct XTPAccelEntry {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};

constexpr BYTE kAccelVirtKey = 0x01;
constexpr BYTE kAccelShift = 0x04;
constexpr BYTE kAccelControl = 0x08;
constexpr BYTE kAccelAlt = 0x10;

// The system's name of a virtual key (empty when it has none).
class CXTPKeyNameSource {
public:
    virtual ~CXTPKeyNameSource() = default;
    virtual CString GetKeyName(UINT virtualKey) const = 0;
};

class CXTPShortcutManager {
public:
    class CKeyHelper {
    public:
        CKeyHelper(const XTPAccelEntry* accel, const CXTPKeyNameSource* names)
            : m_accel(accel), m_names(names)
        {
        }
        virtual ~CKeyHelper() = default;
        CString Format() const;
        // 4 no modifier, 3 Ctrl, 2 Alt, 1 Shift.
        int GetPriority() const;

    private:
        void AddVirtKeyStr(CString& text, UINT key, BOOL last) const;

        const XTPAccelEntry* m_accel;
        const CXTPKeyNameSource* m_names;
    };

    CXTPShortcutManager();
    virtual ~CXTPShortcutManager() = default;
    CXTPShortcutManager(const CXTPShortcutManager&) = delete;
    CXTPShortcutManager& operator=(const CXTPShortcutManager&) = delete;

    static CXTPShortcutManager* Instance();

    virtual BOOL FindDefaultAccelerator(int id, CString& text, CXTPCommandBars* commandBars);
    virtual CString FormatAccelerator(const XTPAccelEntry* accel, int* priority);

    // The best text among entries for id: TRUE when any; text kept when it is one of them.
    BOOL FindInTable(const XTPAccelEntry* entries, int count, int id, CString& text);
    static char ToUpper(char c);

    // The source of system key names; null uses the fallback table only. Returns the old one.
    const CXTPKeyNameSource* SetKeyNameSource(const CXTPKeyNameSource* source);

private:
    const CXTPKeyNameSource* m_names;
};

// The fallback English name of a virtual key, or null.
const char* XTPFallbackKeyName(UINT virtualKey);
// Lower-cases a system key name and capitalises its first letter (CTRL -> Ctrl).
CString XTPNormaliseKeyName(const CString& name);
// The keyboard layout's names (Windows); natively a source that knows none.
const CXTPKeyNameSource* XTPSystemKeyNames();
