#include "SampleFactory.h"

#include "DebugWav.h"
#include "Mixing.h"
#include "data/SampleWriter.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace bz::datagen {

namespace {

constexpr double kFloorDb = -66.0; // inaudible under any hit of the kit
// A processed hit is denser and louder; its compressed tail ends sooner
// under the rest of the kit.
constexpr double kProcessedFloorDb = -60.0;
// The room channels play at a fraction of the direct level (sends and the
// global reverb at most 0.3 at the mixer's defaults), so they end earlier.
constexpr double kRoomFloorDb = -58.0;
// Brings a full kit at the mixer's default settings to about -6 dBFS.
constexpr double kMasterLevel = 0.62;
constexpr double kRoomExtra = 0.3;
// Level of a processed hit relative to its natural one: energy over the
// body, and the highest peak.
constexpr double kProcessedLift = 1.78;    // +5 dB
constexpr double kProcessedCeiling = 1.12; // room tail kept after the longest direct sound

// Natural loudness of a hit at the top velocity of its range, relative to
// the hardest hit.
double dynamics(int layer) {
    return std::pow(double(kLayerTops[std::size_t(layer)]) / 127.0, 1.3);
}

// RMS of the first 200 ms, where a hit's loudness lies.
double bodyRms(const Stereo& s) {
    std::size_t n = std::min(s.frames(), framesFor(0.2));
    double e = 0.0;
    for (std::size_t i = 0; i < n; ++i)
        e += double(s.left[i]) * s.left[i] + double(s.right[i]) * s.right[i];
    return std::sqrt(e / double(std::max<std::size_t>(1, 2 * n)));
}

std::vector<std::int32_t> toInt24(const Mono& signal) {
    std::vector<std::int32_t> out(signal.size());
    for (std::size_t i = 0; i < signal.size(); ++i) {
        double x = std::clamp(double(signal[i]), -1.0, 1.0);
        out[i] = std::int32_t(std::lround(x * 8388607.0));
    }
    return out;
}

} // namespace

bool isLevelCheckSound(const std::string& id) {
    return id == "Kick" || id == "Snare" || id == "HatClosed" || id == "Crash";
}

struct SampleFactory::Job {
    const SoundDef* sound;
    const Family* family; // null for the shared percussion
    int layer;
};

SampleFactory::SampleFactory(std::string samplesFolder_, std::string debugWavFolder_,
                             unsigned threads_)
    : samplesFolder(std::move(samplesFolder_)), debugWavFolder(std::move(debugWavFolder_)),
      threads(std::max(1u, threads_)) {}

void SampleFactory::write(const std::string& file, Stereo signal, double floorDb,
                          SampleReport& report) const {
    trimTail(signal, floorDb, 0.05);
    std::vector<std::int32_t> left = toInt24(signal.left), right = toInt24(signal.right);
    writeSamplePair(samplesFolder + "/" + file, left.data(), right.data(), left.size(), 44100);
    if (!debugWavFolder.empty())
        writeDebugWav(debugWavFolder + "/" + file + ".wav", left, right);
    report.framesByFile[file] = signal.frames();
}

void SampleFactory::runJob(const Job& job, SampleReport& report) const {
    const SoundDef& sound = *job.sound;
    std::string owner = job.family ? job.family->code : kPercussionOwner;
    Random random(Random::hash(owner + "/" + sound.id + "/" + std::to_string(job.layer)));

    Stereo natural = dryHit(sound, job.layer, random);
    limitLength(natural, sound.maxSeconds);
    double target = kMasterLevel * sound.level * dynamics(job.layer);
    scale(natural, target / std::max(peakOf(natural), 1e-9));

    // The processed mix is louder than the natural hit by a fixed amount of
    // energy over its body, and never peaks far above it: the chain has
    // squeezed the peaks, so it is denser.
    Stereo mixed = processed(natural, sound.treatment);
    double gain = kProcessedLift * bodyRms(natural) / std::max(bodyRms(mixed), 1e-12);
    gain = std::min(gain, target * kProcessedCeiling / std::max(peakOf(mixed), 1e-9));
    scale(mixed, gain);

    bool keep = job.layer == kLayers - 1 && isLevelCheckSound(sound.id);
    std::string naturalFile = directFile(owner, false, sound, job.layer);
    std::string processedFile = directFile(owner, true, sound, job.layer);
    if (keep) {
        report.loudest[naturalFile] = natural;
        report.loudest[processedFile] = mixed;
    }

    std::vector<const Family*> rooms;
    if (job.family)
        rooms.push_back(job.family);
    else
        for (const Family& family : families())
            rooms.push_back(&family);
    for (const Family* family : rooms)
        for (bool large : {false, true}) {
            Stereo wet = reverberate(natural, large ? family->largeRoom : family->smallRoom);
            // A ringing plate masks its own room tail.
            limitLength(wet, sound.maxSeconds +
                                 (sound.treatment == Treatment::Metal ? 0.0 : kRoomExtra));
            std::string file = roomFile(*family, large, sound, job.layer);
            if (keep)
                report.loudest[file] = wet;
            write(file, std::move(wet), kRoomFloorDb, report);
        }
    write(naturalFile, std::move(natural), kFloorDb, report);
    write(processedFile, std::move(mixed), kProcessedFloorDb, report);
}

SampleReport SampleFactory::run() {
    std::vector<Job> jobs;
    for (const Family& family : families())
        for (const SoundDef& sound : family.sounds)
            for (int layer = 0; layer < kLayers; ++layer)
                jobs.push_back({&sound, &family, layer});
    for (const SoundDef& sound : percussion())
        for (int layer = 0; layer < kLayers; ++layer)
            jobs.push_back({&sound, nullptr, layer});
    // Longest sounds first keeps both threads busy to the end.
    std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) {
        return a.sound->maxSeconds > b.sound->maxSeconds;
    });

    std::vector<SampleReport> partial(jobs.size());
    std::atomic<std::size_t> nextJob{0}, done{0};
    std::mutex errorMutex;
    std::string error;
    auto worker = [&] {
        for (std::size_t i = nextJob++; i < jobs.size(); i = nextJob++) {
            try {
                runJob(jobs[i], partial[i]);
            } catch (const std::exception& e) {
                std::lock_guard<std::mutex> lock(errorMutex);
                if (error.empty())
                    error = e.what();
                nextJob = jobs.size();
            }
            std::size_t finished = ++done;
            if (finished % 50 == 0 || finished == jobs.size()) {
                std::printf("  samples: %zu / %zu sounds\n", finished, jobs.size());
                std::fflush(stdout);
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t)
        pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool)
        t.join();
    if (!error.empty())
        throw std::runtime_error(error);

    SampleReport report;
    for (SampleReport& part : partial) {
        report.framesByFile.merge(part.framesByFile);
        report.loudest.merge(part.loudest);
    }
    return report;
}

} // namespace bz::datagen
