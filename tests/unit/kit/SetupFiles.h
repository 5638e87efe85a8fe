#pragma once
// Setup files written to a private temporary folder for the reader tests.
#include "kit/SetupData.h"
#include "kit/SetupDataParseXml.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace kittest {

class SetupFiles {
  public:
    SetupFiles() : temp_("kdr-kit-"), folder_(temp_.path()) {}

    std::string write(const std::string& content, const std::string& name = "SetupData.xml") const {
        std::string path = (folder_ / name).string();
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    std::string folder() const { return folder_.string(); }

  private:
    kdrtest::TempFolder temp_;
    std::filesystem::path folder_;
};

// Reads the text as a setup file into `setup`.
inline void parseText(const SetupFiles& files, const std::string& content, bz::SetupData& setup) {
    bz::SetupDataParseXml(files.write(content), setup).parse();
}

// A velocity group G (0-127), sample S, layer L, part P, instrument I (type
// 3) and kit K, for entries that refer to them.
inline const char* kPrelude = R"(
  <VelocityGroup><Name>G</Name><Velocity><start>0</start><end>127</end></Velocity></VelocityGroup>
  <Sample><Name>S</Name><Channel><Name>Close</Name><Filename>s/close</Filename></Channel></Sample>
  <Layer><Name>L</Name><Sample>S</Sample></Layer>
  <Part><Name>P</Name><Showname>Part P</Showname><VelocityGroup>G</VelocityGroup><Layer>L</Layer></Part>
  <Instrument><Name>I</Name><Showname>Inst</Showname><Type>3</Type><Part>P</Part></Instrument>
  <Kit><Name>K</Name><Instrument>I</Instrument></Kit>
)";

inline std::string setupWith(const std::string& entries) {
    return std::string("<?xml version=\"1.0\"?>\n<SetupData>") + kPrelude + entries +
           "</SetupData>\n";
}

} // namespace kittest
