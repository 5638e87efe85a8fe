#pragma once
// The label of the sample memory in use. While its text keeps changing (a kit
// is loading) it blinks between red and its normal colour at each tick of its
// timer; once the text settles it stays in the normal colour.
#include "gui/TextLabel.h"
#include "gui/Timer.h"

#include <boost/shared_ptr.hpp>

class CMemorySizeLabel : public bz::gui::TextLabel {
  public:
    static constexpr bz::gui::Color kNormalColor{0x66, 0xFF, 0xF6};
    static constexpr bz::gui::Color kBlinkColor{0xFF, 0x00, 0x00};

    CMemorySizeLabel(const bz::gui::Rect& rect, const std::string& text = std::string(),
                     const bz::gui::BitmapPtr& background = bz::gui::BitmapPtr());
    virtual ~CMemorySizeLabel(); // stops and releases the timer

    // Starts ticking every `periodMs` milliseconds. GUI thread.
    void startTimer(int periodMs = 500);
    // One tick: compares the text with the previous tick's. GUI thread.
    void onTimer();

  private:
    boost::shared_ptr<bz::gui::Timer> timer;
    std::string previousText;
    bool blink = true;
};
