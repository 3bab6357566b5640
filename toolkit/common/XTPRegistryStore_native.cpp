// The key store in memory, for the native build.
#include "toolkit/common/XTPRegistryStore.h"

#include <map>
#include <memory>
#include <string>

namespace {

// Keeps the registry as a tree of nodes in memory that lasts as long as the process. A key handle
// is simply the address of its node, with null standing for the root, so closing does nothing.
// Creating and deleting find their node through Walk, while the value functions work on the node
// directly. A parent owns its children, so deleting a key frees all below it, and handles into
// that part must not be used afterwards.
struct Node {
    std::map<std::string, std::unique_ptr<Node>> keys;
    std::map<std::string, std::pair<DWORD, std::vector<BYTE>>> values;
};

Node& RootNode()
{
    static Node root;
    return root;
}

Node* NodeOf(HKEY key)
{
    return key ? reinterpret_cast<Node*>(key) : &RootNode();
}

// Walks a backslash-separated path, creating keys when asked.
Node* Walk(Node* node, const char* path, bool create)
{
    std::string rest = path ? path : "";
    size_t start = 0;
    while (node && start <= rest.size()) {
        size_t end = rest.find('\\', start);
        std::string part =
            rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Empty parts are skipped, so doubled or trailing backslashes make no difference and an
        // empty path yields the starting node.
        if (!part.empty()) {
            auto& slot = node->keys[part];
            if (!slot) {
                if (!create) {
                    // The lookup above has already inserted an empty slot; it is taken out again
                    // so that a mere search leaves no null child behind.
                    node->keys.erase(part);
                    return nullptr;
                }
                slot = std::make_unique<Node>();
            }
            node = slot.get();
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return node;
}

}  // namespace

// The access rights play no part here, and since missing keys are created the result is never
// null.
HKEY XTPRegCreateKey(HKEY parent, const char* path, DWORD)
{
    return reinterpret_cast<HKEY>(Walk(NodeOf(parent), path, true));
}

void XTPRegCloseKey(HKEY) {}

BOOL XTPRegQueryValue(HKEY key, const char* name, DWORD* type, std::vector<BYTE>& data)
{
    Node* node = NodeOf(key);
    auto it = node->values.find(name ? name : "");
    // A missing value leaves both type and data as they were.
    if (it == node->values.end())
        return FALSE;
    if (type)
        *type = it->second.first;
    data = it->second.second;
    return TRUE;
}

BOOL XTPRegSetValue(HKEY key, const char* name, DWORD type, const void* data, DWORD size)
{
    const BYTE* bytes = static_cast<const BYTE*>(data);
    // Replaces an earlier value of the same name, type included; a null name means the unnamed
    // value.
    NodeOf(key)->values[name ? name : ""] = {type, std::vector<BYTE>(bytes, bytes + size)};
    return TRUE;
}

BOOL XTPRegDeleteValue(HKEY key, const char* name)
{
    return NodeOf(key)->values.erase(name ? name : "") > 0;
}

BOOL XTPRegDeleteTree(HKEY parent, const char* path)
{
    std::string full = path ? path : "";
    size_t cut = full.rfind('\\');
    // Splits off the last part: for "A\B\C" it finds "A\B" without creating anything and erases
    // "C" there. A path without a backslash is erased directly under the parent.
    Node* holder = cut == std::string::npos
                       ? NodeOf(parent)
                       : Walk(NodeOf(parent), full.substr(0, cut).c_str(), false);
    if (!holder)
        return FALSE;
    return holder->keys.erase(cut == std::string::npos ? full : full.substr(cut + 1)) > 0;
}
