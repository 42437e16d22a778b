/*
 * Keeps each block's window contiguous in the history's storage. AppendBlock first pads the kept
 * past with zeros up to taps - 1 samples. It then makes room for the block and widens it to
 * double, or writes zeros for a null source, and returns where the window starts. MakeRoom falls
 * back to MoveOrGrow, which slides the kept samples to the front and grows the storage only if
 * they still do not fit.
 */
#include "dsp/direct_history.h"

#include <algorithm>
#include <cstring>

#include "dsp/direct_convolution.h"

bool DirectHistory::MoveOrGrow(int32_t samples) {
  const int32_t capacity = storage_.GetSize() / 8;
  double* data = storage_.GetAs<double>();
  // Each double is 8 bytes; with start_ at 0 the samples are already at the front.
  if (count_ > 0 && start_ > 0) std::memmove(data, data + start_, 8 * static_cast<size_t>(count_));
  start_ = 0;
  if (count_ + samples <= capacity) return true;
  return Grow(int64_t{count_} + samples);
}

// Room for a few windows, so that moving the kept samples stays rare.
bool DirectHistory::Grow(int64_t windowSamples) {
  const int64_t wanted = std::max<int64_t>(4 * windowSamples, 1024);
  // Beyond INT32_MAX / 8 doubles, the byte size would overflow the int32_t that Resize takes.
  if (wanted > INT32_MAX / 8) return false;
  storage_.Resize(static_cast<int32_t>(8 * wanted), false);
  return storage_.GetSize() == 8 * wanted;
}

bool DirectHistory::Reserve(int32_t windowSamples) {
  return windowSamples <= storage_.GetSize() / 8 || Grow(windowSamples);
}

const double* DirectHistory::AppendBlock(const float* samples, int32_t n, int32_t taps) {
  const int32_t past = taps - 1;
  if (count_ < past) {
    if (!MakeRoom(past - count_)) return nullptr;
    std::memset(storage_.GetAs<double>() + start_ + count_, 0, 8 * static_cast<size_t>(past - count_));
    count_ = past;
  }
  if (!MakeRoom(n)) return nullptr;
  double* end = storage_.GetAs<double>() + start_ + count_;
  if (samples) {
    WidenToDouble(samples, end, n);
  } else {
    std::memset(end, 0, 8 * static_cast<size_t>(n));
  }
  count_ += n;
  // Worked example: with taps 4 and n 2 from empty, the past is padded to 3 and count_ becomes 5,
  // so the window starts at start_ + 5 - 5 = start_.
  return storage_.GetAs<double>() + start_ + count_ - (past + n);
}
