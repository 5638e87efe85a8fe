#pragma once
// A pattern player driven by a scripted host: it keeps the sample clock,
// records every note with its absolute sample time, and lets tests set the
// transport and parameters.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "audio/AudioParamInt.h"
#include "audio/PluginAudioData.h"
#include "engine/PatternPlayer.h"
#include "kit/Rhythm.h"

namespace bz::audio::test {

struct Hit {
    int channel;
    int note;
    int velocity;
    int offset;        // within its block
    std::int64_t time; // block start + offset
};

class FakeHost : public PatternPlayer::Host {
  public:
    explicit FakeHost(AudioData& params) : params(params) {}

    bool isRunning() override { return running; }
    // The engine's rule: "Internal Bpm" picks "Bpm", else the host tempo.
    double tempoInUse() override {
        return params.getInt(kInternalBpm) != 0 ? params.getInt(kBpm) : hostTempo;
    }
    bool isHostPlaying() const override { return hostPlaying; }
    double hostSamplePosition() const override { return hostPosition; }
    PatternPlayer::MusicalPosition hostMusicalPosition() const override { return musical; }
    float sampleRate() const override { return rate; }
    void noteOn(int channel, int note, int velocity, int offset) override {
        hits.push_back({channel, note, velocity, offset, blockStart + offset});
    }
    void onFillEnded() override { ++fillEnds; }

    AudioData& params;
    bool running = true;
    double hostTempo = 120.0;
    bool hostPlaying = false;
    double hostPosition = 0.0;
    PatternPlayer::MusicalPosition musical; // none unless a test gives one
    float rate = 32768.0f;                  // with 120 bpm every quantity is exact
    std::int64_t blockStart = 0;
    std::vector<Hit> hits;
    int fillEnds = 0;
};

// Scripted 32-bit words; 0x80000000 draws exactly 0.
class ScriptedRandom : public RandomSource {
  public:
    std::uint32_t next() override {
        if (words.empty())
            return 0x80000000u;
        const std::uint32_t word = words[cursor % words.size()];
        ++cursor;
        return word;
    }
    // The word that draws r (to within one step of 2^-32 * 0.1).
    static std::uint32_t wordFor(double r) {
        return static_cast<std::uint32_t>((r + 0.05) / 0.1 * 4294967296.0);
    }
    std::vector<std::uint32_t> words;
    std::size_t cursor = 0;
};

inline Pattern makePattern(double length, std::vector<Event> events) {
    Pattern pattern;
    pattern.length = length;
    pattern.events = std::move(events);
    pattern.channel = 1;
    return pattern;
}

// Quarter-note events of one note, one per beat from 0 to length - 1, with
// note = first + beat.
inline Pattern beatPattern(double length, int first, bool ascending = true) {
    std::vector<Event> events;
    for (int beat = 0; beat < static_cast<int>(length); ++beat)
        events.push_back({static_cast<double>(beat), ascending ? first + beat : first, 100});
    return makePattern(length, std::move(events));
}

inline Rhythm makeRhythm(std::vector<Pattern> variations, std::vector<Pattern> fills = {},
                         double numerator = 4.0, double denominator = 4.0) {
    Rhythm rhythm;
    rhythm.variations.patterns = std::move(variations);
    rhythm.variations.numerator = numerator;
    rhythm.variations.denominator = denominator;
    rhythm.fills.patterns = std::move(fills);
    rhythm.fills.numerator = numerator;
    rhythm.fills.denominator = denominator;
    return rhythm;
}

class PlayerTest : public ::testing::Test {
  protected:
    PlayerTest() : host(params) {
        setInt(kSubRhythm, 0);
        setInt(kSubAttack, 0);
        setInt(kHumanize, 0);
    }

    void setInt(int index, int value) {
        auto* param = dynamic_cast<AudioParamInt*>(params.getParam(index));
        if (param == nullptr) { // a select: 0 or 1
            params.setValue(index, static_cast<float>(value));
            return;
        }
        const float span = static_cast<float>(param->getMaximum() - param->getMinimum());
        params.setValue(index, static_cast<float>(value - param->getMinimum()) / span);
        ASSERT_EQ(params.getInt(index), value);
    }

    void start(std::vector<Rhythm> library) {
        rhythms = std::move(library);
        player = std::make_unique<PatternPlayer>(host, params, rhythms, &random);
    }

    // One block of n frames at the current clock; a playing host is at the
    // block's start.
    void block(int n) {
        host.blockStart = now;
        if (host.hostPlaying)
            host.hostPosition = static_cast<double>(now);
        player->playPattern(n);
        now += n;
    }

    // Blocks of n frames until `samples` have passed from now.
    void play(std::int64_t samples, int n) {
        const std::int64_t end = now + samples;
        while (now < end)
            block(n);
    }

    // Hits, as {time, note}, from `from` on; a hit scheduled for the first
    // sample of the next block is left out.
    std::vector<std::pair<std::int64_t, int>> timeline(std::int64_t from = 0) const {
        std::vector<std::pair<std::int64_t, int>> result;
        for (const Hit& hit : host.hits)
            if (hit.time >= from && hit.time < now)
                result.emplace_back(hit.time, hit.note);
        return result;
    }

    static constexpr std::int64_t kBeat = 16384; // samples per beat at 32768 Hz, 120 bpm

    PluginAudioData params;
    FakeHost host;
    ScriptedRandom random;
    std::vector<Rhythm> rhythms;
    std::unique_ptr<PatternPlayer> player;
    std::int64_t now = 0;
};

} // namespace bz::audio::test
