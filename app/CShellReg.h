// The key/value list of the exchange file another program reads.
#pragma once

#include "platform/base/CPtrArray.h"
#include "platform/base/CString.h"

struct ShellRegEntry {
    CString Key;  // upper case
    CString Value;
    double Number = 0.0;
    int Integer = 0;
};

constexpr int kShellRegMark = 111111;
constexpr const char* kShellRegTitle = "Kestrelvane File Exchange";

class CShellReg {
public:
    CShellReg() = default;
    virtual ~CShellReg();
    CShellReg(const CShellReg&) = delete;
    CShellReg& operator=(const CShellReg&) = delete;

    void RemoveAll();
    // The key is stored upper-cased, the value as given.
    void AddPair(CString key, CString value);
    // Creates or truncates the file; FALSE, with nothing written, when it cannot be created.
    BOOL Save(const char* path) const;

    CPtrArray Entries;  // ShellRegEntry records, owned
};
