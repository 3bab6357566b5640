// Shortcut texts from accelerator entries, and character upper-casing for mnemonics.
#include "toolkit/commandbars/CXTPShortcutManager.h"

#include "toolkit/common/XTPGlobals.h"

#include <iterator>

namespace {

struct KeyName {
    UINT key;
    const char* name;
};

// Searched in order, first match wins.
constexpr KeyName kFallbackNames[] = {
    {0x30, "0"}, {0x31, "1"}, {0x32, "2"}, {0x33, "3"}, {0x34, "4"}, {0x35, "5"}, {0x36, "6"},
    {0x37, "7"}, {0x38, "8"}, {0x39, "9"}, {0x41, "A"}, {0x42, "B"}, {0x43, "C"}, {0x44, "D"},
    {0x45, "E"}, {0x46, "F"}, {0x47, "G"}, {0x48, "H"}, {0x49, "I"}, {0x4A, "J"}, {0x4B, "K"},
    {0x4C, "L"}, {0x4D, "M"}, {0x4E, "N"}, {0x4F, "O"}, {0x50, "P"}, {0x51, "Q"}, {0x52, "R"},
    {0x53, "S"}, {0x54, "T"}, {0x55, "U"}, {0x56, "V"}, {0x57, "W"}, {0x58, "X"}, {0x59, "Y"},
    {0x5A, "Z"}, {0x01, "Left Button"}, {0x02, "Right Button"}, {0x03, "Ctrl+Break"},
    {0x04, "Middle Button"}, {0x08, "Back"}, {0x09, "Tab"}, {0x0C, "Clear"}, {0x0D, "Enter"},
    {0x10, "Shift"}, {0x11, "Ctrl"}, {0x12, "Alt"}, {0x13, "Pause"}, {0x14, "Caps Lock"},
    {0x1B, "Esc"}, {0x20, "Space"}, {0x21, "Page Up"}, {0x22, "Page Down"}, {0x23, "End"},
    {0x24, "Home"}, {0x25, "Left Arrow"}, {0x26, "Up Arrow"}, {0x27, "Right Arrow"},
    {0x28, "Down Arrow"}, {0x29, "Select"}, {0x2A, "Print"}, {0x2B, "Execute"},
    {0x2C, "Snapshot"}, {0x2D, "Ins"}, {0x2E, "Del"}, {0x2F, "Help"}, {0x5B, "Left Windows"},
    {0x5C, "Right Windows"}, {0x5D, "Application"}, {0x6A, "Num *"}, {0x6B, "Num +"},
    {0x6C, "Separator"}, {0x6D, "Num -"}, {0x6E, "Num ."}, {0x6F, "Num /"}, {0x70, "F1"},
    {0x71, "F2"}, {0x72, "F3"}, {0x73, "F4"}, {0x74, "F5"}, {0x75, "F6"}, {0x76, "F7"},
    {0x77, "F8"}, {0x78, "F9"}, {0x79, "F10"}, {0x7A, "F11"}, {0x7B, "F12"}, {0x60, "Num 0"},
    {0x61, "Num 1"}, {0x62, "Num 2"}, {0x63, "Num 3"}, {0x64, "Num 4"}, {0x65, "Num 5"},
    {0x66, "Num 6"}, {0x67, "Num 7"}, {0x68, "Num 8"}, {0x69, "Num 9"}, {0x90, "Num Lock"},
    {0x91, "Scrl Lock"}, {0xF6, "Attn"}, {0xF7, "Crsel"}, {0xF8, "Exsel"}, {0xF9, "Ereof"},
    {0xFA, "Play"}, {0xFB, "Zoom"}, {0xFC, "No Name"}, {0xFD, "Pa1"}, {0xFE, "Oem Clear"},
};
// Adding or removing a name means changing this count too.
static_assert(std::size(kFallbackNames) == 108);

constexpr UINT kKeyBreak = 3;
constexpr UINT kKeyEscapeChar = 27;
constexpr UINT kVkShift = 0x10;
constexpr UINT kVkControl = 0x11;
constexpr UINT kVkAlt = 0x12;

}  // namespace

// Returns a pointer to a string literal, so the caller must not free it. An unlisted key gives
// null.
const char* XTPFallbackKeyName(UINT virtualKey)
{
    for (const KeyName& entry : kFallbackNames)
        if (entry.key == virtualKey)
            return entry.name;
    return nullptr;
}

// Lower-cases everything, then raises the first character from a to z and stops. "PAGE UP" becomes
// "Page up", with the second word left small, and a name without such letters, like "5", comes
// back unchanged.
CString XTPNormaliseKeyName(const CString& name)
{
    CString text = name;
    text.MakeLower();
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        if (c >= 'a' && c <= 'z') {
            text.SetAt(i, (char)(c - 'a' + 'A'));
            break;
        }
    }
    return text;
}

// The strongest modifier decides and the others do not count: Ctrl+Shift ranks 3 like plain Ctrl,
// and Alt+Shift ranks 2. FindInTable prefers the higher number.
int CXTPShortcutManager::CKeyHelper::GetPriority() const
{
    if (!(m_accel->fVirt & (kAccelControl | kAccelAlt | kAccelShift)))
        return 4;
    if (m_accel->fVirt & kAccelControl)
        return 3;
    return (m_accel->fVirt & kAccelAlt) ? 2 : 1;
}

void CXTPShortcutManager::CKeyHelper::AddVirtKeyStr(CString& text, UINT key, BOOL last) const
{
    CString name;
    // Break skips the name source, because Format leaves out its modifiers and relies on the
    // table's "Ctrl+Break".
    if (key != kKeyBreak && m_names)
        name = m_names->GetKeyName(key);
    if (!name.IsEmpty())
        name = XTPNormaliseKeyName(name);
    else if (const char* fallback = XTPFallbackKeyName(key))
        name = fallback;
    // A key without a name adds nothing, not even the plus sign.
    if (name.IsEmpty())
        return;
    text += name;
    if (!last)
        text += "+";
}

// Puts modifiers in the fixed order Ctrl, Shift, Alt, whatever the flags hold, then the key. With
// the fallback names, virtual key 0x53 with Ctrl and Shift grows from "Ctrl+" to "Ctrl+Shift+" to
// "Ctrl+Shift+S".
CString CXTPShortcutManager::CKeyHelper::Format() const
{
    CString text;
    const UINT key = m_accel->key;
    // Ctrl+Break's name already carries its modifier.
    if (key != kKeyBreak) {
        if (m_accel->fVirt & kAccelControl)
            AddVirtKeyStr(text, kVkControl, FALSE);
        if (m_accel->fVirt & kAccelShift)
            AddVirtKeyStr(text, kVkShift, FALSE);
        if (m_accel->fVirt & kAccelAlt)
            AddVirtKeyStr(text, kVkAlt, FALSE);
    }
    // With no key only the modifiers remain, so the last plus sign is cut: "Ctrl+" becomes "Ctrl".
    if (key == 0) {
        if (!text.IsEmpty())
            text = text.Left(text.GetLength() - 1);
    } else if (m_accel->fVirt & kAccelVirtKey) {
        AddVirtKeyStr(text, key, TRUE);
    } else if (key != kKeyEscapeChar) {
        // Without the virtual key flag the entry holds a character code, which is added as it
        // stands and not looked up.
        text += (char)key;
    }
    return text;
}

namespace {

// Row 17 of the toolkit's table: the process-local shortcut helper, made on first use.
void BuildShortcutManager(XTPGlobals& g, XTPExitList& exits)
{
    // The globals hold the pointer for use, while the exit list's function frees the holder.
    auto* local = new CProcessLocal<CXTPShortcutManager>;
    g.shortcutManager = local;
    exits.Built("shortcut manager");
    exits.Register("shortcut manager", [local] { delete local; });
}

struct ShortcutRow {
    // The constructor is there for its side effect: creating the static object below registers the
    // row.
    ShortcutRow() { XTPRegisterGlobalsRow(17, BuildShortcutManager); }
};
XTP_GLOBALS_ROWS_PRIORITY ShortcutRow g_shortcutRow;

}  // namespace

CXTPShortcutManager::CXTPShortcutManager() : m_names(XTPSystemKeyNames()) {}

CXTPShortcutManager* CXTPShortcutManager::Instance()
{
    return XTPProcessLocalInstance(XTPGetGlobals().shortcutManager);
}

// The source is borrowed and never deleted here, so it must stay alive until it is replaced. Keep
// the returned pointer to put the old source back.
const CXTPKeyNameSource* CXTPShortcutManager::SetKeyNameSource(const CXTPKeyNameSource* source)
{
    const CXTPKeyNameSource* old = m_names;
    m_names = source;
    return old;
}

// The entry must not be null, since the helper reads it directly. The priority is optional.
CString CXTPShortcutManager::FormatAccelerator(const XTPAccelEntry* accel, int* priority)
{
    CKeyHelper helper(accel, m_names);
    if (priority)
        *priority = helper.GetPriority();
    return helper.Format();
}

// Ranks each entry for the command by its modifiers. With Ctrl+S (3) and F5 (4) the answer is
// "F5", but when text comes in as "Ctrl+S" it stays, because it is still a valid shortcut for the
// command.
BOOL CXTPShortcutManager::FindInTable(const XTPAccelEntry* entries, int count, int id,
                                      CString& text)
{
    CString best;
    int bestPriority = -1;
    BOOL found = FALSE, passedIn = FALSE;
    for (int i = 0; i < count; ++i) {
        // Table commands are 16 bits wide, so the id is cut to match: 0x1E101 finds an entry for
        // 0xE101.
        if (entries[i].cmd != (WORD)id)
            continue;
        int priority = 0;
        const CString formatted = FormatAccelerator(&entries[i], &priority);
        found = TRUE;
        if (formatted == text)
            passedIn = TRUE;
        // The first of equal priority wins.
        if (priority > bestPriority) {
            best = formatted;
            bestPriority = priority;
        }
    }
    if (!found) {
        // Clearing the text keeps a shortcut that no longer exists from staying with the caller.
        text.Empty();
        return FALSE;
    }
    if (!passedIn)
        text = best;
    return TRUE;
}

// Works on a one-character string so that the case rules are those of CString::MakeUpper. Should
// that string be empty, the character comes back unchanged.
char CXTPShortcutManager::ToUpper(char c)
{
    CString text(c, 1);
    text.MakeUpper();
    return text.IsEmpty() ? c : text[0];
}
