// The VST3 binding driven as a host drives it, on a small fixture plug-in: initialisation,
// the host-visible parameters, processing with its checks of host input, the state stream,
// the factory, and the view with and without an editor.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "bindings/vst3/iplug_vst3_view.h"
#include "gui/igraphics_headless.h"
#include "bindings/vst3/vst3_factory.h"
#include "bindings/vst3/vst3_speakers.h"
#include "plugin/kavrotel_descriptor.h"
#include "tests/support/fake_editor.h"
#include "tests/vst3/fixture_plug.h"
#include "tools/vst3host/conformance.h"
#include "tools/vst3host/host_objects.h"

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using vst3host::ComponentHandler;
using vst3host::HostApplication;
using vst3host::MemoryStream;
using vst3host::MonoProcessData;
using vst3host::ParameterChanges;
using vst3host::PlugFrame;

// Every block this fixture runs has this many frames unless a test passes its own length to Run.
constexpr int32 kBlock = 64;
// The bypass is a host-visible parameter with its own id; the tests below place it, together with
// the preset parameter, outside the plug-in's own parameter ids.
constexpr ParamID kBypass = IPlugVST3::kBypassParamId;

class BindingTest : public ::testing::Test {
 protected:
  // The order follows a host: initialize, then mono in and out, then a 32-bit realtime setup at 64
  // frames and 44100 Hz, then activation. Clearing `changed` last means each test sees only the
  // parameter notifications its own calls cause.
  void SetUp() override {
    plug = static_cast<FixturePlug*>(CreateVST3Plugin());
    ASSERT_EQ(plug->initialize(&host), kResultOk);
    SpeakerArrangement mono = SpeakerArr::kMono;
    ASSERT_EQ(plug->setBusArrangements(&mono, 1, &mono, 1), kResultOk);
    ProcessSetup setup{kRealtime, kSample32, kBlock, 44100};
    ASSERT_EQ(plug->setupProcessing(setup), kResultOk);
    plug->setActive(1);
    plug->changed.clear();
  }
  // A release count of zero shows the fixture held the only reference. The host's count back at 1
  // shows that terminate gave up every reference the plug-in took on the host.
  void TearDown() override {
    plug->terminate();
    EXPECT_EQ(plug->release(), 0u);
    EXPECT_EQ(host.References(), 1);
  }

  // One 32-bit block of a constant; the output starts as a sentinel.
  tresult Run(float value, IParameterChanges* changes = nullptr, int32 frames = kBlock) {
    // The sentinel 99.0 can't come from a constant input times a gain, so an output left untouched
    // by a refused block stays recognisable.
    input.assign(static_cast<size_t>(frames), value);
    output.assign(static_cast<size_t>(frames), 99.0f);
    MonoProcessData<float> block(input.data(), output.data(), frames, changes);
    return plug->process(block.data);
  }

  // Reads the state through the component's getState, the same path a host uses to save a project.
  std::vector<uint8> Save() {
    MemoryStream s;
    EXPECT_EQ(plug->getState(&s), kResultOk);
    return s.Bytes();
  }

  HostApplication host{"Unit test host"};
  FixturePlug* plug = nullptr;
  std::vector<float> input, output;
};

// A second instance, so the fixture's own plug stays initialised for the Run at the end.
TEST_F(BindingTest, InitializeSetsEveryParameterSoANewInstanceIsHeard) {
  FixturePlug* fresh = static_cast<FixturePlug*>(CreateVST3Plugin());
  // Before initialize the gain is still zero; initialize must push every parameter's default to
  // the plug-in, which is what the four notifications and the 0.4 gain show.
  EXPECT_EQ(fresh->gain, 0.0);
  ASSERT_EQ(fresh->initialize(nullptr), kResultOk);
  EXPECT_EQ(fresh->changed, (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_DOUBLE_EQ(fresh->gain, 0.4);
  // A second initialize on the same instance is refused with kResultFalse rather than run again.
  EXPECT_EQ(fresh->initialize(nullptr), kResultFalse);
  // Six host parameters: the four the plug-in notified above, plus the preset and bypass
  // parameters the binding adds.
  EXPECT_EQ(fresh->getParameterCount(), 6);
  fresh->terminate();
  fresh->release();
  // An input of 0.5 gives 0.2 out, the product with the 0.4 gain that initialize set as the
  // default.
  EXPECT_EQ(Run(0.5f), kResultOk);
  EXPECT_FLOAT_EQ(output[0], 0.2f);
}

struct TextCase {
  ParamID id;
  double normalized;
  const char* text;
};

// Each row asks the host-facing text conversion for one id and normalized value and compares it
// with what the plug-in itself would display.
class HostTextTest : public BindingTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(HostTextTest, ShowsWhatThePlugInWouldStore) {
  String128 s{};
  ASSERT_EQ(plug->getParamStringByValue(GetParam().id, GetParam().normalized, s), kResultOk);
  EXPECT_EQ(vst3host::NarrowText(s), GetParam().text);
}

// Ids 1 and 2 show value-to-text stepping. Parameter 2 reads "off" at 0.4 and "on" at 0.6, and
// parameter 1 picks a different name at 0.0, 0.7 and 0.9.
INSTANTIATE_TEST_SUITE_P(Table, HostTextTest,
                         ::testing::Values(TextCase{0, 0.6315039, "40.00"}, TextCase{1, 0.0, "Vellmoth"},
                                           TextCase{1, 0.7, "Tassoven"}, TextCase{1, 0.9, "Orrindal"},
                                           TextCase{2, 0.4, "off"}, TextCase{2, 0.6, "on"},
                                           TextCase{3, 0.0, "-90.00"}));

TEST_F(BindingTest, HostDefaultsAndConversionsUseEachParametersShape) {
  for (int32 i = 0; i < plug->getParameterCount(); ++i) {
    ParameterInfo info{};
    ASSERT_EQ(plug->getParameterInfo(i, info), kResultOk);
    // Ids at or past kParamCount belong to the binding, not the plug-in, so they have no
    // IParameter to compare against.
    if (info.id >= FixturePlug::kParamCount) continue;
    const IParameter* p = plug->GetParameter(static_cast<int32_t>(info.id));
    // The default the host is told, mapped back to a plain value, must equal the plug-in's own
    // default whatever the parameter's shape.
    EXPECT_NEAR(plug->normalizedParamToPlain(info.id, info.defaultNormalizedValue), p->GetDefault(), 1e-9)
        << vst3host::NarrowText(info.title);
  }
  String128 typed{};
  const char16 text[] = u"Orrindal";
  std::memcpy(typed, text, sizeof text);
  ParamValue v = 0;
  // Parsing a list entry's name gives the normalized value of that entry, here the top of the
  // range, 1.0.
  EXPECT_EQ(plug->getParamValueByString(1, typed, v), kResultOk);
  EXPECT_EQ(v, 1.0);
  // For the bypass, plain and normalized values are the same number, with no rounding to 0 or 1 in
  // this direction.
  EXPECT_EQ(plug->plainParamToNormalized(kBypass, 0.7), 0.7);
  // Id 77 is no parameter, so the text conversion refuses rather than writing a string.
  EXPECT_EQ(plug->getParamStringByValue(77, 0.5, typed), kResultFalse);
}

TEST_F(BindingTest, TheSurfacePassesTheConformanceChecks) {
  vst3host::Checks checks("fixture");
  // The same object is passed as component, controller and processor, since the binding implements
  // all three.
  vst3host::CheckConformance(plug, plug, plug, checks);
  // The count floor guards against the checks silently running fewer cases, not only against
  // failures.
  EXPECT_EQ(checks.Failed(), 0);
  EXPECT_GT(checks.Passed(), 200);
}

// The controller answers the bypass it was last given at once; what plays follows the queue
// and the state, and the controller follows those in turn.
TEST_F(BindingTest, ABypassSetThroughTheControllerReadsBackWhileThePlayedOneFollowsTheQueue) {
  // The controller stores and reports back the value it was given. Processing still doesn't
  // bypass, because only the input queue and the state change what plays.
  EXPECT_EQ(plug->setParamNormalized(kBypass, 1), kResultOk);
  EXPECT_EQ(plug->getParamNormalized(kBypass), 1.0);
  ASSERT_EQ(Run(0.25f), kResultOk);
  EXPECT_FALSE(plug->GetBypassed());
  EXPECT_NE(output, input);
  // A NaN is refused and the earlier value 1.0 stays in place.
  EXPECT_EQ(plug->setParamNormalized(kBypass, std::nan("")), kResultFalse);
  EXPECT_EQ(plug->getParamNormalized(kBypass), 1.0);

  ParameterChanges off, on;
  // 0.2 plays as off and 0.7 as on; after each block the controller reads back the snapped value
  // 0.0 or 1.0, not the queued point.
  off.Add(kBypass, 0.2);
  on.Add(kBypass, 0.7);
  ASSERT_EQ(Run(0.25f, &off), kResultOk);
  EXPECT_EQ(plug->getParamNormalized(kBypass), 0.0);
  ASSERT_EQ(Run(0.25f, &on), kResultOk);
  EXPECT_EQ(plug->getParamNormalized(kBypass), 1.0);
  EXPECT_EQ(output, input);

  std::vector<uint8> state = Save();
  // The state ends in a 4-byte bypass flag, so zeroing its low byte turns a saved "on" into "off".
  state[state.size() - 4] = 0;  // the bypass word, little-endian
  MemoryStream stream(state);
  ASSERT_EQ(plug->setState(&stream), kResultOk);
  EXPECT_EQ(plug->getParamNormalized(kBypass), 0.0);
  EXPECT_FALSE(plug->GetBypassed());
  // A new setup at another rate must not bring back the controller's earlier bypass value.
  ProcessSetup setup{kRealtime, kSample32, kBlock, 48000};
  ASSERT_EQ(plug->setupProcessing(setup), kResultOk);
  EXPECT_EQ(plug->getParamNormalized(kBypass), 0.0);
}

TEST_F(BindingTest, ThePresetParameterHasAStepPerPresetWithinZeroToOne) {
  ParameterInfo info{};
  ASSERT_EQ(plug->getParameterInfo(0, info), kResultOk);
  ASSERT_EQ(info.id, IPlugVST3::kPresetParamId);
  // The flags are exactly kIsProgramChange; the preset parameter is neither automatable nor hidden
  // here.
  EXPECT_EQ(info.flags, ParameterInfo::kIsProgramChange);
  EXPECT_EQ(info.stepCount, 1);  // one preset
  EXPECT_EQ(info.defaultNormalizedValue, 0.0);
  String128 typed{};
  const char16 text[] = u"77";
  std::memcpy(typed, text, sizeof text);
  ParamValue v = -1;
  EXPECT_EQ(plug->getParamValueByString(info.id, typed, v), kResultOk);
  // Text past the range, "77", is clamped to the top, 1.0, with one preset and one step.
  EXPECT_EQ(v, 1.0);
  // Both conversions clamp: normalized 5.0 gives plain 1.0, and plain 77 gives normalized 1.0.
  EXPECT_EQ(plug->normalizedParamToPlain(info.id, 5.0), 1.0);
  EXPECT_EQ(plug->plainParamToNormalized(info.id, 77.0), 1.0);
  EXPECT_EQ(plug->getParamStringByValue(info.id, 0.0, typed), kResultOk);
}

// A plug-in with a number of presets, each holding its own Level (10 times its index).
class PresetsPlug : public IPlugVST3 {
 public:
  explicit PresetsPlug(int32_t presets) : IPlugVST3(IPlugInstanceInfo{}, Facts(presets)) {
    // Level is a plain 0..100 value in steps of 1, so 10 times a preset index up to 2 fits
    // exactly.
    GetParameter(0)->InitDouble("Level", 0, 0, 100, 1, "");
  }
  double Level() const { return GetParameter(0)->Value(); }
  // Every preset initialised with its own Level (the first, at initialize, with 0), then the
  // first one current again.
  void StorePresets() {
    // Preset 0 is left out; it already holds Level 0 from initialize.
    for (int32_t k = 1; k < GetPresetCount(); ++k) {
      GetParameter(0)->Set(10.0 * k);
      ApplyPreset(k);  // not initialised yet: it takes the current state
    }
    ApplyPreset(0);
  }

 private:
  static PluginDescriptor Facts(int32_t presets) {
    PluginDescriptor facts;
    facts.effectName = "Presets";
    facts.vendorName = "Maker";
    facts.version = facts.uniqueId = facts.makerId = 1;
    facts.paramCount = 1;
    facts.presetCount = presets;
    facts.channelIO = "1-1";
    return facts;
  }
};

// The preset parameter's one mapping, both ways: the value the controller gives preset k
// (k / presets) selects it through the queue, the step past the last (1.0) selects nothing, and
// any value selects the preset the controller names for it.
TEST(PresetParameter, EveryPresetsValueSelectsItAndValuesMapAsTheControllerShows) {
  // One, two and three presets cover the single-step case as well as the uneven divisions 1/2 and
  // 1/3.
  for (int32_t presets : {1, 2, 3}) {
    auto* plug = new PresetsPlug(presets);
    ASSERT_EQ(plug->initialize(nullptr), kResultOk);
    plug->StorePresets();
    ParameterInfo info{};
    ASSERT_EQ(plug->getParameterInfo(0, info), kResultOk);
    ASSERT_EQ(info.id, IPlugVST3::kPresetParamId);
    EXPECT_EQ(info.stepCount, presets);
    // The block has no buses and zero samples, only a parameter queue. The binding accepts it as a
    // parameter flush, unlike a block of real length with no buses, which HostInputTest expects to
    // be refused.
    auto select = [&](ParamValue value) {
      ParameterChanges changes;
      changes.Add(IPlugVST3::kPresetParamId, value);
      ProcessData flush{};
      flush.symbolicSampleSize = kSample32;
      flush.inputParameterChanges = &changes;
      EXPECT_EQ(plug->process(flush), kResultOk);
    };
    // Walking down from the last preset means each selection changes the current index, so a
    // selection that silently did nothing would show.
    for (int32_t k = presets - 1; k >= 0; --k) {
      const ParamValue entry = plug->plainParamToNormalized(info.id, k);
      // With three presets, preset 2 maps to 2/3, which then selects preset 2 and Level 20.
      EXPECT_EQ(entry, static_cast<double>(k) / presets);
      select(entry);
      EXPECT_EQ(plug->GetCurrentPresetIndex(), k) << presets << " presets, entry " << entry;
      EXPECT_EQ(plug->Level(), 10.0 * k) << presets << " presets, entry " << entry;
    }
    // 1.0 maps to plain value `presets`, one step past the last preset, so the current index stays
    // at 0 from the walk above.
    select(1.0);
    EXPECT_EQ(plug->GetCurrentPresetIndex(), 0) << presets << " presets: 1.0 names no preset";
    EXPECT_EQ(plug->normalizedParamToPlain(info.id, 1.0), presets);
    for (int step = 0; step <= 20; ++step) {
      const ParamValue value = step / 20.0;
      // Truncation picks the preset: with three presets, 0.35 gives plain 1.05, which names preset
      // 1.
      const int32_t named = static_cast<int32_t>(plug->normalizedParamToPlain(info.id, value));
      const int32_t before = plug->GetCurrentPresetIndex();
      select(value);
      // A value that names no preset (1.0 names `presets`) must leave the earlier preset current.
      EXPECT_EQ(plug->GetCurrentPresetIndex(), named < presets ? named : before)
          << presets << " presets, value " << value;
      EXPECT_EQ(named, static_cast<int32_t>(value * presets)) << presets << " presets, value " << value;
    }
    plug->terminate();
    EXPECT_EQ(plug->release(), 0u);
  }
}

TEST_F(BindingTest, QueuesApplyTheirLastPointOnce) {
  ParameterChanges changes;
  // Parameter 0 gets two points and the bypass two points; only each queue's last point counts,
  // and only once.
  changes.Add(0, 0.1);
  changes.Add(0, 0.9);
  changes.Add(kBypass, 0.9);
  // The bypass turns on only above 0.5, so a last point of exactly 0.5 leaves it off.
  changes.Add(kBypass, 0.5);  // exactly 0.5 is off
  ASSERT_EQ(Run(1.0f, &changes), kResultOk);
  // A single notification for parameter 0 shows the first point, 0.1, was never applied on the way
  // to 0.9.
  EXPECT_EQ(plug->changed, std::vector<int32_t>{0});
  EXPECT_NEAR(plug->getParamNormalized(0), 0.9, 1e-12);
  EXPECT_FALSE(plug->GetBypassed());
}

TEST_F(BindingTest, BypassPassesInputAndSurvivesANewSetup) {
  ParameterChanges on;
  on.Add(kBypass, 1.0);
  ASSERT_EQ(Run(0.25f, &on), kResultOk);
  EXPECT_EQ(output, input);
  ProcessSetup setup{kRealtime, kSample32, kBlock * 2, 48000};
  // A new setup with a doubled block size and another rate keeps the bypass, and the longer block
  // still passes through unchanged.
  ASSERT_EQ(plug->setupProcessing(setup), kResultOk);
  EXPECT_TRUE(plug->GetBypassed());
  ASSERT_EQ(Run(0.25f, nullptr, kBlock * 2), kResultOk);
  EXPECT_EQ(output, input);
}

enum class BadBlock { kNoBuses, kNullBufferList, kNullChannel, kOtherSampleSize, kNegativeLength };

class HostInputTest : public BindingTest, public ::testing::WithParamInterface<BadBlock> {};

TEST_P(HostInputTest, IsRefusedWithoutTouchingBuffersOrState) {
  std::vector<uint8> before = Save();
  // The buffers hold two blocks, so anything written past the declared length would also show up
  // against the sentinel.
  std::vector<float> in(kBlock * 2, 0.5f), out(kBlock * 2, 99.0f);
  float* nullChannel = nullptr;
  MonoProcessData<float> block(in.data(), out.data(), kBlock);
  ProcessData& data = block.data;
  switch (GetParam()) {
    // Each case breaks one thing a host must supply: buses, the output buffer list, an input
    // channel pointer, the 32-bit sample size, or a non-negative length.
    case BadBlock::kNoBuses: data.numInputs = data.numOutputs = 0; data.inputs = data.outputs = nullptr; break;
    case BadBlock::kNullBufferList: block.outBus.channelBuffers32 = nullptr; break;
    case BadBlock::kNullChannel: block.inBus.channelBuffers32 = &nullChannel; break;
    case BadBlock::kOtherSampleSize: data.symbolicSampleSize = kSample64; break;
    case BadBlock::kNegativeLength: data.numSamples = -1; break;
  }
  EXPECT_EQ(plug->process(data), kInvalidArgument);
  // A refused block writes no output at all, not even partly.
  EXPECT_EQ(out, std::vector<float>(kBlock * 2, 99.0f));
  // A refused block must also leave parameters and bypass alone, which the state bytes capture.
  EXPECT_EQ(Save(), before);
  EXPECT_EQ(Run(0.5f), kResultOk);  // and the next good block runs
}

INSTANTIATE_TEST_SUITE_P(Table, HostInputTest,
                         ::testing::Values(BadBlock::kNoBuses, BadBlock::kNullBufferList, BadBlock::kNullChannel,
                                           BadBlock::kOtherSampleSize, BadBlock::kNegativeLength));

TEST_F(BindingTest, ArrangementsAreCheckedBeforeTheyAreRead) {
  SpeakerArrangement stereo = SpeakerArr::kStereo, mono = SpeakerArr::kMono;
  // The fixture is mono only: stereo is declined with kResultFalse, as are zero buses and two
  // inputs.
  EXPECT_EQ(plug->setBusArrangements(&stereo, 1, &stereo, 1), kResultFalse);
  EXPECT_EQ(plug->setBusArrangements(nullptr, 0, nullptr, 0), kResultFalse);
  // A null array with a count of 1 is the one case treated as an invalid argument rather than an
  // unsupported layout.
  EXPECT_EQ(plug->setBusArrangements(nullptr, 1, &mono, 1), kInvalidArgument);
  EXPECT_EQ(plug->setBusArrangements(&mono, 2, &mono, 1), kResultFalse);
  EXPECT_EQ(plug->setBusArrangements(&mono, 1, &mono, 1), kResultOk);
}

TEST_F(BindingTest, StateRoundTripsThroughBothInterfaces) {
  ParameterChanges changes;
  changes.Add(0, 0.3);
  changes.Add(kBypass, 1);
  Run(0.1f, &changes);
  std::vector<uint8> saved = Save();
  // The state is four doubles followed by a 4-byte bypass flag, 36 bytes. Byte 32 is the flag's
  // low byte, set to 1 by the bypass in the queue.
  ASSERT_EQ(saved.size(), 4u * 8 + 4);
  EXPECT_EQ(saved[32], 1);
  FixturePlug* other = static_cast<FixturePlug*>(CreateVST3Plugin());
  ASSERT_EQ(other->initialize(nullptr), kResultOk);
  MemoryStream stream(saved);
  // Loading through the component and saving through the controller must give the same bytes, so
  // both interfaces share one state format.
  EXPECT_EQ(static_cast<IComponent*>(other)->setState(&stream), kResultOk);
  MemoryStream again;
  EXPECT_EQ(static_cast<IEditController*>(other)->getState(&again), kResultOk);
  EXPECT_EQ(again.Bytes(), saved);
  EXPECT_TRUE(other->GetBypassed());
  other->terminate();
  other->release();
}

struct BadState {
  const char* name;
  // Cases keep 0, 20, 32 or 35 bytes, each short of the full 36, so every field boundary is cut
  // somewhere.
  size_t keep;          // bytes of a good state kept
  // The index counts doubles, so it lands at byte offset 8 times the index, inside the four-double
  // block.
  int corruptDouble;    // index of a double overwritten, or -1
  double corruptValue;
  tresult expected;
};

class StateInputTest : public BindingTest, public ::testing::WithParamInterface<BadState> {};

TEST_P(StateInputTest, IsRefusedAndChangesNothing) {
  std::vector<uint8> good = Save();
  ParameterChanges changes;
  // After this change the current state differs from the good one, so a half-applied load would
  // show up in the comparison below.
  changes.Add(0, 0.77);
  Run(0.1f, &changes);
  std::vector<uint8> current = Save();
  std::vector<uint8> bytes(good.begin(), good.begin() + static_cast<long>(GetParam().keep));
  if (GetParam().corruptDouble >= 0)
    std::memcpy(bytes.data() + 8 * GetParam().corruptDouble, &GetParam().corruptValue, 8);
  plug->changed.clear();
  MemoryStream stream(bytes);
  EXPECT_EQ(plug->setState(&stream), GetParam().expected);
  EXPECT_EQ(Save(), current);
  // A refused load must send no parameter notifications, so values are checked before any is
  // applied.
  EXPECT_TRUE(plug->changed.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, StateInputTest,
    ::testing::Values(BadState{"empty", 0, -1, 0, kResultFalse}, BadState{"half", 20, -1, 0, kResultFalse},
                      BadState{"noFlag", 32, -1, 0, kResultFalse}, BadState{"shortFlag", 35, -1, 0, kResultFalse},
                      BadState{"nan", 36, 1, std::nan(""), kInvalidArgument},
                      BadState{"infinity", 36, 3, HUGE_VAL, kInvalidArgument}),
    [](const ::testing::TestParamInfo<BadState>& info) { return std::string(info.param.name); });

TEST_F(BindingTest, NullStreamsAreRefused) {
  EXPECT_EQ(plug->setState(nullptr), kInvalidArgument);
  EXPECT_EQ(plug->getState(nullptr), kInvalidArgument);
}

TEST(SpeakerArrangement, ForEachChannelCount) {
  const SpeakerArrangement expected[] = {0, 0x80000, 3, 259, 0xF00000, 55, 63, 0};
  // The index n is the channel count, from 0 to 7.
  for (int n = 0; n < 8; ++n) EXPECT_EQ(SpeakerArrangementForChannels(n), expected[n]) << n;
}

TEST(Factory, HandsOutOneLiveFactoryAndANewOneAfterRelease) {
  IPluginFactory* a = vst3_binding::GetFactory();
  IPluginFactory* b = vst3_binding::GetFactory();
  // While a factory is live, each call returns the same object with one more reference, so two
  // releases are needed before it goes.
  ASSERT_EQ(a, b);
  EXPECT_EQ(b->release(), 1u);
  EXPECT_EQ(a->release(), 0u);
  // Once the last reference is gone, the next call builds a new factory rather than handing back
  // the released one.
  IPluginFactory* fresh = vst3_binding::GetFactory();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->countClasses(), 1);
  EXPECT_EQ(fresh->release(), 0u);
}

TEST(Factory, ACreationThatThrowsGivesTheHostNull) {
  IPluginFactory* factory = vst3_binding::GetFactory();
  gFixtureCreationThrows = true;
  // The out-pointer starts non-null, so the test can see the binding clear it when creation
  // throws.
  void* obj = reinterpret_cast<void*>(1);
  EXPECT_NE(factory->createInstance(reinterpret_cast<const char*>(kKavrotelDescriptor.vst3ClassId.data()), IComponent::iid.bytes, &obj),
            kResultOk);
  EXPECT_EQ(obj, nullptr);
  // The global flag is reset before the next creation, so that call and later tests get a working
  // instance.
  gFixtureCreationThrows = false;
  EXPECT_EQ(factory->createInstance(reinterpret_cast<const char*>(kKavrotelDescriptor.vst3ClassId.data()), IComponent::iid.bytes, &obj),
            kResultOk);
  static_cast<IComponent*>(obj)->release();
  factory->release();
}

TEST_F(BindingTest, ViewsWithoutAnEditorSayNoCleanly) {
  // Even without an editor, a view is created for the exact name "editor". The name is
  // case-sensitive, so "Editor" gets null.
  IPlugView* first = plug->createView("editor");
  IPlugView* second = plug->createView("editor");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(plug->createView("Editor"), nullptr);
  // Only the two views that exist are counted, not the refused request.
  EXPECT_EQ(plug->GetOpenViewCount(), 2);
  ViewRect r{};
  EXPECT_EQ(first->getSize(&r), kResultFalse);
  EXPECT_EQ(first->isPlatformTypeSupported("HWND"), kResultFalse);
  EXPECT_EQ(first->attached(reinterpret_cast<void*>(0x10), "HWND"), kResultFalse);
  // Releasing a view drops the plug-in's open-view count at once.
  EXPECT_EQ(first->release(), 0u);
  EXPECT_EQ(plug->GetOpenViewCount(), 1);
  plug->ResizeEditor(600, 700);  // no editor: nothing happens
  EXPECT_EQ(second->release(), 0u);
}

TEST_F(BindingTest, ViewsWithAnEditorOpenResizeAndAnchorTheMenu) {
  // The plug-in takes the editor pointer with new, and no delete follows in the test.
  plug->AttachEditor(new FakeEditor(plug));
  ComponentHandler handler;
  plug->setComponentHandler(&handler);
  IPlugView* view = plug->createView("editor");
  ViewRect r{};
  ASSERT_EQ(view->getSize(&r), kResultOk);
  // The view reports the editor's own size, 541 by 580, from a zero origin.
  EXPECT_EQ(r.right, 541);
  EXPECT_EQ(r.bottom, 580);
  EXPECT_EQ(view->isPlatformTypeSupported("HWND"), kResultTrue);
  EXPECT_EQ(view->isPlatformTypeSupported("NSView"), kResultFalse);
  EXPECT_EQ(view->attached(reinterpret_cast<void*>(0x10), "HWND"), kResultOk);
  EXPECT_TRUE(static_cast<FakeEditor*>(plug->GetEditor())->IsWindowOpen());
  PlugFrame frame;
  view->setFrame(&frame);
  plug->ResizeEditor(600, 700);
  ASSERT_EQ(frame.resizes.size(), 1u);
  EXPECT_EQ(frame.resizes[0].right, 600);
  // The binding gets a context menu through the handler and shows it once. The menu's count back
  // at 1 shows the binding released its reference afterwards.
  plug->PopupHostContextMenu(0, 5, 6);
  EXPECT_EQ(handler.menu.popups, 1);
  EXPECT_EQ(handler.menu.References(), 1);
  plug->BeginParamGesture(0);
  plug->SendParamToHost(0, 0.5);
  plug->EndParamGesture(0);
  // Begin, perform and end each reach the handler as one edit, with the perform in the middle
  // marked 'p'.
  ASSERT_EQ(handler.edits.size(), 3u);
  EXPECT_EQ(handler.edits[1].kind, 'p');
  EXPECT_EQ(view->removed(), kResultOk);
  EXPECT_FALSE(static_cast<FakeEditor*>(plug->GetEditor())->IsWindowOpen());
  EXPECT_EQ(view->release(), 0u);
  plug->setComponentHandler(nullptr);
  // Setting a null handler releases the binding's reference, leaving only the test's own.
  EXPECT_EQ(handler.References(), 1);
}

// A host's frame: it resizes the view it is asked to, telling the view at once (onSize).
class ResizingFrame : public PlugFrame {
 public:
  tresult PLUGIN_API resizeView(IPlugView* view, ViewRect* newSize) override {
    PlugFrame::resizeView(view, newSize);
    // Recording first and then calling onSize means the view hears its new size within the same
    // call, as a host that resizes at once would do.
    return view && newSize ? view->onSize(newSize) : kInvalidArgument;
  }
};

// The editor's own resize goes to the host and comes back: IGraphics::Resize asks the plug-in
// to resize its editor, the binding asks the view's frame, the host resizes the view (onSize),
// and the plug-in hears that its window was resized, once. The host resizing the view on its
// own is not the editor's resize.
TEST_F(BindingTest, TheEditorsResizeGoesToTheHostAndComesBackOnce) {
  auto* editor = new IGraphicsHeadless(plug, 541, 580);
  plug->AttachEditor(editor);
  ResizingFrame frame;
  IPlugView* view = plug->createView("editor");
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->setFrame(&frame), kResultOk);
  ASSERT_EQ(view->attached(reinterpret_cast<void*>(0x10), "HWND"), kResultOk);
  // Attaching the view doesn't count as a window resize.
  EXPECT_EQ(plug->windowResized, 0);

  editor->Resize(600, 700);
  ASSERT_EQ(frame.resizes.size(), 1u);
  EXPECT_EQ(frame.resizes[0].right - frame.resizes[0].left, 600);
  EXPECT_EQ(frame.resizes[0].bottom - frame.resizes[0].top, 700);
  EXPECT_EQ(plug->windowResized, 1);
  ViewRect size{};
  ASSERT_EQ(view->getSize(&size), kResultOk);
  EXPECT_EQ(size.right, 600);
  EXPECT_EQ(size.bottom, 700);

  ViewRect hostsOwn{0, 0, 650, 720};
  EXPECT_EQ(view->onSize(&hostsOwn), kResultOk);
  // Neither the host's own onSize nor a null rect counts as the editor's resize, and both are
  // answered with kResultOk.
  EXPECT_EQ(view->onSize(nullptr), kResultOk);
  EXPECT_EQ(plug->windowResized, 1);

  // A second round trip goes through the same path again, giving one more frame resize and one
  // more notification.
  editor->Resize(541, 580);  // and back, once more
  EXPECT_EQ(frame.resizes.size(), 2u);
  EXPECT_EQ(plug->windowResized, 2);
  EXPECT_EQ(view->removed(), kResultOk);
  EXPECT_EQ(view->release(), 0u);
}

}  // namespace
