#pragma once
// Receiver of the engine's and the loader's events (the open editor).
//
// Types: 1 meter (index 0 left, 1 right; value 1 - |peak in dB| / 40),
// 2 memory in use by samples in bytes (int form), 3 tempo in use in beats per
// minute; the int form with (0, 0, 0) tells that a fill has ended.
namespace biz::brenzo::util {

class BZEventListener {
  public:
    virtual ~BZEventListener() = default;

    // Called on the audio thread or the loader thread; must return quickly
    // and must not set or clear the listener it was called through.
    virtual void onEvent(int type, int index, double value) = 0;
    virtual void onEvent(int type, int index, int value) = 0;
};

} // namespace biz::brenzo::util
