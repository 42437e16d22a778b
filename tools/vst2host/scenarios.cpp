// The VST2 host's scenarios, each on the DLL as shipped and loaded afresh: the module and its
// record, the dispatcher and every text in guarded buffers, the three audio entries with
// parameter changes, programs and banks through chunks, the heap calls of the audio paths
// counted through the DLL's import table (the model tour among them), and the shutdown; the
// editor's is in scenarios_editor.cpp.
#include "tools/vst2host/scenarios.h"

#include <cmath>
#include <cstring>
#include <string>

#include "tools/vst2host/effect_session.h"
#include "tools/vst2host/tour_render.h"
#include "tools/vst3host/allocation_counter.h"
#include "tools/vst3host/riff_synth.h"

namespace vst2host {

using namespace vst2;
using vst3host::Checks;

namespace {

// Frames per block for every render here that does not take its size from the tour table.
constexpr int32_t kBlock = 512;

// Synthesises 44100 frames and then resizes the result. A longer request is padded with zeros and
// a shorter one is cut; the longest used here, 24 blocks of 512 (12288 frames), is cut.
std::vector<float> Riff(size_t frames) {
  std::vector<float> riff = vst3host::SynthesiseRiff(44100);
  riff.resize(frames);
  return riff;
}

// The sum of squares, added up in double. It is used only to test that a render is louder than a
// small threshold.
double Energy(const std::vector<float>& s) {
  double e = 0;
  for (float v : s) e += static_cast<double>(v) * v;
  return e;
}

// The loader's error text is joined to the check's message, so a failed load explains itself.
// Callers return when this gives false.
bool Load(const std::string& dll, Vst2Module& module, Checks& c) {
  std::string error;
  return c.That(module.Load(dll, error), "load: " + error);
}

void ScenarioModule(const std::string& dll, Checks& c) {
  Vst2Module module;
  if (!Load(dll, module, c)) return;
  c.That(module.MainAlias() != nullptr, "the DLL exports main as well");
  // The effect made through main is closed at once; only its magic number is checked.
  AEffect* viaMain = module.MainAlias() ? module.MainAlias()(&RecordingHost::Callback) : nullptr;
  c.That(viaMain && viaMain->magic == kEffectMagic, "main makes an effect");
  if (viaMain) viaMain->dispatcher(viaMain, effClose, 0, 0, nullptr, 0);
  // Called with a null host callback, the entry must still give an effect that opens and answers
  // identify.
  AEffect* headless = module.Entry()(nullptr);
  c.That(headless != nullptr, "VSTPluginMain(NULL) gives a working effect");
  if (headless) {
    c.That(headless->dispatcher(headless, effOpen, 0, 0, nullptr, 0) == 0, "it opens without a host");
    c.That(headless->dispatcher(headless, effIdentify, 0, 0, nullptr, 0) == kIdentifyAnswer, "and answers");
    headless->dispatcher(headless, effClose, 0, 0, nullptr, 0);
  }
  Effect e;
  if (!c.That(e.Create(module, false), "VSTPluginMain makes an effect")) return;
  const AEffect& r = *e.effect;
  c.That(r.numPrograms == 1 && r.numParams == 19, "1 program, 19 parameters");
  c.That(r.numInputs == 1 && r.numOutputs == 1, "mono in, mono out");
  // The editor bit is masked off, so this check holds whether or not the effect has an editor.
  c.That((r.flags & ~effFlagsHasEditor) == 0x1018, "replacing, double replacing, mono; no program chunks");
  c.That(r.uniqueID == 0x4B56524C && r.version == 10000, "unique id KVRL, version 10000");
  c.That(r.ioRatio == 1.0f && r.initialDelay == 0 && r.object && !r.resvd1 && !r.resvd2, "the other fields");
  c.That(r.process && r.processReplacing && r.processDoubleReplacing && r.setParameter && r.getParameter,
         "every callback set");
  c.That(e.Dispatch(effIdentify) == kIdentifyAnswer && e.Dispatch(effGetVstVersion) == 2400 &&
             e.Dispatch(effGetPlugCategory) == kPlugCategEffect,
         "identify, version, category");
}

void ScenarioDispatcher(const std::string& dll, Checks& c) {
  Vst2Module module;
  if (!Load(dll, module, c)) return;
  Effect e;
  // These are set before Create so that the effect's open can ask the host for them, which the
  // next check confirms.
  e.host.productString = "Sawstudio";
  e.host.vendorVersion = 60102;
  if (!c.That(e.Create(module), "create and open")) return;
  c.That(!e.host.CallsOf(audioMasterGetProductString).empty() && !e.host.CallsOf(audioMasterGetVendorVersion).empty(),
         "effOpen asks the host's product and version");
  bool bounded = true, all = true;
  // Runs the index from -1 to 19, one below and one past the 19 parameters, so out-of-range
  // indexes must also keep their texts inside the given size: 32 for parameter texts and 24 for
  // program names. Text reports this through its last argument.
  for (int32_t i = -1; i <= 19; ++i) {
    for (VstInt32 op : {effGetParamName, effGetParamLabel, effGetParamDisplay}) {
      e.Text(op, i, 32, &bounded);
      all = all && bounded;
    }
    e.Text(effGetProgramNameIndexed, i, 24, &bounded);
    all = all && bounded;
  }
  c.That(all, "every parameter name, label and display and every program name stays inside its buffer");
  c.That(e.Text(effGetParamName, 0, 32, nullptr) == "Gain" && e.Text(effGetParamLabel, 0, 32, nullptr) == "%" &&
             e.Text(effGetParamDisplay, 0, 32, nullptr) == "40.00",
         "Gain, %, 40.00");
  c.That(e.Text(effGetParamDisplay, 10, 32, nullptr) == "Borkan" && e.Text(effGetParamDisplay, 13, 32, nullptr) == "off",
         "list and switch texts");
  c.That(e.Text(effGetEffectName, 0, 32, nullptr) == "Kavrotel" && e.Text(effGetVendorString, 0, 32, nullptr) == "Quenvald",
         "effect and vendor names");
  c.That(e.Text(effGetProgramName, 0, 24, nullptr) == "Empty", "the program is Empty");
  // The dispatcher takes a non-const pointer, so the literal is cast. The list parameter 11 must
  // accept a known text and show it back, and it must refuse one it does not know.
  c.That(e.Dispatch(effString2Parameter, 11, 0, const_cast<char*>("Orrindal")) == 1 &&
             e.Text(effGetParamDisplay, 11, 32, nullptr) == "Orrindal",
         "a text sets a list parameter");
  c.That(e.Dispatch(effString2Parameter, 11, 0, const_cast<char*>("Foo")) == 0, "an unknown text is refused");
  c.That(e.Dispatch(effCanDo, 0, 0, const_cast<char*>("receiveVstTimeInfo")) == 1 &&
             e.Dispatch(effCanDo, 0, 0, const_cast<char*>("receiveVstMidiEvent")) == 0,
         "canDo");
  VstPinProperties pin{};
  // Input pin 0 must answer with its label and the active flag; pin 1 is past the single input and
  // must answer 0.
  c.That(e.Dispatch(effGetInputProperties, 0, 0, &pin) == 1 && std::strcmp(pin.label, "Input 1") == 0 &&
             pin.flags == kVstPinIsActive && e.Dispatch(effGetInputProperties, 1, 0, &pin) == 0,
         "input pin");
  e.effect->setParameter(e.effect, 0, 0.5f);
  c.That(e.effect->getParameter(e.effect, 0) == 0.5f, "setParameter then getParameter");
  c.That(e.Dispatch(effSetSpeakerArrangement, 0, 0, nullptr) == 1, "speaker arrangement");
  // Each of these opcodes, and 9999 as well, must answer 0.
  for (VstInt32 op : {43, 44, 49, 52, 67, 68, 71, 72, 77, 9999}) c.That(e.Dispatch(op) == 0, "opcode answers 0");
}

void ScenarioProcessing(const std::string& dll, Checks& c) {
  Vst2Module module;
  if (!Load(dll, module, c)) return;
  // single, dual and accumulating each test one entry and get identical parameter changes. grown
  // is announced 512 frames and reference 2048, for the long-block comparison below.
  Effect single, dual, accumulating, grown, reference;
  if (!c.That(single.Create(module) && dual.Create(module) && accumulating.Create(module) &&
                  grown.Create(module, true, 512) && reference.Create(module, true, 2048),
              "five effects"))
    return;
  const std::vector<float> riff = Riff(24 * kBlock);
  size_t differing = 0, notAdded = 0;
  double energy = 0;
  for (int32_t b = 0; b < 24; ++b) {
    // Every block sends the same change to all three effects so that their states match. Block b
    // sets parameter b % 19 to fmod(0.37 b, 1); for example, block 3 sets parameter 3 to about
    // 0.11.
    for (Effect* e : {&single, &dual, &accumulating}) e->effect->setParameter(e->effect, b % 19, std::fmod(0.37f * b, 1.0f));
    std::vector<float> in(riff.begin() + b * kBlock, riff.begin() + (b + 1) * kBlock);
    std::vector<float> out = single.Replacing(in);
    std::vector<double> outD = dual.DoubleReplacing(std::vector<double>(in.begin(), in.end()));
    // A size mismatch ends the scenario, because the loop below reads both outputs sample by
    // sample.
    if (outD.size() != out.size()) {
      c.That(false, "the double entry leaves the host's input as it was");
      return;
    }
    // The buffer starts at 0.125, so the accumulating entry must give 0.125 plus the replacing
    // output. The allowed error is 2.5e-7 of the magnitude, which is about two float steps.
    std::vector<float> acc(kBlock, 0.125f);
    accumulating.Accumulating(in, acc);
    for (int32_t i = 0; i < kBlock; ++i) {
      // A sample counts as differing unless the float output equals the double output rounded to
      // float exactly.
      differing += out[i] != static_cast<float>(outD[i]);
      notAdded += std::fabs(acc[i] - (0.125f + out[i])) > 2.5e-7f * (0.125f + std::fabs(out[i]));
    }
    energy += Energy(out);
  }
  c.That(energy > 1e-3, "the amplifier is heard");
  c.That(differing == 0, "processReplacing gives processDoubleReplacing's output rounded: " + std::to_string(differing));
  c.That(notAdded == 0, "process adds processReplacing's output to the buffer: " + std::to_string(notAdded));
  // Run in slices of the 512 announced, as close to one 2048-frame block as the per-block restart
  // of the anti-denormal noise allows.
  std::vector<float> long4(riff.begin(), riff.begin() + 2048);
  // grown was announced 512 frames but receives one 2048-frame block, while reference was
  // announced 2048. They must agree to within 1e-5, and the last 512 frames of the sliced render
  // must carry energy, which shows the block's tail was processed rather than left silent.
  const std::vector<float> sliced = grown.Replacing(long4), whole = reference.Replacing(long4);
  double difference = 0;
  for (size_t i = 0; i < sliced.size(); ++i)
    difference = std::fmax(difference, std::fabs(static_cast<double>(sliced[i]) - whole[i]));
  c.That(difference < 1e-5 && Energy(std::vector<float>(sliced.end() - 512, sliced.end())) > 1e-6,
         "a 2048 block after announcing 512 is processed whole: " + std::to_string(difference));
}

void ScenarioChunks(const std::string& dll, Checks& c) {
  Vst2Module module;
  if (!Load(dll, module, c)) return;
  Effect a, b;
  if (!c.That(a.Create(module) && b.Create(module), "two effects")) return;
  a.effect->setParameter(a.effect, 0, 0.75f);
  a.effect->setParameter(a.effect, 10, 1.0f);
  // Argument 1 asks for the program chunk and 0 for the bank chunk, as the checks' texts name
  // them. Parameters 0 and 10 are changed first, so that the restored chunk can be seen to carry
  // them.
  const std::vector<uint8_t> program = a.GetChunk(1), bank = a.GetChunk(0);
  const uint8_t header[8] = {0x74, 0x66, 0x66, 0x70, 0, 0, 1, 0};
  c.That(program.size() == 160 && std::memcmp(program.data(), header, 8) == 0, "a 160-byte program chunk");
  c.That(bank.size() == 170 && bank[8] == 5 && std::memcmp(bank.data() + 12, "Empty", 5) == 0 && bank[17] == 1,
         "a 170-byte bank chunk of Empty");
  c.That(b.SetChunk(1, program) == 1 && b.GetChunk(1) == program, "the program restores in another effect");
  c.That(b.effect->getParameter(b.effect, 0) == 0.75f, "and sets its parameters");
  Effect fresh;
  // A third effect receives the bank chunk. It then serves for the refusal checks, so the two
  // effects above stay untouched.
  fresh.Create(module);
  c.That(fresh.SetChunk(0, bank) == 1 && fresh.GetChunk(0) == bank, "the bank restores in another effect");
  // This is taken before any refused chunk, so that the comparison at the end shows the refused
  // chunks changed nothing.
  const std::vector<uint8_t> before = fresh.GetChunk(1);
  // The chunks are cut to 100 and 14 bytes; both must be refused.
  std::vector<uint8_t> shortProgram(program.begin(), program.begin() + 100);
  std::vector<uint8_t> shortBank(bank.begin(), bank.begin() + 14);
  c.That(fresh.SetChunk(1, shortProgram) == 0 && fresh.SetChunk(0, shortBank) == 0, "short chunks are refused");
  // A valid data pointer is given with size -1 and with size 0; both must be refused.
  c.That(fresh.Dispatch(effSetChunk, 1, -1, const_cast<uint8_t*>(program.data())) == 0 &&
             fresh.Dispatch(effSetChunk, 1, 0, const_cast<uint8_t*>(program.data())) == 0,
         "no size is refused");
  c.That(fresh.GetChunk(1) == before && std::string(fresh.Text(effGetProgramName, 0, 24, nullptr)) == "Empty",
         "a refused chunk changes nothing");
}

// Each render in a fresh effect, counted from its first block: the three entries with every
// parameter changing between blocks, then the model tour at every size of its table through each
// entry, which switches to every model not yet used in the effect (a block beyond the announced
// size among them). The set-up must make heap calls (so the count is live); the blocks and the
// parameter changes between them must not.
void ScenarioRealtime(const std::string& dll, Checks& c) {
  Vst2Module module;
  if (!Load(dll, module, c)) return;
  vst3host::AllocationCounter counter;
  // Patches the DLL's heap imports so the counter sees its calls. An empty list means nothing
  // would be counted, so the scenario stops. Unhook at the end undoes the patch.
  const std::vector<std::string> hooked = counter.Hook(dll);
  if (!c.That(!hooked.empty(), "the DLL's heap imports hooked")) return;
  // The count must rise during set-up. This shows the hook is live, so the unchanged count
  // required later means something.
  const long long beforeSetUp = counter.Calls();
  {
    Effect e;
    if (!c.That(e.Create(module), "create")) return;
    c.That(counter.Calls() > beforeSetUp, "the set-up's heap calls are counted");
    std::vector<float> in = Riff(kBlock), out(kBlock);
    std::vector<double> inD(in.begin(), in.end()), outD(kBlock);
    float* fi[] = {in.data()};
    float* fo[] = {out.data()};
    double* di[] = {inD.data()};
    double* dd[] = {outD.data()};
    const long long before = counter.Calls();
    // In 57 blocks, b % 3 gives each of the three entries 19 blocks, and b % 19 changes every
    // parameter three times. Events with a null pointer, and idle calls, are among the calls that
    // must make no heap call.
    for (int32_t b = 0; b < 57; ++b) {
      e.effect->setParameter(e.effect, b % 19, std::fmod(0.37f * b, 1.0f));
      e.effect->getParameter(e.effect, b % 19);
      e.Dispatch(effProcessEvents, 0, 0, nullptr);
      e.Dispatch(effIdle);
      switch (b % 3) {
        case 0: e.effect->processReplacing(e.effect, fi, fo, kBlock); break;
        case 1: e.effect->process(e.effect, fi, fo, kBlock); break;
        default: e.effect->processDoubleReplacing(e.effect, di, dd, kBlock); break;
      }
    }
    c.That(counter.Calls() == before, "the audio entries and parameter changes make no heap call: " +
                                          std::to_string(counter.Calls() - before));
  }
  // Every entry is run at every size of the tour table, each in a fresh effect, so that each
  // render's first switch to every model happens inside the count. A failed create skips only that
  // combination.
  for (TourRender::Entry entry : {TourRender::kReplacing, TourRender::kAccumulating, TourRender::kDoubleReplacing}) {
    for (const vst3host::TourSize& size : vst3host::kTourSizes) {
      const std::string what = std::string(" through ") + TourRender::EntryName(entry) + ", blocks of " +
                               std::to_string(size.block) + " after announcing " + std::to_string(size.announced);
      TourRender render(size.block, entry);
      Effect e;
      if (!c.That(e.Create(module, true, size.announced), "create" + what)) continue;
      // Run receives a reader of the counter, so it can count around its own blocks rather than
      // around the set-up.
      const vst3host::TourCounts counts = render.Run(e.effect, [&] { return counter.Calls(); });
      c.That(counts.Total() == 0,
             "the first switch to every model makes no heap call" + what + ": " + counts.Describe());
      c.That(render.AllFinite() && render.Peak() > 1e-3, "the tour is heard and finite" + what);
    }
  }
  counter.Unhook();
}

void ScenarioLifecycle(const std::string& dll, Checks& c) {
  // The module is declared inside the loop, so it is freed at the end of the first round and
  // loaded again in the second.
  for (int round = 0; round < 2; ++round) {
    Vst2Module module;
    if (!Load(dll, module, c)) return;
    Effect a, b;
    c.That(a.Create(module) && b.Create(module), "two effects from one module");
    std::vector<float> out = a.Replacing(Riff(kBlock));
    c.That(Energy(out) > 0, "the first effect plays");
    // The first effect is closed before the second renders again, so the second must keep working
    // without it.
    a.Close();
    c.That(Energy(b.Replacing(Riff(kBlock))) > 0, "the second plays on after the first closed");
    b.Close();
  }  // the module is freed and loaded again
}

}  // namespace

const std::vector<NamedScenario>& AllScenarios() {
  // Built once, on the first call; each name selects a scenario function. The editor's scenario is
  // defined in scenarios_editor.cpp.
  static const std::vector<NamedScenario> scenarios = {
      {"module", ScenarioModule},       {"dispatcher", ScenarioDispatcher}, {"processing", ScenarioProcessing},
      {"chunks", ScenarioChunks},       {"realtime", ScenarioRealtime},     {"editor", ScenarioEditor},
      {"lifecycle", ScenarioLifecycle},
  };
  return scenarios;
}

}  // namespace vst2host
