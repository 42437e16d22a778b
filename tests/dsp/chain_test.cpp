/*
 * Tests how ConvolutionChain splits an impulse into a direct engine followed by FFT engines of
 * growing size, and that the chain's output equals a plain direct convolution. Blocks go in
 * through Add, SamplesReady tells how many output samples can be read, Get exposes one pointer per
 * channel, and Advance consumes what was read. Parameterised suites cover the split table,
 * accuracy over impulse lengths, channel layouts and block sizes, piecewise reading, and Clear.
 * Single tests pin down silence, pass-through, latency, priming, impulse swaps while running, and
 * channels that drop out and return.
 */
#include "dsp/convolution_chain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dsp/impulse_buffer.h"
#include "tests/dsp/reference.h"
#include "tests/dsp/signals.h"

namespace {

using signals::Fill;

// ---- How an impulse is split into engines ----

struct Segment {
  // The expected shape of one engine: where its taps start in the impulse, its FFT size (0 for the
  // direct engine), how many taps it holds, and in how many partitions.
  int32_t offset, fftSize, taps, partitions;
};

// The arguments of one SetImpulse call, the latency it must return, and the engines it must build,
// in order.
struct SplitCase {
  const char* name;
  int32_t length, maxPartition, minFftSize, maxLength, offset, blockSize;
  int32_t latency;
  std::vector<Segment> segments;
};

class ChainSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(ChainSplit, BuildsTheSegmentsOfTheScheme) {
  const SplitCase& c = GetParam();
  ImpulseBuffer impulse;
  Fill(impulse, {signals::Noise(c.length, 1u)});
  ConvolutionChain chain;
  // SetImpulse returns the latency. It is 0 in every case here except Block64 and Block100, where
  // a block size is given.
  EXPECT_EQ(chain.SetImpulse(impulse, c.maxPartition, c.minFftSize, c.maxLength, c.offset, c.blockSize), c.latency);
  ASSERT_EQ(chain.GetEngineCount(), static_cast<int32_t>(c.segments.size()));
  for (size_t i = 0; i < c.segments.size(); ++i) {
    const ConvolutionEngine* engine = chain.GetEngine(static_cast<int32_t>(i));
    const Segment& s = c.segments[i];
    EXPECT_EQ(engine->chainOffset, s.offset) << "engine " << i;
    EXPECT_EQ(engine->GetFftSize(), s.fftSize) << "engine " << i;
    EXPECT_EQ(engine->GetImpulseLength(), s.taps) << "engine " << i;
    EXPECT_EQ(engine->GetPartitionCount(), s.partitions) << "engine " << i;
    // A direct engine has no partitions, so its tap count is checked on channel 0 instead.
    if (s.fftSize == 0) {
      EXPECT_EQ(engine->GetTapCount(0), s.taps) << "engine " << i;
    }
  }
}

// Each FFT engine's partition is half its FFT size, and segments abut. In Taps60000: 64 + 192 =
// 256, 256 + 768 = 1024, and so on up to 16384 + 43616 = 60000, the last needing ceil(43616 /
// 16384) = 3 partitions. Taps640 keeps its remaining 576 taps in one engine of 9 partitions of 64.
// Taps641's 577 split into 3 partitions of 64, then 385 taps in 2 partitions of 256.
// MaxPartition512 caps the FFT at 1024, giving 6 partitions for 3072 taps. Block64 and Block100
// drop the direct engine.
INSTANTIATE_TEST_SUITE_P(
    Scheme, ChainSplit,
    ::testing::Values(
        SplitCase{"PlugIn512", 512, 0, 0, 0, 0, 0, 0, {{0, 0, 64, 0}, {64, 128, 448, 7}}},
        SplitCase{"Short100", 100, 0, 0, 0, 0, 0, 0, {{0, 0, 100, 0}}},
        SplitCase{"Direct128", 128, 0, 0, 0, 0, 0, 0, {{0, 0, 128, 0}}},
        SplitCase{"Taps129", 129, 0, 0, 0, 0, 0, 0, {{0, 0, 64, 0}, {64, 128, 65, 2}}},
        SplitCase{"Taps640", 640, 0, 0, 0, 0, 0, 0, {{0, 0, 64, 0}, {64, 128, 576, 9}}},
        SplitCase{"Taps641", 641, 0, 0, 0, 0, 0, 0, {{0, 0, 64, 0}, {64, 128, 192, 3}, {256, 512, 385, 2}}},
        SplitCase{"MaxPartition512",
                  4096,
                  512,
                  0,
                  0,
                  0,
                  0,
                  0,
                  {{0, 0, 64, 0}, {64, 128, 192, 3}, {256, 512, 768, 3}, {1024, 1024, 3072, 6}}},
        SplitCase{"Block64", 512, 0, 0, 0, 0, 64, 64, {{0, 128, 128, 2}, {128, 256, 384, 3}}},
        SplitCase{"Block100", 512, 0, 0, 0, 0, 100, 64, {{0, 128, 128, 2}, {128, 256, 384, 3}}},
        SplitCase{"MinFft512", 2000, 0, 512, 0, 0, 0, 0, {{0, 0, 256, 0}, {256, 512, 1744, 7}}},
        SplitCase{"MaxLength200", 512, 0, 0, 200, 0, 0, 0, {{0, 0, 64, 0}, {64, 128, 136, 3}}},
        SplitCase{"Offset100", 612, 0, 0, 0, 100, 0, 0, {{0, 0, 64, 0}, {64, 128, 448, 7}}},
        SplitCase{"Empty", 0, 0, 0, 0, 0, 0, 0, {{0, 0, 0, 0}}},
        SplitCase{"Taps60000",
                  60000,
                  0,
                  0,
                  0,
                  0,
                  0,
                  0,
                  {{0, 0, 64, 0},
                   {64, 128, 192, 3},
                   {256, 512, 768, 3},
                   {1024, 2048, 3072, 3},
                   {4096, 8192, 12288, 3},
                   {16384, 32768, 43616, 3}}}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

// ---- Output against a plain direct convolution ----

enum class Layout { Mono, StereoInput, EqualImpulseChannels, DifferentChannels, SharedInput };

// One accuracy run: the impulse length, how the channels are laid out, and the block size.
struct AccuracyCase {
  int32_t taps;
  Layout layout;
  int32_t blockSize;  // 0: changing every block
};

// Gives the readable layout part of each generated test name.
std::string LayoutName(Layout layout) {
  switch (layout) {
    case Layout::Mono: return "Mono";
    case Layout::StereoInput: return "StereoInput";
    case Layout::EqualImpulseChannels: return "EqualImpulseChannels";
    case Layout::DifferentChannels: return "DifferentChannels";
    case Layout::SharedInput: return "SharedInput";
  }
  return "";
}

class ChainAccuracy : public ::testing::TestWithParam<AccuracyCase> {};

// Long impulses at tiny blocks run over a shorter signal (still reaching the last engine);
// long impulses are checked at a spread of output positions.
int32_t SignalLength(const AccuracyCase& c) {
  if (c.taps > 4096 && c.blockSize > 0 && c.blockSize < 64) return 20000;
  // For example, 60000 taps at block 1 runs 20000 samples. 512 taps runs 512 + max(128, 3000) =
  // 3512. 60000 taps at larger or changing blocks runs 60000 + 15000 = 75000.
  return c.taps + std::max(c.taps / 4, 3000);
}

TEST_P(ChainAccuracy, OutputEqualsTheDirectConvolutionWithNoLatency) {
  const AccuracyCase& c = GetParam();
  // Every layout except Mono feeds two input channels.
  const bool stereo = c.layout != Layout::Mono;
  const bool twoImpulseChannels = c.layout == Layout::EqualImpulseChannels || c.layout == Layout::DifferentChannels ||
                                  c.layout == Layout::SharedInput;
  signals::Channels taps = {signals::DecayingImpulse(c.taps, 100u + c.taps)};
  // StereoInput keeps a single impulse channel, which both inputs then share.
  if (twoImpulseChannels) {
    taps.push_back(c.layout == Layout::EqualImpulseChannels ? taps[0] : signals::DecayingImpulse(c.taps, 200u + c.taps));
  }
  const int32_t length = SignalLength(c);
  signals::Channels input = {signals::Noise(length, 7u)};
  // SharedInput feeds the same noise to both channels, each against its own impulse.
  if (stereo) input.push_back(c.layout == Layout::SharedInput ? input[0] : signals::Noise(length, 8u));

  ImpulseBuffer impulse;
  Fill(impulse, taps);
  ConvolutionChain chain;
  // No block size is given, so the chain must answer with zero latency.
  ASSERT_EQ(chain.SetImpulse(impulse, 0, 0, 0, 0, 0), 0);
  const signals::Channels output = signals::Run(chain, input, c.blockSize > 0 ? signals::Fixed(c.blockSize) : signals::Changing());

  std::vector<int32_t> positions;
  // The full reference convolution costs taps x length. For large products, only every 37th sample
  // and the last are checked. 60000 x 75000 = 4.5e9 and 4096 x 7096 both exceed 2e7, while 512 x
  // 3512 is checked in full.
  if (static_cast<int64_t>(c.taps) * length > 20000000) {
    for (int32_t t = 0; t < length; t += 37) positions.push_back(t);
    positions.push_back(length - 1);
  }
  for (size_t ch = 0; ch < input.size(); ++ch) {
    // Input 1 uses impulse channel 1 when there are two impulse channels; otherwise it reuses
    // channel 0.
    const std::vector<float>& h = taps[std::min(ch, taps.size() - 1)];
    const std::vector<double> expected =
        positions.empty() ? reference::Convolve(input[ch], h) : reference::ConvolveAt(input[ch], h, positions);
    EXPECT_LT(signals::RelativeError(output[ch], expected, positions), 1e-6) << "channel " << ch;
  }
}

// Builds 7 impulse lengths x 5 layouts x 8 block sizes, or 280 cases; block 0 means sizes that
// change every block.
std::vector<AccuracyCase> AccuracyCases() {
  std::vector<AccuracyCase> cases;
  for (int32_t taps : {1, 64, 65, 128, 512, 4096, 60000}) {
    for (Layout layout : {Layout::Mono, Layout::StereoInput, Layout::EqualImpulseChannels, Layout::DifferentChannels,
                          Layout::SharedInput}) {
      for (int32_t block : {1, 2, 63, 64, 100, 1024, 4096, 0}) cases.push_back({taps, layout, block});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(ImpulsesLayoutsAndBlocks, ChainAccuracy, ::testing::ValuesIn(AccuracyCases()),
                         [](const ::testing::TestParamInfo<AccuracyCase>& info) {
                           const AccuracyCase& c = info.param;
                           // Names read like Taps512MonoBlock64 or Taps60000SharedInputChanging.
                           return "Taps" + std::to_string(c.taps) + LayoutName(c.layout) +
                                  (c.blockSize > 0 ? "Block" + std::to_string(c.blockSize) : std::string("Changing"));
                         });

// ---- Edge cases ----

TEST(ConvolutionChain, WithoutAnImpulseOutputsSilence) {
  // With no impulse set, the one added channel comes out as silence, and the pointer for a channel
  // never added is null.
  ConvolutionChain chain;
  const std::vector<float> block(100, 0.5f);
  const float* pointers[1] = {block.data()};
  chain.Add(pointers, 100, 1);
  ASSERT_EQ(chain.SamplesReady(100), 100);
  const float* out = chain.Get()[0];
  ASSERT_NE(out, nullptr);
  EXPECT_TRUE(std::all_of(out, out + 100, [](float v) { return v == 0.0f; }));
  EXPECT_EQ(chain.Get()[1], nullptr);
}

TEST(ConvolutionChain, AnImpulseWithNothingBehindTheOffsetPassesTheInputThrough) {
  ImpulseBuffer impulse;
  Fill(impulse, {signals::Noise(50, 3u)});
  ConvolutionChain chain;
  // An offset of 50 on 50 taps leaves nothing to convolve. The chain then passes the input through
  // exactly, with zero latency.
  EXPECT_EQ(chain.SetImpulse(impulse, 0, 0, 0, 50, 0), 0);
  const signals::Channels input = {signals::Noise(300, 4u)};
  const signals::Channels output = signals::Run(chain, input, signals::Fixed(64));
  EXPECT_EQ(output[0], input[0]);
}

TEST(ConvolutionChain, KnownBlockSizeDeliversWholePartitionsWithTheReportedLatency) {
  ImpulseBuffer impulse;
  const std::vector<float> taps = signals::DecayingImpulse(512, 9u);
  Fill(impulse, {taps});
  ConvolutionChain chain;
  // A block size of 64 makes SetImpulse report 64 samples of latency.
  ASSERT_EQ(chain.SetImpulse(impulse, 0, 0, 0, 0, 64), 64);
  const signals::Channels input = {signals::Noise(2048, 5u)};
  const signals::Channels output = signals::Run(chain, input, signals::Fixed(64));
  EXPECT_LT(signals::RelativeError(output[0], reference::Convolve(input[0], taps)), 1e-6);

  ConvolutionChain waiting;
  waiting.SetImpulse(impulse, 0, 0, 0, 0, 64);
  const float* pointers[1] = {input[0].data()};
  waiting.Add(pointers, 63, 1);
  // 63 samples are fewer than one whole partition of 64, so nothing is ready yet.
  EXPECT_EQ(waiting.SamplesReady(63), 0);
}

TEST(ConvolutionChain, ANewImpulseKeepsUnreadOutput) {
  ImpulseBuffer impulse;
  Fill(impulse, {{1.0f}});
  ConvolutionChain chain;
  chain.SetImpulse(impulse, 0, 0, 0, 0, 0);
  const float block[4] = {1, 2, 3, 4};
  const float* pointers[1] = {block};
  chain.Add(pointers, 4, 1);
  ASSERT_EQ(chain.SamplesReady(4), 4);
  // Reads one sample, leaving three unread when the impulse is replaced.
  chain.Advance(1);
  chain.SetImpulse(impulse, 0, 0, 0, 0, 0);
  // SamplesReady(0) asks for nothing new. The unread output survives SetImpulse: with the unit
  // impulse, the next sample is the input's 2.
  EXPECT_EQ(chain.SamplesReady(0), 0);
  EXPECT_EQ(chain.Get()[0][0], 2.0f);
}

// The first Add after SetImpulse, and after Clear, primes the engines: each one's output starts
// with as many zeros as its segment lies behind the start of the impulse, and a middle FFT
// engine (neither the first nor the last) is given FFT size / 8 samples of silence ahead of the
// block and drops as many output samples at the first mix, so that its block boundaries fall
// apart from its neighbours'. Later blocks get neither; the output stays the convolution.
TEST(ConvolutionChain, PrimingLeadsMiddleEnginesWithSilenceAndDropsItAgain) {
  const std::vector<float> taps = signals::DecayingImpulse(5000, 16u);
  ImpulseBuffer impulse;
  Fill(impulse, {taps});
  ConvolutionChain chain;
  chain.SetImpulse(impulse, 0, 0, 0, 0, 0);
  // For each engine: its offset, its FFT size, and its leading silence of FFT size / 8. The
  // silence is 0 for the direct engine and for the last one (FFT 2048).
  const struct {
    int32_t offset, fftSize, silence;
  } kEngines[] = {{0, 0, 0}, {64, 128, 16}, {256, 512, 64}, {1024, 2048, 0}};
  ASSERT_EQ(chain.GetEngineCount(), 4);
  const int32_t length = 12000, n = 10;
  const std::vector<float> input = signals::Noise(length, 17u);
  const std::vector<double> expected = reference::Convolve(input, taps);
  // The same checks run after SetImpulse and again after Clear, since both must prime the engines.
  for (const char* when : {"after SetImpulse", "after Clear"}) {
    const float* first[1] = {input.data()};
    chain.Add(first, n, 1);
    for (int32_t i = 0; i < 4; ++i) {
      const ConvolutionEngine* engine = chain.GetEngine(i);
      const bool fft = kEngines[i].fftSize > 0;
      ASSERT_EQ(engine->GetFftSize(), kEngines[i].fftSize);
      EXPECT_EQ(engine->pendingDiscard, kEngines[i].silence) << when << ", engine " << i;
      // After the first block of n = 10, an FFT engine queues its silence plus the block, while
      // the direct engine consumes the block at once.
      EXPECT_EQ(engine->GetQueuedSamples(0), fft ? kEngines[i].silence + n : 0) << when << ", engine " << i;
      // FFT engines hold as many unread zeros as their offset; the direct engine holds its n
      // samples.
      EXPECT_EQ(engine->GetUnreadSamples(0), fft ? kEngines[i].offset : n) << when << ", engine " << i;
    }
    ASSERT_EQ(chain.SamplesReady(n), n);
    std::vector<float> output(chain.Get()[0], chain.Get()[0] + n);
    chain.Advance(n);
    const float* second[1] = {input.data() + n};
    chain.Add(second, n, 1);
    for (int32_t i = 0; i < 4; ++i) {
      const ConvolutionEngine* engine = chain.GetEngine(i);
      const bool fft = kEngines[i].fftSize > 0;
      EXPECT_EQ(engine->pendingDiscard, 0) << when << ", engine " << i;
      EXPECT_EQ(engine->GetQueuedSamples(0), fft ? kEngines[i].silence + 2 * n : 0) << when << ", engine " << i;
      // Worked for engine 1: 64 zeros, minus 16 dropped at the first mix, minus 10 read, leaves
      // 38. Engine 2 leaves 256 - 64 - 10 = 182, and engine 3 leaves 1024 - 10 = 1014.
      EXPECT_EQ(engine->GetUnreadSamples(0), fft ? kEngines[i].offset - kEngines[i].silence - n : n)
          << when << ", engine " << i;
    }
    ASSERT_EQ(chain.SamplesReady(n), n);
    output.insert(output.end(), chain.Get()[0], chain.Get()[0] + n);
    chain.Advance(n);
    // The rest of the signal runs in blocks of 100 and is written after the first 2n samples.
    output.resize(length);
    const signals::Channels rest = signals::Run(chain, {std::vector<float>(input.begin() + 2 * n, input.end())},
                                                signals::Fixed(100));
    std::copy(rest[0].begin(), rest[0].end(), output.begin() + 2 * n);
    EXPECT_LT(signals::RelativeError(output, expected), 1e-6) << when;
    // Resets the chain so the second pass repeats the priming checks.
    chain.Clear();
  }
}

// A new impulse while blocks run: the new engines start from silence (the tails restart), and the
// output goes on in step with the input.
TEST(ConvolutionChain, ANewImpulseWhileRunningConvolvesWhatFollows) {
  const std::vector<float> before = signals::DecayingImpulse(512, 13u), after = signals::DecayingImpulse(641, 14u);
  ImpulseBuffer impulse;
  Fill(impulse, {before});
  ConvolutionChain chain;
  chain.SetImpulse(impulse, 0, 0, 0, 0, 0);
  const int32_t length = 4000, change = 1700;
  const std::vector<float> input = signals::Noise(length, 15u);
  std::vector<float> output(length);
  // The change at 1700 falls on a boundary of the 100-sample blocks, so the swap comes between
  // whole blocks.
  for (int32_t start = 0; start < length; start += 100) {
    if (start == change) {
      Fill(impulse, {after});
      ASSERT_EQ(chain.SetImpulse(impulse, 0, 0, 0, 0, 0), 0);
    }
    const float* pointers[1] = {input.data() + start};
    chain.Add(pointers, 100, 1);
    ASSERT_EQ(chain.SamplesReady(100), 100);
    std::copy(chain.Get()[0], chain.Get()[0] + 100, output.begin() + start);
    chain.Advance(100);
  }
  std::vector<float> followed = input;
  // The new impulse sees no input from before the change, since its engines start from silence.
  std::fill(followed.begin(), followed.begin() + change, 0.0f);
  std::vector<int32_t> untilChange, sinceChange;
  for (int32_t t = 0; t < length; ++t) (t < change ? untilChange : sinceChange).push_back(t);
  // Before the change, the output must be the old convolution. From the change on, it must be the
  // new impulse over the input zeroed up to that point.
  EXPECT_LT(signals::RelativeError(output, reference::Convolve(input, before), untilChange), 1e-6);
  EXPECT_LT(signals::RelativeError(output, reference::Convolve(followed, after), sinceChange), 1e-6);
}

// A second channel that drops out for a while and comes back starts from silence and in step
// with the first. A direct engine carries the first on undisturbed; FFT engines restart both
// streams on a new channel count, so there only the returning channel is checked.
class ChannelComesBack : public ::testing::TestWithParam<int32_t> {};

TEST_P(ChannelComesBack, StartsFromSilenceInStep) {
  const std::vector<float> taps = signals::DecayingImpulse(GetParam(), 10u);
  ImpulseBuffer impulse;
  Fill(impulse, {taps});
  ConvolutionChain chain;
  chain.SetImpulse(impulse, 0, 0, 0, 0, 0);
  const int32_t length = 1600, gone = 300, back = 1000;
  const signals::Channels input = {signals::Noise(length, 11u), signals::Noise(length, 12u)};
  signals::Channels output(2, std::vector<float>(length, 0.0f));
  for (int32_t start = 0; start < length; start += 50) {
    // The second channel is absent for blocks starting from 300 up to 1000; both bounds are
    // multiples of the 50-sample block.
    const int32_t channels = start >= gone && start < back ? 1 : 2;
    const float* pointers[2] = {input[0].data() + start, input[1].data() + start};
    chain.Add(pointers, 50, channels);
    ASSERT_EQ(chain.SamplesReady(50), 50);
    for (int32_t c = 0; c < channels; ++c) std::copy(chain.Get()[c], chain.Get()[c] + 50, output[c].begin() + start);
    chain.Advance(50);
  }
  std::vector<float> returning = input[1];
  // The reference for the returning channel is its input zeroed up to the return.
  std::fill(returning.begin(), returning.begin() + back, 0.0f);
  std::vector<int32_t> since;
  for (int32_t t = back; t < length; ++t) since.push_back(t);
  EXPECT_LT(signals::RelativeError(output[1], reference::Convolve(returning, taps), since), 1e-6);
  // Only a chain of one direct engine carries the first channel through undisturbed, so only then
  // is that channel checked.
  if (chain.GetEngineCount() == 1) {
    EXPECT_LT(signals::RelativeError(output[0], reference::Convolve(input[0], taps)), 1e-6);
  }
}

// 64 taps builds only the direct engine, while 512 and 5000 taps add FFT engines.
INSTANTIATE_TEST_SUITE_P(DirectOnlyAndWithFftEngines, ChannelComesBack, ::testing::Values(64, 512, 5000));

// Output read in pieces smaller than the blocks added: each SamplesReady(piece) answers the
// piece while the block lasts, and the samples are those of reading whole blocks, bit for bit
// (a one-channel stream, whose steady calls take the chain's shortest path; three engines, the
// middle one with samples to discard first).
class PiecewiseReading : public ::testing::TestWithParam<int32_t> {};

TEST_P(PiecewiseReading, GivesTheSamplesOfWholeBlocks) {
  // Pieces of 1, 7 and 64 are read against blocks of 100; with 64, each block is read as 64 then
  // 36.
  const int32_t piece = GetParam(), block = 100, length = 3000;
  ImpulseBuffer impulse;
  Fill(impulse, {signals::DecayingImpulse(2600, 16u)});
  ConvolutionChain whole, pieces;
  whole.SetImpulse(impulse, 0, 0, 0, 0, 0);
  pieces.SetImpulse(impulse, 0, 0, 0, 0, 0);
  const std::vector<float> input = signals::Noise(length, 17u);
  const std::vector<float> expected = signals::Run(whole, {input}, signals::Fixed(block))[0];
  std::vector<float> output;
  for (int32_t start = 0; start < length; start += block) {
    const float* pointers[1] = {input.data() + start};
    pieces.Add(pointers, block, 1);
    for (int32_t read = 0; read < block;) {
      const int32_t ready = pieces.SamplesReady(piece);
      // The ready count is capped both by the piece asked for and by what remains of the block.
      ASSERT_EQ(ready, std::min(piece, block - read)) << "at " << start + read;
      output.insert(output.end(), pieces.Get()[0], pieces.Get()[0] + ready);
      pieces.Advance(ready);
      read += ready;
    }
  }
  ASSERT_EQ(output.size(), expected.size());
  // memcmp requires bit-identical output, not just closeness.
  EXPECT_EQ(std::memcmp(output.data(), expected.data(), sizeof(float) * output.size()), 0);
}

INSTANTIATE_TEST_SUITE_P(PieceSizes, PiecewiseReading, ::testing::Values(1, 7, 64));

// Back to silence after blocks of signal: the chain then answers as one freshly built, bit for
// bit, also when both are first primed with a block of silence as the plug-in does.
struct ClearCase {
  int32_t taps, channels, blockSize;  // block size 0: changing every block
  // Whether both chains first get a block of silence before any signal, through Prime.
  bool primed;
};

class ChainClear : public ::testing::TestWithParam<ClearCase> {};

// Adds a block with no input buffers, which serves as silence, then reads all of its output away.
void Prime(ConvolutionChain& chain, int32_t samples, int32_t channels) {
  chain.Add(nullptr, samples, channels);
  chain.Advance(chain.SamplesReady(samples));
}

TEST_P(ChainClear, GivesTheOutputOfAFreshChain) {
  const ClearCase& c = GetParam();
  ImpulseBuffer impulse;
  Fill(impulse, {signals::DecayingImpulse(c.taps, 18u)});
  ConvolutionChain used, fresh;
  used.SetImpulse(impulse, 0, 0, 0, 0, 0);
  fresh.SetImpulse(impulse, 0, 0, 0, 0, 0);
  const signals::BlockSizes sizes = c.blockSize > 0 ? signals::Fixed(c.blockSize) : signals::Changing();
  // With changing sizes, the chains are primed with 4096 samples.
  const int32_t primeSize = c.blockSize > 0 ? c.blockSize : 4096;
  signals::Channels before(c.channels), after(c.channels);
  for (int32_t ch = 0; ch < c.channels; ++ch) {
    before[ch] = signals::Noise(9000, 19u + ch);
    after[ch] = signals::Noise(9000, 21u + ch);
  }
  // used sees signal and is then cleared; fresh only ever sees what follows the Clear.
  if (c.primed) Prime(used, primeSize, c.channels);
  signals::Run(used, before, sizes);
  used.Clear();
  // Both chains are primed again, so their histories match apart from the cleared signal.
  if (c.primed) {
    Prime(used, primeSize, c.channels);
    Prime(fresh, primeSize, c.channels);
  }
  // Both chains get identical input and block sizes, so any state left in used shows up as a bit
  // difference.
  const signals::Channels expected = signals::Run(fresh, after, sizes);
  const signals::Channels output = signals::Run(used, after, sizes);
  for (int32_t ch = 0; ch < c.channels; ++ch) {
    ASSERT_EQ(output[ch].size(), expected[ch].size());
    EXPECT_EQ(std::memcmp(output[ch].data(), expected[ch].data(), sizeof(float) * output[ch].size()), 0) << ch;
  }
}

// Covers short impulses (1 and 64 taps) and ones with several engines, tiny, odd, large and
// changing blocks, stereo, and primed and unprimed runs.
INSTANTIATE_TEST_SUITE_P(TapsChannelsAndBlocks, ChainClear,
                         ::testing::Values(ClearCase{1, 1, 64, true}, ClearCase{64, 1, 1, true}, ClearCase{512, 1, 1, true},
                                           ClearCase{512, 1, 100, true}, ClearCase{512, 1, 1024, true},
                                           ClearCase{512, 1, 0, false}, ClearCase{512, 2, 63, false},
                                           ClearCase{5000, 1, 64, true}, ClearCase{5000, 2, 0, true},
                                           ClearCase{2600, 1, 7, false}));

}  // namespace
