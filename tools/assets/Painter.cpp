/*
 * Implements the shared cairo drawing helpers: colour setting, rounded-rectangle paths, measured
 * and aligned text, and the composite widgets (panel, LCD window, LED, push button, knob) built
 * from them. Each widget brackets its drawing with cairo_save and cairo_restore, so the caller's
 * source, line width and font survive, and destroys every gradient it creates once filled.
 * roundedRect only adds a path, so callers must fill or stroke it themselves. text aligns with
 * textWidth, and both choose the font through selectFont, so measured and drawn widths agree.
 */
#include "Painter.h"

#include <cmath>

namespace assets {

namespace {

// Cairo angles grow clockwise because y points down, so this lower-left start plus a 270 degree
// sweep ends at 2.25π, the same direction as 0.25π on the lower right.
constexpr double kStart = 0.75 * M_PI; // 7:30 o'clock
constexpr double kSweep = 1.5 * M_PI;  // to 4:30 o'clock

// Family comes from condensed, slant from italic, weight from bold; textWidth and text both call
// this, so a width is measured in the same face it is drawn in.
void selectFont(cairo_t* cr, const TextStyle& style) {
    cairo_select_font_face(cr, style.condensed ? "DejaVu Sans Condensed" : "DejaVu Sans",
                           style.italic ? CAIRO_FONT_SLANT_OBLIQUE : CAIRO_FONT_SLANT_NORMAL,
                           style.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, style.size);
}

} // namespace

void setColor(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Clamps the radius to half the shorter side so opposite arcs never overlap; w=20, h=8, r=6
    // gives r=4, turning the short ends into full semicircles.
    r = std::min(r, std::min(w, h) / 2);
    // A new sub-path keeps the first arc from being joined by a line from the current point.
    cairo_new_sub_path(cr);
    // Corners run clockwise from the top right, a quarter turn each; close_path adds the last
    // straight edge back to the start.
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

double textWidth(cairo_t* cr, const std::string& s, const TextStyle& style) {
    // Measuring inside save/restore leaves the caller's font untouched.
    cairo_save(cr);
    selectFont(cr, style);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    cairo_restore(cr);
    // Tracking adds space only between letters, so n letters gain n-1 gaps: "ABC" at tracking 1.2
    // is 2.4 px wider than its plain advance, and an empty string gains nothing.
    return e.x_advance + style.tracking * (s.empty() ? 0 : static_cast<double>(s.size() - 1));
}

void text(cairo_t* cr, const std::string& s, double x, double y, double w, double h,
          const TextStyle& style, Rgb color, Align align, double alpha) {
    // Empty strings draw nothing, so callers can pass blank lines to leave a gap.
    if (s.empty())
        return;
    cairo_save(cr);
    selectFont(cr, style);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    double width = textWidth(cr, s, style);
    double left = x;
    // Left keeps x, centre splits the spare width evenly, right ends the text at x+w; the spare
    // width can be negative, and centred text then overhangs both sides.
    if (align == Align::kCenter)
        left = x + (w - width) / 2;
    else if (align == Align::kRight)
        left = x + w - width;
    // Centres the ascent-to-descent span in the box and snaps it to a whole pixel: y=0, h=10,
    // ascent 9, descent 2 gives round(8.5)=9.
    double base = std::round(y + (h + fe.ascent - fe.descent) / 2);
    setColor(cr, color, alpha);
    // Without tracking the string goes out in one call; with tracking each byte is drawn alone and
    // the pen advances by its own advance plus tracking, matching textWidth's gap count.
    if (style.tracking == 0) {
        cairo_move_to(cr, std::round(left), base);
        cairo_show_text(cr, s.c_str());
    } else {
        // Only the starting pen position is rounded; later positions keep fractional advances.
        double pen = std::round(left);
        for (char c : s) {
            char one[2] = {c, 0};
            cairo_move_to(cr, pen, base);
            cairo_show_text(cr, one);
            cairo_text_extents_t e;
            cairo_text_extents(cr, one, &e);
            pen += e.x_advance + style.tracking;
        }
    }
    cairo_restore(cr);
}

void panel(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_save(cr);
    // Light catching the lower edge, shadow on the upper one.
    roundedRect(cr, x - 1, y - 1, w + 2, h + 2, r + 1);
    // The rim shape is one pixel larger on every side and filled first, so the body drawn over it
    // leaves a one-pixel ring shaded from translucent black at the top to the edge colour at the
    // bottom.
    cairo_pattern_t* rim = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgba(rim, 0, 0, 0, 0, 0.7);
    cairo_pattern_add_color_stop_rgba(rim, 1, colors::kPanelEdge.r, colors::kPanelEdge.g,
                                      colors::kPanelEdge.b, 0.9);
    cairo_set_source(cr, rim);
    cairo_fill(cr);
    cairo_pattern_destroy(rim);
    // The body runs from a fixed dark top to a slightly lifted panel colour at the bottom.
    roundedRect(cr, x, y, w, h, r);
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgb(fill, 0, 0.055, 0.038, 0.030);
    cairo_pattern_add_color_stop_rgb(fill, 1, colors::kPanel.r + 0.02, colors::kPanel.g + 0.015,
                                     colors::kPanel.b + 0.01);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
    cairo_restore(cr);
}

void lcd(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    // Three layers: an edge-coloured frame, glass inset one pixel, and a reflection inset two
    // pixels over the upper half of the inner height.
    roundedRect(cr, x, y, w, h, 3);
    setColor(cr, colors::kLcdEdge);
    cairo_fill(cr);
    roundedRect(cr, x + 1, y + 1, w - 2, h - 2, 2);
    cairo_pattern_t* glass = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgb(glass, 0, 0.020, 0.050, 0.045);
    cairo_pattern_add_color_stop_rgb(glass, 1, colors::kLcd.r + 0.03, colors::kLcd.g + 0.06,
                                     colors::kLcd.b + 0.06);
    cairo_set_source(cr, glass);
    cairo_fill(cr);
    cairo_pattern_destroy(glass);
    // A faint reflection on the upper half.
    roundedRect(cr, x + 2, y + 2, w - 4, (h - 4) / 2, 1.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.035);
    cairo_fill(cr);
    cairo_restore(cr);
}

void led(cairo_t* cr, double cx, double cy, double r, bool lit, Rgb on) {
    cairo_save(cr);
    if (lit) {
        // The glow runs from half the radius out to three radii, fading the LED colour to
        // transparent, and is drawn before the body so the body covers its centre.
        cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, r * 0.5, cx, cy, r * 3);
        cairo_pattern_add_color_stop_rgba(glow, 0, on.r, on.g, on.b, 0.55);
        cairo_pattern_add_color_stop_rgba(glow, 1, on.r, on.g, on.b, 0);
        cairo_set_source(cr, glow);
        cairo_arc(cr, cx, cy, r * 3, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(glow);
    }
    // A dark disc one pixel wider than the body outlines the LED whether lit or not.
    cairo_arc(cr, cx, cy, r + 1, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.8);
    cairo_fill(cr);
    // The gradient's inner circle sits 0.3 r up and left, putting the highlight there; lit goes
    // from a pale centre through the colour to a darker rim, unlit uses scaled-down channels of
    // the same colour.
    cairo_pattern_t* body = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.3, 0, cx, cy, r);
    if (lit) {
        cairo_pattern_add_color_stop_rgb(body, 0, 1, 0.97, 0.85);
        cairo_pattern_add_color_stop_rgb(body, 0.5, on.r, on.g, on.b);
        cairo_pattern_add_color_stop_rgb(body, 1, on.r * 0.7, on.g * 0.6, on.b * 0.5);
    } else {
        cairo_pattern_add_color_stop_rgb(body, 0, on.r * 0.35, on.g * 0.3, on.b * 0.25);
        cairo_pattern_add_color_stop_rgb(body, 1, on.r * 0.12, on.g * 0.1, on.b * 0.08);
    }
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    cairo_restore(cr);
}

void buttonBody(cairo_t* cr, double x, double y, double w, double h, double r, bool lit) {
    cairo_save(cr);
    // Drop shadow.
    roundedRect(cr, x, y + 1.5, w, h, r);
    // The shadow is the same shape 1.5 px lower, so it shows only below the lower edge.
    cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
    cairo_fill(cr);
    roundedRect(cr, x, y, w, h, r);
    cairo_pattern_t* face = cairo_pattern_create_linear(0, y, 0, y + h);
    if (lit) {
        cairo_pattern_add_color_stop_rgb(face, 0, 0.36, 0.25, 0.15);
        cairo_pattern_add_color_stop_rgb(face, 1, 0.25, 0.16, 0.09);
    } else {
        cairo_pattern_add_color_stop_rgb(face, 0, 0.27, 0.21, 0.17);
        cairo_pattern_add_color_stop_rgb(face, 1, 0.13, 0.10, 0.08);
    }
    cairo_set_source(cr, face);
    // fill_preserve keeps the outline so it can be stroked next.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(face);
    cairo_set_line_width(cr, 1);
    if (lit)
        setColor(cr, colors::kAmber, 0.8);
    else
        cairo_set_source_rgba(cr, 0.45, 0.36, 0.28, 0.6);
    cairo_stroke(cr);
    // Upper highlight.
    roundedRect(cr, x + 1.5, y + 1.5, w - 3, h * 0.45, std::max(0.0, r - 1.5));
    // The highlight covers the upper 45 % inset by 1.5 px; its radius shrinks by the inset but
    // never below zero.
    cairo_set_source_rgba(cr, 1, 0.9, 0.75, lit ? 0.10 : 0.06);
    cairo_fill(cr);
    cairo_restore(cr);
}

void knob(cairo_t* cr, double cx, double cy, double bodyRadius, double scaleRadius, double value,
          int ticks) {
    cairo_save(cr);
    // Value 0 points at the scale start and 1 at its end; 0.5 gives 0.75π+0.75π=1.5π, which points
    // straight up.
    double angle = kStart + kSweep * value;
    // A body radius under 12 selects thinner strokes, a shorter shadow offset and a pointer
    // starting nearer the centre.
    bool small = bodyRadius < 12;
    // Scale: unlit track, lit arc up to the value.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, small ? 1.6 : 3.0);
    cairo_arc(cr, cx, cy, scaleRadius, kStart, kStart + kSweep);
    setColor(cr, colors::kAmberDim, 0.9);
    cairo_stroke(cr);
    // At or below 0.001 no lit arc is drawn, so the lowest frame shows only the unlit track.
    if (value > 0.001) {
        cairo_arc(cr, cx, cy, scaleRadius, kStart, angle);
        setColor(cr, colors::kAmber);
        cairo_stroke(cr);
        // Large knobs add a wide faint stroke over the lit arc as a glow.
        if (!small) {
            cairo_set_line_width(cr, 7);
            cairo_arc(cr, cx, cy, scaleRadius, kStart, angle);
            setColor(cr, colors::kAmber, 0.12);
            cairo_stroke(cr);
        }
    }
    // Ticks are spread over the sweep with ticks-1 gaps, so 0 or 1 draws none; 11 ticks fall every
    // 27 degrees.
    if (ticks > 1) {
        cairo_set_line_width(cr, 1.2);
        for (int i = 0; i < ticks; ++i) {
            double a = kStart + kSweep * i / (ticks - 1);
            double r0 = scaleRadius + 4, r1 = scaleRadius + 7;
            cairo_move_to(cr, cx + r0 * std::cos(a), cy + r0 * std::sin(a));
            cairo_line_to(cr, cx + r1 * std::cos(a), cy + r1 * std::sin(a));
            // A tick lights once the value reaches its fraction; the 1e-6 slack absorbs rounding
            // where the value lands exactly on a tick, as at 0 and 1.
            bool lit = static_cast<double>(i) / (ticks - 1) <= value + 1e-6;
            setColor(cr, lit ? colors::kCream : colors::kPrintDim, lit ? 0.9 : 0.6);
            cairo_stroke(cr);
        }
    }
    // Shadow, skirt and cap.
    cairo_arc(cr, cx + 0.5, cy + (small ? 1 : 2.5), bodyRadius + 0.5, 0, 2 * M_PI);
    // The shadow disc sits below and half a pixel right, so the skirt drawn next hides all but its
    // lower rim.
    cairo_set_source_rgba(cr, 0, 0, 0, 0.65);
    cairo_fill(cr);
    cairo_pattern_t* skirt = cairo_pattern_create_linear(cx, cy - bodyRadius, cx, cy + bodyRadius);
    cairo_pattern_add_color_stop_rgb(skirt, 0, 0.42, 0.34, 0.27);
    cairo_pattern_add_color_stop_rgb(skirt, 1, 0.10, 0.08, 0.06);
    cairo_arc(cr, cx, cy, bodyRadius, 0, 2 * M_PI);
    cairo_set_source(cr, skirt);
    cairo_fill(cr);
    cairo_pattern_destroy(skirt);
    // The cap is 82 % of the body, leaving the skirt as a ring, and its gradient is centred up and
    // left like the other lit shapes.
    double capRadius = bodyRadius * 0.82;
    cairo_pattern_t* cap = cairo_pattern_create_radial(cx - capRadius * 0.35, cy - capRadius * 0.45,
                                                       capRadius * 0.1, cx, cy, capRadius);
    cairo_pattern_add_color_stop_rgb(cap, 0, 0.33, 0.27, 0.22);
    cairo_pattern_add_color_stop_rgb(cap, 1, 0.13, 0.10, 0.08);
    cairo_arc(cr, cx, cy, capRadius, 0, 2 * M_PI);
    cairo_set_source(cr, cap);
    cairo_fill(cr);
    cairo_pattern_destroy(cap);
    // Pointer.
    cairo_set_line_width(cr, small ? 1.8 : 3.0);
    // The pointer follows the same angle as the lit arc, from inside the cap out to 92 % of its
    // radius.
    double p0 = small ? capRadius * 0.15 : capRadius * 0.35;
    double p1 = capRadius * 0.92;
    cairo_move_to(cr, cx + p0 * std::cos(angle), cy + p0 * std::sin(angle));
    cairo_line_to(cr, cx + p1 * std::cos(angle), cy + p1 * std::sin(angle));
    setColor(cr, colors::kCream);
    cairo_stroke(cr);
    cairo_restore(cr);
}

} // namespace assets
