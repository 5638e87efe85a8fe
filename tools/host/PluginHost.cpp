/*
 * Loads a plug-in, creates its effect by calling the entry function with the static
 * `hostCallback`, checks the effect record's magic, and stores `this` in `effect->user` so that
 * later callbacks find this host. `hostCallback` routes to `answer`. That answers time requests
 * with a pointer to `timeInfo_`, counting them without a lock, and records every other call under
 * `callsMutex_`. The transport setters change `timeInfo_` in place, and the plug-in reads it
 * through that pointer. The wrappers do nothing, or return 0, while no effect is loaded. An
 * effClose sent through `dispatch` goes through `unload`, so `effect_` never outlives the closed
 * effect.
 */
#include "host/PluginHost.h"

#include <cstring>

namespace bz::host {

namespace {

// The host whose plug-in is being created: during its entry function the
// plug-in may call back before the host knows its AEffect.
thread_local PluginHost* constructingHost = nullptr;

// Room for any text a plug-in writes; more than the interface promises.
constexpr std::size_t kTextBufferSize = 256;

} // namespace

// The sample position starts at 0 because `timeInfo_` is value-initialised; the transport starts
// stopped.
PluginHost::PluginHost() {
    timeInfo_.sampleRate = 44100.0;
    timeInfo_.tempo = 120.0;
    timeInfo_.timeSigNumerator = 4;
    timeInfo_.timeSigDenominator = 4;
    timeInfo_.flags = kVstTempoValid | kVstPpqPosValid | kVstTimeSigValid;
}

PluginHost::~PluginHost() {
    unload();
}

// Any earlier effect is closed first, so reloading never leaks the previous plug-in.
bool PluginHost::load(const std::string& path) {
    unload();
    error_.clear();
    if (!library_.open(path)) {
        error_ = "cannot load " + path + ": " + bz::platform::DynamicLibrary::lastError();
        return false;
    }
    void* entry = library_.symbol("VSTPluginMain");
    if (entry == nullptr)
        entry = library_.symbol("main");
    if (entry == nullptr) {
        error_ = path + " exports no plug-in entry";
        library_.close();
        return false;
    }
    // `created->user` is not set until the entry function returns. The thread-local lets callbacks
    // made during creation reach this host, and it is cleared at once so later callbacks on this
    // thread do not.
    constructingHost = this;
    AEffect* created = reinterpret_cast<PluginEntryProc>(entry)(&PluginHost::hostCallback);
    constructingHost = nullptr;
    if (created == nullptr) {
        error_ = "the plug-in created no effect";
        library_.close();
        return false;
    }
    if (created->magic != kEffectMagic) {
        error_ = "the plug-in's effect record is not a VST effect";
        library_.close();
        return false;
    }
    created->user = this;
    effect_ = created;
    return true;
}

// effClose is sent before the library is closed, because the dispatcher's code lives in that
// library.
void PluginHost::unload() {
    if (effect_ != nullptr) {
        effect_->dispatcher(effect_, effClose, 0, 0, nullptr, 0.0f);
        effect_ = nullptr;
    }
    library_.close();
}

void PluginHost::setTempo(double bpm) {
    timeInfo_.tempo = bpm;
    timeInfo_.flags |= kVstTempoValid;
}

// The transport-changed flag is raised only on a real change, and `advance` clears it again after
// one block.
void PluginHost::setPlaying(bool playing) {
    bool was = (timeInfo_.flags & kVstTransportPlaying) != 0;
    if (playing)
        timeInfo_.flags |= kVstTransportPlaying;
    else
        timeInfo_.flags &= ~kVstTransportPlaying;
    if (was != playing)
        timeInfo_.flags |= kVstTransportChanged;
}

// The PPQ position is seconds times beats per second. For example, 88200 samples at 44100 Hz and
// 120 bpm give 2 s × 2 = 4 quarter notes. With a zero rate the PPQ position is left unchanged.
void PluginHost::setSamplePosition(double samples) {
    timeInfo_.samplePos = samples;
    if (timeInfo_.sampleRate > 0.0)
        timeInfo_.ppqPos = samples / timeInfo_.sampleRate * timeInfo_.tempo / 60.0;
}

// Transport-changed is cleared first, so the plug-in sees it for only one block. The position
// moves only while playing.
void PluginHost::advance(std::int32_t frames) {
    timeInfo_.flags &= ~kVstTransportChanged;
    if ((timeInfo_.flags & kVstTransportPlaying) != 0)
        setSamplePosition(timeInfo_.samplePos + frames);
}

std::intptr_t PluginHost::hostCallback(AEffect* effect, std::int32_t opcode, std::int32_t index,
                                       std::intptr_t value, void* ptr, float opt) {
    // The host is found through `effect->user`, or through the host still being created. With
    // neither, only audioMasterVersion gets an answer.
    PluginHost* host = effect != nullptr ? static_cast<PluginHost*>(effect->user) : nullptr;
    if (host == nullptr)
        host = constructingHost;
    if (host == nullptr)
        return opcode == audioMasterVersion ? kVstVersion : 0;
    return host->answer(opcode, index, value, ptr, opt);
}

std::intptr_t PluginHost::answer(std::int32_t opcode, std::int32_t index, std::intptr_t value,
                                 void* ptr, float opt) {
    // Time requests take no lock and allocate nothing; they return the address of `timeInfo_`, or
    // 0 when a null answer is set.
    if (opcode == audioMasterGetTime) {
        // Audio thread: count only, so that long renders stay allocation-free.
        timeRequests_.fetch_add(1);
        lastTimeFilter_.store(static_cast<std::int32_t>(value));
        return timeInfoNull_ ? 0 : reinterpret_cast<std::intptr_t>(&timeInfo_);
    }
    {
        std::lock_guard<std::mutex> lock(callsMutex_);
        calls_.push_back(HostCall{opcode, index, value, opt});
    }
    switch (opcode) {
    case audioMasterVersion:
        return versionAnswer_;
    case audioMasterGetSampleRate:
        return static_cast<std::intptr_t>(timeInfo_.sampleRate);
    // "kdr-host" plus its terminator is 9 bytes. It returns 1 only when a buffer was given.
    case audioMasterGetVendorString:
    case audioMasterGetProductString:
        if (ptr != nullptr)
            std::strcpy(static_cast<char*>(ptr), "kdr-host");
        return ptr != nullptr ? 1 : 0;
    case audioMasterGetVendorVersion:
        return 1;
    case audioMasterBeginEdit:
    case audioMasterEndEdit:
    case audioMasterAutomate:
    case audioMasterWantMidi:
    case audioMasterIdle:
        return 1;
    default:
        return 0;
    }
}

std::vector<HostCall> PluginHost::calls() const {
    std::lock_guard<std::mutex> lock(callsMutex_);
    return calls_;
}

int PluginHost::countCalls(std::int32_t opcode) const {
    std::lock_guard<std::mutex> lock(callsMutex_);
    int count = 0;
    for (const HostCall& call : calls_)
        count += call.opcode == opcode ? 1 : 0;
    return count;
}

std::vector<HostCall> PluginHost::automation() const {
    std::lock_guard<std::mutex> lock(callsMutex_);
    std::vector<HostCall> result;
    for (const HostCall& call : calls_)
        if (call.opcode == audioMasterAutomate)
            result.push_back(call);
    return result;
}

// The time-request counter and the last filter are reset along with the call list.
void PluginHost::clearCalls() {
    std::lock_guard<std::mutex> lock(callsMutex_);
    calls_.clear();
    timeRequests_.store(0);
    lastTimeFilter_.store(0);
}

std::intptr_t PluginHost::dispatch(std::int32_t opcode, std::int32_t index, std::intptr_t value,
                                   void* ptr, float opt) {
    if (effect_ == nullptr)
        return 0;
    // Routing effClose through `unload` closes the effect exactly once and nulls `effect_`, so
    // later dispatches return 0.
    if (opcode == effClose) {
        unload();
        return 1;
    }
    return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
}

void PluginHost::start(float rate, std::int32_t blockSize) {
    // The rate is stored before effOpen, so an audioMasterGetSampleRate made during open already
    // gets it.
    timeInfo_.sampleRate = rate;
    open();
    setSampleRate(rate);
    setBlockSize(blockSize);
    resume();
}

// The buffer starts zeroed and its last byte is forced to 0. Text that fills the whole buffer
// without a terminator still yields a bounded string.
std::string PluginHost::dispatchText(std::int32_t opcode, std::int32_t index) {
    char text[kTextBufferSize] = {};
    dispatch(opcode, index, 0, text);
    text[kTextBufferSize - 1] = 0;
    return text;
}

std::string PluginHost::effectName() {
    return dispatchText(effGetEffectName, 0);
}
std::string PluginHost::vendorString() {
    return dispatchText(effGetVendorString, 0);
}
std::string PluginHost::productString() {
    return dispatchText(effGetProductString, 0);
}
std::string PluginHost::programName() {
    return dispatchText(effGetProgramName, 0);
}
std::string PluginHost::parameterName(std::int32_t index) {
    return dispatchText(effGetParamName, index);
}
std::string PluginHost::parameterLabel(std::int32_t index) {
    return dispatchText(effGetParamLabel, index);
}
std::string PluginHost::parameterDisplay(std::int32_t index) {
    return dispatchText(effGetParamDisplay, index);
}

std::int32_t PluginHost::canDo(const std::string& text) {
    // Copies the text with a trailing 0, because the plug-in reads a C string.
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back(0);
    return static_cast<std::int32_t>(dispatch(effCanDo, 0, 0, buffer.data()));
}

std::intptr_t PluginHost::programNameIndexed(std::int32_t index, std::string& name) {
    char text[kTextBufferSize] = {};
    std::intptr_t result = dispatch(effGetProgramNameIndexed, index, 0, text);
    text[kTextBufferSize - 1] = 0;
    name = text;
    return result;
}

std::intptr_t PluginHost::outputProperties(std::int32_t index, VstPinProperties& properties) {
    std::memset(&properties, 0, sizeof properties);
    return dispatch(effGetOutputProperties, index, 0, &properties);
}

float PluginHost::getParameter(std::int32_t index) {
    return effect_ != nullptr ? effect_->getParameter(effect_, index) : 0.0f;
}

void PluginHost::setParameter(std::int32_t index, float value) {
    if (effect_ != nullptr)
        effect_->setParameter(effect_, index, value);
}

void PluginHost::processReplacing(float** inputs, float** outputs, std::int32_t frames) {
    if (effect_ != nullptr)
        effect_->processReplacing(effect_, inputs, outputs, frames);
}

void PluginHost::processDoubleReplacing(double** inputs, double** outputs, std::int32_t frames) {
    // Double-precision processing is skipped when the plug-in supplies no such function.
    if (effect_ != nullptr && effect_->processDoubleReplacing != nullptr)
        effect_->processDoubleReplacing(effect_, inputs, outputs, frames);
}

std::intptr_t PluginHost::processEvents(const std::vector<VstEvent*>& events) {
    // VstEvents ends in a two-entry array that really holds numEvents.
    std::size_t slots = events.size() > 2 ? events.size() : 2;
    // The storage is one header plus one pointer slot per event beyond the two the struct holds.
    // Five events add three slots, and fewer than two events use the struct's own size. Each call
    // replaces the previous list.
    eventStorage_.assign(sizeof(VstEvents) + (slots - 2) * sizeof(VstEvent*), 0);
    auto* list = reinterpret_cast<VstEvents*>(eventStorage_.data());
    list->numEvents = static_cast<std::int32_t>(events.size());
    for (std::size_t i = 0; i < events.size(); ++i)
        list->events[i] = events[i];
    return dispatch(effProcessEvents, 0, 0, list);
}

std::intptr_t PluginHost::sendMidi(const std::vector<MidiMessage>& messages) {
    // The MIDI events live in a member vector, so the pointers handed to `processEvents` refer to
    // storage that this call does not free; the next call reassigns it.
    midiStorage_.assign(messages.size(), VstMidiEvent{});
    std::vector<VstEvent*> events;
    for (std::size_t i = 0; i < messages.size(); ++i) {
        VstMidiEvent& event = midiStorage_[i];
        event.type = kVstMidiType;
        event.byteSize = sizeof(VstMidiEvent);
        event.deltaFrames = messages[i].deltaFrames;
        event.midiData[0] = static_cast<char>(messages[i].status);
        event.midiData[1] = static_cast<char>(messages[i].data1);
        event.midiData[2] = static_cast<char>(messages[i].data2);
        events.push_back(reinterpret_cast<VstEvent*>(&event));
    }
    return processEvents(events);
}

} // namespace bz::host
