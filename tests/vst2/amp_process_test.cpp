// The amplifier through the three audio entries of the record, on the riff: the float and
// double entries agree, the accumulating one adds exactly what the replacing one writes (shown
// on twin instances, since the amplifier carries state), the host's inputs are never written,
// a block longer than announced is processed whole, and no audio-thread path allocates, from the
// first block on, through the first switch to every model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "plugin/kavrotel.h"
#include "tests/dsp/counting_heap.h"
#include "tests/plugin/gated_silence.h"
#include "tests/vst2/hosted_effect.h"
#include "tools/vst2host/tour_render.h"
#include "tools/vst3host/riff_synth.h"

namespace {

using namespace vst2;

constexpr int32_t kBlock = 512;
constexpr int32_t kBlocks = 24;

std::vector<float> Riff() { return vst3host::SynthesiseRiff(44100); }

// The amplifier set away from its defaults: a louder gain, the second preamp, the gate and pedal.
void Configure(HostedEffect& e) {
  e.effect->setParameter(e.effect, 0, 0.8f);
  e.effect->setParameter(e.effect, 10, 1.0f);
  e.effect->setParameter(e.effect, 11, 1.0f);
  e.effect->setParameter(e.effect, 12, 0.5f);
  e.effect->setParameter(e.effect, 18, 1.0f);
}

std::vector<float> Slice(const std::vector<float>& s, int32_t block, int32_t frames = kBlock) {
  return std::vector<float>(s.begin() + block * kBlock, s.begin() + block * kBlock + frames);
}

double Rms(const std::vector<float>& s) {
  double sum = 0;
  for (float v : s) sum += static_cast<double>(v) * v;
  return s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size()));
}

TEST(Vst2AmpProcess, AFreshInstanceIsHeardFromItsFirstBlock) {
  HostedEffect e;
  std::vector<float> out = e.Replacing(Slice(Riff(), 0));
  for (float v : out) ASSERT_TRUE(std::isfinite(v));
  EXPECT_GT(Rms(out), 1e-3);
}

// The float entries convert around the same double block the double entry runs directly.
TEST(Vst2AmpProcess, FloatOutputIsTheDoubleOutputRounded) {
  HostedEffect single, dual;
  Configure(single);
  Configure(dual);
  const std::vector<float> riff = Riff();
  size_t differing = 0;
  double energy = 0;
  for (int32_t b = 0; b < kBlocks; ++b) {
    std::vector<float> in = Slice(riff, b);
    std::vector<double> inDouble(in.begin(), in.end());
    std::vector<float> out = single.Replacing(in);
    std::vector<double> outDouble = dual.DoubleReplacing(inDouble);
    for (int32_t i = 0; i < kBlock; ++i) {
      differing += out[i] != static_cast<float>(outDouble[i]);
      energy += outDouble[i] * outDouble[i];
    }
  }
  EXPECT_EQ(differing, 0u);
  EXPECT_GT(energy, 1e-3);
}

TEST(Vst2AmpProcess, AccumulatingAddsTheReplacingOutputToWhatTheBufferHeld) {
  HostedEffect replacing, accumulating;
  Configure(replacing);
  Configure(accumulating);
  const std::vector<float> riff = Riff();
  for (int32_t b = 0; b < kBlocks; ++b) {
    std::vector<float> in = Slice(riff, b);
    std::vector<float> r = replacing.Replacing(in);
    std::vector<float> prefill(kBlock), acc(kBlock);
    for (int32_t i = 0; i < kBlock; ++i) prefill[i] = acc[i] = 0.25f * std::sin(0.01f * static_cast<float>(i + b));
    accumulating.Accumulating(in, acc);
    // Within single-precision rounding of the one addition.
    for (int32_t i = 0; i < kBlock; ++i)
      ASSERT_NEAR(acc[i], prefill[i] + r[i], 2.5e-7 * (std::fabs(prefill[i]) + std::fabs(r[i])) + 1e-30)
          << b << " " << i;
  }
}

TEST(Vst2AmpProcess, TheDoubleEntryNeverWritesTheHostsInput) {
  HostedEffect e;
  Configure(e);
  const std::vector<float> riff = Riff();
  for (int32_t b = 0; b < 4; ++b) {
    std::vector<float> in = Slice(riff, b);
    std::vector<double> input(in.begin(), in.end()), copy = input;
    e.DoubleReplacing(input);
    ASSERT_EQ(input, copy);
  }
}

// Blocks longer than effSetBlockSize announced, on both sides of the most the plug-in prepares
// for, after an announcement below it, beyond it or absurd (which prepares only the bound): each
// is written whole through the three entries (the float ones the double one's output rounded),
// and sounds as the same signal in blocks of 512 within the tolerance of the per-block restart
// of the anti-denormal noise.
struct LongBlockCase {
  int32_t announced;
  int32_t frames;
};

class Vst2AmpLongBlocks : public ::testing::TestWithParam<LongBlockCase> {};

TEST_P(Vst2AmpLongBlocks, AreWrittenWholeAndSoundAsBlocksWithinTheBound) {
  const LongBlockCase& c = GetParam();
  HostedEffect single(true, c.announced), dual(true, c.announced), accumulating(true, c.announced), reference;
  EXPECT_EQ(single.Plug()->GetBlockSize(), std::min(c.announced, IPlugBase::kMaxPreparedBlock));
  const std::vector<float> riff = Riff();
  std::vector<float> out, expected, added;
  std::vector<double> outDouble;
  for (int32_t start = 0; start < 2 * c.frames; start += c.frames) {
    std::vector<float> in(riff.begin() + start, riff.begin() + start + c.frames);
    std::vector<double> inDouble(in.begin(), in.end());
    const std::vector<float> o = single.Replacing(in);
    const std::vector<double> d = dual.DoubleReplacing(inDouble);
    std::vector<float> a(in.size(), 0.25f);
    accumulating.Accumulating(in, a);
    out.insert(out.end(), o.begin(), o.end());
    outDouble.insert(outDouble.end(), d.begin(), d.end());
    added.insert(added.end(), a.begin(), a.end());
  }
  for (int32_t start = 0; start < 2 * c.frames; start += kBlock) {
    const int32_t n = std::min(kBlock, 2 * c.frames - start);
    const std::vector<float> o =
        reference.Replacing(std::vector<float>(riff.begin() + start, riff.begin() + start + n));
    expected.insert(expected.end(), o.begin(), o.end());
  }
  double difference = 0;
  size_t unrounded = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    difference = std::max({difference, std::fabs(static_cast<double>(out[i]) - expected[i]),
                           std::fabs(static_cast<double>(added[i]) - 0.25 - expected[i])});
    unrounded += out[i] != static_cast<float>(outDouble[i]);
  }
  EXPECT_LT(difference, 1e-5);
  EXPECT_EQ(unrounded, 0u);
  EXPECT_GT(Rms(std::vector<float>(out.end() - c.frames / 2, out.end())), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Sizes, Vst2AmpLongBlocks,
                         ::testing::Values(LongBlockCase{512, 2048}, LongBlockCase{20000, 8192},
                                           LongBlockCase{20000, 8193}, LongBlockCase{20000, 20000},
                                           LongBlockCase{1 << 28, 8193}, LongBlockCase{INT32_MAX, 20000}));

// Automation playback sets the models' current values before every block: the convolution
// tails play on, bit for bit as when they were set once.
class Vst2AmpResend : public ::testing::TestWithParam<int32_t> {};

TEST_P(Vst2AmpResend, ModelsSetAgainEveryBlockChangeNothing) {
  const int32_t block = GetParam();
  const std::vector<float> riff = Riff();
  const size_t total = 8192;
  auto render = [&](bool everyBlock) {
    HostedEffect e(true, block);
    std::vector<float> out;
    for (size_t start = 0; start < total; start += static_cast<size_t>(block)) {
      if (start == 0 || everyBlock) {
        e.effect->setParameter(e.effect, 10, 1.0f);  // Stygra
        e.effect->setParameter(e.effect, 11, 0.5f);  // Tassoven
      }
      const auto from = riff.begin() + static_cast<std::ptrdiff_t>(start);
      const std::vector<float> heard = e.Replacing(std::vector<float>(from, from + block));
      out.insert(out.end(), heard.begin(), heard.end());
    }
    return out;
  };
  const std::vector<float> resent = render(true), once = render(false);
  EXPECT_EQ(resent, once);
  EXPECT_GT(Rms(once), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Blocks, Vst2AmpResend, ::testing::Values(1, 64, 1024));

TEST(Vst2AmpProcess, InPlaceAndDegenerateBlocks) {
  HostedEffect a, b;
  std::vector<float> in = Slice(Riff(), 0);
  std::vector<float> expected = a.Replacing(in);
  std::vector<float> buffer = in;
  float* io[] = {buffer.data()};
  b.effect->processReplacing(b.effect, io, io, kBlock);
  EXPECT_EQ(buffer, expected);
  b.effect->processReplacing(b.effect, io, io, 0);
  b.effect->processReplacing(b.effect, io, io, -5);
  b.effect->processReplacing(b.effect, nullptr, nullptr, kBlock);
  b.effect->processDoubleReplacing(b.effect, nullptr, nullptr, kBlock);
  float* nulls[] = {nullptr};
  b.effect->process(b.effect, nulls, nulls, kBlock);
  double* doubleNulls[] = {nullptr};
  b.effect->processDoubleReplacing(b.effect, doubleNulls, doubleNulls, kBlock);
}

// One block through the replacing float entry or the double one, as doubles.
std::vector<double> Play(HostedEffect& e, bool doubleEntry, const std::vector<float>& in) {
  if (!doubleEntry) {
    const std::vector<float> out = e.Replacing(in);
    return std::vector<double>(out.begin(), out.end());
  }
  std::vector<double> input(in.begin(), in.end());
  return e.DoubleReplacing(input);
}

class Vst2AmpAnnouncements : public ::testing::TestWithParam<bool> {};  // the double entry?

// An input the host disconnects (an arrangement of no channels) is silence: the amplifier sounds
// as a twin fed silence, its tail and then nothing, however long, not the last blocks again.
TEST_P(Vst2AmpAnnouncements, ADisconnectedInputSoundsAsSilenceFedIn) {
  HostedEffect e, twin;
  Configure(e);
  Configure(twin);
  const std::vector<float> riff = Riff();
  double energy = 0;
  for (int32_t b = 0; b < 4; ++b) {
    const std::vector<double> heard = Play(e, GetParam(), Slice(riff, b));
    ASSERT_EQ(heard, Play(twin, GetParam(), Slice(riff, b)));
    for (double v : heard) energy += v * v;
  }
  ASSERT_GT(energy, 1e-3);
  VstSpeakerArrangement none{}, one{};
  one.numChannels = 1;
  ASSERT_EQ(e.Dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&none), &one), 1);
  for (int32_t b = 4; b < kBlocks; ++b) {
    ASSERT_EQ(Play(e, GetParam(), Slice(riff, b)), Play(twin, GetParam(), std::vector<float>(kBlock, 0.0f)))
        << "block " << b;
  }
}

// effSetBlockSize(0) keeps the block size prepared last: the amplifier sounds as a twin given
// its block size again (each announcement restarts the chains).
TEST_P(Vst2AmpAnnouncements, AnAnnouncementOfNoFramesKeepsThePreparedBlockSize) {
  HostedEffect e, twin;
  Configure(e);
  Configure(twin);
  e.Dispatch(effSetBlockSize, 0, 0);
  twin.Dispatch(effSetBlockSize, 0, kBlock);
  EXPECT_EQ(e.Plug()->GetBlockSize(), kBlock);
  const std::vector<float> riff = Riff();
  std::vector<double> heard;
  for (int32_t b = 0; b < kBlocks; ++b) {
    const std::vector<double> block = Play(e, GetParam(), Slice(riff, b));
    ASSERT_EQ(block, Play(twin, GetParam(), Slice(riff, b))) << "block " << b;
    heard.insert(heard.end(), block.begin(), block.end());
  }
  EXPECT_GT(Rms(std::vector<float>(heard.begin(), heard.end())), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Entries, Vst2AmpAnnouncements, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Double" : "Float");
                         });

// Every host-reachable audio-thread path after set-up: the three entries, parameter changes on
// every parameter (model switches included) between and inside runs of blocks, reading them
// back, and the dispatcher calls hosts make from the audio thread. The set-up is counted too,
// and allocates, so the count is live.
class Vst2AmpRealtime : public ::testing::TestWithParam<int> {};

TEST_P(Vst2AmpRealtime, NoAudioThreadPathAllocates) {
  const int64_t beforeSetUp = counting_heap::Allocations();
  HostedEffect e;
  ASSERT_NE(e.effect, nullptr);
  EXPECT_GT(counting_heap::Allocations() - beforeSetUp, 0);
  const std::vector<float> riff = Riff();
  std::vector<float> in(kBlock), out(kBlock);
  std::vector<double> inDouble(kBlock), outDouble(kBlock);
  float* inputs[] = {in.data()};
  float* outputs[] = {out.data()};
  double* inputsDouble[] = {inDouble.data()};
  double* outputsDouble[] = {outDouble.data()};
  VstMidiEvent note{};
  note.type = kVstMidiType;
  note.byteSize = sizeof note;
  VstEvents events{1, 0, {reinterpret_cast<VstEvent*>(&note), nullptr}};

  const int64_t before = counting_heap::Allocations();
  for (int32_t b = 0; b < kBlocks; ++b) {
    for (int32_t i = 0; i < kBlock; ++i) inDouble[i] = in[i] = riff[static_cast<size_t>(b * kBlock + i)];
    const int32_t param = b % 19;
    e.effect->setParameter(e.effect, param, std::fmod(0.37f * static_cast<float>(b), 1.0f));
    e.effect->setParameter(e.effect, 10, static_cast<float>(b % 2));
    e.effect->setParameter(e.effect, 11, static_cast<float>(b % 3) / 2.0f);
    e.effect->getParameter(e.effect, param);
    e.Dispatch(effProcessEvents, 0, 0, &events);
    e.Dispatch(effStartProcess);
    e.Dispatch(effGetProgram);
    e.Dispatch(effIdle);
    e.Dispatch(effGetTailSize);
    switch (GetParam()) {
      case 0: e.effect->processReplacing(e.effect, inputs, outputs, kBlock); break;
      case 1: e.effect->process(e.effect, inputs, outputs, kBlock); break;
      default: e.effect->processDoubleReplacing(e.effect, inputsDouble, outputsDouble, kBlock); break;
    }
    e.Dispatch(effStopProcess);
  }
  EXPECT_EQ(counting_heap::Allocations() - before, 0) << "entry " << GetParam();
  for (int32_t i = 0; i < kBlock; ++i) ASSERT_TRUE(std::isfinite(out[i]) && std::isfinite(outDouble[i]));
}

INSTANTIATE_TEST_SUITE_P(Entries, Vst2AmpRealtime, ::testing::Values(0, 1, 2));

struct TourCase {
  vst2host::TourRender::Entry entry;
  vst3host::TourSize size;
};

class Vst2AmpTour : public ::testing::TestWithParam<TourCase> {};

// The model tour in a fresh effect opened for the case's announced block size, counted from the
// first block after the mains went on: the first switch to each model (setParameter, as a host's
// audio thread may call it), the pedal and the way back make no heap call, through each entry.
TEST_P(Vst2AmpTour, MakesNoHeapCallFromTheFirstBlockThroughEveryModel) {
  const TourCase& c = GetParam();
  vst2host::TourRender render(c.size.block, c.entry);
  HostedEffect e(true, c.size.announced);
  ASSERT_NE(e.effect, nullptr);
  const vst3host::TourCounts counts = render.Run(e.effect, [] { return counting_heap::Allocations(); });
  EXPECT_EQ(counts.Total(), 0) << counts.Describe();
  EXPECT_TRUE(render.AllFinite());
  EXPECT_GT(render.Peak(), 1e-3);
}

std::vector<TourCase> TourCases() {
  std::vector<TourCase> cases;
  for (auto entry : {vst2host::TourRender::kReplacing, vst2host::TourRender::kAccumulating,
                     vst2host::TourRender::kDoubleReplacing})
    for (const vst3host::TourSize& size : vst3host::kTourSizes) cases.push_back({entry, size});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Sizes, Vst2AmpTour, ::testing::ValuesIn(TourCases()),
                         [](const ::testing::TestParamInfo<TourCase>& info) {
                           return std::string(vst2host::TourRender::EntryName(info.param.entry)) + "_announced" +
                                  std::to_string(info.param.size.announced) + "_block" +
                                  std::to_string(info.param.size.block);
                         });

// A loud note, then 20 s of silence with the gate on, through an audio entry of the record as a
// host calls it, on a thread in the floating-point mode the system starts it with (subnormals
// computed): after it no state of the chain is subnormal, and every call left the caller's mode
// as it found it.
struct GatedSilenceCase {
  bool doubleEntry;
  int32_t block;
};

class Vst2AmpGatedSilence : public ::testing::TestWithParam<GatedSilenceCase> {};

TEST_P(Vst2AmpGatedSilence, LeavesNoStateSubnormal) {
  const GatedSilenceCase& c = GetParam();
  ASSERT_TRUE(amp_test::SubnormalsAsTheSystemLeavesThem());
  HostedEffect e(true, c.block);
  ASSERT_NE(e.effect, nullptr);
  const auto* plug = dynamic_cast<const Kavrotel*>(e.Plug());
  ASSERT_NE(plug, nullptr);
  e.effect->setParameter(e.effect, amp_test::kGateParam, static_cast<float>(amp_test::kGateAtMinus50Db));
  std::vector<float> in32(static_cast<size_t>(c.block));
  std::vector<double> in64(in32.size()), out64(in32.size());
  const int64_t modeChanged =
      amp_test::PlayInBlocks(amp_test::LoudNoteThenSilence(), c.block, [&](const float* in, float* out, int32_t n) {
        if (c.doubleEntry) {
          std::copy(in, in + n, in64.begin());
          double* ins[] = {in64.data()};
          double* outs[] = {out64.data()};
          e.effect->processDoubleReplacing(e.effect, ins, outs, n);
          std::copy(out64.begin(), out64.begin() + n, out);
        } else {
          std::copy(in, in + n, in32.begin());
          float* ins[] = {in32.data()};
          float* outs[] = {out};
          e.effect->processReplacing(e.effect, ins, outs, n);
        }
      });
  EXPECT_EQ(plug->GetParameter(amp_test::kGateParam)->Value(), -50);
  EXPECT_EQ(modeChanged, 0);
  EXPECT_EQ(amp_test::SubnormalStates(plug->chain()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Blocks, Vst2AmpGatedSilence,
                         ::testing::Values(GatedSilenceCase{false, 64}, GatedSilenceCase{false, 1},
                                           GatedSilenceCase{true, 64}),
                         [](const ::testing::TestParamInfo<GatedSilenceCase>& info) {
                           return std::string(info.param.doubleEntry ? "double" : "float") + "_block" +
                                  std::to_string(info.param.block);
                         });

}  // namespace
