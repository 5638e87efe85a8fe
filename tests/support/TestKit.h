#pragma once
// Small generated kits for tests: a description of kits, keys and sample
// files, written out as a data folder (data/SetupData.xml and the sample
// pairs under samples/) that the kit library and the loader read.
//
//   kdrtest::TempFolder folder;
//   kdrtest::TestKit kits;
//   kits.kit("A").key(36, {"kick"}).key(38, {"snare", "snare-room"}, 2);
//   kits.kit("B").key(36, {"kick"}, 1, {{0, 63, {"soft"}}, {64, 127, {"hard"}}});
//   std::string setupFile = kits.writeTo(folder.path());
//
// Every key plays one part of its own with its own velocity group; each
// velocity range has one layer with one sample, whose channel list is the
// range's file names in order (repeats kept). Equal file names anywhere
// mean one shared channel.
#include "support/TempFolder.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace kdrtest {

class TestKit {
  public:
    struct Range {
        int start;
        int end;
        std::vector<std::string> files;
    };
    struct Key {
        int note;
        std::uint32_t type;
        std::vector<Range> ranges;
    };
    struct Kit {
        std::string name;
        bool withMap;
        std::vector<Key> keys;
    };

    // Starts a kit. Without `withMap` its key map is left out of the file.
    TestKit& kit(const std::string& name, bool withMap = true);
    // Adds a key to the last kit started, playing `files` at every velocity,
    // or, when `ranges` is given, those velocity ranges instead. `type` is
    // the mixer instrument (1 to 8).
    TestKit& key(int note, const std::vector<std::string>& files, std::uint32_t type = 1,
                 const std::vector<Range>& ranges = {});
    // The sample files of `file` are not written (a missing sample).
    TestKit& missing(const std::string& file);
    // Length and rate of every sample written (default 32 frames, 44100 Hz).
    TestKit& sampleFormat(std::size_t frames, std::uint32_t rate);

    const std::vector<Kit>& kits() const { return kits_; }
    std::size_t frames() const { return frames_; }
    // Every file name used, once each.
    std::set<std::string> fileNames() const;

    std::string setupXml() const;
    // Writes data/SetupData.xml and samples/<file>-L and -R under
    // `dataFolder`; returns the setup file's path.
    std::string writeTo(const std::string& dataFolder) const;

    // Frame `frame` of the left or right channel of `file` as written
    // (a signed 24-bit value that differs between files and channels).
    static std::int32_t sampleValue(const std::string& file, std::size_t frame, bool right);

  private:
    std::vector<Kit> kits_;
    std::set<std::string> missing_;
    std::size_t frames_ = 32;
    std::uint32_t rate_ = 44100;
};

} // namespace kdrtest
