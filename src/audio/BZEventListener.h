#pragma once
// Events from the engine and the kit loader to the open editor.
//
// Types: 1 meter (index 0 left, 1 right; value 1 − |peak in dB| / 40);
// 2 memory in use by samples (bytes); 3 tempo in use (beats per minute);
// the int form with (0, 0, 0) tells that a fill has ended. The engine calls
// from the audio thread, the loader from its own thread: implementations
// must be quick and must not block or allocate.
namespace biz::brenzo::util {

class BZEventListener {
  public:
    virtual ~BZEventListener() = default;
    virtual void onEvent(int type, int index, double value) = 0;
    virtual void onEvent(int type, int index, int value) = 0;
};

} // namespace biz::brenzo::util
