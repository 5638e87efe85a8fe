#pragma once
// Heap allocations counted per thread (see AllocationCounter.cpp). The
// sanitizers bring their own allocator: there, nothing is counted.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KDR_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) ||                         \
    __has_feature(memory_sanitizer)
#define KDR_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef KDR_COUNT_ALLOCATIONS
#define KDR_COUNT_ALLOCATIONS 1
#endif

namespace bz::test {

// Counts the calling thread's allocations while on.
void setCountingAllocations(bool on);
long countedAllocations();
void resetAllocationCount();

} // namespace bz::test
