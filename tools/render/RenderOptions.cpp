/*
 * Turns the kdr-render command line into a RenderOptions by using Boost.Program_options.
 * describe() builds the four option groups, and both parseOptions() and helpText() use it, so the
 * help always matches what is parsed. parseOptions() stores and notifies, turning Boost errors
 * into RenderError. It then copies each value into the struct, splits --fill lists and NAME=VALUE
 * settings, and checks ranges and combinations. The first failed check throws with a message
 * naming the option.
 */
#include "RenderOptions.h"

#include <boost/program_options.hpp>

#include <cmath>
#include <sstream>

namespace bz::render {

namespace po = boost::program_options;

namespace {

// The column width Boost uses when it wraps the help text.
constexpr unsigned kLineLength = 100;

// Each group is titled in the help. The second default_value argument is the text shown in the
// help, so that 44100.0f prints as "44100".
po::options_description describe() {
    po::options_description general("General", kLineLength);
    general.add_options()("help,h", "show this text")(
        "plugin,p", po::value<std::string>(),
        "plug-in file to load (default: BrenzoDarvelaDrum/BrenzoDarvelaDrum.so of the build "
        "that holds this program)")(
        "output,o", po::value<std::string>()->default_value("kdr-render.wav"), "WAV file to write")(
        "channels", po::value<int>()->default_value(2),
        "2: stereo mix-down of the eight output pairs; 16: every output, pair p in channels "
        "2p and 2p+1")("float", "write 32-bit float samples instead of 24-bit integers")(
        "rate", po::value<float>()->default_value(44100.0f, "44100"),
        "sample rate in Hz")("block", po::value<int>()->default_value(512), "block size in frames")(
        "double", "process in double precision (processDoubleReplacing)")(
        "load-timeout", po::value<double>()->default_value(120.0, "120"),
        "seconds to wait for the kit to load")("quiet,q", "no progress bar and no summary")(
        "list-params", "print the plug-in's parameters as a table and exit")(
        "list-rhythms", "print the rhythms with their usual tempo and exit")(
        "list-kits", "print the kit names and exit");

    po::options_description music("Music", kLineLength);
    music.add_options()("rhythm,r", po::value<std::string>(),
                        "rhythm by name (\"Maksum\") or index 0..35")(
        "no-rhythm", "leave \"Play\" off: only the MIDI file plays")(
        "variation,v", po::value<int>(),
        "variation pattern, the \"Sub Rhythm\" value 0..23 (also sets the fill pattern "
        "unless --fill-pattern is given)")("fill-pattern", po::value<int>(),
                                           "fill pattern, the \"Sub Attack\" value 0..23")(
        "fill,f", po::value<std::vector<std::string>>()->composing(),
        "play a fill in these bars (1 = the first bar), e.g. --fill 4 or --fill 4,8")(
        "kit,k", po::value<std::string>(),
        "kit by index 0..5 (the \"Instrument\" value) or by one of the twelve kit names; "
        "default: the rhythm's linked kit")("natural", "the kit's natural sound")(
        "processed", "the kit's processed sound (the plug-in's default)")(
        "tempo,t", po::value<int>(),
        "tempo 20..320 bpm on the plug-in's own clock (\"Internal Bpm\" on, \"Bpm\"); "
        "default: the middle of the rhythm's usual range, or the host's tempo with --host")(
        "humanize", po::value<int>(), "\"Humanize\" in percent, 0..100")(
        "bars,b", po::value<double>(), "length of the music in bars (default 4)")(
        "seconds,s", po::value<double>(), "length of the music in seconds")(
        "tail", po::value<double>()->default_value(1.0, "1"),
        "seconds rendered after the music stops, for the sound to ring out")(
        "param", po::value<std::vector<std::string>>()->composing(),
        "NAME=VALUE: set a parameter by its exact name to a value as it is displayed, "
        "e.g. --param \"Kick Out=3\" --param \"Limiter On/Off=Passive\"")(
        "param-normalised", po::value<std::vector<std::string>>()->composing(),
        "NAME=X: set a parameter by its exact name to the normalised value X in 0..1");

    po::options_description host("Host transport (the default is a stopped host)", kLineLength);
    host.add_options()("host", "the host's transport plays from the start and drives the rhythm")(
        "host-tempo", po::value<double>(),
        "tempo the host reports (default: as --tempo, else the rhythm's usual tempo)")(
        "host-position", po::value<double>()->default_value(0.0, "0"),
        "where the host's transport starts, in beats at the host's tempo")(
        "host-start", po::value<int>(), "the host starts playing at the start of this bar")(
        "host-stop", po::value<int>(), "the host stops at the start of this bar");

    po::options_description midi("MIDI input", kLineLength);
    midi.add_options()(
        "midi,m", po::value<std::string>(),
        "Standard MIDI File sent to the plug-in's MIDI input, with the rhythm unless "
        "--no-rhythm; its beats follow the tempo in use")(
        "midi-file-tempo", "place the MIDI file's events by its own tempo map instead");

    po::options_description all("Options", kLineLength);
    all.add(general).add(music).add(host).add(midi);
    return all;
}

// An absent option gives nullopt, so "not given" stays distinct from any value.
template <typename T>
std::optional<T> optionalValue(const po::variables_map& vm, const char* name) {
    if (vm.count(name) == 0)
        return std::nullopt;
    return vm[name].as<T>();
}

void require(bool condition, const std::string& message) {
    if (!condition)
        throw RenderError(message);
}

// Each text may list bars separated by commas: "4,8" plus "12" gives 4, 8, 12. Order and
// duplicates are kept.
std::vector<int> parseBars(const std::vector<std::string>& texts) {
    std::vector<int> bars;
    for (const std::string& text : texts) {
        std::stringstream list(text);
        std::string item;
        while (std::getline(list, item, ',')) {
            std::size_t used = 0;
            int bar = 0;
            try {
                // stoi throws on text with no number or on overflow; used = 0 then makes the check
                // below fail.
                bar = std::stoi(item, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            // Rejects trailing text ("4x" uses 1 of 2 characters), an empty item from "4,,8", and
            // bars below 1.
            require(used == item.size() && !item.empty() && bar >= 1,
                    "--fill takes bar numbers from 1 on, not '" + item + "'");
            bars.push_back(bar);
        }
    }
    return bars;
}

ParamSetting parseSetting(const std::string& text, bool normalised) {
    // Splits at the last '=', so a name may itself contain '=': "A=B=3" gives name "A=B" and value
    // "3". The value may be empty; the name may not.
    const std::size_t equals = text.rfind('=');
    const char* option = normalised ? "--param-normalised" : "--param";
    require(equals != std::string::npos && equals > 0,
            std::string(option) + " takes NAME=VALUE, not '" + text + "'");
    return {text.substr(0, equals), text.substr(equals + 1), normalised};
}

} // namespace

RenderOptions parseOptions(int argc, const char* const* argv) {
    po::variables_map vm;
    try {
        // Unknown options, missing values and values that do not convert raise po::error here.
        po::store(po::command_line_parser(argc, argv).options(describe()).run(), vm);
        po::notify(vm);
    } catch (const po::error& e) {
        throw RenderError(e.what());
    }

    RenderOptions o;
    o.help = vm.count("help") > 0;
    o.listParams = vm.count("list-params") > 0;
    o.listRhythms = vm.count("list-rhythms") > 0;
    o.listKits = vm.count("list-kits") > 0;
    if (vm.count("plugin"))
        o.pluginPath = vm["plugin"].as<std::string>();
    // Options with a default_value are always present in vm, so as<>() is used without a count()
    // check.
    o.outputPath = vm["output"].as<std::string>();
    o.channels = vm["channels"].as<int>();
    o.floatSamples = vm.count("float") > 0;
    o.sampleRate = vm["rate"].as<float>();
    o.blockSize = vm["block"].as<int>();
    o.doublePrecision = vm.count("double") > 0;
    o.loadTimeoutSeconds = vm["load-timeout"].as<double>();
    o.quiet = vm.count("quiet") > 0;

    if (vm.count("rhythm"))
        o.rhythm = vm["rhythm"].as<std::string>();
    o.noRhythm = vm.count("no-rhythm") > 0;
    o.variation = optionalValue<int>(vm, "variation");
    o.fillPattern = optionalValue<int>(vm, "fill-pattern");
    if (vm.count("fill"))
        o.fillBars = parseBars(vm["fill"].as<std::vector<std::string>>());
    if (vm.count("kit"))
        o.kit = vm["kit"].as<std::string>();
    // The later checks reject giving both flags; given neither, o.natural keeps its initial
    // RenderOptions value.
    if (vm.count("natural"))
        o.natural = true;
    if (vm.count("processed"))
        o.natural = false;
    o.tempo = optionalValue<int>(vm, "tempo");
    o.humanize = optionalValue<int>(vm, "humanize");
    o.bars = optionalValue<double>(vm, "bars");
    o.seconds = optionalValue<double>(vm, "seconds");
    o.tailSeconds = vm["tail"].as<double>();

    o.hostTempo = optionalValue<double>(vm, "host-tempo");
    o.hostPositionBeats = vm["host-position"].as<double>();
    o.hostStartBar = optionalValue<int>(vm, "host-start");
    o.hostStopBar = optionalValue<int>(vm, "host-stop");
    // --host-start implies --host; --host-stop alone does not.
    o.hostTransport = vm.count("host") > 0 || o.hostStartBar.has_value();

    if (vm.count("midi"))
        o.midiPath = vm["midi"].as<std::string>();
    o.midiFileTempo = vm.count("midi-file-tempo") > 0;

    // Every --param is stored before every --param-normalised, whatever their order on the command
    // line.
    if (vm.count("param"))
        for (const std::string& text : vm["param"].as<std::vector<std::string>>())
            o.params.push_back(parseSetting(text, false));
    if (vm.count("param-normalised"))
        for (const std::string& text : vm["param-normalised"].as<std::vector<std::string>>())
            o.params.push_back(parseSetting(text, true));

    // All checks come after all values are read, so an out-of-range value gives this message
    // rather than a later failure.
    require(o.channels == 2 || o.channels == 16, "--channels takes 2 or 16");
    require(std::isfinite(o.sampleRate) && o.sampleRate >= 8000.0f && o.sampleRate <= 384000.0f,
            "--rate takes 8000 to 384000 Hz");
    require(o.blockSize >= 1 && o.blockSize <= 65536, "--block takes 1 to 65536 frames");
    require(std::isfinite(o.loadTimeoutSeconds) && o.loadTimeoutSeconds >= 0.0,
            "--load-timeout takes a number of seconds");
    require(!(vm.count("natural") && vm.count("processed")),
            "--natural and --processed exclude each other");
    require(!o.variation || (*o.variation >= 0 && *o.variation <= 23), "--variation takes 0 to 23");
    require(!o.fillPattern || (*o.fillPattern >= 0 && *o.fillPattern <= 23),
            "--fill-pattern takes 0 to 23");
    require(!o.tempo || (*o.tempo >= 20 && *o.tempo <= 320), "--tempo takes 20 to 320 bpm");
    require(!o.humanize || (*o.humanize >= 0 && *o.humanize <= 100),
            "--humanize takes 0 to 100 percent");
    // --bars and --seconds cannot both be given; giving neither is allowed.
    require(!(o.bars && o.seconds), "give the length as --bars or as --seconds, not both");
    require(!o.bars || (std::isfinite(*o.bars) && *o.bars > 0.0 && *o.bars <= 10000.0),
            "--bars takes a number above 0 (at most 10000)");
    require(!o.seconds || (std::isfinite(*o.seconds) && *o.seconds > 0.0 && *o.seconds <= 36000.0),
            "--seconds takes a number above 0 (at most 36000)");
    require(std::isfinite(o.tailSeconds) && o.tailSeconds >= 0.0 && o.tailSeconds <= 60.0,
            "--tail takes 0 to 60 seconds");
    require(!o.hostTempo ||
                (std::isfinite(*o.hostTempo) && *o.hostTempo >= 1.0 && *o.hostTempo <= 999.0),
            "--host-tempo takes 1 to 999 bpm");
    require(std::isfinite(o.hostPositionBeats) && o.hostPositionBeats >= 0.0,
            "--host-position takes a number of beats from 0 on");
    require(!o.hostStartBar || *o.hostStartBar >= 1, "--host-start takes a bar from 1 on");
    require(!o.hostStopBar || *o.hostStopBar >= 1, "--host-stop takes a bar from 1 on");
    // These reject combinations where an option would have nothing to act on.
    require(!o.midiFileTempo || !o.midiPath.empty(), "--midi-file-tempo needs --midi");
    require(!o.noRhythm || o.fillBars.empty(), "--fill needs the rhythm (drop --no-rhythm)");
    require(!o.outputPath.empty(), "--output needs a file name");
    return o;
}

// Streaming describe() prints the options formatted by Boost between the fixed paragraphs.
std::string helpText() {
    std::ostringstream text;
    text << "usage: kdr-render [options]\n\n"
         << "Loads the Brenzo Darvela Drum plug-in file as a host does, waits until the kit has\n"
         << "loaded, plays a rhythm (and/or a MIDI file) and writes the sound to a WAV file.\n\n"
         << describe() << "\n"
         << "Bars are counted from the start of the music at the tempo in use. kdr-render\n"
         << "switches \"Play\" on when the music starts; \"Play\" and the momentary buttons\n"
         << "(\"Accent\", \"Fill\", \"... Play\") given with --param act at that moment too.\n\n"
         << "Example: kdr-render --rhythm Maksum --bars 8 --fill 4 -o demo.wav\n";
    return text.str();
}

} // namespace bz::render
