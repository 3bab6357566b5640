// The Files pane's work on the document, without its window: adding files, the exposure guess,
// the single-HDR rule, the browser picks, and the batch sets with their pictures.
#pragma once

#include "app/CZELIMDoc.h"

#include <vector>

constexpr int kInputThumbWidth = 200;
constexpr int kInputThumbHeight = 150;
constexpr int kBatchPictureHeight = 35;
constexpr COLORREF kBatchCanvasColor = RGB(112, 119, 129);
constexpr int kGuessSampleSize = 100;
constexpr double kEVPerLevel = 0.03125;  // one EV per 32 brightness levels

// All four "needs work again" flags of the document.
void MarkAllOutdated(CZELIMDoc& doc);

// "D:\\x" (colon and two backslashes from the second character) becomes "D:\x".
CString RepairRootPath(const CString& path);
// The name's last four characters, lower-cased, are one the drop accepts.
bool IsDroppableImageName(const char* path);
// The text after the last backslash, its first character upper-cased.
CString InputFileTitle(const CString& path);
CString InputItemCaption(double ev, bool handEdited);
CString InputItemSubtitle(const InputFileEntry& entry);

// Mean of (R + G + B) / 3 in 0..255 over a 100 x 100 copy of the thumbnail; previous when it has
// no pixels.
int MeasureThumbnailBrightness(const CISImageEx& thumbnail, int previous);
// The reference brightness of the exposure guess for brightness values in any order.
int GuessReferenceBrightness(std::vector<int> brightness);
// The guessed EV of a brightness against the reference, truncated to hundredths.
double GuessedExposureValue(int brightness, int reference);
// Measures every input and gives each input at exactly 0 EV its guess; nothing below two inputs.
void GuessExposureValues(CZELIMDoc& doc);

// One chosen file into the inputs; an HDR file's path goes to hdrPath. False, and nothing added,
// for an image file that cannot be read.
bool AddImageFile(CZELIMDoc& doc, const CString& chosen, CString& hdrPath);
// The message naming the files an addition left out; empty for none.
CString NotAddedText(const std::vector<CString>& paths);
// The folder remembered for the next import: the text before the last backslash.
CString ImportFolderOfPath(const CString& path);

// Only one HDR input may stay: asks, then keeps the HDR input (Yes) or drops the new file (No).
void ApplySingleHdrRule(CZELIMDoc& doc, const char* path);

// The inputs rebuilt from the browser picks, keeping the hand-set EV of paths seen before.
void ReloadInputsFromBrowserPicks(CZELIMDoc& doc);
// False when index is no input.
bool RemoveInputAt(CZELIMDoc& doc, int index);

// Batch sets.
int BatchPictureGap(int thumbnailHeight);
// The thumbnails side by side at full size on a grey canvas.
void MakeBatchCanvas(const BatchSet& set, CISImageEx& canvas);
// The set's picture: the thumbnails side by side on a grey canvas, scaled to 35 px high.
void MakeBatchPicture(const BatchSet& set, CISImageEx& picture);
// Picture and name of a set just filled.
void FinishBatchSet(BatchSet& set);
CString BatchItemCaption(const BatchSet& set);
// The inputs become one set (guessing EVs first when more than one sits at 0); false without
// inputs. The inputs are cleared.
bool AddInputsAsOneSet(CZELIMDoc& doc);
// Every input becomes a set of its own; false without inputs. The inputs are cleared.
bool AddInputsAsIndividualSets(CZELIMDoc& doc);
// The set's files become the inputs; false when index is no set.
bool LoadBatchSetAsInputs(CZELIMDoc& doc, int index);
// False when index is no set.
bool RemoveBatchSetAt(CZELIMDoc& doc, int index);

// The layout of the pane: where each control goes for the client size.
enum FilesPaneSlot : int {
    kSlotInputList = 207,
    kSlotBatchList = 208,
    kSlotExposureCaption = 1018,
    kSlotExposureEdit = 1017,
    kSlotExposureSlider = 193,
    kSlotBatchCaption = 1019,
    kSlotAddSet = 1162,
    kSlotRunBatch = 1163,
    kSlotRemoveSet = 1164,
    kSlotToggleBatch = 1161,
};

struct FilesPaneItem {
    int id = 0;
    RECT rect{};
    bool shown = true;
};

// current: every slot's rectangle now (client pixels); the rectangles and visibility after the
// layout, in the same order.
std::vector<FilesPaneItem> LayoutFilesPane(const std::vector<FilesPaneItem>& current,
                                           int clientWidth, int clientHeight, int minimumHeight,
                                           bool batchShown);
