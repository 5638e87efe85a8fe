#pragma once
// The plug-in's parameters as a host sees them: found by their exact names,
// set to a normalised value or to a value as the plug-in displays it. Only
// the normalised value crosses the interface, so a displayed value is found
// by probing: the plug-in's own display texts decide.
#include <string>
#include <vector>

namespace bz::host {
class PluginHost;
}

namespace bz::render {

class ParameterTable {
  public:
    // Reads every parameter's name. User-interface thread, as all below.
    explicit ParameterTable(bz::host::PluginHost& host);

    int count() const { return static_cast<int>(names_.size()); }
    const std::string& name(int index) const { return names_.at(static_cast<size_t>(index)); }
    // The index of the parameter named exactly `name`; raises RenderError.
    int indexOf(const std::string& name) const;

    // Raises RenderError for a value outside 0..1.
    void setNormalised(int index, const std::string& value);
    void setNormalised(int index, float value);
    // Sets the parameter so that it displays `value`: a number within the
    // parameter's range (to the display's precision) or one of its choices.
    // Raises RenderError when no setting displays it.
    void setTyped(int index, const std::string& value);

    // One line per parameter: index, name, display, label, normalised value.
    std::string markdownTable();

  private:
    std::string displayAt(int index, float value);
    float findNumber(int index, double target);
    float findChoice(int index, const std::string& text);

    bz::host::PluginHost& host_;
    std::vector<std::string> names_;
};

} // namespace bz::render
