// Scenarios of the audio path: a fresh instance is heard, bypass passes the input through and
// survives a new set-up, 64-bit processing, parameter queues, blocks longer than announced or
// without an input bus written whole, and host input that must be refused cleanly.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/vst3/vst3_edit_controller.h"
#include "tools/vst3host/scenario_support.h"

namespace vst3host {

// Runs two sessions in turn, a 32-bit one for sound, bypass and bypass across a second set-up,
// then a 64-bit one; a session that fails to open ends the scenario, so the 64-bit part is skipped
// when the first cannot be made.
void ScenarioProcessing(const std::string& bundle, Checks& c) {
  {
    Session s(bundle, c);
    if (!s.Ok()) return;
    std::vector<float> in = Sine(kBlock, 220, 0.3), out;
    tresult r = kResultFalse;
    // Eight blocks run and only the last block's output and result are kept, so the checks see the
    // instance after it has settled; r starts as kResultFalse, so the check passes only if
    // kResultOk is stored into it.
    for (int i = 0; i < 8; ++i) out = RunBlock(s.instance, in, nullptr, &r);
    c.That(r == kResultOk, "process answers kResultOk");
    c.That(AllFinite(out) && Rms(out) > 1e-4, "a fresh instance is heard (every filter set before the first block)");

    ParameterChanges bypassOn;
    bypassOn.Add(kBypassId, 1.0);
    std::vector<float> bypassed = RunBlock(s.instance, in, &bypassOn);
    c.That(SameSamples(bypassed, in), "bypassed output equals the input");
    // The bypass arrived only through the process queue, so this shows a change made in process
    // reaches the controller as well.
    c.That(s.instance.controller->getParamNormalized(kBypassId) == 1.0, "the controller reports bypass on");

    // A new rate or block size must not drop a host-set bypass.
    s.instance.component->setActive(0);
    // VST3 calls setupProcessing while the component is inactive, hence the setActive(0) before it
    // and setActive(1) after it.
    ProcessSetup setup{kRealtime, kSample32, 1024, 48000};
    c.That(s.instance.processor->setupProcessing(setup) == kResultOk, "a second setupProcessing");
    s.instance.component->setActive(1);
    // No queue is passed here: the output can equal the input only if the earlier bypass is still
    // on.
    c.That(SameSamples(RunBlock(s.instance, in, nullptr), in), "bypass survives setupProcessing");

    // Two points in one queue: were the first point, 0.9, applied, the block would stay bypassed;
    // only the last point, 0.5, must count and read as off.
    ParameterChanges bypassHalf;
    bypassHalf.Add(kBypassId, 0.9);
    bypassHalf.Add(kBypassId, 0.5);
    c.That(!SameSamples(RunBlock(s.instance, in, &bypassHalf), in), "the last point 0.5 turns bypass off");
  }
  {
    Session s(bundle, c, kSample64);
    if (!s.Ok()) return;
    c.That(s.instance.processor->canProcessSampleSize(kSample64) == kResultTrue, "64-bit processing offered");
    // out starts at 7.0 and the input never exceeds 0.25, so the bit-for-bit check below fails
    // unless every bypassed sample is overwritten.
    std::vector<double> in(kBlock), out(kBlock, 7.0);
    // in[i] = 0.25 * sin(0.05 * i); for example i = 0 gives 0, so the first sample is silent and
    // the peak is 0.25.
    for (int32 i = 0; i < kBlock; ++i) in[static_cast<size_t>(i)] = 0.25 * std::sin(i * 0.05);
    c.That(s.instance.Process64(in.data(), out.data(), kBlock, nullptr) == kResultOk, "64-bit process");
    bool finite = true, heard = false;
    // finite needs every sample to be finite; heard needs only one sample above 1e-6 in magnitude.
    for (double v : out) {
      finite = finite && std::isfinite(v);
      heard = heard || std::fabs(v) > 1e-6;
    }
    c.That(finite && heard, "64-bit output is heard and finite");
    ParameterChanges bypassOn;
    bypassOn.Add(kBypassId, 1.0);
    // memcmp runs only after process answers kResultOk and compares all kBlock doubles byte for
    // byte, so any arithmetic that changes even one bit fails where a tolerance would pass.
    c.That(s.instance.Process64(in.data(), out.data(), kBlock, &bypassOn) == kResultOk &&
               std::memcmp(in.data(), out.data(), sizeof(double) * kBlock) == 0,
           "64-bit bypass copies the input bit for bit");
  }
}

// Checks that queue points reach the controller, that raising parameter 2 raises the level, and
// which preset values restore the one preset or are ignored.
void ScenarioAutomation(const std::string& bundle, Checks& c) {
  Session s(bundle, c);
  if (!s.Ok()) return;
  IEditController* ctl = s.instance.controller;
  // Read before any change so the later preset restore can be compared with it exactly.
  const double masterAsStored = ctl->getParamNormalized(2);  // what the one preset holds
  std::vector<float> in = Sine(kBlock, 110, 0.3);
  for (int i = 0; i < 4; ++i) RunBlock(s.instance, in, nullptr);
  // Four warm-up blocks run first; before is the fifth block, at the stored Master value.
  std::vector<float> before = RunBlock(s.instance, in, nullptr);

  ParameterChanges master;
  master.Add(2, 0.1);
  master.Add(2, 0.9);  // only the last point of a queue counts
  RunBlock(s.instance, in, &master);
  c.That(std::fabs(ctl->getParamNormalized(2) - 0.9) < 1e-9, "a queue's last point is applied");
  std::vector<float> after = RunBlock(s.instance, in, nullptr);
  // The level must grow by more than half: for example, a before RMS of 0.1 needs an after RMS
  // above 0.15.
  c.That(Rms(after) > Rms(before) * 1.5, "raising Master through the queue raises the output");

  ParameterChanges pastThePreset;
  pastThePreset.Add(kPresetId, 1.0);  // the step past the one preset
  tresult r = kResultFalse;
  RunBlock(s.instance, in, &pastThePreset, &r);
  // Master must still read 0.9 from the earlier queue, so the value 1.0 must leave it untouched.
  c.That(r == kResultOk && std::fabs(ctl->getParamNormalized(2) - 0.9) < 1e-9,
         "the preset value 1.0 names no preset: nothing changes");
  ParameterChanges preset;
  preset.Add(kPresetId, 0.5);  // within the one preset's step
  RunBlock(s.instance, in, &preset, &r);
  // Exact equality, not a tolerance: the restore must give back the stored value itself.
  c.That(r == kResultOk && ctl->getParamNormalized(2) == masterAsStored, "the preset value 0.5 restores the one preset");

  ParameterChanges unknown;
  unknown.Add(4711, 0.5);
  RunBlock(s.instance, in, &unknown, &r);
  // Only the result is checked; no parameter reading depends on id 4711.
  c.That(r == kResultOk, "an unknown parameter id in a queue is ignored");
}

// Checks over-long blocks, a missing input bus, flush calls, malformed ProcessData, refused
// arrangements and sample sizes, clamping of out-of-range queue values, and that processing goes
// on afterwards.
void ScenarioHostInput(const std::string& bundle, Checks& c) {
  Session s(bundle, c);
  if (!s.Ok()) return;
  IAudioProcessor* proc = s.instance.processor;
  std::vector<float> in = Sine(kBlock, 330, 0.3);
  RunBlock(s.instance, in, nullptr);

  const double gainAsStored = s.instance.controller->getParamNormalized(0);  // what the one preset holds
  // The length 2 * kBlock + 7 exceeds the announced kBlock and is no multiple of it.
  std::vector<float> longIn = Sine(kBlock * 2 + 7, 330, 0.3);
  tresult r = kInvalidArgument;
  std::vector<float> longOut = RunBlock(s.instance, longIn, nullptr, &r);
  c.That(r == kResultOk, "a block longer than announced is processed");
  // The last kBlock samples lie wholly past the announced size, so processing that stops early
  // fails the RMS check on that tail.
  c.That(AllFinite(longOut) && std::count(longOut.begin(), longOut.end(), 1234.5f) == 0 &&
             Rms(std::vector<float>(longOut.end() - kBlock, longOut.end())) > 1e-4,
         "every sample of a block longer than announced is written, to its end");

  // Without an input bus: what the plug-in still rings with dies away, as after silence.
  std::vector<float> noInput(kBlock * 2 + 7);
  float* noInputChannels[1] = {noInput.data()};
  // One output bus with one channel; numInputs and inputs stay zero from the value-initialisation
  // of ProcessData.
  AudioBusBuffers outOnly{};
  outOnly.numChannels = 1;
  outOnly.channelBuffers32 = noInputChannels;
  ProcessData withoutInput{};
  withoutInput.symbolicSampleSize = kSample32;
  withoutInput.numSamples = static_cast<int32>(noInput.size());
  withoutInput.numOutputs = 1;
  withoutInput.outputs = &outOnly;
  bool processed = true, written = true;
  for (int block = 0; block < 16; ++block) {
    // Each block first refills the output with 1234.5f, so any sample that block leaves unwritten
    // is counted.
    noInput.assign(noInput.size(), 1234.5f);
    processed = processed && proc->process(withoutInput) == kResultOk;
    written = written && AllFinite(noInput) && std::count(noInput.begin(), noInput.end(), 1234.5f) == 0;
  }
  c.That(processed && written, "blocks without an input bus are processed, every output sample written");
  // Only the last of the 16 blocks is checked: by then the sine fed earlier must have decayed
  // below 1e-3.
  c.That(std::all_of(noInput.begin(), noInput.end(), [](float v) { return std::fabs(v) < 1e-3f; }),
         "without an input bus the input is silence");

  // No buses and zero samples, so this call only delivers parameter changes.
  ProcessData empty{};
  empty.symbolicSampleSize = kSample32;
  ParameterChanges gain;
  gain.Add(0, 0.5);
  empty.inputParameterChanges = &gain;
  c.That(proc->process(empty) == kResultOk, "a flush call without buses and samples is accepted");
  c.That(std::fabs(s.instance.controller->getParamNormalized(0) - 0.5) < 1e-9, "the flush call applies its changes");
  empty.inputParameterChanges = nullptr;
  // The same data with kBlock samples but still no buses must now be refused.
  empty.numSamples = kBlock;
  c.That(proc->process(empty) == kInvalidArgument, "samples without buses are refused");

  AudioBusBuffers inBus{}, outBus{};
  inBus.numChannels = outBus.numChannels = 1;
  // Both buses claim one channel, but channelBuffers32 is still null from value-initialisation.
  ProcessData nullBuffers{};
  nullBuffers.symbolicSampleSize = kSample32;
  nullBuffers.numSamples = kBlock;
  nullBuffers.numInputs = nullBuffers.numOutputs = 1;
  nullBuffers.inputs = &inBus;
  nullBuffers.outputs = &outBus;
  c.That(proc->process(nullBuffers) == kInvalidArgument, "null channel buffers are refused");
  float* nullChannel[1] = {nullptr};
  inBus.channelBuffers32 = outBus.channelBuffers32 = nullChannel;
  c.That(proc->process(nullBuffers) == kInvalidArgument, "a null channel pointer is refused");
  // The session was set up for 32-bit samples, so asking for 64-bit here mismatches the set-up.
  nullBuffers.symbolicSampleSize = kSample64;
  c.That(proc->process(nullBuffers) == kInvalidArgument, "a sample size other than the set-up's is refused");

  SpeakerArrangement stereo = SpeakerArr::kStereo, mono = SpeakerArr::kMono;
  c.That(proc->setBusArrangements(&stereo, 1, &stereo, 1) == kResultFalse, "stereo is refused");
  c.That(proc->setBusArrangements(nullptr, 0, nullptr, 0) == kResultFalse, "no arrangements are refused");
  // A null list with a count of 1 gives kInvalidArgument, distinct from the kResultFalse of the
  // refusals above.
  c.That(proc->setBusArrangements(nullptr, 1, &mono, 1) == kInvalidArgument, "a null arrangement list is refused");
  // 2 matches neither kSample32 nor kSample64.
  c.That(proc->canProcessSampleSize(kSample32) == kResultTrue && proc->canProcessSampleSize(2) == kResultFalse,
         "canProcessSampleSize");
  ProcessSetup bad{kRealtime, 2, kBlock, 44100};
  c.That(proc->setupProcessing(bad) == kResultFalse, "an unknown sample size in the set-up is refused");
  // After the refusals, mono is still accepted.
  c.That(proc->setBusArrangements(&mono, 1, &mono, 1) == kResultOk, "mono is accepted again");

  IEditController* ctl = s.instance.controller;
  ParameterChanges below, above, preset, presetBelow;
  // Out-of-range queue values clamp: -1.0 reads back as 0.0, and 5.0 as 1.0.
  below.Add(0, -1.0);
  RunBlock(s.instance, in, &below, &r);
  c.That(r == kResultOk && ctl->getParamNormalized(0) == 0.0, "a queue value below 0 sets the parameter's minimum");
  above.Add(0, 5.0);
  RunBlock(s.instance, in, &above, &r);
  c.That(r == kResultOk && ctl->getParamNormalized(0) == 1.0, "a queue value above 1 sets the parameter's maximum");
  preset.Add(kPresetId, 1e300);
  RunBlock(s.instance, in, &preset, &r);
  // 1e300 clamps to 1, which names no preset, so gain keeps the 1.0 set by the previous block.
  c.That(r == kResultOk && ctl->getParamNormalized(0) == 1.0, "a huge preset value is 1, past the one preset: nothing changes");
  presetBelow.Add(kPresetId, -1e300);
  RunBlock(s.instance, in, &presetBelow, &r);
  // -1e300 clamps to 0, within the one preset's step, so gain returns exactly to gainAsStored.
  c.That(r == kResultOk && ctl->getParamNormalized(0) == gainAsStored,
         "a hugely negative preset value is 0: the one preset is restored");
  // 1.0000000000000002 is the next double above 1.0, and it must read back as exactly 1.0.
  c.That(ctl->setParamNormalized(0, 1.0000000000000002) == kResultOk && ctl->getParamNormalized(0) == 1.0,
         "setParamNormalized a rounding step past 1 sets the maximum");

  // r still holds the last call's result until this block overwrites it.
  std::vector<float> out = RunBlock(s.instance, in, nullptr, &r);
  c.That(r == kResultOk && AllFinite(out) && Rms(out) > 1e-4, "processing goes on after refused calls");
}

}  // namespace vst3host
