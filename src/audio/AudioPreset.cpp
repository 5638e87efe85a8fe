/*
 * Holds a fixed number of shared parameter slots, sized once at construction; a negative count
 * gives none.
 */
#include "audio/AudioPreset.h"

#include <algorithm>

namespace bz::audio {

AudioPreset::AudioPreset(std::string name, int32_t paramCount)
    : name(std::move(name)), params(static_cast<size_t>(std::max(paramCount, 0))) {}

AudioPreset::~AudioPreset() = default;

const boost::shared_ptr<AudioParam>& AudioPreset::getParam(int32_t index) const {
    // A returned reference needs an object that outlives the call, so unknown indexes get this
    // static empty handle.
    static const boost::shared_ptr<AudioParam> none;
    if (index < 0 || index >= getParamCount())
        return none;
    return params[static_cast<size_t>(index)];
}

bool AudioPreset::setParam(int32_t index, boost::shared_ptr<AudioParam> param) {
    if (index < 0 || index >= getParamCount())
        return false;
    params[static_cast<size_t>(index)] = std::move(param);
    return true;
}

} // namespace bz::audio
