#pragma once
// A picture label above the variation or fill switch that the user drags out
// of the editor: it offers the MIDI file of the selected pattern of the
// current rhythm, from the installed data, to whatever takes the drop (the
// host's timeline, a file manager). It has no value and tells no listener.
#include "gui/FileDrag.h"
#include "gui/TextLabel.h"

#include <functional>
#include <string>

class BZDragLabel : public bz::gui::TextLabel {
  public:
    // `isFill`: 0 for the variation label, 1 for the fill label.
    BZDragLabel(const bz::gui::Rect& rect, const bz::gui::BitmapPtr& picture, int isFill);

    // Set by the editor from "Rhythm" and "Sub Rhythm" / "Sub Attack".
    // GUI thread.
    void setRhythm(int index) {
        rhythm = index;
        invalid();
    }
    void setPattern(int index) {
        pattern = index;
        invalid();
    }
    int getRhythm() const { return rhythm; }
    int getPattern() const { return pattern; }
    bool isDragging() const { return dragging; }

    // Where the data folder comes from (the editor's configuration).
    void setDataFolder(std::function<std::string()> folder) { dataFolder = std::move(folder); }

    // The file offered now: <data folder>/data/<file number><nn>.mid, where nn
    // is pattern + 1 for a variation, pattern + 25 for a fill, two digits.
    std::string patternPath() const;
    static std::string patternPath(const std::string& folder, const std::string& fileNumber,
                                   int pattern, bool isFill);

    // Whether the pattern file is there to be offered: a missing one is not,
    // and the label shows it dimmed. GUI thread.
    bool fileAvailable() const;

    // What the last drag gave (none until one ran).
    bz::gui::DragResult lastResult() const { return result; }

    void draw(bz::gui::DrawContext& context) override;
    bz::gui::MouseResult onMouseDown(bz::gui::Point where, bz::gui::Buttons buttons) override;
    bz::gui::MouseResult onMouseMoved(bz::gui::Point where, bz::gui::Buttons buttons) override;
    bz::gui::MouseResult onMouseUp(bz::gui::Point where, bz::gui::Buttons buttons) override;

  private:
    int rhythm = 0;
    int pattern = 0;
    int isFill;
    bool dragging = false;
    std::function<std::string()> dataFolder;
    bz::gui::DragResult result = bz::gui::DragResult::kNone;
};
