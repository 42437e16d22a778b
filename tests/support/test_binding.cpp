/*
 * Stands in for a host around the plugin base. Construction connects every channel and sets the
 * default block size. Prepare, ProcessHostBlock and SetParameterFromHost run under the base's
 * lock, and state is saved to and restored from a chunk. Each callback the plugin makes toward a
 * host is appended to calls_ as a HostCall and, when onCall is set, handed to it at once.
 */
#include "tests/support/test_binding.h"

TestBinding::TestBinding(const PluginDescriptor& facts) : IPlugBase(facts, kApiTest) {
  ConnectInputChannels(0, GetInputCount(), true);
  ConnectOutputChannels(0, GetOutputCount(), true);
  // Only a plugin with inputs gets a latency delay, sized from the descriptor's latency.
  if (GetInputCount() > 0) CreateLatencyDelay(facts.latency);
  SetBlockSize(kDefaultBlockSize);
}

void TestBinding::Prepare(double sampleRate) {
  LockGuard guard(GetLock());
  SetSampleRate(sampleRate);
  Reset();
  NotifyAllParamChanges();
}

void TestBinding::ProcessHostBlock(float** inputs, int32_t inputCount, float** outputs, int32_t outputCount,
                                   int32_t frames) {
  LockGuard guard(GetLock());
  const int32_t totalIn = GetInputCount(), totalOut = GetOutputCount();
  // Counts beyond the plugin's are cut: a host giving 3 inputs to a 2-input plugin connects 2, and
  // one giving 1 leaves input 1 disconnected.
  inputCount = inputCount < totalIn ? inputCount : totalIn;
  outputCount = outputCount < totalOut ? outputCount : totalOut;
  ConnectInputChannels(0, inputCount, true);
  ConnectInputChannels(inputCount, totalIn - inputCount, false);
  BindInputBuffers(0, totalIn, inputs);
  ConnectOutputChannels(0, outputCount, true);
  ConnectOutputChannels(outputCount, totalOut - outputCount, false);
  BindOutputBuffers(0, totalOut, outputs);
  // A bypassed plugin passes the block through the base's bypass path instead of running its
  // processing.
  if (GetBypassed()) {
    BypassFloatBlock(frames);
  } else {
    RunFloatBlock(frames);
  }
}

bool TestBinding::SetParameterFromHost(int32_t paramIdx, double normalizedValue) {
  LockGuard guard(GetLock());
  IParameter* param = GetParameter(paramIdx);
  if (!param) return false;
  param->SetNormalized(normalizedValue);
  // Any editor is updated before ParameterChanged records the change.
  if (IEditor* editor = GetEditor()) editor->UpdateParameterControls(paramIdx, normalizedValue, true);
  ParameterChanged(paramIdx);
  return true;
}

bool TestBinding::SaveState(IStateChunk& chunk) {
  // Cleared first, so the chunk holds only this state.
  chunk.Clear();
  return WriteState(chunk);
}

int32_t TestBinding::RestoreState(const IStateChunk& chunk) {
  // Reads from offset 0 and returns where the state ended, after the controls show the restored
  // values.
  int32_t end = ReadState(chunk, 0);
  RefreshParamControls();
  return end;
}

void TestBinding::Record(HostCall call) {
  calls_.push_back(call);
  // The call is stored before onCall runs, so the handler already finds it in calls_.
  if (onCall) onCall(call);
}

void TestBinding::ParameterChanged(int32_t paramIdx) {
  LockGuard guard(GetLock());
  const IParameter* param = GetParameter(paramIdx);
  Record({HostCall::kParameterChanged, paramIdx, param ? param->Value() : 0.0});
}

void TestBinding::BeginParamGesture(int32_t paramIdx) { Record({HostCall::kBeginParamGesture, paramIdx}); }

void TestBinding::SendParamToHost(int32_t paramIdx, double normalizedValue) {
  Record({HostCall::kSendParamToHost, paramIdx, normalizedValue});
}

void TestBinding::EndParamGesture(int32_t paramIdx) { Record({HostCall::kEndParamGesture, paramIdx}); }

void TestBinding::AskHostToRefresh() { Record({HostCall::kAskHostToRefresh}); }

void TestBinding::GetTimeSignature(int32_t* numerator, int32_t* denominator) {
  // Either pointer may be null; the values come from the public transport member.
  if (numerator) *numerator = transport.numerator;
  if (denominator) *denominator = transport.denominator;
}

void TestBinding::GetTransport(ITransportInfo* info) {
  if (info) *info = transport;
}

void TestBinding::ResizeEditor(int32_t width, int32_t height) { Record({HostCall::kResizeEditor, width, double(height)}); }

bool TestBinding::SendMidiEvent(const IMidiEvent& event) {
  midiSent.push_back(event);
  Record({HostCall::kSendMidiEvent, event.status});
  return true;
}
