// From the first block after set-up, the plug-in allocates nothing on the audio thread: neither
// through the framework's heap (which refuses and counts here) nor through operator new (counted
// by counting_new.cpp).
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "gui/icontrol.h"
#include "tests/support/counting_new.h"
#include "tests/plugin/amp_fixture.h"
#include "tests/support/failing_heap.h"

namespace {

// The longest block the plug-in prepares for, whatever the host announces.
constexpr int kAnnouncedMaximum = PreparedModels::kMaxBlockSize;

struct FirstBlockCase {
  const char* name;
  int announced;            // the block size the host announces before the stream starts
  std::vector<int> blocks;  // the lengths of the blocks it then sends, repeated
};

// What the host changes at the start of each stretch of blocks: first nothing, then a switch to
// every model this instance has not used yet, the pedal on, and back to models already heard.
struct Change {
  int32_t index;
  double value;
};
const Change kChanges[] = {{-1, 0},
                           {kParamPreamp, 1},         // "Stygra"
                           {kParamCabinetModel, 1},   // "Tassoven"
                           {kParamCabinetModel, 2},   // "Orrindal"
                           {kParamPedalBypass, 1},
                           {kParamPedal, 1},
                           {kParamPreamp, 0},
                           {kParamCabinetModel, 0}};

class FirstBlocks : public ::testing::TestWithParam<FirstBlockCase> {};

// Counted from the first block after the host's set-up (no warm-up): no block and no model
// change on the audio thread calls the heap, neither the framework's (refused here) nor
// operator new (counted here), whatever the block lengths up to the announced size, and beyond
// it on a direct call. A twin with a working heap hears the same: a refused growth would have
// dropped samples.
TEST_P(FirstBlocks, AllocateNothingThroughASwitchToEveryModel) {
  const FirstBlockCase& c = GetParam();
  // Each stretch lasts at least 4 blocks, every length of the case and 4096 samples.
  std::vector<int> lengths;
  std::vector<size_t> stretchStarts;
  size_t total = 0;
  for (size_t stretch = 0; stretch < std::size(kChanges); ++stretch) {
    stretchStarts.push_back(lengths.size());
    size_t samples = 0;
    for (size_t b = 0; b < 4 || b < c.blocks.size() || samples < 4096; ++b) {
      lengths.push_back(c.blocks[lengths.size() % c.blocks.size()]);
      samples += size_t(lengths.back());
    }
    total += samples;
  }
  const std::vector<double> in = amp_test::GuitarSignal(int(total));
  std::vector<double> out(total), expected(total);

  auto plug = std::make_unique<Kavrotel>(PluginInstanceInfo{});
  auto twin = std::make_unique<Kavrotel>(PluginInstanceInfo{});
  for (Kavrotel* p : {plug.get(), twin.get()}) {
    p->SetBlockSize(c.announced);
    p->Prepare(44100.0);
    amp_test::SetPlain(*p, kParamThreshold, -70);
  }
  auto render = [&](Kavrotel& p, std::vector<double>& into) {
    size_t start = 0, stretch = 0;
    for (size_t b = 0; b < lengths.size(); ++b) {
      if (stretch < stretchStarts.size() && b == stretchStarts[stretch]) {
        if (kChanges[stretch].index >= 0) amp_test::SetPlain(p, kChanges[stretch].index, kChanges[stretch].value);
        ++stretch;
      }
      double* ins[1] = {const_cast<double*>(in.data()) + start};
      double* outs[1] = {into.data() + start};
      p.ProcessBlock(ins, outs, lengths[b]);
      start += size_t(lengths[b]);
    }
  };
  {
    LockGuard guard(plug->GetLock());  // held by the binding around the block and its changes
    failing_heap::FailAll(true);
    const int64_t heapBefore = failing_heap::Requests();
    const int64_t newBefore = counting_new::Calls();
    render(*plug, out);
    const int64_t heapCalls = failing_heap::Requests() - heapBefore;
    const int64_t newCount = counting_new::Calls() - newBefore;
    failing_heap::FailAll(false);
    EXPECT_EQ(heapCalls, 0);
    EXPECT_EQ(newCount, 0);
  }
  {
    LockGuard guard(twin->GetLock());
    render(*twin, expected);
  }
  EXPECT_TRUE(out == expected) << "a refused growth dropped samples";
  EXPECT_GT(amp_test::MaxDifference(out, std::vector<double>(total, 0.0)), 1e-3);  // sound, not silence
}

INSTANTIATE_TEST_SUITE_P(
    BlockSizes, FirstBlocks,
    ::testing::Values(FirstBlockCase{"Single", 1, {1}}, FirstBlockCase{"Block16", 16, {16}},
                      FirstBlockCase{"Block64", 64, {64}},
                      FirstBlockCase{"Block100", 100, {100}}, FirstBlockCase{"Block512", 512, {512}},
                      FirstBlockCase{"AnnouncedMaximum", kAnnouncedMaximum, {kAnnouncedMaximum}},
                      FirstBlockCase{"Smaller512", 512, {1, 17, 100, 333, 512, 64}},
                      FirstBlockCase{"SmallerMaximum", kAnnouncedMaximum, {333, 1, kAnnouncedMaximum, 17, 4096, 100}},
                      FirstBlockCase{"Varying1024", 1024, {64, 1, 1024, 17, 256, 2, 333, 1000, 7, 128}},
                      FirstBlockCase{"LongerThanAnnounced64", 64, {100, 64, 1000, 1}},
                      FirstBlockCase{"BeyondTheMaximum", 3 * kAnnouncedMaximum, {3 * kAnnouncedMaximum, 100}}),
    [](const ::testing::TestParamInfo<FirstBlockCase>& info) { return info.param.name; });

// Block sizes up to the host's block size, in a changing order.
int BlockSize(int block) {
  static const int kSizes[] = {64, 1, 1024, 17, 256, 2, 333, 1000, 7, 128};
  return kSizes[block % 10];
}

void RunBlocks(Kavrotel& plug, const std::vector<double>& in, std::vector<double>& out,
               int blocks) {
  size_t start = 0;
  for (int b = 0; b < blocks; ++b) {
    const int n = BlockSize(b);
    if (start + n > in.size()) start = 0;
    double* ins[1] = {const_cast<double*>(in.data()) + start};
    double* outs[1] = {out.data() + start};
    plug.ProcessBlock(ins, outs, n);
    start += n;
  }
}

// The paths of the audio thread that reach the editor, with the plug-in's own editor attached:
// the meters after every block, the pedal group's hidden flags, the pedal light, and host
// automation of every parameter showing the value on its controls.
TEST(Realtime, EditorPathsAllocateNothingWithTheRealEditor) {
  const std::vector<double> in = amp_test::GuitarSignal(20000);
  std::vector<double> out(in.size());
  auto plug = amp_test::MakePrepared();
  IEditor* editor = plug->GetEditor();
  ASSERT_NE(editor, nullptr);
  ASSERT_NE(editor->GetControl(25), nullptr);
  LockGuard guard(plug->GetLock());
  failing_heap::FailAll(true);
  const int64_t heapBefore = failing_heap::Requests();
  const int64_t before = counting_new::Calls();
  RunBlocks(*plug, in, out, 100);
  for (double v : {1.0, 0.0, 1.0}) {
    amp_test::SetPlain(*plug, kParamPedal, v);
    amp_test::SetPlain(*plug, kParamPedalBypass, v);
  }
  for (int32_t i = 0; i < kParamCount; ++i) {
    plug->SetParameterFromHost(i, 0.75);
    RunBlocks(*plug, in, out, 3);
  }
  const int64_t during = counting_new::Calls() - before;
  const int64_t heapCalls = failing_heap::Requests() - heapBefore;
  failing_heap::FailAll(false);
  EXPECT_EQ(during, 0);
  EXPECT_EQ(heapCalls, 0);
  // And the editor heard all of it.
  EXPECT_EQ(static_cast<IControl*>(editor->GetControl(Kavrotel::kInputMeterControl))->GetValue(),
            plug->chain().InputMeterLevel());
  EXPECT_FALSE(static_cast<IControl*>(editor->GetControl(18))->IsHidden());
  EXPECT_EQ(static_cast<IControl*>(editor->GetControl(Kavrotel::kPedalLightControl))->GetValue(), 1.0);
  EXPECT_EQ(static_cast<IControl*>(editor->GetControl(3))->GetValue(), 0.75);  // Gain
}

}  // namespace
