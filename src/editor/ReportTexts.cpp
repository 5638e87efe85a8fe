#include "editor/ReportTexts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
constexpr std::size_t kWidth = 5;
}

std::string fiveCharacterFigure(double value) {
    if (!std::isfinite(value))
        return "0";
    // The decimals that five characters of the exact figure hold, rounded
    // rather than cut off.
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    std::string exact = text;
    if (exact.find_first_of("eE") != std::string::npos) {
        // Too small or too large for five characters written out.
        std::snprintf(text, sizeof text, std::fabs(value) < 1 ? "%.3f" : "%.0f", value);
        return text;
    }
    std::size_t point = exact.find('.');
    if (point == std::string::npos || point + 1 >= kWidth) {
        std::snprintf(text, sizeof text, "%.0f", value);
        return text;
    }
    int decimals = static_cast<int>(std::min(exact.size(), kWidth) - point - 1);
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string figure = text;
    // A carry (99.996 -> "100.00") only adds a trailing zero: drop it.
    if (figure.size() > kWidth)
        figure.resize(kWidth);
    if (figure.back() == '.')
        figure.pop_back();
    return figure;
}

std::string tempoText(double beatsPerMinute) {
    return fiveCharacterFigure(beatsPerMinute) + " BPM";
}

std::string memoryText(std::int64_t bytes) {
    return fiveCharacterFigure(static_cast<double>(bytes) * 9.5367431640625e-7) + " MB";
}

std::string loadingText(int keysDone, int keySlots, std::int64_t bytes) {
    char text[64];
    std::snprintf(text, sizeof text, "%d/%d %.0f MB", keysDone, keySlots,
                  static_cast<double>(bytes) * 9.5367431640625e-7);
    return text;
}
