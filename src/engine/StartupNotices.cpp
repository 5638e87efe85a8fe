/*
 * Builds the texts of the "Error" notices raised while the engine starts, without keeping any
 * state. Most notices end with the advice from whatToDo. That advice and dataFolderOrigin both
 * test, on every call, whether the configuration file exists as a regular file. So a notice tells
 * the user either to correct its DataFolder line or to create that line, matching what is on disk
 * at that moment.
 */
#include "engine/StartupNotices.h"

#include "data/Config.h"
#include "platform/Paths.h"
#include "platform/RegularFile.h"

#include <filesystem>

namespace bz {

namespace {

const char kReinstall[] = "Re-install Brenzo Darvela Drum";

std::string quoted(const std::string& path) {
    return "\"" + path + "\"";
}

bool configFileExists() {
    // An empty problem text from regularFileProblem means the file is usable. Any problem counts
    // as no configuration file.
    return platform::regularFileProblem(configFilePath()).empty();
}

std::string whatToDo() {
    return configFileExists() ? std::string(kReinstall) + ", or correct DataFolder in " +
                                    quoted(configFilePath()) + "."
                              : std::string(kReinstall) + ", or name the data folder in " +
                                    quoted(configFilePath()) + " with a line DataFolder=<folder>.";
}

} // namespace

std::string dataFolderOrigin() {
    if (configFileExists())
        return "named by DataFolder in " + quoted(configFilePath());
    return "the folder of the plug-in file, as there is no " + quoted(configFilePath());
}

std::string dataFolderProblem(const std::string& folder) {
    if (folder.empty())
        return "The configuration file " + quoted(configFilePath()) +
               " names no data folder. Write DataFolder=<folder> on a line of its own, "
               "before any [section].";
    std::error_code error;
    const char* what = nullptr;
    // The error_code overloads return false instead of throwing, so an unreadable path is reported
    // as "does not exist".
    if (!std::filesystem::is_directory(folder, error))
        what = "does not exist";
    else if (!std::filesystem::is_directory(platform::joinPath(folder, "data"), error))
        what = "holds no \"data\" folder";
    // Both checks passed, so the empty string signals that the folder can be used.
    if (what == nullptr)
        return {};
    return "The data folder " + quoted(folder) + " (" + dataFolderOrigin() + ") " + what + ".\n" +
           whatToDo();
}

std::string configNotice(const std::exception& error) {
    return std::string(error.what()) + "\nCorrect the file, or remove it to use the folder of "
                                       "the plug-in file.";
}

std::string rhythmNotice(const std::vector<std::string>& problems) {
    std::string text = problems.size() == 1 ? "A rhythm file cannot be read; that rhythm plays "
                                              "nothing:\n"
                                            : std::to_string(problems.size()) +
                                                  " rhythm files cannot be read; those rhythms "
                                                  "play nothing:\n";
    // At most eight problem lines are listed. With 11 problems, the text shows eight lines
    // followed by "and 3 more."
    const std::size_t shown = problems.size() > 8 ? 8 : problems.size();
    for (std::size_t i = 0; i < shown; ++i)
        text += problems[i] + "\n";
    if (shown < problems.size())
        text += "and " + std::to_string(problems.size() - shown) + " more.\n";
    return text + whatToDo();
}

std::string noRhythmNotice(const std::string& dataFolder) {
    return "No rhythm file can be read in " + quoted(platform::joinPath(dataFolder, "data")) +
           " (" + dataFolderOrigin() + ").\n" + whatToDo();
}

std::string setupNotice(const std::string& setupPath, const std::string& reason) {
    std::string text = "The kit description " + quoted(setupPath) + " cannot be read";
    const std::string problem = platform::regularFileProblem(setupPath);
    // The file-level cause comes first, when there is one, and the parser's `reason` follows on
    // its own line.
    if (!problem.empty())
        text += ": " + problem;
    return text + ".\n" + reason + "\n" + whatToDo();
}

} // namespace bz
