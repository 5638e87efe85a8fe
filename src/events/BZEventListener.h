#pragma once
// Receiver of the engine's and the loader's reports (the open editor), and
// the report types. Header only: the engine, the loader and the editor all
// speak it without knowing each other.
namespace biz::brenzo::util {

// What a report tells; `index` and `value` as described per type.
enum EventType : int {
    // Int form (0, 0, 0): a fill has ended.
    kEventFillEnded = 0,
    // Double form: index 0 left, 1 right; value 1 - |peak in dB| / 40.
    kEventMeter = 1,
    // Int form, index 0: memory in use by samples in bytes.
    kEventMemory = 2,
    // Double form, index 0: tempo in use in beats per minute.
    kEventTempo = 3,
};

class BZEventListener {
  public:
    virtual ~BZEventListener() = default;

    // Called on the audio thread or the loader thread; must return quickly
    // and must not set or clear the listener it was called through.
    virtual void onEvent(int type, int index, double value) = 0;
    virtual void onEvent(int type, int index, int value) = 0;
};

} // namespace biz::brenzo::util
