/*
 * Finds pictures built into the program by name, using a linear scan of the embedded table. For
 * scale 2 or more, loadBitmap asks for the "@2x" name and decodes it. It then appends any numbered
 * continuation parts of that image.
 */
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

BitmapPtr Assets::loadBitmap(const std::string& name, int scale) {
    std::string wanted = name;
    if (scale >= 2) {
        auto dot = name.rfind('.');
        wanted = name.substr(0, dot) + "@2x" + (dot == std::string::npos ? "" : name.substr(dot));
    }
    const EmbeddedAsset* asset = find(wanted);
    if (!asset)
        throw std::runtime_error("No built-in picture named " + wanted);
    BitmapPtr bitmap = Bitmap::fromPng(asset->data, asset->size, wanted, scale >= 2 ? 2 : 1);
    // A strip too tall for one image comes in parts: "X@2x-1.png", ...
    const std::string stem = wanted.substr(0, wanted.rfind('.'));
    // Stops at the first missing part number, so parts must be numbered consecutively from 1.
    for (int part = 1;; ++part) {
        std::string partName = stem + "-" + std::to_string(part) + ".png";
        const EmbeddedAsset* more = find(partName);
        if (!more)
            break;
        bitmap->appendPng(more->data, more->size, partName);
    }
    return bitmap;
}

std::vector<std::string> Assets::names() {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < kEmbeddedAssetCount; ++i)
        out.push_back(kEmbeddedAssets[i].name);
    return out;
}

} // namespace bz::gui
