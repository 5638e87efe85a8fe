#pragma once
// The editor's PNG pictures as RCDATA resources of our module: the table
// that names them is generated at build time (cmake/KdrWindowsAssets.cmake).
#include <cstddef>

namespace bz::gui {

struct AssetResource {
    const char* name; // "Background.png"
    int id;           // its RCDATA resource number
};

extern const AssetResource kAssetResources[];
extern const std::size_t kAssetResourceCount;

} // namespace bz::gui
