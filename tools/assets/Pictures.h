#pragma once
// Every picture of the editor: file name, size of one frame, number of frames
// stacked vertically, and how to draw frame i (the context is translated and
// clipped to that frame).
#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace assets {

struct Picture {
    std::string name;
    int width;
    int height; // of one frame
    int frames;
    std::function<void(cairo_t*, int frame)> draw;
};

std::vector<Picture> pictures();

} // namespace assets
