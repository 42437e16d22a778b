// IPlugBase: the block frame. Channels, scratch buffers, host blocks of any length in slices of
// the block size (float and double), bypass. Nothing here allocates except SetBlockSize and
// SetLatency.
#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>

#include "core/iplug_base.h"
#include "core/sample_convert.h"
#include "core/trace.h"
#include "platform/float_mode.h"

namespace {
constexpr int32_t kDoubleSize = static_cast<int32_t>(sizeof(double));

// The channels [first, first + count) that exist among total, as a half-open range.
void ClampRange(int32_t first, int32_t count, int32_t total, int32_t* begin, int32_t* end) {
  int64_t b = std::max<int64_t>(first, 0);
  int64_t e = std::min<int64_t>(static_cast<int64_t>(first) + std::max(count, 0), total);
  *begin = static_cast<int32_t>(b);
  *end = static_cast<int32_t>(std::max(b, e));
}

int32_t FramesHeld(const GrowBuffer& scratch) { return scratch.GetSize() / kDoubleSize; }

template <class Sample>
void Zero(Sample* samples, int32_t count) {
  if (samples && count > 0) std::memset(samples, 0, sizeof(Sample) * static_cast<size_t>(count));
}

// The base block routines: input i to output i for the first `copied` channels, the other
// outputs silent. Absent buffers are skipped; in-place channels are left as they are.
template <class Sample>
void CopyThrough(Sample** inputs, Sample** outputs, int32_t copied, int32_t outputCount, int32_t frames) {
  if (!outputs || frames <= 0) return;
  for (int32_t i = 0; i < outputCount; ++i) {
    if (!outputs[i]) continue;
    if (i < copied && inputs && inputs[i]) {
      if (inputs[i] != outputs[i]) std::memmove(outputs[i], inputs[i], sizeof(Sample) * static_cast<size_t>(frames));
    } else {
      Zero(outputs[i], frames);
    }
  }
}
}  // namespace

void IPlugBase::PointAtScratch(Channel* channel) { *channel->entry = channel->scratch.GetAs<double>(); }

int32_t IPlugBase::GetScratchFrames() const {
  int32_t frames = INT32_MAX;
  for (int32_t i = 0; i < inputs_.GetSize(); ++i) frames = std::min(frames, FramesHeld(inputs_.Get(i)->scratch));
  for (int32_t i = 0; i < outputs_.GetSize(); ++i) frames = std::min(frames, FramesHeld(outputs_.Get(i)->scratch));
  return frames;
}

void IPlugBase::SetBlockSize(int32_t frames) {
  TRACE_OP("IPlugBase::SetBlockSize");
  if (frames < 0) return;
  frames = std::min(frames, kMaxPreparedBlock);
  if (frames == blockSize_ && GetScratchFrames() >= frames) return;
  const int32_t bytes = frames * kDoubleSize;
  // A buffer that cannot grow keeps its old size; GetScratchFrames then bounds every slice.
  auto resize = [&](Channel* channel) {
    channel->scratch.Resize(bytes, true);
    Zero(channel->scratch.GetAs<double>(), FramesHeld(channel->scratch));
    PointAtScratch(channel);  // the block may have moved
  };
  for (int32_t i = 0; i < inputs_.GetSize(); ++i) resize(inputs_.Get(i));
  for (int32_t i = 0; i < outputs_.GetSize(); ++i) resize(outputs_.Get(i));
  blockSize_ = frames;
}

void IPlugBase::ConnectChannels(PtrArray<Channel>& channels, int32_t first, int32_t count, bool connected) {
  int32_t begin, end;
  ClampRange(first, count, channels.GetSize(), &begin, &end);
  for (int32_t i = begin; i < end; ++i) {
    Channel* channel = channels.Get(i);
    channel->connected = connected;
    if (!connected) PointAtScratch(channel);
  }
}

void IPlugBase::ConnectInputChannels(int32_t first, int32_t count, bool connected) {
  ConnectChannels(inputs_, first, count, connected);
}

void IPlugBase::ConnectOutputChannels(int32_t first, int32_t count, bool connected) {
  ConnectChannels(outputs_, first, count, connected);
}

template <class Sample>
void IPlugBase::BindChannels(PtrArray<Channel>& channels, int32_t first, int32_t count, Sample** hostBuffers) {
  int32_t begin, end;
  ClampRange(first, count, channels.GetSize(), &begin, &end);
  int32_t next = 0;
  for (int32_t i = begin; i < end; ++i) {
    Channel* channel = channels.Get(i);
    if (!channel->connected) continue;
    Sample* buffer = hostBuffers ? hostBuffers[next++] : nullptr;
    if constexpr (std::is_same_v<Sample, float>) {
      channel->hostFloat = buffer;
      channel->hostDouble = nullptr;
    } else {
      channel->hostFloat = nullptr;
      channel->hostDouble = buffer;
    }
    PointAtScratch(channel);
  }
}

void IPlugBase::BindInputBuffers(int32_t first, int32_t count, float** hostBuffers) {
  BindChannels(inputs_, first, count, hostBuffers);
}

void IPlugBase::BindOutputBuffers(int32_t first, int32_t count, float** hostBuffers) {
  BindChannels(outputs_, first, count, hostBuffers);
}

void IPlugBase::BindInputBuffersDouble(int32_t first, int32_t count, double** hostBuffers) {
  BindChannels(inputs_, first, count, hostBuffers);
}

void IPlugBase::BindOutputBuffersDouble(int32_t first, int32_t count, double** hostBuffers) {
  BindChannels(outputs_, first, count, hostBuffers);
}

// Every block path comes through here, so no block routine is ever handed more frames than the
// block size it prepared for, nothing grows on the audio thread, and no block computes on
// subnormals: many hosts leave flush-to-zero off, and the amplifier's decaying states (a shut
// gate's smoother, the filters in silence) would otherwise settle in the subnormal range.
void IPlugBase::RunSlices(int32_t frames, SliceRoutine routine) {
  TRACE_OP("IPlugBase::RunSlices");
  const FloatModeGuard floatMode;
  const bool accumulate = routine == kSliceAccumulate;
  const int32_t slice = std::min(blockSize_, GetScratchFrames());
  if (frames > 0 && slice <= 0) {
    // Nothing can be computed without scratch, but no host output keeps what it held.
    if (!accumulate) {
      for (int32_t i = 0; i < outputs_.GetSize(); ++i) {
        const Channel* channel = outputs_.Get(i);
        if (!channel->connected) continue;
        Zero(channel->hostFloat, frames);
        Zero(channel->hostDouble, frames);
      }
    }
  }
  for (int32_t done = 0; slice > 0 && done < frames; done += slice) {
    const int32_t n = std::min(slice, frames - done);
    ReadInputs(done, n);
    AimOutputs(done, accumulate);
    if (routine == kSliceBypass) BypassBlock(GetInputPointers(), GetOutputPointers(), n);
    else ProcessBlock(GetInputPointers(), GetOutputPointers(), n);
    WriteOutputs(done, n, accumulate);
  }
  ForgetHostBuffers();
}

// A copy even of double inputs: the block routine may write into its inputs, and those are the
// host's. An input not connected is silence: its scratch still holds an earlier block, or what
// the block routine wrote there.
void IPlugBase::ReadInputs(int32_t offset, int32_t frames) {
  for (int32_t i = 0; i < inputs_.GetSize(); ++i) {
    Channel* channel = inputs_.Get(i);
    double* scratch = channel->scratch.GetAs<double>();
    if (!channel->connected) {
      Zero(scratch, frames);
    } else if (channel->hostFloat) {
      ConvertFloatToDouble(scratch, channel->hostFloat + offset, frames);
    } else if (channel->hostDouble) {
      std::memcpy(scratch, channel->hostDouble + offset, sizeof(double) * static_cast<size_t>(frames));
    } else {
      Zero(scratch, frames);
    }
    *channel->entry = scratch;
  }
}

// A double output is written by the block routine itself, unless the block adds into it.
void IPlugBase::AimOutputs(int32_t offset, bool accumulate) {
  for (int32_t i = 0; i < outputs_.GetSize(); ++i) {
    Channel* channel = outputs_.Get(i);
    if (!channel->connected) continue;
    if (channel->hostDouble && !accumulate) *channel->entry = channel->hostDouble + offset;
    else PointAtScratch(channel);
  }
}

void IPlugBase::WriteOutputs(int32_t offset, int32_t frames, bool accumulate) {
  for (int32_t i = 0; i < outputs_.GetSize(); ++i) {
    const Channel* channel = outputs_.Get(i);
    if (!channel->connected) continue;
    const double* source = *channel->entry;
    if (float* destination = channel->hostFloat) {
      if (accumulate) AccumulateDoubleIntoFloat(destination + offset, source, frames);
      else ConvertDoubleToFloat(destination + offset, source, frames);
    } else if (double* destination = channel->hostDouble; destination && accumulate) {
      for (int32_t k = 0; k < frames; ++k) destination[offset + k] += source[k];
    }
  }
}

// The host's buffers are valid for one block: an output slot left on one would be written by
// a later block routine that was given no buffer.
void IPlugBase::ForgetHostBuffers() {
  for (PtrArray<Channel>* side : {&inputs_, &outputs_}) {
    for (int32_t i = 0; i < side->GetSize(); ++i) {
      Channel* channel = side->Get(i);
      channel->hostFloat = nullptr;
      channel->hostDouble = nullptr;
      PointAtScratch(channel);
    }
  }
}

void IPlugBase::BypassBlock(double** inputs, double** outputs, int32_t frames) {
  // The delay's own length decides: a delay created with length 0 must not run.
  if (GetLatency() != 0 && latencyDelay_ && latencyDelay_->GetDelayLength() > 0) {
    latencyDelay_->Process(inputs, outputs, frames);
  } else {
    IPlugBase::ProcessBlock(inputs, outputs, frames);
  }
}

void IPlugBase::ProcessBlock(double** inputs, double** outputs, int32_t frames) {
  CopyThrough(inputs, outputs, std::min(GetInputCount(), GetOutputCount()), GetOutputCount(), frames);
}

// Copies only as many channels as both sides have, whatever a caller promises.
void IPlugBase::ProcessBlockFloat(float** inputs, float** outputs, int32_t frames) {
  CopyThrough(inputs, outputs, std::min(GetInputCount(), GetOutputCount()), GetOutputCount(), frames);
}

void IPlugBase::SetLatency(int32_t samples) {
  TRACE_OP("IPlugBase::SetLatency");
  // A block may be bypassing through the delay: the new line is made before taking the lock
  // and the old one freed after it, so the lock is held only to swap them.
  std::unique_ptr<ILatencyDelay> delay;
  if (latencyDelay_) delay.reset(new (std::nothrow) ILatencyDelay(GetInputCount(), GetOutputCount(), samples));
  LockGuard guard(lock_);
  latency_.store(samples, std::memory_order_relaxed);
  if (delay && delay->GetDelayLength() == std::max(samples, 0)) {
    latencyDelay_.swap(delay);
  } else if (latencyDelay_) {
    latencyDelay_->SetDelayLength(samples);  // the heap refused a new line: the old one as before
  }
}

void IPlugBase::LimitToStereoIO() {
  TRACE_OP("IPlugBase::LimitToStereoIO");
  if (GetInputCount() > 2) ConnectInputChannels(2, GetInputCount() - 2, false);
  if (GetOutputCount() > 2) ConnectOutputChannels(2, GetOutputCount() - 2, true);
}
