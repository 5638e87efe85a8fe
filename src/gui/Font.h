#pragma once
// A font request: family name as the system's font matcher knows it (fontconfig
// substitutes a near match for a family it lacks), pixel size and style.
#include <string>

namespace bz::gui {

struct Font {
    std::string family = "DejaVu Sans";
    double size = 12.0;
    bool bold = false;
    bool italic = false;
};

// Text alignment inside a rectangle; text is always centred vertically.
enum class HAlign { kLeft, kCenter, kRight };

} // namespace bz::gui
