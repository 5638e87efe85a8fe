/*
 * Tests the sample file path end to end. writeSamplePair writes a left and a right WAV file with
 * part of the data scrambled, and AudioStreamWav loads the pair as planar 24-bit data, converting
 * the rate when the target differs from the file's. The SampleFiles fixture writes random noise
 * into a temporary folder, keeps it in left and right for comparison, and loads through one shared
 * StereoReadBuffer. Further tests pin the scrambler's key text and generator, damage headers and
 * data to check the error texts, and check measureTailPeaks.
 */
#include "data/AudioStream.h"
#include "data/SampleScrambler.h"
#include "data/SampleWriter.h"
#include "data/StereoReadBuffer.h"
#include "data/WavFileReader.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <numbers>
#include <random>
#include <stdexcept>

#include <sys/stat.h>

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

namespace {

// Size of the header that writeSamplePair writes: RIFF, a 16-byte fmt chunk and the data chunk
// header, so sample bytes start at 44.
constexpr std::size_t kHeader = 44;

Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as bytes; a file that fails to open reads as empty.
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Little-endian 32-bit store, the byte order of WAV header fields.
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

// A fixed seed makes the noise repeat between runs, and the range covers every 24-bit value.
std::vector<std::int32_t> noise(std::size_t frames, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_int_distribution<std::int32_t> dist(-8388608, 8388607);
    std::vector<std::int32_t> v(frames);
    for (auto& x : v)
        x = dist(gen);
    return v;
}

// Same sign extension as in the resampler tests.
std::int32_t at24(const unsigned char* p) {
    return static_cast<std::int32_t>(
               (std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16) << 8) >>
           8;
}

// The planar layout a loaded sample must have.
Bytes planar(const std::vector<std::int32_t>& left, const std::vector<std::int32_t>& right) {
    // All left samples come first, then all right ones, each as three little-endian bytes.
    Bytes out;
    for (const auto* plane : {&left, &right})
        for (std::int32_t v : *plane)
            for (int k = 0; k < 3; ++k)
                out.push_back(static_cast<unsigned char>(v >> (8 * k)));
    return out;
}

Bytes dataOf(const bz::AudioStream& s) {
    return Bytes(s.getData(), s.getData() + s.getSize());
}

class SampleFiles : public ::testing::Test {
  protected:
    // Each call replaces left and right with fresh noise, so comparisons must follow the latest
    // write; seeds 1 and 2 make the two channels differ.
    std::string write(const std::string& name, std::size_t frames, std::uint32_t rate = 44100) {
        left = noise(frames, 1);
        right = noise(frames, 2);
        const std::string base = (dir / name).string();
        bz::writeSamplePair(base, left.data(), right.data(), frames, rate);
        return base;
    }

    // load throws on failure, and the exception leaves this helper.
    std::unique_ptr<bz::AudioStreamWav> load(const std::string& base, double rate = 44100) {
        auto stream = std::make_unique<bz::AudioStreamWav>(base, rate, buffer);
        stream->load();
        return stream;
    }

    // The error text of a load that must fail, after checking that the
    // stream holds nothing.
    std::string loadError(const std::string& base) {
        // The stream must be empty after the failed load, so a caller never sees partial data.
        bz::AudioStreamWav stream(base, 44100, buffer);
        try {
            stream.load();
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(stream.getFrames(), 0u);
            EXPECT_EQ(stream.getSize(), 0u);
            return e.what();
        }
        ADD_FAILURE() << "loaded " << base;
        return {};
    }

    // temp is declared before dir, so its path exists when dir is initialised from it.
    kdrtest::TempFolder temp{"kdr_samples_"};
    fs::path dir{temp.path()};
    bz::StereoReadBuffer buffer;
    std::vector<std::int32_t> left, right;
};

TEST_F(SampleFiles, RoundTripAtTheFileRate) {
    struct Case {
        std::size_t frames;
        double rate;
    };
    // Zero frames load as an empty stream. A target of 44100.7 still yields the file's data
    // unchanged, so such a rate counts as the file's own.
    const Case cases[] = {{0, 44100}, {0, 48000},    {1, 44100},
                          {2, 44100}, {1001, 44100}, {5000, 44100.7}};
    for (const auto& c : cases) {
        const auto stream = load(write("rt" + std::to_string(c.frames), c.frames), c.rate);
        EXPECT_EQ(stream->getFrames(), c.frames);
        EXPECT_EQ(stream->getSize(), 6 * c.frames);
        EXPECT_EQ(dataOf(*stream), planar(left, right)) << c.frames << " frames";
    }
}

TEST_F(SampleFiles, OnlyTheFirstSixthOfTheDataIsScrambled) {
    // 1001 frames hold 3003 data bytes; a sixth of that, rounded down, is 500.
    const std::string base = write("Kick", 1001);
    const Bytes file = readFile(base + "-L");
    const Bytes plain = planar(left, {});
    ASSERT_EQ(file.size(), kHeader + plain.size());
    const Bytes head(file.begin() + kHeader, file.begin() + kHeader + 500);
    // The first 500 bytes differ from the plain data, while everything after them is stored as is.
    EXPECT_NE(head, Bytes(plain.begin(), plain.begin() + 500));
    EXPECT_TRUE(std::equal(plain.begin() + 500, plain.end(), file.begin() + kHeader + 500));
}

TEST_F(SampleFiles, KeyTextIsTheFileOwnNameWhateverTheFolder) {
    const std::string key = bz::SampleScrambler::kKey;
    EXPECT_EQ(key.size(), 30u);
    // The key text is the file name after the last slash or backslash, followed by kKey, so the
    // folder and any dots in it have no effect.
    EXPECT_EQ(bz::SampleScrambler::keyText("./samples/Kick-L"), "Kick-L" + key);
    EXPECT_EQ(bz::SampleScrambler::keyText("/opt/a.b/samples/Snare 1-R"), "Snare 1-R" + key);
    EXPECT_EQ(bz::SampleScrambler::keyText("C:\\x.y\\samples\\Tom-L"), "Tom-L" + key);
    // A 200-character name yields 131 characters, which leaves 101 characters of the name beside
    // the 30 of the key.
    EXPECT_EQ(bz::SampleScrambler::keyText(std::string(200, 'n')).size(), 131u);

    // A dot early in the folder's path must not change the files.
    fs::create_directories(dir / "v1.2");
    // Same noise seeds and file name but a different folder, so both pairs must be byte-identical.
    const std::string a = write("Ride", 3000);
    const std::string b = write("v1.2/Ride", 3000);
    EXPECT_EQ(readFile(a + "-L"), readFile(b + "-L"));
    EXPECT_EQ(readFile(a + "-R"), readFile(b + "-R"));
    EXPECT_EQ(dataOf(*load(b)), planar(left, right));
}

// Pins the key and the generator: every sample file we ship depends on them.
TEST_F(SampleFiles, ScramblerOutputIsStable) {
    unsigned char bytes[11] = {};
    bz::SampleScrambler("anywhere/Kick-L").apply(bytes, sizeof bytes);
    const unsigned char expected[11] = {0x86, 0xa2, 0xf6, 0x8a, 0x6e, 0x3a,
                                        0x0e, 0x8a, 0x26, 0xa2, 0xc6};
    EXPECT_TRUE(std::equal(bytes, bytes + 11, expected));

    Bytes stream(100003, 0);
    bz::SampleScrambler("Snare-R").apply(stream.data(), stream.size());
    // A rolling hash that wraps in 32 bits covers all 100003 bytes without storing an expected
    // copy.
    std::uint32_t hash = 0;
    for (unsigned char b : stream)
        hash = hash * 31 + b;
    EXPECT_EQ(hash, 1737663832u);
}

// The generator step by step, as the format defines it, against what
// apply() makes of many seeds and lengths around the longest period.
TEST_F(SampleFiles, ScramblerFollowsTheGeneratorForEverySeedAndLength) {
    // Names built from multiples of 7919 vary the key text, and so the seed, across 300
    // scramblers.
    for (int n = 0; n < 300; ++n) {
        const bz::SampleScrambler scrambler("x/" + std::to_string(n * 7919) + "-L");
        for (std::size_t length : {0u, 1u, 3u, 4u, 5u, 2705u, 2706u, 2707u, 9000u}) {
            Bytes expected(length, 0x5A);
            auto seed = static_cast<std::uint32_t>(scrambler.seed());
            for (std::size_t k = 0; k < length; ++k) {
                // The step runs in uint32 arithmetic, which wraps, and each byte is XORed with the
                // low byte of the new seed. The 0x5A filler shows that apply XORs the data rather
                // than overwriting it.
                seed = 48271u * (seed % 44488u);
                expected[k] ^= static_cast<unsigned char>(seed);
            }
            Bytes bytes(length, 0x5A);
            scrambler.apply(bytes.data(), bytes.size());
            ASSERT_EQ(bytes, expected) << "seed " << scrambler.seed() << ", " << length << " bytes";
        }
    }
}

// What loading the changed left file must do: succeed with the original data, fail as corrupt, or
// fail for its encoding.
enum class Outcome { Loads, Corrupt, Encoding };

TEST_F(SampleFiles, HeaderVariants) {
    struct Case {
        const char* name;
        std::function<void(Bytes&)> change;
        Outcome outcome;
    };
    const auto insert = [](Bytes& b, std::size_t at, const std::string& s) {
        b.insert(b.begin() + std::ptrdiff_t(at), s.begin(), s.end());
    };
    // Offsets follow the 44-byte header: 16 fmt size, 20 format tag, 22 channels, 24 sample rate,
    // 32 block align, 34 bits per sample and 40 data size. The data chunk starts at 36, so
    // inserted text lands just before it. Of the block aligns tried, only the written one loads,
    // and a declared channel count of 2 is accepted.
    const Case cases[] = {
        {"LIST chunk before data",
         [&](Bytes& b) { insert(b, 36, std::string("LIST\x04\0\0\0abcd", 12)); }, Outcome::Loads},
        {"tilde in a chunk id",
         [&](Bytes& b) { insert(b, 36, std::string("LI~T\x04\0\0\0abcd", 12)); }, Outcome::Corrupt},
        {"fmt of 18 bytes",
         [&](Bytes& b) {
             // Declares 18 bytes of fmt and adds the 2 bytes at its end, so the data chunk still
             // follows it.
             put32(b, 16, 18);
             insert(b, 36, std::string("\0\0", 2));
         },
         Outcome::Loads},
        {"format 3", [](Bytes& b) { b[20] = 3; }, Outcome::Encoding},
        {"not RIFF", [](Bytes& b) { b[3] = 'X'; }, Outcome::Corrupt},
        {"not WAVE", [](Bytes& b) { b[11] = 'X'; }, Outcome::Corrupt},
        {"no fmt before data", [](Bytes& b) { b[14] = 'x'; }, Outcome::Corrupt},
        {"block align 0", [](Bytes& b) { b[32] = 0; }, Outcome::Corrupt},
        {"16 bits", [](Bytes& b) { b[34] = 16; }, Outcome::Corrupt},
        {"chunk larger than the file",
         [&](Bytes& b) { insert(b, 36, std::string("JUNK\xff\xff\xff\x7f", 8)); },
         Outcome::Corrupt},
        {"header cut short", [](Bytes& b) { b.resize(30); }, Outcome::Corrupt},
        {"no data chunk", [](Bytes& b) { b.resize(36); }, Outcome::Corrupt},
        {"data size beyond the file", [](Bytes& b) { put32(b, 40, 0xfffffff0u); },
         Outcome::Corrupt},
        {"data cut short", [](Bytes& b) { b.resize(kHeader + 1000); }, Outcome::Corrupt},
        {"zero length", [](Bytes& b) { b.clear(); }, Outcome::Corrupt},
        {"block align 1", [](Bytes& b) { b[32] = 1; }, Outcome::Corrupt},
        {"block align 6", [](Bytes& b) { b[32] = 6; }, Outcome::Corrupt},
        // 600 frames are longer than 60 s at 9 Hz.
        {"longer than a minute", [](Bytes& b) { put32(b, 24, 9); }, Outcome::Corrupt},
        {"sample rate 0", [](Bytes& b) { put32(b, 24, 0); }, Outcome::Corrupt},
        {"two channels declared", [](Bytes& b) { b[22] = 2; }, Outcome::Loads},
    };
    // 600 frames give 1800 data bytes. Each case rewrites only the left file from the original
    // bytes, and the right file stays valid.
    const std::string base = write("Snare", 600);
    const Bytes original = readFile(base + "-L");
    for (const auto& c : cases) {
        Bytes changed = original;
        c.change(changed);
        writeFile(base + "-L", changed);
        const std::string path = base + "-L";
        switch (c.outcome) {
        case Outcome::Loads:
            EXPECT_EQ(dataOf(*load(base)), planar(left, right)) << c.name;
            break;
        // rfind at position 0 checks that the message starts with this text.
        case Outcome::Corrupt:
            // The fixed text, perhaps with the reason in brackets after it.
            EXPECT_EQ(
                loadError(base).rfind("File \"" + path + "\" is corrupt or not a Wav file", 0), 0u)
                << c.name;
            break;
        case Outcome::Encoding:
            EXPECT_EQ(loadError(base), "File \"" + path + "\" uses unsupported encoding.")
                << c.name;
            break;
        }
    }
}

TEST_F(SampleFiles, MissingRightFileNamesItAndLeavesTheBufferUsable) {
    // With the right file missing, the error names -R; with neither file present, -L is named, so
    // the left file is opened first.
    const std::string base = write("Tom", 2000);
    fs::remove(base + "-R");
    EXPECT_EQ(loadError(base), "Error : Unable to open file \"" + base + "-R\" for reading.");
    EXPECT_EQ(loadError((dir / "nothing").string()),
              "Error : Unable to open file \"" + (dir / "nothing-L").string() + "\" for reading.");
    // After the failures, the same buffer still loads: 2000 frames at 44100 read at 48000 give
    // about 2176.9 frames.
    const std::string other = write("Tom2", 2000);
    EXPECT_NEAR(double(load(other, 48000.0)->getFrames()), 2000 * 48000 / 44100.0, 1.0);
    EXPECT_EQ(dataOf(*load(other)), planar(left, right));
}

// A file cut short or a pair of different lengths would unscramble into a
// noise burst: either is a damaged sample, named in the error.
TEST_F(SampleFiles, CutOrMismatchedPairIsDamaged) {
    struct Case {
        const char* name;
        const char* side;
        std::size_t keepBytes; // of the file
        std::uint32_t declaredFrames;
        const char* reason;
    };
    // 1000 frames are 3000 data bytes, and put32 at 40 rewrites the declared data size to three
    // bytes per declared frame. Cutting the left file to 1000 bytes leaves 956 after the header,
    // and cutting the right to 74 bytes leaves 30. Declaring 10 frames makes the right file whole
    // but shorter than the left.
    const Case cases[] = {
        {"left cut to 1000 bytes", "-L", 1000, 1000, "ends after 956 of 3000 bytes"},
        {"right cut short", "-R", kHeader + 30, 1000, "ends after 30 of 3000 bytes"},
        {"right declares fewer frames", "-R", kHeader + 30, 10, "differs from the left"},
    };
    for (const auto& c : cases) {
        const std::string base = write("Hat", 1000);
        Bytes bytes = readFile(base + c.side);
        bytes.resize(c.keepBytes);
        put32(bytes, 40, 3 * c.declaredFrames);
        writeFile(base + c.side, bytes);
        const std::string error = loadError(base);
        // The message must start with the damaged file's path and contain the reason.
        EXPECT_EQ(error.rfind("File \"" + base + c.side + "\" is corrupt", 0), 0u) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

// A FIFO in place of a sample file must not block the loader in open().
TEST_F(SampleFiles, NonRegularFileIsNotOpened) {
    const std::string base = write("Pipe", 100);
    fs::remove(base + "-L");
    ASSERT_EQ(::mkfifo((base + "-L").c_str(), 0600), 0);
    EXPECT_EQ(loadError(base), "Error : Unable to open file \"" + base + "-L\" for reading.");
    const std::string other = write("Folder", 100);
    fs::remove(other + "-R");
    // A directory in place of the right file gets the same message as the FIFO.
    fs::create_directory(other + "-R");
    EXPECT_EQ(loadError(other), "Error : Unable to open file \"" + other + "-R\" for reading.");
}

TEST_F(SampleFiles, DifferentRateIsConvertedIntoPlanarData) {
    struct Case {
        std::uint32_t fileRate;
        double target;
    };
    const Case cases[] = {{48000, 44100}, {44100, 48000}};
    for (const auto& c : cases) {
        // Left a sine, right the same sine inverted and halved.
        const std::size_t frames = 9000;
        // 4e6 is just under half of 24-bit full scale.
        std::vector<std::int32_t> l(frames), r(frames);
        for (std::size_t i = 0; i < frames; ++i) {
            l[i] = std::int32_t(4e6 * std::sin(2 * std::numbers::pi * 500 * i / c.fileRate));
            r[i] = -l[i] / 2;
        }
        const std::string base = (dir / ("sine" + std::to_string(c.fileRate))).string();
        bz::writeSamplePair(base, l.data(), r.data(), frames, c.fileRate);
        const auto stream = load(base, c.target);
        const double ratio = c.target / c.fileRate;
        // Room as in the resampler tests: frames × ratio + 1, truncated.
        const auto capacity = std::uint64_t(frames * ratio + 1.0);
        EXPECT_LE(stream->getFrames(), capacity);
        EXPECT_NEAR(double(stream->getFrames()), frames * ratio, 1.0);
        EXPECT_EQ(stream->getSize(), 6 * stream->getFrames());
        const unsigned char* d = stream->getData();
        const std::uint64_t n = stream->getFrames();
        double worst = 0;
        // Skips 100 frames at each end, where the filter sees partial input. The right plane
        // starts n frames after the left and must equal −want/2, hence the plus.
        for (std::uint64_t i = 100; i + 100 < n; ++i) {
            const double want = 4e6 * std::sin(2 * std::numbers::pi * 500 * i / c.target);
            worst = std::max(worst, std::abs(at24(d + 3 * i) - want));
            worst = std::max(worst, std::abs(at24(d + 3 * (n + i)) + want / 2));
        }
        // The allowed error is 4000, which is 0.1 % of the sine's amplitude.
        EXPECT_LT(worst, 4e6 * 1e-3) << c.fileRate << " -> " << c.target;
    }
}

// Each run's peak is the loudest sample of either plane from that run to the
// end, whatever the lengths and extremes.
TEST(TailPeaks, EveryRunHoldsTheLoudestSampleToTheEnd) {
    std::mt19937 random(3);
    // abs(−8388608) still fits in int32, so the most negative value is a valid peak.
    const std::int32_t extremes[] = {-8388608, 8388607, -1, 1};
    for (std::uint64_t frames : {1ull, 2ull, 1023ull, 1024ull, 1025ull, 5000ull}) {
        std::vector<std::int32_t> samples(2 * frames);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            // Quieter toward the end, with an extreme now and then.
            const auto range = static_cast<std::int32_t>(
                8000000.0 * (1.0 - 0.9 * (i % frames) / static_cast<double>(frames)));
            samples[i] = static_cast<std::int32_t>(random() % (2 * range + 1)) - range;
            // About one sample in 997 is replaced by an extreme.
            if (random() % 997 == 0)
                samples[i] = extremes[random() % 4];
        }
        Bytes planar(6 * frames);
        for (std::size_t i = 0; i < samples.size(); ++i)
            for (int b = 0; b < 3; ++b)
                planar[3 * i + b] = static_cast<unsigned char>(samples[i] >> (8 * b));
        std::vector<std::int32_t> peaks;
        bz::measureTailPeaks(planar.data(), frames, peaks);
        const std::uint64_t chunk = bz::AudioStream::kTailChunkFrames;
        // One peak per run of kTailChunkFrames frames, where the last run may be short.
        ASSERT_EQ(peaks.size(), (frames + chunk - 1) / chunk) << frames;
        for (std::size_t c = 0; c < peaks.size(); ++c) {
            std::int32_t expected = 0;
            // The reference is the brute-force maximum over both planes from the run's first frame
            // to the end.
            for (std::uint64_t i = c * chunk; i < frames; ++i)
                expected =
                    std::max({expected, std::abs(samples[i]), std::abs(samples[frames + i])});
            EXPECT_EQ(peaks[c], expected) << frames << " frames, run " << c;
        }
    }
}

} // namespace
