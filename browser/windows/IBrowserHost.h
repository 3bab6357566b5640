// What the image browser dialog asks of the program around it. The image view implements it;
// the browser never reaches the document, the view or the frame otherwise.
#pragma once

#include "image/CISImageEx.h"
#include "platform/base/CString.h"

class IBrowserHost {
public:
    virtual ~IBrowserHost() = default;
    // False when no document is open: clicks then check files but store no picks.
    virtual bool HasDocument() = 0;
    virtual void ClearBrowserPicks() = 0;
    // The document keeps its own copy of the image.
    virtual void AddBrowserPick(CISImageEx& image, const CString& path) = 0;
    // The pane notification (target, code, argument) through the main frame, when it exists.
    virtual void NotifyPanes(int target, int code, int argument) = 0;
    // Destroys and deletes the dialog; the host's close.
    virtual void CloseBrowser() = 0;
};
