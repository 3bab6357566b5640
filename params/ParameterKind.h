// Kind codes of parameter entries and parameter-control items; stored in projects and presets.
#pragma once

enum ParameterKind : int {
    kParamSlider = 0,
    kParamCheckBox = 1,         // enables one item (extra +k / -k)
    kParamCaption = 2,
    kParamOptionList = 3,       // one option per row; options separated by "|"
    kParamColor = 4,            // value 0x00BBGGRR
    kParamFileChooser = 5,      // text in the name
    kParamMasterCheckBox = 6,   // enables all following items
    kParamTextField = 7,        // text in the name
    kParamChoiceList = 8,
    kParamFontChoice = 9,       // face name in the name
    kParamNote = 10,
    kParamQuadraticSlider = 11,
    kParamButtonRow = 12,       // value = pressed button from 1, 0 when none
    kParamGammaSlider = 13,
    kParamLogSlider = 14,
    kParamPointPad = 15,
    kParamIntegerField = 16,
    kParamTextBox = 17,         // text in the name
    kParamRangeCheckBox = 18,   // enables a range of items
    kParamSpacer = 19,
    kParamSpherePad = 20,
    kParamColorPad = 21,
    kParamPoint = 22,
    kParamFileList = 23,        // chosen file in the name
    kParamOptionRow = 24,
    kParamHidden = 100,
};

// A code plus this is the read-only variant of the code.
constexpr int kParamReadOnlyOffset = 150;

// Kinds whose text value travels in the entry's name / item's label.
inline bool IsTextParameterKind(int kind)
{
    return kind == kParamFileChooser || kind == kParamTextField || kind == kParamFontChoice ||
           kind == kParamTextBox || kind == kParamFileList;
}

// Kinds whose second number (the extra) is part of the value: the pads.
inline bool IsExtraParameterKind(int kind)
{
    return kind == kParamPointPad || kind == kParamSpherePad || kind == kParamColorPad;
}

// Kinds whose value is a number in the entry's range, read-only variants included (buttons,
// texts, captions, notes, spacers and the file list are not).
inline bool IsRangedParameterKind(int kind)
{
    if (kind >= kParamReadOnlyOffset)
        kind -= kParamReadOnlyOffset;
    switch (kind) {
    case kParamSlider: case kParamCheckBox: case kParamOptionList: case kParamColor:
    case kParamMasterCheckBox: case kParamChoiceList: case kParamQuadraticSlider:
    case kParamGammaSlider: case kParamLogSlider: case kParamIntegerField:
    case kParamRangeCheckBox: case kParamSpherePad: case kParamColorPad: case kParamPoint:
    case kParamOptionRow:
        return true;
    default:
        return false;
    }
}
