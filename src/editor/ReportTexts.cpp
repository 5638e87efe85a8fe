#include "editor/ReportTexts.h"

#include <cstdio>

namespace {

std::string firstFiveDigits(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return std::string(text).substr(0, 5);
}

} // namespace

std::string tempoText(double beatsPerMinute) {
    return firstFiveDigits(beatsPerMinute) + " BPM";
}

std::string memoryText(std::int64_t bytes) {
    return firstFiveDigits(static_cast<double>(bytes) * 9.5367431640625e-7) + " MB";
}
