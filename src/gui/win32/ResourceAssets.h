#pragma once
// The editor's PNG pictures as RCDATA resources of our module. The table of
// bz::gui::Assets is generated at build time (cmake/KdrWindowsAssets.cmake)
// with one resourceAsset() entry per picture.
#include "gui/Assets.h"

namespace bz::gui::win32 {

// The picture `name` held as resource number `id` in the module that holds
// this code; data null and size 0 when the module lacks it. The bytes stay
// mapped as long as the module.
EmbeddedAsset resourceAsset(const char* name, int id);

} // namespace bz::gui::win32
