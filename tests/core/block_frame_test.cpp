#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/latency_delay.h"
#include "platform/float_mode.h"
#include "tests/core/plug_fixtures.h"
#include "tests/support/failing_heap.h"

namespace {

using ::testing::Each;
using ::testing::ElementsAreArray;

// Host-side float buffers of one block.
struct HostBuffers {
  HostBuffers(int32_t channels, int32_t frames, float fill = 0.0f)
      : data(static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(frames), fill)) {}
  // Taken afresh for every block: a test may have replaced a channel's vector.
  float** get() {
    pointers.clear();
    for (auto& channel : data) pointers.push_back(channel.data());
    return pointers.data();
  }
  std::vector<std::vector<float>> data;
  std::vector<float*> pointers;
};

std::vector<float> Ramp(int32_t first, int32_t count) {
  std::vector<float> ramp;
  for (int32_t i = 0; i < count; ++i) ramp.push_back(static_cast<float>(first + i));
  return ramp;
}

// A plug-in whose own block routine negates, so the base copy is told apart from it. Like the
// amplifier it writes into its input (here a marker), and it keeps the longest block it was given.
class Negator : public TestBinding {
 public:
  explicit Negator(const char* io, int32_t latency = 0) : TestBinding(Facts(io, latency)) {}
  void ProcessBlock(double** inputs, double** outputs, int32_t frames) override {
    longest = std::max(longest, frames);
    for (int32_t i = 0; i < frames; ++i) {
      outputs[0][i] = -inputs[0][i];
      inputs[0][i] = 1e9;
    }
  }
  int32_t longest = 0;

 private:
  static PluginDescriptor Facts(const char* io, int32_t latency) {
    PluginDescriptor facts = TestFacts(io, latency);
    facts.effectName = "Negator";
    facts.vendorName = "";
    facts.version = facts.uniqueId = facts.makerId = 1;
    return facts;
  }
};

struct CopyCase {
  const char* io;
  int32_t hostIn, hostOut;
  std::vector<std::vector<float>> expected;  // per output, for inputs 1,2 / 10,20
};

class BaseProcessBlock : public ::testing::TestWithParam<CopyCase> {};

TEST_P(BaseProcessBlock, CopiesMatchingChannelsAndZeroesTheRest) {
  const CopyCase& c = GetParam();
  auto plug = MakePlug(c.io);
  HostBuffers in(c.hostIn, 2), out(c.hostOut, 2, 99.0f);
  for (int32_t j = 0; j < c.hostIn; ++j) in.data[j] = {1.0f * (j * 9 + 1), 2.0f * (j * 9 + 1)};
  plug->ProcessHostBlock(in.get(), c.hostIn, out.get(), c.hostOut, 2);
  EXPECT_EQ(out.data, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Layouts, BaseProcessBlock,
                         ::testing::Values(CopyCase{"2-1", 2, 1, {{1, 2}}}, CopyCase{"1-2", 1, 2, {{1, 2}, {0, 0}}},
                                           CopyCase{"2-2", 2, 2, {{1, 2}, {10, 20}}},
                                           // the host's second input is absent: that channel reads its scratch
                                           CopyCase{"2-2", 1, 2, {{1, 2}, {0, 0}}}));

struct FloatCopyCase {
  const char* io;
  std::vector<std::vector<float>> expected;  // per output, for inputs {1, 2} and {3, 4}
};

class BaseProcessBlockFloat : public ::testing::TestWithParam<FloatCopyCase> {};

TEST_P(BaseProcessBlockFloat, CopiesMatchingChannelsAndZeroesTheRest) {
  const FloatCopyCase& c = GetParam();
  auto plug = MakePlug(c.io);
  HostBuffers in(plug->GetInputCount(), 2), out(plug->GetOutputCount(), 2, 99.0f);
  for (int32_t j = 0; j < plug->GetInputCount(); ++j) in.data[j] = {2.0f * j + 1, 2.0f * j + 2};
  plug->ProcessBlockFloat(in.get(), out.get(), 2);
  EXPECT_EQ(out.data, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Layouts, BaseProcessBlockFloat,
                         ::testing::Values(FloatCopyCase{"2-1", {{1, 2}}},  // never writes an absent output
                                           FloatCopyCase{"1-2", {{1, 2}, {0, 0}}},
                                           FloatCopyCase{"2-3", {{1, 2}, {3, 4}, {0, 0}}}));

TEST(BlockFrame, HostBuffersAreTakenByConnectedChannelsOnly) {
  auto plug = MakePlug("2-2");
  HostBuffers in(1, 3, 5.0f), out(2, 3, 99.0f);
  LockGuard guard(plug->GetLock());
  plug->ConnectInputChannels(0, 1, false);
  plug->BindInputBuffers(0, 2, in.get());
  plug->BindOutputBuffers(0, 2, out.get());
  plug->RunFloatBlock(3);
  EXPECT_THAT(out.data[0], Each(0.0f));  // input 0 reads its zeroed scratch
  EXPECT_THAT(out.data[1], Each(5.0f));  // input 1 took the first host buffer
}

TEST(BlockFrame, UnchangedBlockSizeKeepsTheScratchContents) {
  auto plug = MakePlug("1-1");
  HostBuffers in(1, 4, 3.0f), out(1, 4);
  plug->ProcessHostBlock(in.get(), 1, out.get(), 1, 4);
  plug->SetBlockSize(TestBinding::kDefaultBlockSize);
  EXPECT_EQ(plug->GetInputPointers()[0][3], 3.0);
  plug->SetBlockSize(512);
  EXPECT_EQ(plug->GetBlockSize(), 512);
  EXPECT_EQ(plug->GetInputPointers()[0][3], 0.0);
}

TEST(BlockFrame, DisconnectedChannelFollowsItsScratchWhenItMoves) {
  auto plug = MakePlug("2-2");
  plug->ConnectInputChannels(1, 1, false);
  plug->SetBlockSize(IPlugBase::kMaxPreparedBlock);
  EXPECT_NE(plug->GetInputPointers()[1], nullptr);
  EXPECT_EQ(plug->GetInputPointers()[1][IPlugBase::kMaxPreparedBlock - 1], 0.0);
}

// What a host announces, and what is prepared for it: never more than the bound.
TEST(BlockFrame, TheBlockSizePreparedIsBounded) {
  const struct {
    int32_t announced, prepared;
  } kCases[] = {{0, 0},
                {1, 1},
                {IPlugBase::kMaxPreparedBlock, IPlugBase::kMaxPreparedBlock},
                {IPlugBase::kMaxPreparedBlock + 1, IPlugBase::kMaxPreparedBlock},
                {1 << 28, IPlugBase::kMaxPreparedBlock},
                {INT32_MAX, IPlugBase::kMaxPreparedBlock},
                {-5, TestBinding::kDefaultBlockSize}};  // no count: nothing changes
  for (const auto& c : kCases) {
    auto plug = MakePlug("2-2");
    plug->SetBlockSize(c.announced);
    EXPECT_EQ(plug->GetBlockSize(), c.prepared) << c.announced;
    EXPECT_EQ(plug->GetScratchFrames(), c.prepared) << c.announced;
  }
}

enum class Path { kFloat, kAccumulating, kBypassed, kDouble, kDoubleBypassed };

struct SliceCase {
  int32_t announced;  // the block size the host announced
  int32_t frames;     // the block it then sends
  Path path;
};

class BlockSlices : public ::testing::TestWithParam<SliceCase> {};

// A block of any length is processed whole, in slices no longer than the block size prepared
// (bypassed through a delay line, whose ring carries across the slices), on every path, and the
// host's input is only read, though the block routine writes into its input.
TEST_P(BlockSlices, ABlockOfAnyLengthIsProcessedWholeInSlicesOfTheBlockSize) {
  const SliceCase& c = GetParam();
  const bool bypassed = c.path == Path::kBypassed || c.path == Path::kDoubleBypassed;
  const int32_t latency = bypassed ? 3 : 0;
  Negator plug("1-1", latency);
  plug.SetBlockSize(c.announced);
  const int32_t prepared = plug.GetBlockSize();
  plug.SetBypassed(bypassed);
  const std::vector<float> ramp = Ramp(1, c.frames);
  std::vector<float> expected(static_cast<size_t>(c.frames));
  for (int32_t i = 0; i < c.frames; ++i) {
    if (bypassed) expected[i] = i < latency ? 0.0f : ramp[i - latency];
    else expected[i] = c.path == Path::kAccumulating ? 0.5f - ramp[i] : -ramp[i];
  }
  std::vector<float> out;
  if (c.path == Path::kDouble || c.path == Path::kDoubleBypassed) {
    std::vector<double> in(ramp.begin(), ramp.end()), outDouble(static_cast<size_t>(c.frames), 99.0);
    const std::vector<double> input = in;
    double* ins[] = {in.data()};
    double* outs[] = {outDouble.data()};
    LockGuard guard(plug.GetLock());
    plug.BindInputBuffersDouble(0, 1, ins);
    plug.BindOutputBuffersDouble(0, 1, outs);
    if (bypassed) plug.BypassDoubleBlock(c.frames);
    else plug.RunDoubleBlock(c.frames);
    EXPECT_EQ(in, input);
    out.assign(outDouble.begin(), outDouble.end());
  } else {
    HostBuffers in(1, c.frames), host(1, c.frames, c.path == Path::kAccumulating ? 0.5f : 99.0f);
    in.data[0] = ramp;
    if (c.path == Path::kAccumulating) {
      LockGuard guard(plug.GetLock());
      plug.BindInputBuffers(0, 1, in.get());
      plug.BindOutputBuffers(0, 1, host.get());
      plug.RunFloatBlockAccumulating(c.frames);
    } else {
      plug.ProcessHostBlock(in.get(), 1, host.get(), 1, c.frames);
    }
    EXPECT_EQ(in.data[0], ramp);
    out = host.data[0];
  }
  EXPECT_EQ(out, expected);
  EXPECT_EQ(plug.longest, bypassed ? 0 : std::min(prepared, c.frames));
  EXPECT_EQ(plug.GetScratchFrames(), prepared);  // nothing grew
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, BlockSlices,
    ::testing::Values(SliceCase{8, 20, Path::kFloat}, SliceCase{8, 20, Path::kAccumulating},
                      SliceCase{8, 20, Path::kBypassed}, SliceCase{8, 20, Path::kDouble},
                      SliceCase{8, 20, Path::kDoubleBypassed}, SliceCase{1, 5, Path::kFloat},
                      SliceCase{1024, 3 * 1024 + 5, Path::kFloat}, SliceCase{1024, 1024, Path::kDouble},
                      SliceCase{INT32_MAX, 8192, Path::kFloat}, SliceCase{INT32_MAX, 8193, Path::kFloat},
                      SliceCase{INT32_MAX, 20000, Path::kFloat}, SliceCase{20000, 20000, Path::kDouble},
                      SliceCase{1 << 28, 20000, Path::kAccumulating}, SliceCase{20000, 20000, Path::kBypassed}));

// Without scratch to work in (nothing announced yet, or nothing the heap would give) nothing can
// be computed, but no host output keeps what it held; an accumulating block adds nothing.
TEST(BlockFrame, WithoutScratchTheOutputsAreSilenced) {
  for (Path path : {Path::kFloat, Path::kAccumulating, Path::kBypassed, Path::kDouble}) {
    Negator plug("1-1");
    plug.SetBlockSize(0);
    plug.SetBypassed(path == Path::kBypassed);
    HostBuffers in(1, 16, 1.0f), out(1, 16, 99.0f);
    std::vector<double> inDouble(16, 1.0), outDouble(16, 99.0);
    double* ins[] = {inDouble.data()};
    double* outs[] = {outDouble.data()};
    LockGuard guard(plug.GetLock());
    if (path == Path::kDouble) {
      plug.BindInputBuffersDouble(0, 1, ins);
      plug.BindOutputBuffersDouble(0, 1, outs);
      plug.RunDoubleBlock(16);
      EXPECT_THAT(outDouble, Each(0.0));
      continue;
    }
    plug.BindInputBuffers(0, 1, in.get());
    plug.BindOutputBuffers(0, 1, out.get());
    if (path == Path::kAccumulating) plug.RunFloatBlockAccumulating(16);
    else if (path == Path::kBypassed) plug.BypassFloatBlock(16);
    else plug.RunFloatBlock(16);
    EXPECT_THAT(out.data[0], Each(path == Path::kAccumulating ? 99.0f : 0.0f)) << static_cast<int>(path);
    EXPECT_EQ(plug.longest, 0);
  }
}

// The host's buffers serve one block: a block bound to none afterwards writes none of them.
TEST(BlockFrame, TheHostsBuffersServeOneBlock) {
  auto plug = MakePlug("1-1");
  HostBuffers in(1, 4, 2.0f), out(1, 4, 99.0f);
  plug->ProcessHostBlock(in.get(), 1, out.get(), 1, 4);
  ASSERT_THAT(out.data[0], Each(2.0f));
  out.data[0].assign(4, 99.0f);
  LockGuard guard(plug->GetLock());
  plug->RunFloatBlock(4);
  std::vector<double> dummy(4, 5.0);
  double* outs[] = {dummy.data()};
  plug->BindOutputBuffersDouble(0, 1, outs);
  plug->RunDoubleBlock(4);
  plug->RunDoubleBlock(4);
  EXPECT_THAT(out.data[0], Each(99.0f));
  EXPECT_THAT(dummy, Each(0.0));  // the second block's input was never bound: silence
}

// However long the block, the frame asks the heap for nothing: it runs even when the heap refuses.
TEST(BlockFrame, AnOversizeBlockAllocatesNothing) {
  auto plug = MakePlug("1-1");
  const int32_t frames = 50 * TestBinding::kDefaultBlockSize;
  HostBuffers in(1, frames), out(1, frames, 99.0f);
  in.data[0] = Ramp(1, frames);
  failing_heap::FailAll(true);
  plug->ProcessHostBlock(in.get(), 1, out.get(), 1, frames);
  failing_heap::FailAll(false);
  EXPECT_EQ(out.data[0], in.data[0]);
  EXPECT_EQ(plug->GetScratchFrames(), TestBinding::kDefaultBlockSize);
}


TEST(BlockFrame, ARunningBlockNeedsNoAllocation) {
  Negator plug("1-1", 3);
  HostBuffers in(1, 256), out(1, 256), bypassed(1, 256);
  in.data[0] = Ramp(1, 256);
  plug.ProcessHostBlock(in.get(), 1, out.get(), 1, 256);
  failing_heap::FailAll(true);  // any growth of a framework buffer would now fail
  plug.ProcessHostBlock(in.get(), 1, out.get(), 1, 256);
  plug.SetBypassed(true);
  plug.ProcessHostBlock(in.get(), 1, bypassed.get(), 1, 256);
  failing_heap::FailAll(false);
  EXPECT_EQ(out.data[0][255], -256.0f);
  EXPECT_EQ(bypassed.data[0][3], 1.0f);
}

TEST(BlockFrame, AccumulatingTwiceGivesTwiceTheReplacingOutput) {
  auto plug = MakePlug("1-1");
  HostBuffers in(1, 6), replaced(1, 6), accumulated(1, 6);
  in.data[0] = {0.5f, -1.25f, 3, 4, 5, 6};
  plug->ProcessHostBlock(in.get(), 1, replaced.get(), 1, 6);
  LockGuard guard(plug->GetLock());
  for (int pass = 0; pass < 2; ++pass) {
    plug->BindInputBuffers(0, 1, in.get());
    plug->BindOutputBuffers(0, 1, accumulated.get());
    plug->RunFloatBlockAccumulating(6);
  }
  for (size_t i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(accumulated.data[0][i], 2 * replaced.data[0][i]);
}

TEST(BlockFrame, DoubleBuffersAreTakenByConnectedChannelsOnly) {
  auto plug = MakePlug("2-2");
  std::vector<double> in(4, 7.0), out(4, 99.0);
  double* inputs[] = {in.data()};
  double* outputs[] = {out.data()};
  LockGuard guard(plug->GetLock());
  plug->ConnectInputChannels(0, 1, false);
  plug->ConnectOutputChannels(0, 1, false);
  plug->BindInputBuffersDouble(0, 2, inputs);
  plug->BindOutputBuffersDouble(0, 2, outputs);
  plug->RunDoubleBlock(4);
  EXPECT_THAT(out, Each(7.0));  // input 1 took the first host input, output 1 the first output
}

TEST(Bypass, WithoutLatencyOutputsTheInputNotThePlugInsResult) {
  Negator plug("1-1");
  HostBuffers in(1, 5), out(1, 5);
  in.data[0] = Ramp(1, 5);
  plug.SetBypassed(true);
  plug.ProcessHostBlock(in.get(), 1, out.get(), 1, 5);
  EXPECT_EQ(out.data[0], in.data[0]);
  plug.SetBypassed(false);
  plug.ProcessHostBlock(in.get(), 1, out.get(), 1, 5);
  EXPECT_EQ(out.data[0][4], -5.0f);
}

struct DelayCase {
  int32_t latency;
  std::vector<int32_t> blocks;  // frames of the successive blocks
};

class BypassWithLatency : public ::testing::TestWithParam<DelayCase> {};

TEST_P(BypassWithLatency, DelaysARampByExactlyTheLatencyAcrossBlocks) {
  const DelayCase& c = GetParam();
  Negator plug("1-1", c.latency);
  plug.SetBypassed(true);
  std::vector<float> output;
  int32_t next = 1;
  for (int32_t frames : c.blocks) {
    HostBuffers in(1, frames), out(1, frames);
    in.data[0] = Ramp(next, frames);
    next += frames;
    plug.ProcessHostBlock(in.get(), 1, out.get(), 1, frames);
    output.insert(output.end(), out.data[0].begin(), out.data[0].end());
  }
  std::vector<float> expected(static_cast<size_t>(c.latency), 0.0f);
  std::vector<float> ramp = Ramp(1, next - 1 - c.latency);
  expected.insert(expected.end(), ramp.begin(), ramp.end());
  EXPECT_EQ(output, expected);
}

INSTANTIATE_TEST_SUITE_P(Latencies, BypassWithLatency,
                         ::testing::Values(DelayCase{3, {6}}, DelayCase{3, {2, 1, 5, 4}}, DelayCase{4, {3, 3, 3}},
                                           DelayCase{7, {1, 64, 2}}, DelayCase{1, {1, 1, 1}}));

TEST(Bypass, ADelayOfLengthZeroCopiesWhateverTheLatency) {
  Negator plug("1-1", 3);
  plug.GetLatencyDelay()->SetDelayLength(0);  // as a binding that creates its delay empty
  plug.SetBypassed(true);
  HostBuffers in(1, 4), out(1, 4);
  in.data[0] = Ramp(1, 4);
  plug.ProcessHostBlock(in.get(), 1, out.get(), 1, 4);
  EXPECT_EQ(out.data[0], in.data[0]);
}

TEST(Latency, WithoutInputsOnlyTheValueIsStored) {
  auto plug = MakePlug("0-1");
  EXPECT_EQ(plug->GetLatencyDelay(), nullptr);
  plug->SetLatency(5);
  EXPECT_EQ(plug->GetLatency(), 5);
}

TEST(Latency, SetLatencyRestartsTheDelayFromSilence) {
  Negator plug("1-1", 2);
  plug.SetBypassed(true);
  HostBuffers in(1, 4, 1.0f), out(1, 4);
  plug.ProcessHostBlock(in.get(), 1, out.get(), 1, 4);
  plug.SetLatency(3);
  plug.ProcessHostBlock(in.get(), 1, out.get(), 1, 4);
  EXPECT_EQ(out.data[0], (std::vector<float>{0, 0, 0, 1}));
}

// A plug-in that notes the floating-point mode its block routine runs in, what a subnormal
// product comes to there, and throws from it when asked.
class ModeProbe : public TestBinding {
 public:
  ModeProbe() : TestBinding(TestFacts("1-1")) {}
  void ProcessBlock(double** inputs, double** outputs, int32_t frames) override {
    modeInside = float_mode::Read();
    volatile double tiny = 1e-300;
    tinyProduct = tiny * 1e-10;
    if (throws) throw std::runtime_error("the block routine failed");
    IPlugBase::ProcessBlock(inputs, outputs, frames);
  }
  unsigned modeInside = 0;
  double tinyProduct = -1;
  bool throws = false;
};

constexpr unsigned kFlushBits = float_mode::kFlushToZero | float_mode::kDenormalsAreZero;
constexpr unsigned kControlBits = 0xFFC0;  // MXCSR's masks, rounding and the two flush bits
constexpr unsigned kRoundTowardZero = 0x6000;

struct ModeCase {
  const char* name;
  unsigned callerBits;  // set on top of the thread's starting mode, less both flush bits
  bool bypassed;
  bool throws;
};

class BlockFrameFloatMode : public ::testing::TestWithParam<ModeCase> {};

// Whatever mode the caller left, the block routine runs with subnormals flushed (its other
// control bits the caller's), and the caller's whole mode, status flags included, is back
// afterwards: after a bypassed block and after one whose routine throws too.
TEST_P(BlockFrameFloatMode, BlocksFlushSubnormalsAndLeaveTheCallersModeAsItWas) {
  if (!float_mode::kHasRegister) GTEST_SKIP() << "no floating-point mode register on this processor";
  const ModeCase& c = GetParam();
  ModeProbe plug;
  plug.throws = c.throws;
  plug.SetBypassed(c.bypassed);
  HostBuffers in(1, 4, 0.5f), out(1, 4);
  const unsigned original = float_mode::Read();
  const unsigned caller = (original & ~kFlushBits) | c.callerBits;
  bool threw = false;
  float_mode::Write(caller);
  try {
    plug.ProcessHostBlock(in.get(), 1, out.get(), 1, 4);
  } catch (const std::runtime_error&) {
    threw = true;
  }
  const unsigned after = float_mode::Read();
  float_mode::Write(original);
  EXPECT_EQ(threw, c.throws);
  EXPECT_EQ(after, caller);
  if (c.bypassed) return;  // the plug-in's routine does not run
  EXPECT_EQ(plug.modeInside & kControlBits, (caller | kFlushBits) & kControlBits);
  EXPECT_EQ(plug.tinyProduct, 0.0);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, BlockFrameFloatMode,
    ::testing::Values(ModeCase{"AsTheSystemStartsAThread", 0, false, false},
                      ModeCase{"FlushToZeroAlready", float_mode::kFlushToZero, false, false},
                      ModeCase{"DenormalsAreZeroAlready", float_mode::kDenormalsAreZero, false, false},
                      ModeCase{"BothAndRoundingTowardZero", kFlushBits | kRoundTowardZero, false, false},
                      ModeCase{"Bypassed", 0, true, false}, ModeCase{"RoutineThrows", 0, false, true}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

}  // namespace
