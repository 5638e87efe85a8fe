/*
 * Looks up an RCDATA resource by number in the module that contains this code and returns a view
 * of its bytes. If the find, load or lock step fails, it returns an empty asset.
 */
#include "gui/win32/ResourceAssets.h"

#include <windows.h>

namespace bz::gui::win32 {

namespace {
void moduleAnchor() {}
} // namespace

EmbeddedAsset resourceAsset(const char* name, int id) {
    HMODULE module = nullptr;
    // The address of moduleAnchor identifies this code's own module. The refcount is left
    // unchanged, so nothing needs to be freed.
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&moduleAnchor), &module);
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), RT_RCDATA);
    HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr)
        return {name, nullptr, 0};
    return {name, static_cast<const unsigned char*>(bytes),
            static_cast<std::size_t>(SizeofResource(module, found))};
}

} // namespace bz::gui::win32
