#include "SmfBuilder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

// Every allocation of this test program passes here, so a test can see the
// largest block that an operation asked for.
namespace {
std::atomic<std::size_t> largestRequest{0};
}

void* operator new(std::size_t size) {
    std::size_t seen = largestRequest.load();
    while (size > seen && !largestRequest.compare_exchange_weak(seen, size)) {
    }
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

TEST(MidiReader, LengthsBeyondTheFileFailBeforeAllocatingThem) {
    const smf::Bytes head = smf::cat({smf::header(1, 1, 480), {'M', 'T', 'r', 'k', 0, 0, 0, 0}});
    const smf::Bytes meta = {0x00, 0xFF, 0x01, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 'b'};
    const smf::Bytes sysex = {0x00, 0xF0, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2}; // 4 GB - 1
    for (const smf::Bytes& events : {meta, sysex}) {
        largestRequest = 0;
        EXPECT_EQ(smf::errorOf(smf::cat({head, events})), 2116);
        EXPECT_LT(largestRequest.load(), std::size_t(1) << 20);
    }
}
