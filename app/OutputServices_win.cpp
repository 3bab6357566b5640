// The program's option dialogs and registry behind the output interfaces.
#include "app/OutputServices.h"

#include "app/CBatchOptionsDlg.h"
#include "app/CSaveFinalDlg.h"
#include "platform/fw/CWinApp.h"

#include <cstring>

namespace {

// Every call asks AfxGetApp() anew and keeps no state. Without an application object a read gives
// back the caller's default and a write is dropped.
class ProgramOutputProfile : public IOutputProfile {
public:
    int GetInt(const char* section, const char* key, int defaultValue) override
    {
        CWinApp* app = AfxGetApp();
        return app ? int(app->GetProfileInt(section, key, defaultValue)) : defaultValue;
    }
    void WriteInt(const char* section, const char* key, int value) override
    {
        if (CWinApp* app = AfxGetApp())
            app->WriteProfileInt(section, key, value);
    }
    CString GetString(const char* section, const char* key, const char* defaultValue) override
    {
        CWinApp* app = AfxGetApp();
        return app ? app->GetProfileString(section, key, defaultValue) : CString(defaultValue);
    }
    void WriteString(const char* section, const char* key, const char* value) override
    {
        if (CWinApp* app = AfxGetApp())
            app->WriteProfileString(section, key, value);
    }
};

// Each run copies the options into a new dialog before DoModal and copies them back only on IDOK,
// so any other answer leaves the caller's options as they were.
class ProgramOutputDialogs : public IOutputDialogs {
public:
    INT_PTR RunSaveFinalOptions(SaveFinalOptions& options) override
    {
        CSaveFinalDlg dialog;
        dialog.Thumbnail = options.Thumbnail;
        dialog.Dpi = options.Dpi;
        dialog.Copyright = options.Copyright;
        dialog.UserComment = options.UserComment;
        dialog.InputName = options.InputName;
        dialog.Description = options.Description;
        dialog.FileType = options.FileType;
        dialog.CopyExifTags = options.CopyExifTags;
        dialog.EnhancedSampling = options.EnhancedSampling;
        const INT_PTR answer = dialog.DoModal();
        // Thumbnail goes in but does not come back; the other eight fields do. A field added to
        // the dialog needs a line in both lists to survive the round trip.
        if (answer == IDOK) {
            options.FileType = dialog.FileType;
            options.CopyExifTags = dialog.CopyExifTags;
            options.EnhancedSampling = dialog.EnhancedSampling;
            options.Dpi = dialog.Dpi;
            options.UserComment = dialog.UserComment;
            options.InputName = dialog.InputName;
            options.Copyright = dialog.Copyright;
            options.Description = dialog.Description;
        }
        return answer;
    }

    INT_PTR RunBatchOptions(BatchOptions& options) override
    {
        CBatchOptionsDlg dialog;
        dialog.OutputFolder = options.OutputFolder;
        dialog.ExifDescription = options.ExifDescription;
        dialog.ExifCopyright = options.ExifCopyright;
        dialog.FileNameSuffix = options.FileNameSuffix;
        const INT_PTR answer = dialog.DoModal();
        // Four fields go in, but the whole struct is replaced by what Options() returns, so that
        // result must be complete.
        if (answer == IDOK)
            options = dialog.Options();
        return answer;
    }
};

}  // namespace

// The statics are built on the first call and destroyed in reverse order, so the two pointers in
// services stay valid as long as it does. All callers share this one object, and a change made
// through the reference is seen by the rest.
OutputServices& GetOutputServices()
{
    static ProgramOutputProfile profile;
    static ProgramOutputDialogs dialogs;
    static OutputServices services{&dialogs, &profile, CString()};
    return services;
}

namespace OutputOs {

bool FileExists(const char* path)
{
    const DWORD attributes = ::GetFileAttributesA(path);
    // A failed query gives INVALID_FILE_ATTRIBUTES, so a path that is missing or cannot be queried
    // answers false, as a folder does.
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// False can mean a writable file, a folder or no file at all. Only the read-only attribute counts;
// access rights are not consulted.
bool IsReadOnlyFile(const char* path)
{
    const DWORD attributes = ::GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           (attributes & FILE_ATTRIBUTE_READONLY);
}

}  // namespace OutputOs
