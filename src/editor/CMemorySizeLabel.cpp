/*
 * Each timer tick compares the label's text with the previous tick's: a change flips the colour,
 * and unchanged text restores the normal one.
 */
#include "editor/CMemorySizeLabel.h"

using namespace bz::gui;

CMemorySizeLabel::CMemorySizeLabel(const Rect& rect, const std::string& text,
                                   const BitmapPtr& background)
    : TextLabel(rect, text, background), previousText(text) {
    setFontColor(kNormalColor);
}

CMemorySizeLabel::~CMemorySizeLabel() {
    if (timer)
        timer->stop();
    timer.reset();
}

void CMemorySizeLabel::startTimer(int periodMs) {
    if (timer)
        timer->stop();
    // The lambda captures this, so the destructor stops the timer before the label goes.
    timer.reset(new Timer(periodMs, [this] { onTimer(); }));
    timer->start();
}

void CMemorySizeLabel::onTimer() {
    const std::string& current = text();
    if (current != previousText) {
        previousText = current;
        blink = !blink;
        // blink starts true, so the first change turns the text red.
        setFontColor(blink ? kNormalColor : kBlinkColor);
    } else {
        setFontColor(kNormalColor);
        blink = true;
    }
}
