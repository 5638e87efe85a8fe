#pragma once
// Synthesises every sample of every kit and writes the channel files into
// the samples folder, on a few worker threads. Output does not depend on the
// number of threads: each sample seeds its own generator from its name.
#include "Kits.h"

#include <cstddef>
#include <map>
#include <string>

namespace bz::datagen {

struct SampleReport {
    std::map<std::string, std::size_t> framesByFile; // channel file name -> frames
    // Loudest layer of the sounds used for the full-kit level check, by
    // channel file name.
    std::map<std::string, Stereo> loudest;
};

class SampleFactory {
  public:
    // `debugWavFolder`: when not empty, also writes each channel as a plain
    // stereo WAV file there, for listening.
    SampleFactory(std::string samplesFolder, std::string debugWavFolder, unsigned threads);

    SampleReport run();

  private:
    struct Job;
    void runJob(const Job& job, SampleReport& report) const;
    void write(const std::string& file, Stereo signal, double floorDb, SampleReport& report) const;

    std::string samplesFolder;
    std::string debugWavFolder;
    unsigned threads;
};

// Names of the sounds whose loudest layer is kept for the level check.
bool isLevelCheckSound(const std::string& id);

} // namespace bz::datagen
