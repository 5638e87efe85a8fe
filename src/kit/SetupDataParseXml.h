#pragma once
// Reads the kit description "SetupData.xml" into a SetupData through the
// model's add and bind operations. Every error stops reading with a
// std::logic_error (or boost::bad_lexical_cast for an unreadable integer);
// what was added until then stays in the model for the caller to discard.
#include "kit/Parser.h"
#include "kit/SetupData.h"

#include <boost/shared_ptr.hpp>

#include <tinyxml.h>

#include <cstdint>
#include <string>

namespace bz {

class SetupDataParseXml : public Parser {
  public:
    // Reads nothing yet. Construction thread.
    SetupDataParseXml(const std::string& filePath, SetupData& setupData);

    // Reads the whole file. Construction thread.
    void parse() override;

  private:
    void parseVelocityGroup(const TiXmlElement* entry);
    void parseSample(const TiXmlElement* entry);
    void parseLayer(const TiXmlElement* entry);
    void parsePart(const TiXmlElement* entry);
    void parseInstrument(const TiXmlElement* entry);
    void parseKit(const TiXmlElement* entry);
    void parseMap(const TiXmlElement* entry);

    void load();
    void parseEntry(const TiXmlElement* entry);

    boost::shared_ptr<KitData> kitData_;
    boost::shared_ptr<MapData> mapData_;
    std::string filePath_;
    TiXmlDocument document_;
    const TiXmlElement* section_ = nullptr;
    const TiXmlElement* entry_ = nullptr;
};

} // namespace bz
