// The automatic alignment searches of the editor: the difference score over the preview crops,
// the axis and angle searches, and the Quick, Precise and all-images drivers.
#pragma once

#include "align/AlignEditorState.h"
#include "align/IAlignEditorHooks.h"

#include <functional>

constexpr int kScoreBorder = 50;  // crop pixels left out of the score on every side
constexpr int kFirstOffsetStep = 16;
constexpr double kFirstAngleStep = 5.0;
constexpr double kLastAngleStep = 0.1;
constexpr int kMaxSearchTries = 24;
constexpr int kOffsetPasses = 4;
constexpr int kMaxQuickOffset = 79;
constexpr double kMaxQuickAngle = 10.0;
constexpr int kPreciseRadius = 5;
constexpr int kPreciseAllRadius = 2;

// True when the crops leave pixels to compare inside the border.
bool CanScoreCrops(const AlignEditorState& state);

// Mean colour difference of the crops with the current crop moved by (dx, dy) and turned by
// `angle` degrees; 0 when nothing can be compared.
double AlignDifferenceScore(const AlignEditorState& state, int dx, int dy, float angle);

// Moves `position` to a minimum of score by halving steps; returns the tries made.
int AxisSearch(int& position, const std::function<double(int)>& score);
// The angle of least score, searched from 0 degrees; tries counts the tries when given.
double AngleSearch(const std::function<double(double)>& score, int* tries = nullptr);

// The editor's operations. needRealign is the document's flag, cleared when the search ran;
// null without a document. Quick Align leaves the alignment unchanged and returns false when
// the crops are too small to score.
bool AutoRotateSearch(AlignEditorState& state);
bool AutoAlignDifference(AlignEditorState& state, IAlignEditorHooks& hooks, int* needRealign);
bool PreciseAlign(AlignEditorState& state, IAlignEditorHooks& hooks, int* needRealign);
void QuickAlignAll(AlignEditorState& state, IAlignEditorHooks& hooks, int* needRealign);
void PreciseAlignAll(AlignEditorState& state, IAlignEditorHooks& hooks, int* needRealign);

// A file name without its folder.
CString FileTitleWithExtension(const CString& fileName);
