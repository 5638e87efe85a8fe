#pragma once
// Test pictures whose frame i is filled with red = i, so the frame a control
// shows can be read back from one pixel.
#include "gui/Bitmap.h"
#include "gui/CairoDrawContext.h"
#include "gui/Surface.h"
#include "gui/View.h"

#include <cairo.h>

inline bz::gui::BitmapPtr makeStrip(int width, int height, int frames) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height * frames);
    cairo_t* cr = cairo_create(s);
    for (int i = 0; i < frames; ++i) {
        cairo_set_source_rgb(cr, i / 255.0, 0.5, 0.25);
        cairo_rectangle(cr, 0, i * height, width, height);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    return bz::gui::BitmapPtr(new bz::gui::Bitmap(s));
}

// Draws `view` alone and answers the frame index seen at its centre.
inline int shownFrame(bz::gui::View& view) {
    const auto& r = view.rect();
    bz::gui::Surface target(r.right + 1, r.bottom + 1);
    bz::gui::CairoDrawContext context(target);
    view.draw(context);
    return target.pixel((r.left + r.right) / 2, (r.top + r.bottom) / 2).red;
}
