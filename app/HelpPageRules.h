// The quick-help pane's rules: which file a page request loads, the HTML of a message page, what
// a clicked link means, the frame's page names and the command line that opens an address with
// the registered HTML application.
#pragma once

#include "platform/base/CString.h"

#include <cstdint>
#include <functional>

// program folder + "\help\" + page, ".html" appended unless the name ends in "html" or ".htm".
CString HelpPageFile(const char* programFolder, const char* page);
CString HelpFile(const char* programFolder, const char* fileName);

// The text sent after "empty.htm": the title (put in first) and the text, both with <, > and &
// escaped, in a page that ends with its closing tag.
CString MessagePageHtml(const char* title, const char* text);
CString EscapeHtml(const char* text);

enum class HelpLink { Web, Command, Manual, Browser, Save, Print, QuickTutorial, Page };

// "http:", "mailto:" or "https:" at the start, in any case.
bool IsWebLink(const char* link);
// What a clicked link asks for; the command number of "command:" links goes to number.
HelpLink ClassifyHelpLink(const char* link, int* number = nullptr);

// The frame's page name: "index.htm" asked exactly becomes "index_full.htm"; then lower-cased.
CString FrameHelpPageName(const char* page);

// The registered command line with the address in place of its first quoted (else bare) "%1"
// and whatever followed dropped; without a placeholder the address is appended after a blank.
CString BrowserCommandLine(const char* registered, const char* address);

// What OpenUrlInBrowser asks of the system: the shell's open (its result, above 32 on success),
// the default value of a key under HKEY_CLASSES_ROOT (false when the key cannot be opened) and
// running a command line (its result).
struct UrlOpenerSystem {
    std::function<intptr_t(const char* address)> shellOpen;
    std::function<bool(const char* subKey, CString& value)> readClassDefault;
    std::function<intptr_t(const char* commandLine)> run;
};
// The shell first; on failure the command registered for .htm files with the address.
intptr_t OpenUrlWith(const char* address, const UrlOpenerSystem& system);
