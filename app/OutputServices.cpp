/*
 * Reads and writes the output settings through the installed profile, and finds the program's
 * folder. The profile is looked up anew on each call, so a replaced one takes effect at once.
 * LoadBatchOptions and AcceptBatchOptions use the same four section and key pairs, so what one
 * dialog run stores is what the next one starts from.
 */
#include "app/OutputServices.h"

#include "platform/userdata/CUserData.h"
#include "platform/base/EngineServices.h"
#include "ui/controls/CPathDialog.h"

int OutputProfileInt(const char* section, const char* key, int defaultValue)
{
    IOutputProfile* profile = GetOutputServices().profile;
    return profile ? profile->GetInt(section, key, defaultValue) : defaultValue;
}

CString OutputProfileString(const char* section, const char* key, const char* defaultValue)
{
    IOutputProfile* profile = GetOutputServices().profile;
    return profile ? profile->GetString(section, key, defaultValue) : CString(defaultValue);
}

void WriteOutputProfileInt(const char* section, const char* key, int value)
{
    // Without a profile the value is dropped silently, and later reads go on giving their
    // defaults.
    if (IOutputProfile* profile = GetOutputServices().profile)
        profile->WriteInt(section, key, value);
}

void WriteOutputProfileString(const char* section, const char* key, const char* value)
{
    if (IOutputProfile* profile = GetOutputServices().profile)
        profile->WriteString(section, key, value);
}

CString OutputProgramFolder()
{
    // An installed folder is returned as it stands; otherwise the program's path is cut before its
    // last separator, or gives an empty text without one.
    const CString& folder = GetOutputServices().programFolder;
    if (!folder.IsEmpty())
        return folder;
    const CString program = UserDataOs::ProgramFilePath();
    const int slash = program.ReverseFind(kPathSeparator);
    return slash >= 0 ? program.Left(slash) : CString();
}

BatchOptions LoadBatchOptions()
{
    BatchOptions options;
    options.OutputFolder = OutputProfileString("Batch", "Path", "");
    options.ExifDescription = OutputProfileString("EXIF", "Description", "HDR Tone-Mapped with ZELIM6");
    options.ExifCopyright = OutputProfileString("EXIF", "Copyright", "Me Copyright 2015");
    options.FileNameSuffix = OutputProfileString("Batch", "Suffix", "_zelim");
    return options;
}

bool AcceptBatchOptions(const BatchOptions& options)
{
    // Both folder checks come before the first write, so refused options leave the stored values
    // as they were.
    if (options.OutputFolder.IsEmpty()) {
        ShowEngineMessage("Error\nCan't create EMPTY output folder");
        return false;
    }
    if (CPathDialog::EnsureFolderExists(options.OutputFolder) != kFolderOk) {
        ShowEngineMessage("Error\nCan't create output folder");
        return false;
    }
    // Sections and keys must match those in LoadBatchOptions, or the saved texts would not come
    // back. The check boxes and the format are not stored.
    WriteOutputProfileString("Batch", "Path", options.OutputFolder);
    WriteOutputProfileString("Batch", "Suffix", options.FileNameSuffix);
    WriteOutputProfileString("EXIF", "Description", options.ExifDescription);
    WriteOutputProfileString("EXIF", "Copyright", options.ExifCopyright);
    return true;
}
