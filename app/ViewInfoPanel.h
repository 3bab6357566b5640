// The lines of the view's information panel in step 0: the inputs, the loaded files, the
// recalculation flags and the memory footprint, built from the document on every paint.
#pragma once

#include "platform/base/CString.h"

#include <cstdint>
#include <vector>

class CZELIMDoc;

enum class InfoLineKind { Heading, Row, Text, Blank };
// How a row's value is shown: its text, a byte count in megabytes followed by the text, or a
// flag as "YES" or "NO".
enum class InfoValueKind { Text, Megabytes, Flag };

struct InfoLine {
    InfoLineKind kind;
    CString label;
    CString value;
    int valueOffset = 0;
    InfoValueKind valueKind = InfoValueKind::Text;
    uint64_t amount = 0;
};

constexpr int kInfoLineHeight = 20;
constexpr int kInfoSecondColumn = 400;

std::vector<InfoLine> InfoPanelFirstColumn(const CZELIMDoc& doc);
std::vector<InfoLine> InfoPanelSecondColumn(const CZELIMDoc& doc);

// The part after the last backslash, or the whole path.
const char* FileNamePart(const char* path);
