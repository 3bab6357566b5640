// Scripted option dialogs and profile for the save commands and the batch.
#pragma once

#include "platform/userdata/CUserData.h"
#include "app/OutputServices.h"
#include "image/CQuickBitmap.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

// A path written with backslashes, in the build's separators.
inline std::string Sep(std::string path)
{
    for (char& c : path)
        if (c == '\\')
            c = kPathSeparator;
    return path;
}

// A folder of this build as the folder picker's rules take it: natively a drive letter stands
// for the root and backslashes for slashes.
inline std::string PickerPath(std::string path)
{
    // Here the path already has the form the picker takes.
    if (kPathSeparator == '\\')
        return path;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    // The path must be absolute, as its leading slash becomes the one after the drive: "/tmp/a"
    // gives "C:\tmp\a".
    return "C:" + path;
}

// Keeps the settings in two open maps, so a test can set values beforehand and read what was
// written. Numbers and texts are separate: a value written as one isn't found as the other.
class FakeOutputProfile : public IOutputProfile {
public:
    int GetInt(const char* section, const char* key, int def) override
    {
        auto it = ints.find(Key(section, key));
        return it == ints.end() ? def : it->second;
    }
    void WriteInt(const char* section, const char* key, int value) override
    {
        ints[Key(section, key)] = value;
    }
    CString GetString(const char* section, const char* key, const char* def) override
    {
        // A stored empty text counts as found and is returned in place of the default; the default
        // serves only for a missing key.
        auto it = strings.find(Key(section, key));
        return it == strings.end() ? CString(def) : CString(it->second.c_str());
    }
    void WriteString(const char* section, const char* key, const char* value) override
    {
        // A null value is stored as an empty text, since a std::string can't be assigned from
        // null; the key stays in the map.
        strings[Key(section, key)] = value ? value : "";
    }
    static std::string Key(const char* section, const char* key)
    {
        return std::string(section) + "\\" + key;
    }
    std::map<std::string, int> ints;
    std::map<std::string, std::string> strings;
};

class FakeOutputDialogs : public IOutputDialogs {
public:
    INT_PTR RunSaveFinalOptions(SaveFinalOptions& options) override
    {
        // Copied before the edit below, so tests see what the caller passed in, not what the
        // scripted user made of it.
        seenOptions = options;
        // The size is noted during the call, so a test can check it even if the bitmap is gone
        // afterwards. Without a valid thumbnail the earlier numbers stay.
        if (options.Thumbnail && options.Thumbnail->IsValid()) {
            thumbWidth = options.Thumbnail->GetWidth();
            thumbHeight = options.Thumbnail->GetHeight();
        }
        // Calling an empty std::function throws, so a test that sets no edit gets the options back
        // unchanged.
        if (editOptions)
            editOptions(options);
        return optionsAnswer;
    }
    INT_PTR RunBatchOptions(BatchOptions& options) override
    {
        ++batchDialogs;
        seenBatch = options;
        if (editBatch)
            editBatch(options);
        return batchAnswer;
    }

    INT_PTR optionsAnswer = IDOK;
    std::function<void(SaveFinalOptions&)> editOptions;
    SaveFinalOptions seenOptions;
    int thumbWidth = 0, thumbHeight = 0;
    INT_PTR batchAnswer = IDOK;
    std::function<void(BatchOptions&)> editBatch;
    BatchOptions seenBatch;
    int batchDialogs = 0;
};
