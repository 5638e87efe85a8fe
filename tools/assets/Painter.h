#pragma once
// Drawing helpers shared by the pictures: colours, panels, LEDs, buttons,
// knobs and text.
#include <cairo.h>

#include <cstdint>
#include <string>

namespace assets {

struct Rgb {
    double r, g, b;
};

constexpr Rgb hex(std::uint32_t v) {
    return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0};
}

// The palette: dark warm wood and leather, amber light, cream print.
namespace colors {
inline constexpr Rgb kBackTop = hex(0x2E2119);
inline constexpr Rgb kBackBottom = hex(0x1A120E);
inline constexpr Rgb kPanel = hex(0x140E0B);
inline constexpr Rgb kPanelEdge = hex(0x4A3626);
inline constexpr Rgb kAmber = hex(0xF2A23A);
inline constexpr Rgb kAmberDim = hex(0x5A3A1C);
inline constexpr Rgb kCream = hex(0xE6D5B5);
inline constexpr Rgb kPrintDim = hex(0x8E7860);
inline constexpr Rgb kTitle = hex(0xD89A4E);
inline constexpr Rgb kLcd = hex(0x07110F);
inline constexpr Rgb kLcdEdge = hex(0x2B3A36);
} // namespace colors

enum class Align { kLeft, kCenter, kRight };

struct TextStyle {
    double size = 11;
    bool bold = false;
    bool condensed = true;
    bool italic = false;
    double tracking = 0; // extra pixels between letters
};

void setColor(cairo_t* cr, Rgb c, double alpha = 1.0);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// Text centred vertically in the box, aligned horizontally.
void text(cairo_t* cr, const std::string& s, double x, double y, double w, double h,
          const TextStyle& style, Rgb color, Align align = Align::kCenter, double alpha = 1.0);
double textWidth(cairo_t* cr, const std::string& s, const TextStyle& style);
// A recessed panel with a lit lower edge.
void panel(cairo_t* cr, double x, double y, double w, double h, double r = 6);
// A liquid-crystal window for numbers and short texts.
void lcd(cairo_t* cr, double x, double y, double w, double h);
// A round light, glowing when lit.
void led(cairo_t* cr, double cx, double cy, double r, bool lit, Rgb on = colors::kAmber);
// A raised push button body; lit buttons glow from inside.
void buttonBody(cairo_t* cr, double x, double y, double w, double h, double r, bool lit);
// A knob with its scale: value 0..1 over 270 degrees.
void knob(cairo_t* cr, double cx, double cy, double bodyRadius, double scaleRadius, double value,
          int ticks);

} // namespace assets
