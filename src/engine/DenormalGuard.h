#pragma once
// Sets flush-to-zero and denormals-are-zero for the length of a scope, so
// that decaying voices and limiter gains never fall into slow denormal
// arithmetic; restores the caller's mode on exit. Audio thread.
#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#define KDR_HAVE_MXCSR 1
#endif

namespace bz::audio {

class DenormalGuard {
  public:
#ifdef KDR_HAVE_MXCSR
    DenormalGuard() : saved(_mm_getcsr()) {
        _mm_setcsr(saved | kFlushToZero | kDenormalsAreZero);
    }
    ~DenormalGuard() {
        _mm_setcsr(saved);
    }
#else
    DenormalGuard() = default;
#endif
    DenormalGuard(const DenormalGuard&) = delete;
    DenormalGuard& operator=(const DenormalGuard&) = delete;

  private:
#ifdef KDR_HAVE_MXCSR
    static constexpr unsigned kFlushToZero = 0x8000;
    static constexpr unsigned kDenormalsAreZero = 0x0040;
    unsigned saved;
#endif
};

} // namespace bz::audio
