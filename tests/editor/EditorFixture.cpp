/*
 * Records what the editor asks of its host, one recording per EditedEffect. A mutex-guarded
 * registry maps each AEffect to its fixture. Calls made while the VstEffect is still being built,
 * before its AEffect is registered, go to the fixture in `constructing`. The constructor opens the
 * editor off screen and then clears the calls, so each test starts from an empty recording.
 */
#include "EditorFixture.h"

#include "FontCacheRelease.h"

#include <map>
#include <mutex>

namespace {
std::mutex registryMutex;
std::map<AEffect*, EditedEffect*> registry;
EditedEffect* constructing = nullptr;
} // namespace

// The version query answers kVstVersion. Every opcode other than automate, begin edit and end edit
// is answered with 0 and not recorded.
std::intptr_t EditedEffect::callback(AEffect* effect, std::int32_t opcode, std::int32_t index,
                                     std::intptr_t, void*, float opt) {
    if (opcode == audioMasterVersion)
        return kVstVersion;
    if (opcode != audioMasterAutomate && opcode != audioMasterBeginEdit &&
        opcode != audioMasterEndEdit)
        return 0;
    std::lock_guard<std::mutex> lock(registryMutex);
    auto found = registry.find(effect);
    // Falls back to `constructing` when the effect is not yet registered; with neither, the call
    // is dropped.
    EditedEffect* owner = found != registry.end() ? found->second : constructing;
    if (owner)
        owner->calls.push_back({opcode, index, opcode == audioMasterAutomate ? opt : 0.0f});
    return 0;
}

EditedEffect::EditedEffect() {
    {
        std::lock_guard<std::mutex> lock(registryMutex);
        constructing = this;
    }
    effect_ = std::make_unique<VstEffect>(&EditedEffect::callback);
    {
        std::lock_guard<std::mutex> lock(registryMutex);
        registry[effect_->getAeffect()] = this;
        constructing = nullptr;
    }
    editor().openOffScreen();
    calls.clear();
}

EditedEffect::~EditedEffect() {
    std::lock_guard<std::mutex> lock(registryMutex);
    registry.erase(effect_->getAeffect());
}

std::vector<HostCall> EditedEffect::automation() const {
    std::vector<HostCall> out;
    for (const HostCall& c : calls)
        if (c.opcode == audioMasterAutomate)
            out.push_back(c);
    return out;
}

KDR_RELEASE_FONT_CACHES_AT_EXIT
