// Static message tables: each entry cracks its message once and calls a typed handler.
#pragma once

#include "WinTypes.h"

// Turns window messages into typed handler calls through one constant table for each class. An
// entry pairs a filter (kind, message range, notification code, ID range) with a lambda that
// unpacks the parameters, casts the window to the class and calls its member function. Each table
// also refers to the base class's table, so that a lookup can go on from a class to its bases.
// DECLARE_MESSAGE_MAP goes into the class; BEGIN_MESSAGE_MAP and END_MESSAGE_MAP enclose the
// entries outside it, and neither compiles without the other.
class CWnd;
class CScrollBar;
class CCmdUI;

// The scroll-bar object of a notifying control: its own when it is one, else a temporary wrapper.
CScrollBar* ScrollBarFromHandle(HWND hwnd);

// Returns TRUE when the message was handled; the result goes back to the system.
using MessageHandlerFn = BOOL (*)(CWnd* wnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                  LRESULT* result);

// Tells which of an entry's filter fields carry meaning: Message uses the message range, Command
// the code and ID range, Reflected the message range and, for WM_COMMAND, the code.
enum class MessageEntryKind { Message, Command, Reflected };

// The macros below fill this by position, so a field added, removed or moved here means changing
// each of them as well.
struct MessageMapEntry {
    MessageEntryKind kind;
    UINT messageFirst;  // Message / Reflected: the window message range
    UINT messageLast;
    // The update macros store (UINT)-1 here, which keeps their entries apart from ON_COMMAND
    // entries for the same ID, whose code is 0.
    UINT code;          // Command / reflected WM_COMMAND: the notification code
    // Both ends belong to the range; an entry for a single ID stores it in both fields.
    UINT idFirst;       // Command: the control or command ID range
    UINT idLast;
    // The macros put a lambda without captures here, which converts to a plain function pointer; a
    // capturing one would not compile.
    MessageHandlerFn fn;  // null ends the table
};

struct MessageMap {
    // A function rather than a pointer to the map: the base's table is built when first asked for,
    // so the order in which source files initialise their statics doesn't matter.
    const MessageMap* (*baseMap)();  // null for the root
    // No length is stored: a walk stops at the entry whose fn is null.
    const MessageMapEntry* entries;
};

// Code sent with commands from menus and accelerators (buttons send BN_CLICKED, also 0).
constexpr int CN_COMMAND = 0;

// Leaves the access at protected, so members declared after it in the class need their own access
// specifier. The override requires a base class with a virtual GetMessageMap.
#define DECLARE_MESSAGE_MAP()                                                                  \
protected:                                                                                     \
    static const MessageMap* GetThisMessageMap();                                             \
    const MessageMap* GetMessageMap() const override;

// Leaves a function body and an array initialiser open for the entries. The two aliases let the
// entry macros and END_MESSAGE_MAP name the classes without being told them again. As the lambdas
// stand inside a static member function of theClass, they may call its protected and private
// handlers.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                 \
    const MessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); }          \
    const MessageMap* theClass::GetThisMessageMap()                                            \
    {                                                                                          \
        using ThisClass = theClass;                                                            \
        using TheBaseClass = baseClass;                                                        \
        static const MessageMapEntry entries[] = {

// Adds the closing null entry, then links the table to the base's. Entries and map are function
// statics, built once and valid until the program ends, so pointers to them can be kept.
#define END_MESSAGE_MAP()                                                                      \
        {MessageEntryKind::Message, 0, 0, 0, 0, 0, nullptr}};                                  \
        static const MessageMap map = {&TheBaseClass::GetThisMessageMap, entries};             \
        return &map;                                                                           \
    }

// The body runs with self, wParam, lParam and r in scope and must set *r itself, since TRUE then
// reports the message as handled. A comma in the body has to stand inside parentheses, or the
// preprocessor takes it for a further argument. The cast is unchecked: the entry may run only for
// a window object that really is a ThisClass. The entry brings its own trailing comma, so entries
// are listed without separators.
#define FW_MSG_ENTRY(msg, body)                                                                \
    {MessageEntryKind::Message, msg, msg, 0, 0, 0,                                             \
     [](CWnd* w, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* r) -> BOOL {             \
         auto* self = static_cast<ThisClass*>(w);                                              \
         (void)message; (void)wParam; (void)lParam; (void)self; (void)r;                       \
         body;                                                                                 \
         return TRUE;                                                                          \
     }},

// Signed client coordinates from a packed lParam.
#define FW_POINT(lParam) CPoint((int)(short)LOWORD(lParam), (int)(short)HIWORD(lParam))

#define ON_WM_PAINT() FW_MSG_ENTRY(WM_PAINT, self->OnPaint(); *r = 0)
// The handler's answer is the message result: nonzero tells the system that the background has
// been erased.
#define ON_WM_ERASEBKGND()                                                                     \
    FW_MSG_ENTRY(WM_ERASEBKGND, *r = self->OnEraseBkgnd(CDC::FromHandle((HDC)wParam)))
// The handler's value goes back to the system, where -1 makes the creation of the window fail.
#define ON_WM_CREATE()                                                                         \
    FW_MSG_ENTRY(WM_CREATE, *r = self->OnCreate(reinterpret_cast<LPCREATESTRUCTA>(lParam)))
#define ON_WM_DESTROY() FW_MSG_ENTRY(WM_DESTROY, self->OnDestroy(); *r = 0)
#define ON_WM_CLOSE() FW_MSG_ENTRY(WM_CLOSE, self->OnClose(); *r = 0)
// The low word is the width and the high word the height: lParam 0x012C0190 calls OnSize with 400
// and 300.
#define ON_WM_SIZE()                                                                           \
    FW_MSG_ENTRY(WM_SIZE, self->OnSize((UINT)wParam, (short)LOWORD(lParam),                    \
                                       (short)HIWORD(lParam)); *r = 0)
#define ON_WM_TIMER() FW_MSG_ENTRY(WM_TIMER, self->OnTimer((UINT_PTR)wParam); *r = 0)
#define ON_WM_LBUTTONDOWN()                                                                    \
    FW_MSG_ENTRY(WM_LBUTTONDOWN, self->OnLButtonDown((UINT)wParam, FW_POINT(lParam)); *r = 0)
#define ON_WM_LBUTTONDBLCLK()                                                                  \
    FW_MSG_ENTRY(WM_LBUTTONDBLCLK, self->OnLButtonDblClk((UINT)wParam, FW_POINT(lParam)); *r = 0)
#define ON_WM_LBUTTONUP()                                                                      \
    FW_MSG_ENTRY(WM_LBUTTONUP, self->OnLButtonUp((UINT)wParam, FW_POINT(lParam)); *r = 0)
#define ON_WM_MOUSEMOVE()                                                                      \
    FW_MSG_ENTRY(WM_MOUSEMOVE, self->OnMouseMove((UINT)wParam, FW_POINT(lParam)); *r = 0)
#define ON_WM_MOUSELEAVE() FW_MSG_ENTRY(WM_MOUSELEAVE, self->OnMouseLeave(); *r = 0)
// The high word must be read as signed: 0xFF88 is -120, one notch towards the user. The point is
// in screen coordinates here, unlike that of the button messages.
#define ON_WM_MOUSEWHEEL()                                                                     \
    FW_MSG_ENTRY(WM_MOUSEWHEEL, *r = self->OnMouseWheel((UINT)LOWORD(wParam),                  \
                                                        (short)HIWORD(wParam), FW_POINT(lParam)))
// The low word of lParam is the repeat count, the high word the scan code and key flags.
#define ON_WM_KEYDOWN()                                                                        \
    FW_MSG_ENTRY(WM_KEYDOWN, self->OnKeyDown((UINT)wParam, LOWORD(lParam), HIWORD(lParam)); *r = 0)
#define ON_WM_KEYUP()                                                                          \
    FW_MSG_ENTRY(WM_KEYUP, self->OnKeyUp((UINT)wParam, LOWORD(lParam), HIWORD(lParam)); *r = 0)
#define ON_WM_CHAR()                                                                           \
    FW_MSG_ENTRY(WM_CHAR, self->OnChar((UINT)wParam, LOWORD(lParam), HIWORD(lParam)); *r = 0)
// The argument is the window that loses the focus; in ON_WM_KILLFOCUS it is the one that gains it.
#define ON_WM_SETFOCUS()                                                                       \
    FW_MSG_ENTRY(WM_SETFOCUS, self->OnSetFocus(CWnd::FromHandle((HWND)wParam)); *r = 0)
#define ON_WM_KILLFOCUS()                                                                      \
    FW_MSG_ENTRY(WM_KILLFOCUS, self->OnKillFocus(CWnd::FromHandle((HWND)wParam)); *r = 0)
// The low word is the hit-test code, the high word the mouse message that led here. A nonzero
// result ends the search for a cursor.
#define ON_WM_SETCURSOR()                                                                      \
    FW_MSG_ENTRY(WM_SETCURSOR, *r = self->OnSetCursor(CWnd::FromHandle((HWND)wParam),          \
                                                      LOWORD(lParam), HIWORD(lParam)))
#define ON_WM_GETDLGCODE() FW_MSG_ENTRY(WM_GETDLGCODE, *r = self->OnGetDlgCode())
#define ON_WM_ENABLE() FW_MSG_ENTRY(WM_ENABLE, self->OnEnable((BOOL)wParam); *r = 0)
#define ON_WM_CANCELMODE() FW_MSG_ENTRY(WM_CANCELMODE, self->OnCancelMode(); *r = 0)
// The low word tells how the window is activated or that it is deactivated, the high word whether
// it is minimised; lParam is the other window concerned.
#define ON_WM_ACTIVATE()                                                                       \
    FW_MSG_ENTRY(WM_ACTIVATE, self->OnActivate(LOWORD(wParam), CWnd::FromHandle((HWND)lParam), \
                                               (BOOL)HIWORD(wParam)); *r = 0)
// The point is in screen coordinates. A menu asked for from the keyboard comes with lParam -1,
// which the handler sees as the point (-1, -1).
#define ON_WM_CONTEXTMENU()                                                                    \
    FW_MSG_ENTRY(WM_CONTEXTMENU,                                                               \
                 self->OnContextMenu(CWnd::FromHandle((HWND)wParam), FW_POINT(lParam)); *r = 0)
#define ON_WM_CAPTURECHANGED()                                                                 \
    FW_MSG_ENTRY(WM_CAPTURECHANGED, self->OnCaptureChanged(CWnd::FromHandle((HWND)lParam)); *r = 0)
// The point is in screen coordinates, and the handler returns a hit-test code such as HTCLIENT.
#define ON_WM_NCHITTEST() FW_MSG_ENTRY(WM_NCHITTEST, *r = self->OnNcHitTest(FW_POINT(lParam)))
// The high word holds a position only for the thumb requests, and just 16 bits of it. lParam is
// null when the window's own scroll bar sends the message, not a control.
#define ON_WM_HSCROLL()                                                                        \
    FW_MSG_ENTRY(WM_HSCROLL, self->OnHScroll(LOWORD(wParam), HIWORD(wParam),                   \
                                             ScrollBarFromHandle((HWND)lParam)); *r = 0)
#define ON_WM_VSCROLL()                                                                        \
    FW_MSG_ENTRY(WM_VSCROLL, self->OnVScroll(LOWORD(wParam), HIWORD(wParam),                   \
                                             ScrollBarFromHandle((HWND)lParam)); *r = 0)
// The handler gets both parameters as they came, and its return value is the message result.
#define ON_MESSAGE(msg, memberFn) FW_MSG_ENTRY(msg, *r = self->memberFn(wParam, lParam))

// The seven WM_CTLCOLOR... messages, with the control kind CTLCOLOR_MSGBOX..CTLCOLOR_STATIC.
#define ON_WM_CTLCOLOR()                                                                       \
    {MessageEntryKind::Message, WM_CTLCOLORMSGBOX, WM_CTLCOLORSTATIC, 0, 0, 0,                 \
     [](CWnd* w, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* r) -> BOOL {             \
         *r = (LRESULT) static_cast<ThisClass*>(w)->OnCtlColor(                                \
             CDC::FromHandle((HDC)wParam), CWnd::FromHandle((HWND)lParam),                     \
             message - WM_CTLCOLORMSGBOX);                                                     \
         return TRUE;                                                                          \
     }},

// The handler takes no arguments, and whatever it returns is dropped: the command counts as
// handled, and the result is left unwritten.
#define ON_CONTROL(code, id, memberFn)                                                         \
    {MessageEntryKind::Command, WM_COMMAND, WM_COMMAND, (UINT)(code), (UINT)(id), (UINT)(id),  \
     [](CWnd* w, UINT, WPARAM, LPARAM, LRESULT*) -> BOOL {                                     \
         static_cast<ThisClass*>(w)->memberFn();                                               \
         return TRUE;                                                                          \
     }},
#define ON_COMMAND(id, memberFn) ON_CONTROL(CN_COMMAND, id, memberFn)
// The handler gets the command id.
#define ON_COMMAND_RANGE(idFirst, idLast, memberFn)                                            \
    {MessageEntryKind::Command, WM_COMMAND, WM_COMMAND, (UINT)CN_COMMAND, (UINT)(idFirst),     \
     (UINT)(idLast), [](CWnd* w, UINT, WPARAM wParam, LPARAM, LRESULT*) -> BOOL {              \
         static_cast<ThisClass*>(w)->memberFn((UINT)LOWORD(wParam));                           \
         return TRUE;                                                                          \
     }},
// Update handlers (code CN_UPDATE_COMMAND_UI, from CCmdUI.h) take the CCmdUI*.
#define ON_UPDATE_COMMAND_UI_RANGE(idFirst, idLast, memberFn)                                  \
    {MessageEntryKind::Command, WM_COMMAND, WM_COMMAND, (UINT)-1, (UINT)(idFirst),             \
     (UINT)(idLast), [](CWnd* w, UINT, WPARAM, LPARAM lParam, LRESULT*) -> BOOL {              \
         static_cast<ThisClass*>(w)->memberFn(reinterpret_cast<CCmdUI*>(lParam));              \
         return TRUE;                                                                          \
     }},
// Here lParam carries a CCmdUI pointer instead of a control's handle, so such an entry must be
// reached only by a call that passes one.
#define ON_UPDATE_COMMAND_UI(id, memberFn) ON_UPDATE_COMMAND_UI_RANGE(id, id, memberFn)
// BN_CLICKED and CN_COMMAND are both 0, so this makes the same entry as ON_COMMAND: a button and a
// menu item with one ID reach the same handler.
#define ON_BN_CLICKED(id, memberFn) ON_CONTROL(BN_CLICKED, id, memberFn)

// Notifications a control handles itself, before (and, for the _EX forms returning FALSE,
// instead of not) reaching its parent.
#define ON_CONTROL_REFLECT(code, memberFn)                                                     \
    {MessageEntryKind::Reflected, WM_COMMAND, WM_COMMAND, (UINT)(code), 0, 0,                  \
     [](CWnd* w, UINT, WPARAM, LPARAM, LRESULT*) -> BOOL {                                     \
         static_cast<ThisClass*>(w)->memberFn();                                               \
         return TRUE;                                                                          \
     }},
// The handler's own return value replaces the fixed TRUE, so it decides at each call whether the
// notification is used up.
#define ON_CONTROL_REFLECT_EX(code, memberFn)                                                  \
    {MessageEntryKind::Reflected, WM_COMMAND, WM_COMMAND, (UINT)(code), 0, 0,                  \
     [](CWnd* w, UINT, WPARAM, LPARAM, LRESULT*) -> BOOL {                                     \
         return static_cast<ThisClass*>(w)->memberFn();                                        \
     }},
#define ON_BN_CLICKED_REFLECT_EX(memberFn) ON_CONTROL_REFLECT_EX(BN_CLICKED, memberFn)
// A null brush makes the entry return FALSE, so the message counts as not handled and the colours
// can still come from elsewhere. The subtraction gives the control kind: WM_CTLCOLORSTATIC (0x138)
// less WM_CTLCOLORMSGBOX (0x132) is 6, CTLCOLOR_STATIC.
#define ON_WM_CTLCOLOR_REFLECT()                                                               \
    {MessageEntryKind::Reflected, WM_CTLCOLORMSGBOX, WM_CTLCOLORSTATIC, 0, 0, 0,               \
     [](CWnd* w, UINT message, WPARAM wParam, LPARAM, LRESULT* r) -> BOOL {                    \
         HBRUSH brush = static_cast<ThisClass*>(w)->CtlColor(CDC::FromHandle((HDC)wParam),     \
                                                             message - WM_CTLCOLORMSGBOX);     \
         *r = (LRESULT)brush;                                                                  \
         return brush != nullptr;                                                              \
     }},
