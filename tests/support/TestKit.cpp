/*
 * Collects kits, keys and velocity ranges through chained builder calls, then renders them as
 * SetupData.xml text and writes a sample pair for every distinct file name. setupXml fills one
 * stream per record type and joins them in a fixed order, so all velocity groups of every kit
 * precede all samples, and so on. Instruments are formed per kit by grouping keys on their mixer
 * type. Sample contents come from sampleValue, so tests can recompute any frame instead of reading
 * files back.
 */
#include "support/TestKit.h"

#include "data/SampleWriter.h"
#include "kit/XmlText.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>

namespace kdrtest {

namespace fs = std::filesystem;

TestKit& TestKit::kit(const std::string& name, bool withMap) {
    kits_.push_back(Kit{name, withMap, {}});
    return *this;
}

// A key must follow a kit, or std::logic_error is thrown. When ranges are given, files is ignored;
// otherwise the key gets one range 0-127 playing files.
TestKit& TestKit::key(int note, const std::vector<std::string>& files, std::uint32_t type,
                      const std::vector<Range>& ranges) {
    if (kits_.empty())
        throw std::logic_error("TestKit::key before TestKit::kit");
    Key key{note, type, ranges};
    if (key.ranges.empty())
        key.ranges.push_back(Range{0, 127, files});
    kits_.back().keys.push_back(key);
    return *this;
}

// Names are kept in a set, so marking a file twice changes nothing. The file still appears in the
// XML; only its samples are skipped.
TestKit& TestKit::missing(const std::string& file) {
    missing_.insert(file);
    return *this;
}

TestKit& TestKit::sampleFormat(std::size_t frames, std::uint32_t rate) {
    frames_ = frames;
    rate_ = rate;
    return *this;
}

// A sorted set, so a file used by several keys or kits is listed, and later written, once.
std::set<std::string> TestKit::fileNames() const {
    std::set<std::string> names;
    for (const Kit& kit : kits_)
        for (const Key& key : kit.keys)
            for (const Range& range : key.ranges)
                names.insert(range.files.begin(), range.files.end());
    return names;
}

namespace {

using bz::xmlElement;

// Record names unique over all kits.
std::string keyName(const TestKit::Kit& kit, const TestKit::Key& key) {
    // Kit "A", note 36 gives "A/36", and its second range gives "A/36/1".
    return kit.name + "/" + std::to_string(key.note);
}

std::string rangeName(const TestKit::Kit& kit, const TestKit::Key& key, std::size_t range) {
    return keyName(kit, key) + "/" + std::to_string(range);
}

} // namespace

std::string TestKit::setupXml() const {
    std::ostringstream groups, samples, layers, parts, instruments, kitsXml, maps;
    for (const Kit& kit : kits_) {
        // Ascending order, which sets the order of the kit's Instrument entries.
        std::set<std::uint32_t> types;
        for (const Key& key : kit.keys) {
            types.insert(key.type);
            groups << "<VelocityGroup>" << xmlElement("Name", keyName(kit, key));
            for (const Range& range : key.ranges)
                groups << "<Velocity>" << xmlElement("start", std::to_string(range.start))
                       << xmlElement("end", std::to_string(range.end)) << "</Velocity>";
            groups << "</VelocityGroup>\n";
            parts << "<Part>" << xmlElement("Name", keyName(kit, key))
                  << xmlElement("Showname", keyName(kit, key))
                  << xmlElement("VelocityGroup", keyName(kit, key));
            for (std::size_t r = 0; r < key.ranges.size(); ++r) {
                const std::string name = rangeName(kit, key, r);
                samples << "<Sample>" << xmlElement("Name", name);
                for (const std::string& file : key.ranges[r].files)
                    samples << "<Channel>" << xmlElement("Name", file)
                            << xmlElement("Filename", file) << "</Channel>";
                samples << "</Sample>\n";
                layers << "<Layer>" << xmlElement("Name", name) << xmlElement("Sample", name)
                       << "</Layer>\n";
                parts << xmlElement("Layer", name);
            }
            parts << "</Part>\n";
        }
        kitsXml << "<Kit>" << xmlElement("Name", kit.name);
        for (std::uint32_t type : types) {
            // One instrument per distinct type: keys 36 and 38 of type 1 in kit "A" both become
            // parts of "A/type1".
            const std::string instrument = kit.name + "/type" + std::to_string(type);
            instruments << "<Instrument>" << xmlElement("Name", instrument)
                        << xmlElement("Showname", instrument)
                        << xmlElement("Type", std::to_string(type));
            for (const Key& key : kit.keys)
                if (key.type == type)
                    instruments << xmlElement("Part", keyName(kit, key));
            instruments << "</Instrument>\n";
            kitsXml << xmlElement("Instrument", instrument);
        }
        kitsXml << "</Kit>\n";
        // Kits started with withMap false get no Map record.
        if (kit.withMap) {
            maps << "<Map>" << xmlElement("Name", kit.name);
            for (const Key& key : kit.keys)
                maps << "<Key>" << xmlElement("Number", std::to_string(key.note)) << "<Part>"
                     << xmlElement("Name", keyName(kit, key)) << xmlElement("VelStart", "0")
                     << xmlElement("VelEnd", "127") << "</Part></Key>";
            maps << "</Map>\n";
        }
    }
    return "<?xml version=\"1.0\"?>\n<SetupData>\n" + groups.str() + samples.str() + layers.str() +
           parts.str() + instruments.str() + kitsXml.str() + maps.str() + "</SetupData>\n";
}

std::int32_t TestKit::sampleValue(const std::string& file, std::size_t frame, bool right) {
    // std::hash need only be stable within one program run, so values are reproducible inside the
    // process, not across executions.
    const std::uint32_t seed = static_cast<std::uint32_t>(std::hash<std::string>()(file));
    const std::uint32_t value =
        seed * 2654435761u + static_cast<std::uint32_t>(frame) * 40503u + (right ? 0x5A5A5Au : 0u);
    // Keeps the low 24 bits and recentres them, giving a range of -8388608 to 8388607.
    return static_cast<std::int32_t>(value & 0xFFFFFFu) - 0x800000;
}

std::string TestKit::writeTo(const std::string& dataFolder) const {
    const fs::path root(dataFolder);
    fs::create_directories(root / "data");
    fs::create_directories(root / "samples");
    const fs::path setupFile = root / "data" / "SetupData.xml";
    {
        // The setup file is opened in its own scope, so it is flushed and closed before the
        // samples are written. The check catches failed opens and writes.
        std::ofstream out(setupFile, std::ios::binary);
        out << setupXml();
        if (!out)
            throw std::runtime_error("TestKit: cannot write " + setupFile.string());
    }
    // One pair of buffers of frames_ samples is reused for every file.
    std::vector<std::int32_t> left(frames_), right(frames_);
    for (const std::string& file : fileNames()) {
        if (missing_.count(file) != 0)
            continue;
        const fs::path base = root / "samples" / file;
        // File names may contain folders, so each file's parent folder is created first.
        fs::create_directories(base.parent_path());
        for (std::size_t i = 0; i < frames_; ++i) {
            left[i] = sampleValue(file, i, false);
            right[i] = sampleValue(file, i, true);
        }
        bz::writeSamplePair(base.string(), left.data(), right.data(), frames_, rate_);
    }
    return setupFile.string();
}

} // namespace kdrtest
