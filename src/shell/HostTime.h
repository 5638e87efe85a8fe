#pragma once
// How the host's time information reaches the engine before each block.
#include "engine/PluginProcess.h"
#include "shell/VstAbi.h"

// The transport counts as playing only with a valid musical position: a
// playing flag alone reads as stopped.
inline bool isHostPlaying(const VstTimeInfo& time) {
    const std::int32_t both = kVstTransportPlaying | kVstPpqPosValid;
    return (time.flags & both) == both;
}

// Hands tempo, playing state and sample position to the engine. Without
// time information the engine keeps the values it has. Audio thread.
inline void passHostTime(PluginProcess& engine, const VstTimeInfo* time) {
    if (time == nullptr)
        return;
    engine.setHostTime(time->tempo, isHostPlaying(*time), time->samplePos);
    bz::audio::PatternPlayer::MusicalPosition position;
    position.hasPpq = (time->flags & kVstPpqPosValid) != 0;
    position.ppq = time->ppqPos;
    position.hasBarStart = position.hasPpq && (time->flags & kVstBarsValid) != 0;
    position.barStart = time->barStartPos;
    if ((time->flags & kVstTimeSigValid) != 0 && time->timeSigNumerator > 0 &&
        time->timeSigDenominator > 0) {
        position.hasSignature = true;
        position.barLength = time->timeSigNumerator * 4.0 / time->timeSigDenominator;
    }
    engine.setHostMusicalPosition(position);
}
