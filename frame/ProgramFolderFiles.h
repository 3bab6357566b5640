// Read-only files of the program folder made at build time by the program's own code: the effect
// layers' pictures in "Modules" (each effect applied to a small drawn landscape), the plug-in
// picture, the export chime "done.wav" and the user manual "help.pdf" made from the help pages.
#pragma once

#include "WinTypes.h"
#include "platform/base/CString.h"

#include <string>
#include <vector>

class CLayerMaster;
class CQuickBitmap;

// The effect pictures' size: the effects library's cell, which asks for exactly this.
constexpr int kModuleIconWidth = 80;
constexpr int kModuleIconHeight = 50;

// The drawn landscape the pictures start from: sky, sun, hills, a lake and a red house;
// width x height top-down 8-bit RGB.
std::vector<BYTE> DrawIconSampleScene(int width, int height);

// The stack rendered over the landscape drawn at width x height (the tone-mapped image; the input
// layer shows it darker, as a 0 EV exposure) into output, made that size. False for an empty size.
bool RenderSampleScene(CLayerMaster& stack, int width, int height, CQuickBitmap& output);

// The layer type applied with its default parameters over the landscape (rendered at twice the
// size through the stack, then averaged down), width x height top-down RGB, and the layer's key.
// False for a type the factory does not make.
bool RenderEffectIcon(int type, int width, int height, std::vector<BYTE>& rgb, CString& key);

// The plug-in layers' fallback picture: a puzzle piece on the dark ground.
std::vector<BYTE> DrawPluginIcon(int width, int height);

// Writes "<key>.png" for every layer type of the factory and "plugin.png" into the folder
// (made when missing); false with a reason when a file could not be written.
bool WriteModuleIcons(const char* modulesFolder, CString& error);

// A short two-tone chime: 16-bit PCM mono RIFF/WAVE bytes.
constexpr int kChimeSampleRate = 22050;
constexpr int kChimeMilliseconds = 700;
std::vector<BYTE> MakeChimeWave();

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

// Writes a whole file; false when it could not be written.
bool WriteBytesToFile(const char* path, const std::vector<BYTE>& bytes);
