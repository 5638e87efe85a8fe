/*
 * Measures the samples and the mix of every kit in a content bundle against fixed sound targets.
 * checkContent parses the bundle's setup data, then, for each kit, measures the direct sample of
 * each distinct mapped part at velocities 90 and 127: decay, early band shares, centroid, tonal
 * tail and mono-sum loss. It also renders a two-bar groove through each kit's key map and the
 * default limiter. checkTargets runs last over the collected figures and records each missed
 * target as a line of text. formatReport turns the report into per-kit tables followed by the
 * misses.
 */
#include "ContentCheck.h"

#include "audio/PluginAudioData.h"
#include "data/AudioStream.h"
#include "data/StereoReadBuffer.h"
#include "engine/MasterSection.h"
#include "kit/RhythmCatalogue.h"
#include "kit/SetupData.h"
#include "kit/SetupDataParseXml.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <map>
#include <set>
#include <tuple>
#include <utility>

namespace bz::datagen {

namespace {

// All sample reading, spectra and timing assume this rate.
constexpr double kRate = 44100.0;
constexpr double kPi = 3.141592653589793;

// Sample values as doubles in -1..1; both channels always have the same length, so frames() reads
// the left one.
struct Hit {
    std::vector<double> left, right;
    std::size_t frames() const { return left.size(); }
};

Hit loadChannel(const std::string& bundle, const std::string& fileName) {
    StereoReadBuffer buffer;
    AudioStreamWav stream(bundle + "/samples/" + fileName, kRate, buffer);
    stream.load();
    Hit h;
    std::size_t n = std::size_t(stream.getFrames());
    const unsigned char* d = stream.getData();
    // Reads one 24-bit little-endian sample: the top byte is sign-extended through int8_t, and the
    // result is scaled by 2^23.
    auto at = [&](std::size_t byte) {
        std::int32_t v =
            std::int32_t(std::int8_t(d[byte + 2])) * 65536 + d[byte + 1] * 256 + d[byte];
        return double(v) / 8388608.0;
    };
    for (std::size_t i = 0; i < n; ++i) {
        h.left.push_back(at(3 * i));
        // The data is read as the left channel's n frames followed by the right channel's n
        // frames.
        h.right.push_back(at(3 * (n + i)));
    }
    return h;
}

// In-place iterative radix-2 forward transform: bit-reversal reordering, then butterflies of
// doubling length; the size must be a power of two, as every size used here is.
void fft(std::vector<std::complex<double>>& a) {
    std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        std::complex<double> w(std::cos(-2 * kPi / double(len)), std::sin(-2 * kPi / double(len)));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> u(1.0, 0.0);
            for (std::size_t k = 0; k < len / 2; ++k) {
                std::complex<double> x = a[i + k], y = a[i + k + len / 2] * u;
                a[i + k] = x + y;
                a[i + k + len / 2] = x - y;
                u *= w;
            }
        }
    }
}

// Power spectrum (bins 0..size/2) of `x` from `begin` for `count` frames,
// averaged over Hann-windowed blocks of `size` (half overlap); a segment
// shorter than one block is zero-padded.
std::vector<double> spectrum(const std::vector<double>& x, std::size_t begin, std::size_t count,
                             std::size_t size) {
    std::vector<double> power(size / 2 + 1, 0.0);
    std::size_t end = std::min(x.size(), begin + count);
    if (begin >= end)
        return power;
    // A segment shorter than the block size gives one short block; the window then spans only the
    // real samples, and the rest of the block stays zero.
    std::size_t blockLength = std::min(size, end - begin);
    int blocks = 0;
    // Blocks advance by half the block size; e.g. 0.5 s (22050 frames) at size 4096 gives blocks
    // at 0, 2048, ... up to the last that fits.
    for (std::size_t start = begin; start + blockLength <= end;
         start += std::max<std::size_t>(1, size / 2)) {
        std::vector<std::complex<double>> a(size);
        for (std::size_t i = 0; i < blockLength; ++i) {
            double w = 0.5 - 0.5 * std::cos(2 * kPi * (double(i) + 0.5) / double(blockLength));
            a[i] = x[start + i] * w;
        }
        fft(a);
        for (std::size_t k = 0; k < power.size(); ++k)
            power[k] += std::norm(a[k]);
        ++blocks;
        if (blockLength < size)
            break;
    }
    for (double& p : power)
        p /= std::max(1, blocks);
    return power;
}

double binHz(std::size_t k, std::size_t size) {
    // Centre of bin k, e.g. bin 12 of a 1024-point block is about 516.8 Hz.
    return double(k) * kRate / double(size);
}

// Band power over all power, with the DC bin left out, in dB; the result is at most 0, and an
// empty band clamps to about -300 dB instead of log of zero.
double bandShareDb(const std::vector<double>& power, std::size_t size, double lo, double hi) {
    double band = 0, total = 0;
    for (std::size_t k = 1; k < power.size(); ++k) {
        total += power[k];
        double f = binHz(k, size);
        if (f >= lo && f < hi)
            band += power[k];
    }
    return 10.0 * std::log10(std::max(band, 1e-30) / std::max(total, 1e-30));
}

std::vector<double> mid(const Hit& h) {
    // Mono as the average of the channels, so equal channels give back the same signal.
    std::vector<double> m(h.frames());
    for (std::size_t i = 0; i < m.size(); ++i)
        m[i] = 0.5 * (h.left[i] + h.right[i]);
    return m;
}

// Seconds until the 5 ms energy of both channels stays 20 dB under its peak.
double decayTo(const Hit& h, double dropDb) {
    // 5 ms is 220 frames at 44.1 kHz.
    const std::size_t window = std::size_t(0.005 * kRate);
    std::vector<double> energy;
    for (std::size_t start = 0; start < h.frames(); start += window) {
        double e = 0;
        for (std::size_t i = start; i < std::min(h.frames(), start + window); ++i)
            e += h.left[i] * h.left[i] + h.right[i] * h.right[i];
        energy.push_back(e);
    }
    double peak = *std::max_element(energy.begin(), energy.end());
    // The level is an energy, so dB divides by 10; 20 dB down is 1/100 of the peak.
    double floor = peak * std::pow(10.0, -dropDb / 10.0);
    std::size_t last = 0;
    for (std::size_t w = 0; w < energy.size(); ++w)
        if (energy[w] >= floor)
            last = w;
    // The time is the end of the last window still at or above the floor, e.g. window 30 gives 31
    // × 220 / 44100 ≈ 0.155 s.
    return double(last + 1) * double(window) / kRate;
}

double centroid(const std::vector<double>& x) {
    const std::size_t size = 2048;
    // Looks at the first second at most, in 2048-point blocks, and weights each bin's frequency by
    // its power, skipping DC.
    std::vector<double> p =
        spectrum(x, 0, std::min<std::size_t>(x.size(), std::size_t(kRate)), size);
    double num = 0, den = 0;
    for (std::size_t k = 1; k < p.size(); ++k) {
        num += binHz(k, size) * p[k];
        den += p[k];
    }
    return num / std::max(den, 1e-30);
}

// Share of the tail's energy in its 8 strongest spectral peaks (each with
// the Hann main lobe around it). A drum or cymbal tail is mostly noise-like;
// a few steady sines hold nearly all of a synthetic one.
double partialShare(const std::vector<double>& x) {
    // The tail starts 50 ms (2205 frames) in; a sample too short to hold it plus 512 frames scores
    // 0.
    const std::size_t size = 8192, from = std::size_t(0.05 * kRate);
    if (x.size() <= from + 512)
        return 0.0;
    std::vector<double> p = spectrum(x, from, std::size_t(0.5 * kRate), size);
    double total = 0;
    for (std::size_t k = 1; k < p.size(); ++k)
        total += p[k];
    std::vector<std::pair<double, std::size_t>> peaks;
    // A peak is a bin above its left neighbour and not below its right one; its energy is the
    // three bins around it.
    for (std::size_t k = 2; k + 2 < p.size(); ++k)
        if (p[k] > p[k - 1] && p[k] >= p[k + 1])
            peaks.push_back({p[k - 1] + p[k] + p[k + 1], k});
    // Reverse iterators sort the peaks from strongest down.
    std::sort(peaks.rbegin(), peaks.rend());
    double held = 0;
    for (std::size_t i = 0; i < std::min<std::size_t>(8, peaks.size()); ++i)
        held += peaks[i].first;
    return held / std::max(total, 1e-30);
}

// Deepest third-octave band (63 Hz .. 16 kHz) of the mono sum against the
// mean energy of L and R, over bands within 40 dB of the strongest.
double worstNotch(const Hit& h) {
    const std::size_t size = 4096;
    std::size_t count = std::min<std::size_t>(h.frames(), std::size_t(0.5 * kRate));
    std::vector<double> pl = spectrum(h.left, 0, count, size),
                        pr = spectrum(h.right, 0, count, size),
                        pm = spectrum(mid(h), 0, count, size);
    std::vector<std::pair<double, double>> bands; // mono, reference
    // Third-octave centres rise by 2^(1/3) from 63 Hz, each band spanning a sixth of an octave on
    // either side of its centre.
    for (double centre = 63.0; centre <= 16000.0; centre *= std::pow(2.0, 1.0 / 3.0)) {
        double lo = centre / std::pow(2.0, 1.0 / 6.0), hi = centre * std::pow(2.0, 1.0 / 6.0);
        double m = 0, ref = 0;
        for (std::size_t k = 1; k < pm.size(); ++k) {
            double f = binHz(k, size);
            if (f < lo || f >= hi)
                continue;
            m += pm[k];
            ref += 0.5 * (pl[k] + pr[k]);
        }
        bands.push_back({m, ref});
    }
    double strongest = 0;
    for (auto [m, ref] : bands)
        strongest = std::max(strongest, ref);
    double worst = 0;
    for (auto [m, ref] : bands)
        if (ref > strongest * 1e-4 && ref > 0)
            worst = std::min(worst, 10.0 * std::log10(std::max(m, 1e-30) / ref));
    return worst;
}

std::string soundOf(const std::string& partName) {
    // Keeps the text after the last space, or the whole name when it has none.
    std::size_t space = partName.rfind(' ');
    return space == std::string::npos ? partName : partName.substr(space + 1);
}

std::string fileOf(const ChannelList& channels, bool reverb) {
    // Picks the first channel named "Reverb" when reverb is set, else the first channel not so
    // named; an empty name results when none matches.
    for (const auto& c : channels)
        if ((c->name == "Reverb") == reverb)
            return c->fileName;
    return {};
}

void mixInto(Hit& mix, const Hit& hit, double gain, std::size_t at) {
    // Samples that would run past the end of the mix are dropped.
    for (std::size_t i = 0; i < hit.frames() && at + i < mix.frames(); ++i) {
        mix.left[at + i] += gain * hit.left[i];
        mix.right[at + i] += gain * hit.right[i];
    }
}

// Two bars of a full-kit groove at 100 bpm through the kit's key map: kick,
// snare, closed hat in eighths with accents, a crash on the one, darbuka,
// clap and riq; direct channels at the mixer's default volume, rooms at its
// default send.
KitFigures grooveFigures(const std::string& bundle, const SetupData& setup,
                         const std::string& kit) {
    struct Stroke {
        double beat;
        int note, velocity;
    };
    std::vector<Stroke> strokes;
    for (int bar = 0; bar < 2; ++bar) {
        double b = bar * 4.0;
        strokes.push_back({b, 36, 120});
        strokes.push_back({b + 2.5, 36, 95});
        strokes.push_back({b + 1, 38, 115});
        strokes.push_back({b + 3, 38, 120});
        for (int e = 0; e < 8; ++e)
            strokes.push_back({b + 0.5 * e, 42, e % 2 ? 70 : 100});
        // The hand percussion over it, as the rhythms play it.
        strokes.push_back({b, 61, 115});
        strokes.push_back({b + 1.5, 61, 100});
        strokes.push_back({b + 2, 60, 110});
        // Note 62 falls on every sixteenth between the eighths.
        for (int e = 0; e < 8; ++e)
            strokes.push_back({b + 0.5 * e + 0.25, 62, 75});
        strokes.push_back({b + 3, 39, 100});
        for (int e = 0; e < 4; ++e)
            strokes.push_back({b + e + 0.5, 54, 85});
    }
    strokes.push_back({0.0, 49, 115});
    // 0.6 s per beat is 100 bpm.
    const double beatSeconds = 0.6;
    Hit mix;
    // Nine beats leave one beat after the eight played for the last tails to ring.
    mix.left.assign(std::size_t(9 * beatSeconds * kRate), 0.0);
    mix.right = mix.left;
    std::map<std::string, Hit> cache;
    // Each sample file is loaded once and then reused for every stroke that maps to it.
    auto channel = [&](const std::string& file) -> const Hit& {
        auto it = cache.find(file);
        if (it == cache.end())
            it = cache.emplace(file, loadChannel(bundle, file)).first;
        return it->second;
    };
    for (const Stroke& s : strokes) {
        ChannelList channels;
        int velStart = 0, velEnd = 0;
        setup.getChannels(kit, s.note, s.velocity, channels, velStart, velEnd);
        std::size_t at = std::size_t(s.beat * beatSeconds * kRate);
        mixInto(mix, channel(fileOf(channels, false)), 0.75, at);
        // The room channel comes in at 0.75 × 0.5 × 0.4 = 0.15 of full scale.
        mixInto(mix, channel(fileOf(channels, true)), 0.75 * 0.5 * 0.4, at);
    }
    auto crestAndRms = [](const Hit& h) {
        double peak = 0, energy = 0;
        for (std::size_t i = 0; i < h.frames(); ++i) {
            peak = std::max({peak, std::fabs(h.left[i]), std::fabs(h.right[i])});
            energy += h.left[i] * h.left[i] + h.right[i] * h.right[i];
        }
        // Crest is peak over RMS in dB, taken across both channels together; RMS alone is in dB
        // full scale.
        double rms = std::sqrt(energy / double(2 * h.frames()));
        return std::pair{20.0 * std::log10(peak / rms), 20.0 * std::log10(rms)};
    };
    KitFigures figures{kit};
    std::tie(figures.rawCrest, figures.rawRms) = crestAndRms(mix);
    // The output pair's limiter at the plug-in's default settings.
    PluginAudioData params;
    audio::MasterSection master(params);
    master.updateSettings();
    audio::Limiter limiter = master.getLimiter(0);
    // The limiter works in place, so the figures taken next are those of the limited mix.
    limiter.run(mix.left.data(), mix.right.data(), std::int32_t(mix.frames()));
    std::tie(figures.crest, figures.rms) = crestAndRms(mix);
    ChannelList snare;
    int velStart = 0, velEnd = 0;
    // The room decay is measured on the snare's room channel at full velocity.
    setup.getChannels(kit, 38, 127, snare, velStart, velEnd);
    figures.roomDecay20 = decayTo(channel(fileOf(snare, true)), 20.0);
    return figures;
}

std::string format(const char* f, double a, double b = 0, double c = 0) {
    char line[256];
    // Fills up to three numbers into the format; text past 255 characters is cut.
    std::snprintf(line, sizeof line, f, a, b, c);
    return line;
}

void checkTargets(ContentReport& report) {
    for (const HitFigures& h : report.hits) {
        std::string who = h.kit + " / " + h.part + " @" + std::to_string(h.velocity) + ": ";
        // Only the parts named here have part targets; the mono-notch target applies to every
        // part.
        if (h.part == "Kick" && h.decay20 > 0.15)
            report.misses.push_back(who +
                                    format("decay to -20 dB %.3f s (target <= 0.15 s)", h.decay20));
        if (h.part == "Snare" && h.decay20 > 0.15)
            report.misses.push_back(who +
                                    format("decay to -20 dB %.3f s (target <= 0.15 s)", h.decay20));
        if (h.part == "Snare" && h.band05to5 < -12.0)
            report.misses.push_back(
                who + format("0.5-5 kHz share %.1f dB (target > -12 dB)", h.band05to5));
        if ((h.part == "HatClosed" || h.part == "HatOpen") && h.centroid < 6000.0)
            report.misses.push_back(who + format("centroid %.0f Hz (target > 6 kHz)", h.centroid));
        if ((h.part == "HatClosed" || h.part == "HatOpen") && h.partials8 >= 0.5)
            report.misses.push_back(who +
                                    format("tail in 8 partials %.2f (target < 0.5)", h.partials8));
        if ((h.part == "DarbukaTek" || h.part == "DarbukaKa") && h.band5to10 < -32.0)
            report.misses.push_back(
                who + format("5-10 kHz share %.1f dB (target > -32 dB)", h.band5to10));
        if (h.worstNotch < -6.0)
            report.misses.push_back(
                who + format("mono-sum notch %.1f dB (target > -6 dB)", h.worstNotch));
    }
    // Each processed kit against its natural twin.
    for (const KitFigures& processed : report.kits) {
        std::size_t at = processed.kit.find(" Processed");
        if (at == std::string::npos)
            continue;
        // " Processed" is 10 characters, so "A Processed B" maps to "A Natural B"; kits with no
        // natural twin are never checked.
        std::string naturalName =
            processed.kit.substr(0, at) + " Natural" + processed.kit.substr(at + 10);
        for (const KitFigures& natural : report.kits)
            if (natural.kit == naturalName && natural.crest - processed.crest < 3.0)
                report.misses.push_back(
                    processed.kit +
                    format(": crest %.1f dB, only %.1f dB under Natural (target >= 3 dB)",
                           processed.crest, natural.crest - processed.crest));
    }
}

} // namespace

ContentReport checkContent(const std::string& bundle) {
    SetupData setup;
    SetupDataParseXml(bundle + "/data/SetupData.xml", setup).parse();
    ContentReport report;
    for (int k = 0; k < kKitNameCount; ++k) {
        const std::string kit = kitName(k);
        // Keys are indexed by note number; unmapped notes and keys with no parts are skipped.
        const auto& keys = setup.getMapData()->getMaps().at(kit)->keys;
        std::set<std::string> seen;
        for (std::size_t note = 0; note < keys.size(); ++note) {
            if (!keys[note] || keys[note]->mapParts.empty())
                continue;
            const std::string part = keys[note]->mapParts.front()->partName;
            // A part reached from several keys is measured once per kit, under its lowest note;
            // the set is per kit, so each kit measures its own parts.
            if (!seen.insert(part).second)
                continue;
            for (int velocity : {90, 127}) {
                ChannelList channels;
                int velStart = 0, velEnd = 0;
                setup.getChannels(kit, int(note), velocity, channels, velStart, velEnd);
                Hit hit = loadChannel(bundle, fileOf(channels, false));
                std::vector<double> m = mid(hit);
                // The band shares look only at the first 20 ms (882 frames), as a single padded
                // 1024-point block.
                const std::size_t size = 1024, attack = std::size_t(0.02 * kRate);
                std::vector<double> early = spectrum(m, 0, attack, size);
                // Fields are filled by position: kit, sound name, note, velocity, decay, the two
                // band shares, centroid, partial share and notch.
                report.hits.push_back({kit, soundOf(part), int(note), velocity, decayTo(hit, 20.0),
                                       bandShareDb(early, size, 500, 5000),
                                       bandShareDb(early, size, 5000, 10000), centroid(m),
                                       partialShare(m), worstNotch(hit)});
            }
        }
        report.kits.push_back(grooveFigures(bundle, setup, kit));
    }
    // Targets are checked only after every kit is measured, because the crest check pairs kits.
    checkTargets(report);
    return report;
}

std::string formatReport(const ContentReport& report) {
    std::string out;
    char line[256];
    std::string kit;
    for (const HitFigures& h : report.hits) {
        // A new table heading starts whenever the kit changes, which relies on hits being grouped
        // by kit as checkContent adds them.
        if (h.kit != kit) {
            kit = h.kit;
            out += "\n" + kit + "\n";
            out += "  part          note vel  -20dB s  0.5-5k dB  5-10k dB  centroid Hz  8 "
                   "partials  notch dB\n";
        }
        std::snprintf(line, sizeof line,
                      "  %-13s %4d %3d  %7.3f  %9.1f  %8.1f  %11.0f  %10.2f  %8.1f\n",
                      h.part.c_str(), h.note, h.velocity, h.decay20, h.band05to5, h.band5to10,
                      h.centroid, h.partials8, h.worstNotch);
        out += line;
    }
    out += "\nFull-kit groove (direct + room at the mixer's defaults; raw sum, then through the "
           "default limiter)\n";
    out += "  kit                                        raw crest dB  raw RMS dBFS  crest dB  RMS "
           "dBFS  snare room -20dB s\n";
    for (const KitFigures& k : report.kits) {
        std::snprintf(line, sizeof line, "  %-42s %12.1f  %12.1f  %8.1f  %8.1f  %8.2f\n",
                      k.kit.c_str(), k.rawCrest, k.rawRms, k.crest, k.rms, k.roomDecay20);
        out += line;
    }
    // A report with no misses says so in one line; otherwise each miss follows on its own line.
    out += report.misses.empty() ? "\nEvery target met.\n" : "\nTargets missed:\n";
    for (const std::string& m : report.misses)
        out += "  " + m + "\n";
    return out;
}

} // namespace bz::datagen
