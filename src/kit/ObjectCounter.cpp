/*
 * A plain unsynchronised int32 counter; increment and decrement apply unchecked, so the count may
 * pass zero.
 */
#include "kit/ObjectCounter.h"

namespace bz {

ObjectCounter::~ObjectCounter() = default;

void ObjectCounter::increment() {
    ++value_;
}

void ObjectCounter::decrement() {
    --value_;
}

std::int32_t ObjectCounter::count() const {
    return value_;
}

} // namespace bz
