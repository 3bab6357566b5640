// What the browser and its path bar ask of the file system: folder listings, folder tests and
// the drives. Paths use backslashes; tests put a fake in place for the drives.
#pragma once

#include "WinTypes.h"
#include "platform/base/CString.h"

#include <vector>

// The drive kinds the browser lists (the system's drive-type codes).
enum : UINT { kDriveRemovable = 2, kDriveFixed = 3, kDriveRemote = 4 };

struct FolderEntry {
    CString name;
    bool isFolder = false;
};

class BrowserFileSystem {
public:
    virtual ~BrowserFileSystem() = default;
    // The entries of folder (which ends in a backslash), "." and ".." included as the system
    // gives them; false when it cannot be read.
    virtual bool List(const CString& folder, std::vector<FolderEntry>& entries) = 0;
    // True when path's attributes can be read and name a folder.
    virtual bool IsFolder(const CString& path) = 0;
    virtual UINT DriveType(const CString& root) = 0;
    // The volume name, empty when it cannot be read.
    virtual CString VolumeLabel(const CString& root) = 0;
};

// The real file system of this build.
BrowserFileSystem& SystemFileSystem();

// True for the drive kinds listed: removable, fixed and remote.
inline bool IsListedDrive(UINT type)
{
    return type == kDriveRemovable || type == kDriveFixed || type == kDriveRemote;
}
