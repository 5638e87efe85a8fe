#include "gui/Assets.h"

#include <stdexcept>

namespace bz::gui {

// Defined in the generated source of tools/assets.
extern const EmbeddedAsset kEmbeddedAssets[];
extern const std::size_t kEmbeddedAssetCount;

const EmbeddedAsset* Assets::find(const std::string& name) {
    for (std::size_t i = 0; i < kEmbeddedAssetCount; ++i) {
        if (name == kEmbeddedAssets[i].name)
            return &kEmbeddedAssets[i];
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
    for (std::size_t i = 0; i < kEmbeddedAssetCount; ++i)
        out.push_back(kEmbeddedAssets[i].name);
    return out;
}

} // namespace bz::gui
