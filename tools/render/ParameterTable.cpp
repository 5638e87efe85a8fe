#include "ParameterTable.h"

#include "RenderOptions.h"
#include "host/PluginHost.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>

namespace bz::render {

namespace {

// The whole text as a finite number, or nothing.
std::optional<double> number(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    if (end == begin || !std::isfinite(value))
        return std::nullopt;
    while (*end == ' ')
        ++end;
    if (*end != 0)
        return std::nullopt;
    return value;
}

// Half a unit of the last digit shown: "12.5" gives 0.05, "-2500" gives 0.5.
double displayTolerance(const std::string& text) {
    const std::size_t point = text.find('.');
    if (point == std::string::npos)
        return 0.5;
    const std::size_t decimals = text.size() - point - 1;
    return 0.5 * std::pow(10.0, -static_cast<double>(decimals));
}

constexpr int kSearchSteps = 40;
constexpr int kChoiceProbes = 512;
// Narrower than any integer parameter's share of the normalised range.
constexpr float kPointWidth = 1e-4f;

} // namespace

ParameterTable::ParameterTable(bz::host::PluginHost& host) : host_(host) {
    for (int i = 0; i < host.numParams(); ++i)
        names_.push_back(host.parameterName(i));
}

int ParameterTable::indexOf(const std::string& name) const {
    for (int i = 0; i < count(); ++i)
        if (names_[static_cast<size_t>(i)] == name)
            return i;
    throw RenderError("unknown parameter name '" + name + "' (see --list-params)");
}

void ParameterTable::setNormalised(int index, const std::string& value) {
    const std::optional<double> v = number(value);
    if (!v || *v < 0.0 || *v > 1.0)
        throw RenderError("parameter '" + name(index) + "' takes a normalised value 0..1, not '" +
                          value + "'");
    setNormalised(index, static_cast<float>(*v));
}

void ParameterTable::setNormalised(int index, float value) {
    host_.setParameter(index, value);
}

std::string ParameterTable::displayAt(int index, float value) {
    host_.setParameter(index, value);
    return host_.parameterDisplay(index);
}

void ParameterTable::setTyped(int index, const std::string& value) {
    const float before = host_.getParameter(index);
    const std::string low = displayAt(index, 0.0f);
    const std::string high = displayAt(index, 1.0f);
    float found;
    try {
        const std::optional<double> target = number(value);
        if (target && number(low) && number(high))
            found = findNumber(index, *target);
        else
            found = findChoice(index, value);
    } catch (const RenderError&) {
        host_.setParameter(index, before);
        throw;
    }
    host_.setParameter(index, found);
}

// Displayed numbers grow (or shrink) with the normalised value. When the
// linear value does not show the target, a bisection finds the stretch of
// normalised values that does, and its middle is the most robust choice.
float ParameterTable::findNumber(int index, double target) {
    const double low = *number(displayAt(index, 0.0f));
    const double high = *number(displayAt(index, 1.0f));
    const double sign = high >= low ? 1.0 : -1.0;
    const double tolerance = std::max(displayTolerance(displayAt(index, 0.0f)),
                                      displayTolerance(displayAt(index, 1.0f)));
    if (sign * target < sign * low - tolerance || sign * target > sign * high + tolerance) {
        std::ostringstream message;
        message << "parameter '" << name(index) << "' takes " << low << " to " << high << ", not "
                << target;
        throw RenderError(message.str());
    }
    auto shown = [&](float v) { return sign * number(displayAt(index, v)).value_or(low); };
    // The plain linear value first: it is what the plug-in itself stores for
    // a typed value, and some parameters are read as normalised values.
    if (high != low) {
        const float linear = static_cast<float>((target - low) / (high - low));
        const std::string text = displayAt(index, linear);
        const std::optional<double> got = number(text);
        if (got && std::fabs(*got - target) < displayTolerance(text))
            return linear;
    }
    // The first normalised value that shows more than `limit` (or at least
    // `limit`), 1 when none does.
    auto firstBeyond = [&](double limit, bool inclusive) {
        auto beyond = [&](float v) { return inclusive ? shown(v) >= limit : shown(v) > limit; };
        if (beyond(0.0f))
            return 0.0f;
        if (!beyond(1.0f))
            return 1.0f;
        float lo = 0.0f, hi = 1.0f;
        for (int step = 0; step < kSearchSteps; ++step) {
            const float mid = 0.5f * (lo + hi);
            (beyond(mid) ? hi : lo) = mid;
        }
        return hi;
    };
    const double t = sign * target;
    // Every value from `start` up to `end` shows the target: a whole share of
    // an integer parameter, a point of a continuous one.
    const float start = firstBeyond(t, true);
    const float end = firstBeyond(t, false);
    float best = end > start ? 0.5f * (start + end) : start;
    // A continuous parameter's ends are exact at 0 and 1.
    if (end - start < kPointWidth && shown(0.0f) == t)
        best = 0.0f;
    else if (end - start < kPointWidth && shown(1.0f) == t)
        best = 1.0f;
    const std::string shownText = displayAt(index, best);
    const double got = sign * number(shownText).value_or(low);
    if (std::fabs(got - t) >= displayTolerance(shownText)) {
        std::ostringstream message;
        message << "parameter '" << name(index) << "' cannot take " << target;
        throw RenderError(message.str());
    }
    return best;
}

// A choice list: probe evenly and take the middle of the stretch that shows
// the text.
float ParameterTable::findChoice(int index, const std::string& text) {
    int first = -1, last = -1;
    std::vector<std::string> seen;
    for (int i = 0; i <= kChoiceProbes; ++i) {
        const float v = static_cast<float>(i) / kChoiceProbes;
        const std::string shown = displayAt(index, v);
        if (seen.empty() || seen.back() != shown)
            seen.push_back(shown);
        if (shown == text) {
            if (first < 0)
                first = i;
            last = i;
        } else if (first >= 0) {
            break;
        }
    }
    if (first < 0) {
        std::string choices;
        for (const std::string& s : seen)
            choices += (choices.empty() ? "" : ", ") + s;
        throw RenderError("parameter '" + name(index) + "' has no value '" + text + "' (it shows " +
                          choices + ")");
    }
    return 0.5f * static_cast<float>(first + last) / kChoiceProbes;
}

std::string ParameterTable::markdownTable() {
    std::ostringstream out;
    out << "| Index | Name | Default | Label | Normalised |\n|---|---|---|---|---|\n";
    for (int i = 0; i < count(); ++i) {
        char value[32];
        std::snprintf(value, sizeof value, "%.6g", static_cast<double>(host_.getParameter(i)));
        out << "| " << i << " | " << names_[static_cast<size_t>(i)] << " | "
            << host_.parameterDisplay(i) << " | " << host_.parameterLabel(i) << " | " << value
            << " |\n";
    }
    return out.str();
}

} // namespace bz::render
