// bz::gui::Assets on Windows: the pictures are resources of the module that
// holds this code, mapped with it, so `data` points into the module image.
#include "gui/Assets.h"

#include "gui/win32/ResourceAssets.h"

#include <windows.h>

#include <mutex>
#include <stdexcept>

namespace bz::gui {

namespace {

void moduleAnchor() {}

const std::vector<EmbeddedAsset>& table() {
    static std::once_flag once;
    static std::vector<EmbeddedAsset> assets;
    std::call_once(once, [] {
        HMODULE module = nullptr;
        GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                               GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCSTR>(&moduleAnchor), &module);
        for (std::size_t i = 0; i < kAssetResourceCount; ++i) {
            const AssetResource& entry = kAssetResources[i];
            HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(entry.id), RT_RCDATA);
            HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
            const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
            if (bytes == nullptr)
                continue; // a picture the module lacks is missing, not broken
            assets.push_back({entry.name, static_cast<const unsigned char*>(bytes),
                              static_cast<std::size_t>(SizeofResource(module, found))});
        }
    });
    return assets;
}

} // namespace

const EmbeddedAsset* Assets::find(const std::string& name) {
    for (const EmbeddedAsset& asset : table()) {
        if (name == asset.name)
            return &asset;
    }
    return nullptr;
}

BitmapPtr Assets::loadBitmap(const std::string& name) {
    const EmbeddedAsset* asset = find(name);
    if (!asset)
        throw std::runtime_error("No built-in picture named " + name);
    return Bitmap::fromPng(asset->data, asset->size, name);
}

std::vector<std::string> Assets::names() {
    std::vector<std::string> out;
    for (const EmbeddedAsset& asset : table())
        out.push_back(asset.name);
    return out;
}

} // namespace bz::gui
