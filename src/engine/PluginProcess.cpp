#include "engine/PluginProcess.h"

#include "audio/ParamIndex.h"
#include "audio/PluginAudioData.h"
#include "data/Config.h"
#include "data/SoxrLibrary.h"
#include "engine/DataLoad.h"
#include "engine/DenormalGuard.h"
#include "engine/StartupNotices.h"
#include "engine/Thread.h"
#include "kit/RhythmCatalogue.h"
#include "kit/RhythmLoader.h"
#include "kit/SetupDataLocal.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"

#include <boost/bind/bind.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <exception>
#include <new>
#include <stdexcept>

namespace audio = bz::audio;

namespace {

// Audition notes of the instruments' " Play" buttons, Kick .. Perc2.
constexpr int kAuditionNotes[audio::kInstrumentCount] = {36, 38, 47, 42, 51, 49, 61, 56};
constexpr int kAccentNotes[] = {36, 49};
constexpr int kButtonVelocity = 100;

} // namespace

PluginProcess::PluginProcess() {
    const std::string dataFolder = startupDataFolder();
    // Without the library, samples at another rate load unconverted.
    bz::SoxrLibrary::load(dataFolder);

    audioData.reset(new PluginAudioData());
    mixer.reset(new audio::Mixer(*audioData));
    master.reset(new audio::MasterSection(*audioData));
    voices.reset(new audio::VoicePlayer(kitLookup, *mixer));

    // A rhythm whose file cannot be read stays in its place and plays nothing.
    const std::vector<std::string> problems = bz::loadRhythms(rhythms, dataFolder);
    if (problems.size() == rhythms.size())
        startupFailure(bz::noRhythmNotice(dataFolder));
    if (!problems.empty())
        bz::platform::showMessageBox("Error", bz::rhythmNotice(problems));
    patterns.reset(new audio::PatternPlayer(*this, *audioData, rhythms));

    buildLoader(bz::platform::joinPath(dataFolder, "data/SetupData.xml"));
    midi.reset(new audio::MidiInput(*this, *audioData));
}

void PluginProcess::buildLoader(const std::string& setupPath) {
    try {
        loader.reset(new bz::DataLoad(setupPath));
        voices->setSampleRate(44100.0f);
        loader->setSampleRate(44100.0);
        loaderThread.reset(new bz::Thread());
        loaderThread->start(boost::bind(&bz::DataLoad::run, loader));
    } catch (const std::exception& e) {
        bz::platform::showMessageBox("Error", bz::setupNotice(setupPath, e.what()));
        shutDownLoader();
        throw;
    }
    kitLibrary = &loader->getSetupData();
    kitLibrary->getSyncPointers(keySync, keyMutex, keyCondition);
    kitLookup.setLoader(loader);
}

std::string PluginProcess::startupDataFolder() {
    std::string folder;
    try {
        folder = bz::readDataFolder();
    } catch (const std::exception& e) {
        startupFailure(bz::configNotice(e));
    }
    const std::string problem = bz::dataFolderProblem(folder);
    if (!problem.empty())
        startupFailure(problem);
    return folder;
}

void PluginProcess::startupFailure(const std::string& text) {
    bz::platform::showMessageBox("Error", text);
    throw std::runtime_error(text);
}

PluginProcess::~PluginProcess() {
    shutDownLoader();
    freeWorkBuffers();
}

void PluginProcess::shutDownLoader() {
    if (keyMutex != nullptr) {
        boost::lock_guard<boost::mutex> lock(*keyMutex);
        if (keySync->keyInProgress != -1 && keySync->pending)
            keySync->pending = false;
    }
    if (loader)
        loader->stop(true);
    if (keyCondition != nullptr)
        keyCondition->notify_all();
    if (loaderThread) {
        loaderThread->join();
        loaderThread.reset();
    }
    kitLookup.setLoader(boost::shared_ptr<bz::DataLoad>());
}

// --- Host input ----------------------------------------------------------

void PluginProcess::setSampleRate(float rate) {
    bz::audio::AudioProcess::setSampleRate(rate);
    if (loader)
        loader->setSampleRate(static_cast<double>(rate));
    requestDefaultKit();
}

void PluginProcess::resume() {
    if (!loader)
        return;
    requestDefaultKit();
    loader->waitUntilLoaded(std::chrono::milliseconds(kResumeWaitMs));
    {
        boost::lock_guard<boost::mutex> lock(*keyMutex);
        keySync->audioRunning = true;
    }
    resumed.store(true);
}

void PluginProcess::suspend() {
    if (!loader)
        return;
    {
        boost::lock_guard<boost::mutex> lock(*keyMutex);
        keySync->audioRunning = false;
    }
    resumed.store(false);
    // A load waiting for a block exchanges at once.
    keyCondition->notify_all();
}

void PluginProcess::setHostTime(double tempo, bool playing, double samplePosition) {
    hostTempo.store(tempo, std::memory_order_relaxed);
    hostPlaying.store(playing, std::memory_order_relaxed);
    hostPosition.store(samplePosition, std::memory_order_relaxed);
    hostMusical = audio::PatternPlayer::MusicalPosition{};
}

void PluginProcess::setHostMusicalPosition(const audio::PatternPlayer::MusicalPosition& position) {
    hostMusical = position;
}

audio::PatternPlayer::MusicalPosition PluginProcess::hostMusicalPosition() const {
    // At the internal tempo the host's quarter notes are not the rhythm's:
    // the position then follows the host's samples.
    if (audioData->getInt(audio::kInternalBpm) != 0)
        return {};
    return hostMusical;
}

double PluginProcess::getHostTempo() const {
    return hostTempo.load(std::memory_order_relaxed);
}

bool PluginProcess::isHostPlaying() const {
    return hostPlaying.load(std::memory_order_relaxed);
}

double PluginProcess::getHostSamplePosition() const {
    return hostPosition.load(std::memory_order_relaxed);
}

void PluginProcess::setParameter(int index, float value) {
    if (index < 0 || index >= audio::kParamCount)
        return;
    if (!momentary.accept(index, value))
        return;
    audioData->setValue(index, value);
    switch (index) {
    case audio::kRhythm:
    case audio::kSubRhythm:
        // The pattern choice belongs to the audio thread: queue it.
        if (!selections.push(index))
            selectionsOverflowed.store(true);
        break;
    case audio::kInstrument:
    case audio::kNaturalProcessed: {
        int kit = audioData->getInt(audio::kInstrument);
        if (audioData->getInt(audio::kNaturalProcessed) != 0)
            kit += 6;
        kit = std::clamp(kit, 0, bz::kKitNameCount - 1);
        requestKit(bz::kitName(kit));
        break;
    }
    default:
        break;
    }
}

void PluginProcess::processMidiEvent(int deltaFrames, std::uint8_t status, std::uint8_t data1,
                                     std::uint8_t data2) {
    midi->processEvent(deltaFrames, status, data1, data2);
}

bool PluginProcess::requestKit(const std::string& kitName) {
    if (!loader)
        return false;
    try {
        loader->requestKit(kitName);
    } catch (...) {
        return false;
    }
    kitNotRequested.store(false);
    return true;
}

void PluginProcess::requestDefaultKit() {
    // Checked and requested in one step by the loader, so that a kit asked
    // for meanwhile on another thread is never replaced by the default.
    if (loader && kitNotRequested.load() && loader->requestKitIfNone(bz::kitName(kDefaultKit)))
        kitNotRequested.store(false);
}

void PluginProcess::setListener(biz::brenzo::util::BZEventListener* newListener) {
    listener.set(newListener);
}

// --- Voices --------------------------------------------------------------

void PluginProcess::noteOn(int channel, int note, int velocity, int offset) {
    if (note == -1)
        return;
    // Keys whose slots are being exchanged play nothing until they are.
    if (!ensureRunning() || (kitLibrary != nullptr && kitLibrary->isInExchange(note)))
        return;
    dropStaleVoices();
    voices->noteOn(channel, note, velocity, offset);
}

void PluginProcess::choke(int channel, int note) {
    voices->choke(channel, note);
}

void PluginProcess::setSustainPedal(bool down) {
    voices->setSustain(down);
}

// --- Transport -----------------------------------------------------------

bool PluginProcess::isRunning() {
    const bool result = transport.update(audioData->getInt(audio::kPlay) == 1,
                                         hostPlaying.load(std::memory_order_relaxed));
    running.store(result, std::memory_order_relaxed);
    return result;
}

double PluginProcess::tempoInUse() {
    const double tempo = audioData->getInt(audio::kInternalBpm) != 0
                             ? static_cast<double>(audioData->getInt(audio::kBpm))
                             : hostTempo.load(std::memory_order_relaxed);
    if (std::fabs(tempo - lastReportedTempo) > 1e-9) {
        listener.notify([tempo](auto& l) { l.onEvent(biz::brenzo::util::kEventTempo, 0, tempo); });
        lastReportedTempo = tempo;
    }
    return tempo;
}

// --- Pattern choice ------------------------------------------------------

void PluginProcess::applySelections() {
    std::int32_t index = 0;
    while (selections.pop(index))
        patterns->parameterChanged(index);
    // A full queue lost only repeats: the latest values are in the parameters.
    if (selectionsOverflowed.exchange(false))
        patterns->parameterChanged(audio::kRhythm);
}

void PluginProcess::onFillEnded() {
    listener.notify([](auto& l) { l.onEvent(biz::brenzo::util::kEventFillEnded, 0, 0); });
}

// --- One block -----------------------------------------------------------

void PluginProcess::applySampleRate() {
    const float rate = getSampleRate();
    if (rate != appliedRate && rate > 0.0f) {
        appliedRate = rate;
        voices->setSampleRate(rate);
        master->setSampleRate(rate);
    }
}

bool PluginProcess::growWorkBuffers(int frames) {
    if (frames <= workCapacity)
        return true;
    freeWorkBuffers();
    for (double*& buffer : work) {
        buffer = new (std::nothrow) double[static_cast<std::size_t>(frames)];
        if (buffer == nullptr) {
            freeWorkBuffers();
            return false;
        }
    }
    workCapacity = frames;
    return true;
}

void PluginProcess::freeWorkBuffers() {
    for (double*& buffer : work) {
        delete[] buffer;
        buffer = nullptr;
    }
    workCapacity = 0;
}

void PluginProcess::playMomentaryButtons() {
    if (audioData->getInt(audio::kAccent) == 1) {
        audioData->setValue(audio::kAccent, 0.0f);
        for (int note : kAccentNotes)
            noteOn(0, note, kButtonVelocity, 0);
    }
    for (int i = 0; i < audio::kInstrumentCount; ++i) {
        const int index = audio::instrumentParam(i, audio::kOffsetPlay);
        if (audioData->getInt(index) == 1) {
            audioData->setValue(index, 0.0f);
            noteOn(0, kAuditionNotes[i], kButtonVelocity, 0);
        }
    }
}

bool PluginProcess::ensureRunning() {
    if (keyMutex == nullptr || resumed.load())
        return true;
    // A host that processes without turning processing on: tell the loader
    // now. While it holds the mutex it may be exchanging slots; this block
    // then reads none.
    if (!keyMutex->try_lock())
        return false;
    keySync->audioRunning = true;
    keyMutex->unlock();
    resumed.store(true);
    return true;
}

// Voices on keys exchanged while no block ran hold data that is gone: they
// go before anything renders or a new hit starts.
void PluginProcess::dropStaleVoices() {
    if (kitLibrary == nullptr)
        return;
    const bz::KeySet stale = kitLibrary->takeStaleVoices();
    stale.forEach([this](int key) { voices->choke(-1, key); });
}

// The audio side of the hand-shake, at the start of a block: the keys of a
// newly published exchange start a short fade. Never waits: with the mutex busy it looks
// again at the next block.
void PluginProcess::beginHandshake(int frames) {
    if (kitLibrary == nullptr)
        return;
    // Stale voices went at the block's start (and before each hit). The
    // keys are published before the record is marked pending, so with none
    // published there is nothing to look at under the mutex.
    if (fading || !kitLibrary->hasExchange() || !keyMutex->try_lock())
        return;
    if (keySync->pending && keySync->keyInProgress != -1) {
        fadingKeys = keySync->keys;
        fadingGeneration = keySync->generation;
        fading = true;
    }
    keyMutex->unlock();
    if (fading) {
        // This block's length, between 1 and 3 ms.
        const float rate = appliedRate;
        const int fade = std::clamp(frames, static_cast<int>(rate * 0.001f),
                                    std::max(static_cast<int>(rate * 0.003f), 1));
        voices->fadeOut(fadingKeys, fade);
    }
}

// After rendering: once the faded voices have ended, one acknowledgement for
// the whole exchange.
void PluginProcess::finishHandshake() {
    if (!fading || voices->hasNoteIn(fadingKeys) || !keyMutex->try_lock())
        return;
    if (keySync->pending && keySync->generation == fadingGeneration) {
        keySync->pending = false;
        keyCondition->notify_one();
    }
    fading = false;
    keyMutex->unlock();
}

void PluginProcess::sendMeters(int frames, std::uint32_t soundPairs) {
    // Measured only for an open editor.
    if (listener.get() == nullptr)
        return;
    const audio::MeterValues meters = audio::MasterSection::measure(work, frames, soundPairs);
    listener.notify([&meters](auto& l) {
        l.onEvent(biz::brenzo::util::kEventMeter, 0, static_cast<double>(meters.left));
        l.onEvent(biz::brenzo::util::kEventMeter, 1, static_cast<double>(meters.right));
    });
}

std::uint32_t PluginProcess::renderBlock(int frames) {
    audio::DenormalGuard denormals;
    if (!ensureRunning())
        return 0;
    dropStaleVoices();
    // A host that never set a rate nor turned processing on.
    if (kitNotRequested.load() && loader && loader->tryRequestKitIfNone(bz::kitName(kDefaultKit)))
        kitNotRequested.store(false);
    applySampleRate();
    applySelections();
    if (!growWorkBuffers(frames))
        return 0;

    patterns->playPattern(frames);

    playMomentaryButtons();
    beginHandshake(frames);
    // Only pairs that voices write to are cleared and carry sound.
    const std::uint32_t sound = voices->render(work, frames, 0);
    finishHandshake();
    master->process(work, frames, sound);
    sendMeters(frames, sound);
    return sound;
}

void PluginProcess::process(double** /*inputs*/, double** outputs, int frames, int /*inputCount*/,
                            int /*outputCount*/) {
    if (outputs == nullptr || frames <= 0)
        return;
    double* out[kOutputCount];
    std::copy(outputs, outputs + kOutputCount, out);
    const std::uint32_t sound = renderBlock(frames);
    const auto bytes = sizeof(double) * static_cast<std::size_t>(frames);
    for (int c = 0; c < kOutputCount; ++c) {
        if (out[c] == nullptr)
            continue;
        if ((sound & (1u << (c / 2))) != 0)
            std::memcpy(out[c], work[c], bytes);
        else
            std::memset(out[c], 0, bytes);
    }
}

void PluginProcess::processFloat(float** outputs, int frames) {
    if (outputs == nullptr || frames <= 0)
        return;
    float* out[kOutputCount];
    std::copy(outputs, outputs + kOutputCount, out);
    const std::uint32_t sound = renderBlock(frames);
    for (int c = 0; c < kOutputCount; ++c) {
        if (out[c] == nullptr)
            continue;
        if ((sound & (1u << (c / 2))) != 0)
            std::transform(work[c], work[c] + frames, out[c],
                           [](double v) { return static_cast<float>(v); });
        else
            std::memset(out[c], 0, sizeof(float) * static_cast<std::size_t>(frames));
    }
}

bz::KitLoadProgress PluginProcess::getKitLoadProgress() const {
    bz::KitLoadProgress progress;
    if (!loader)
        return progress;
    bz::SetupDataLocal& setup = loader->getSetupData();
    progress.keysDone = setup.getKeysDone();
    progress.memoryBytes = setup.getMemoryTotal();
    progress.memoryPeakBytes = setup.getMemoryPeak();
    progress.loading = !loader->isLoaded();
    return progress;
}
