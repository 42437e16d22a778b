/*
 * Public FFT entry points that check their pointers and size, then hand off to the SSE2 form where
 * the build defines KAVROTEL_FFT_SSE2, else to the scalar one. FFT_Init asks for the size-16
 * twiddles and, with SSE2, runs PrepareSse2.
 */
#include "dsp/fft.h"

#include "dsp/fft_tables.h"
#include "dsp/fft_transforms.h"

void FFT_Init() {
  fft::Twiddles(16);
#if defined(KAVROTEL_FFT_SSE2)
  fft::PrepareSse2();
#endif
}

void FFT_Transform(float* buffer, int32_t n, int32_t inverse) {
  // A null buffer or an unsupported size returns at once, leaving the buffer as it was.
  if (!buffer || !fft::IsSupportedSize(n)) return;
#if defined(KAVROTEL_FFT_SSE2)
  fft::TransformSse2(buffer, n, inverse != 0);
#else
  fft::TransformScalar(buffer, n, inverse != 0);
#endif
}

namespace fft {

void ForwardOfLowerHalf(float* buffer, int32_t n) {
  if (!buffer || !IsSupportedSize(n)) return;
#if defined(KAVROTEL_FFT_SSE2)
  ForwardOfLowerHalfSse2(buffer, n);
#else
  ForwardOfLowerHalfScalar(buffer, n);
#endif
}

bool ForwardOfRealLowerHalf(float* buffer, int32_t n) {
  if (!buffer) return false;
#if defined(KAVROTEL_FFT_SSE2)
  return ForwardOfRealLowerHalfSse2(buffer, n);
#else
  return ForwardOfRealLowerHalfScalar(buffer, n);
#endif
}

bool HasInverseOverlapAdd(int32_t n) {
#if defined(KAVROTEL_FFT_SSE2)
  // Only sizes 32 to 512 have the overlap-add. Without SSE2 no size does, so InverseOverlapAdd
  // then returns false.
  return n >= 32 && n <= 512 && IsSupportedSize(n);
#else
  (void)n;
  return false;
#endif
}

bool InverseOverlapAdd(float* buffer, int32_t n, float* tail, float* out, bool mirrored) {
  if (!buffer || !tail || !out || !HasInverseOverlapAdd(n)) return false;
#if defined(KAVROTEL_FFT_SSE2)
  return InverseOverlapAddSse2(buffer, n, tail, out, mirrored);
#else
  (void)mirrored;
  return false;
#endif
}

}  // namespace fft
