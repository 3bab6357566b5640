// What the save commands and the batch ask of the user and the profile: the options dialogs and
// the registry, behind interfaces the Windows half fills and tests script. (The save-file dialog
// is the framework's, which tests script themselves.)
#pragma once

#include "WinTypes.h"
#include "platform/base/CString.h"

class CQuickBitmap;

// The save options dialog's values.
struct SaveFinalOptions {
    int FileType = 0;  // 0 JPEG with EXIF, 1 other types, 2 16-bit TIFF, 3 layered PSD
    int CopyExifTags = 1;
    int EnhancedSampling = 1;
    int Dpi = 0;
    CString UserComment;
    CString InputName;
    CString Copyright;
    CString Description;
    CQuickBitmap* Thumbnail = nullptr;  // the caller's; the chosen overlay is blended into it
};

constexpr int kSaveFinalTypeCount = 4;
constexpr int kBatchFormatJpeg = 0;
constexpr int kBatchFormatPng = 1;

// The batch options dialog's values.
struct BatchOptions {
    CString OutputFolder;
    CString ExifDescription;
    CString ExifCopyright;
    CString FileNameSuffix;
    int AutoAlign = 1;
    int CopyExif = 1;
    int OverwriteExisting = 0;
    int OutputFormat = kBatchFormatJpeg;
    int LargeMisalignment = 0;
};

class IOutputDialogs {
public:
    virtual ~IOutputDialogs() = default;
    // IDOK when confirmed; the options are edited in place.
    virtual INT_PTR RunSaveFinalOptions(SaveFinalOptions& options) = 0;
    virtual INT_PTR RunBatchOptions(BatchOptions& options) = 0;
};

class IOutputProfile {
public:
    virtual ~IOutputProfile() = default;
    virtual int GetInt(const char* section, const char* key, int defaultValue) = 0;
    virtual void WriteInt(const char* section, const char* key, int value) = 0;
    virtual CString GetString(const char* section, const char* key, const char* defaultValue) = 0;
    virtual void WriteString(const char* section, const char* key, const char* value) = 0;
};

struct OutputServices {
    IOutputDialogs* dialogs = nullptr;  // none: the commands and the batch do nothing
    IOutputProfile* profile = nullptr;  // none: defaults are read and nothing is kept
    CString programFolder;              // empty: the running program's folder
};

// The process-wide set; the Windows build starts with the program's dialogs and profile.
OutputServices& GetOutputServices();

// Registry values with their defaults, through the installed profile.
int OutputProfileInt(const char* section, const char* key, int defaultValue);
CString OutputProfileString(const char* section, const char* key, const char* defaultValue);
void WriteOutputProfileInt(const char* section, const char* key, int value);
void WriteOutputProfileString(const char* section, const char* key, const char* value);

// The folder of the running program, without a final separator.
CString OutputProgramFolder();

// The batch options read from the registry, check boxes and format at their starting values.
BatchOptions LoadBatchOptions();
// The batch dialog's "Start": the output folder must be given and made to exist; then the
// texts are written to the registry. False (with a message) keeps the dialog open.
bool AcceptBatchOptions(const BatchOptions& options);

// What the commands need of the file system; one implementation per build.
namespace OutputOs {
bool FileExists(const char* path);
bool IsReadOnlyFile(const char* path);
}  // namespace OutputOs
