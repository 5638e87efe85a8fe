// Counts heap allocations made on a thread while it has counting switched
// on: malloc and its relatives and every form of operator new are replaced
// for the whole program, the plug-in file loaded into it included.
#include "AllocationCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#if KDR_COUNT_ALLOCATIONS

extern "C" {
// These glibc entry points reach the real allocator, so the replacements below can forward to them
// without calling themselves.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* pointer);
}

namespace {

// The flag is per thread, so only a thread that switched counting on adds to the total. The total
// is shared by all threads, and relaxed increments suffice since only the sum is read.
thread_local bool counting = false;
std::atomic<long> allocations{0};

inline void count() {
    if (counting)
        allocations.fetch_add(1, std::memory_order_relaxed);
}

// Size 0 becomes 1 so that operator new still returns a distinct pointer, and a failure throws
// bad_alloc as operator new requires.
void* allocate(std::size_t size) {
    count();
    void* p = __libc_malloc(size == 0 ? 1 : size);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    count();
    void* p = __libc_memalign(static_cast<std::size_t>(alignment), size == 0 ? 1 : size);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

} // namespace

extern "C" {
// The C functions count and forward their arguments unchanged, size 0 included.
void* malloc(std::size_t size) {
    count();
    return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) {
    count();
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t size) {
    count();
    return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
    count();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    count();
    return __libc_memalign(alignment, size);
}
// On failure this returns ENOMEM and leaves *out untouched.
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    count();
    void* p = __libc_memalign(alignment, size);
    if (p == nullptr)
        return 12; // ENOMEM
    *out = p;
    return 0;
}
// Releases are not counted. Every form of free and delete goes to the same glibc free, since every
// allocation above comes from that allocator.
void free(void* p) {
    __libc_free(p);
}
}

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
// The nothrow forms count as well, but return null on failure instead of throwing.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    count();
    return __libc_malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    count();
    return __libc_malloc(size == 0 ? 1 : size);
}
void* operator new(std::size_t size, std::align_val_t a) {
    return allocateAligned(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return allocateAligned(size, a);
}
void operator delete(void* p) noexcept {
    __libc_free(p);
}
void operator delete[](void* p) noexcept {
    __libc_free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    __libc_free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    __libc_free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    __libc_free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    __libc_free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    __libc_free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    __libc_free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    __libc_free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    __libc_free(p);
}

namespace bz::test {

// Only the calling thread's flag changes; other threads keep counting or not counting as before.
void setCountingAllocations(bool on) {
    counting = on;
}
// Returns the sum from all counting threads since the last reset.
long countedAllocations() {
    return allocations.load();
}
void resetAllocationCount() {
    allocations.store(0);
}

} // namespace bz::test

#else

namespace bz::test {

// Without KDR_COUNT_ALLOCATIONS nothing is replaced. These functions keep the same interface, and
// the count always reads 0.
void setCountingAllocations(bool) {}
long countedAllocations() {
    return 0;
}
void resetAllocationCount() {}

} // namespace bz::test

#endif
