/*
 * Checks how a plug-in binding moves parameter values between the GUI, the host and an attached
 * editor, using a binding and a fake editor that each log the calls they receive. Each test builds
 * a fresh plug, drives one path (a GUI edit, a host change, attaching or refreshing an editor,
 * state, presets, MIDI or block processing) and compares the logged call sequences and control
 * values. The binding takes ownership of any editor attached to it. Tests therefore create editors
 * with new and never delete them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/core/plug_fixtures.h"
#include "tests/support/fake_editor.h"

namespace {

using ::testing::ElementsAre;
using Call = TestBinding::HostCall;
using EditorCall = FakeEditor::Call;

std::unique_ptr<TestBinding> MakeTwoParamPlug() {
  auto plug = MakePlug("1-1", 0, 2);
  plug->GetParameter(0)->InitBool("On", false);
  // The tests show this parameter mapping a normalized n to 10 * n^2 over the range 0 to 10. So n
  // = 0.5 gives 2.5, and the plain value 4 normalizes to sqrt(0.4) = 0.632.
  plug->GetParameter(1)->InitDouble("Level", 0, 0, 10, 1, "", "", 2.0);
  return plug;
}

TEST(SetParameterFromGUI, SetsThenTellsTheHostThenNotifiesUnderTheLock) {
  auto plug = MakeTwoParamPlug();
  std::mutex orderMutex;
  std::vector<std::string> order;
  auto note = [&](const std::string& what) {
    std::lock_guard<std::mutex> hold(orderMutex);
    order.push_back(what);
  };
  std::thread other;
  double valueWhenSent = -1;
  // This callback runs inside SetParameterFromGUI. The thread it starts must wait for the instance
  // lock. Its note landing after "changed" shows that the lock is held across both host calls.
  plug->onCall = [&](const Call& call) {
    if (call.kind == Call::kSendParamToHost) {
      valueWhenSent = plug->GetParameter(1)->Value();
      // Another thread asks for the instance lock; it can only have it once the whole
      // operation has returned.
      other = std::thread([&] {
        LockGuard guard(plug->GetLock());
        note("other thread");
      });
      note("sent");
    } else if (call.kind == Call::kParameterChanged) {
      note("changed");
    }
  };
  plug->SetParameterFromGUI(1, 0.5);
  // The thread is joined only after the call returns, because it cannot take the lock earlier.
  // Joining inside the callback, while the lock is held, would deadlock.
  other.join();
  EXPECT_EQ(valueWhenSent, 2.5);  // 10 * 0.5^2: already set when the host hears of it
  // The host first receives the normalized value. The change notice that follows carries the plain
  // value.
  EXPECT_THAT(plug->Calls(), ElementsAre(Call{Call::kSendParamToHost, 1, 0.5}, Call{Call::kParameterChanged, 1, 2.5}));
  EXPECT_THAT(order, ElementsAre("sent", "changed", "other thread"));
}

TEST(AttachEditor, PushesEveryNormalizedValueThenCreatesTheBitmaps) {
  auto plug = MakeTwoParamPlug();
  // Set takes plain values: 1 turns the bool on (normalized 1.0), and 4 normalizes to sqrt(4 /
  // 10).
  plug->GetParameter(0)->Set(1);
  plug->GetParameter(1)->Set(4);
  auto* editor = new FakeEditor(plug.get());
  int control = editor->AddControl(1);
  plug->AttachEditor(editor);
  // The trailing true marks values pushed already normalized, as against the false that
  // RefreshParamControls sends with plain ones. Bitmaps are created only after every parameter has
  // been pushed.
  EXPECT_THAT(editor->Calls(),
              ElementsAre(EditorCall{EditorCall::kUpdateParameterControls, 0, 1.0, true},
                          EditorCall{EditorCall::kUpdateParameterControls, 1, 0.6324555320336759, true},
                          EditorCall{EditorCall::kCreateDrawBitmaps}));
  EXPECT_EQ(plug->GetEditor(), editor);
  EXPECT_DOUBLE_EQ(editor->ControlAt(control)->value, plug->GetParameter(1)->GetNormalized());
}

TEST(AttachEditor, ASecondEditorReplacesAndDeletesTheFirst) {
  auto plug = MakeTwoParamPlug();
  int destroyed = 0;
  auto* first = new FakeEditor(plug.get());
  first->CountDestructionIn(&destroyed);
  plug->AttachEditor(first);
  // Attaching the editor already held must not delete it; otherwise the binding would keep a
  // pointer to a freed editor.
  plug->AttachEditor(first);  // the same editor again stays
  EXPECT_EQ(destroyed, 0);
  auto* second = new FakeEditor(plug.get());
  second->CountDestructionIn(&destroyed);
  plug->AttachEditor(second);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(plug->GetEditor(), second);
  // Destroying the binding deletes the editor it holds, which makes the second count.
  plug.reset();
  EXPECT_EQ(destroyed, 2);
}

TEST(RefreshParamControls, PushesPlainValuesThatTheEditorNormalizes) {
  auto plug = MakeTwoParamPlug();
  auto* editor = new FakeEditor(plug.get());
  int control = editor->AddControl(1);
  plug->AttachEditor(editor);
  // Drops the calls made while attaching, so only the refresh is compared.
  editor->ClearCalls();
  plug->GetParameter(1)->Set(9);
  plug->RefreshParamControls();
  EXPECT_THAT(editor->Calls(), ElementsAre(EditorCall{EditorCall::kUpdateParameterControls, 0, 0.0, false},
                                           EditorCall{EditorCall::kUpdateParameterControls, 1, 9.0, false}));
  // The fake editor normalized the plain 9 itself, giving sqrt(9 / 10) = 0.9487, and marked the
  // control for redraw.
  EXPECT_DOUBLE_EQ(editor->ControlAt(control)->value, 0.9486832980505138);
  EXPECT_TRUE(editor->ControlAt(control)->dirty);
}

TEST(HostParameterChange, UpdatesTheBoundControlsThenNotifies) {
  auto plug = MakeTwoParamPlug();
  auto* editor = new FakeEditor(plug.get());
  int bound = editor->AddControl(0);
  int other = editor->AddControl(1);
  plug->AttachEditor(editor);
  // Clears the binding's log so the attach does not show among the expected calls.
  plug->ClearCalls();
  EXPECT_TRUE(plug->SetParameterFromHost(0, 0.7));
  // Index 2 lies past the two parameters. It is rejected, with no call logged and no control
  // touched.
  EXPECT_FALSE(plug->SetParameterFromHost(2, 0.7));
  // Only controls bound to parameter 0 receive the host's normalized value. The bool's plain value
  // becomes 1.0 in the change notice.
  EXPECT_EQ(editor->ControlAt(bound)->value, 0.7);
  EXPECT_EQ(editor->ControlAt(other)->value, 0.0);
  EXPECT_THAT(plug->Calls(), ElementsAre(Call{Call::kParameterChanged, 0, 1.0}));
}

TEST(NullEditor, EveryPathRunsWithoutOne) {
  auto plug = MakeTwoParamPlug();
  // Every path that may reach the editor runs below with none attached, and still returns its
  // usual result.
  plug->AttachEditor(nullptr);
  EXPECT_EQ(plug->GetEditor(), nullptr);
  plug->SetParameterFromGUI(0, 1.0);
  plug->SetParameterFromHost(1, 0.2);
  plug->RefreshParamControls();
  IStateChunk chunk;
  EXPECT_TRUE(plug->SaveState(chunk));
  EXPECT_EQ(plug->RestoreState(chunk), 16);
  EXPECT_TRUE(plug->ApplyPreset(0));
  plug->Prepare();
  float sample = 1.0f;
  float* buffers[] = {&sample};
  // One input and one output channel of a single frame share the same buffer.
  plug->ProcessHostBlock(buffers, 1, buffers, 1, 1);
  EXPECT_EQ(sample, 1.0f);  // the base block routine copied it through
}

TEST(FakeEditor, ControlIndicesOutsideTheListDoNothing) {
  FakeEditor editor;
  // A control bound to -1 is still appended at index 0; only lookups by index are range-checked.
  editor.AddControl(-1);
  // Setting through index -1 or 1 must leave control 0 untouched, which its value of 0.0 confirms
  // below.
  editor.SetControlValue(-1, 0.5);
  editor.SetControlValue(1, 0.5);
  EXPECT_EQ(editor.GetControl(-1), nullptr);
  EXPECT_EQ(editor.GetControl(1), nullptr);
  ASSERT_NE(editor.GetControl(0), nullptr);
  editor.GetControl(0)->SetHidden(true);
  EXPECT_TRUE(editor.ControlAt(0)->hidden);
  EXPECT_EQ(editor.ControlAt(0)->value, 0.0);
}

// The base binding forwards MIDI events unchanged to the host's outgoing list. It has no note
// names: it answers false and leaves an empty string.
TEST(PlugBase, MidiEventsArePassedOnToTheHost) {
  auto plug = MakePlug("1-1");
  IMidiEvent event;
  event.status = 0x90;
  plug->HandleMidiEvent(event);
  ASSERT_EQ(plug->midiSent.size(), 1u);
  EXPECT_EQ(plug->midiSent[0].status, 0x90);
  char name[32] = "x";
  EXPECT_FALSE(plug->GetMidiNoteName(60, name));
  EXPECT_STREQ(name, "");
}

}  // namespace
