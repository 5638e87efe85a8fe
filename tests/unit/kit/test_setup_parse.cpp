// Reading the setup file into the kit model.
#include "SetupFiles.h"

#include <boost/lexical_cast.hpp>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using kittest::parseText;
using kittest::SetupFiles;
using kittest::setupWith;

// Keeps the order in which parts were attached to the key, so tests check both which parts a key
// got and their order.
std::vector<std::string> partNames(const bz::Key& key) {
    std::vector<std::string> names;
    for (const auto& mapPart : key.mapParts)
        names.push_back(mapPart->partName);
    return names;
}

// The first Velocity gives end before start and still reads as 0 to 63, so element order inside an
// entry is free. Keys 38 and 40 come from one Key element and share its Part.
TEST(SetupParse, ReadsAKitWithItsKeyMap) {
    SetupFiles files;
    bz::SetupData setup;
    parseText(files, R"(<?xml version="1.0"?>
<!-- two velocity layers for the snare -->
<SetupData>
  <VelocityGroup><Name>Two</Name>
    <Velocity><end>63</end><start>0</start></Velocity>
    <Velocity><start>64</start><end>127</end></Velocity>
  </VelocityGroup>
  <Sample><Name>SnSoft</Name>
    <Channel><Name>Close</Name><Filename>snare/soft-close</Filename></Channel>
    <Channel><Name>Reverb</Name><Filename>snare/soft-rev</Filename></Channel>
  </Sample>
  <Sample><Name>SnHard</Name><Channel><Name>Close</Name><Filename>snare/hard-close</Filename></Channel></Sample>
  <Layer><Name>Soft</Name><Sample>SnSoft</Sample></Layer>
  <Layer><Name>Hard</Name><Sample>SnHard</Sample><Sample>SnSoft</Sample></Layer>
  <Part><Showname>Snare Center</Showname><Name>Snare</Name><VelocityGroup>Two</VelocityGroup>
    <Layer>Soft</Layer><Layer>Hard</Layer></Part>
  <Instrument><Name>SnareDrum</Name><Showname>Snare</Showname><Type>+2</Type><Part>Snare</Part></Instrument>
  <Kit><Name>Rock</Name><Instrument>SnareDrum</Instrument></Kit>
  <Map><Name>Rock</Name>
    <Key><Number>38</Number><Number>40</Number>
      <Part><Name>Snare</Name><VelStart>-1</VelStart><VelEnd>127</VelEnd></Part></Key>
  </Map>
</SetupData>)",
              setup);

    const bz::KitData& kit = *setup.getKitData();
    // Each filename is one channel, and SnSoft has two, so two samples give three channels.
    EXPECT_EQ(kit.getChannels().size(), 3u);
    const auto& part = kit.getParts().at("Snare");
    EXPECT_EQ(part->showName, "Snare Center");
    ASSERT_EQ(part->velocityGroup->velocities.size(), 2u);
    EXPECT_EQ(part->velocityGroup->velocities[0]->start, 0);
    EXPECT_EQ(part->velocityGroup->velocities[0]->end, 63);
    EXPECT_EQ(kit.getLayers().at("Hard")->samples.size(), 2u);
    // The leading + is accepted, so +2 reads as 2.
    EXPECT_EQ(kit.getInstruments().at("SnareDrum")->type, 2u);
    EXPECT_EQ(kit.getKits().at("Rock")->instruments.at(0)->showName, "Snare");
    // Channels are looked up by filename, and this one keeps its channel name Reverb.
    EXPECT_EQ(kit.getChannels().at("snare/soft-rev")->name, "Reverb");

    const auto map = setup.getMapData()->findMap("Rock");
    ASSERT_TRUE(map);
    // -1 is read as a signed 32-bit value and lands in the unsigned velStart as 2^32 − 1.
    EXPECT_EQ(map->keys[38]->mapParts.at(0)->velStart, 4294967295u);
    EXPECT_EQ(map->keys[40]->mapParts.at(0)->velEnd, 127u);
    bz::ChannelList channels;
    int start, end;
    // Velocity 100 falls in the second range, 64 to 127, so the Hard layer answers; the one
    // channel returned is SnHard's, and start comes back as 64, that range's lower bound.
    setup.getChannels("Rock", 40, 100, channels, start, end);
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0]->fileName, "snare/hard-close");
    EXPECT_EQ(start, 64);
}

// A Part inside a Group goes to every Number listed before it: A follows only 36, B follows 36 and
// 38, so key 36 gets A then B. The Part before any Number is dropped, and its velocities x and y
// raise nothing, so they are never read. Other creates key 0 with no parts, and 199 is accepted as
// a key number.
TEST(SetupParse, KeyGroupPartsGoToTheNumbersListedBeforeThem) {
    SetupFiles files;
    bz::SetupData setup;
    parseText(files, setupWith(R"(
  <Part><Name>A</Name><Showname>A</Showname><VelocityGroup>G</VelocityGroup><Layer>L</Layer></Part>
  <Part><Name>B</Name><Showname>B</Showname><VelocityGroup>G</VelocityGroup><Layer>L</Layer></Part>
  <Map><Name>K</Name>
    <Group><Part><Name>nothing</Name><VelStart>x</VelStart><VelEnd>y</VelEnd></Part>
      <Number>36</Number><Part><Name>A</Name><VelStart>1</VelStart><VelEnd>2</VelEnd></Part>
      <Number>38</Number><Part><Name>B</Name><VelStart>3</VelStart><VelEnd>4</VelEnd></Part></Group>
    <Other><Number>0</Number></Other>
    <Key><Number>199</Number><Part><Name>P</Name><VelStart>0</VelStart><VelEnd>127</VelEnd></Part></Key>
  </Map>)"),
              setup);
    const auto map = setup.getMapData()->findMap("K");
    EXPECT_EQ(partNames(*map->keys[36]), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(partNames(*map->keys[38]), (std::vector<std::string>{"B"}));
    // Key 36's second part is B, whose velStart 3 comes from the Group.
    EXPECT_EQ(map->keys[36]->mapParts[1]->velStart, 3u);
    EXPECT_TRUE(map->keys[0]->mapParts.empty());
    EXPECT_EQ(partNames(*map->keys[199]), (std::vector<std::string>{"P"}));
    // Only keys 0, 36, 38 and 199 were named, so any other filled slot would mean keys created
    // beyond the entries.
    int filled = 0;
    for (const auto& slot : map->keys)
        filled += slot ? 1 : 0;
    EXPECT_EQ(filled, 4);
}

TEST(SetupParse, AListRunsToTheEndOfItsEntry) {
    // The part's VelocityGroup element after its first Layer is read as one
    // more layer name too.
    const std::string misplaced =
        R"(<Part><Name>Q</Name><Showname>Q</Showname><Layer>L</Layer><VelocityGroup>G</VelocityGroup></Part>)";
    SetupFiles files;
    bz::SetupData failing;
    try {
        parseText(files, setupWith(misplaced), failing);
        // FAIL returns from the test, so reaching it means the misplaced element was accepted
        // without binding.
        FAIL() << "no error";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(),
                     "KitData::bz::KitData::bindLayer: The layer name does not exist : G");
    }

    // Once a layer G exists the same Part reads with layers L and G, and no "Part, VelocityGroup"
    // error follows, so the same element also supplies the group.
    bz::SetupData passing;
    parseText(files, setupWith("<Layer><Name>G</Name><Sample>S</Sample></Layer>" + misplaced),
              passing);
    const auto& layers = passing.getKitData()->getParts().at("Q")->layers;
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[1]->name, "G");
}

// Entries inside an element appended after the setupWith text are still read, and an unknown entry
// there is refused with the same message as inside SetupData.
TEST(SetupParse, EntriesAfterTheSectionAreReadToo) {
    SetupFiles files;
    bz::SetupData setup;
    parseText(files,
              setupWith("") + "<More><Kit><Name>K2</Name><Instrument>I</Instrument></Kit></More>",
              setup);
    EXPECT_TRUE(setup.getKitData()->hasKit("K2"));

    bz::SetupData unknown;
    try {
        parseText(files, setupWith("") + "<More><Drum/></More>", unknown);
        FAIL() << "no error";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "bz::SetupDataParseXml::parse: Unknown Enterence");
    }
}

TEST(SetupParse, MalformedFilesRaiseTheirMessage) {
    struct Row {
        std::string file;
        std::string message;
    };
    // Most parser messages start with this; LoadFile, Unknown Enterence and the Map's Unknown tag
    // use the shorter bz:: form instead.
    const std::string r = "SetupDataParseXml::bz::SetupDataParseXml::";
    // A duplicate G or S is refused even with an empty Velocity or Channel, so the name is added
    // to the kit before the entry's children are read. Tags match exactly: ShowName is not
    // Showname, though the message spells it ShowName. Filenames that climb out with .. through
    // either slash, start at the root or carry a drive letter are refused. A child element's text
    // is not the element's own, so <Instrument><b>I</b></Instrument> has no text.
    const std::vector<Row> rows = {
        // Whole files.
        {"", "bz::SetupDataParseXml::parse: LoadFile"},
        {"<SetupData><Kit></SetupData>", "bz::SetupDataParseXml::parse: LoadFile"},
        {"<?xml version=\"1.0\"?><Setupdata/>", r + "parse: SetupData"},
        // Entries.
        {setupWith("<Drum/>"), "bz::SetupDataParseXml::parse: Unknown Enterence"},
        {setupWith("<VelocityGroup><Velocity/></VelocityGroup>"),
         r + "parseVelocityGroup: VelocityGroup, Name"},
        {setupWith("<VelocityGroup><Name>V</Name></VelocityGroup>"),
         r + "parseVelocityGroup: VelocityGroup, Velocity"},
        {setupWith(
             "<VelocityGroup><Name>V</Name><Velocity><start>1</start></Velocity></VelocityGroup>"),
         r + "parseVelocityGroup: VelocityGroup, Velocity, end"},
        {setupWith(
             "<VelocityGroup><Name>V</Name><Velocity><end>1</end></Velocity></VelocityGroup>"),
         r + "parseVelocityGroup: VelocityGroup, Velocity, start"},
        {setupWith("<VelocityGroup><Name>V</Name><Velocity><end/><start>1</start></Velocity></"
                   "VelocityGroup>"),
         r + "parseVelocityGroup: VelocityGroup, Velocity, end has no text"},
        {setupWith("<VelocityGroup><Name>G</Name><Velocity/></VelocityGroup>"),
         "KitData::bz::KitData::addVelocityGroup: The velocity group name already exists : G"},
        {setupWith("<Sample><Channel/></Sample>"), r + "parseSample: Sample, Name"},
        {setupWith("<Sample><Name>T</Name></Sample>"), r + "parseSample: Sample, Channel"},
        {setupWith("<Sample><Name>T</Name><Channel><Filename>f</Filename></Channel></Sample>"),
         r + "parseSample: Sample, Channel, Name"},
        {setupWith("<Sample><Name>T</Name><Channel><Name>n</Name></Channel></Sample>"),
         r + "parseSample: Sample, Channel, Filename"},
        {setupWith("<Sample><Name>T</Name><Channel><Name>n</Name><Filename>../../etc/x</Filename></"
                   "Channel></Sample>"),
         r + "parseSample: Sample, Channel, Filename outside the samples folder : ../../etc/x"},
        {setupWith("<Sample><Name>T</Name><Channel><Name>n</Name><Filename>kit\\..\\..\\x</"
                   "Filename></Channel></Sample>"),
         r + "parseSample: Sample, Channel, Filename outside the samples folder : kit\\..\\..\\x"},
        {setupWith("<Sample><Name>T</Name><Channel><Name>n</Name><Filename>/etc/passwd</Filename></"
                   "Channel></Sample>"),
         r + "parseSample: Sample, Channel, Filename outside the samples folder : /etc/passwd"},
        {setupWith("<Sample><Name>T</Name><Channel><Name>n</Name><Filename>C:x</Filename></"
                   "Channel></Sample>"),
         r + "parseSample: Sample, Channel, Filename outside the samples folder : C:x"},
        {setupWith("<Sample><Name>S</Name><Channel/></Sample>"),
         "KitData::bz::KitData::addSample: The sample name already exists : S"},
        {setupWith("<Layer><Sample>S</Sample></Layer>"), r + "parseLayer: Layer, Name"},
        {setupWith("<Layer><Name>M</Name></Layer>"), r + "parseLayer: Layer, Sample"},
        {setupWith("<Layer><Name>M</Name><Sample>s</Sample></Layer>"),
         "KitData::bz::KitData::bindSample: The sample name does not exist : s"},
        {setupWith("<Layer><Name>M</Name><Sample>S</Sample><Sample/></Layer>"),
         r + "parseLayer: Layer, Sample has no text"},
        {setupWith(
             "<Part><Showname>Q</Showname><VelocityGroup>G</VelocityGroup><Layer>L</Layer></Part>"),
         r + "parsePart: Part, Name"},
        {setupWith("<Part><Name>Q</Name><ShowName>Q</ShowName><VelocityGroup>G</"
                   "VelocityGroup><Layer>L</Layer></Part>"),
         r + "parsePart: Part, ShowName"},
        {setupWith("<Part><Name>Q</Name><Showname>Q</Showname><Layer>L</Layer></Part>"),
         r + "parsePart: Part, VelocityGroup"},
        {setupWith(
             "<Part><Name>Q</Name><Showname>Q</Showname><VelocityGroup>G</VelocityGroup></Part>"),
         r + "parsePart: Part, Layer"},
        {setupWith("<Part><Name>Q</Name><Showname>Q</Showname><VelocityGroup>g</"
                   "VelocityGroup><Layer>L</Layer></Part>"),
         "KitData::bz::KitData::addPart: The velocity group name does not exist : g"},
        {setupWith("<Part><Name>P</Name><Showname>Q</Showname><VelocityGroup>G</"
                   "VelocityGroup><Layer>L</Layer></Part>"),
         "KitData::bz::KitData::addPart: The part name already exists : P"},
        {setupWith("<Part><Name>Q</Name><Showname/><VelocityGroup>G</VelocityGroup><Layer>L</"
                   "Layer></Part>"),
         r + "parsePart: Part, ShowName has no text"},
        {setupWith("<VelocityGroup><Name>V</Name><Velocity><start>0</start><end>9</end></Velocity>"
                   "<Velocity><start>10</start><end>127</end></Velocity></VelocityGroup>"
                   "<Part><Name>Q</Name><Showname>Q</Showname><VelocityGroup>V</"
                   "VelocityGroup><Layer>L</Layer></Part>"),
         r + "parsePart: Part, fewer layers than velocity ranges : Q"},
        {setupWith("<Instrument><Showname>J</Showname><Type>1</Type><Part>P</Part></Instrument>"),
         r + "parseInstrument: Instrument, Name"},
        {setupWith("<Instrument><Name>J</Name><Type>1</Type><Part>P</Part></Instrument>"),
         r + "parseInstrument: Instrument, ShowName"},
        {setupWith("<Instrument><Name>J</Name><Showname>J</Showname><Part>P</Part></Instrument>"),
         r + "parseInstrument: Instrument, Type"},
        {setupWith("<Instrument><Name>J</Name><Showname>J</Showname><Type>1</Type></Instrument>"),
         r + "parseInstrument: Instrument, Part"},
        {setupWith(
             "<Instrument><Name>J</Name><Showname>J</Showname><Type/><Part>P</Part></Instrument>"),
         r + "parseInstrument: Instrument, Type has no text"},
        {setupWith("<Instrument><Name>I</Name><Showname>J</Showname><Type>1</Type><Part>P</Part></"
                   "Instrument>"),
         "KitData::bz::KitData::addInstrument: The instrument name already exists : I"},
        {setupWith("<Instrument><Name>J</Name><Showname>J</Showname><Type>1</Type><Part>p</Part></"
                   "Instrument>"),
         "KitData::bz::KitData::bindPart: The part name does not exist : p"},
        {setupWith("<Kit><Instrument>I</Instrument></Kit>"), r + "parseKit: Kit, Name"},
        {setupWith("<Kit><Name/><Instrument>I</Instrument></Kit>"),
         r + "parseKit: Kit, Name has no text"},
        {setupWith("<Kit><Name>K2</Name></Kit>"), r + "parseKit: Kit, Instrument"},
        {setupWith("<Kit><Name>K</Name><Instrument>I</Instrument></Kit>"),
         "KitData::bz::KitData::addKit: The kit name does already exist : K"},
        {setupWith("<Kit><Name>K2</Name><Instrument>X</Instrument></Kit>"),
         "KitData::bz::KitData::bindInstrument: The instrument name does not exist : X"},
        {setupWith("<Kit><Name>K2</Name><Instrument><b>I</b></Instrument></Kit>"),
         r + "parseKit: Kit, Instrument has no text"},
        {setupWith("<Map><Key/></Map>"), r + "parseMap: Map, Name"},
        {setupWith("<Map><Name>K</Name></Map><Map><Name>K</Name></Map>"),
         "MapData::bz::MapData::addMap: The map name already exists : K"},
        {setupWith("<Map><Name>K</Name><Key><Note>36</Note></Key></Map>"),
         "bz::SetupDataParseXml::parseMap: Map, Unknown tag"},
        {setupWith("<Map><Name>K</Name><Key><Part><VelStart>0</VelStart><VelEnd>1</VelEnd></Part></"
                   "Key></Map>"),
         r + "parseMap: Map, Part Name"},
        {setupWith(
             "<Map><Name>K</Name><Key><Part><Name>P</Name><VelEnd>1</VelEnd></Part></Key></Map>"),
         r + "parseMap: Map, Vel Start"},
        {setupWith("<Map><Name>K</Name><Key><Part><Name>P</Name><VelStart>0</VelStart></Part></"
                   "Key></Map>"),
         r + "parseMap: Map, Vel End"},
        {setupWith("<Map><Name>K</Name><Key><Number>36</Number></Key><Key><Number>36</Number></"
                   "Key></Map>"),
         "MapData::bz::MapData::addKey: The key already exists : 36"},
        {setupWith("<Map><Name>K</Name><Key><Number>200</Number></Key></Map>"),
         "MapData::bz::MapData::addKey: The key number is out of range : 200"},
        {setupWith("<Map><Name>K</Name><Key><Number>-2147483648</Number></Key></Map>"),
         "MapData::bz::MapData::addKey: The key number is out of range : -2147483648"},
        {setupWith("<Map><Name>K</Name><Key><Number/></Key></Map>"),
         r + "parseMap: Map, Number has no text"},
        {setupWith(
             "<Map><Name>K</Name><Key><Number>5</Number>"
             "<Part><Name>Q</Name><VelStart>0</VelStart><VelEnd>1</VelEnd></Part></Key></Map>"),
         "MapData::bz::MapData::addKeyPart: The part name does not exist : Q"},
        {setupWith("<Map><Name>K</Name><Key><Number>5</Number>"
                   "<Part><Name>P</Name><VelStart/><VelEnd>1</VelEnd></Part></Key></Map>"),
         r + "parseMap: Map, Vel Start has no text"},
    };
    // Key numbers run from 0 to 199: 200 and -2147483648 pass the integer read and are refused by
    // addKey, and a map part must name a part already defined.
    SetupFiles files;
    for (const Row& row : rows) {
        // A fresh SetupData per row, so entries added before one row's error cannot turn up as
        // duplicates in the next.
        bz::SetupData setup;
        try {
            parseText(files, row.file, setup);
            // ADD_FAILURE lets the loop continue, so one row that parses cleanly does not hide the
            // rows after it.
            ADD_FAILURE() << "no error for " << row.file;
        } catch (const std::logic_error& error) {
            EXPECT_EQ(error.what(), row.message) << row.file;
        }
    }
}

// A missing file and a path that is a folder both end in the LoadFile message rather than some
// other error.
TEST(SetupParse, MissingOrUnreadableFileFailsToLoad) {
    SetupFiles files;
    for (const std::string& path : {files.folder() + "/absent.xml", files.folder()}) {
        bz::SetupData setup;
        try {
            bz::SetupDataParseXml(path, setup).parse();
            ADD_FAILURE() << "no error for " << path;
        } catch (const std::logic_error& error) {
            EXPECT_STREQ(error.what(), "bz::SetupDataParseXml::parse: LoadFile");
        }
    }
}

// Type is read as a signed 32-bit integer and then stored unsigned: -1 becomes 2^32 − 1 =
// 4294967295 and -2147483648 becomes 2147483648, while 2147483648 itself overflows the read. One
// leading sign is accepted; decimals, hex, trailing letters, a doubled or bare sign and embedded
// spaces all raise boost::bad_lexical_cast.
TEST(SetupParse, IntegersAreReadStrictly) {
    struct Row {
        const char* text;
        bool readable;
        std::uint32_t type;
    };
    const Row rows[] = {{"+3", true, 3},
                        {"-0", true, 0},
                        {"3", true, 3},
                        {"-1", true, 4294967295u},
                        {"2147483647", true, 2147483647u},
                        {"-2147483648", true, 2147483648u},
                        {"2147483648", false, 0},
                        {"99999999999999999999999", false, 0},
                        {"3.0", false, 0},
                        {"3a", false, 0},
                        {"0x3", false, 0},
                        {"--3", false, 0},
                        {"+", false, 0},
                        {"3 3", false, 0}};
    SetupFiles files;
    for (const Row& row : rows) {
        bz::SetupData setup;
        const std::string file =
            setupWith(std::string("<Instrument><Name>J</Name><Showname>J</Showname><Type>") +
                      row.text + "</Type><Part>P</Part></Instrument>");
        // A readable row must parse completely, so part P and everything else in the Instrument
        // has to resolve.
        if (row.readable) {
            parseText(files, file, setup);
            EXPECT_EQ(setup.getKitData()->getInstruments().at("J")->type, row.type) << row.text;
        } else {
            // EXPECT_THROW names the exact type, so a logic_error from a later check would fail
            // the row.
            EXPECT_THROW(parseText(files, file, setup), boost::bad_lexical_cast) << row.text;
        }
    }
}

} // namespace
