// The quick-help pane's page, link and command-line rules.
#include "app/HelpPageRules.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

// A text shorter than the prefix stops at its zero byte, which differs from the prefix's
// character, so nothing past its end is read.
bool StartsWithNoCase(const char* text, const char* prefix)
{
    for (; *prefix; ++text, ++prefix)
        if (std::tolower((unsigned char)*text) != std::tolower((unsigned char)*prefix))
            return false;
    return true;
}

// The search goes on behind each hit in the old text, so inserted text is not searched again
// within a call. The string to find must not be empty, or the loop would not advance.
void ReplaceAll(CString& text, const char* what, const CString& with)
{
    CString out;
    const size_t length = std::strlen(what);
    const char* s = text.GetString();
    for (const char* hit; (hit = std::strstr(s, what)) != nullptr; s = hit + length) {
        out += CString(s, int(hit - s));
        out += with;
    }
    out += s;
    text = out;
}

}  // namespace

CString HelpFile(const char* programFolder, const char* fileName)
{
    return CString(programFolder) + "\\help\\" + fileName;
}

CString HelpPageFile(const char* programFolder, const char* page)
{
    CString file = HelpFile(programFolder, page);
    const int length = file.GetLength();
    // Only the last four characters are compared, and case counts: "a.htm" and "a.html" stay as
    // they are, "a.HTM" becomes "a.HTM.html".
    const char* tail = file.GetString() + (length >= 4 ? length - 4 : 0);
    if (std::strcmp(tail, "html") != 0 && std::strcmp(tail, ".htm") != 0)
        file += ".html";
    return file;
}

CString EscapeHtml(const char* text)
{
    CString out;
    for (const char* c = text; *c; ++c) {
        switch (*c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        default: out += *c; break;
        }
    }
    return out;
}

CString MessagePageHtml(const char* title, const char* text)
{
    CString html = "<p align=\"center\"><strong>##TITLE##</strong></p><p>##TEXT##</p></body></html>";
    ReplaceAll(html, "##TITLE##", EscapeHtml(title));
    ReplaceAll(html, "##TEXT##", EscapeHtml(text));
    return html;
}

bool IsWebLink(const char* link)
{
    return StartsWithNoCase(link, "http:") || StartsWithNoCase(link, "mailto:") ||
           StartsWithNoCase(link, "https:");
}

HelpLink ClassifyHelpLink(const char* link, int* number)
{
    if (IsWebLink(link))
        return HelpLink::Web;
    if (StartsWithNoCase(link, "command:")) {
        // The 8 skips "command:", so "command:12" gives 12; without digits atoi gives 0.
        if (number)
            *number = std::atoi(link + 8);
        return HelpLink::Command;
    }
    static const struct {
        const char* word;
        HelpLink action;
    } kWords[] = {{"manual", HelpLink::Manual},   {"browser", HelpLink::Browser},
                  {"save", HelpLink::Save},       {"print", HelpLink::Print},
                  {"quicktutorial", HelpLink::QuickTutorial}};
    // Unlike the prefixes above, these words must match whole and in lower case: "Save" counts as
    // a page.
    for (const auto& w : kWords)
        if (std::strcmp(link, w.word) == 0)
            return w.action;
    return HelpLink::Page;
}

CString FrameHelpPageName(const char* page)
{
    CString name = std::strcmp(page, "index.htm") == 0 ? CString("index_full.htm") : CString(page);
    name.MakeLower();
    return name;
}

CString BrowserCommandLine(const char* registered, const char* address)
{
    CString command = registered;
    const char* start = command.GetString();
    // The quoted form is tried first, since a search for the bare one would cut inside the quotes
    // and leave an opening quote behind. For example, "view.exe "%1" -x" keeps "view.exe " and
    // then gets a blank and the address.
    const char* cut = std::strstr(start, "\"%1\"");
    if (!cut)
        cut = std::strstr(start, "%1");
    if (cut)
        command = CString(start, int(cut - start));
    command += " ";
    command += address;
    return command;
}

intptr_t OpenUrlWith(const char* address, const UrlOpenerSystem& system)
{
    const intptr_t shell = system.shellOpen(address);
    // Every early return below hands back the shell's own failure answer, so the caller gets the
    // result of run only when both look-ups succeeded. The first yields a class name such as
    // "htmlfile", under which the second finds the open command.
    if (shell > 32)
        return shell;
    CString fileClass, command;
    if (!system.readClassDefault(".htm", fileClass))
        return shell;
    if (!system.readClassDefault(fileClass + "\\shell\\open\\command", command))
        return shell;
    return system.run(BrowserCommandLine(command, address));
}
