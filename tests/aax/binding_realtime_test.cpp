// The deliverable's render side with the heap counted: blocks, bypassed blocks, the transport
// getters and the host's parameter updates allocate nothing; a block longer than the
// scratch buffers goes through in parts, and sounds as shorter blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/aax/binding_fixture.h"
#include "tests/dsp/counting_heap.h"
#include "tools/vst3host/riff_synth.h"

namespace {

TEST_F(AaxBindingTest, BlocksAndTransportAllocateNothing) {
  Create();
  std::vector<float> in(1024), out(1024);
  for (size_t i = 0; i < in.size(); ++i) in[i] = 0.2f * std::sin(0.03f * static_cast<float>(i));
  Render(in, out);  // warm-up
  plug->UpdateParameterNormalizedValue("MasterBypassID", 0.0, 0);
  host.SetLogging(false);  // the fake host's log is not ours to count
  const int64_t before = counting_heap::Allocations();
  Render(in, out);
  ITransportInfo info;
  plug->GetTransport(&info);
  EXPECT_EQ(counting_heap::Allocations(), before);
  host.SetLogging(true);
  plug->UpdateParameterNormalizedValue("MasterBypassID", 1.0, 0);
  host.SetLogging(false);
  const int64_t bypassed = counting_heap::Allocations();
  Render(in, out);
  EXPECT_EQ(counting_heap::Allocations(), bypassed);
  host.SetLogging(true);
}

TEST_F(AaxBindingTest, BlocksLongerThanTheScratchAllocateNothing) {
  Create();
  std::vector<float> in(4096), out(4096);
  for (size_t i = 0; i < in.size(); ++i) in[i] = 0.2f * std::sin(0.03f * static_cast<float>(i));
  host.SetLogging(false);
  for (double preamp : {1.0, 0.0}) {
    plug->UpdateParameterNormalizedValue("11", preamp, 0);  // a model never run at this length
    const int64_t before = counting_heap::Allocations();
    Render(in, out);
    EXPECT_EQ(counting_heap::Allocations(), before);
  }
  EXPECT_EQ(plug->GetBlockSize(), 1024);
  host.SetLogging(true);
}

class AaxBindingLongBlocks : public AaxBindingTest, public ::testing::WithParamInterface<int32_t> {};

// The host announces no block size: blocks on both sides of the plug-in's own (1024) are written
// whole, and sound as the same signal in blocks within it, within the tolerance of the per-block
// restart of the anti-denormal noise.
TEST_P(AaxBindingLongBlocks, AreWrittenWholeAndSoundAsBlocksWithinThePreparedSize) {
  const int32_t frames = GetParam();
  const std::vector<float> riff = vst3host::SynthesiseRiff(44100);
  auto render = [&](int32_t block) {
    IPlugAAX* target = Adopt(FromProcedure());
    std::vector<float> out(2 * static_cast<size_t>(frames), 99.0f);
    for (int32_t start = 0; start < 2 * frames; start += block) {
      const int32_t n = std::min(block, 2 * frames - start);
      std::vector<float> in(riff.begin() + start, riff.begin() + start + n);
      float* ins[] = {in.data()};
      float* outs[] = {out.data() + start};
      RenderChannels(target, ins, outs, n);
    }
    return out;
  };
  const std::vector<float> whole = render(frames), expected = render(512);
  double difference = 0;
  for (size_t i = 0; i < whole.size(); ++i)
    difference = std::max(difference, std::fabs(static_cast<double>(whole[i]) - expected[i]));
  EXPECT_LT(difference, 1e-5);
  double tail = 0;
  for (size_t i = whole.size() - 256; i < whole.size(); ++i)
    tail = std::max(tail, std::fabs(static_cast<double>(whole[i])));
  EXPECT_GT(tail, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Frames, AaxBindingLongBlocks, ::testing::Values(1024, 1025, 8192, 8193, 20000));

class AaxBindingQuietTest : public AaxBindingTest {};

TEST_F(AaxBindingQuietTest, HostUpdatesAllocateNothing) {
  // Without the host's delegate, so that the fake host's own logging is not counted.
  host.Refuse("{9D5E3D3D-42DC-5EFA-2217-EEE2E8E53E2E}");
  Create();
  host.SetLogging(false);
  const int64_t before = counting_heap::Allocations();
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(plug->UpdateParameterNormalizedValue("1", (i % 11) / 10.0, 0), 0);
    EXPECT_EQ(plug->UpdateParameterNormalizedValue("12", (i % 3) / 2.0, 0), 0);
    EXPECT_EQ(plug->UpdateParameterNormalizedValue("MasterBypassID", i % 2, 0), 0);
  }
  EXPECT_EQ(counting_heap::Allocations(), before);
  host.SetLogging(true);
}

}  // namespace
