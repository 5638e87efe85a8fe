#pragma once
// A use counter: how many keys of the playing key map use a channel.
#include <cstdint>

namespace bz {

class ObjectCounter {
  public:
    ObjectCounter() = default;
    virtual ~ObjectCounter();

    virtual void increment();           // loader thread
    virtual void decrement();           // loader thread
    virtual std::int32_t count() const; // any thread

  private:
    std::int32_t value_ = 0;
};

} // namespace bz
