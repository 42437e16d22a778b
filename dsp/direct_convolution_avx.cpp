// The direct kernel's groups with AVX: four outputs a register instead of SSE2's one, each
// output's even and odd taps still summed apart and then joined, in the same order, so the bits
// are the SSE2 form's. Built with -mavx alone (no FMA: a fused product would round once where
// the SSE2 form rounds twice) and run only where the processor and the OS have AVX.
//
// GCC cannot align the stack to 32 bytes on Windows, so nothing here relies on it: memory is
// read and written unaligned, and the Windows builds assemble the compiler's own spills as
// unaligned moves (see CMakeLists.txt).
#include "dsp/direct_convolution.h"

#include <immintrin.h>

#include <cstdint>

namespace direct {

namespace {

// Four outputs' even-tap sums (one per lane) and odd-tap sums, against one tap pair: the even
// tap meets the window from x on, the odd one the window from x + 1 on.
inline void AddPair(__m256d& even, __m256d& odd, const double* x, __m256d evenTap, __m256d oddTap) {
  even = _mm256_add_pd(even, _mm256_mul_pd(_mm256_loadu_pd(x), evenTap));
  odd = _mm256_add_pd(odd, _mm256_mul_pd(_mm256_loadu_pd(x + 1), oddTap));
}

// Joins four outputs' sums, adds the last tap of an odd count (x is the window at that tap) and
// stores them as floats.
inline void StoreFour(__m256d even, __m256d odd, bool lastTap, const double* x, __m256d last, float* out) {
  __m256d joined = _mm256_add_pd(even, odd);
  if (lastTap) joined = _mm256_add_pd(joined, _mm256_mul_pd(_mm256_loadu_pd(x), last));
  _mm_storeu_ps(out, _mm256_cvtpd_ps(joined));
}

// Outputs 0 .. 4·kQuads - 1 of the window; independent sums keep the additions overlapping.
template <int kQuads>
inline void Outputs(const double* reversed, int32_t taps, const double* window, float* out) {
  const __m256d zero = _mm256_setzero_pd();
  __m256d e0 = zero, o0 = zero, e1 = zero, o1 = zero, e2 = zero, o2 = zero, e3 = zero, o3 = zero;
  int32_t i = 0;
  for (; i + 2 <= taps; i += 2) {
    const __m256d evenTap = _mm256_broadcast_sd(reversed + i);
    const __m256d oddTap = _mm256_broadcast_sd(reversed + i + 1);
    const double* x = window + i;
    AddPair(e0, o0, x, evenTap, oddTap);
    if constexpr (kQuads > 1) AddPair(e1, o1, x + 4, evenTap, oddTap);
    if constexpr (kQuads > 2) AddPair(e2, o2, x + 8, evenTap, oddTap);
    if constexpr (kQuads > 3) AddPair(e3, o3, x + 12, evenTap, oddTap);
  }
  const bool lastTap = i < taps;
  const __m256d last = lastTap ? _mm256_broadcast_sd(reversed + i) : zero;
  const double* x = window + i;
  StoreFour(e0, o0, lastTap, x, last, out);
  if constexpr (kQuads > 1) StoreFour(e1, o1, lastTap, x + 4, last, out + 4);
  if constexpr (kQuads > 2) StoreFour(e2, o2, lastTap, x + 8, last, out + 8);
  if constexpr (kQuads > 3) StoreFour(e3, o3, lastTap, x + 12, last, out + 12);
}

}  // namespace

void ConvolveGroupsAvx(const double* reversed, int32_t taps, const double* window, float* out, int32_t n) {
  int32_t j = 0;
#if defined(__x86_64__)
  // Sixteen outputs a step in eight of the sixteen registers.
  for (; j + 16 <= n; j += 16) Outputs<4>(reversed, taps, window + j, out + j);
  for (; j + 8 <= n; j += 8) Outputs<2>(reversed, taps, window + j, out + j);
#else
  // Eight outputs a step: i386 has eight registers.
  for (; j + 8 <= n; j += 8) Outputs<2>(reversed, taps, window + j, out + j);
#endif
  for (; j + 4 <= n; j += 4) Outputs<1>(reversed, taps, window + j, out + j);
}

}  // namespace direct
