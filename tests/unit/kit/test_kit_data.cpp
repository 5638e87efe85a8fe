// The kit model: its add and bind checks and the lookups made on it.
#include "kit/SetupData.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using bz::ChannelList;
using bz::KitData;
using bz::MapData;
using bz::SetupData;

// Returns what() of a std::logic_error, or "(no error)" when the action succeeds so that a missing
// throw shows as a message mismatch. Other exception types escape and fail the test.
std::string errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::logic_error& error) {
        return error.what();
    }
    return "(no error)";
}

// File names of the channels in list order, duplicates kept.
std::vector<std::string> fileNames(const ChannelList& channels) {
    std::vector<std::string> names;
    for (const auto& channel : channels)
        names.push_back(channel->fileName);
    return names;
}

// A part whose velocity group has the given ranges and one layer per range;
// layer i holds two samples, "<part>-i-a" (file "<part>-i-a") and "-b".
void addPart(KitData& kit, const std::string& part,
             const std::vector<std::pair<int, int>>& ranges) {
    kit.addVelocityGroup(part + "-vel");
    for (const auto& range : ranges)
        kit.addBindVelocity(part + "-vel", range.first, range.second);
    // The part is added only after its group has ranges. Layers are then bound in range order, so
    // for Snare the ranges 0-40, 30-80 and 81-127 pair with Snare-0, Snare-1 and Snare-2.
    kit.addPart(part, part + " shown", part + "-vel");
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        std::string layer = part + "-" + std::to_string(i);
        kit.addLayer(layer);
        for (const char* suffix : {"-a", "-b"}) {
            kit.addSample(layer + suffix);
            // Each file name equals its sample name, so fileNames() shows which sample a lookup
            // picked.
            kit.addBindChannel(layer + suffix, "Close", layer + suffix);
            kit.bindSample(layer, layer + suffix);
        }
        kit.bindLayer(part, layer);
    }
}

// `kit` and `maps` are references into `setup` and are declared after it. Members are built in
// declaration order, so `setup` exists before they bind.
class KitModel : public ::testing::Test {
  protected:
    // Snare gets three layers, Rim one layer (Rim-0), and map M starts with no keys.
    KitModel() : kit(*setup.getKitData()), maps(*setup.getMapData()) {
        addPart(kit, "Snare", {{0, 40}, {30, 80}, {81, 127}});
        addPart(kit, "Rim", {{0, 127}});
        maps.addMap("M");
    }

    SetupData setup;
    KitData& kit;
    MapData& maps;
};

// Each message is "<Class>::<qualified function>: <text> : <name>". The rows also fix which check
// runs first: bindSample checks the layer before the sample, bindLayer the layer before the part,
// addPart the velocity group before the duplicate name, and addKeyPart the range and key before
// the part.
TEST_F(KitModel, FailedChecksRaiseTheComposedMessageOfTheFirstCheck) {
    // These are the existing names that the "already exists" rows collide with.
    kit.addInstrument("Drum", "Drum", 2);
    kit.addKit("Rock");
    maps.addKey("M", 36);
    struct Row {
        std::function<void()> action;
        std::string message;
    };
    const std::vector<Row> rows = {
        {[&] { kit.addVelocityGroup("Snare-vel"); },
         "KitData::bz::KitData::addVelocityGroup: The velocity group name already exists : "
         "Snare-vel"},
        {[&] { kit.addBindVelocity("none", 0, 1); },
         "KitData::bz::KitData::addBindVelocity: The velocity group name does not exist : none"},
        {[&] { kit.addSample("Snare-0-a"); },
         "KitData::bz::KitData::addSample: The sample name already exists : Snare-0-a"},
        {[&] { kit.addBindChannel("none", "Close", "f"); },
         "KitData::bz::KitData::addBindChannel: The sample name does not exist : none"},
        {[&] { kit.addLayer("Rim-0"); },
         "KitData::bz::KitData::addLayer: The layer name already exists : Rim-0"},
        {[&] { kit.bindSample("none", "nothing"); },
         "KitData::bz::KitData::bindSample: The layer name does not exist : none"},
        {[&] { kit.bindSample("Rim-0", "nothing"); },
         "KitData::bz::KitData::bindSample: The sample name does not exist : nothing"},
        {[&] { kit.addPart("Snare", "S", "none"); },
         "KitData::bz::KitData::addPart: The velocity group name does not exist : none"},
        {[&] { kit.addPart("Snare", "S", "Rim-vel"); },
         "KitData::bz::KitData::addPart: The part name already exists : Snare"},
        {[&] { kit.bindLayer("none", "nothing"); },
         "KitData::bz::KitData::bindLayer: The layer name does not exist : nothing"},
        {[&] { kit.bindLayer("none", "Rim-0"); },
         "KitData::bz::KitData::bindLayer: The part name does not exist : none"},
        {[&] { kit.addInstrument("Drum", "D", 1); },
         "KitData::bz::KitData::addInstrument: The instrument name already exists : Drum"},
        {[&] { kit.bindPart("none", "nothing"); },
         "KitData::bz::KitData::bindPart: The instrument name does not exist : none"},
        {[&] { kit.bindPart("Drum", "nothing"); },
         "KitData::bz::KitData::bindPart: The part name does not exist : nothing"},
        {[&] { kit.addKit("Rock"); },
         "KitData::bz::KitData::addKit: The kit name does already exist : Rock"},
        {[&] { kit.bindInstrument("none", "nothing"); },
         "KitData::bz::KitData::bindInstrument: The kit name does not exist : none"},
        {[&] { kit.bindInstrument("Rock", "nothing"); },
         "KitData::bz::KitData::bindInstrument: The instrument name does not exist : nothing"},
        {[&] { maps.addMap("M"); },
         "MapData::bz::MapData::addMap: The map name already exists : M"},
        {[&] { maps.addKey("none", 500); },
         "MapData::bz::MapData::addKey: The map name does not exist : none"},
        {[&] { maps.addKey("M", 36); },
         "MapData::bz::MapData::addKey: The key already exists : 36"},
        {[&] { maps.addKey("M", -1); },
         "MapData::bz::MapData::addKey: The key number is out of range : -1"},
        {[&] { maps.addKey("M", 200); },
         "MapData::bz::MapData::addKey: The key number is out of range : 200"},
        {[&] { maps.addKeyPart("none", 37, "nothing", 0, 0); },
         "MapData::bz::MapData::addKeyPart: The map name does not exist : none"},
        {[&] { maps.addKeyPart("M", 37, "nothing", 0, 0); },
         "MapData::bz::MapData::addKeyPart: The key does not exist : 37"},
        {[&] { maps.addKeyPart("M", -7, "Snare", 0, 0); },
         "MapData::bz::MapData::addKeyPart: The key number is out of range : -7"},
        {[&] { maps.addKeyPart("M", 36, "snare", 0, 0); },
         "MapData::bz::MapData::addKeyPart: The part name does not exist : snare"},
        {[&] {
             ChannelList c;
             setup.getChannels("none", 36, c);
         },
         "SetupData::bz::SetupData::getChannels: The map name does not exist : none"},
        {[&] {
             ChannelList c;
             int s, e;
             setup.getChannels("none", 36, 1, c, s, e);
         },
         "SetupData::bz::SetupData::getChannels: The map name does not exist : none"},
        {[&] {
             ChannelList c;
             int s, e;
             // With an existing map, the velocity lookup still range-checks the key: 200 fails.
             setup.getChannels("M", 200, 1, c, s, e);
         },
         "SetupData::bz::SetupData::getChannels: The key number is out of range : 200"},
        {[&] {
             std::vector<std::uint32_t> t;
             setup.getType("none", 36, t);
         },
         "SetupData::bz::SetupData::getType: The map name does not exist : none"},
        {[&] {
             std::vector<std::uint32_t> t;
             setup.getType("M", -1, t);
         },
         "SetupData::bz::SetupData::getType: The key number is out of range : -1"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(errorOf(row.action), row.message);

    // A failed operation leaves the model as it was.
    EXPECT_EQ(kit.getLayers().at("Rim-0")->samples.size(), 2u);
    EXPECT_TRUE(kit.getInstruments().at("Drum")->parts.empty());
    EXPECT_TRUE(kit.getKits().at("Rock")->instruments.empty());
    EXPECT_TRUE(maps.findMap("M")->keys[36]->mapParts.empty());
    EXPECT_EQ(kit.getParts().at("Snare")->showName, "Snare shown");
}

// Channels are keyed by file name. A second registration of "shared" reuses the first channel, so
// its name stays "Close", and Two, bound twice, lists it twice.
TEST_F(KitModel, OneChannelPerFileNameKeepsItsFirstName) {
    kit.addSample("One");
    kit.addSample("Two");
    kit.addBindChannel("One", "Close", "shared");
    kit.addBindChannel("Two", "Reverb", "shared");
    kit.addBindChannel("Two", "Reverb", "shared");
    // Registered before the sample is looked up.
    EXPECT_THROW(kit.addBindChannel("none", "Room", "orphan"), std::logic_error);

    const auto& shared = kit.getChannels().at("shared");
    EXPECT_EQ(shared->name, "Close");
    // Nothing has been loaded yet: the channel has no stream and no usage.
    EXPECT_FALSE(shared->stream);
    EXPECT_EQ(shared->usage.count(), 0);
    EXPECT_EQ(kit.getSamples().at("One")->channels, ChannelList{shared});
    EXPECT_EQ(kit.getSamples().at("Two")->channels, (ChannelList{shared, shared}));
    // Unlike the earlier checks, this failure leaves a trace: the channel is registered before the
    // missing sample is found.
    EXPECT_EQ(kit.getChannels().count("orphan"), 1u);
}

// Kit names are compared exactly. Iteration follows byte order: upper case before lower case, and
// a name starting with a byte above 0x7F comes last.
TEST_F(KitModel, NamesAreExactAndOrderedByteWise) {
    kit.addKit("rock");
    kit.addKit("Rock");
    kit.addKit("Rockabilly");
    kit.addKit("\xc3\xa9tude"); // sorts after every ASCII name
    EXPECT_TRUE(kit.hasKit("Rock"));
    EXPECT_FALSE(kit.hasKit("ROCK"));
    std::vector<std::string> order;
    for (const auto& entry : kit.getKits())
        order.push_back(entry.first);
    EXPECT_EQ(order, (std::vector<std::string>{"Rock", "Rockabilly", "rock", "\xc3\xa9tude"}));
}

// A hit returns one channel, the first sample (-a) of the layer that matches the velocity,
// together with that range's bounds.
TEST_F(KitModel, HitLookupScansTheVelocityGroupInOrder) {
    maps.addKey("M", 38);
    maps.addKeyPart("M", 38, "Snare", 0, 127);
    struct Row {
        int velocity;
        const char* file;
        int start, end;
    };
    // Ranges 0-40, 30-80, 81-127: overlaps go to the earlier range, and a
    // velocity outside every range plays layer 0 and reports -1, -1.
    const Row rows[] = {
        {0, "Snare-0-a", 0, 40},     {35, "Snare-0-a", 0, 40},  {40, "Snare-0-a", 0, 40},
        {41, "Snare-1-a", 30, 80},   {80, "Snare-1-a", 30, 80}, {81, "Snare-2-a", 81, 127},
        {127, "Snare-2-a", 81, 127}, {-1, "Snare-0-a", -1, -1}, {128, "Snare-0-a", -1, -1}};
    for (const Row& row : rows) {
        ChannelList channels;
        // The 7s are overwritten, which proves the -1, -1 of an unmatched velocity is written, not
        // left over.
        int start = 7, end = 7;
        setup.getChannels("M", 38, row.velocity, channels, start, end);
        EXPECT_EQ(fileNames(channels), std::vector<std::string>{row.file}) << row.velocity;
        EXPECT_EQ(start, row.start) << row.velocity;
        EXPECT_EQ(end, row.end) << row.velocity;
    }
}

// The lookup appends to a list that already holds Snare-0-a. Key 39 has no slot: the list stays
// unchanged, the bounds become -1, and the type list stays empty. Key 199 raises nothing and adds
// nothing.
TEST_F(KitModel, HitLookupAppendsAndLeavesTheListAloneForAnEmptySlot) {
    maps.addKey("M", 38);
    maps.addKeyPart("M", 38, "Rim", 0, 127);
    ChannelList channels{kit.getChannels().at("Snare-0-a")};
    int start = 0, end = 0;
    setup.getChannels("M", 38, 100, channels, start, end);
    EXPECT_EQ(fileNames(channels), (std::vector<std::string>{"Snare-0-a", "Rim-0-a"}));

    setup.getChannels("M", 39, 100, channels, start, end);
    EXPECT_EQ(channels.size(), 2u);
    EXPECT_EQ(start, -1);
    EXPECT_EQ(end, -1);
    std::vector<std::uint32_t> types;
    setup.getType("M", 39, types);
    EXPECT_TRUE(types.empty());
    setup.getChannels("M", 199, channels);
    EXPECT_EQ(channels.size(), 2u);
}

TEST_F(KitModel, HitsUseTheFirstMapPartWhileTypesCoverEveryPart) {
    // The instrument names are chosen so that byte order (a-rims, b-snares, c-other) differs from
    // the order they are added.
    kit.addInstrument("b-snares", "B", 2);
    kit.addInstrument("a-rims", "A", 7);
    kit.addInstrument("c-other", "C", 5);
    kit.bindPart("b-snares", "Snare");
    kit.bindPart("a-rims", "Rim");
    kit.bindPart("a-rims", "Snare");
    kit.bindPart("a-rims", "Snare");
    maps.addKey("M", 40);
    maps.addKeyPart("M", 40, "Rim", 0, 127);
    maps.addKeyPart("M", 40, "Snare", 0, 127);

    ChannelList channels;
    int start, end;
    setup.getChannels("M", 40, 100, channels, start, end);
    EXPECT_EQ(fileNames(channels), std::vector<std::string>{"Rim-0-a"});

    // Rim: a-rims. Snare: a-rims twice (listed twice), then b-snares.
    std::vector<std::uint32_t> types;
    setup.getType("M", 40, types);
    EXPECT_EQ(types, (std::vector<std::uint32_t>{7, 7, 7, 2}));
}

// Rim-0 gets Rim-0-a a second time, so it holds a, b, a. The loading list walks every map part,
// layer and sample with repeats kept: 3 Rim entries plus 6 Snare entries make 9.
TEST_F(KitModel, LoadingListCoversEveryMapPartLayerAndSampleWithRepeats) {
    kit.bindSample("Rim-0", "Rim-0-a");
    maps.addKey("M", 40);
    maps.addKeyPart("M", 40, "Rim", 0, 127);
    maps.addKeyPart("M", 40, "Snare", 0, 127);
    ChannelList channels;
    setup.getChannels("M", 40, channels);
    EXPECT_EQ(fileNames(channels),
              (std::vector<std::string>{"Rim-0-a", "Rim-0-b", "Rim-0-a", "Snare-0-a", "Snare-0-b",
                                        "Snare-1-a", "Snare-1-b", "Snare-2-a", "Snare-2-b"}));
}

// Short has two ranges but one layer, and Hollow has two bindings to a layer with no samples.
TEST_F(KitModel, HitLookupNeverReadsPastAList) {
    // A key without parts, a part with fewer layers than ranges and a layer
    // without samples all play nothing.
    kit.addVelocityGroup("two");
    kit.addBindVelocity("two", 0, 63);
    kit.addBindVelocity("two", 64, 127);
    kit.addPart("Short", "Short", "two");
    kit.bindLayer("Short", "Rim-0");
    kit.addLayer("empty");
    kit.addPart("Hollow", "Hollow", "two");
    kit.bindLayer("Hollow", "empty");
    kit.bindLayer("Hollow", "empty");
    maps.addKey("M", 10);
    maps.addKey("M", 11);
    maps.addKeyPart("M", 11, "Short", 0, 127);
    maps.addKey("M", 12);
    maps.addKeyPart("M", 12, "Hollow", 0, 127);

    ChannelList channels;
    int start, end;
    setup.getChannels("M", 10, 100, channels, start, end);
    EXPECT_EQ(start, -1);
    setup.getChannels("M", 11, 100, channels, start, end);
    // Velocity 100 falls in Short's second range, so its start, 64, is reported, but there is no
    // second layer and no channel is added.
    EXPECT_EQ(start, 64);
    setup.getChannels("M", 11, 10, channels, start, end);
    // The list was not cleared since key 10, so it holding only Rim-0-a shows the two earlier
    // lookups appended nothing.
    EXPECT_EQ(fileNames(channels), std::vector<std::string>{"Rim-0-a"});
    channels.clear();
    setup.getChannels("M", 12, 10, channels, start, end);
    EXPECT_TRUE(channels.empty());
}

// Each SetupData resolves map parts against its own KitData. velEnd keeps the full unsigned
// 4294967295, and an unknown map name gives a null result.
TEST(SetupData, MapsResolvePartsOfTheirOwnKitData) {
    SetupData first;
    SetupData second;
    first.getKitData()->addVelocityGroup("g");
    first.getKitData()->addPart("P", "P", "g");
    first.getMapData()->addMap("m");
    first.getMapData()->addKey("m", 0);
    first.getMapData()->addKeyPart("m", 0, "P", 3, 4294967295u);
    const auto& mapPart = first.getMapData()->findMap("m")->keys[0]->mapParts.at(0);
    EXPECT_EQ(mapPart->part, first.getKitData()->getParts().at("P"));
    EXPECT_EQ(mapPart->velEnd, 4294967295u);

    second.getMapData()->addMap("m");
    second.getMapData()->addKey("m", 0);
    EXPECT_THROW(second.getMapData()->addKeyPart("m", 0, "P", 0, 0), std::logic_error);
    EXPECT_FALSE(second.getMapData()->findMap("x"));
    for (const auto& slot : second.getMapData()->findMap("m")->keys)
        EXPECT_EQ(slot != nullptr, &slot == &second.getMapData()->findMap("m")->keys[0]);
}

} // namespace
