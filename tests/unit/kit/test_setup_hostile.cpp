// Hostile setup files end in an error, never in a crash or a runaway.
#include "SetupFiles.h"

#include "kit/XmlLimits.h"

#include <boost/lexical_cast.hpp>
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

namespace {

using kittest::SetupFiles;
using kittest::setupWith;

// Message raised when a file is refused as a whole; the hostile cases expect it whenever a byte,
// depth or element bound is crossed.
const char kLoadFile[] = "bz::SetupDataParseXml::parse: LoadFile";

std::string repeat(const std::string& text, std::size_t times) {
    std::string out;
    // Reserving the full size first avoids repeated growth when building inputs of several
    // megabytes.
    out.reserve(text.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        out += text;
    return out;
}

// The message of the error that parsing the file raises.
std::string errorOf(const std::string& path) {
    bz::SetupData setup;
    try {
        bz::SetupDataParseXml(path, setup).parse();
    } catch (const std::logic_error& error) {
        return error.what();
    } catch (const boost::bad_lexical_cast&) {
        // boost::bad_lexical_cast is not a std::logic_error, so it needs its own catch; the fixed
        // text lets callers compare it like a message.
        return "bad lexical cast";
    }
    // Reached only when parsing succeeds, so an unexpected success shows as a mismatch.
    return "(no error)";
}

// The rows show the limits as 1000 bytes, depth 3 and 6 counted items: depth 4 or 7 elements fail,
// and three elements with four attributes also exceed 6, so attributes count with elements.
// Comments, CDATA and quoted attribute values hide their contents, and an unclosed tag still adds
// depth.
TEST(XmlLimits, BoundWhatTheParserWouldBuild) {
    const bz::XmlLimits limits = {1000, 3, 6};
    struct Row {
        const char* text;
        bool within;
    };
    const Row rows[] = {
        {"<a><b><c/></b></a>", true},
        {"<a><b><c></c></b></a>", true},
        {"<a><b><c><d></d></c></b></a>", false}, // depth 4
        {"<a></a><a></a><a></a><a></a><a></a><a/>", true},
        {"<a/><a/><a/><a/><a/><a/><a/>", false},         // 7 elements
        {"<a x='1' y='2' z='3' w='4'/><b/><c/>", false}, // attributes count
        {"<a><!-- <b><c><d><e> --><b><c/></b></a>", true},
        {"<a><![CDATA[<b><c><d><e>]]><b/></a>", true},
        {"<a t='>'><b t=\"<c>\"><c/></b></a>", true},
        {"<a><b><c> <d>", false},
        {"<?pi <a> ?><!DOCTYPE x><a><b><c/></b></a>", true},
        // The parser skips "<?", "<!" and "< " to the next '>' only: so do we.
        {"<?pi ><a><b><c><d> ?>", false},
        {"< \"><a><b><c><d>\"", false},
        {"<a \"><b><c><d>\">", false},
        {"<a b=\v\"</z></z>\"><a b=\v\"</z></z>\"><a b=\v\"</z></z>\"><a>", false},
    };
    // The last rows put stray quotes and whitespace inside tags; each must still be seen going
    // past depth 3.
    for (const Row& row : rows)
        EXPECT_EQ(bz::withinXmlLimits(row.text, limits), row.within) << row.text;
    // One byte over the 1000-byte bound fails although it holds no markup.
    EXPECT_FALSE(bz::withinXmlLimits(std::string(1001, ' '), limits));
}

// Depth 300 already trips the bound, and 200000 checks the refusal comes before the parser nests
// that deep. The 100 nested Key elements inside Map and SetupData pass it, so the depth bound lies
// above 102 and no higher than 301.
TEST(SetupHostile, DeepNestingIsRefused) {
    SetupFiles files;
    for (std::size_t depth : {300u, 200000u}) {
        std::string text =
            "<SetupData>" + repeat("<Map>", depth) + repeat("</Map>", depth) + "</SetupData>";
        EXPECT_EQ(errorOf(files.write(text)), kLoadFile) << depth;
    }
    // Unclosed, and hidden behind unknown markup.
    EXPECT_EQ(errorOf(files.write("<SetupData>" + repeat("<a>", 100000))), kLoadFile);
    // "< \">" is skipped to its '>' as the parser would skip it, so the 100000 tags after it are
    // still counted.
    EXPECT_EQ(errorOf(files.write("<SetupData>< \">" + repeat("<a \">", 100000))), kLoadFile);
    // Within the bound, the reader refuses the structure instead.
    std::string nested = "<SetupData><Map><Name>m</Name>" + repeat("<Key>", 100) +
                         repeat("</Key>", 100) + "</Map></SetupData>";
    EXPECT_EQ(errorOf(files.write(nested)), "bz::SetupDataParseXml::parseMap: Map, Unknown tag");
}

// 5000 nines and a 31-character negative overflow the integer read and raise bad_lexical_cast.
// 2147483647 fits a signed 32-bit int, so it passes the read and is refused by the key range check
// instead.
TEST(SetupHostile, HugeNumbersAreRefused) {
    SetupFiles files;
    EXPECT_EQ(errorOf(files.write(setupWith("<Map><Name>M</Name><Key><Number>" +
                                            std::string(5000, '9') + "</Number></Key></Map>"))),
              "bad lexical cast");
    EXPECT_EQ(errorOf(files.write(
                  setupWith("<Map><Name>M</Name><Key><Number>2147483647</Number></Key></Map>"))),
              "MapData::bz::MapData::addKey: The key number is out of range : 2147483647");
    EXPECT_EQ(errorOf(files.write(
                  setupWith("<VelocityGroup><Name>V</Name><Velocity><start>1</start><end>-" +
                            std::string(30, '9') + "</end></Velocity></VelocityGroup>"))),
              "bad lexical cast");
}

// Seed 7 keeps all 200 rounds repeatable. Even rounds are 1 to 4096 random bytes, every fourth one
// prefixed with <SetupData>; odd rounds overwrite 4 bytes of a valid file, each at least one time
// in three with NUL. Success is allowed; only logic_error or bad_lexical_cast may escape, and any
// other exception or a crash fails the test.
TEST(SetupHostile, BinaryGarbageIsRefused) {
    SetupFiles files;
    std::mt19937 random(7);
    const std::string valid = setupWith(
        "<Map><Name>K</Name><Key><Number>36</Number>"
        "<Part><Name>P</Name><VelStart>0</VelStart><VelEnd>127</VelEnd></Part></Key></Map>");
    for (int round = 0; round < 200; ++round) {
        std::string text;
        if (round % 2 == 0) {
            text.resize(1 + random() % 4096);
            for (char& c : text)
                c = static_cast<char>(random());
            if (round % 4 == 0)
                text = "<SetupData>" + text;
        } else {
            // The valid file with a few bytes overwritten, NULs included.
            text = valid;
            for (int i = 0; i < 4; ++i)
                text[random() % text.size()] = static_cast<char>(random() % 3 == 0 ? 0 : random());
        }
        std::string path = files.write(text);
        bz::SetupData setup;
        try {
            bz::SetupDataParseXml(path, setup).parse();
        } catch (const std::logic_error&) {
        } catch (const boost::bad_lexical_cast&) {
        }
    }
}

// 50u << 20 is 52,428,800 bytes. Each "<a/>" is 4 bytes, so two million make about 8 MB, and
// attributes count toward the same element bound.
TEST(SetupHostile, OversizedFilesAreRefused) {
    SetupFiles files;
    const std::string path = files.folder() + "/big.xml";
    {
        // 50 MB of well-formed entries.
        std::ofstream out(path, std::ios::binary);
        out << "<SetupData>";
        const std::string entry = "<Layer><Name>x</Name><Sample>S</Sample></Layer>\n";
        for (std::size_t written = 0; written < (50u << 20); written += entry.size())
            out << entry;
        out << "</SetupData>";
    }
    EXPECT_EQ(errorOf(path), kLoadFile);
    // Within the byte bound but with millions of elements.
    EXPECT_EQ(errorOf(files.write("<SetupData>" + repeat("<a/>", 2000000) + "</SetupData>")),
              kLoadFile);
    EXPECT_EQ(errorOf(files.write("<SetupData><a " + repeat("b=''", 2000000) + "/></SetupData>")),
              kLoadFile);
}

// Each sample is 14 elements, so 4000 give 56,000, which must stay under the element bound.
// Channels are keyed by filename, so the 16000 distinct ones plus the one setupWith itself brings
// make 16001.
TEST(SetupHostile, ALargeGenuineFileIsRead) {
    // 4000 samples of four channels each, about 50 000 elements.
    std::string entries;
    for (int i = 0; i < 4000; ++i) {
        std::string name = "sample" + std::to_string(i);
        entries += "<Sample><Name>" + name + "</Name>";
        for (const char* channel : {"Close", "Overhead", "Room", "Reverb"})
            entries += std::string("<Channel><Name>") + channel + "</Name><Filename>kit/" + name +
                       "-" + channel + "</Filename></Channel>";
        entries += "</Sample>\n";
    }
    SetupFiles files;
    bz::SetupData setup;
    kittest::parseText(files, setupWith(entries), setup);
    EXPECT_EQ(setup.getKitData()->getChannels().size(), 16001u);
}

} // namespace
