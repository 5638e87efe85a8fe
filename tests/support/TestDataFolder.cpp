/*
 * Turns kits and rhythms described in code into files. writeSetup emits one SetupData.xml and
 * writes each channel's sample pair as its record is emitted; writeRhythm encodes each rhythm as a
 * format-1 MIDI file; write creates the folders, calls both and finishes with kdr.ini. The
 * TempFolder member owns the directory, so everything goes with the object unless kept.
 * sharedTestDataFolder builds one such folder per process with the standard kit under every kit
 * name.
 */
#include "support/TestDataFolder.h"

#include "data/SampleWriter.h"
#include "kit/RhythmCatalogue.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace bz::test {

namespace fs = std::filesystem;

namespace {

// Relative sample path per kit, key, layer and channel: kit 0, note 36, layer 1, channel 0 gives
// "k0/n36-l1-c0". The kit folder keeps kits with equal notes apart.
std::string channelFile(std::size_t kit, const TestKey& key, std::size_t layer,
                        std::size_t channel) {
    std::ostringstream name;
    name << 'k' << kit << "/n" << key.note << "-l" << layer << "-c" << channel;
    return name.str();
}

// Record names are global in the setup file: each kit's are prefixed.
std::string prefixOf(std::size_t kit) {
    std::ostringstream name;
    name << 'k' << kit << '.';
    return name.str();
}

// Appends the low 16 bits of v big-endian; higher bits are dropped.
void put16(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
    out.push_back(static_cast<char>(v & 0xFF));
}

void put32(std::string& out, std::uint32_t v) {
    put16(out, v >> 16);
    put16(out, v & 0xFFFF);
}

// Variable-length quantity: seven bits per byte, most significant group first, every byte but the
// last with its top bit set. Groups are gathered low first and emitted in reverse, so 200 collects
// 0x48 then 0x81 and is written as 0x81 0x48. Five slots hold any 32-bit value.
void putVarLen(std::string& out, std::uint32_t v) {
    std::uint8_t bytes[5];
    int n = 0;
    bytes[n++] = static_cast<std::uint8_t>(v & 0x7F);
    while ((v >>= 7) != 0)
        bytes[n++] = static_cast<std::uint8_t>(0x80 | (v & 0x7F));
    while (n > 0)
        out.push_back(static_cast<char>(bytes[--n]));
}

// Smallest power with 2^power >= value: 4 gives 2 and 8 gives 3. Non-powers round up (6 gives 3),
// and values up to 1 give 0.
int log2Of(int value) {
    int power = 0;
    while ((1 << power) < value)
        ++power;
    return power;
}

} // namespace

TestChannel constantChannel(const std::string& name, std::int32_t frames, std::int32_t left,
                            std::int32_t right, std::uint32_t sampleRate) {
    TestChannel channel;
    channel.name = name;
    channel.left.assign(static_cast<std::size_t>(frames), left);
    channel.right.assign(static_cast<std::size_t>(frames), right);
    channel.sampleRate = sampleRate;
    return channel;
}

TestKit standardTestKit(const std::string& name) {
    struct Note {
        std::int32_t note;
        std::int32_t instrument;
        std::int32_t frames;
    };
    const Note notes[] = {{36, 1, 132300}, {38, 2, 11025},  {47, 3, 11025}, {42, 4, 11025},
                          {44, 4, 11025},  {46, 4, 132300}, {51, 5, 11025}, {49, 6, 11025},
                          {61, 7, 11025},  {56, 8, 11025}};
    TestKit kit;
    kit.name = name;
    for (const Note& n : notes) {
        TestKey key;
        key.note = n.note;
        key.instrument = n.instrument;
        for (int loud = 0; loud < 2; ++loud) {
            // Layer 0 is the soft one at half level by integer division: kDirectLeft 4194304
            // becomes 2097152 for velocities 1-63.
            const std::int32_t divisor = loud ? 1 : 2;
            TestLayer layer;
            layer.start = loud ? 64 : 1;
            layer.end = loud ? 127 : 63;
            layer.channels.push_back(
                constantChannel("Direct", n.frames, kDirectLeft / divisor, kDirectRight / divisor));
            layer.channels.push_back(constantChannel("Reverb", n.frames, kReverbLevel / divisor,
                                                     kReverbLevel / divisor));
            key.layers.push_back(std::move(layer));
        }
        kit.keys.push_back(std::move(key));
    }
    // Full scale on both channels, no reverb channel.
    TestKey full;
    full.note = kFullScaleNote;
    full.instrument = 7;
    full.layers.push_back(
        TestLayer{1, 127, {constantChannel("Direct", 22050, kFullScale24, kFullScale24)}});
    kit.keys.push_back(std::move(full));
    return kit;
}

TestRhythm standardTestRhythm() {
    TestRhythm rhythm;
    TestPattern variation;
    variation.channel = 1;
    for (int beat = 0; beat < 4; ++beat)
        variation.events.push_back(TestEvent{static_cast<double>(beat), 36, 100});
    TestPattern fill;
    fill.channel = 2;
    for (int beat = 0; beat < 4; ++beat)
        fill.events.push_back(TestEvent{static_cast<double>(beat), 38, 100});
    rhythm.patterns = {variation, fill};
    return rhythm;
}

// temp is declared before root, so it is constructed first and its path exists when root copies
// it.
TestDataFolder::TestDataFolder() : temp(), root(temp.path()) {}

TestDataFolder::~TestDataFolder() = default;

std::string TestDataFolder::configFile() const {
    return (fs::path(root) / "kdr.ini").string();
}

// The last argument makes setenv replace any KDR_CONFIG the environment already held.
void TestDataFolder::useConfig() const {
    ::setenv("KDR_CONFIG", configFile().c_str(), 1);
}

void TestDataFolder::write() {
    // Both folders must exist before writeSetup and writeRhythm open files in them;
    // create_directories does nothing when they already exist.
    fs::create_directories(fs::path(root) / "data");
    fs::create_directories(fs::path(root) / "samples");
    writeSetup();
    for (std::size_t i = 0; i < rhythms.size(); ++i)
        writeRhythm(i);
    // The ini is written last and names root itself. The stream check after writing catches both a
    // failed open and a failed write.
    std::ofstream ini(configFile());
    ini << "DataFolder=" << root << "\n";
    if (!ini)
        throw std::runtime_error("cannot write " + configFile());
}

// Builds the whole XML text in memory, writing each channel's sample pair as its Channel record is
// emitted, then saves the text in one go.
void TestDataFolder::writeSetup() const {
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" ?>\n<SetupData>\n";
    // Velocity groups, samples, layers, parts, instruments, kits, maps: each
    // entry names only records of earlier entries.
    for (std::size_t k = 0; k < kits.size(); ++k) {
        const TestKit& kit = kits[k];
        const std::string p = prefixOf(k);
        for (const TestKey& key : kit.keys) {
            // Record base name: note 36 of kit 0 gives "k0.n36", and layers and samples add
            // "-l<index>".
            const std::string base = p + "n" + std::to_string(key.note);
            xml << "<VelocityGroup><Name>" << base << "</Name>";
            for (const TestLayer& layer : key.layers)
                xml << "<Velocity><start>" << layer.start << "</start><end>" << layer.end
                    << "</end></Velocity>";
            xml << "</VelocityGroup>\n";
            for (std::size_t l = 0; l < key.layers.size(); ++l) {
                const TestLayer& layer = key.layers[l];
                xml << "<Sample><Name>" << base << "-l" << l << "</Name>";
                for (std::size_t c = 0; c < layer.channels.size(); ++c) {
                    const std::string file = channelFile(k, key, l, c);
                    fs::create_directories(fs::path(root) / "samples" /
                                           fs::path(file).parent_path());
                    const TestChannel& channel = layer.channels[c];
                    // Writes only as many frames as both sides hold, so a longer side is cut to
                    // the shorter one's length.
                    const std::size_t frames = std::min(channel.left.size(), channel.right.size());
                    writeSamplePair((fs::path(root) / "samples" / file).string(),
                                    channel.left.data(), channel.right.data(), frames,
                                    channel.sampleRate);
                    xml << "<Channel><Name>" << channel.name << "</Name><Filename>" << file
                        << "</Filename></Channel>";
                }
                xml << "</Sample>\n";
                xml << "<Layer><Name>" << base << "-l" << l << "</Name><Sample>" << base << "-l"
                    << l << "</Sample></Layer>\n";
            }
            xml << "<Part><Name>" << base << "</Name><Showname>" << base
                << "</Showname><VelocityGroup>" << base << "</VelocityGroup>";
            for (std::size_t l = 0; l < key.layers.size(); ++l)
                xml << "<Layer>" << base << "-l" << l << "</Layer>";
            xml << "</Part>\n";
            xml << "<Instrument><Name>" << base << "</Name><Showname>" << base
                << "</Showname><Type>" << key.instrument << "</Type><Part>" << base
                << "</Part></Instrument>\n";
        }
        // The kit name and every alias each get a Kit and a Map record listing the same prefixed
        // instruments and parts. All names therefore share one set of samples.
        std::vector<std::string> names{kit.name};
        names.insert(names.end(), kit.aliases.begin(), kit.aliases.end());
        for (const std::string& name : names) {
            xml << "<Kit><Name>" << name << "</Name>";
            for (const TestKey& key : kit.keys)
                xml << "<Instrument>" << p << "n" << key.note << "</Instrument>";
            xml << "</Kit>\n";
        }
        for (const std::string& name : names) {
            xml << "<Map><Name>" << name << "</Name>";
            for (const TestKey& key : kit.keys)
                xml << "<Key><Number>" << key.note << "</Number><Part><Name>" << p << "n"
                    << key.note << "</Name><VelStart>0</VelStart><VelEnd>127</VelEnd></Part></Key>";
            xml << "</Map>\n";
        }
    }
    xml << "</SetupData>\n";
    std::ofstream file(fs::path(root) / "data" / "SetupData.xml");
    file << xml.str();
    if (!file)
        throw std::runtime_error("cannot write SetupData.xml in " + root);
}

void TestDataFolder::writeRhythm(std::size_t index) const {
    constexpr std::uint32_t kDivision = 96;
    const TestRhythm& rhythm = rhythms[index];
    std::string smf = "MThd";
    put32(smf, 6);
    put16(smf, 1);
    put16(smf, static_cast<std::uint32_t>(rhythm.patterns.size()));
    put16(smf, kDivision);
    for (const TestPattern& pattern : rhythm.patterns) {
        std::string track;
        // Each track opens at delta 0 with a time-signature meta event carrying the numerator and
        // the denominator as a power of two, so 4/4 gives 4 and 2.
        track += std::string("\x00\xFF\x58\x04", 4);
        track.push_back(static_cast<char>(rhythm.numerator));
        track.push_back(static_cast<char>(log2Of(rhythm.denominator)));
        track += std::string("\x18\x08", 2);
        // Events are sorted on a copy by beat, stably, so equal beats keep their order. Ticks must
        // not decrease, or the unsigned tick - now would wrap around.
        std::vector<TestEvent> events = pattern.events;
        std::stable_sort(events.begin(), events.end(),
                         [](const TestEvent& a, const TestEvent& b) { return a.beat < b.beat; });
        std::uint32_t now = 0;
        // Note-on status with the pattern's 1-based channel in the low nibble: channel 1 gives
        // 0x90, channel 2 gives 0x91.
        const auto status = static_cast<char>(0x90 | ((pattern.channel - 1) & 0x0F));
        for (const TestEvent& event : events) {
            const auto tick = static_cast<std::uint32_t>(std::lround(event.beat * kDivision));
            // Delta from the previous event at 96 ticks per quarter: beats 0, 1 and 1.5 give
            // deltas 0, 96 and 48.
            putVarLen(track, tick - now);
            now = tick;
            track.push_back(status);
            track.push_back(static_cast<char>(event.note & 0x7F));
            track.push_back(static_cast<char>(event.velocity & 0x7F));
        }
        track += std::string("\x00\xFF\x2F\x00", 4);
        smf += "MTrk";
        put32(smf, static_cast<std::uint32_t>(track.size()));
        smf += track;
    }
    // Rhythm index 0 becomes data/100.mid and index 1 data/101.mid.
    const std::string name = std::to_string(100 + index) + ".mid";
    std::ofstream file(fs::path(root) / "data" / name, std::ios::binary);
    file << smf;
    if (!file)
        throw std::runtime_error("cannot write " + name + " in " + root);
}

const TestDataFolder& sharedTestDataFolder() {
    // Function-local statics are initialized once even with concurrent callers. The first call
    // builds and writes the folder, and later calls just return it. It is removed when static
    // objects are destroyed at exit.
    static TestDataFolder folder;
    static const bool written = [] {
        // Name 0 is the kit's own name and names 1 to kKitNameCount-1 become aliases, so one set
        // of samples serves all of them.
        TestKit kit = standardTestKit(kitName(0));
        for (int i = 1; i < kKitNameCount; ++i)
            kit.aliases.push_back(kitName(i));
        folder.addKit(std::move(kit));
        // Every catalogue entry has its file; all play the standard rhythm.
        for (int i = 0; i < kRhythmCount; ++i)
            folder.addRhythm(standardTestRhythm());
        // write runs before useConfig, so KDR_CONFIG never points at an ini that is not yet
        // written.
        folder.write();
        folder.useConfig();
        return true;
    }();
    (void)written;
    return folder;
}

} // namespace bz::test
