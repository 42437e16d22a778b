/*
 * Tests the in-place FFT on interleaved complex float buffers of power-of-two sizes 2 to 32768.
 * The forward transform (flag 0) leaves the spectrum in a scrambled order, and the inverse (flag
 * 1) takes that order back to natural order without dividing by n. Results are checked against a
 * reference DFT, through round trips and zero-padded convolution, and exactly for impulses and
 * sizes 2, 4 and 8; other sizes must leave the buffer untouched. Further tests demand bitwise
 * agreement of the SSE2, scalar, lower-half and overlap-add forms, twiddle tables that stay put
 * across repeated FFT_Init, and correct concurrent first calls.
 */
#include "dsp/fft.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <thread>
#include <vector>

#include "dsp/fft_tables.h"
#include "dsp/fft_transforms.h"
#include "tests/dsp/reference.h"

namespace {

using reference::Complex;

// Returns 2n floats, the interleaved real and imaginary parts of n complex samples, uniform in
// [-1, 1). Each test adds its own constant to n for the seed, so sizes and tests draw different
// signals that repeat from run to run.
std::vector<float> RandomSignal(int32_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> value(-1.0f, 1.0f);
  std::vector<float> buffer(2 * static_cast<size_t>(n));
  for (float& v : buffer) v = value(rng);
  return buffer;
}

// Pairs floats 2i and 2i+1 into sample i. Callers take this copy before the in-place transform
// overwrites the buffer.
std::vector<Complex> ToComplex(const std::vector<float>& buffer) {
  std::vector<Complex> x(buffer.size() / 2);
  for (size_t i = 0; i < x.size(); ++i) x[i] = Complex(buffer[2 * i], buffer[2 * i + 1]);
  return x;
}

Complex At(const std::vector<float>& buffer, int32_t i) { return Complex(buffer[2 * i], buffer[2 * i + 1]); }

// Every position for the smaller sizes; an even spread of 64 (with both ends) for the larger.
std::vector<int32_t> CheckedPositions(int32_t n) {
  std::vector<int32_t> positions;
  const int32_t step = n <= 1024 ? 1 : n / 64;
  // Adding (i / step) % step moves each pick further into its stride, so checks do not fall only
  // on multiples of step. For n = 4096 (step 64) the picks are 0, 65, 130, ..., 4095. For n ≤ 1024
  // the offset is 0, so n - 1 then appears twice.
  for (int32_t i = 0; i < n; i += step) positions.push_back(i + (i / step) % step);
  positions.push_back(n - 1);
  return positions;
}

double Rms(const std::vector<float>& buffer) {
  double sum = 0.0;
  // Squares real and imaginary floats alike in double, so this is an RMS per float, not per
  // complex magnitude.
  for (float v : buffer) sum += static_cast<double>(v) * v;
  return std::sqrt(sum / static_cast<double>(buffer.size()));
}

// Single-precision accuracy of a transform of size n: a few float epsilons per level, relative
// to the output's magnitude.
double Tolerance(int32_t n, double outputRms) { return 4e-7 * std::log2(n) * outputRms; }

class FftSize : public ::testing::TestWithParam<int32_t> {};

TEST_P(FftSize, ForwardEqualsTheDftInScrambledOrder) {
  const int32_t n = GetParam();
  // Output position i holds the DFT bin ScrambledIndex(i, n) rather than bin i. The tolerance
  // scales with the transformed buffer's RMS.
  std::vector<float> buffer = RandomSignal(n, 11u + n);
  const std::vector<Complex> x = ToComplex(buffer);
  FFT_Transform(buffer.data(), n, 0);
  const double tolerance = Tolerance(n, Rms(buffer));
  for (int32_t i : CheckedPositions(n)) {
    const Complex expected = reference::DftBin(x, reference::ScrambledIndex(i, n), +1);
    ASSERT_LT(std::abs(At(buffer, i) - expected), tolerance) << "position " << i;
  }
}

TEST_P(FftSize, InverseOfAScrambledSpectrumEqualsTheInverseDft) {
  const int32_t n = GetParam();
  std::vector<float> buffer = RandomSignal(n, 23u + n);
  std::vector<Complex> natural(n);
  // Unscrambling the input gives the natural-order spectrum for the reference. The inverse's
  // output is compared in natural order, so forward and inverse need no reordering step between
  // them.
  for (int32_t i = 0; i < n; ++i) natural[reference::ScrambledIndex(i, n)] = At(buffer, i);
  FFT_Transform(buffer.data(), n, 1);
  const double tolerance = Tolerance(n, Rms(buffer));
  for (int32_t j : CheckedPositions(n)) {
    ASSERT_LT(std::abs(At(buffer, j) - reference::DftBin(natural, j, -1)), tolerance) << "position " << j;
  }
}

TEST_P(FftSize, ForwardThenInverseGivesNTimesTheInput) {
  const int32_t n = GetParam();
  const std::vector<float> input = RandomSignal(n, 5u + n);
  std::vector<float> buffer = input;
  FFT_Transform(buffer.data(), n, 0);
  FFT_Transform(buffer.data(), n, 1);
  double worst = 0.0;
  // The inverse is unscaled, so the round trip returns n times the input. Dividing by n restores
  // it for an absolute 1e-6 check of every float.
  for (size_t i = 0; i < input.size(); ++i) worst = std::max(worst, std::fabs(static_cast<double>(buffer[i]) / n - input[i]));
  EXPECT_LT(worst, 1e-6);
}

TEST_P(FftSize, UnitImpulseAtZeroGivesAllOnes) {
  const int32_t n = GetParam();
  std::vector<float> buffer(2 * n, 0.0f);
  buffer[0] = 1.0f;
  // Every bin of an impulse at 0 is 1, so the scrambled order does not matter here. Equality is
  // exact: no rounding may show for this input.
  FFT_Transform(buffer.data(), n, 0);
  for (int32_t i = 0; i < n; ++i) {
    ASSERT_EQ(buffer[2 * i], 1.0f) << i;
    ASSERT_EQ(buffer[2 * i + 1], 0.0f) << i;
  }
}

TEST_P(FftSize, ZeroPaddedProductsGiveTheLinearConvolution) {
  const int32_t n = GetParam();
  std::vector<float> x = RandomSignal(n, 3u + n), h = RandomSignal(n, 7u + n);
  std::fill(x.begin() + n, x.end(), 0.0f);  // nonzero samples in the first n/2 positions only
  std::fill(h.begin() + n, h.end(), 0.0f);
  const std::vector<Complex> xc = ToComplex(x), hc = ToComplex(h);
  FFT_Transform(x.data(), n, 0);
  FFT_Transform(h.data(), n, 0);
  // Both spectra share the same scrambled order, so their position-wise product is the product bin
  // by bin. The inverse then returns it to natural order.
  for (int32_t i = 0; i < n; ++i) {
    const Complex p = At(x, i) * At(h, i);
    x[2 * i] = static_cast<float>(p.real());
    x[2 * i + 1] = static_cast<float>(p.imag());
  }
  FFT_Transform(x.data(), n, 1);
  // Each input has n/2 nonzero samples, so the linear convolution spans indices 0..n-2 and fits in
  // n without wrapping; the circular result therefore equals it. The tolerance grows with log2(n)
  // and the square root of the n/2 summed products: n = 1024 gives 1e-6 · 10 · √512 ≈ 2.3e-4.
  const double tolerance = 1e-6 * std::log2(n) * std::sqrt(n / 2.0);
  for (int32_t t : CheckedPositions(n)) {
    Complex expected = 0.0;
    // Terms with an index of n/2 or more are zero, so summing m up to t covers every nonzero
    // product.
    for (int32_t m = 0; m <= t; ++m) expected += xc[t - m] * hc[m];
    ASSERT_LT(std::abs(At(x, t) / static_cast<double>(n) - expected), tolerance) << t;
  }
}

#if defined(KAVROTEL_FFT_SSE2)
// Zeros of both signs with a few infinities and ordinary values among them.
std::vector<float> SignedZerosAndInfinities(int32_t n) {
  std::vector<float> buffer(2 * static_cast<size_t>(n));
  for (size_t i = 0; i < buffer.size(); ++i) buffer[i] = i % 3 == 0 ? -0.0f : 0.0f;
  buffer[buffer.size() / 3] = 0.5f;
  // For n = 2 the four floats get 0.5 at float 1 and no infinity. From n = 4 on, float 5 (sample
  // 2's imaginary part) is +infinity, so infinities, and any NaN they produce, must match between
  // the forms.
  if (n >= 4) buffer[5] = std::numeric_limits<float>::infinity();
  return buffer;
}

// The same bits, or both NaN (a NaN's sign and payload carry nothing).
bool SameFloat(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b)); }

TEST_P(FftSize, Sse2TransformEqualsTheScalarReference) {
  const int32_t n = GetParam();
  for (bool inverse : {false, true}) {
    // Each pair of copies starts from the same bits, and the comparison is bitwise, down to a
    // zero's sign.
    for (const std::vector<float>& input : {RandomSignal(n, 31u + n), SignedZerosAndInfinities(n)}) {
      std::vector<float> simd = input, scalar = input;
      fft::TransformSse2(simd.data(), n, inverse);
      fft::TransformScalar(scalar.data(), n, inverse);
      for (size_t i = 0; i < simd.size(); ++i) {
        ASSERT_TRUE(SameFloat(simd[i], scalar[i])) << "float " << i << ": " << simd[i] << " against " << scalar[i]
                                                   << (inverse ? " inverse" : " forward");
      }
    }
  }
}
#endif

// The upper half is not read (NaNs there change nothing) and, for input without -0, the result
// has the bits of the transform of the zero-padded buffer, in both forms.
TEST_P(FftSize, ForwardOfTheLowerHalfEqualsTheTransformOfTheZeroPaddedBuffer) {
  const int32_t n = GetParam();
  std::vector<float> padded = RandomSignal(n, 41u + n);
  std::fill(padded.begin() + n, padded.end(), 0.0f);
  // Sample 0's real part is set to +0 to show that a +0 in the lower half still gives the padded
  // transform's bits.
  padded[0] = 0.0f;  // a +0 is fine
  std::vector<float> lower = padded, lowerScalar = padded;
  // A NaN would spread through any read of the upper n floats. Bitwise agreement with the
  // zero-padded transform therefore shows that neither form reads that half.
  std::fill(lower.begin() + n, lower.end(), std::numeric_limits<float>::quiet_NaN());
  std::fill(lowerScalar.begin() + n, lowerScalar.end(), std::numeric_limits<float>::quiet_NaN());
  std::vector<float> expected = padded;
  FFT_Transform(expected.data(), n, 0);
  fft::ForwardOfLowerHalf(lower.data(), n);
  fft::ForwardOfLowerHalfScalar(lowerScalar.data(), n);
  EXPECT_EQ(std::memcmp(lower.data(), expected.data(), sizeof(float) * expected.size()), 0);
  EXPECT_EQ(std::memcmp(lowerScalar.data(), expected.data(), sizeof(float) * expected.size()), 0);
}

// The overlap-add taken from the inverse's last pass has the bits of the inverse transform
// followed by the additions (real parts to the output with the old tail, the second half's real
// parts as the new tail); other sizes are refused with the output and tail untouched.
TEST_P(FftSize, InverseOverlapAddEqualsTheInverseTransformAndTheAdditions) {
  const int32_t n = GetParam();
#if defined(KAVROTEL_FFT_SSE2)
  const bool handled = n >= 32 && n <= 512;
#else
  const bool handled = false;
#endif
  FFT_Init();
  const std::vector<float> spectrum = RandomSignal(n, 57u + n);
  // n/4 + 1 samples give n/2 + 2 floats, at least the n/2 the tail needs even at n = 2. For
  // example, n = 32 gives 18 floats, of which 16 are used.
  const std::vector<float> oldTail = RandomSignal(n / 4 + 1, 91u + n);  // n / 2 floats and more
  std::vector<float> result = spectrum;
  FFT_Transform(result.data(), n, 1);
  std::vector<float> expectedOut(n / 2), expectedTail(oldTail.begin(), oldTail.begin() + n / 2);
  for (int32_t k = 0; k < n / 2; ++k) {
    // Each k reads the old tail before overwriting it at the same index, so one array holds both
    // the old and the new tail.
    expectedOut[k] = result[2 * k] + expectedTail[k];
    expectedTail[k] = result[2 * (n / 2 + k)];
  }
  // out starts at 7.0 so that a refused call can be seen to leave it unwritten.
  std::vector<float> buffer = spectrum, tail(oldTail.begin(), oldTail.begin() + n / 2), out(n / 2, 7.0f);
  // HasInverseOverlapAdd must predict the same answer the call returns.
  ASSERT_EQ(fft::HasInverseOverlapAdd(n), handled);
  ASSERT_EQ(fft::InverseOverlapAdd(buffer.data(), n, tail.data(), out.data(), false), handled);
  if (!handled) {
    EXPECT_EQ(tail, std::vector<float>(oldTail.begin(), oldTail.begin() + n / 2));
    EXPECT_EQ(out, std::vector<float>(n / 2, 7.0f));
    return;
  }
  EXPECT_EQ(std::memcmp(out.data(), expectedOut.data(), sizeof(float) * out.size()), 0);
  EXPECT_EQ(std::memcmp(tail.data(), expectedTail.data(), sizeof(float) * tail.size()), 0);
}

// Powers of two from 2 to 32768. 65536 is among the sizes the refusal test expects to be left
// alone.
INSTANTIATE_TEST_SUITE_P(EverySize, FftSize,
                         ::testing::Values(2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192, 16384,
                                           32768));

TEST(Fft, SizeTwoIsSumAndDifferenceInBothDirections) {
  for (int32_t inverse : {0, 1}) {
    float buffer[4] = {1.5f, -2.0f, 0.25f, 3.0f};
    // buffer is declared inside the loop, so both directions start from (1.5, -2), (0.25, 3).
    // Either way the sum is (1.75, 1) and the difference (1.25, -5).
    FFT_Transform(buffer, 2, inverse);
    EXPECT_EQ(buffer[0], 1.75f);
    EXPECT_EQ(buffer[1], 1.0f);
    EXPECT_EQ(buffer[2], 1.25f);
    EXPECT_EQ(buffer[3], -5.0f);
  }
}

TEST(Fft, SizeFourImpulseAtOneGivesOneMinusOneIMinusI) {
  float buffer[8] = {0, 0, 1, 0, 0, 0, 0, 0};
  FFT_Transform(buffer, 4, 0);
  // In position order: 1, -1, i, -i.
  const float expected[8] = {1, 0, -1, 0, 0, 1, 0, -1};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(buffer[i], expected[i]) << i;
}

TEST(Fft, SizeEightOrderIsZeroFourTwoSixOneFiveSevenThree) {
  const int32_t order[8] = {0, 4, 2, 6, 1, 5, 7, 3};
  for (int32_t position = 0; position < 8; ++position) {
    // A tone at frequency order[position] peaks (value 8) at that position alone.
    const int32_t frequency = order[position];
    float buffer[16];
    for (int32_t j = 0; j < 8; ++j) {
      // Sample j of the tone is e^(-2πi·j·f/8). For example, position 6 expects the peak of
      // frequency 7.
      const double angle = -2.0 * 3.14159265358979323846 * j * frequency / 8;
      buffer[2 * j] = static_cast<float>(std::cos(angle));
      buffer[2 * j + 1] = static_cast<float>(std::sin(angle));
    }
    FFT_Transform(buffer, 8, 0);
    for (int32_t i = 0; i < 8; ++i) {
      EXPECT_NEAR(std::abs(At(std::vector<float>(buffer, buffer + 16), i)), i == position ? 8.0 : 0.0, 1e-5)
          << "frequency " << frequency << " position " << i;
    }
  }
}

TEST(Fft, UnsupportedSizesLeaveTheBufferUntouched) {
  for (int32_t n : {0, 1, 3, 48, 65536, -4}) {
    for (int32_t inverse : {0, 1}) {
      // 65536 complex samples are as many as the largest size tried needs, so a transform that ran
      // would stay in bounds, and the bitwise check would catch any write.
      const std::vector<float> original = RandomSignal(65536, 99u);
      std::vector<float> buffer = original;
      FFT_Transform(buffer.data(), n, inverse);
      EXPECT_EQ(std::memcmp(buffer.data(), original.data(), original.size() * sizeof(float)), 0) << n;
    }
  }
}

// Every engine calls FFT_Init when it is built, also while others transform: a later call
// leaves every table where it is, with the float cosine and sine of its angles.
TEST(Fft, TablesHoldTheFloatCosineAndSineThroughASecondInit) {
  FFT_Init();
  std::vector<const float*> tables;
  // Pointers from the first init are kept to check that the second init leaves each table at the
  // same address.
  for (int32_t n = 16; n <= 32768; n *= 2) tables.push_back(fft::Twiddles(n));
  FFT_Init();
  for (int32_t n = 16, i = 0; n <= 32768; n *= 2, ++i) {
    const float* table = fft::Twiddles(n);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table, tables[i]) << n;
    const int32_t count = fft::TwiddleCount(n);
    // Worked counts: n = 64 gives 15 pairs and n = 1024 gives 127.
    EXPECT_EQ(count, n == 16 ? 3 : n <= 512 ? n / 4 - 1 : n / 8 - 1);
    for (int32_t k = 1; k <= count; ++k) {
      const double angle = 2.0 * 3.14159265358979323846 / n * k;
      // Entry k (from 1; angle 0 has no entry) sits at floats 2k - 2 and 2k - 1. It must equal the
      // float rounding of the double cosine and sine of 2πk/n.
      ASSERT_EQ(table[2 * k - 2], static_cast<float>(std::cos(angle))) << n << " " << k;
      ASSERT_EQ(table[2 * k - 1], static_cast<float>(std::sin(angle))) << n << " " << k;
    }
  }
  EXPECT_EQ(fft::Twiddles(8), nullptr);
}

// Several threads make the first calls of a fresh process at once; each must transform with
// complete tables.
void TransformFromManyThreadsAtFirstUse() {
  const int32_t n = 4096;
  const std::vector<float> input = RandomSignal(n, 77u);
  // There are eight copies of the input, one per thread, so the threads share only the tables.
  std::vector<std::vector<float>> results(8, input);
  std::vector<std::thread> threads;
  for (auto& result : results) {
    threads.emplace_back([&result] {
      FFT_Init();
      FFT_Transform(result.data(), n, 0);
    });
  }
  for (auto& thread : threads) thread.join();
  std::vector<float> expected = input;
  // The results must have the scalar form's bits, whichever form FFT_Transform takes.
  fft::TransformScalar(expected.data(), n, false);
  for (const auto& result : results) {
    // In the death-test child, the outcome reaches EXPECT_EXIT only through the exit code.
    if (std::memcmp(result.data(), expected.data(), expected.size() * sizeof(float)) != 0) std::exit(1);
  }
  std::exit(0);
}

TEST(FftDeathTest, ConcurrentFirstCallsAllSeeCompleteTables) {
  // The threadsafe style re-executes the test binary for the child instead of forking. The child
  // therefore inherits no tables built by earlier tests, and the first FFT_Init calls really race.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(TransformFromManyThreadsAtFirstUse(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
