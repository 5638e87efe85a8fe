#include "Sources.h"

#include "Kits.h"
#include "Recording.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>
#include <stdexcept>

namespace bz::datagen {

namespace {

// Drops the silence before the hit, keeping a millisecond of lead-in.
void startAtOnset(Stereo& s) {
    double threshold = 0.01 * peakOf(s);
    std::size_t onset = 0;
    while (onset < s.frames() && std::fabs(s.left[onset]) < threshold &&
           std::fabs(s.right[onset]) < threshold)
        ++onset;
    std::size_t start = onset > framesFor(0.001) ? onset - framesFor(0.001) : 0;
    s.left.erase(s.left.begin(), s.left.begin() + std::ptrdiff_t(start));
    s.right.erase(s.right.begin(), s.right.begin() + std::ptrdiff_t(start));
}

// A softer stroke of the same drum: less of the stick's high spectrum and a
// slightly rounder attack.
void darken(Stereo& s, double amount) {
    for (Mono* side : {&s.left, &s.right}) {
        Biquad shelf = Biquad::highShelf(2500.0, -7.0 * amount);
        Biquad top = Biquad::lowPass(18000.0 - 9000.0 * amount, 0.7071);
        shelf.run(*side);
        top.run(*side);
    }
}

// Brings the right channel in time with the left (spaced microphones hear
// the drum at different times; the delay would comb-filter the mono sum),
// then narrows the side signal.
void alignAndNarrow(Stereo& s) {
    const std::size_t span = std::min<std::size_t>(s.frames(), framesFor(0.08));
    const int maxLag = int(framesFor(0.0025));
    int best = 0;
    double bestSum = -1e300;
    for (int lag = -maxLag; lag <= maxLag; ++lag) {
        double sum = 0;
        for (std::size_t i = std::size_t(maxLag); i + std::size_t(maxLag) < span; ++i)
            sum += double(s.left[i]) * s.right[std::size_t(std::ptrdiff_t(i) + lag)];
        if (sum > bestSum) {
            bestSum = sum;
            best = lag;
        }
    }
    Mono right(s.frames(), 0.0f);
    for (std::size_t i = 0; i < s.frames(); ++i) {
        std::ptrdiff_t j = std::ptrdiff_t(i) + best;
        if (j >= 0 && j < std::ptrdiff_t(s.frames()))
            right[i] = s.right[std::size_t(j)];
    }
    s.right = std::move(right);
    constexpr float kWidth = 0.25f;
    for (std::size_t i = 0; i < s.frames(); ++i) {
        float mid = 0.5f * (s.left[i] + s.right[i]), side = 0.5f * (s.left[i] - s.right[i]);
        s.left[i] = mid + kWidth * side;
        s.right[i] = mid - kWidth * side;
    }
}

// Indices of the layers that are recordings of their own: a layer with the
// same length as the next louder one and the same shape (a gain copy, as
// some libraries fill their layer lists) is dropped.
std::vector<int> distinctLayers(const Source& source, const std::string& folder) {
    static std::mutex mutex;
    static std::map<std::string, std::vector<int>> cache;
    std::string key = folder;
    for (const std::string& f : source.layers)
        key += "|" + f;
    std::lock_guard<std::mutex> lock(mutex);
    auto found = cache.find(key);
    if (found != cache.end())
        return found->second;
    std::vector<Recording> raw;
    for (const std::string& f : source.layers)
        raw.push_back(readRecording(folder + "/" + f));
    std::vector<int> keep;
    for (std::size_t k = 0; k < raw.size(); ++k) {
        bool copy = false;
        if (k + 1 < raw.size() && raw[k].sound.frames() == raw[k + 1].sound.frames()) {
            double a = peakOf(raw[k].sound), b = peakOf(raw[k + 1].sound), diff = 0;
            for (std::size_t i = 0; i < raw[k].sound.frames(); ++i)
                diff = std::max(diff,
                                std::fabs(raw[k].sound.left[i] / a - raw[k + 1].sound.left[i] / b));
            copy = diff < 0.02;
        }
        if (!copy)
            keep.push_back(int(k));
    }
    cache[key] = keep;
    return keep;
}

} // namespace

const std::vector<Library>& libraries() {
    static const std::vector<Library> list{
        {"ForzeeStereo", "Forzee Stereo Drumkit", "Vladimir Sadovnikov, Alexander Belokurov",
         "GPL-2", "hydrogen-drumkits"},
        {"BJA_Pacific", "BJA_Pacific", "Luc Tanguay / Bransin James Anderson",
         "CC-BY-SA-3.0 (United States)", "hydrogen-drumkits"},
        {"The Black Pearl 1.0", "The Black Pearl 1.0", "Glen MacArthur", "GPL-2",
         "hydrogen-drumkits"},
        {"Gimme A Hand 1.0", "Gimme A Hand 1.0", "Glen MacArthur", "GPL-2", "hydrogen-drumkits"},
        {"Millo_MultiLayered2", "Millo_MultiLayered2", "Emiliano Grilli (emillo.net)", "GPL-2",
         "hydrogen-drumkits"},
        {"circAfrique v4", "circAfrique v4", "Jim Harney", "CC-BY-SA-3.0", "hydrogen-drumkits"},
    };
    return list;
}

const Library& library(const std::string& folder) {
    for (const Library& l : libraries())
        if (l.folder == folder)
            return l;
    throw std::logic_error("no recorded library " + folder);
}

std::string drumkitFolder() {
    const char* env = std::getenv("KDR_DRUMKITS");
    return env && *env ? env : "/usr/share/hydrogen/data/drumkits";
}

Stereo recordedLayer(const Source& source, int layer, double pan) {
    const std::string folder = drumkitFolder() + "/" + library(source.library).folder;
    const std::vector<int> distinct = distinctLayers(source, folder);
    const int recorded = int(distinct.size());
    if (recorded == 0)
        throw std::logic_error("a recorded source without layers");
    // Position among the recorded layers; the single layer of a one-layer
    // source is its hardest hit.
    double position = recorded == 1 ? double(layer - (kLayers - 1))
                                    : double(layer) * double(recorded - 1) / double(kLayers - 1);
    int index = recorded >= kLayers ? int(std::lround(position)) : int(std::ceil(position - 1e-9));
    index = std::clamp(index, 0, recorded - 1);
    double gap =
        recorded >= kLayers ? 0.0 : double(index) - position; // 0..1, or more for one layer

    Recording r = readRecording(
        folder + "/" + source.layers[std::size_t(distinct[std::size_t(index)])], source.pitch);
    Stereo out = r.mono ? place(r.sound.left, pan) : std::move(r.sound);
    if (!r.mono)
        alignAndNarrow(out);
    startAtOnset(out);
    if (source.highPass > 0.0)
        for (Mono* side : {&out.left, &out.right}) {
            Biquad a = Biquad::highPass(source.highPass), b = Biquad::highPass(source.highPass);
            a.run(*side);
            b.run(*side);
        }
    if (source.dampTime > 0.0)
        for (Mono* side : {&out.left, &out.right})
            applyDecay(*side, source.dampTime, framesFor(source.dampAfter));
    if (gap > 1e-9)
        darken(out, recorded == 1 ? 0.25 * gap : 0.2 + 0.5 * gap);
    return out;
}

} // namespace bz::datagen
