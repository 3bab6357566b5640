// What the user is told after loading: the inputs that could not be read, and exposures whose
// sizes differ.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/CPtrArray.h"

#include <vector>

// The message naming the inputs left out because they could not be read; empty for none.
CString UnreadableInputsText(const std::vector<CString>& paths);
// The message naming every loaded exposure with its size when the exposures (HDR inputs aside)
// are not all of one size; empty when they are.
CString DifferentSizesText(const CPtrArray& sourceImages);
