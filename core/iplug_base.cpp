// IPlugBase: construction, destruction, channel records, default operations, the editor.
#include "core/iplug_base.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/text.h"
#include "core/trace.h"

namespace {
// One "%d" of a channel token: an optionally signed decimal number, clamped to int32.
bool ScanCount(const char*& at, int32_t* value) {
  // strtoll skips leading whitespace and takes an optional sign, so for "2-4" it reads 2 and
  // leaves end on the '-'.
  char* end = nullptr;
  long long parsed = std::strtoll(at, &end, 10);
  // No digits were consumed, so the position and the value stay as they were.
  if (end == at) return false;
  at = end;
  *value = static_cast<int32_t>(std::clamp<long long>(parsed, INT32_MIN, INT32_MAX));
  return true;
}

// Scans "%d-%d" at the position; what does not scan stays 0.
IPlugBase::ChannelIO ScanChannelToken(const char* at) {
  // Both counts start at 0, so "2" scans as {2, 0} and "x-1" as {0, 0}, because the failed input
  // scan skips the output scan.
  IPlugBase::ChannelIO io{0, 0};
  // For "1-2" the input count is 1, the '-' is stepped over, and the output count is 2.
  if (ScanCount(at, &io.inputs) && *at == '-') {
    ++at;
    ScanCount(at, &io.outputs);
  }
  return io;
}

// The position behind the blank that follows the token at the position, or null at the end.
// Searching from behind the token keeps repeated blanks from yielding the same token twice.
const char* NextChannelToken(const char* at) {
  while (*at == ' ') ++at;
  while (*at && *at != ' ') ++at;
  // For "1-1  2-2" the pointer lands on the second blank, and the next call skips it to reach
  // "2-2"; behind the last token it returns null.
  return *at == ' ' ? at + 1 : nullptr;
}
}  // namespace

// Parameters and presets are default records, filled in later through their own setters; the
// channel list is parsed last because it sizes the channels.
IPlugBase::IPlugBase(const PluginDescriptor& facts, int32_t pluginApi)
    : uniqueId_(facts.uniqueId),
      makerId_(facts.makerId),
      version_(facts.version),
      pluginApi_(pluginApi),
      doesStateChunks_(facts.doesStateChunks),
      isInstrument_(facts.isInstrument),
      doesMidi_(facts.doesMidi),
      latency_(facts.latency) {
  TRACE_OP("IPlugBase::IPlugBase");
  // A record the array cannot hold is deleted, so GetParameterCount can come out below paramCount.
  for (int32_t i = 0; i < facts.paramCount; ++i) {
    IParameter* param = new IParameter();
    if (!params_.Add(param)) delete param;
  }
  for (int32_t i = 0; i < facts.presetCount; ++i) {
    IPreset* preset = new IPreset();
    if (!presets_.Add(preset)) delete preset;
  }
  CopyText(effectName_, sizeof(effectName_), facts.effectName);
  CopyText(productName_, sizeof(productName_), facts.productName);
  CopyText(makerName_, sizeof(makerName_), facts.vendorName);
  ParseChannelIO(facts.channelIO);
}

IPlugBase::~IPlugBase() {
  TRACE_OP("IPlugBase::~IPlugBase");
  // The editor is told first, so that its deletion on the next line does not call into the
  // plug-in's format part, which is already destroyed.
  if (editor_) editor_->ForgetPlug();
  editor_.reset();
  params_.DeleteAll();
  presets_.DeleteAll();
  inputs_.DeleteAll();
  outputs_.DeleteAll();
  channelIO_.DeleteAll();
  inputBusLabels_.DeleteAll();
  outputBusLabels_.DeleteAll();
  latencyDelay_.reset();
}

// With null text there are no channel-I/O records and MakeChannels is never called, so the plug-in
// has no channels.
void IPlugBase::ParseChannelIO(const char* text) {
  if (!text) return;
  int32_t maxInputs = 0, maxOutputs = 0;
  // "1-1 2-2" yields the records {1,1} and {2,2} and then MakeChannels(2, 2); negative counts
  // never raise the maxima, which start at 0.
  for (const char* at = text; at; at = NextChannelToken(at)) {
    ChannelIO* io = new ChannelIO(ScanChannelToken(at));
    // When a record cannot be stored, parsing stops, and the channels are made from the records
    // read so far.
    if (!channelIO_.Add(io)) {
      delete io;
      break;
    }
    maxInputs = std::max(maxInputs, io->inputs);
    maxOutputs = std::max(maxOutputs, io->outputs);
  }
  MakeChannels(maxInputs, maxOutputs);
}

void IPlugBase::MakeChannels(int32_t inputCount, int32_t outputCount) {
  // This bound keeps count times the pointer size inside int32, so the byte counts below cannot
  // overflow.
  const int32_t limit = INT32_MAX / static_cast<int32_t>(sizeof(double*));
  if (inputCount > limit || outputCount > limit) return;
  // The pointer arrays are sized once here and never move: channels keep pointers into them.
  int32_t inputBytes = inputCount * static_cast<int32_t>(sizeof(double*));
  int32_t outputBytes = outputCount * static_cast<int32_t>(sizeof(double*));
  inputPointers_.Resize(inputBytes, false);
  outputPointers_.Resize(outputBytes, false);
  // If either array fell short, both are emptied and no channels are made, rather than leaving
  // channels pointing past an array.
  if (inputPointers_.GetSize() != inputBytes || outputPointers_.GetSize() != outputBytes) {
    inputPointers_.Resize(0, true);
    outputPointers_.Resize(0, true);
    return;
  }
  // Slots start null until a block binds its buffers.
  if (inputBytes) std::memset(inputPointers_.Get(), 0, static_cast<size_t>(inputBytes));
  if (outputBytes) std::memset(outputPointers_.Get(), 0, static_cast<size_t>(outputBytes));
  AddChannels(inputs_, inputCount, GetInputPointers());
  AddChannels(outputs_, outputCount, GetOutputPointers());
}

void IPlugBase::AddChannels(PtrArray<Channel>& channels, int32_t count, double** pointers) {
  for (int32_t i = 0; i < count; ++i) {
    Channel* channel = new Channel();
    // Each channel keeps the address of its slot, which is why the arrays are never resized after
    // this point.
    channel->entry = pointers + i;
    if (!channels.Add(channel)) delete channel;
  }
}

// This replaces any earlier delay, with one line per input and output channel of the given length.
void IPlugBase::CreateLatencyDelay(int32_t delayLength) {
  latencyDelay_ = std::make_unique<ILatencyDelay>(GetInputCount(), GetOutputCount(), delayLength);
}

bool IPlugBase::IsInputConnected(int32_t index) const {
  const Channel* channel = inputs_.Get(index);
  return channel && channel->connected;
}

bool IPlugBase::IsOutputConnected(int32_t index) const {
  const Channel* channel = outputs_.Get(index);
  return channel && channel->connected;
}

const char* IPlugBase::GetInputChannelLabel(int32_t index) const {
  const Channel* channel = inputs_.Get(index);
  return channel ? channel->label.Get() : "";
}

const char* IPlugBase::GetOutputChannelLabel(int32_t index) const {
  const Channel* channel = outputs_.Get(index);
  return channel ? channel->label.Get() : "";
}

bool IPlugBase::AcceptsChannelIO(int32_t inputs, int32_t outputs) const {
  for (int32_t i = 0; i < channelIO_.GetSize(); ++i) {
    const ChannelIO* io = channelIO_.Get(i);
    // A negative argument matches any count, so AcceptsChannelIO(-1, 2) holds when any record has
    // 2 outputs.
    if ((inputs < 0 || io->inputs == inputs) && (outputs < 0 || io->outputs == outputs)) return true;
  }
  return false;
}

// The base version only waits for the lock and succeeds; setupProcessing restores the old rate and
// block size when it returns false.
bool IPlugBase::Reset() {
  TRACE_OP("IPlugBase::Reset");
  LockGuard guard(lock_);
  return true;
}

void IPlugBase::ParameterChanged(int32_t /*paramIdx*/) {
  TRACE_OP("IPlugBase::ParameterChanged");
  LockGuard guard(lock_);
}

void IPlugBase::ActiveStateChanged(bool /*active*/) {
  TRACE_OP("IPlugBase::ActiveStateChanged");
  LockGuard guard(lock_);
}

// By default each event is passed straight through; the VST3 binding's SendMidiEvent returns
// false.
void IPlugBase::HandleMidiEvent(const IMidiEvent& event) { SendMidiEvent(event); }

// The output is emptied, so a caller never reads stale text.
bool IPlugBase::GetMidiNoteName(int32_t /*note*/, char* textOut) {
  if (textOut) textOut[0] = 0;
  return false;
}

// The value is stored before the host hears of it and before ParameterChanged runs, all under the
// lock the audio thread's block also takes.
void IPlugBase::SetParameterFromGUI(int32_t paramIdx, double normalizedValue) {
  TRACE_OP("IPlugBase::SetParameterFromGUI");
  LockGuard guard(lock_);
  IParameter* param = GetParameter(paramIdx);
  if (!param) return;
  param->SetNormalized(normalizedValue);
  SendParamToHost(paramIdx, normalizedValue);
  ParameterChanged(paramIdx);
}

void IPlugBase::AttachEditor(IEditor* editor) {
  TRACE_OP("IPlugBase::AttachEditor");
  if (!editor) return;
  LockGuard guard(lock_);
  // Every control shows the current values before the bitmaps are created and the editor is kept.
  for (int32_t i = 0; i < GetParameterCount(); ++i) {
    editor->UpdateParameterControls(i, GetParameter(i)->GetNormalized(), true);
  }
  editor->CreateDrawBitmaps();
  // Attaching the editor already held keeps it; any other replaces (and deletes) it.
  if (editor != editor_.get()) editor_.reset(editor);
}

void IPlugBase::RefreshParamControls() {
  TRACE_OP("IPlugBase::RefreshParamControls");
  if (!editor_) return;
  for (int32_t i = 0; i < GetParameterCount(); ++i) {
    // Plain values are passed with isNormalized false, so the editor normalises each through its
    // parameter.
    editor_->UpdateParameterControls(i, GetParameter(i)->Value(), false);
  }
}

void IPlugBase::NotifyAllParamChanges() {
  TRACE_OP("IPlugBase::NotifyAllParamChanges");
  // initialize calls this so that every parameter's dependent state is computed before the first
  // block.
  for (int32_t i = 0; i < GetParameterCount(); ++i) ParameterChanged(i);
}

const char* IPlugBase::GetOutputBusLabel(int32_t index) const {
  // An index without a label reads as an empty string.
  const GrowString* label = outputBusLabels_.Get(index);
  return label ? label->Get() : "";
}

const char* IPlugBase::GetInputBusLabel(int32_t index) const {
  const GrowString* label = inputBusLabels_.Get(index);
  return label ? label->Get() : "";
}

bool IPlugBase::SetOutputBusLabel(int32_t index, const char* text) {
  TRACE_OP("IPlugBase::SetOutputBusLabel");
  return ReplaceLabel(outputBusLabels_, index, text);
}

bool IPlugBase::SetInputBusLabel(int32_t index, const char* text) {
  TRACE_OP("IPlugBase::SetInputBusLabel");
  return ReplaceLabel(inputBusLabels_, index, text);
}

// The new text is made first, so a label that cannot be stored leaves the old one in place; a
// replaced entry's slot stays allocated, so only an appended label can fail to be inserted.
bool IPlugBase::ReplaceLabel(PtrArray<GrowString>& labels, int32_t index, const char* text) {
  auto label = std::make_unique<GrowString>();
  if (!label->Set(text)) return false;
  labels.DeleteOwnedString(index);
  if (!labels.Insert(index, label.get())) return false;
  // Ownership passes to the array only after Insert succeeds; on failure the unique_ptr frees the
  // new label.
  label.release();
  return true;
}
