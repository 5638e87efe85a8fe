#pragma once
// The texts the editor shows for the engine's and the loader's reports.
#include <cstdint>
#include <string>

// A figure in at most five characters where it fits: whole numbers as they
// are ("120"), others rounded to the decimals that fit ("117.7", "0.953");
// 119.999 gives "120.0". Any thread.
std::string fiveCharacterFigure(double value);

// "120 BPM": the tempo as a five-character figure, then " BPM". Any thread.
std::string tempoText(double beatsPerMinute);

// "117.7 MB": the size in mebibytes as a five-character figure, then " MB".
// Any thread.
std::string memoryText(std::int64_t bytes);

// "117/200 38 MB": a kit loading, its key slots done of all, and the sample
// memory so far in whole mebibytes. Any thread.
std::string loadingText(int keysDone, int keySlots, std::int64_t bytes);
