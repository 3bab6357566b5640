// Another program's window on the X display itself, as a user's other programs show there: a
// window of one colour that the system's window order does not hold (Wine's holds only the
// windows of the programs it runs). A host program, started through Wine, makes it and answers
// through files in a folder: it moves the window where asked and brings it to the front with the
// keys, as a user does, and from then on watches whether any window comes over it or takes its
// keys. Under Wine only.
#pragma once

#include "tests/app/ProgramProcess_win.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace programtest {

class OtherXWindow {
public:
    static constexpr COLORREF kColour = RGB(0, 170, 85);

    // Made in a folder on drive Z: of its own, at the place given; started once it answers.
    OtherXWindow(const std::string& folder, const RECT& place) : m_folder(folder)
    {
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "\\other.py") << kScript;
        const unsigned long pixel = (GetRValue(kColour) << 16) | (GetGValue(kColour) << 8) | GetBValue(kColour);
        std::string line = "/usr/bin/python3 " + UnixPath(folder + "\\other.py") + " " + UnixPath(folder) + " " +
                           std::to_string(place.left) + " " + std::to_string(place.top) + " " +
                           std::to_string(place.right - place.left) + " " +
                           std::to_string(place.bottom - place.top) + " " + std::to_string(pixel);
        STARTUPINFOA si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        if (!::CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
            return;
        ::CloseHandle(pi.hThread);
        ::CloseHandle(pi.hProcess);
        started = Poll([&] { return Answer() == "ready"; }, 20000);
    }
    ~OtherXWindow()
    {
        if (started)
            Ask("quit");
    }
    OtherXWindow(const OtherXWindow&) = delete;
    OtherXWindow& operator=(const OtherXWindow&) = delete;

    // Moved over the place and brought to the front with the keys; the watch starts again.
    bool ComeOver(const RECT& place)
    {
        return Ask("front " + std::to_string(place.left) + " " + std::to_string(place.top) + " " +
                   std::to_string(place.right - place.left) + " " + std::to_string(place.bottom - place.top)) ==
               "done";
    }
    // Moved over the place and raised there, the keys left where they are (as a window manager
    // may raise a window); the watch starts again.
    bool ComeOverWithoutKeys(const RECT& place)
    {
        return Ask("over " + std::to_string(place.left) + " " + std::to_string(place.top) + " " +
                   std::to_string(place.right - place.left) + " " + std::to_string(place.bottom - place.top)) ==
               "done";
    }
    // What the watch saw since the window came to the front: how often a window came over it,
    // how often its keys were taken, and the name of the first window over it.
    struct Seen {
        int covered = -1;
        int keysTaken = -1;
        std::string firstOver;
    };
    Seen Look()
    {
        Seen seen;
        std::istringstream in(Ask("seen"));
        in >> seen.covered >> seen.keysTaken >> std::ws;
        std::getline(in, seen.firstOver);
        return seen;
    }
    // The name of the window that holds the keys on the screen ("-" for none).
    std::string KeysAt() { return Ask("keys"); }
    // Lowered under every other window.
    bool GoBack() { return Ask("back") == "done"; }
    // The name of the topmost window on the screen at the point ("-" for none).
    std::string TopAt(POINT p) { return Ask("top " + std::to_string(p.x) + " " + std::to_string(p.y)); }

    bool started = false;

private:
    std::string Answer()
    {
        std::ifstream in(m_folder + "\\answer");
        std::string line;
        std::getline(in, line);
        return line;
    }
    std::string Ask(const std::string& request)
    {
        std::filesystem::remove(m_folder + "\\answer");
        const std::string temp = m_folder + "\\ask.tmp";
        std::ofstream(temp) << request << "\n";
        ::MoveFileExA(temp.c_str(), (m_folder + "\\ask").c_str(), MOVEFILE_REPLACE_EXISTING);
        std::string answer;
        Poll([&] { return !(answer = Answer()).empty(); }, 20000);
        return answer;
    }

    static constexpr const char* kScript = R"PY(import ctypes, ctypes.util, os, sys, time
X = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
W = ctypes.c_ulong
X.XOpenDisplay.restype = ctypes.c_void_p
X.XOpenDisplay.argtypes = [ctypes.c_char_p]
X.XDefaultRootWindow.restype = W
X.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
X.XCreateSimpleWindow.restype = W
X.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, W, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                  ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
for name, args in [("XStoreName", [ctypes.c_void_p, W, ctypes.c_char_p]),
                   ("XMapWindow", [ctypes.c_void_p, W]), ("XRaiseWindow", [ctypes.c_void_p, W]),
                   ("XLowerWindow", [ctypes.c_void_p, W]),
                   ("XMoveResizeWindow", [ctypes.c_void_p, W, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint]),
                   ("XSetInputFocus", [ctypes.c_void_p, W, ctypes.c_int, ctypes.c_ulong]),
                   ("XSync", [ctypes.c_void_p, ctypes.c_int]), ("XFree", [ctypes.c_void_p]),
                   ("XGetInputFocus", [ctypes.c_void_p, ctypes.POINTER(W), ctypes.POINTER(ctypes.c_int)]),
                   ("XQueryTree", [ctypes.c_void_p, W, ctypes.POINTER(W), ctypes.POINTER(W),
                                   ctypes.POINTER(ctypes.POINTER(W)), ctypes.POINTER(ctypes.c_uint)]),
                   ("XFetchName", [ctypes.c_void_p, W, ctypes.POINTER(ctypes.c_char_p)])]:
    getattr(X, name).argtypes = args

class Attributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", W), ("c_class", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                ("save_under", ctypes.c_int), ("colormap", W), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]
X.XGetWindowAttributes.argtypes = [ctypes.c_void_p, W, ctypes.POINTER(Attributes)]

ERRORS = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
X.XSetErrorHandler(ERRORS)  # windows come and go between two looks

folder, x, y, w, h, colour = sys.argv[1], *map(int, sys.argv[2:7])
d = X.XOpenDisplay(None)
root = X.XDefaultRootWindow(d)
me = X.XCreateSimpleWindow(d, root, x, y, w, h, 0, 0, colour)
X.XStoreName(d, me, b"Another program")

def children():
    r, p, c, n = W(), W(), ctypes.POINTER(W)(), ctypes.c_uint()
    if not X.XQueryTree(d, root, ctypes.byref(r), ctypes.byref(p), ctypes.byref(c), ctypes.byref(n)):
        return []
    out = [c[i] for i in range(n.value)]
    if c:
        X.XFree(c)
    return out

def attributes(win):
    a = Attributes()
    return a if X.XGetWindowAttributes(d, win, ctypes.byref(a)) else None

def name(win, depth=3):
    text = ctypes.c_char_p()
    if X.XFetchName(d, win, ctypes.byref(text)) and text.value:
        value = text.value.decode("latin-1")
        return value
    if depth:
        r, p, c, n = W(), W(), ctypes.POINTER(W)(), ctypes.c_uint()
        if X.XQueryTree(d, win, ctypes.byref(r), ctypes.byref(p), ctypes.byref(c), ctypes.byref(n)):
            kids = [c[i] for i in range(n.value)]
            if c:
                X.XFree(c)
            for k in kids:
                found = name(k, depth - 1)
                if found:
                    return found
    return ""

def viewable_over(px, py, pw, ph, above_me):
    """The first viewable top-level window over the rectangle, above this one (or above all)."""
    tops = children()
    start = tops.index(me) + 1 if above_me and me in tops else 0
    found = None
    for win in tops[start:]:
        a = attributes(win)
        if a and a.map_state == 2 and a.x < px + pw and px < a.x + a.width and a.y < py + ph and py < a.y + a.height:
            found = win
            if above_me:
                return win
    return found

def has_keys():
    focus, revert = W(), ctypes.c_int()
    X.XGetInputFocus(d, ctypes.byref(focus), ctypes.byref(revert))
    return focus.value == me

X.XMapWindow(d, me)
X.XSync(d, 0)
while (attributes(me) or Attributes()).map_state != 2:
    time.sleep(0.005)
def answer(text):
    with open(os.path.join(folder, "answer.tmp"), "w") as f:
        f.write(text + "\n")
    os.replace(os.path.join(folder, "answer.tmp"), os.path.join(folder, "answer"))
answer("ready")

covered, first, lost = 0, "", 0
was_covered, had_keys = False, True
place = (x, y, w, h)
while True:
    path = os.path.join(folder, "ask")
    if os.path.exists(path):
        with open(path) as f:
            words = f.read().split()
        os.remove(path)
        if not words:
            continue
        if words[0] == "front":
            place = tuple(map(int, words[1:5]))
            X.XMoveResizeWindow(d, me, *place)
            X.XRaiseWindow(d, me)
            X.XSetInputFocus(d, me, 2, 0)
            X.XSync(d, 0)
            covered, first, lost, was_covered, had_keys = 0, "", 0, False, True
            answer("done")
        elif words[0] == "over":
            place = tuple(map(int, words[1:5]))
            X.XMoveResizeWindow(d, me, *place)
            X.XRaiseWindow(d, me)
            X.XSync(d, 0)
            covered, first, lost, was_covered, had_keys = 0, "", 0, False, has_keys()
            answer("done")
        elif words[0] == "back":
            X.XLowerWindow(d, me)
            X.XSync(d, 0)
            answer("done")
        elif words[0] == "seen":
            answer("%d %d %s" % (covered, lost, first or "-"))
        elif words[0] == "top":
            px, py = int(words[1]), int(words[2])
            win = viewable_over(px, py, 1, 1, False)
            answer(name(win) if win else "-")
        elif words[0] == "keys":
            focus, revert = W(), ctypes.c_int()
            X.XGetInputFocus(d, ctypes.byref(focus), ctypes.byref(revert))
            top = focus.value
            while top > 1:
                r, p, c, n = W(), W(), ctypes.POINTER(W)(), ctypes.c_uint()
                if not X.XQueryTree(d, top, ctypes.byref(r), ctypes.byref(p), ctypes.byref(c), ctypes.byref(n)):
                    top = 0
                    break
                if c:
                    X.XFree(c)
                if p.value == root:
                    break
                top = p.value
            answer((name(top) or hex(top)) if top > 1 and top != root else "-")
        elif words[0] == "quit":
            answer("done")
            break
        continue
    over = viewable_over(*place, True)
    if over and not was_covered:
        covered += 1
        if not first:
            first = name(over) or hex(over)
    was_covered = over is not None
    keys = has_keys()
    if had_keys and not keys:
        lost += 1
    had_keys = keys
    time.sleep(0.005)
)PY";
    std::string m_folder;
};

}  // namespace programtest
