/*
 * Answers the editor's questions by reading the engine: parameters, listener registration,
 * playback and kit-loading state, and the data folder. The loader may be absent; then its listener
 * is skipped and its memory figure reads as 0.
 */
#include "shell/EngineEditorHost.h"

#include "data/Config.h"
#include "engine/DataLoad.h"
#include "engine/PluginProcess.h"
#include "platform/Paths.h"

#include <exception>

PluginAudioData& EngineEditorHost::parameters() {
    return *engine.getAudioData();
}

void EngineEditorHost::subscribe(biz::brenzo::util::BZEventListener* listener) {
    // Both setListener calls wait for a report in progress.
    engine.setListener(listener);
    // Without a loader only the engine gets the listener.
    if (auto loader = engine.getLoader())
        loader->getSetupData().setListener(listener);
}

std::uint64_t EngineEditorHost::memoryInUse() {
    auto loader = engine.getLoader();
    return loader ? loader->getSetupData().getMemoryTotal() : 0;
}

bool EngineEditorHost::running() {
    return engine.wasRunning();
}

EditorStatus EngineEditorHost::status() {
    EditorStatus status;
    const bz::audio::PatternPlayer& player = engine.getPatternPlayer();
    status.beatPosition = player.getBeatPosition();
    status.barBeats = player.getBarBeats();
    bz::audio::PatternPlayer::Playing playing;
    // playingKnown tells whether rhythm, pattern and fill hold a real answer; they are copied
    // either way.
    status.playingKnown = player.getPlaying(playing);
    status.rhythm = playing.rhythm;
    status.pattern = playing.pattern;
    status.fill = playing.fill;
    const bz::KitLoadProgress progress = engine.getKitLoadProgress();
    status.loading = progress.loading;
    status.keysDone = progress.keysDone;
    // A fixed count from KitLoadProgress, not a figure read from the engine.
    status.keySlots = bz::KitLoadProgress::kKeySlots;
    status.loadingBytes = progress.memoryBytes;
    return status;
}

std::string EngineEditorHost::dataFolder() {
    try {
        // Only exceptions derived from std::exception fall back to the module folder.
        return bz::readDataFolder();
    } catch (const std::exception&) {
        // A broken configuration file: the plug-in's own folder, as for a
        // missing one.
        return bz::platform::moduleFolder();
    }
}
