/*
 * Provides signal building blocks on float buffers at kRate. Biquad factories turn a frequency, Q
 * or gain into coefficients normalised by a0. The add functions mix decaying sines, phasor
 * partials or noise into an existing Mono buffer from a start frame. The rest shape, measure,
 * scale, trim and pan finished buffers in place. The add functions clip their output to the
 * buffer's length rather than growing it, so callers size the buffer first.
 */
#include "Dsp.h"

#include <algorithm>
#include <cmath>

namespace bz::datagen {

namespace {

struct Coefficients {
    double w, cw, sw;
};

Coefficients omega(double freq) {
    // Clamping to 0.49 of kRate keeps w below pi.
    double w = kTwoPi * std::min(freq, kRate * 0.49) / kRate;
    return {w, std::cos(w), std::sin(w)};
}

} // namespace

// Dividing every term by a0 leaves a0 implicitly 1, so only five coefficients are kept.
Biquad::Biquad(double b0_, double b1_, double b2_, double a0, double a1_, double a2_)
    : b0(b0_ / a0), b1(b1_ / a0), b2(b2_ / a0), a1(a1_ / a0), a2(a2_ / a0) {}

Biquad Biquad::lowPass(double freq, double q) {
    auto [w, cw, sw] = omega(freq);
    double alpha = sw / (2 * q);
    // Both coefficient sets sum to 2(1 - cw), so DC passes at unity gain.
    return Biquad((1 - cw) / 2, 1 - cw, (1 - cw) / 2, 1 + alpha, -2 * cw, 1 - alpha);
}

Biquad Biquad::highPass(double freq, double q) {
    auto [w, cw, sw] = omega(freq);
    double alpha = sw / (2 * q);
    return Biquad((1 + cw) / 2, -(1 + cw), (1 + cw) / 2, 1 + alpha, -2 * cw, 1 - alpha);
}

Biquad Biquad::bandPass(double freq, double q) {
    auto [w, cw, sw] = omega(freq);
    double alpha = sw / (2 * q);
    return Biquad(alpha, 0, -alpha, 1 + alpha, -2 * cw, 1 - alpha);
}

Biquad Biquad::peak(double freq, double q, double gainDb) {
    auto [w, cw, sw] = omega(freq);
    // a is the square root of the linear gain: +6 dB gives a ≈ 1.41, and at freq the response
    // reaches a², about 2.
    double a = std::pow(10.0, gainDb / 40.0);
    double alpha = sw / (2 * q);
    return Biquad(1 + alpha * a, -2 * cw, 1 - alpha * a, 1 + alpha / a, -2 * cw, 1 - alpha / a);
}

Biquad Biquad::lowShelf(double freq, double gainDb) {
    auto [w, cw, sw] = omega(freq);
    double a = std::pow(10.0, gainDb / 40.0);
    // The slope term is fixed at sqrt(2), so shelves take no Q.
    double alpha = sw / 2 * std::sqrt(2.0);
    double sa = 2 * std::sqrt(a) * alpha;
    return Biquad(a * ((a + 1) - (a - 1) * cw + sa), 2 * a * ((a - 1) - (a + 1) * cw),
                  a * ((a + 1) - (a - 1) * cw - sa), (a + 1) + (a - 1) * cw + sa,
                  -2 * ((a - 1) + (a + 1) * cw), (a + 1) + (a - 1) * cw - sa);
}

Biquad Biquad::highShelf(double freq, double gainDb) {
    auto [w, cw, sw] = omega(freq);
    double a = std::pow(10.0, gainDb / 40.0);
    double alpha = sw / 2 * std::sqrt(2.0);
    double sa = 2 * std::sqrt(a) * alpha;
    return Biquad(a * ((a + 1) + (a - 1) * cw + sa), -2 * a * ((a - 1) + (a + 1) * cw),
                  a * ((a + 1) + (a - 1) * cw - sa), (a + 1) - (a - 1) * cw + sa,
                  2 * ((a - 1) - (a + 1) * cw), (a + 1) - (a - 1) * cw - sa);
}

void addMode(Mono& out, const Mode& m, std::size_t start) {
    if (m.freq >= kRate * 0.48 || m.amp == 0.0)
        return;
    // Decay × 11.5 time constants brings the envelope to e^-11.5, about -100 dB; a start past the
    // end gives a length of 0.
    std::size_t length =
        std::min(out.size() - std::min(out.size(), start), framesFor(m.decay * 11.5 + m.glideTime));
    double phase = m.phase;
    double env = m.amp;
    double envStep = std::exp(-1.0 / (m.decay * kRate));
    double glide = m.glide;
    // glide is a relative pitch offset decaying towards 0 with time constant glideTime, so glide
    // 0.5 starts the mode at 1.5 × freq; the 1e-4 floor avoids dividing by zero.
    double glideStep = std::exp(-1.0 / (std::max(m.glideTime, 1e-4) * kRate));
    // A linear attack ramp of at least one frame, so the first sample always gets zero weight; the
    // envelope keeps decaying during the ramp.
    double riseFrames = std::max(1.0, m.attack * kRate);
    for (std::size_t i = 0; i < length; ++i) {
        double rise = i < riseFrames ? double(i) / riseFrames : 1.0;
        out[start + i] += float(env * rise * std::sin(phase));
        double f = m.freq * (1.0 + glide);
        if (f >= kRate * 0.48)
            f = kRate * 0.48;
        phase += kTwoPi * f / kRate;
        if (phase > kTwoPi)
            phase -= kTwoPi;
        env *= envStep;
        glide *= glideStep;
    }
}

void addPartials(Mono& out, const std::vector<Partial>& partials, std::size_t start) {
    for (const Partial& p : partials) {
        if (p.freq >= kRate * 0.48 || p.amp == 0.0 || start >= out.size())
            continue;
        std::size_t length = std::min(out.size() - start, framesFor(p.decay * 11.5));
        double w = kTwoPi * p.freq / kRate;
        double c = std::cos(w), s = std::sin(w);
        // Rotating a phasor by (c, s) each frame replaces a sin call per sample.
        double re = 1.0, im = 0.0; // phasor, starts at phase 0 (sine output)
        double env = p.amp;
        double envStep = std::exp(-1.0 / (p.decay * kRate));
        double riseFrames = std::max(1.0, p.attack * kRate);
        double mw = kTwoPi * p.modRate / kRate;
        double mc = std::cos(mw), ms = std::sin(mw), mre = 1.0, mim = 0.0;
        for (std::size_t i = 0; i < length; ++i) {
            double rise = i < riseFrames ? double(i) / riseFrames : 1.0;
            // The gain follows 1 - depth·(1 - cos)/2 and swings between 1 and 1 - depth, so depth
            // 0.4 dips to 0.6 at half a modulation period.
            double mod = 1.0 - p.modDepth * 0.5 * (1.0 - mre);
            out[start + i] += float(env * rise * mod * im);
            double nre = re * c - im * s;
            im = re * s + im * c;
            re = nre;
            if (p.modDepth > 0.0) {
                double nm = mre * mc - mim * ms;
                mim = mre * ms + mim * mc;
                mre = nm;
            }
            env *= envStep;
            if ((i & 1023) == 1023) { // keep the phasors on the unit circle
                double n = 1.0 / std::sqrt(re * re + im * im);
                re *= n;
                im *= n;
                double mn = 1.0 / std::sqrt(mre * mre + mim * mim);
                mre *= mn;
                mim *= mn;
            }
        }
    }
}

void addNoise(Mono& out, Random& random, double amp, double attack, double decay,
              std::size_t start) {
    if (start >= out.size())
        return;
    std::size_t length = std::min(out.size() - start, framesFor(attack + decay * 11.5));
    double riseFrames = std::max(1.0, attack * kRate);
    double env = amp;
    double step = std::exp(-1.0 / (decay * kRate));
    for (std::size_t i = 0; i < length; ++i) {
        double rise = i < riseFrames ? double(i) / riseFrames : 1.0;
        out[start + i] += float(env * rise * random.bipolar());
        // Unlike addMode, the envelope holds during the attack and decays only after it, which is
        // why length adds attack to the tail.
        if (i >= riseFrames)
            env *= step;
    }
}

// Frames before start keep their level; from start the gain falls by a factor of e every decay
// seconds.
void applyDecay(Mono& signal, double decay, std::size_t start) {
    double env = 1.0, step = std::exp(-1.0 / (decay * kRate));
    for (std::size_t i = start; i < signal.size(); ++i) {
        signal[i] = float(signal[i] * env);
        env *= step;
    }
}

void fadeOut(Mono& signal, double seconds) {
    std::size_t n = std::min(signal.size(), framesFor(seconds));
    for (std::size_t i = 0; i < n; ++i) {
        // A quadratic fade that ends at zero on the last frame; with n = 4 the last four frames
        // get 0, 1/16, 1/4 and 9/16.
        double g = double(i) / double(n);
        signal[signal.size() - 1 - i] *= float(g * g);
    }
}

void saturate(Mono& signal, double drive) {
    if (drive <= 0.0)
        return;
    // tanh(x·d)/d keeps small signals near unity gain and caps the output at 1/d, so drive 4
    // limits peaks to 0.25.
    for (float& s : signal)
        s = float(std::tanh(s * drive) / drive);
}

void compress(Mono& signal, double thresholdDb, double ratio, double attack, double release,
              double makeUpDb) {
    double aCoef = std::exp(-1.0 / (attack * kRate));
    double rCoef = std::exp(-1.0 / (release * kRate));
    double level = 0.0;
    double makeUp = std::pow(10.0, makeUpDb / 20.0);
    for (float& s : signal) {
        double x = std::fabs(s);
        // A one-pole follower that rises with the attack coefficient and falls with the release
        // one; the gain is recomputed from it on every sample.
        level = x > level ? aCoef * level + (1 - aCoef) * x : rCoef * level + (1 - rCoef) * x;
        double db = 20.0 * std::log10(level + 1e-12);
        double over = db - thresholdDb;
        // The reduction is over·(1 - 1/ratio): a threshold of -20 dB, ratio 4 and level -8 dB give
        // -9 dB. The 1e-12 above keeps the log finite in silence.
        double gainDb = over > 0.0 ? -over * (1.0 - 1.0 / ratio) : 0.0;
        s = float(s * std::pow(10.0, gainDb / 20.0) * makeUp);
    }
}

double peakOf(const Mono& signal) {
    double p = 0.0;
    for (float s : signal)
        p = std::max(p, double(std::fabs(s)));
    return p;
}

double peakOf(const Stereo& signal) {
    return std::max(peakOf(signal.left), peakOf(signal.right));
}

void scale(Mono& signal, double gain) {
    for (float& s : signal)
        s = float(s * gain);
}

void scale(Stereo& signal, double gain) {
    scale(signal.left, gain);
    scale(signal.right, gain);
}

void mixInto(Mono& out, const Mono& in, double gain, std::size_t offset) {
    // Samples of in that would land past the end of out are dropped.
    for (std::size_t i = 0; i < in.size() && offset + i < out.size(); ++i)
        out[offset + i] += float(in[i] * gain);
}

void trimTail(Stereo& signal, double floorDb, double minSeconds) {
    double floor = std::pow(10.0, floorDb / 20.0);
    std::size_t end = signal.frames();
    // Scans back to the last frame where either channel reaches floor; -80 dB gives a floor of
    // 1e-4.
    while (end > 0 && std::fabs(signal.left[end - 1]) < floor &&
           std::fabs(signal.right[end - 1]) < floor)
        --end;
    // At least minSeconds are kept, then 10 ms more, which the following fade brings to silence.
    end = std::max(end, std::min(signal.frames(), framesFor(minSeconds)));
    end = std::min(signal.frames(), end + framesFor(0.01));
    signal.left.resize(end);
    signal.right.resize(end);
    fadeOut(signal.left, 0.01);
    fadeOut(signal.right, 0.01);
}

Stereo place(const Mono& source, double pan) {
    // pan -1..1 maps to 0..π/2, and cos² + sin² = 1 keeps the power constant: pan 0 gives about
    // 0.707 (-3 dB) on each side, and pan -1 gives left only.
    double angle = (pan + 1.0) * 0.25 * 3.141592653589793;
    Stereo out{source, source};
    scale(out.left, std::cos(angle));
    scale(out.right, std::sin(angle));
    return out;
}

} // namespace bz::datagen
