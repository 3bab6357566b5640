// The lines of the view's information panel in step 0: the inputs, the loaded files, the
// recalculation flags and the memory footprint, built from the document on every paint.
#pragma once

#include "platform/base/CString.h"

#include <cstdint>
#include <vector>

class CZELIMDoc;

enum class InfoLineKind { Heading, Row, Text, Blank };

struct InfoLine {
    InfoLineKind kind;
    CString label;
    CString value;
    int valueOffset = 0;
};

constexpr int kInfoLineHeight = 20;
constexpr int kInfoSecondColumn = 400;

std::vector<InfoLine> InfoPanelFirstColumn(const CZELIMDoc& doc);
std::vector<InfoLine> InfoPanelSecondColumn(const CZELIMDoc& doc);

// "%.2fMB" of the byte count in MiB, "n/a" for none.
CString FormatMegabytes(uint64_t bytes);
const char* YesNoText(int flag);
// The part after the last backslash, or the whole path.
const char* FileNamePart(const char* path);
