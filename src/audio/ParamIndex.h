#pragma once
// The fixed indices of the plug-in's 77 parameters. The index is the host's
// parameter number; the engine, the editor and the tools address parameters
// only through these names.
#include <cstdint>

namespace bz::audio {

enum ParamIndex : int32_t {
    kRhythm = 0,
    kInstrument = 1,
    kSubRhythm = 2,
    kSubAttack = 3,
    kMasterVolume = 4,
    kInternalBpm = 5,
    kBpm = 6,
    kPlay = 7,
    kSnareSideStick = 8,
    kAccent = 9,
    kFill = 10,
    kHumanize = 11,
    kLimiter = 12,
    kLimiterOnOff = 13,
    kMakeUp = 14,
    kReverb = 15,
    kLinkVarFill = 16,
    kLinkRhythmInst = 17,
    kAbout = 18,
    kNaturalProcessed = 19,
    // Seven parameters per instrument, from kFirstInstrumentParam on.
    kKickPlay = 20,
    kKickMute = 21,
    kKickSolo = 22,
    kKickVelocity = 23,
    kKickReverb = 24,
    kKickVolume = 25,
    kKickOut = 26,
    kSnarePlay = 27,
    kSnareMute = 28,
    kSnareSolo = 29,
    kSnareVelocity = 30,
    kSnareReverb = 31,
    kSnareVolume = 32,
    kSnareOut = 33,
    kTomPlay = 34,
    kTomMute = 35,
    kTomSolo = 36,
    kTomVelocity = 37,
    kTomReverb = 38,
    kTomVolume = 39,
    kTomOut = 40,
    kHiHatPlay = 41,
    kHiHatMute = 42,
    kHiHatSolo = 43,
    kHiHatVelocity = 44,
    kHiHatReverb = 45,
    kHiHatVolume = 46,
    kHiHatOut = 47,
    kRidePlay = 48,
    kRideMute = 49,
    kRideSolo = 50,
    kRideVelocity = 51,
    kRideReverb = 52,
    kRideVolume = 53,
    kRideOut = 54,
    kCrashPlay = 55,
    kCrashMute = 56,
    kCrashSolo = 57,
    kCrashVelocity = 58,
    kCrashReverb = 59,
    kCrashVolume = 60,
    kCrashOut = 61,
    kPerc1Play = 62,
    kPerc1Mute = 63,
    kPerc1Solo = 64,
    kPerc1Velocity = 65,
    kPerc1Reverb = 66,
    kPerc1Volume = 67,
    kPerc1Out = 68,
    kPerc2Play = 69,
    kPerc2Mute = 70,
    kPerc2Solo = 71,
    kPerc2Velocity = 72,
    kPerc2Reverb = 73,
    kPerc2Volume = 74,
    kPerc2Out = 75,
    kMapping = 76,
    kParamCount = 77,
};

// The instruments in parameter order.
inline constexpr int32_t kInstrumentCount = 8;
inline constexpr const char* kInstrumentNames[kInstrumentCount] = {
    "Kick", "Snare", "Tom", "HiHat", "Ride", "Crash", "Perc1", "Perc2"};

// The offset of each of an instrument's seven parameters within its group.
enum InstrumentParamOffset : int32_t {
    kOffsetPlay = 0,
    kOffsetMute = 1,
    kOffsetSolo = 2,
    kOffsetVelocity = 3,
    kOffsetReverb = 4,
    kOffsetVolume = 5,
    kOffsetOut = 6,
    kInstrumentParamCount = 7,
};

inline constexpr int32_t kFirstInstrumentParam = kKickPlay;

// The index of parameter `offset` of instrument `instrument` (0..7).
constexpr int32_t instrumentParam(int32_t instrument, InstrumentParamOffset offset) {
    return kFirstInstrumentParam + kInstrumentParamCount * instrument + offset;
}

static_assert(instrumentParam(7, kOffsetOut) == kPerc2Out);
static_assert(kPerc2Out + 1 == kMapping);

} // namespace bz::audio
