/*
 * Builds the whole setup document in memory and then writes it to `path` in one go, throwing if
 * the write fails. The sections come in a fixed order: the velocity group, then samples, layers,
 * parts, instruments, kits and key maps. Each later section refers by name to entries of earlier
 * ones: a layer names its sample, a part its layers and velocity group, an instrument its parts, a
 * kit its instruments. A map's name is its kit's name.
 */
#include "SetupXmlWriter.h"

#include "KitContent.h"
#include "kit/XmlText.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace bz::datagen {

void writeSetupXml(const std::string& path) {
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<SetupData>\n";

    xml << "  <VelocityGroup>" << xmlElement("Name", kVelocityGroup) << "\n";
    // Each velocity range starts one above the previous top and ends at its own top. For tops 40
    // and 80 this writes 1–40 and 41–80.
    int start = 1;
    for (int top : kLayerTops) {
        xml << "    <Velocity>" << xmlElement("start", std::to_string(start))
            << xmlElement("end", std::to_string(top)) << "</Velocity>\n";
        start = top + 1;
    }
    xml << "  </VelocityGroup>\n";

    // The kit contents are computed once and shared by every pass below, so the names written in
    // one section match the references in the next.
    std::vector<KitContent> contents;
    for (const KitDef& kit : kits())
        contents.push_back(kitContent(kit));

    for (const KitContent& kit : contents)
        for (const KitPart& part : kit.parts)
            for (const KitLayer& layer : part.layers)
                xml << "  <Sample>" << xmlElement("Name", layer.name) << "<Channel>"
                    << xmlElement("Name", kDirectChannel)
                    << xmlElement("Filename", layer.directFile) << "</Channel><Channel>"
                    << xmlElement("Name", "Reverb") << xmlElement("Filename", layer.roomFile)
                    << "</Channel></Sample>\n";
    // A layer takes its sample's name, so its Sample reference is simply `layer.name`.
    for (const KitContent& kit : contents)
        for (const KitPart& part : kit.parts)
            for (const KitLayer& layer : part.layers)
                xml << "  <Layer>" << xmlElement("Name", layer.name)
                    << xmlElement("Sample", layer.name) << "</Layer>\n";
    for (const KitContent& kit : contents)
        for (const KitPart& part : kit.parts) {
            xml << "  <Part>" << xmlElement("Name", part.name)
                << xmlElement("Showname", part.showName)
                << xmlElement("VelocityGroup", kVelocityGroup);
            for (const KitLayer& layer : part.layers)
                xml << xmlElement("Layer", layer.name);
            xml << "</Part>\n";
        }
    for (const KitContent& kit : contents)
        for (const KitInstrument& instrument : kit.instruments) {
            xml << "  <Instrument>" << xmlElement("Name", instrument.name)
                << xmlElement("Showname", instrument.showName)
                << xmlElement("Type", std::to_string(instrument.type));
            for (const std::string& part : instrument.parts)
                xml << xmlElement("Part", part);
            xml << "</Instrument>\n";
        }
    for (const KitContent& kit : contents) {
        xml << "  <Kit>" << xmlElement("Name", kit.name);
        for (const KitInstrument& instrument : kit.instruments)
            xml << xmlElement("Instrument", instrument.name);
        xml << "</Kit>\n";
    }
    for (const KitContent& kit : contents) {
        xml << "  <Map>" << xmlElement("Name", kit.name) << "\n";
        for (const KitPart& part : kit.parts) {
            xml << "    <Key>";
            for (int note : part.notes)
                xml << xmlElement("Number", std::to_string(note));
            // Every key gives its part the full velocity range 1–127; the split into layers comes
            // from the part's velocity group.
            xml << "<Part>" << xmlElement("Name", part.name) << xmlElement("VelStart", "1")
                << xmlElement("VelEnd", "127") << "</Part></Key>\n";
        }
        xml << "  </Map>\n";
    }
    xml << "</SetupData>\n";

    // Binary mode keeps the "\n" line ends as written on platforms that translate text streams.
    std::ofstream out(path, std::ios::binary);
    out << xml.str();
    // The state is checked only after writing, so a file that cannot be opened and a failed write
    // both end here.
    if (!out)
        throw std::runtime_error("Cannot write " + path);
}

} // namespace bz::datagen
