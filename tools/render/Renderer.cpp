/*
 * Drives one render from start to end. run reads the MIDI file if there is one, loads and opens
 * the plug-in, and then either prints the parameter table or does the full render. For a render it
 * sets parameters from the options, reads back what the plug-in now shows, waits for the kit while
 * running blocks before the music, and renders the music and a tail into the WAV writer. Every
 * block of audio goes through processBlock, which sends the MIDI due in that block, calls the
 * float or double process routine, advances the host clock, and mixes or interleaves the outputs.
 * The values read back (tempo_, barBeats_, kitName_), the peaks and the load figures are what
 * render and printSummary use.
 */
#include "Renderer.h"

#include "ProgressBar.h"
#include "SampleMath.h"
#include "Timeline.h"
#include "WavWriter.h"
#include "kit/RhythmCatalogue.h"
#include "platform/Paths.h"
#include "shell/KdrVendorQuery.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

namespace bz::render {

namespace {

using Clock = std::chrono::steady_clock;

// The plug-in is driven with sixteen outputs, taken as eight stereo pairs (2p, 2p+1) for the peaks
// and the mix-down.
constexpr int kOutputs = 16;
constexpr int kPairs = 8;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The peak is shown in dBFS with one decimal, and a zero peak shows as -inf instead of taking
// log10 of 0. For example, a peak of 0.5 gives 20·log10(0.5) ≈ -6.0.
std::string decibels(double peak) {
    if (peak <= 0.0)
        return "-inf";
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 20.0 * std::log10(peak));
    return text;
}

// Rounds to the nearest frame, so a 1.0 s tail at 44100 Hz gives 44100 frames.
std::int64_t framesOf(double seconds, double rate) {
    return static_cast<std::int64_t>(std::llround(seconds * rate));
}

// Parameters that act when the music starts: the transport switch and the
// momentary buttons.
bool actsAtMusicStart(const std::string& name) {
    // Matches "Play", "Accent" and "Fill", and any longer name that ends in " Play". The size test
    // keeps the bare text " Play" from matching.
    const std::string play = " Play";
    return name == "Play" || name == "Accent" || name == "Fill" ||
           (name.size() > play.size() &&
            name.compare(name.size() - play.size(), play.size(), play) == 0);
}

} // namespace

// Goes two folders up from moduleFolder() and adds the platform's module suffix to the bundle
// name.
std::string defaultPluginPath() {
    // The program lives in <build>/tools/render, the bundle in <build>/BrenzoDarvelaDrum.
    return platform::joinPath(platform::moduleFolder(),
                              "../../BrenzoDarvelaDrum/BrenzoDarvelaDrum" +
                                  std::string(platform::kModuleSuffix));
}

Renderer::Renderer(RenderOptions options) : o_(std::move(options)) {
    // An empty --plugin falls back to the default, so pluginPath_ is set before setUp checks it.
    pluginPath_ = o_.pluginPath.empty() ? defaultPluginPath() : o_.pluginPath;
}

void Renderer::run(std::FILE* out) {
    // The MIDI file is read first, before the plug-in is loaded.
    if (!o_.midiPath.empty())
        midi_ = MidiSequence::read(o_.midiPath);
    setUp();
    // Created early, so that an unwritable file stops the run at once.
    if (!o_.listParams)
        writer_ = std::make_unique<WavWriter>(o_.outputPath, o_.channels,
                                              static_cast<int>(std::lround(o_.sampleRate)),
                                              o_.floatSamples);
    // With --list-params no writer is made, and the run ends once the table is printed.
    if (o_.listParams) {
        std::fputs(params_->markdownTable().c_str(), out);
        return;
    }
    // User parameters come after applyOptions, so a --param can override what the options set.
    // Only the settings that are not momentary are applied here.
    applyOptions();
    applyUserParams(false);
    // Must follow every setting, because it reads what the plug-in now shows.
    readBackChoices();
    // Processing is switched on before the wait, because waitForKit runs blocks.
    host_.resume();
    waitForKit();
    render();
    host_.suspend();
    if (!o_.quiet)
        printSummary(out);
}

void Renderer::setUp() {
    std::error_code ec;
    // The file is checked before loading, so a missing file gets its own message that names
    // --plugin. Double precision is refused up front when the plug-in's flags lack
    // effFlagsCanDoubleReplacing.
    if (!std::filesystem::is_regular_file(pluginPath_, ec))
        throw RenderError("plug-in file not found: " + pluginPath_ + " (use --plugin)");
    if (!host_.load(pluginPath_))
        throw RenderError(host_.error());
    if (o_.doublePrecision && (host_.effect()->flags & effFlagsCanDoubleReplacing) == 0)
        throw RenderError("the plug-in cannot process in double precision (drop --double)");
    host_.open();
    // The sample rate goes into the host's time info as well as to the plug-in. The parameter
    // table is built only after open.
    host_.timeInfo().sampleRate = o_.sampleRate;
    host_.setSampleRate(o_.sampleRate);
    host_.setBlockSize(o_.blockSize);
    params_ = std::make_unique<ParameterTable>(host_);
}

void Renderer::setTyped(const std::string& name, const std::string& value) {
    params_->setTyped(params_->indexOf(name), value);
}

int Renderer::typedInt(const std::string& name) {
    // Reads a parameter's display text as an integer. std::stoi takes leading digits, so a text
    // such as "120 bpm" gives 120. Text that does not start with a number raises RenderError,
    // which quotes the shown text.
    const std::string shown = host_.parameterDisplay(params_->indexOf(name));
    try {
        return std::stoi(shown);
    } catch (const std::exception&) {
        throw RenderError("parameter '" + name + "' shows '" + shown + "', not a number");
    }
}

// What the options ask for, in the order a user would turn the controls.
void Renderer::applyOptions() {
    // Play is switched off first, so the rhythm stays stopped while the settings change and the
    // kit loads. render switches it on.
    setTyped("Play", "Passive");
    // LinkRhythmInst is read before the rhythm changes. When it is Active, a chosen rhythm also
    // picks its linked kit below.
    const bool linkKit = host_.parameterDisplay(params_->indexOf("LinkRhythmInst")) == "Active";
    std::optional<RhythmChoice> chosen;
    if (!o_.rhythm.empty()) {
        chosen = findRhythm(o_.rhythm);
        setTyped("Rhythm", std::to_string(chosen->index));
    }
    // A variation given without --fill-pattern also sets Sub Attack to the same number. An
    // explicit fill pattern, applied next, wins.
    if (o_.variation) {
        setTyped("Sub Rhythm", std::to_string(*o_.variation));
        if (!o_.fillPattern)
            setTyped("Sub Attack", std::to_string(*o_.variation));
    }
    if (o_.fillPattern)
        setTyped("Sub Attack", std::to_string(*o_.fillPattern));

    // As in the editor: a rhythm brings its linked kit unless one is given.
    std::optional<KitChoice> kit;
    // An explicit --kit wins. Otherwise, with linking on, the rhythm's group becomes the
    // instrument and the sound is left unset.
    if (!o_.kit.empty())
        kit = findKit(o_.kit);
    else if (chosen && linkKit)
        kit = KitChoice{chosen->group, std::nullopt};
    // --natural and --processed win over the sound implied by a kit name, which is used only when
    // neither flag was given. Natural sets the switch to Passive and processed sets it to Active.
    std::optional<bool> natural = o_.natural;
    if (kit && kit->natural && !natural)
        natural = kit->natural;
    if (natural)
        setTyped("Natural / Processed", *natural ? "Passive" : "Active");
    if (kit)
        setTyped("Instrument", std::to_string(kit->instrument));

    // Without --rhythm, the plug-in's current rhythm is read so that its usual tempo can be used.
    const RhythmChoice current = chosen ? *chosen : findRhythm(std::to_string(typedInt("Rhythm")));
    // --tempo forces the internal clock at that tempo. Without it, and without host transport, the
    // internal clock runs at the rhythm's usual tempo. With host transport and no --tempo, the
    // plug-in follows the host.
    if (o_.tempo) {
        setTyped("Internal Bpm", "Active");
        setTyped("Bpm", std::to_string(*o_.tempo));
    } else if (!o_.hostTransport) {
        setTyped("Internal Bpm", "Active");
        setTyped("Bpm", std::to_string(current.usualTempo));
    } else {
        setTyped("Internal Bpm", "Passive");
    }
    // The host tempo is --host-tempo, else --tempo, else the rhythm's usual tempo. It is always
    // passed to the host, and render uses it to convert --host-position to samples.
    hostTempo_ = o_.hostTempo ? *o_.hostTempo
                              : (o_.tempo ? static_cast<double>(*o_.tempo) : current.usualTempo);
    host_.setTempo(hostTempo_);
    if (o_.humanize)
        setTyped("Humanize", std::to_string(*o_.humanize));
}

// --param and --param-normalised in order. "Play" and the momentary buttons
// would act during the wait for the kit, so they wait for the music
// (`atMusicStart`).
void Renderer::applyUserParams(bool atMusicStart) {
    // run calls this with false and render with true, so each setting is applied once, in
    // command-line order within its group.
    for (const ParamSetting& setting : o_.params) {
        const int index = params_->indexOf(setting.name);
        if (actsAtMusicStart(setting.name) != atMusicStart)
            continue;
        if (setting.normalised)
            params_->setNormalised(index, setting.value);
        else
            params_->setTyped(index, setting.value);
    }
}

void Renderer::readBackChoices() {
    // The rhythm, tempo and kit are taken from the plug-in's displays, because the options may
    // have left them unchanged and a --param may have changed them. The rhythm file gives the bar
    // length and the ranges used to check --variation and --fill-pattern. Without a file, those
    // checks are skipped and the bar length comes from the catalogue.
    rhythm_ = findRhythm(std::to_string(typedInt("Rhythm")));
    rhythmFile_ = readRhythmFile(dataFolderFor(pluginPath_), rhythm_);
    barBeats_ = barBeats(rhythmFile_, rhythm_);
    if (rhythmFile_) {
        const int variations = static_cast<int>(rhythmFile_->variations.patterns.size());
        const int fills = static_cast<int>(rhythmFile_->fills.patterns.size());
        if (o_.variation && *o_.variation >= variations)
            throw RenderError("\"" + rhythm_.name + "\" has variations 0.." +
                              std::to_string(variations - 1));
        if (o_.fillPattern && *o_.fillPattern >= fills)
            throw RenderError("\"" + rhythm_.name + "\" has fill patterns 0.." +
                              std::to_string(fills - 1));
    }
    internalClock_ = host_.parameterDisplay(params_->indexOf("Internal Bpm")) == "Active";
    // With the internal clock the tempo is the plug-in's Bpm. Otherwise it is the host tempo set
    // in applyOptions.
    tempo_ = internalClock_ ? typedInt("Bpm") : hostTempo_;
    // The kit-table index is the instrument 0..5, plus 6 when the switch shows Active (processed),
    // which matches findKit, where names below 6 are natural. For example, instrument 2 processed
    // gives 8.
    const int kit =
        typedInt("Instrument") +
        (host_.parameterDisplay(params_->indexOf("Natural / Processed")) == "Active" ? 6 : 0);
    // A value outside the table shows as "kit N" instead of indexing the name table.
    kitName_ = kit >= 0 && kit < kKitNameCount ? kitName(kit) : "kit " + std::to_string(kit);
}

// Turning processing on already waited for the kit, so this normally finds
// it in place at once; a kit still loading (a bound reached, a kit chosen
// after start-up) is exchanged only while blocks run, so the host keeps
// processing (with the rhythm stopped) while it asks.
void Renderer::waitForKit() {
    const auto start = Clock::now();
    ProgressBar bar(!o_.quiet);
    for (;;) {
        // Each pass processes one block before the music (musicSample -1, so the sound is dropped)
        // and then asks for the load status through effVendorSpecific, passing a KdrLoadStatus
        // with its size set. Any reply other than 1 ends the wait at once.
        processBlock(-1, o_.blockSize);
        KdrLoadStatus status{};
        status.size = sizeof status;
        loadQueryAnswered_ = host_.dispatch(effVendorSpecific, kKdrLoadQuery, 0, &status) == 1;
        if (!loadQueryAnswered_) {
            std::fprintf(stderr, "kdr-render: the plug-in does not report kit loading; "
                                 "starting at once\n");
            break;
        }
        keysDone_ = status.keysDone;
        keysTotal_ = status.keysTotal;
        memoryBytes_ = status.memoryBytes;
        if (status.loading == 0)
            break;
        // The timeout counts from the start of the wait, and its message gives the keys loaded so
        // far.
        if (secondsSince(start) > o_.loadTimeoutSeconds)
            throw RenderError("the kit \"" + kitName_ + "\" did not load within " +
                              std::to_string(static_cast<int>(o_.loadTimeoutSeconds)) + " s (" +
                              std::to_string(keysDone_) + " of " + std::to_string(keysTotal_) +
                              " keys)");
        // Progress is keys done over keys total, or 0 when the total is 0. Memory is shown in
        // whole MiB through a 20-bit shift, so 3·2^20 bytes shows as 3 MB.
        bar.update(keysTotal_ > 0 ? static_cast<double>(keysDone_) / keysTotal_ : 0.0,
                   "loading \"" + kitName_ + "\" " + std::to_string(keysDone_) + "/" +
                       std::to_string(keysTotal_) + " keys, " + std::to_string(memoryBytes_ >> 20) +
                       " MB");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    bar.finish();
    loadSeconds_ = secondsSince(start);
    // A load that ends with keys missing is reported as a warning, not an error.
    if (loadQueryAnswered_ && keysDone_ < keysTotal_)
        std::fprintf(stderr, "kdr-render: warning: the kit \"%s\" loaded only %d of %d keys\n",
                     kitName_.c_str(), keysDone_, keysTotal_);
}

void Renderer::render() {
    const double rate = o_.sampleRate;
    // The music length is --bars, else --seconds, else the MIDI file's length, else four bars of
    // the rhythm. For example, 4 beats at 120 bpm and 44100 Hz give samplesPerBar = 4·44100·60/120
    // = 88200, so the default length is 352800 frames.
    const double samplesPerBar = barBeats_ * rate * 60.0 / tempo_;
    const bool rhythmPlays = !o_.noRhythm;
    if (o_.bars)
        musicFrames_ = static_cast<std::int64_t>(std::llround(*o_.bars * samplesPerBar));
    else if (o_.seconds)
        musicFrames_ = framesOf(*o_.seconds, rate);
    else if (midi_) {
        // Beat-based MIDI without --midi-file-tempo is timed at the plug-in's tempo. Timecode
        // files, or --midi-file-tempo, use the file's own seconds. processBlock places the events
        // the same way.
        const double seconds = o_.midiFileTempo || midi_->timecode()
                                   ? midi_->lengthSeconds()
                                   : midi_->lengthBeats() * 60.0 / tempo_;
        musicFrames_ = framesOf(seconds, rate);
        // While the rhythm plays, the length is rounded up to whole bars, and the 1e-9 keeps an
        // exact bar count from gaining a bar. For example, 2.3 bars of MIDI become 3 bars, 264600
        // frames at 88200 frames per bar.
        if (rhythmPlays) // whole bars of the rhythm
            musicFrames_ = static_cast<std::int64_t>(
                std::llround(std::ceil(musicFrames_ / samplesPerBar - 1e-9) * samplesPerBar));
    } else {
        musicFrames_ = static_cast<std::int64_t>(std::llround(4 * samplesPerBar));
    }
    // The length is at least one frame, so there is always at least one block of music before Play
    // is switched off.
    musicFrames_ = std::max<std::int64_t>(musicFrames_, 1);
    tailFrames_ = framesOf(o_.tailSeconds, rate);

    TimelineInput input;
    input.sampleRate = rate;
    input.tempo = tempo_;
    input.barBeats = barBeats_;
    input.musicFrames = musicFrames_;
    input.fillBars = o_.fillBars;
    input.hostStartBar = o_.hostStartBar.value_or(0);
    input.hostStopBar = o_.hostStopBar.value_or(0);
    const Timeline timeline(input);

    // Sized for a full block; processBlock fills only the first `frames` frames of it.
    interleaved_.assign(static_cast<size_t>(o_.blockSize) * o_.channels, 0.0f);

    // The music starts: the plug-in's "Play", the host's transport, the
    // momentary buttons given on the command line.
    if (rhythmPlays)
        setTyped("Play", "Active");
    // The host starts at --host-position, given in beats and converted at the host tempo. For
    // example, 8 beats at 120 bpm and 44100 Hz is sample 176400.
    host_.setSamplePosition(o_.hostPositionBeats * 60.0 / hostTempo_ * rate);
    // With --host-start-bar the transport is not started here; a HostStart action from the
    // timeline can start it later.
    if (o_.hostTransport && !o_.hostStartBar)
        host_.setPlaying(true);
    // The momentary parameters are applied now, after Play, so that they act with the music.
    applyUserParams(true);

    const std::int64_t total = musicFrames_ + tailFrames_;
    const int fillIndex = rhythmPlays ? params_->indexOf("Fill") : -1;
    const auto& actions = timeline.actions();
    std::size_t nextAction = 0;
    ProgressBar bar(!o_.quiet);
    const auto start = Clock::now();
    // Each block ends at the earliest of: the block size, the end of the music, the next action's
    // sample, and an action's blockEndLimit. Actions therefore fall on block starts, and the music
    // end falls on a block boundary.
    for (std::int64_t s = 0; s < total;) {
        // At the music end Play and the host transport stop. The tail then runs on until total, so
        // the sound can ring out.
        if (s == musicFrames_) {
            if (rhythmPlays)
                setTyped("Play", "Passive");
            host_.setPlaying(false);
        }
        std::int64_t limit = s < musicFrames_ ? musicFrames_ : total;
        while (nextAction < actions.size() && actions[nextAction].sample <= s) {
            const TimelineAction& action = actions[nextAction++];
            // A Fill action presses the Fill button by setting its normalised value to 1. Every
            // other action starts or stops the host transport.
            if (action.kind == TimelineAction::Kind::Fill)
                params_->setNormalised(fillIndex, 1.0f);
            else
                host_.setPlaying(action.kind == TimelineAction::Kind::HostStart);
            if (action.blockEndLimit > 0)
                limit = std::min(limit, action.blockEndLimit);
        }
        if (nextAction < actions.size())
            limit = std::min(limit, actions[nextAction].sample);
        const int frames = static_cast<int>(std::min<std::int64_t>(o_.blockSize, limit - s));

        processBlock(s, frames);
        writer_->write(interleaved_.data(), frames);
        s += frames;
        // Bars are shown counting from 1, and s / samplesPerBar is truncated, so sample 88200 at
        // 88200 frames per bar shows bar 2.
        bar.update(static_cast<double>(s) / static_cast<double>(total),
                   s <= musicFrames_
                       ? "bar " + std::to_string(static_cast<long long>(s / samplesPerBar) + 1)
                       : "tail");
    }
    renderSeconds_ = secondsSince(start);
    bar.finish();
    writer_->finish();
    // The path is reported as an absolute path, resolved against the working directory.
    writtenPath_ = std::filesystem::absolute(o_.outputPath).string();
}

// One block through the plug-in: the MIDI messages that fall inside it, the
// process call, then the mix-down into `interleaved_` and the peaks. A
// negative `musicSample` is a block before the music: its sound is dropped.
void Renderer::processBlock(std::int64_t musicSample, int frames) {
    // The buffers for all sixteen outputs are made on first use at the full block size. The
    // pointer arrays stay valid because the inner vectors are not resized after that.
    if (floatOut_.empty()) {
        floatOut_.assign(kOutputs, std::vector<float>(static_cast<size_t>(o_.blockSize)));
        doubleOut_.assign(kOutputs, std::vector<double>(static_cast<size_t>(o_.blockSize)));
        for (int c = 0; c < kOutputs; ++c) {
            floatPtrs_.push_back(floatOut_[static_cast<size_t>(c)].data());
            doublePtrs_.push_back(doubleOut_[static_cast<size_t>(c)].data());
        }
    }
    // MIDI is sent only in music blocks. nextMidi_ walks through the messages once, so each
    // message goes out in the first block that reaches its sample. An event that falls before the
    // block start is sent at offset 0.
    if (musicSample >= 0 && midi_) {
        const double samplesPerBeat = o_.sampleRate * 60.0 / tempo_;
        const bool bySeconds = o_.midiFileTempo || midi_->timecode();
        std::vector<bz::host::MidiMessage> due;
        const auto& messages = midi_->messages();
        while (nextMidi_ < messages.size()) {
            const MidiMessageAt& m = messages[nextMidi_];
            const double at = bySeconds ? m.seconds * o_.sampleRate : m.beat * samplesPerBeat;
            const auto sample = static_cast<std::int64_t>(std::llround(at));
            if (sample >= musicSample + frames)
                break;
            const auto offset =
                static_cast<std::int32_t>(std::max<std::int64_t>(0, sample - musicSample));
            due.push_back({offset, m.status, m.data1, m.data2});
            ++nextMidi_;
        }
        if (!due.empty())
            host_.sendMidi(due);
    }
    // In double precision the plug-in writes doubles, which are copied to the float buffers so
    // that the rest of this method works on floats only.
    if (o_.doublePrecision) {
        host_.processDoubleReplacing(nullptr, doublePtrs_.data(), frames);
        for (int c = 0; c < kOutputs; ++c)
            for (int i = 0; i < frames; ++i)
                floatPtrs_[static_cast<size_t>(c)][i] =
                    static_cast<float>(doublePtrs_[static_cast<size_t>(c)][i]);
    } else {
        host_.processReplacing(nullptr, floatPtrs_.data(), frames);
    }
    // The host clock advances for every block, including the blocks before the music.
    host_.advance(frames);
    if (musicSample < 0)
        return;

    const auto n = static_cast<std::size_t>(frames);
    // A pair's peak is the larger of its two channels, and peaks_ keeps the maximum over the whole
    // render.
    float pairPeak[kPairs];
    for (int p = 0; p < kPairs; ++p) {
        pairPeak[p] = std::max(peakOf(floatPtrs_[static_cast<size_t>(2 * p)], n),
                               peakOf(floatPtrs_[static_cast<size_t>(2 * p + 1)], n));
        peaks_[p] = std::max(peaks_[p], static_cast<double>(pairPeak[p]));
    }
    const int channels = o_.channels;
    // With sixteen channels each output is interleaved unchanged: frame i of output c goes to
    // index i·16+c.
    if (channels == kOutputs) {
        for (int c = 0; c < kOutputs; ++c) {
            const float* in = floatPtrs_[static_cast<size_t>(c)];
            for (int i = 0; i < frames; ++i)
                interleaved_[static_cast<size_t>(i) * kOutputs + c] = in[i];
        }
        return;
    }
    mixLeft_.assign(n, 0.0f);
    mixRight_.assign(n, 0.0f);
    for (int p = 0; p < kPairs; ++p) {
        // A pair whose peak is zero holds only zeros, so skipping it leaves the sum unchanged.
        if (pairPeak[p] == 0.0f) // silent: adds nothing
            continue;
        const float* left = floatPtrs_[static_cast<size_t>(2 * p)];
        const float* right = floatPtrs_[static_cast<size_t>(2 * p + 1)];
        for (std::size_t i = 0; i < n; ++i) {
            mixLeft_[i] += left[i];
            mixRight_[i] += right[i];
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        interleaved_[2 * i] = mixLeft_[i];
        interleaved_[2 * i + 1] = mixRight_[i];
    }
    // The mix peak is measured after summing, so it can exceed 1 even when every pair stays below
    // 1.
    mixPeak_ = std::max({mixPeak_, static_cast<double>(peakOf(mixLeft_.data(), n)),
                         static_cast<double>(peakOf(mixRight_.data(), n))});
}

void Renderer::printSummary(std::FILE* out) const {
    // Bars are worked out again from musicFrames_, with the same samples-per-bar formula as
    // render. The speed is the seconds of audio over the render time, or 0 when the render time is
    // 0.
    const double rate = o_.sampleRate;
    const double musicSeconds = static_cast<double>(musicFrames_) / rate;
    const double totalSeconds = static_cast<double>(musicFrames_ + tailFrames_) / rate;
    const std::string what = o_.noRhythm ? "MIDI input" : "\"" + rhythm_.name + "\"";
    std::fprintf(out, "kdr-render: %s at %.0f bpm (%s clock), kit \"%s\"", what.c_str(), tempo_,
                 internalClock_ ? "internal" : "host", kitName_.c_str());
    if (loadQueryAnswered_)
        std::fprintf(out, " (%d/%d keys, %.1f MB, ready after %.2f s)", keysDone_, keysTotal_,
                     static_cast<double>(memoryBytes_) / (1024.0 * 1024.0), loadSeconds_);
    std::fprintf(out, "\nWrote %s\n", writtenPath_.c_str());
    std::fprintf(
        out, "  %.2f s of music (%.2f bars) + %.2f s tail = %.2f s, %d Hz, %d channels, %s\n",
        musicSeconds, static_cast<double>(musicFrames_) / (barBeats_ * rate * 60.0 / tempo_),
        totalSeconds - musicSeconds, totalSeconds, static_cast<int>(std::lround(rate)), o_.channels,
        o_.floatSamples ? "32-bit float" : "24-bit");
    std::fprintf(out, "  peak per pair (dBFS):");
    for (int p = 0; p < kPairs; ++p)
        std::fprintf(out, " %d-%d %s", 2 * p + 1, 2 * p + 2, decibels(peaks_[p]).c_str());
    if (o_.channels == 2)
        std::fprintf(out, "; mix-down %s", decibels(mixPeak_).c_str());
    std::fprintf(out, "\n  rendered in %.3f s: %.1fx real time\n", renderSeconds_,
                 renderSeconds_ > 0.0 ? totalSeconds / renderSeconds_ : 0.0);
    // A mix-down peak above 1 is reported only for 24-bit output; in that case the conversion
    // clamps the samples, and the warning points to --float.
    if (o_.channels == 2 && !o_.floatSamples && mixPeak_ > 1.0)
        std::fprintf(out,
                     "  warning: the mix-down clips at 24 bits; use --float or lower levels\n");
}

} // namespace bz::render
