#pragma once
// The texts the editor shows for the engine's and the loader's reports.
#include <cstdint>
#include <string>

// "120 BPM": the first five characters of the tempo written with 17
// significant digits, then " BPM". Any thread.
std::string tempoText(double beatsPerMinute);

// "117.7 MB": the first five characters of the size in mebibytes written with
// 17 significant digits, then " MB". Any thread.
std::string memoryText(std::int64_t bytes);
