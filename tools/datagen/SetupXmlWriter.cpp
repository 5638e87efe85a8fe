#include "SetupXmlWriter.h"

#include "KitContent.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace bz::datagen {

namespace {

std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string element(const std::string& name, const std::string& text) {
    return "<" + name + ">" + escaped(text) + "</" + name + ">";
}

} // namespace

void writeSetupXml(const std::string& path) {
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<SetupData>\n";

    xml << "  <VelocityGroup>" << element("Name", kVelocityGroup) << "\n";
    int start = 1;
    for (int top : kLayerTops) {
        xml << "    <Velocity>" << element("start", std::to_string(start))
            << element("end", std::to_string(top)) << "</Velocity>\n";
        start = top + 1;
    }
    xml << "  </VelocityGroup>\n";

    std::vector<KitContent> contents;
    for (const KitDef& kit : kits())
        contents.push_back(kitContent(kit));

    for (const KitContent& kit : contents)
        for (const KitPart& part : kit.parts)
            for (const KitLayer& layer : part.layers)
                xml << "  <Sample>" << element("Name", layer.name) << "<Channel>"
                    << element("Name", kDirectChannel) << element("Filename", layer.directFile)
                    << "</Channel><Channel>" << element("Name", "Reverb")
                    << element("Filename", layer.roomFile) << "</Channel></Sample>\n";
    for (const KitContent& kit : contents)
        for (const KitPart& part : kit.parts)
            for (const KitLayer& layer : part.layers)
                xml << "  <Layer>" << element("Name", layer.name) << element("Sample", layer.name)
                    << "</Layer>\n";
    for (const KitContent& kit : contents)
        for (const KitPart& part : kit.parts) {
            xml << "  <Part>" << element("Name", part.name) << element("Showname", part.showName)
                << element("VelocityGroup", kVelocityGroup);
            for (const KitLayer& layer : part.layers)
                xml << element("Layer", layer.name);
            xml << "</Part>\n";
        }
    for (const KitContent& kit : contents)
        for (const KitInstrument& instrument : kit.instruments) {
            xml << "  <Instrument>" << element("Name", instrument.name)
                << element("Showname", instrument.showName)
                << element("Type", std::to_string(instrument.type));
            for (const std::string& part : instrument.parts)
                xml << element("Part", part);
            xml << "</Instrument>\n";
        }
    for (const KitContent& kit : contents) {
        xml << "  <Kit>" << element("Name", kit.name);
        for (const KitInstrument& instrument : kit.instruments)
            xml << element("Instrument", instrument.name);
        xml << "</Kit>\n";
    }
    for (const KitContent& kit : contents) {
        xml << "  <Map>" << element("Name", kit.name) << "\n";
        for (const KitPart& part : kit.parts) {
            xml << "    <Key>";
            for (int note : part.notes)
                xml << element("Number", std::to_string(note));
            xml << "<Part>" << element("Name", part.name) << element("VelStart", "1")
                << element("VelEnd", "127") << "</Part></Key>\n";
        }
        xml << "  </Map>\n";
    }
    xml << "</SetupData>\n";

    std::ofstream out(path, std::ios::binary);
    out << xml.str();
    if (!out)
        throw std::runtime_error("Cannot write " + path);
}

} // namespace bz::datagen
