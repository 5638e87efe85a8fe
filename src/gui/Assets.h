#pragma once
// The PNG pictures built into the plug-in file, found by file name
// ("Background.png", "BigKnob.png", ...). The table itself is generated at
// build time by tools/assets.
#include "gui/Bitmap.h"

#include <cstddef>
#include <string>
#include <vector>

namespace bz::gui {

struct EmbeddedAsset {
    const char* name;
    const unsigned char* data;
    std::size_t size;
};

class Assets {
  public:
    // The embedded file `name`, or null. Any thread.
    static const EmbeddedAsset* find(const std::string& name);
    // Decodes `name`; at `scale` 2 its "@2x" twin ("BigKnob@2x.png"), drawn
    // for high-density screens. Throws std::runtime_error when it is missing
    // or broken. Any thread.
    static BitmapPtr loadBitmap(const std::string& name, int scale = 1);
    static std::vector<std::string> names();
};

} // namespace bz::gui
