// The deliverable's render side with the heap counted from the first block: blocks, bypassed
// blocks, the transport getters and the host's parameter updates allocate nothing, through the
// first switch to every model too; a block longer than the scratch buffers goes through in parts,
// and sounds as shorter blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "plugin/kavrotel.h"
#include "tests/aax/binding_fixture.h"
#include "tests/dsp/counting_heap.h"
#include "tests/plugin/gated_silence.h"
#include "tools/vst3host/model_tour.h"
#include "tools/vst3host/riff_synth.h"

namespace {

// The host's automation delegate, refused where the fake host's own allocations would count.
constexpr const char* kAutomationDelegate = "{9D5E3D3D-42DC-5EFA-2217-EEE2E8E53E2E}";

TEST_F(AaxBindingTest, BlocksAndTransportAllocateNothing) {
  Create();
  std::vector<float> in(1024), out(1024);
  for (size_t i = 0; i < in.size(); ++i) in[i] = 0.2f * std::sin(0.03f * static_cast<float>(i));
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

class AaxBindingTour : public AaxBindingTest, public ::testing::WithParamInterface<int32_t> {};

// The model tour through the registered render procedure in a fresh instance, counted from its
// first block: the host's updates that switch to each model, the pedal and the way back, and
// every block, make no heap call. The host announces no block size: a block beyond the
// plug-in's own runs in slices of it.
TEST_P(AaxBindingTour, RendersMakeNoHeapCallFromTheFirstBlockThroughEveryModel) {
  host.Refuse(kAutomationDelegate);  // the fake host's delegate builds its log texts
  Create();
  const int32_t frames = GetParam();
  const size_t samples = static_cast<size_t>(frames) * vst3host::TourBlocksPerPhase(frames) * vst3host::kTourPhaseCount;
  std::vector<float> in(samples), out(samples);
  for (size_t i = 0; i < samples; ++i) in[i] = 0.3f * std::sin(0.0117f * static_cast<float>(i % 100000));
  std::vector<std::string> ids;  // the host's identifiers, made before counting
  for (int32_t i = 0; i < plug->GetParameterCount(); ++i) ids.push_back(plug->ParamIdentifier(i));
  host.SetLogging(false);
  const vst3host::TourCounts counts = vst3host::RunTour(
      frames,
      [&](int32_t phase) {
        const vst3host::TourPhase& p = vst3host::kTourPhases[phase];
        for (int32_t c = 0; c < p.changeCount; ++c) {
          const vst3host::TourChange& change = p.changes[c];
          EXPECT_EQ(plug->UpdateParameterNormalizedValue(ids[change.param].c_str(), change.normalized, 0), 0);
        }
      },
      [&](int32_t block, int32_t n) {
        const size_t offset = static_cast<size_t>(block) * static_cast<size_t>(n);
        float* ins[] = {in.data() + offset};
        float* outs[] = {out.data() + offset};
        RenderChannels(plug, ins, outs, n);
      },
      [] { return counting_heap::Allocations(); });
  host.SetLogging(true);
  EXPECT_EQ(counts.Total(), 0) << counts.Describe();
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return std::isfinite(v); }));
  EXPECT_GT(*std::max_element(out.begin(), out.end()), 1e-3f);
  EXPECT_EQ(plug->GetBlockSize(), 1024);
}

std::vector<int32_t> TourBlocks() {
  std::vector<int32_t> blocks;
  for (const vst3host::TourSize& size : vst3host::kTourSizes)
    if (std::find(blocks.begin(), blocks.end(), size.block) == blocks.end()) blocks.push_back(size.block);
  return blocks;
}

INSTANTIATE_TEST_SUITE_P(Blocks, AaxBindingTour, ::testing::ValuesIn(TourBlocks()));

class AaxBindingQuietTest : public AaxBindingTest {};

TEST_F(AaxBindingQuietTest, HostUpdatesAllocateNothing) {
  // Without the host's delegate, so that the fake host's own logging is not counted.
  host.Refuse(kAutomationDelegate);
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

class AaxBindingGatedSilence : public AaxBindingTest, public ::testing::WithParamInterface<int32_t> {};

// A loud note, then 20 s of silence with the gate on, through the registered render procedure
// as the host calls it, on a thread in the floating-point mode the system starts it with
// (subnormals computed): after it no state of the chain is subnormal, and every call left the
// caller's mode as it found it.
TEST_P(AaxBindingGatedSilence, LeavesNoStateSubnormal) {
  const int32_t block = GetParam();
  ASSERT_TRUE(amp_test::SubnormalsAsTheSystemLeavesThem());
  Create();
  const auto* amp = dynamic_cast<const Kavrotel*>(plug);
  ASSERT_NE(amp, nullptr);
  EXPECT_EQ(plug->UpdateParameterNormalizedValue(plug->ParamIdentifier(amp_test::kGateParam), amp_test::kGateAtMinus50Db, 0), 0);
  host.SetLogging(false);
  std::vector<float> in(static_cast<size_t>(block));
  const int64_t modeChanged =
      amp_test::PlayInBlocks(amp_test::LoudNoteThenSilence(), block, [&](const float* from, float* out, int32_t n) {
        std::copy(from, from + n, in.begin());
        float* ins[] = {in.data()};
        float* outs[] = {out};
        RenderChannels(plug, ins, outs, n);
      });
  host.SetLogging(true);
  EXPECT_EQ(amp->GetParameter(amp_test::kGateParam)->Value(), -50);
  EXPECT_EQ(modeChanged, 0);
  EXPECT_EQ(amp_test::SubnormalStates(amp->chain()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Blocks, AaxBindingGatedSilence, ::testing::Values(64, 1));

}  // namespace
