// The main view's rules on the document.
#include "app/ViewRules.h"

#include "app/CZELIMDoc.h"
#include "image/names/FileEndings.h"

// Applies drops to the document and, when the current step has a pane for them, passes the work on
// through NotifyPanes; the zoom test only reads the document.
int TakeDroppedFiles(CZELIMDoc& doc, const std::vector<CString>& paths)
{
    doc.SetModifiedFlag(TRUE);
    // Emptied before the filter runs, so a drop with no accepted path leaves the list empty and
    // returns 0.
    doc.PendingFiles.RemoveAll();
    for (const CString& path : paths)
        if (IsAcceptedDropPath(path))
            doc.PendingFiles.Add(path);
    const int accepted = int(doc.PendingFiles.GetSize());
    if (accepted > 0 && doc.Step == kStepFiles)
        NotifyPanes(kPaneFilesLeft, 18, 0);
    return accepted;
}

int TakeDroppedItem(CZELIMDoc& doc)
{
    if (doc.Step == kStepEffects)
        NotifyPanes(kPaneEffects, 17, 0);
    return 1;
}

bool ZoomCommandsEnabled(const CZELIMDoc& doc)
{
    return doc.Step == kStepEffects || (doc.Step == kStepHDR && doc.GhostDialog != nullptr);
}
