// The effect layers' pictures of the program folder's "Modules", made at build time: each layer
// type applied with its defaults to a small drawn landscape, and the plug-in picture.
#pragma once

#include "WinTypes.h"
#include "platform/base/CString.h"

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
