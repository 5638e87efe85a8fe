/*
 * Reads the setup XML file and fills a SetupData's kit model and key maps from it. load opens the
 * file and checks its size and XML limits, then hands it to TinyXML. parse walks every section's
 * entries in document order and dispatches each by element name to one reader. Each reader adds a
 * named item and then binds the list that follows to it by name. Readers raise std::logic_error
 * naming the reader and the element. The members section_ and entry_ hold the walk's position.
 */
#include "kit/SetupDataParseXml.h"

#include "kit/XmlLimits.h"
#include "platform/RegularFile.h"

#include <boost/lexical_cast.hpp>

#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

namespace bz {

namespace {

const char kPrefix[] = "SetupDataParseXml::";

// A real setup file is a few megabytes with a nesting depth of five; these
// bounds leave ample room while keeping a hostile file from exhausting the
// stack or the memory of the host.
const XmlLimits kLimits = {32u << 20, 256, 1000000};

// Every reader error passes through here, so each message starts with the class prefix and then
// the reader's name.
[[noreturn]] void fail(const char* reader, const std::string& text) {
    throw std::logic_error(std::string(kPrefix) + reader + text);
}

// The first child element of that name, or the "missing element" error.
const TiXmlElement* required(const TiXmlElement* parent, const char* name, const char* reader,
                             const char* text) {
    // Only the first child of that name is checked; the list readers then step through the
    // siblings after it.
    const TiXmlElement* child = parent->FirstChildElement(name);
    if (!child)
        fail(reader, text);
    return child;
}

// The element's text; an element without text is refused rather than read.
std::string textOf(const TiXmlElement* element, const char* reader, const char* what) {
    const char* text = element->GetText();
    if (!text)
        fail(reader, std::string(": ") + what + " has no text");
    return text;
}

std::int32_t integerOf(const TiXmlElement* element, const char* reader, const char* what) {
    // Text that is not a 32-bit integer makes boost::lexical_cast raise boost::bad_lexical_cast
    // rather than a std::logic_error.
    return boost::lexical_cast<std::int32_t>(textOf(element, reader, what));
}

struct FileCloser {
    // Lets unique_ptr close the file on every way out of load, thrown ones included.
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Reads at most `limit` + 1 bytes, so that an oversized file shows as such.
bool readAll(std::FILE* file, std::size_t limit, std::string& out) {
    std::vector<char> chunk(1 << 16);
    // The loop runs until a short read or until the text has grown past `limit`. An oversized file
    // therefore stops it with more than `limit` bytes in `out`.
    while (out.size() <= limit) {
        std::size_t got = std::fread(chunk.data(), 1, chunk.size(), file);
        out.append(chunk.data(), got);
        // A short read means end of file or an error; ferror tells them apart, and only an error
        // gives false.
        if (got < chunk.size())
            return std::ferror(file) == 0;
    }
    return true;
}

// A sample's file name is a path below the samples folder: not absolute,
// no drive, and no ".." component.
bool staysInsideFolder(const std::string& fileName) {
    // Refuses an empty name, a leading slash or backslash, and a second character ':' as in "C:x".
    if (fileName.empty() || fileName.front() == '/' || fileName.front() == '\\' ||
        (fileName.size() >= 2 && fileName[1] == ':'))
        return false;
    std::size_t start = 0;
    // Splits on both separators and refuses any component equal to "..". For example
    // "kit/../x.wav" fails, while "a..b/x.wav" passes. A trailing separator leaves an empty last
    // component, which passes.
    while (start <= fileName.size()) {
        std::size_t end = fileName.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = fileName.size();
        if (fileName.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace

// Holds the shared pointers of the given SetupData, so the readers fill that object's kit data and
// map data.
SetupDataParseXml::SetupDataParseXml(const std::string& filePath, SetupData& setupData)
    : kitData_(setupData.getKitData()), mapData_(setupData.getMapData()), filePath_(filePath) {}

void SetupDataParseXml::load() {
    const char* loadError = "bz::SetupDataParseXml::parse: LoadFile";
    // Only a regular file: a FIFO in its place would block the host here.
    std::unique_ptr<std::FILE, FileCloser> file(platform::openRegularFile(filePath_));
    if (!file)
        throw std::logic_error(loadError);
    std::string text;
    // The text read here serves only the size and XML checks; after the rewind the parser reads
    // the file again from its start.
    if (!readAll(file.get(), kLimits.maxBytes, text) || !withinXmlLimits(text, kLimits))
        throw std::logic_error(loadError);
    std::rewind(file.get());
    // Clearing first drops whatever an earlier load left in the document.
    document_.Clear();
    if (!document_.LoadFile(file.get(), TIXML_ENCODING_UNKNOWN))
        throw std::logic_error(loadError);
}

void SetupDataParseXml::parse() {
    load();
    // Only the first top-level element must be SetupData; the loop then takes every following
    // sibling as a section, whatever its name.
    section_ = document_.FirstChildElement("SetupData");
    if (!section_)
        fail("bz::SetupDataParseXml::parse", ": SetupData");
    for (; section_; section_ = section_->NextSiblingElement())
        for (entry_ = section_->FirstChildElement(); entry_; entry_ = entry_->NextSiblingElement())
            parseEntry(entry_);
}

void SetupDataParseXml::parseEntry(const TiXmlElement* entry) {
    const std::string& name = entry->ValueStr();
    // Any element name other than these ends the parse with a logic_error.
    if (name == "VelocityGroup")
        parseVelocityGroup(entry);
    else if (name == "Sample")
        parseSample(entry);
    else if (name == "Layer")
        parseLayer(entry);
    else if (name == "Part")
        parsePart(entry);
    else if (name == "Instrument")
        parseInstrument(entry);
    else if (name == "Kit")
        parseKit(entry);
    else if (name == "Map")
        parseMap(entry);
    else
        throw std::logic_error("bz::SetupDataParseXml::parse: Unknown Enterence");
}

// A list starts at the first element of its name and runs to the end of the
// entry, whatever the names of the elements that follow.
void SetupDataParseXml::parseVelocityGroup(const TiXmlElement* entry) {
    const char* reader = "bz::SetupDataParseXml::parseVelocityGroup";
    std::string name = textOf(required(entry, "Name", reader, ": VelocityGroup, Name"), reader,
                              "VelocityGroup, Name");
    // The group is added first, so the ranges below can be bound to it by name.
    kitData_->addVelocityGroup(name);
    const TiXmlElement* velocity = required(entry, "Velocity", reader, ": VelocityGroup, Velocity");
    for (; velocity; velocity = velocity->NextSiblingElement()) {
        // End is read before start and bound as start, end; neither their order nor their values
        // are checked here.
        std::int32_t end =
            integerOf(required(velocity, "end", reader, ": VelocityGroup, Velocity, end"), reader,
                      "VelocityGroup, Velocity, end");
        std::int32_t start =
            integerOf(required(velocity, "start", reader, ": VelocityGroup, Velocity, start"),
                      reader, "VelocityGroup, Velocity, start");
        kitData_->addBindVelocity(name, start, end);
    }
}

void SetupDataParseXml::parseSample(const TiXmlElement* entry) {
    const char* reader = "bz::SetupDataParseXml::parseSample";
    std::string name =
        textOf(required(entry, "Name", reader, ": Sample, Name"), reader, "Sample, Name");
    kitData_->addSample(name);
    const TiXmlElement* channel = required(entry, "Channel", reader, ": Sample, Channel");
    for (; channel; channel = channel->NextSiblingElement()) {
        std::string channelName =
            textOf(required(channel, "Name", reader, ": Sample, Channel, Name"), reader,
                   "Sample, Channel, Name");
        std::string fileName =
            textOf(required(channel, "Filename", reader, ": Sample, Channel, Filename"), reader,
                   "Sample, Channel, Filename");
        // One file name that fails staysInsideFolder stops the whole parse, with that name in the
        // message.
        if (!staysInsideFolder(fileName))
            fail(reader, ": Sample, Channel, Filename outside the samples folder : " + fileName);
        kitData_->addBindChannel(name, channelName, fileName);
    }
}

void SetupDataParseXml::parseLayer(const TiXmlElement* entry) {
    const char* reader = "bz::SetupDataParseXml::parseLayer";
    std::string name =
        textOf(required(entry, "Name", reader, ": Layer, Name"), reader, "Layer, Name");
    kitData_->addLayer(name);
    const TiXmlElement* sample = required(entry, "Sample", reader, ": Layer, Sample");
    for (; sample; sample = sample->NextSiblingElement())
        kitData_->bindSample(name, textOf(sample, reader, "Layer, Sample"));
}

void SetupDataParseXml::parsePart(const TiXmlElement* entry) {
    const char* reader = "bz::SetupDataParseXml::parsePart";
    const TiXmlElement* nameElement = required(entry, "Name", reader, ": Part, Name");
    // All three elements and their texts are checked before addPart, so a part that lacks one adds
    // nothing.
    const TiXmlElement* showNameElement = required(entry, "Showname", reader, ": Part, ShowName");
    const TiXmlElement* groupElement =
        required(entry, "VelocityGroup", reader, ": Part, VelocityGroup");
    std::string name = textOf(nameElement, reader, "Part, Name");
    kitData_->addPart(name, textOf(showNameElement, reader, "Part, ShowName"),
                      textOf(groupElement, reader, "Part, VelocityGroup"));
    const TiXmlElement* layer = required(entry, "Layer", reader, ": Part, Layer");
    for (; layer; layer = layer->NextSiblingElement())
        kitData_->bindLayer(name, textOf(layer, reader, "Part, Layer"));
    // The hit lookup plays layer i for velocity range i.
    const Part& part = *kitData_->getParts().at(name);
    // A velocity group with three ranges and a part with two layers fail here; more layers than
    // ranges are accepted.
    if (part.layers.size() < part.velocityGroup->velocities.size())
        fail(reader, ": Part, fewer layers than velocity ranges : " + name);
}

void SetupDataParseXml::parseInstrument(const TiXmlElement* entry) {
    const char* reader = "bz::SetupDataParseXml::parseInstrument";
    const TiXmlElement* nameElement = required(entry, "Name", reader, ": Instrument, Name");
    const TiXmlElement* showNameElement =
        required(entry, "Showname", reader, ": Instrument, ShowName");
    const TiXmlElement* typeElement = required(entry, "Type", reader, ": Instrument, Type");
    std::string name = textOf(nameElement, reader, "Instrument, Name");
    std::string showName = textOf(showNameElement, reader, "Instrument, ShowName");
    // The type is read as a signed 32-bit integer and stored unsigned, so a negative text wraps to
    // a large value.
    std::int32_t type = integerOf(typeElement, reader, "Instrument, Type");
    kitData_->addInstrument(name, showName, static_cast<std::uint32_t>(type));
    const TiXmlElement* part = required(entry, "Part", reader, ": Instrument, Part");
    // As in the other lists, every sibling after the first Part is taken as a part name, whatever
    // its element name.
    for (; part; part = part->NextSiblingElement())
        kitData_->bindPart(name, textOf(part, reader, "Instrument, Part"));
}

void SetupDataParseXml::parseKit(const TiXmlElement* entry) {
    const char* reader = "bz::SetupDataParseXml::parseKit";
    std::string name = textOf(required(entry, "Name", reader, ": Kit, Name"), reader, "Kit, Name");
    kitData_->addKit(name);
    const TiXmlElement* instrument = required(entry, "Instrument", reader, ": Kit, Instrument");
    for (; instrument; instrument = instrument->NextSiblingElement())
        kitData_->bindInstrument(name, textOf(instrument, reader, "Kit, Instrument"));
}

// Every child of the map is a key group (its Name element has no children
// and adds nothing). A group's parts go to the numbers listed before them.
void SetupDataParseXml::parseMap(const TiXmlElement* entry) {
    const char* reader = "bz::SetupDataParseXml::parseMap";
    std::string name = textOf(required(entry, "Name", reader, ": Map, Name"), reader, "Map, Name");
    mapData_->addMap(name);
    std::vector<int> numbers;
    for (const TiXmlElement* group = entry->FirstChildElement(); group;
         group = group->NextSiblingElement()) {
        // Numbers are kept per group, so a Part binds only to the numbers before it in the same
        // group. Number 36, Number 38, Part X gives X to 36 and 38, and a Part first in its group
        // binds to none.
        numbers.clear();
        for (const TiXmlElement* item = group->FirstChildElement(); item;
             item = item->NextSiblingElement()) {
            if (item->ValueStr() == "Number") {
                int number = integerOf(item, reader, "Map, Number");
                // Each key is added as soon as its number is read, even when no Part follows it.
                mapData_->addKey(name, number);
                numbers.push_back(number);
            } else if (item->ValueStr() == "Part") {
                const TiXmlElement* partName = required(item, "Name", reader, ": Map, Part Name");
                const TiXmlElement* velStart =
                    required(item, "VelStart", reader, ": Map, Vel Start");
                const TiXmlElement* velEnd = required(item, "VelEnd", reader, ": Map, Vel End");
                // The part's texts are read once per number; with no numbers yet nothing is added
                // and those texts are never checked.
                for (int number : numbers) {
                    std::string part = textOf(partName, reader, "Map, Part Name");
                    std::int32_t end = integerOf(velEnd, reader, "Map, Vel End");
                    std::int32_t start = integerOf(velStart, reader, "Map, Vel Start");
                    mapData_->addKeyPart(name, number, part, static_cast<std::uint32_t>(start),
                                         static_cast<std::uint32_t>(end));
                }
            } else {
                throw std::logic_error("bz::SetupDataParseXml::parseMap: Map, Unknown tag");
            }
        }
    }
}

} // namespace bz
