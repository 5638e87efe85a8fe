#pragma once
// A named preset (host program): one slot per parameter index.
#include "audio/AudioParam.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace bz::audio {

class AudioPreset {
  public:
    // `paramCount` empty slots. Any thread.
    AudioPreset(std::string name, int32_t paramCount);
    virtual ~AudioPreset();

    const std::string& getName() const { return name; }                           // any thread
    int32_t getParamCount() const { return static_cast<int32_t>(params.size()); } // any thread

    // The slot's parameter; empty for an empty slot or an unknown index. Any thread.
    const boost::shared_ptr<AudioParam>& getParam(int32_t index) const;
    // Fills one slot; an unknown index is ignored (returns false). Set-up only.
    bool setParam(int32_t index, boost::shared_ptr<AudioParam> param);

  private:
    std::string name;
    std::vector<boost::shared_ptr<AudioParam>> params;
};

} // namespace bz::audio
