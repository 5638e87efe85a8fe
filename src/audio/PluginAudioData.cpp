/*
 * Builds the plug-in's parameter table. Small helpers wrap the AudioParamInt, AudioParamFloat and
 * AudioParamSelect constructors, and the constructor stores each result at its ParamIndex slot
 * through setParam. The twenty global parameters are set one by one, and the eight instrument
 * groups are set in a loop that derives each slot from instrumentParam. kMapping comes last. Four
 * switches are then raised to Active before keepDefaults runs.
 */
#include "audio/PluginAudioData.h"

#include "audio/AudioParamFloat.h"
#include "audio/AudioParamInt.h"
#include "audio/AudioParamSelect.h"

using namespace bz::audio;

namespace {

std::unique_ptr<AudioParam> makeInt(const std::string& name, const std::string& label,
                                    int32_t minimum, int32_t maximum, int32_t defaultValue) {
    return std::make_unique<AudioParamInt>(name, label, minimum, maximum, defaultValue, false);
}

std::unique_ptr<AudioParam> makeFloat(const std::string& name, const std::string& label,
                                      float minimum, float maximum, float defaultValue) {
    return std::make_unique<AudioParamFloat>(name, label, minimum, maximum, defaultValue, false);
}

// Starts at "Passive"; each select gets its own copy of the list.
std::unique_ptr<AudioParam> makeSwitch(const std::string& name, const AudioChoices& onOff) {
    return std::make_unique<AudioParamSelect>(name, "", onOff, 0);
}

} // namespace

PluginAudioData::PluginAudioData() : AudioData(1, kParamCount) {
    // Values 0 and 1 match the 0.0f and 1.0f that setValue writes below.
    const AudioChoices onOff = {{"Passive", 0}, {"Active", 1}};

    setParam(kRhythm, makeInt("Rhythm", "Variation", 0, 35, 0));
    setParam(kInstrument, makeInt("Instrument", "Variation", 0, 5, 0));
    setParam(kSubRhythm, makeInt("Sub Rhythm", "Variation", 0, 23, 14));
    setParam(kSubAttack, makeInt("Sub Attack", "Variation", 0, 23, 14));
    setParam(kMasterVolume, makeFloat("Master Volume", "db", 0.0f, 100.0f, 100.0f));
    setParam(kInternalBpm, makeSwitch("Internal Bpm", onOff));
    setParam(kBpm, makeInt("Bpm", "Bpm", 20, 320, 120));
    setParam(kPlay, makeSwitch("Play", onOff));
    setParam(kSnareSideStick, makeSwitch("Snare Side Stick", onOff));
    setParam(kAccent, makeSwitch("Accent", onOff));
    setParam(kFill, makeSwitch("Fill", onOff));
    setParam(kHumanize, makeInt("Humanize", "Percent", 0, 100, 10));
    setParam(kLimiter, makeInt("Limiter", "Percent", 0, 100, 30));
    setParam(kLimiterOnOff, makeSwitch("Limiter On/Off", onOff));
    setParam(kMakeUp, makeInt("Make Up", "Percent", 0, 100, 40));
    setParam(kReverb, makeInt("Reverb", "Percent", 0, 100, 40));
    setParam(kLinkVarFill, makeSwitch("LinkVarFill", onOff));
    setParam(kLinkRhythmInst, makeSwitch("LinkRhythmInst", onOff));
    setParam(kAbout, makeSwitch("About", onOff));
    setParam(kNaturalProcessed, makeSwitch("Natural / Processed", onOff));

    // Slots are derived from k, so the order of kInstrumentNames must match the Kick..Perc2 groups
    // of ParamIndex. For example, k = 1 (Snare) gives instrumentParam(1, kOffsetReverb) = 20 + 7 *
    // 1 + 4 = 31, which is kSnareReverb, with a default of 75.
    for (int32_t k = 0; k < kInstrumentCount; ++k) {
        const std::string instrument = kInstrumentNames[k];
        // Kick, HiHat, Ride and Crash start drier than the others.
        const int32_t reverb = (k == 0 || k == 3 || k == 4 || k == 5) ? 47 : 75;
        setParam(instrumentParam(k, kOffsetPlay), makeSwitch(instrument + " Play", onOff));
        setParam(instrumentParam(k, kOffsetMute), makeSwitch(instrument + " Mute", onOff));
        setParam(instrumentParam(k, kOffsetSolo), makeSwitch(instrument + " Solo", onOff));
        setParam(instrumentParam(k, kOffsetVelocity),
                 makeInt(instrument + " Velocity", "Velocity", 0, 127, 127));
        setParam(instrumentParam(k, kOffsetReverb),
                 makeInt(instrument + " Reverb", "Percent", 0, 100, reverb));
        setParam(instrumentParam(k, kOffsetVolume),
                 makeFloat(instrument + " Volume", "db", -10000.0f, 0.0f, -2500.0f));
        // Out ranges over 0..7 with an empty label, and every instrument starts at 0.
        setParam(instrumentParam(k, kOffsetOut), makeInt(instrument + " Out", "", 0, 7, 0));
    }

    setParam(kMapping, makeInt("Mapping", "Mapping", 0, 1, 0));

    // kLinkVarFill, kLinkRhythmInst, kNaturalProcessed and kLimiterOnOff start Active. Every other
    // switch keeps the index 0 it was built with.
    for (ParamIndex active : {kLinkVarFill, kLinkRhythmInst, kNaturalProcessed, kLimiterOnOff})
        setValue(active, 1.0f);
    // Runs after the four setValue calls, so those switches already hold 1 rather than their
    // starting index when it is called.
    keepDefaults();
}

PluginAudioData::~PluginAudioData() = default;
