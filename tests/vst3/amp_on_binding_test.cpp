// The amplifier on the VST3 binding in one process: the deliverable's create function and
// factory, driven through the interfaces as a host drives them. Natively this runs under the
// sanitizers (the DLL tests run the same code across the DLL boundary under Wine): a whole
// session with the real signal path, its state carried to a second instance, both sample sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "plugin/kavrotel.h"
#include "tests/dsp/counting_heap.h"
#include "tests/plugin/gated_silence.h"
#include "tests/vst3/amp_instance.h"
#include "tools/vst3host/automation_render.h"
#include "tools/vst3host/conformance.h"
#include "tools/vst3host/host_objects.h"
#include "tools/vst3host/riff_synth.h"

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using vst3host::HostApplication;
using vst3host::MemoryStream;
using vst3host::MonoProcessData;
using vst3host::ParameterChanges;

constexpr int32 kBlock = 512;
constexpr int32 kBlocks = 24;  // about a quarter of a second

// One amplifier instance, with blocks of the test's size rendered through it.
class Instance : public AmpInstance {
 public:
  Instance(HostApplication& host, int32 sampleSize) : AmpInstance(host, sampleSize, kBlock), sampleSize_(sampleSize) {}

  // Renders blocks of the signal from first on: 32-bit output, or 64-bit output, as doubles.
  std::vector<double> Render(const std::vector<float>& signal, size_t first, int32 blocks) {
    std::vector<double> out;
    for (int32 b = 0; b < blocks; ++b) {
      const float* in = signal.data() + first + static_cast<size_t>(b) * kBlock;
      std::vector<double> block = sampleSize_ == kSample32 ? Block<float>(in) : Block<double>(in);
      out.insert(out.end(), block.begin(), block.end());
      pending_ = nullptr;
    }
    return out;
  }
  // Hands the changes to the next block's parameter queues.
  void ApplyBeforeNextBlock(IParameterChanges* changes) { pending_ = changes; }

 private:
  template <class Sample>
  std::vector<double> Block(const float* signal) {
    std::vector<Sample> in(signal, signal + kBlock), out(kBlock, Sample(99));
    MonoProcessData<Sample> block(in.data(), out.data(), kBlock, pending_);
    EXPECT_EQ(processor()->process(block.data), kResultOk);
    return std::vector<double>(out.begin(), out.end());
  }

  int32 sampleSize_;
  IParameterChanges* pending_ = nullptr;
};

double Rms(const std::vector<double>& signal) {
  double sum = 0;
  for (double v : signal) sum += v * v;
  return signal.empty() ? 0 : std::sqrt(sum / static_cast<double>(signal.size()));
}

std::vector<uint8> Save(IEditController* controller) {
  MemoryStream stream;
  EXPECT_EQ(controller->getState(&stream), kResultOk);
  return stream.Bytes();
}

class AmpOnBinding : public ::testing::Test {
 protected:
  AmpOnBinding() : riff(vst3host::SynthesiseRiff(44100)) {
    settings.Add(0, 0.8);   // Gain
    settings.Add(10, 1.0);  // Preamp: Stygra
    settings.Add(11, 1.0);  // Cabinet: Orrindal
    settings.Add(12, 0.5);  // Threshold: the gate on
    settings.Add(18, 1.0);  // PedalBypass: the pedal on
  }
  HostApplication host{"Unit test host"};
  std::vector<float> riff;
  ParameterChanges settings;
};

TEST_F(AmpOnBinding, AFreshInstanceIsHeardFromItsFirstBlock) {
  Instance amp(host, kSample32);
  ASSERT_TRUE(amp.Ok());
  // The riff's first note starts at once; every filter must be designed before this block.
  std::vector<double> out = amp.Render(riff, 0, 1);
  for (double v : out) ASSERT_TRUE(std::isfinite(v));
  EXPECT_GT(Rms(out), 1e-3);
}

TEST_F(AmpOnBinding, StateSavedByOneInstanceRestoresIdenticallyInAnother) {
  Instance a(host, kSample32), b(host, kSample32);
  ASSERT_TRUE(a.Ok() && b.Ok());
  std::vector<float> silence(kBlock, 0.0f);
  a.ApplyBeforeNextBlock(&settings);
  a.Render(silence, 0, 1);  // silence: the changes leave no signal history behind
  std::vector<uint8> saved = Save(a.controller());
  ASSERT_EQ(saved.size(), 156u);

  MemoryStream stream(saved);
  ASSERT_EQ(b.controller()->setState(&stream), kResultOk);
  EXPECT_EQ(Save(b.controller()), saved);
  b.Render(silence, 0, 1);
  std::vector<double> fromA = a.Render(riff, 0, kBlocks), fromB = b.Render(riff, 0, kBlocks);
  EXPECT_EQ(fromA, fromB);
  EXPECT_GT(Rms(fromA), 1e-3);
}

// The 32-bit path converts around the same double-precision block that the 64-bit path runs
// directly, so its output is the 64-bit output rounded to float, sample for sample.
TEST_F(AmpOnBinding, ThirtyTwoBitOutputIsTheSixtyFourBitOutputRounded) {
  Instance single(host, kSample32), dual(host, kSample64);
  ASSERT_TRUE(single.Ok() && dual.Ok());
  single.ApplyBeforeNextBlock(&settings);
  dual.ApplyBeforeNextBlock(&settings);
  std::vector<double> out32 = single.Render(riff, 0, kBlocks), out64 = dual.Render(riff, 0, kBlocks);
  ASSERT_EQ(out32.size(), out64.size());
  size_t differing = 0;
  for (size_t i = 0; i < out32.size(); ++i) differing += out32[i] != static_cast<double>(static_cast<float>(out64[i]));
  EXPECT_EQ(differing, 0u);
  EXPECT_GT(Rms(out64), 1e-3);
}

// Every parameter, the bypass and the preset changed through the queue inside process, at block
// sizes up to the announced one, from the first block after the set-up on: nothing allocated
// there (the framework's heap and operator new counted). The set-up is counted too, and
// allocates, so the count is live.
class AmpOnBindingRealtime : public ::testing::TestWithParam<int32> {};

TEST_P(AmpOnBindingRealtime, ProcessAllocatesNothingWhateverTheQueueChanges) {
  HostApplication host{"Unit test host"};
  vst3host::AutomationRender render(kBlock, GetParam());
  const int64_t beforeSetUp = counting_heap::Allocations();
  Instance amp(host, GetParam());
  ASSERT_TRUE(amp.Ok());
  EXPECT_GT(counting_heap::Allocations() - beforeSetUp, 0);
  const int64_t before = counting_heap::Allocations();
  EXPECT_EQ(render.Run(amp.processor()), 0);
  EXPECT_EQ(counting_heap::Allocations() - before, 0);
  EXPECT_TRUE(render.AllFinite());
  EXPECT_GT(render.Peak(), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(SampleSizes, AmpOnBindingRealtime, ::testing::Values(kSample32, kSample64));

struct TourCase {
  int32 sampleSize;
  vst3host::TourSize size;
};

class AmpOnBindingTour : public ::testing::TestWithParam<TourCase> {};

// The model tour through the queues of process, in a fresh instance set up for the case's
// announced maximum, counted from the first block after activation: the first switch to each
// model, the pedal and the way back make no heap call inside process, at every block size.
TEST_P(AmpOnBindingTour, ProcessMakesNoHeapCallFromTheFirstBlockThroughEveryModel) {
  const TourCase& c = GetParam();
  HostApplication host{"Unit test host"};
  vst3host::ModelTourRender render(c.size.block, c.sampleSize);
  AmpInstance amp(host, c.sampleSize, c.size.announced);
  ASSERT_TRUE(amp.Ok());
  const vst3host::TourCounts counts = render.Run(amp.processor(), [] { return counting_heap::Allocations(); });
  EXPECT_EQ(render.Failures(), 0);
  EXPECT_EQ(counts.Total(), 0) << counts.Describe();
  EXPECT_TRUE(render.AllFinite());
  EXPECT_GT(render.Peak(), 1e-3);
}

std::vector<TourCase> TourCases() {
  std::vector<TourCase> cases;
  for (int32 sampleSize : {kSample32, kSample64})
    for (const vst3host::TourSize& size : vst3host::kTourSizes) cases.push_back({sampleSize, size});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Sizes, AmpOnBindingTour, ::testing::ValuesIn(TourCases()),
                         [](const ::testing::TestParamInfo<TourCase>& info) {
                           return std::string(info.param.sampleSize == kSample64 ? "double" : "float") + "_announced" +
                                  std::to_string(info.param.size.announced) + "_block" +
                                  std::to_string(info.param.size.block);
                         });

// Blocks on both sides of the most the plug-in prepares for, after a set-up that announced more
// (up to the absurd): each is written whole, and sounds as the same signal in blocks within the
// bound does (the anti-denormal noise restarts with every block, hence the tolerance).
struct BoundCase {
  int32 sampleSize;
  int32 announced;
  int32 blockSize;
};

class AmpOnBindingBound : public ::testing::TestWithParam<BoundCase> {};

TEST_P(AmpOnBindingBound, ABlockBeyondThePreparedSizeSoundsAsShorterBlocks) {
  const BoundCase& c = GetParam();
  HostApplication host{"Unit test host"};
  const std::vector<float> riff = vst3host::SynthesiseRiff(44100);
  const size_t total = 2 * static_cast<size_t>(c.blockSize);
  auto render = [&](int32 announced, int32 block) {
    AmpInstance amp(host, c.sampleSize, announced);
    std::vector<double> out(total, 99.0);
    for (size_t start = 0; start < total; start += static_cast<size_t>(block)) {
      const int32 n = static_cast<int32>(std::min(total - start, static_cast<size_t>(block)));
      const auto from = riff.begin() + static_cast<std::ptrdiff_t>(start);
      if (c.sampleSize == kSample64) {
        std::vector<double> in(from, from + n);
        MonoProcessData<double> data(in.data(), out.data() + start, n);
        EXPECT_EQ(amp.processor()->process(data.data), kResultOk);
      } else {
        std::vector<float> in(from, from + n), o(static_cast<size_t>(n), 99.0f);
        MonoProcessData<float> data(in.data(), o.data(), n);
        EXPECT_EQ(amp.processor()->process(data.data), kResultOk);
        std::copy(o.begin(), o.end(), out.begin() + static_cast<std::ptrdiff_t>(start));
      }
    }
    return out;
  };
  const std::vector<double> whole = render(c.announced, c.blockSize), expected = render(512, 512);
  double difference = 0;
  for (size_t i = 0; i < total; ++i) difference = std::max(difference, std::fabs(whole[i] - expected[i]));
  EXPECT_LT(difference, 1e-5);
  EXPECT_GT(Rms(std::vector<double>(whole.end() - c.blockSize / 2, whole.end())), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, AmpOnBindingBound,
    ::testing::Values(BoundCase{kSample32, 20000, 8192}, BoundCase{kSample32, 20000, 8193},
                      BoundCase{kSample32, 20000, 20000}, BoundCase{kSample64, 8192, 20000},
                      BoundCase{kSample64, INT32_MAX, 8193}, BoundCase{kSample32, 1 << 28, 20000}));

// Automation playback sends the models' current values through the queue of every block: the
// convolution tails play on, bit for bit as when they were sent once.
class AmpOnBindingResend : public ::testing::TestWithParam<int32> {};

TEST_P(AmpOnBindingResend, ModelsSentAgainEveryBlockChangeNothing) {
  const int32 block = GetParam();
  HostApplication host{"Unit test host"};
  const std::vector<float> riff = vst3host::SynthesiseRiff(44100);
  const size_t total = 8192;
  auto render = [&](bool everyBlock) {
    AmpInstance amp(host, kSample32, block);
    std::vector<double> out;
    for (size_t start = 0; start < total; start += static_cast<size_t>(block)) {
      ParameterChanges models;
      if (start == 0 || everyBlock) {
        models.Add(10, 1.0);  // Stygra
        models.Add(11, 0.5);  // Tassoven
      }
      std::vector<float> in(riff.begin() + static_cast<std::ptrdiff_t>(start),
                            riff.begin() + static_cast<std::ptrdiff_t>(start + block)),
          o(static_cast<size_t>(block), 99.0f);
      MonoProcessData<float> data(in.data(), o.data(), block, &models);
      EXPECT_EQ(amp.processor()->process(data.data), kResultOk);
      out.insert(out.end(), o.begin(), o.end());
    }
    return out;
  };
  const std::vector<double> resent = render(true), once = render(false);
  EXPECT_EQ(resent, once);
  EXPECT_GT(Rms(once), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Blocks, AmpOnBindingResend, ::testing::Values(1, 64, 1024));

// A loud note, then 20 s of silence with the gate on, through process as a host calls it, on a
// thread in the floating-point mode the system starts it with (subnormals computed): after it no
// state of the chain is subnormal (the shut gate's smoother settled on one within seconds, and
// with blocks of one frame the tone stack's sections too), and every call left the caller's mode
// as it found it.
struct GatedSilenceCase {
  int32 sampleSize;
  int32 block;
};

class AmpOnBindingGatedSilence : public ::testing::TestWithParam<GatedSilenceCase> {};

TEST_P(AmpOnBindingGatedSilence, LeavesNoStateSubnormal) {
  const GatedSilenceCase& c = GetParam();
  ASSERT_TRUE(amp_test::SubnormalsAsTheSystemLeavesThem());
  HostApplication host{"Unit test host"};
  AmpInstance amp(host, c.sampleSize, c.block);
  ASSERT_TRUE(amp.Ok());
  const auto* plug = dynamic_cast<const Kavrotel*>(amp.component());
  ASSERT_NE(plug, nullptr);
  ParameterChanges gate;
  gate.Add(amp_test::kGateParam, amp_test::kGateAtMinus50Db);
  IParameterChanges* pending = &gate;
  std::vector<float> in32(static_cast<size_t>(c.block));
  std::vector<double> in64(in32.size()), out64(in32.size());
  int64_t refused = 0;
  const int64_t modeChanged =
      amp_test::PlayInBlocks(amp_test::LoudNoteThenSilence(), c.block, [&](const float* in, float* out, int32_t n) {
        tresult result;
        if (c.sampleSize == kSample64) {
          std::copy(in, in + n, in64.begin());
          MonoProcessData<double> data(in64.data(), out64.data(), n, pending);
          result = amp.processor()->process(data.data);
          std::copy(out64.begin(), out64.begin() + n, out);
        } else {
          std::copy(in, in + n, in32.begin());
          MonoProcessData<float> data(in32.data(), out, n, pending);
          result = amp.processor()->process(data.data);
        }
        refused += result != kResultOk;
        pending = nullptr;
      });
  EXPECT_EQ(refused, 0);
  EXPECT_EQ(plug->GetParameter(amp_test::kGateParam)->Value(), -50);
  EXPECT_EQ(modeChanged, 0);
  EXPECT_EQ(amp_test::SubnormalStates(plug->chain()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Blocks, AmpOnBindingGatedSilence,
                         ::testing::Values(GatedSilenceCase{kSample32, 64}, GatedSilenceCase{kSample32, 1},
                                           GatedSilenceCase{kSample64, 64}),
                         [](const ::testing::TestParamInfo<GatedSilenceCase>& info) {
                           return std::string(info.param.sampleSize == kSample64 ? "double" : "float") + "_block" +
                                  std::to_string(info.param.block);
                         });


// A set-up whose models cannot be prepared (the heap refuses from a point in their preparation
// on) answers kOutOfMemory and changes nothing: the models prepared before play on, sample for
// sample as in a twin never asked. The same set-up once the heap serves again succeeds.
class AmpOnBindingFailedSetup : public ::testing::TestWithParam<int> {};  // heap calls served first

TEST_P(AmpOnBindingFailedSetup, AnswersOutOfMemoryAndPlaysOnAsBefore) {
  HostApplication host{"Unit test host"};
  const std::vector<float> riff = vst3host::SynthesiseRiff(44100);
  Instance amp(host, kSample32), twin(host, kSample32);
  ASSERT_TRUE(amp.Ok() && twin.Ok());
  ParameterChanges settings;
  settings.Add(0, 0.8);   // Gain
  settings.Add(11, 1.0);  // Cabinet: Orrindal
  amp.ApplyBeforeNextBlock(&settings);
  twin.ApplyBeforeNextBlock(&settings);
  ASSERT_EQ(amp.Render(riff, 0, 2), twin.Render(riff, 0, 2));
  ProcessSetup setup{kRealtime, kSample32, 256, 48000};  // a block size not prepared for yet
  counting_heap::FailAfter(GetParam(), 1 << 30);
  const tresult result = amp.processor()->setupProcessing(setup);
  counting_heap::FailNext(0);
  EXPECT_EQ(result, kOutOfMemory);
  const std::vector<double> heard = amp.Render(riff, 2 * kBlock, kBlocks - 2);
  EXPECT_EQ(heard, twin.Render(riff, 2 * kBlock, kBlocks - 2));
  EXPECT_GT(Rms(heard), 1e-3);
  EXPECT_EQ(amp.processor()->setupProcessing(setup), kResultOk);
  EXPECT_GT(Rms(amp.Render(riff, 0, kBlocks)), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Points, AmpOnBindingFailedSetup, ::testing::Values(0, 1, 7, 40, 75, 100));

// A first set-up whose models cannot be prepared leaves no set-up: process is refused with the
// host's buffers untouched, not answered with silence, until a set-up succeeds.
TEST(AmpOnBindingFirstSetup, ThatFailsLeavesProcessRefusedUntilOneSucceeds) {
  HostApplication host{"Unit test host"};
  const std::vector<float> riff = vst3host::SynthesiseRiff(44100);
  IPluginFactory* factory = vst3_binding::GetFactory();
  void* obj = nullptr;
  ASSERT_EQ(factory->createInstance(reinterpret_cast<const char*>(kKavrotelDescriptor.vst3ClassId.data()),
                                    IComponent::iid.bytes, &obj),
            kResultOk);
  factory->release();
  auto* component = static_cast<IComponent*>(obj);
  IAudioProcessor* processor = nullptr;
  component->queryInterface(IAudioProcessor::iid.bytes, reinterpret_cast<void**>(&processor));
  ASSERT_NE(processor, nullptr);
  ASSERT_EQ(component->initialize(&host), kResultOk);
  SpeakerArrangement mono = SpeakerArr::kMono;
  ASSERT_EQ(processor->setBusArrangements(&mono, 1, &mono, 1), kResultOk);
  ProcessSetup setup{kRealtime, kSample32, kBlock, 44100};
  counting_heap::FailAfter(40, 1 << 30);  // the scratch buffers grow, the models do not
  const tresult result = processor->setupProcessing(setup);
  counting_heap::FailNext(0);
  EXPECT_EQ(result, kOutOfMemory);
  ASSERT_EQ(component->setActive(1), kResultOk);
  std::vector<float> in(riff.begin(), riff.begin() + kBlock), out(kBlock, 99.0f);
  MonoProcessData<float> refused(in.data(), out.data(), kBlock);
  EXPECT_EQ(processor->process(refused.data), kInvalidArgument);
  EXPECT_EQ(out, std::vector<float>(kBlock, 99.0f));
  ASSERT_EQ(processor->setupProcessing(setup), kResultOk);
  MonoProcessData<float> heard(in.data(), out.data(), kBlock);
  EXPECT_EQ(processor->process(heard.data), kResultOk);
  EXPECT_GT(Rms(std::vector<double>(out.begin(), out.end())), 1e-3);
  component->setActive(0);
  component->terminate();
  processor->release();
  EXPECT_EQ(component->release(), 0u);
}

// The amplifier's own parameters (lists, shaped ranges, groups) through the checks a host's
// validator makes of the surface.
TEST_F(AmpOnBinding, TheSurfacePassesTheConformanceChecks) {
  Instance amp(host, kSample32);
  ASSERT_TRUE(amp.Ok());
  vst3host::Checks checks("amplifier");
  vst3host::CheckConformance(amp.component(), amp.processor(), amp.controller(), checks);
  EXPECT_EQ(checks.Failed(), 0);
  EXPECT_GT(checks.Passed(), 500);
}

}  // namespace
