/*
 * Builds the test plug-in on the VST2 binding. The create function reads the two globals on each
 * call: it either throws or constructs a FixturePlug from the current layout. The constructor
 * turns that layout into the descriptor and then initialises the three parameters. The overrides
 * record what reaches them (parameter indices, SysEx events, reset count, a null input array).
 * While throws is set, Reset, ProcessBlock and GetMidiNoteName throw instead.
 */
#include "tests/vst2/fixture_plug.h"

#include <cstring>
#include <new>
#include <stdexcept>

#include "bindings/vst2/vst2_entry.h"

// Read at each CreateVST2Plugin call, so a test sets them before the host creates the effect.
FixtureLayout gFixtureLayout;
bool gFixtureCreationThrows = false;

namespace {
PluginDescriptor FixtureFacts(const FixtureLayout& layout) {
  PluginDescriptor facts;
  facts.effectName = "Fixture";
  facts.productName = "Fixture product";
  facts.vendorName = "Quenvald";
  facts.version = 0x10203;
  facts.uniqueId = 0x4B56524C;
  // Taken from the enum so the descriptor's count matches the parameters initialised in the
  // constructor.
  facts.paramCount = FixturePlug::kParamCount;
  facts.presetCount = 2;
  facts.channelIO = layout.channelIO;
  facts.doesMidi = layout.doesMidi;
  facts.isInstrument = layout.isInstrument;
  facts.doesStateChunks = layout.doesStateChunks;
  return facts;
}
}  // namespace

FixturePlug::FixturePlug(IPlugInstanceInfo info, FixtureLayout layout) : IPlugVST(info, FixtureFacts(layout)) {
  GetParameter(kGain)->InitDouble("Gain", 40, 0.2, 100, 0.01, "%", "", 2.0);
  // InitEnum comes first so that the display texts below attach to indices 0 to 2 of a three-entry
  // list.
  GetParameter(kModel)->InitEnum("Model", 0, 3);
  GetParameter(kModel)->SetDisplayText(0, "Vellmoth");
  GetParameter(kModel)->SetDisplayText(1, "Tassoven");
  GetParameter(kModel)->SetDisplayText(2, "Orrindal");
  GetParameter(kSwitch)->InitBool("Switch", false);
}

void FixturePlug::ParameterChanged(int32_t paramIdx) { changed.push_back(paramIdx); }

void FixturePlug::ProcessBlock(double** inputs, double** outputs, int32_t frames) {
  // Thrown before anything is recorded, so a throwing block leaves inputArrayWasNull as the
  // previous block set it.
  if (throws) throw std::bad_alloc();
  inputArrayWasNull = inputs == nullptr;
  IPlugVST::ProcessBlock(inputs, outputs, frames);
}

bool FixturePlug::Reset() {
  // Counted before the throw, so a Reset that throws still shows up in resets.
  ++resets;
  if (throws) throw std::runtime_error("reset");
  return true;
}

void FixturePlug::HandleSysExEvent(const ISysExEvent& event) { sysex.push_back(event); }

bool FixturePlug::GetMidiNoteName(int32_t note, char* textOut) {
  if (throws) throw std::runtime_error("note name");
  // Longer than the host's record holds: the binding bounds it.
  std::memset(textOut, 'n', 100);
  textOut[100] = 0;
  // The text is written whatever the note, but only note 60 reports success.
  return note == 60;
}

IPlugVST* CreateVST2Plugin(const IPlugInstanceInfo& info) {
  // Thrown before the allocation, so a throwing create leaves no instance behind.
  if (gFixtureCreationThrows) throw std::bad_alloc();
  return new FixturePlug(info, gFixtureLayout);
}
