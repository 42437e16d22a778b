#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "dsp/convolution_chain.h"
#include "dsp/convolution_engine.h"
#include "dsp/impulse_buffer.h"
#include "tests/dsp/counting_heap.h"
#include "tests/dsp/reference.h"
#include "tests/dsp/signals.h"
#include "tests/support/counting_new.h"

namespace {

struct ReserveCase {
  const char* name;
  int32_t taps, impulseChannels, inputChannels;
  int32_t reserved;             // the block size the chain is reserved for
  std::vector<int32_t> blocks;  // the lengths of the blocks, repeated
};

// Runs the input through in blocks of the given lengths, reading every block's output whole,
// into output (sized beforehand). Returns the allocations the blocks made; counts blocks
// answered short.
int64_t RunCounted(ConvolutionChain& chain, const signals::Channels& input, const std::vector<int32_t>& blocks,
                   signals::Channels& output, int32_t& shortBlocks) {
  const int32_t channels = static_cast<int32_t>(input.size());
  const int32_t length = static_cast<int32_t>(input[0].size());
  const int64_t before = counting_heap::Allocations();
  for (int32_t start = 0, b = 0; start < length; ++b) {
    const int32_t n = std::min(blocks[b % blocks.size()], length - start);
    const float* pointers[2] = {input[0].data() + start, input[channels - 1].data() + start};
    chain.Add(pointers, n, channels);
    const int32_t ready = chain.SamplesReady(n);
    if (ready != n) ++shortBlocks;
    float* const* out = chain.Get();
    for (int32_t c = 0; c < channels && ready > 0; ++c) std::copy(out[c], out[c] + ready, output[c].begin() + start);
    chain.Advance(ready);
    start += n;
  }
  return counting_heap::Allocations() - before;
}

class ReservedChain : public ::testing::TestWithParam<ReserveCase> {};

// Counted from the first block after SetImpulse, and again after Clear: a chain reserved for a
// block size allocates nothing in blocks of any length up to it, its priming and the first
// blocks of its largest engines included; and it sounds as a chain that was not reserved, bit
// for bit.
TEST_P(ReservedChain, AllocatesNothingFromTheFirstBlockAndSoundsAsUnreserved) {
  const ReserveCase& c = GetParam();
  signals::Channels taps;
  for (int32_t ch = 0; ch < c.impulseChannels; ++ch) taps.push_back(signals::DecayingImpulse(c.taps, 40u + ch));
  ImpulseBuffer impulse;
  signals::Fill(impulse, taps);
  // Long enough for the last engine to run several blocks of its own.
  const int32_t length = 2 * c.taps + 3 * c.reserved + 20000;
  signals::Channels input;
  for (int32_t ch = 0; ch < c.inputChannels; ++ch) input.push_back(signals::Noise(length, 41u + ch));
  signals::Channels output(c.inputChannels, std::vector<float>(length)), expected = output;

  ConvolutionChain chain, unreserved;
  chain.SetImpulse(impulse, 0, 0, 0, 0, 0);
  unreserved.SetImpulse(impulse, 0, 0, 0, 0, 0);
  ASSERT_TRUE(chain.Reserve(c.reserved, c.inputChannels));
  int32_t shortBlocks = 0;
  EXPECT_EQ(RunCounted(chain, input, c.blocks, output, shortBlocks), 0);
  RunCounted(unreserved, input, c.blocks, expected, shortBlocks);
  EXPECT_EQ(shortBlocks, 0);
  for (int32_t ch = 0; ch < c.inputChannels; ++ch) {
    EXPECT_EQ(std::memcmp(output[ch].data(), expected[ch].data(), sizeof(float) * length), 0) << "channel " << ch;
  }

  const int64_t before = counting_heap::Allocations();
  chain.Clear();
  EXPECT_EQ(counting_heap::Allocations() - before, 0);
  EXPECT_EQ(RunCounted(chain, input, c.blocks, output, shortBlocks), 0);
  EXPECT_EQ(shortBlocks, 0);
}

const std::vector<int32_t> kChanging = {0, 4096, 7, 64, 63, 1000, 2, 100, 3333, 65, 1, 0, 512, 129, 4095, 31};

INSTANTIATE_TEST_SUITE_P(
    TapsChannelsAndBlocks, ReservedChain,
    ::testing::Values(ReserveCase{"Taps512Single", 512, 1, 1, 1, {1}}, ReserveCase{"Taps512Odd17", 512, 1, 1, 17, {17}},
                      ReserveCase{"Taps512Block64", 512, 1, 1, 64, {64}},
                      ReserveCase{"Taps512Block100", 512, 1, 1, 100, {100}},
                      ReserveCase{"Taps512Block512", 512, 1, 1, 512, {512}},
                      ReserveCase{"Taps512Block8192", 512, 1, 1, 8192, {8192}},
                      ReserveCase{"Taps512Shorter", 512, 1, 1, 512, {1, 17, 100, 333, 512, 64}},
                      ReserveCase{"Taps512Changing", 512, 1, 1, 4096, kChanging},
                      ReserveCase{"Taps512TwoInputs", 512, 1, 2, 4096, kChanging},
                      ReserveCase{"Taps5000Single", 5000, 1, 1, 1, {1}},
                      ReserveCase{"Taps5000Block100", 5000, 1, 1, 100, {100}},
                      ReserveCase{"Taps5000TwoChannels", 5000, 2, 2, 4096, kChanging},
                      ReserveCase{"Taps60000Block64", 60000, 1, 1, 64, {64}},
                      ReserveCase{"Taps60000Changing", 60000, 1, 1, 4096, kChanging},
                      ReserveCase{"Taps60000Block8192", 60000, 1, 1, 8192, {8192, 333, 1, 4096}}),
    [](const ::testing::TestParamInfo<ReserveCase>& info) { return info.param.name; });

// A block longer than the chain was reserved for grows its queues, once.
TEST(ChainAllocationGrowth, OnlyABlockLongerThanReservedGrowsTheQueues) {
  ImpulseBuffer impulse;
  impulse.SetLength(512);
  impulse.GetChannel(0)[0] = 1.0f;
  ConvolutionChain chain;
  chain.SetImpulse(impulse, 0, 0, 0, 0, 0);
  ASSERT_TRUE(chain.Reserve(64, 1));
  const std::vector<float> input = signals::Noise(8192, 43u);
  const float* pointers[1] = {input.data()};
  auto block = [&](int32_t n) {
    const int64_t before = counting_heap::Allocations();
    chain.Add(pointers, n, 1);
    chain.Advance(chain.SamplesReady(n));
    return counting_heap::Allocations() - before;
  };
  for (int i = 0; i < 8; ++i) EXPECT_EQ(block(64), 0) << "block " << i;
  EXPECT_GT(block(8192), 0);
  EXPECT_EQ(block(8192), 0);
  EXPECT_EQ(block(1), 0);
}

// What the queues set aside for one very long block grows with the block, not with its square;
// the next block of that length allocates nothing, and the output is still the convolution.
TEST(ChainAllocationGrowth, AVeryLongBlockAsksForMemoryInProportionToIt) {
  ImpulseBuffer impulse;
  impulse.SetLength(512);
  const std::vector<float> taps = signals::DecayingImpulse(512, 44u);
  std::copy(taps.begin(), taps.end(), impulse.GetChannel(0));
  ConvolutionChain chain;
  chain.SetImpulse(impulse, 0, 0, 0, 0, 0);
  const int32_t n = 1 << 20;
  const std::vector<float> input = signals::Noise(2 * n, 45u);
  const int64_t blockBytes = 4 * int64_t{n};
  for (int32_t block = 0; block < 2; ++block) {
    const float* pointers[1] = {input.data() + static_cast<size_t>(block) * n};
    const int64_t bytesBefore = counting_heap::AllocatedBytes(), allocationsBefore = counting_heap::Allocations();
    chain.Add(pointers, n, 1);
    ASSERT_EQ(chain.SamplesReady(n), n);
    if (block == 0) {
      // Float and double copies of the block in the engines' and the chain's queues, with room.
      EXPECT_LT(counting_heap::AllocatedBytes() - bytesBefore, 32 * blockBytes);
    } else {
      EXPECT_EQ(counting_heap::Allocations() - allocationsBefore, 0);
    }
    std::vector<int32_t> positions;
    for (int32_t t = block * n; t < (block + 1) * n; t += 4099) positions.push_back(t);
    const std::vector<double> expected = reference::ConvolveAt(input, taps, positions);
    const float* out = chain.Get()[0];
    for (int32_t t : positions) ASSERT_NEAR(out[t - block * n], expected[t], 1e-5) << t;
    chain.Advance(n);
  }
}

// ---- Allocation failure: fewer samples ready, never samples that are not there ----

// One growth of a buffer fails: its reallocation and the fresh allocation tried after it.
constexpr int kOneGrowth = 2;

// Without an impulse the chain's own output queues are all that grows: when the second cannot,
// nothing is reported ready, and what is reported is there on both channels.
TEST(ChainAllocationFailure, AnOutputQueueThatCannotGrowAddsNothing) {
  const std::vector<float> block(20000, 0.5f);
  const float* pointers[2] = {block.data(), block.data()};
  for (int succeeding = 0; succeeding < 3; ++succeeding) {
    ConvolutionChain chain;
    chain.Add(pointers, 20000, 2);
    counting_heap::FailAfter(succeeding, kOneGrowth);
    const int32_t ready = chain.SamplesReady(20000);
    counting_heap::FailNext(0);
    float* const* out = chain.Get();
    for (int32_t c = 0; c < 2 && ready > 0; ++c) {
      ASSERT_NE(out[c], nullptr) << "channel " << c << ", " << succeeding << " growths succeeding";
      for (int32_t i = 0; i < ready; ++i) ASSERT_EQ(out[c][i], 0.0f) << "channel " << c << " sample " << i;
    }
    chain.Advance(ready);
    EXPECT_EQ(chain.SamplesReady(20000 - ready), 20000 - ready) << "the rest once the heap gives";
  }
}

// Building a chain's engines may throw when operator new fails (the chain's caller, on the UI
// thread, hears the exception): whichever allocation fails, nothing is left behind once the
// chain goes.
TEST(ChainAllocationFailure, AnImpulseThatCannotBeSetLeaksNothing) {
  ImpulseBuffer impulse;
  ASSERT_EQ(impulse.SetLength(2048), 2048);
  const std::vector<float> taps = signals::Noise(2048, 3u);
  std::copy(taps.begin(), taps.end(), impulse.GetChannel(0));
  int thrown = 0;
  for (int succeeding = 0; succeeding < 200; ++succeeding) {
    const int64_t live = counting_new::LiveBlocks();
    {
      ConvolutionChain chain;
      counting_new::FailAfter(succeeding, 1);
      try {
        chain.SetImpulse(impulse, 0, 0, 0, 0, 0);
      } catch (const std::bad_alloc&) {
        ++thrown;
      }
      counting_new::FailAfter(0, 0);
    }
    EXPECT_EQ(counting_new::LiveBlocks(), live) << "failing after " << succeeding << " allocations";
  }
  EXPECT_GT(thrown, 0);
}

// An empty direct engine passes its input to its output queues; when the second channel's
// cannot grow, the ready count is what both channels hold.
TEST(EngineAllocationFailure, ReadyCountIsHeldOnEveryChannel) {
  ImpulseBuffer empty;
  const std::vector<float> left = signals::Noise(20010, 1u), right = signals::Noise(20010, 2u);
  for (int succeeding = 0; succeeding < 3; ++succeeding) {
    ConvolutionEngine engine;
    engine.SetImpulse(empty, 0, 0, 0, true);
    const float* first[2] = {left.data(), right.data()};
    engine.Add(first, 10, 2);
    const float* second[2] = {left.data() + 10, right.data() + 10};
    counting_heap::FailAfter(succeeding, kOneGrowth);
    engine.Add(second, 20000, 2);
    counting_heap::FailNext(0);
    const int32_t ready = engine.SamplesReady(20010);
    float* const* out = engine.Get();
    for (int32_t i = 0; i < ready; ++i) {
      ASSERT_EQ(out[0][i], left[i]) << succeeding << " growths succeeding, sample " << i;
      ASSERT_EQ(out[1][i], right[i]) << succeeding << " growths succeeding, sample " << i;
    }
  }
}

}  // namespace
