/*
 * Defines every generated picture and the code that paints it: pictures() returns one entry per
 * file with its sizes, a frame count and a draw function called with the cairo context and a frame
 * index. In multi-frame pictures the index selects the state: frame 1 is the on state of two-state
 * buttons, frame i lights row i of the selector strips, and knob frames map evenly onto 0..1. Each
 * draw function paints one frame at fixed coordinates that do not depend on the frame index.
 * Drawing uses only the Painter helpers and the texts in Names.h, so row counts here must match
 * those arrays.
 */
#include "Pictures.h"

#include "Names.h"
#include "Painter.h"

#include <cmath>
#include <string>

namespace assets {

namespace {

using namespace colors;

// Brace order follows TextStyle's fields: size, bold, condensed, italic, tracking.
const TextStyle kTitleStyle{10.5, true, true, false, 1.2};
// Nothing smaller than 9 px at 100 %.
const TextStyle kCaptionStyle{9, true, true, false, 0.6};

// Maps frames 0..frames-1 onto 0..1: with 100 frames frame 99 gives 1 and frame 33 gives 1/3; a
// single frame gives 0 instead of dividing by zero.
double frameValue(int frame, int frames) {
    return frames > 1 ? double(frame) / (frames - 1) : 0;
}

// Titles take a fixed 12 px box starting at y, left-aligned unless told otherwise.
void sectionTitle(cairo_t* cr, const std::string& s, double x, double y, double w,
                  Align align = Align::kLeft) {
    text(cr, s, x, y, w, 12, kTitleStyle, kTitle, align);
}

// Captions take a 10 px box in the dim print colour, centred by default.
void caption(cairo_t* cr, const std::string& s, double x, double y, double w,
             Align align = Align::kCenter) {
    text(cr, s, x, y, w, 10, kCaptionStyle, kPrintDim, align);
}

// Window background -------------------------------------------------------

void drawBackdrop(cairo_t* cr) {
    // The backdrop covers the whole 800 by 600 window, with its gradient spanning the full height.
    cairo_pattern_t* wood = cairo_pattern_create_linear(0, 0, 0, 600);
    cairo_pattern_add_color_stop_rgb(wood, 0, kBackTop.r, kBackTop.g, kBackTop.b);
    cairo_pattern_add_color_stop_rgb(wood, 1, kBackBottom.r, kBackBottom.g, kBackBottom.b);
    cairo_rectangle(cr, 0, 0, 800, 600);
    cairo_set_source(cr, wood);
    cairo_fill(cr);
    cairo_pattern_destroy(wood);
    // Fine horizontal grain.
    for (int y = 0; y < 600; y += 3) {
        // Every third row gets a one-pixel dark line whose alpha wavers with a product of two
        // sines around 0.018, staying between 0.004 and 0.032.
        double a = 0.018 + 0.014 * std::sin(y * 0.37) * std::sin(y * 0.051);
        cairo_rectangle(cr, 0, y, 800, 1);
        cairo_set_source_rgba(cr, 0, 0, 0, std::max(0.0, a));
        cairo_fill(cr);
    }
    // Warm light from the upper middle.
    cairo_pattern_t* light = cairo_pattern_create_radial(400, 120, 40, 400, 200, 620);
    // The inner stop is a faint warm tint; the outer stop darkens toward the edges and corners.
    cairo_pattern_add_color_stop_rgba(light, 0, 0.55, 0.33, 0.15, 0.12);
    cairo_pattern_add_color_stop_rgba(light, 1, 0, 0, 0, 0.35);
    cairo_rectangle(cr, 0, 0, 800, 600);
    cairo_set_source(cr, light);
    cairo_fill(cr);
    cairo_pattern_destroy(light);
}

void drawRhythmSection(cairo_t* cr) {
    panel(cr, 6, 24, 100, 572);
    sectionTitle(cr, "RHYTHM", 6, 30, 100, Align::kCenter);
    // Variation and fill columns under their drag-out tabs.
    panel(cr, 133, 58, 50, 304);
    panel(cr, 213, 58, 50, 304);
    // Two captions 11 px apart read as one two-line label; the kit section does the same below.
    caption(cr, "FILL FOLLOWS", 224, 378, 72);
    caption(cr, "VARIATION", 224, 389, 72);
}

void drawKitSection(cairo_t* cr) {
    panel(cr, 180, 420, 108, 176);
    sectionTitle(cr, "DRUM KIT", 180, 423, 108, Align::kCenter);
    caption(cr, "SOUND", 113, 434, 65);
    // What each link button links.
    caption(cr, "KIT FOLLOWS", 106, 512, 76);
    caption(cr, "RHYTHM", 106, 523, 76);
}

void drawMixer(cairo_t* cr) {
    panel(cr, 300, 8, 342, 384);
    sectionTitle(cr, "MIXER", 310, 12, 80);
    // Each header names a mixer column with the x and width of its box.
    const struct {
        const char* label;
        double x, w;
    } columns[] = {{"PLAY", 308, 30}, {"INSTRUMENT", 338, 66}, {"MUTE", 404, 26}, {"SOLO", 432, 26},
                   {"VELO", 460, 28}, {"REV", 498, 28},        {"VOL", 536, 28},  {"OUT", 568, 57}};
    const TextStyle header{9, true, true, false, 0};
    // Only the header whose label starts with 'I' is left-aligned, so it lines up with the
    // left-aligned instrument names below it.
    for (const auto& c : columns)
        text(cr, c.label, c.x, 30, c.w, 10, header, kPrintDim,
             c.label[0] == 'I' ? Align::kLeft : Align::kCenter);
    for (int k = 0; k < 8; ++k) {
        // Rows step 42 px from y 57, so row 7 sits at 351 and its band ends at 381, inside the
        // panel that ends at 392.
        double y = 57 + 42 * k;
        // A faint band behind each channel and a rule between them.
        roundedRect(cr, 305, y - 8, 332, 38, 4);
        // Bands alternate: even rows at 0.045 alpha, odd rows at 0.025.
        cairo_set_source_rgba(cr, 1, 0.85, 0.6, k % 2 ? 0.025 : 0.045);
        cairo_fill(cr);
        // Row k shows kInstrumentNames[k], so the loop bound must not pass that array's eight
        // entries.
        text(cr, kInstrumentNames[k], 340, y, 66, 22, TextStyle{12, true, true}, kCream,
             Align::kLeft);
    }
}

void drawInfo(cairo_t* cr) {
    panel(cr, 346, 397, 236, 72);
    // Captions head two 104 px columns at x 355 and 469, one row at y 400 and one at 436.
    caption(cr, "TEMPO RANGE", 355, 400, 104);
    caption(cr, "MEMORY", 469, 400, 104);
    caption(cr, "TEMPO", 355, 436, 104);
    caption(cr, "TIME SIGNATURE", 469, 436, 104);
}

void drawEffects(cairo_t* cr) {
    panel(cr, 306, 476, 334, 120);
    caption(cr, "HUMANIZE", 318, 488, 100);
    // LIMITER is left-aligned in a taller box rather than using the centred caption helper.
    text(cr, "LIMITER", 454, 484, 60, 12, kCaptionStyle, kPrintDim, Align::kLeft);
    caption(cr, "REVERB", 514, 488, 100);
    // MAKE UP uses a non-bold 9 px style and the default centring.
    text(cr, "MAKE UP", 490, 503, 36, 10, TextStyle{9, false, true, false, 0}, kPrintDim);
}

void drawMaster(cairo_t* cr) {
    panel(cr, 648, 8, 146, 462);
    sectionTitle(cr, "MASTER", 656, 12, 80);
    caption(cr, "VOLUME", 661, 27, 42);
    // Meter bezel with its channel letters.
    roundedRect(cr, 657, 134, 126, 44, 4);
    // The bezel is a translucent dark plate; its channel letters sit 24 px apart down its left
    // edge.
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    cairo_fill(cr);
    text(cr, "L", 659, 138, 10, 12, kCaptionStyle, kPrintDim);
    text(cr, "R", 659, 162, 10, 12, kCaptionStyle, kPrintDim);
    caption(cr, "SET BPM", 655, 183, 54);
    caption(cr, "MIDI MAPPING", 663, 456, 115);
}

void drawBrand(cairo_t* cr) {
    // The about box opens from this plate.
    roundedRect(cr, 674, 554, 90, 30, 5);
    // The darkened plate spans y 554 to 584 and holds the two lower text lines.
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    // The large title and subtitle are centred over x 674 to 794, above the plate.
    text(cr, "BRENZO", 674, 480, 120, 20, TextStyle{17, true, false, false, 3}, kAmber,
         Align::kCenter);
    text(cr, "DARVELA DRUM", 674, 500, 120, 16, TextStyle{10, true, true, false, 2.2}, kCream,
         Align::kCenter);
    // The rule sits at a half-pixel y so its 1 px width covers exactly one pixel row.
    cairo_move_to(cr, 690, 520.5);
    cairo_line_to(cr, 778, 520.5);
    setColor(cr, kAmber, 0.5);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    text(cr, "Brenzo Audio", 674, 556, 90, 14, TextStyle{9, false, true, true}, kPrintDim);
    text(cr, "ABOUT", 674, 569, 90, 12, kCaptionStyle, kTitle);
}

// The frame index is ignored because the background has one frame; sections are painted after the
// backdrop, later ones over earlier ones.
void drawBackground(cairo_t* cr, int) {
    drawBackdrop(cr);
    drawRhythmSection(cr);
    drawKitSection(cr);
    drawMixer(cr);
    drawInfo(cr);
    drawEffects(cr);
    drawMaster(cr);
    drawBrand(cr);
}

// Selector strips ----------------------------------------------------------

void selectorRow(cairo_t* cr, double x, double y, double w, double h, bool lit) {
    // Unlit rows get no highlight at all.
    if (!lit)
        return;
    roundedRect(cr, x, y + 0.5, w, h - 1, 3);
    // The gradient runs across x, so the highlight is stronger at the left and weaker at the
    // right.
    cairo_pattern_t* glow = cairo_pattern_create_linear(x, 0, x + w, 0);
    cairo_pattern_add_color_stop_rgba(glow, 0, kAmber.r, kAmber.g, kAmber.b, 0.55);
    cairo_pattern_add_color_stop_rgba(glow, 1, kAmber.r, kAmber.g, kAmber.b, 0.18);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
}

void drawRhythmStrip(cairo_t* cr, int frame) {
    // 36 rows share a 526 px track in steps of about 14.61 px from y 18, so the last row ends at
    // 544 within the 564 px picture.
    const double top = 18, track = 526, rows = 36, step = track / rows;
    for (int i = 0; i < 36; ++i) {
        double y = top + i * step;
        // Frame i lights row i, so the picture needs one frame per rhythm name.
        bool lit = i == frame;
        selectorRow(cr, 4, y, 96, step, lit);
        led(cr, 11, y + step / 2, 2.2, lit);
        // The lit row switches to bold, a lighter colour and full opacity; other rows draw at
        // 0.72.
        text(cr, kRhythmNames[i], 18, y, 82, step, TextStyle{10.5, lit, true},
             lit ? hex(0xFFF1D6) : kCream, Align::kLeft, lit ? 1.0 : 0.72);
    }
}

void drawVarFillStrip(cairo_t* cr, int frame) {
    // 24 rows share 296 px in steps of about 12.33 px from y 10, ending at 306 within the 326 px
    // picture.
    const double top = 10, track = 296, rows = 24, step = track / rows;
    for (int i = 0; i < 24; ++i) {
        double y = top + i * step;
        bool lit = i == frame;
        selectorRow(cr, 5, y, 40, step, lit);
        led(cr, 11, y + step / 2, 1.8, lit);
        // Labels count from 1, so frame 0 lights the row labelled "1".
        text(cr, std::to_string(i + 1), 16, y, 26, step, TextStyle{9.5, lit, false},
             lit ? hex(0xFFF1D6) : kCream, Align::kCenter, lit ? 1.0 : 0.7);
    }
}

void drawKitStrip(cairo_t* cr, int frame) {
    // Kit rows use a fixed 25 px step, so six rows from y 14 end at 164 within the 171 px picture.
    const double top = 14, step = 25;
    for (int i = 0; i < 6; ++i) {
        double y = top + i * step;
        bool lit = i == frame;
        // The highlight is inset one pixel top and bottom, leaving a gap between neighbouring
        // rows.
        selectorRow(cr, 22, y + 1, 100, step - 2, lit);
        const auto& name = kKitNames[i];
        TextStyle style{9.5, lit, true};
        Rgb color = lit ? hex(0xFFF1D6) : kCream;
        double alpha = lit ? 1.0 : 0.72;
        // An empty second line means a one-line name centred in the whole row; otherwise both
        // lines share it in 11 px boxes at +2 and +12.
        if (name[1][0] == 0) {
            text(cr, name[0], 26, y, 84, step, style, color, Align::kLeft, alpha);
        } else {
            text(cr, name[0], 26, y + 2, 84, 11, style, color, Align::kLeft, alpha);
            text(cr, name[1], 26, y + 12, 84, 11, style, color, Align::kLeft, alpha);
        }
        led(cr, 115, y + step / 2, 2.2, lit);
    }
}

// Buttons and switches -----------------------------------------------------

void drawWideButton(cairo_t* cr, int frame, const std::string& label) {
    // Frame 1 is the lit state and frame 0 the dark one; the other two-state pictures below follow
    // the same rule.
    bool lit = frame == 1;
    buttonBody(cr, 3, 8, 109, 32, 5, lit);
    led(cr, 17, 24, 3.2, lit);
    text(cr, label, 28, 8, 80, 32, TextStyle{11, true, true, false, 1.0},
         lit ? hex(0xFFE2B0) : kCream, Align::kCenter, lit ? 1.0 : 0.75);
}

void drawOnOff2(cairo_t* cr, int frame) {
    bool lit = frame == 1;
    buttonBody(cr, 8, 9, 50, 44, 6, lit);
    // This LED passes its own colour instead of the default.
    led(cr, 33, 21, 3.5, lit, hex(0x7CE08A));
    text(cr, "INT BPM", 8, 31, 50, 16, TextStyle{9, true, true, false, 0.6},
         lit ? hex(0xE8FFE8) : kCream, Align::kCenter, lit ? 1.0 : 0.7);
}

// The button says what pressing it does: "PLAY" while stopped, "STOP"
// while playing (lit).
void drawPlayStop(cairo_t* cr, int frame) {
    bool playing = frame == 1;
    buttonBody(cr, 4, 4, 42, 48, 6, playing);
    Rgb green = hex(0x8BE07A);
    cairo_save(cr);
    // Stopped shows a triangle; playing shows a square in the same colour as the STOP label.
    if (!playing) {
        cairo_move_to(cr, 19, 13);
        cairo_line_to(cr, 33, 22);
        cairo_line_to(cr, 19, 31);
        cairo_close_path(cr);
        setColor(cr, kCream, 0.85);
        cairo_fill(cr);
    } else {
        cairo_rectangle(cr, 18, 15, 14, 14);
        setColor(cr, green);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    text(cr, playing ? "STOP" : "PLAY", 4, 35, 42, 12, TextStyle{9, true, true, false, 0.6},
         playing ? green : kCream, Align::kCenter, playing ? 1.0 : 0.8);
}

void chainLink(cairo_t* cr, double cx, double cy, Rgb color, double alpha) {
    cairo_save(cr);
    cairo_set_line_width(cr, 2.2);
    setColor(cr, color, alpha);
    // Translate then rotate, so the two shapes are drawn around the link centre; restore undoes
    // both.
    cairo_translate(cr, cx, cy);
    // In cairo's y-down space a negative angle turns anticlockwise, so the pair rises to the
    // right.
    cairo_rotate(cr, -M_PI / 4);
    roundedRect(cr, -10, -3.5, 12, 7, 3.5);
    cairo_stroke(cr);
    // The second rectangle overlaps the first by 4 px along x, so the two links interlock.
    roundedRect(cr, -2, -3.5, 12, 7, 3.5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void drawLink(cairo_t* cr, int frame) {
    bool lit = frame == 1;
    cairo_save(cr);
    // The shadow disc is one pixel wider than the round button and half a pixel lower, drawn
    // before it.
    cairo_arc(cr, 30, 26.5, 18, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
    cairo_fill(cr);
    cairo_restore(cr);
    // A radius of 17 on a 34 px square makes the button fully round.
    buttonBody(cr, 13, 9, 34, 34, 17, lit);
    if (lit) {
        cairo_arc(cr, 30, 26, 18.5, 0, 2 * M_PI);
        setColor(cr, kAmber, 0.8);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    chainLink(cr, 30, 26, lit ? kAmber : kCream, lit ? 1.0 : 0.6);
    text(cr, "LINK", 0, 45, 60, 11, kCaptionStyle, lit ? kAmber : kPrintDim);
}

void drawLimiterSwitch(cairo_t* cr, int frame) {
    // The limiter picture is only an LED, lit on frame 1.
    led(cr, 8, 8.5, 4.5, frame == 1, hex(0xFF6A3A));
}

void drawNaturalProcessed(cairo_t* cr, int frame) {
    bool processed = frame == 1;
    // The track is a dark pill with a tinted inner pill, amber when processed and dim when
    // natural.
    roundedRect(cr, 16, 4, 33, 13, 6.5);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.7);
    cairo_fill(cr);
    roundedRect(cr, 16.5, 4.5, 32, 12, 6);
    setColor(cr, processed ? kAmber : kPrintDim, processed ? 0.45 : 0.25);
    cairo_fill(cr);
    // The thumb sits at the left end for natural and the right end for processed; it is always
    // drawn unlit, so the state shows through the track and the labels.
    buttonBody(cr, processed ? 35 : 17, 5, 13, 11, 5.5, false);
    TextStyle style{9, true, true, false, 0.2};
    text(cr, "NAT", 0, 20, 32, 12, style, processed ? kPrintDim : hex(0xFFE2B0));
    text(cr, "PROC", 33, 20, 32, 12, style, processed ? hex(0xFFE2B0) : kPrintDim);
}

void drawMixerPlay(cairo_t* cr, int frame) {
    bool lit = frame == 1;
    // A radius of 9.5 on a 19 px square makes this button round too.
    buttonBody(cr, 1.5, 1.5, 19, 19, 9.5, lit);
    cairo_move_to(cr, 8.5, 6.5);
    cairo_line_to(cr, 15, 11);
    cairo_line_to(cr, 8.5, 15.5);
    cairo_close_path(cr);
    setColor(cr, lit ? kAmber : kCream, lit ? 1.0 : 0.7);
    cairo_fill(cr);
}

void drawMixerToggle(cairo_t* cr, int frame, const char* letter, Rgb on) {
    bool lit = frame == 1;
    // The body is always drawn unlit; frame 1 fills its face with the given colour and switches to
    // a dark letter so it stays readable on that fill.
    buttonBody(cr, 2, 2, 20, 19, 3, false);
    if (lit) {
        roundedRect(cr, 3, 3, 18, 17, 2.5);
        setColor(cr, on, 0.85);
        cairo_fill(cr);
    }
    text(cr, letter, 2, 2, 20, 19, TextStyle{11, true, false}, lit ? hex(0x1A120E) : kCream,
         Align::kCenter, lit ? 1.0 : 0.7);
}

// Displays and skins -------------------------------------------------------

void drawDragTab(cairo_t* cr, const std::string& label) {
    buttonBody(cr, 2, 3, 64, 22, 4, false);
    // Grip dots: this tab can be dragged.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c) {
            // Six grip dots, two columns 2.6 px apart by three rows 4 px apart.
            cairo_arc(cr, 7 + c * 2.6, 9.5 + r * 4, 0.8, 0, 2 * M_PI);
            setColor(cr, kAmber, 0.85);
            cairo_fill(cr);
        }
    text(cr, label, 12, 3, 54, 22, TextStyle{9, false, true}, kTitle);
}

void drawVu(cairo_t* cr, bool on) {
    // 48 segments share 108 px at 2.25 px each, drawn 1.65 px wide with gaps between them.
    const int segments = 48;
    const double w = 108.0 / segments;
    for (int i = 0; i < segments; ++i) {
        double t = double(i) / (segments - 1);
        // Zones by position t=i/47: segments 0 to 32 take the first colour, 33 to 41 the second,
        // and 42 to 47 the third.
        Rgb c = t < 0.7 ? hex(0x7CD67A) : (t < 0.88 ? hex(0xF2C23A) : hex(0xF2553A));
        cairo_rectangle(cr, i * w + 0.25, 0, w - 0.6, 8);
        if (on)
            setColor(cr, c);
        else
            cairo_set_source_rgb(cr, c.r * 0.16, c.g * 0.16, c.b * 0.16);
        cairo_fill(cr);
    }
}

void drawMixerOut(cairo_t* cr) {
    // An LCD window with a small downward triangle near its right end.
    lcd(cr, 8, 17, 50, 22);
    cairo_move_to(cr, 50, 26);
    cairo_line_to(cr, 55, 26);
    cairo_line_to(cr, 52.5, 29.5);
    cairo_close_path(cr);
    setColor(cr, kPrintDim);
    cairo_fill(cr);
}

void drawMappingSkin(cairo_t* cr) {
    // The shadow is the plate shape 1.5 px lower, filled before the plate.
    roundedRect(cr, 3, 10.5, 109, 28, 5);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
    cairo_fill(cr);
    roundedRect(cr, 3, 9, 109, 28, 5);
    cairo_pattern_t* plate = cairo_pattern_create_linear(0, 9, 0, 37);
    cairo_pattern_add_color_stop_rgb(plate, 0, 0.86, 0.92, 0.92);
    cairo_pattern_add_color_stop_rgb(plate, 1, 0.62, 0.72, 0.73);
    cairo_set_source(cr, plate);
    cairo_fill(cr);
    cairo_pattern_destroy(plate);
    cairo_move_to(cr, 98, 21);
    cairo_line_to(cr, 106, 21);
    cairo_line_to(cr, 102, 26);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0x0D / 255.0, 0x37 / 255.0, 0x4A / 255.0);
    cairo_fill(cr);
}

void drawAbout(cairo_t* cr) {
    roundedRect(cr, 0, 0, 296, 575, 10);
    cairo_pattern_t* bg = cairo_pattern_create_linear(0, 0, 0, 575);
    cairo_pattern_add_color_stop_rgb(bg, 0, 0.20, 0.14, 0.10);
    cairo_pattern_add_color_stop_rgb(bg, 1, 0.08, 0.06, 0.05);
    cairo_set_source(cr, bg);
    cairo_fill(cr);
    cairo_pattern_destroy(bg);
    // The border is inset at half-pixel coordinates, so its 1 px stroke covers whole pixels.
    roundedRect(cr, 6.5, 6.5, 283, 562, 7);
    setColor(cr, kAmber, 0.6);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // A frame drum seen from above.
    for (int ring = 0; ring < 3; ++ring) {
        // Three rings shrink by 6 px each; the outer one is thicker and brighter.
        cairo_arc(cr, 148, 130, 70 - ring * 6, 0, 2 * M_PI);
        setColor(cr, ring == 0 ? kAmber : kPrintDim, ring == 0 ? 0.9 : 0.5);
        cairo_set_line_width(cr, ring == 0 ? 3 : 1);
        cairo_stroke(cr);
    }
    // The skin disc of radius 55 sits inside the smallest ring (58), with its gradient centre up
    // and to the left.
    cairo_pattern_t* skin = cairo_pattern_create_radial(135, 115, 5, 148, 130, 55);
    cairo_pattern_add_color_stop_rgb(skin, 0, 0.93, 0.85, 0.68);
    cairo_pattern_add_color_stop_rgb(skin, 1, 0.62, 0.50, 0.34);
    cairo_arc(cr, 148, 130, 55, 0, 2 * M_PI);
    cairo_set_source(cr, skin);
    cairo_fill(cr);
    cairo_pattern_destroy(skin);
    text(cr, "BRENZO", 0, 225, 296, 36, TextStyle{30, true, false, false, 6}, kAmber);
    text(cr, "DARVELA DRUM", 0, 262, 296, 24, TextStyle{17, true, true, false, 4}, kCream);
    text(cr, "Version 1.0", 0, 292, 296, 16, TextStyle{11, false, true, true}, kPrintDim);
    const char* lines[] = {"Thirty-six traditional Turkish, Arabic",
                           "and North-African rhythms,",
                           "played on six sampled drum kits",
                           "in natural and processed sound.",
                           "",
                           "Drag a variation or a fill",
                           "onto a MIDI track of your host.",
                           "",
                           "Brenzo Audio"};
    // Lines step 18 px from y 330, so the nine lines end by 490, above the closing hint at 540;
    // empty lines draw nothing and leave a gap.
    double y = 330;
    for (const char* line : lines) {
        text(cr, line, 0, y, 296, 16, TextStyle{11, false, true}, kCream);
        y += 18;
    }
    text(cr, "click to close", 0, 540, 296, 14, TextStyle{9, false, true, true}, kPrintDim);
}

} // namespace

// The numbers after each file name match the size its draw function paints and the count of states
// it tells apart, such as 36 frames for the rhythm strip.
std::vector<Picture> pictures() {
    // Wraps a draw function that takes only the context into the two-argument form the list
    // expects, dropping the frame index.
    auto single = [](auto f) { return [f](cairo_t* cr, int) { f(cr); }; };
    return {
        {"Background.png", 800, 600, 1, drawBackground},
        {"BigKnob.png", 100, 100, 100,
         [](cairo_t* cr, int f) { knob(cr, 50, 50, 22, 30, frameValue(f, 100), 11); }},
        {"SmallKnob.png", 23, 23, 150,
         [](cairo_t* cr, int f) { knob(cr, 11.5, 11.5, 7.5, 10, frameValue(f, 150), 0); }},
        {"NumberDisplay.png", 42, 18, 1, single([](cairo_t* cr) { lcd(cr, 0, 0, 42, 18); })},
        {"OnOff2.png", 66, 61, 2, drawOnOff2},
        {"PlayStop.png", 50, 56, 2, drawPlayStop},
        {"ButtonSnareSideStick.png", 115, 48, 2,
         [](cairo_t* cr, int f) { drawWideButton(cr, f, "SIDE STICK"); }},
        {"ButtonAccent.png", 115, 48, 2,
         [](cairo_t* cr, int f) { drawWideButton(cr, f, "ACCENT"); }},
        {"ButtonFill.png", 115, 48, 2, [](cairo_t* cr, int f) { drawWideButton(cr, f, "FILL"); }},
        {"ButtonLink.png", 60, 60, 2, drawLink},
        {"LimiterOnOff.png", 16, 17, 2, drawLimiterSwitch},
        {"NaturalProcessed.png", 65, 35, 2, drawNaturalProcessed},
        {"VarFillSlider.png", 50, 326, 24, drawVarFillStrip},
        {"RhythmSlider.png", 130, 564, 36, drawRhythmStrip},
        {"InstSlider.png", 125, 171, 6, drawKitStrip},
        {"Variations.png", 68, 29, 1, single([](cairo_t* cr) { drawDragTab(cr, "VARIATIONS"); })},
        {"Fills.png", 68, 29, 1, single([](cairo_t* cr) { drawDragTab(cr, "FILLS"); })},
        {"VuMeterOn2.png", 108, 8, 1, single([](cairo_t* cr) { drawVu(cr, true); })},
        {"VuMeterOff2.png", 108, 8, 1, single([](cairo_t* cr) { drawVu(cr, false); })},
        {"BackRangeMemory.png", 104, 18, 1, single([](cairo_t* cr) { lcd(cr, 0, 0, 104, 18); })},
        {"About.png", 296, 575, 1, single(drawAbout)},
        {"MixerPlay.png", 22, 22, 2, drawMixerPlay},
        {"MixerMute.png", 24, 23, 2,
         [](cairo_t* cr, int f) { drawMixerToggle(cr, f, "M", hex(0xF2763A)); }},
        {"MixerSolo.png", 24, 23, 2,
         [](cairo_t* cr, int f) { drawMixerToggle(cr, f, "S", hex(0xF2C23A)); }},
        {"MixerOut.png", 65, 56, 1, single(drawMixerOut)},
        {"MappingSkin.png", 115, 48, 1, single(drawMappingSkin)},
    };
}

} // namespace assets
