// The AAX deliverable's effect on the fake host: its description, creation, parameters, the
// host's automation round trip, the render procedure and the state chunk.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "aax/aax_collection.h"
#include "aax/acf_exports.h"
#include "aax/acf_unknown.h"
#include "bindings/aax/iplug_aax.h"
#include "plugin/kavrotel.h"
#include "plugin/parameter_table.h"
#include "tests/aax/chunk_record.h"
#include "tests/aax/binding_fixture.h"
#include "tests/support/counting_new.h"

namespace {

using testing::Contains;
using testing::Not;

TEST_F(AaxBindingTest, DescriptionOfTheOneConfiguration) {
  {
    AAX_VCollection collection(Context());
    ASSERT_EQ(DescribePlugIn(&collection), 0);
  }
  auto& log = Log();
  // The names' two lines, each to the effect and to the package, and the maker's name last.
  std::vector<std::string> names;
  for (const std::string& line : log)
    if (line.find(".AddName ") != std::string::npos || line.find("PackageName ") != std::string::npos ||
        line.find("ManufacturerName ") != std::string::npos)
      names.push_back(line);
  EXPECT_THAT(names, testing::ElementsAre("effectDescriptor0.AddName Kavrotel", "collection0.AddPackageName Kavrotel",
                                          "effectDescriptor0.AddName Kavrotel", "collection0.AddPackageName Kavrotel",
                                          "collection0.SetManufacturerName Quen Vald"));
  EXPECT_THAT(log, Contains("collection0.AddEffect com.Quenvald.aax.Kavrotel effectDescriptor0"));
  EXPECT_THAT(log, Contains("componentDescriptor0.AddMIDINode 6 3 Transport 65535"));
  for (const char* f : {"AddPrivateData 4 4 0", "AddPrivateData 5 4 0", "AddPrivateData 8 4 0", "AddPrivateData 7 8 0"})
    EXPECT_THAT(log, Contains(std::string("componentDescriptor0.") + f));
  EXPECT_THAT(log, Not(Contains("componentDescriptor0.AddMIDINode 4 0 Kavrotel Midi 1")));
  auto maps = host.Made("propertyMap");
  ASSERT_EQ(maps.size(), 1u);
  const auto& props = static_cast<fake_aax::PropertyMap*>(maps[0])->properties;
  const std::map<int32_t, int32_t> expected = {{11, 0x514E5644}, {12, 0x4B56524C}, {13, 0x45464E31}, {14, 0x45464131},
                                               {51, 1},          {52, 1},          {56, 0},          {60, 1}};
  EXPECT_EQ(props, expected);
  auto* descriptor = static_cast<fake_aax::EffectDescriptor*>(host.Made("effectDescriptor")[0]);
  EXPECT_EQ(descriptor->procedures.at(0), reinterpret_cast<void*>(&AAX_CIPlugParameters::Create));
  EXPECT_EQ(descriptor->procedures.at(1), reinterpret_cast<void*>(&AAX_CEffectGUI_IPLUG::Create));
}

TEST_F(AaxBindingTest, ConstructionAndParameters) {
  Create();
  EXPECT_EQ(plug->GetHostId(), 2);
  EXPECT_EQ(plug->GetPluginApi(), 4);
  EXPECT_EQ(plug->GetBlockSize(), 1024);
  EXPECT_TRUE(plug->IsInputConnected(0));
  EXPECT_TRUE(plug->IsOutputConnected(0));
  EXPECT_EQ(plug->GetSampleRate(), 48000.0);
  int32_t count = 0;
  ASSERT_EQ(plug->GetNumberOfParameters(&count), 0);
  EXPECT_EQ(count, plug->GetParameterCount() + 1);
  ASSERT_NE(plug->MasterBypass(), nullptr);
  for (int32_t i = 0; i < plug->GetParameterCount(); ++i)
    EXPECT_STREQ(plug->ParamIdentifier(i), std::to_string(i + 1).c_str());
  // A second initialisation starts the identifiers over.
  plug->Uninitialize();
  EXPECT_EQ(plug->MasterBypass(), nullptr);
  ASSERT_EQ(plug->Initialize(Context()), 0);
  EXPECT_STREQ(plug->ParamIdentifier(plug->GetParameterCount()), "");
  EXPECT_STREQ(plug->ParamIdentifier(0), "1");
}

// Building the host parameters failing at each allocation in turn: Initialize fails, and once
// the host lets the instance go every block allocated since it was made is back, the parameters
// made for the table among them. The host's log is off, so its own entries stay out of the count.
TEST_F(AaxBindingTest, HostParametersFailingAtAnyAllocationLeakNothing) {
  host.SetLogging(false);
  const int32_t all = 1 + 19;  // the master bypass and one for each framework parameter
  // The table's size when Initialize came back, or -1 when nothing was refused.
  auto cycle = [&](int succeeding) {
    IPlugAAX* made = FromProcedure();
    if (!made) return -2;
    Interface(made)->AddRef();
    counting_new::FailAfter(succeeding, 1);
    const AAX_Result r = Interface(made)->Initialize(Context());
    const bool refused = counting_new::Refused() > 0;
    counting_new::FailAfter(0, 0);
    int32_t count = -1;
    made->GetNumberOfParameters(&count);
    if (refused && count < all) {
      EXPECT_NE(r, 0);
    }
    made->Uninitialize();
    EXPECT_EQ(Interface(made)->Release(), 0u);
    return refused ? count : -1;
  };
  cycle(1 << 30);  // once without a failure, for anything made once per process
  int failures = 0;
  for (int succeeding = 0;; ++succeeding) {
    const int64_t live = counting_new::LiveBlocks();
    const int32_t count = cycle(succeeding);
    ASSERT_NE(count, -2);
    if (count < 0 || count == all) break;  // the failure came after the last parameter was added
    EXPECT_EQ(counting_new::LiveBlocks(), live) << "failing after " << succeeding << " allocations";
    ++failures;
  }
  EXPECT_GT(failures, all);  // each parameter's allocations failed in turn
}

TEST_F(AaxBindingTest, TaperOfTheFramework) {
  AAX_CIPlugTaperDelegate<double> taper(0.1, 100.0, 2.0);
  EXPECT_NEAR(taper.NormalizedToReal(0.5), 25.075, 1e-12);
  EXPECT_NEAR(taper.RealToNormalized(25.075), 0.5, 1e-12);
  EXPECT_EQ(taper.NormalizedToReal(-0.5), 0.1);
  EXPECT_EQ(taper.NormalizedToReal(1.5), 100.0);
  EXPECT_EQ(taper.RealToNormalized(500.0), 1.0);
  EXPECT_EQ(taper.NormalizedToReal(std::nan("")), 0.1);
  // Whole numbers round to the nearest, as the framework's switches and lists do.
  AAX_CIPlugTaperDelegate<int32_t> list(0, 2, 1.0);
  EXPECT_EQ(list.NormalizedToReal(0.24), 0);
  EXPECT_EQ(list.NormalizedToReal(0.25), 1);
  EXPECT_EQ(list.NormalizedToReal(0.74), 1);
  EXPECT_EQ(list.NormalizedToReal(0.75), 2);
  EXPECT_EQ(list.NormalizedToReal(-0.5), 0);
  EXPECT_EQ(list.NormalizedToReal(1.5), 2);
  EXPECT_EQ(list.NormalizedToReal(std::nan("")), 0);
  EXPECT_EQ(list.RealToNormalized(1), 0.5);
  EXPECT_EQ(list.RealToNormalized(7), 1.0);
}

TEST_F(AaxBindingTest, HostUpdatesReachTheFramework) {
  Create();
  IParameter* gain = plug->GetParameter(0);
  int32_t changes = 0;
  plug->GetChangeCount(&changes);
  ASSERT_EQ(plug->UpdateParameterNormalizedValue("1", 0.5, 0), 0);
  EXPECT_NEAR(gain->GetNormalized(), 0.5, 1e-9);
  const double before = gain->Value();
  EXPECT_EQ(plug->UpdateParameterNormalizedValue("1", std::nan(""), 0), 0);
  EXPECT_EQ(gain->Value(), before);
  EXPECT_EQ(plug->UpdateParameterNormalizedValue("1", 7.0, 0), 0);
  EXPECT_EQ(gain->GetNormalized(), 1.0);
  EXPECT_EQ(plug->UpdateParameterNormalizedValue("nope", 0.5, 0), -20001);
  ASSERT_EQ(plug->UpdateParameterNormalizedValue("MasterBypassID", 1.0, 0), 0);
  EXPECT_TRUE(plug->MasterBypassOn());
  int32_t after = 0;
  plug->GetChangeCount(&after);
  EXPECT_EQ(after, changes + 3);
}

// The host's value of a switch or a model selector anywhere between its steps: the host
// parameter, the text the host shows (for the value it sends and for the value set) and what
// the plug-in plays all name the same step, the nearest one.
TEST_F(AaxBindingTest, HostValuesBetweenStepsNameOneStepOnBothSides) {
  Create();
  auto* amp = dynamic_cast<Kavrotel*>(static_cast<IPlugBase*>(plug));
  ASSERT_NE(amp, nullptr);
  const double values[] = {0.0, 0.24, 0.25, 0.26, 0.49, 0.5, 0.51, 0.6, 0.74, 0.75, 0.8, 0.99, 1.0};
  struct Case {
    int32_t index;
    const char* steps;  // the step expected at each of the values above
  };
  const Case cases[] = {
      {kParamPedal, "0000011111111"},
      {kParamPedalBypass, "0000011111111"},
      {kParamPreamp, "0000011111111"},
      {kParamCabinetModel, "0011111112222"},
  };
  for (const Case& c : cases) {
    IParameter* p = plug->GetParameter(c.index);
    const std::string id = std::to_string(c.index + 1);
    const int32_t last = p->GetDisplayTextCount() - 1;
    for (size_t v = 0; v < std::size(values); ++v) {
      const double x = values[v];
      const int32_t step = c.steps[v] - '0';
      SCOPED_TRACE(std::string(p->GetName()) + " at " + std::to_string(x));
      AAX_CString sent;
      ASSERT_EQ(plug->GetParameterStringFromValue(id.c_str(), x, &sent, 32), 0);
      ASSERT_EQ(plug->UpdateParameterNormalizedValue(id.c_str(), x, 0), 0);
      // What plays.
      EXPECT_EQ(p->Value(), step);
      if (c.index == kParamPreamp) {
        EXPECT_EQ(amp->preampModel(), step);
      } else if (c.index == kParamCabinetModel) {
        EXPECT_EQ(amp->cabinetModel(), step);
      } else {
        EXPECT_EQ(p->GetBool(), step == 1);
      }
      // What the host holds and shows.
      double normalized = -1.0;
      ASSERT_EQ(plug->GetParameterNormalizedValue(id.c_str(), &normalized), 0);
      EXPECT_EQ(normalized, static_cast<double>(step) / last);
      AAX_CString shown;
      ASSERT_EQ(plug->GetParameterValueString(id.c_str(), &shown, 32), 0);
      EXPECT_STREQ(shown.Get(), p->GetDisplayText(step));
      EXPECT_STREQ(sent.Get(), p->GetDisplayText(step));
    }
  }
}

TEST_F(AaxBindingTest, EditorChangesWaitForTheHost) {
  Create();
  IParameter* gain = plug->GetParameter(0);
  const double before = gain->Value();
  Log().clear();
  plug->BeginParamGesture(0);
  plug->SetParameterFromGUI(0, 0.25);
  plug->EndParamGesture(0);
  EXPECT_EQ(gain->Value(), before);
  EXPECT_THAT(Log(), Contains("automation.PostTouchRequest 1"));
  EXPECT_THAT(Log(), Contains("automation.PostSetValueRequest 1 0.25"));
  EXPECT_THAT(Log(), Contains("automation.PostReleaseRequest 1"));
  Log().clear();
  plug->EndParamGesture(0);  // the host took the click: no gesture began
  EXPECT_THAT(Log(), Not(Contains("automation.PostReleaseRequest 1")));
  ASSERT_EQ(plug->UpdateParameterNormalizedValue("1", 0.25, 0), 0);
  EXPECT_NEAR(gain->GetNormalized(), 0.25, 1e-9);
}

TEST_F(AaxBindingTest, RenderNewInstanceIsNotSilentAndBypassCopies) {
  Create();
  std::vector<float> in(1024), out(1024, 0.0f);
  for (size_t i = 0; i < in.size(); ++i) in[i] = 0.3f * std::sin(0.05f * static_cast<float>(i));
  Render(in, out);
  double energy = 0.0;
  for (float v : out) energy += v * v;
  EXPECT_GT(energy, 1e-6);
  plug->UpdateParameterNormalizedValue("MasterBypassID", 1.0, 0);
  Render(in, out);
  EXPECT_EQ(out, in);
  // Outside a block the transport reads zeros.
  EXPECT_EQ(plug->GetTempo(), 0.0);
  EXPECT_EQ(plug->GetSamplePosition(), 0);
}

// Automation playback updates the models with their current values before every block: the
// convolution tails play on, bit for bit as when they were updated once.
TEST_F(AaxBindingTest, ModelsUpdatedAgainEveryBlockChangeNothing) {
  const size_t total = 8192;
  std::vector<float> signal(total);
  for (size_t i = 0; i < total; ++i)
    signal[i] = 0.5f * std::sin(0.05f * static_cast<float>(i)) * std::exp(-static_cast<float>(i) / 3000.0f);
  for (int32_t block : {1, 64, 1024}) {
    SCOPED_TRACE(block);
    auto render = [&](bool everyBlock) {
      IPlugAAX* amp = Adopt(FromProcedure());
      std::vector<float> out;
      for (size_t start = 0; start < total; start += static_cast<size_t>(block)) {
        if (start == 0 || everyBlock) {
          EXPECT_EQ(amp->UpdateParameterNormalizedValue("11", 1.0, 0), 0);  // Stygra
          EXPECT_EQ(amp->UpdateParameterNormalizedValue("12", 0.5, 0), 0);  // Tassoven
        }
        std::vector<float> in(signal.begin() + static_cast<std::ptrdiff_t>(start),
                              signal.begin() + static_cast<std::ptrdiff_t>(start + block)),
            o(static_cast<size_t>(block), 99.0f);
        float* ins[] = {in.data()};
        float* outs[] = {o.data()};
        RenderChannels(amp, ins, outs, block);
        out.insert(out.end(), o.begin(), o.end());
      }
      return out;
    };
    const std::vector<float> resent = render(true), once = render(false);
    EXPECT_EQ(resent, once);
    double energy = 0;
    for (float v : once) energy += static_cast<double>(v) * v;
    EXPECT_GT(energy, 1e-3);
  }
}

TEST_F(AaxBindingTest, StereoStemsConnectOnlyTheDeclaredChannel) {
  Create();
  IPlugAAX* mono = Adopt(FromProcedure());
  ASSERT_NE(mono, nullptr);
  constexpr int32_t kFrames = 512;
  constexpr float kMarker = 1234.5f;
  std::vector<float> in(kFrames), second(kFrames), reference(kFrames, 0.0f), out(kFrames, 0.0f), marker(kFrames, kMarker);
  for (int32_t i = 0; i < kFrames; ++i) {
    in[i] = 0.3f * std::sin(0.05f * static_cast<float>(i));
    second[i] = 0.7f * std::cos(0.11f * static_cast<float>(i));
  }
  const std::vector<float> secondBefore = second;
  float* monoIns[] = {in.data()};
  float* monoOuts[] = {reference.data()};
  RenderChannels(mono, monoIns, monoOuts, kFrames);
  host.SetStemFormats(0x00010002, 0x00010002);
  float* stereoIns[] = {in.data(), second.data()};
  float* stereoOuts[] = {out.data(), marker.data()};
  RenderChannels(plug, stereoIns, stereoOuts, kFrames);
  double energy = 0.0;
  for (float v : reference) energy += v * v;
  EXPECT_GT(energy, 1e-6);
  EXPECT_EQ(out, reference);
  EXPECT_THAT(marker, testing::Each(kMarker));
  EXPECT_EQ(second, secondBefore);
}

// A context without input buffers leaves the input channel unconnected, and it reads silence:
// bypassed, the output is nothing, not the input of the block before.
TEST_F(AaxBindingTest, AContextWithoutInputsReadsSilence) {
  Create();
  plug->UpdateParameterNormalizedValue("MasterBypassID", 1.0, 0);
  constexpr int32_t kFrames = 256;
  std::vector<float> in(kFrames), out(kFrames, 99.0f);
  for (int32_t i = 0; i < kFrames; ++i) in[i] = 0.3f * std::sin(0.05f * static_cast<float>(i));
  Render(in, out);
  ASSERT_EQ(out, in);
  float* outs[] = {out.data()};
  for (int block = 0; block < 2; ++block) {
    out.assign(kFrames, 99.0f);
    RenderChannels(plug, nullptr, outs, kFrames);
    EXPECT_THAT(out, testing::Each(0.0f)) << "block " << block;
  }
}

TEST_F(AaxBindingTest, NullInstanceContextIsSkipped) {
  Create();
  constexpr int32_t kFrames = 256;
  constexpr float kMarker = 1234.5f;
  std::vector<float> in(kFrames), out(kFrames, 0.0f), untouched(kFrames, kMarker);
  for (int32_t i = 0; i < kFrames; ++i) in[i] = 0.3f * std::sin(0.05f * static_cast<float>(i));
  float* ins[] = {in.data()};
  float* outs[] = {out.data()};
  float* markedOuts[] = {untouched.data()};
  int32_t frames = kFrames;
  // Contexts with audio but no instance: no instance field, and one whose block holds null.
  alignas(8) unsigned char empty[8] = {};
  AAX_SRenderContext noField{}, nullInstance{};
  for (AAX_SRenderContext* c : {&noField, &nullInstance}) {
    c->fields[0] = ins;
    c->fields[1] = markedOuts;
    c->fields[2] = &frames;
    c->fields[6] = &node;
  }
  nullInstance.fields[7] = empty;
  // Then the instance's own context, which must still render.
  alignas(8) unsigned char instance[8];
  ASSERT_EQ(plug->InitPrivateField(7, instance, 8), 0);
  AAX_SRenderContext own{};
  own.fields[0] = ins;
  own.fields[1] = outs;
  own.fields[2] = &frames;
  own.fields[6] = &node;
  own.fields[7] = instance;
  AAX_SRenderContext* list[] = {&noField, nullptr, &nullInstance, &own};
  AAX_CIPlugParameters::StaticRender(list, list + 4);
  EXPECT_THAT(untouched, testing::Each(kMarker));
  double energy = 0.0;
  for (float v : out) energy += v * v;
  EXPECT_GT(energy, 1e-6);
}

TEST_F(AaxBindingTest, StateChunkRoundTripAndHostileRecords) {
  Create();
  const int32_t n = plug->GetParameterCount();
  int32_t size = -1;
  ASSERT_EQ(plug->GetChunkSize(kKvrl, &size), 0);
  EXPECT_EQ(size, 8 * n);
  EXPECT_EQ(plug->GetChunkSize(1234, &size), -20007);
  EXPECT_EQ(size, 0);
  int32_t id = 0;
  EXPECT_EQ(plug->GetChunkIDFromIndex(0, &id), 0);
  EXPECT_EQ(id, kKvrl);
  EXPECT_EQ(plug->GetChunkIDFromIndex(1, &id), -20006);

  ChunkRecord saved(static_cast<size_t>(8 * n));
  ASSERT_EQ(plug->GetChunk(kKvrl, saved.Get()), 0);
  saved.Get()->identifier = kKvrl;
  EXPECT_EQ(saved.Get()->size, 8 * n);
  bool equal = false;
  ASSERT_EQ(plug->CompareChunk(saved.Get(), &equal), 0);
  EXPECT_TRUE(equal);
  // Gain 40 is stored first, little-endian.
  EXPECT_EQ(std::memcmp(saved.Get()->Data(), "\0\0\0\0\0\0\x44\x40", 8), 0);

  plug->UpdateParameterNormalizedValue("1", 0.9, 0);
  ASSERT_EQ(plug->CompareChunk(saved.Get(), &equal), 0);
  EXPECT_FALSE(equal);
  Log().clear();
  ASSERT_EQ(plug->SetChunk(kKvrl, saved.Get()), 0);
  EXPECT_EQ(plug->GetParameter(0)->Value(), 40.0);
  int posted = 0;
  for (const auto& line : Log()) posted += line.rfind("automation.PostSetValueRequest", 0) == 0;
  EXPECT_EQ(posted, n);

  // Short, negative and foreign records change nothing.
  plug->UpdateParameterNormalizedValue("1", 0.9, 0);
  const double moved = plug->GetParameter(0)->Value();
  ChunkRecord shortRecord(80);
  std::memcpy(shortRecord.Get()->Data(), saved.Get()->Data(), 80);
  shortRecord.Get()->size = 80;
  shortRecord.Get()->identifier = kKvrl;
  EXPECT_EQ(plug->SetChunk(kKvrl, shortRecord.Get()), -20008);
  shortRecord.Get()->size = -5;
  EXPECT_EQ(plug->SetChunk(kKvrl, shortRecord.Get()), -20008);
  EXPECT_EQ(plug->SetChunk(99, saved.Get()), -20007);
  EXPECT_EQ(plug->GetParameter(0)->Value(), moved);
  shortRecord.Get()->size = 80;
  ASSERT_EQ(plug->CompareChunk(shortRecord.Get(), &equal), 0);
  EXPECT_FALSE(equal);
  shortRecord.Get()->identifier = 1;
  ASSERT_EQ(plug->CompareChunk(shortRecord.Get(), &equal), 0);
  EXPECT_TRUE(equal);
}

}  // namespace
