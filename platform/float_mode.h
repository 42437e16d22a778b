// FloatModeGuard: for its scope, no arithmetic on subnormal numbers on this thread, whatever mode
// the host left: a result that would be subnormal is zero (flush-to-zero) and a subnormal operand
// reads as zero (denormals-are-zero). Decaying filter states then reach zero instead of crawling
// through the subnormal range at many times the cost of a normal operation. The caller's mode is
// restored on every exit, an exception's included.
//
// Both Windows builds compute in SSE registers (the i386 one with -mfpmath=sse), so the SSE
// control and status register (MXCSR) governs all of our arithmetic; on a processor without one
// the guard does nothing. Any thread; no allocation, no system call.
#pragma once

#if defined(__SSE__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 1)
#include <xmmintrin.h>
#define KAVROTEL_FLOAT_MODE_MXCSR 1
#else
#define KAVROTEL_FLOAT_MODE_MXCSR 0
#endif

namespace float_mode {

constexpr bool kHasRegister = KAVROTEL_FLOAT_MODE_MXCSR != 0;
constexpr unsigned kFlushToZero = 0x8000;       // MXCSR bit 15
constexpr unsigned kDenormalsAreZero = 0x0040;  // MXCSR bit 6

// The thread's whole MXCSR (control bits and sticky status flags), or 0 without one.
inline unsigned Read() {
#if KAVROTEL_FLOAT_MODE_MXCSR
  return _mm_getcsr();
#else
  return 0;
#endif
}

inline void Write([[maybe_unused]] unsigned mode) {
#if KAVROTEL_FLOAT_MODE_MXCSR
  _mm_setcsr(mode);
#endif
}

}  // namespace float_mode

class FloatModeGuard {
 public:
  FloatModeGuard() : saved_(float_mode::Read()) {
    if (float_mode::kHasRegister) float_mode::Write(saved_ | float_mode::kFlushToZero | float_mode::kDenormalsAreZero);
  }
  ~FloatModeGuard() {
    if (float_mode::kHasRegister) float_mode::Write(saved_);
  }
  FloatModeGuard(const FloatModeGuard&) = delete;
  FloatModeGuard& operator=(const FloatModeGuard&) = delete;

 private:
  unsigned saved_;
};
