// The program folder's user manual "help.pdf", made at build time from the help pages by a small
// PDF writer of our own.
#pragma once

#include "WinTypes.h"
#include "platform/base/CString.h"

#include <string>
#include <vector>

// One help page as plain text: its title and its paragraphs (list items become "- " lines).
struct HelpPageText {
    std::string title;
    std::vector<std::string> paragraphs;
    std::vector<std::string> links;  // the local .htm pages it links to, in order
};
HelpPageText ParseHelpPage(const std::string& html);

// A manual page: a title and paragraphs; subheadings are paragraphs starting with "## ".
struct ManualPage {
    std::string title;
    std::vector<std::string> paragraphs;
};
// A PDF document, one page per manual page (more when a page's text runs over), in Helvetica.
std::vector<BYTE> MakeManualPdf(const std::string& documentTitle,
                                const std::vector<ManualPage>& pages);
// The manual from the help folder: one page per workflow step, the step's own page followed by
// the pages it links to. False with a reason when a step page is missing.
bool BuildManualFromHelp(const char* helpFolder, std::vector<ManualPage>& pages, CString& error);
