// The key store over ADVAPI32.
#include "toolkit/common/XTPRegistryStore.h"

namespace {

// Maps the key store onto the registry calls, with a null parent turned into the current user's
// root when keys are created or deleted. Handles from XTPRegCreateKey are real system handles and
// must be given back through XTPRegCloseKey. The value functions pass the handle on unchanged.
HKEY Root(HKEY parent)
{
    return parent ? parent : HKEY_CURRENT_USER;
}

}  // namespace

HKEY XTPRegCreateKey(HKEY parent, const char* path, DWORD access)
{
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (::RegCreateKeyExA(Root(parent), path, 0, nullptr, 0, access, nullptr, &key, &disposition) !=
        ERROR_SUCCESS)
        return nullptr;
    return key;
}

void XTPRegCloseKey(HKEY key)
{
    if (key)
        ::RegCloseKey(key);
}

BOOL XTPRegQueryValue(HKEY key, const char* name, DWORD* type, std::vector<BYTE>& data)
{
    DWORD size = 0;
    // The first call has no buffer and only asks for the type and size; the second fetches the
    // bytes. The data counts only when TRUE is returned.
    if (::RegQueryValueExA(key, name, nullptr, type, nullptr, &size) != ERROR_SUCCESS)
        return FALSE;
    // One spare zero so text without its terminator still ends.
    data.assign(size + 1, 0);
    if (::RegQueryValueExA(key, name, nullptr, type, data.data(), &size) != ERROR_SUCCESS)
        return FALSE;
    data.resize(size);
    return TRUE;
}

BOOL XTPRegSetValue(HKEY key, const char* name, DWORD type, const void* data, DWORD size)
{
    return ::RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size) ==
           ERROR_SUCCESS;
}

BOOL XTPRegDeleteValue(HKEY key, const char* name)
{
    return ::RegDeleteValueA(key, name) == ERROR_SUCCESS;
}

BOOL XTPRegDeleteTree(HKEY parent, const char* path)
{
    HKEY key = nullptr;
    if (::RegOpenKeyExA(Root(parent), path, 0, KEY_READ | KEY_WRITE, &key) != ERROR_SUCCESS)
        return FALSE;
    // A key name has at most 255 characters, plus the terminator.
    char child[256];
    for (;;) {
        // The call overwrites length with the name's length, so it is set again on each pass.
        DWORD length = sizeof(child);
        // Index 0 is right every time, because deleting a child moves the next one to the front.
        if (::RegEnumKeyExA(key, 0, child, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        // Stops at a child that will not go, since index 0 would return it forever.
        if (!XTPRegDeleteTree(key, child))
            break;
    }
    ::RegCloseKey(key);
    // RegDeleteKeyA refuses a key that still has sub-keys, so a child left behind makes the whole
    // call return FALSE.
    return ::RegDeleteKeyA(Root(parent), path) == ERROR_SUCCESS;
}
