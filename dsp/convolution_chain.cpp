/*
 * Splits an impulse into segments, one engine each, and sums the engines' output into one queue
 * per channel. SetImpulse places the segments. The first Add after SetImpulse or Clear primes
 * every engine; later Adds only feed the block. SamplesReady mixes as many samples as every engine
 * has ready into the output queues, which Get and Advance read. Once a one-channel stream settles,
 * its engines are listed in steadyEngines_, and Add and SamplesReady take a shorter path through
 * that list.
 */
#include "dsp/convolution_chain.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "dsp/impulse_buffer.h"

namespace {

constexpr int32_t kLargestFftSize = 32768;
constexpr int32_t kDirectTaps = 64;

bool IsPowerOfTwo(int32_t n) { return n > 0 && (n & (n - 1)) == 0; }

int32_t PowerOfTwoAtMost(int64_t n) {
  int32_t power = 1;
  while (power * int64_t{2} <= n && power < kLargestFftSize) power *= 2;
  return power;
}

// The largest FFT size: twice the max partition, a power of two (rounded down) of at most 32768.
int32_t LargestFftSize(int32_t maxPartition) {
  const int64_t size = 2 * std::abs(int64_t{maxPartition});
  // Example: maxPartition 3000 doubles to 6000, which rounds down to 4096. A size of 0, or one
  // past 32768, gives 32768.
  if (size == 0 || size > kLargestFftSize) return kLargestFftSize;
  return PowerOfTwoAtMost(size);
}

int32_t FirstSegmentLength(int32_t minFftSize, int32_t blockSize) {
  // A missing, non-power-of-two or small (at most 128) minFftSize means 64 direct taps. A known
  // block size raises the length to at least two blocks: blockSize 512 with minFftSize 256 gives
  // 128, which is below 1024, so 2 × 512 = 1024 is used.
  int32_t length = (minFftSize == 0 || !IsPowerOfTwo(minFftSize) || minFftSize <= 128) ? kDirectTaps : minFftSize / 2;
  if (blockSize > 0 && length < 2 * int64_t{blockSize}) {
    length = std::min<int64_t>(PowerOfTwoAtMost(blockSize) * int64_t{2}, kLargestFftSize);
  }
  return length;
}

}  // namespace

ConvolutionChain::~ConvolutionChain() { DeleteEngines(); }

void ConvolutionChain::DeleteEngines() { engines_.DeleteAll(); }

int32_t ConvolutionChain::SetImpulse(const ImpulseBuffer& impulse, int32_t maxPartition, int32_t minFftSize,
                                     int32_t maxLength, int32_t offset, int32_t blockSize) {
  needPriming_ = true;
  steadyEngines_.count = 0;
  DeleteEngines();
  offset = std::max(offset, 0);
  blockSize = std::max(blockSize, 0);
  const int32_t largest = LargestFftSize(maxPartition);
  int32_t size = FirstSegmentLength(minFftSize, blockSize);
  int32_t remaining = impulse.GetLength(0) - offset;
  if (maxLength > 0 && maxLength < remaining) remaining = maxLength;
  // Each later engine gets an FFT size of twice its position, so its partition equals its distance
  // from the impulse's start. Trace with blockSize 0 and 10000 taps: 64 direct taps at 0, then 192
  // taps at 64 (FFT 128), then 768 at 256 (FFT 512). At 1024, 3 × 3072 is not below the 8976 left,
  // so one engine takes all of them with FFT 2048.
  int32_t position = 0, segment = size;
  do {
    const bool direct = blockSize == 0 && position == 0;
    const int64_t factor = direct ? 2 : 3;
    const int32_t length = (size < largest && factor * segment < remaining) ? segment : remaining;
    // Held until the list takes it: setting the impulse may throw.
    std::unique_ptr<ConvolutionEngine> engine(new (std::nothrow) ConvolutionEngine);
    if (engine) {
      engine->SetImpulse(impulse, std::min(size, largest), offset + position, length, direct);
      engine->chainOffset = position;
      engine->pendingDiscard = 0;
      // The list owns the engine only when Add succeeds; otherwise the unique_ptr deletes it at
      // the end of the iteration.
      if (engines_.Add(engine.get())) engine.release();
    }
    remaining -= length;
    position += length;
    size = 2 * position;
    segment = 3 * position;
  } while (remaining > 0);
  const ConvolutionEngine* first = engines_.Get(0);
  return first ? first->GetFftSize() / 2 : 0;
}

void ConvolutionChain::Clear() {
  needPriming_ = true;
  steadyEngines_.count = 0;
  for (int32_t i = 0; i < engines_.GetSize(); ++i) {
    ConvolutionEngine* engine = engines_.Get(i);
    engine->Clear();
    engine->pendingDiscard = 0;
  }
  for (SampleQueue& output : outputs_) output.Empty();
}

// A middle FFT engine starts FFT size / 8 samples of silence ahead of its input and drops as
// many output samples: its block boundaries then fall apart from its neighbours'.
int32_t ConvolutionChain::PrimingSilence(int32_t index) const {
  const ConvolutionEngine* engine = engines_.Get(index);
  // The first engine, the last engine and direct engines get none. Example: a middle engine with
  // FFT size 512 starts 64 samples early.
  const bool middle = engine && index != 0 && index != engines_.GetSize() - 1 && engine->GetFftSize() > 0;
  return middle ? engine->GetFftSize() / 8 : 0;
}

bool ConvolutionChain::Reserve(int32_t blockSize, int32_t channelCount) {
  blockSize = std::clamp(blockSize, 0, ConvolutionEngine::kMaxBlock);
  channelCount = std::clamp(channelCount, 1, kMaxChannels);
  bool reserved = true;
  for (int32_t i = 0; i < engines_.GetSize(); ++i) {
    ConvolutionEngine* engine = engines_.Get(i);
    // The lead covers the zeros a primed engine holds: its chainOffset of output padding plus its
    // priming silence. The &= tries every engine and channel even after one fails.
    reserved &= engine->Reserve(blockSize, channelCount, engine->chainOffset + PrimingSilence(i));
  }
  for (int32_t c = 0; c < channelCount; ++c) reserved &= outputs_[c].Reserve(4 * blockSize);
  return reserved;
}

int32_t ConvolutionChain::Add(const float* const* channels, int32_t samples, int32_t channelCount) {
  // Steady path: no priming or channel checks, and every listed engine takes the block as it is.
  if (channelCount == 1 && steadyEngines_.count > 0) {
    const float* source = channels ? channels[0] : nullptr;
    for (int32_t i = 0; i < steadyEngines_.count; ++i) steadyEngines_.engines[i]->AddMono(source, samples);
    return steadyEngines_.count;
  }
  steadyEngines_.count = 0;
  // A primed one-channel stream that is not steady (for example, more than 16 engines) still feeds
  // every engine through AddMono.
  if (channelCount == 1 && channels_ == 1 && !needPriming_) {
    const float* source = channels ? channels[0] : nullptr;
    for (int32_t i = 0; i < engines_.GetSize(); ++i) engines_.Get(i)->AddMono(source, samples);
    return engines_.GetSize();
  }
  const bool priming = needPriming_;
  channels_ = std::clamp(channelCount, 0, kMaxChannels);
  needPriming_ = false;
  const int32_t last = engines_.GetSize() - 1;
  for (int32_t i = 0; i <= last; ++i) {
    ConvolutionEngine* engine = engines_.Get(i);
    if (priming) {
      // The silence goes in before the block and is recorded in pendingDiscard, so as many output
      // samples are dropped before mixing.
      engine->pendingDiscard = PrimingSilence(i);
      if (engine->pendingDiscard > 0) engine->Add(nullptr, engine->pendingDiscard, channels_);
    }
    engine->Add(channels, samples, channels_);
    // The engine's output then starts with chainOffset zeros, its segment's distance from the
    // impulse's start.
    if (priming) engine->PadOutput(engine->chainOffset, channels_);
  }
  return engines_.GetSize();
}

// Every channel grows or none: a channel that grew before another could not gives its
// unwritten samples back, so they are never read as output.
bool ConvolutionChain::GrowOutputs(int32_t samples, float** destinations) {
  for (int32_t c = 0; c < channels_; ++c) {
    destinations[c] = outputs_[c].Add(nullptr, 4 * samples);
    if (destinations[c]) continue;
    for (int32_t grown = 0; grown < c; ++grown) outputs_[grown].TakeBack(4 * samples);
    return false;
  }
  return true;
}

namespace {

// The first engine's samples are stored, the others added (four at a time): the same sums as
// adding every engine to zeros.
inline void Mix(float* destination, const float* source, int32_t count, bool first) {
  if (count == 1) {
    if (first || source) destination[0] = first ? (source ? source[0] : 0.0f) : destination[0] + source[0];
    return;
  }
  if (first) {
    if (source) {
      std::memcpy(destination, source, 4 * static_cast<size_t>(count));
    } else {
      std::memset(destination, 0, 4 * static_cast<size_t>(count));
    }
    return;
  }
  // A later engine with no samples adds silence, so the sum stays as it is.
  if (!source) return;
  int32_t k = 0;
#if defined(__SSE2__)
  // Unaligned loads and stores of four floats at a time; the scalar loop finishes the rest.
  // Example: count 7 does samples 0 to 3 here and 4 to 6 below.
  for (; k + 4 <= count; k += 4) {
    _mm_storeu_ps(destination + k, _mm_add_ps(_mm_loadu_ps(destination + k), _mm_loadu_ps(source + k)));
  }
#endif
  for (; k < count; ++k) destination[k] += source[k];
}

// The first two engines' samples summed into the destination in one pass: the sums of Mix on
// the first and then the second.
inline void MixTwo(float* destination, const float* first, const float* second, int32_t count) {
  int32_t k = 0;
#if defined(__SSE2__)
  for (; k + 4 <= count; k += 4) {
    _mm_storeu_ps(destination + k, _mm_add_ps(_mm_loadu_ps(first + k), _mm_loadu_ps(second + k)));
  }
#endif
  for (; k < count; ++k) destination[k] = first[k] + second[k];
}

}  // namespace

int32_t ConvolutionChain::SamplesReady(int32_t wanted) {
  wanted = std::min(wanted, ConvolutionEngine::kMaxBlock);
  if (steadyEngines_.count > 0) {
    SamplesReadyMono(wanted);
  } else {
    int32_t count = wanted;
    for (int32_t i = 0; i < engines_.GetSize(); ++i) {
      ConvolutionEngine* engine = engines_.Get(i);
      // An engine must also have its pending discard ready. Example: with wanted 512,
      // pendingDiscard 64 and 300 ready, 236 can be mixed from this engine.
      count = std::min(count, engine->SamplesReady(wanted + engine->pendingDiscard) - engine->pendingDiscard);
    }
    if (count > 0) MixEvery(count);
    ListSteadyMonoEngines();
  }
  // The result also counts output left unread from earlier calls.
  return std::clamp(outputs_[0].GetUnreadSamples(), 0, std::max(wanted, 0));
}

void ConvolutionChain::ListSteadyMonoEngines() {
  const int32_t count = engines_.GetSize();
  // Only a primed one-channel stream of 1 to 16 engines qualifies. When any engine fails the test,
  // count stays 0, so the entries already written are ignored.
  if (channels_ != 1 || needPriming_ || count == 0 || count > kMaxSteadyEngines) return;
  for (int32_t i = 0; i < count; ++i) {
    ConvolutionEngine* engine = engines_.Get(i);
    if (engine->GetInputChannels() != 1 || engine->pendingDiscard != 0) return;
    steadyEngines_.engines[i] = engine;
  }
  steadyEngines_.count = count;
}

// SamplesReady and the mix of a steady one-channel stream. A block of one sample is summed in
// a register, in engine order as Mix sums.
void ConvolutionChain::SamplesReadyMono(int32_t wanted) {
  ConvolutionEngine* const* engines = steadyEngines_.engines;
  const int32_t engineCount = steadyEngines_.count;
  int32_t count = wanted;
  for (int32_t i = 0; i < engineCount; ++i) count = std::min(count, engines[i]->ReadyMono(wanted));
  if (count <= 0) return;
  float* destination = outputs_[0].Add(nullptr, 4 * count);
  // When the output queue cannot grow, nothing is mixed and no engine advances, so the samples
  // wait for a later call.
  if (!destination) return;
  if (count == 1) {
    float sample = *engines[0]->GetMono();
    for (int32_t i = 1; i < engineCount; ++i) sample += *engines[i]->GetMono();
    *destination = sample;
  } else {
    int32_t i = 0;
    if (engineCount >= 2) {
      const float* first = engines[0]->GetMono();
      const float* second = engines[1]->GetMono();
      // MixTwo stores the first two engines' sum. When either engine lacks samples, Mix from
      // engine 0 gives the same sums one engine at a time.
      if (first && second) {
        MixTwo(destination, first, second, count);
        i = 2;
      }
    }
    for (; i < engineCount; ++i) Mix(destination, engines[i]->GetMono(), count, i == 0);
  }
  for (int32_t i = 0; i < engineCount; ++i) engines[i]->AdvanceMono(count);
}

// When an output queue cannot grow, nothing is mixed and the engines keep their samples.
void ConvolutionChain::MixEvery(int32_t count) {
  float* destinations[kMaxChannels] = {nullptr, nullptr};
  if (GrowOutputs(count, destinations)) {
    const int32_t engineCount = engines_.GetSize();
    if (engineCount == 0) {
      for (int32_t c = 0; c < channels_; ++c) Mix(destinations[c], nullptr, count, true);
    }
    for (int32_t i = 0; i < engineCount; ++i) {
      ConvolutionEngine* engine = engines_.Get(i);
      // The priming silence's output is dropped first, so this engine's samples line up with the
      // other engines'.
      if (engine->pendingDiscard > 0) {
        engine->Advance(engine->pendingDiscard);
        engine->pendingDiscard = 0;
      }
      float* const* sources = engine->Get();
      for (int32_t c = 0; c < channels_; ++c) Mix(destinations[c], sources[c], count, i == 0);
      engine->Advance(count);
    }
  }
}

float* const* ConvolutionChain::Get() {
  if (channels_ == 1) {
    outputPointers_[0] = outputs_[0].GetUnread();
    outputPointers_[1] = nullptr;
    return outputPointers_;
  }
  for (int32_t c = 0; c < kMaxChannels; ++c) outputPointers_[c] = c < channels_ ? outputs_[c].GetUnread() : nullptr;
  return outputPointers_;
}

void ConvolutionChain::Advance(int32_t samples) {
  // A one-channel stream advances only channel 0.
  if (channels_ == 1) return outputs_[0].Advance(samples);
  for (int32_t c = 0; c < channels_; ++c) outputs_[c].Advance(samples);
}
