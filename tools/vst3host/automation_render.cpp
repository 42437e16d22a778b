/*
 * Builds the host-side buffers and parameter-change queues for two mono VST3 renders before
 * processing starts, then hands them to IAudioProcessor::process. AutomationRender builds a fixed
 * list of blocks, each with a frame count and its own queue, and plays the whole list over one
 * buffer the size of the largest block. ModelTourRender builds one queue per tour phase and a
 * buffer for the whole tour; RunTour calls its Process once per block. Both keep float and double
 * buffers and use only the pair matching the sample size.
 */
#include "tools/vst3host/automation_render.h"

#include <algorithm>
#include <cmath>

namespace vst3host {

namespace {

// A signal with something in every block, whatever its length: two sines.
double Signal(size_t i) {
  return 0.3 * std::sin(0.0117 * static_cast<double>(i)) + 0.1 * std::sin(0.31 * static_cast<double>(i));
}

template <class Sample>
bool Finite(const std::vector<Sample>& samples) {
  return std::all_of(samples.begin(), samples.end(), [](Sample v) { return std::isfinite(v); });
}

template <class Sample>
double PeakOf(const std::vector<Sample>& samples) {
  double peak = 0;
  for (Sample v : samples) peak = std::max(peak, std::fabs(static_cast<double>(v)));
  return peak;
}

// Block lengths in a changing order, the largest announced among them.
int32 BlockLength(int32 block, int32 maxBlock) {
  const int32 lengths[] = {maxBlock, 1, 17, maxBlock / 2 + 3, 64, 2, maxBlock - 1, 100};
  // block % 8 cycles through the table, and the clamp keeps each length within 1..maxBlock. At a
  // maxBlock of 64 the entries become 64, 1, 17, 35, 64, 2, 63, 64.
  return std::clamp(lengths[block % 8], 1, maxBlock);
}

}  // namespace

AutomationRender::AutomationRender(int32 maxBlock, int32 sampleSize)
    : maxBlock_(std::max(maxBlock, 1)), sampleSize_(sampleSize) {
  std::vector<ParamID> every;
  // Ids 0..18, then the bypass and preset ids: 21 in all.
  for (ParamID id = 0; id < kParameters; ++id) every.push_back(id);
  every.push_back(kBypassId);
  every.push_back(kPresetId);
  // Each value once for every parameter on its own, then for all of them in one block; the
  // preset's values name the one preset and one past it, the models' every model.
  for (ParamValue value : {1.0, 0.0, 0.5, 0.26, 0.74}) {
    // Each pass adds 21 single-parameter blocks, one block moving all 21, a flush, and one block
    // without changes. That is 24 blocks per value and 120 in all. BlockCount() before each add is
    // the new block's index, and it picks the block's length.
    for (ParamID id : every) AddBlock(BlockLength(BlockCount(), maxBlock_), {id}, value);
    // The all-parameter block ramps the other way, from value to 1 − value.
    AddBlock(BlockLength(BlockCount(), maxBlock_), every, 1.0 - value);
    AddBlock(0, every, value);  // a flush call: parameters only
    AddBlock(BlockLength(BlockCount(), maxBlock_), {}, 0);
  }
  // The buffers hold one largest block, and every block is processed from their start.
  const size_t samples = static_cast<size_t>(maxBlock_);
  in32_.resize(samples);
  out32_.resize(samples);
  in64_.resize(samples);
  out64_.resize(samples);
  for (size_t i = 0; i < samples; ++i) {
    in64_[i] = Signal(i);
    in32_[i] = static_cast<float>(in64_[i]);
  }
}

void AutomationRender::AddBlock(int32 frames, const std::vector<ParamID>& ids, ParamValue value) {
  Block block{frames, std::make_unique<ParameterChanges>()};
  for (ParamID id : ids) {
    // Each id gets two points: the opposite value at offset 0, then the target at the block's last
    // frame. For a block of 0 or 1 frames, both points sit at offset 0.
    block.changes->Add(id, 1.0 - value, 0);
    block.changes->Add(id, value, frames > 0 ? frames - 1 : 0);  // the last point counts
  }
  blocks_.push_back(std::move(block));
}

int32 AutomationRender::Run(IAudioProcessor* processor) {
  int32 failures = 0;
  for (Block& block : blocks_) {
    tresult result;
    if (sampleSize_ == kSample64) {
      MonoProcessData<double> data(in64_.data(), out64_.data(), block.frames, block.changes.get());
      result = processor->process(data.data);
    } else {
      MonoProcessData<float> data(in32_.data(), out32_.data(), block.frames, block.changes.get());
      result = processor->process(data.data);
    }
    // Failures are counted rather than stopping the run, so every block is still processed.
    if (result != kResultOk) ++failures;
  }
  return failures;
}

bool AutomationRender::AllFinite() const { return Finite(out64_) && Finite(out32_); }

double AutomationRender::Peak() const { return std::max(PeakOf(out64_), PeakOf(out32_)); }

ModelTourRender::ModelTourRender(int32 blockSize, int32 sampleSize)
    : blockSize_(std::max(blockSize, 1)), sampleSize_(sampleSize) {
  // One queue per phase, in phase order, so Run can pick a phase's queue by index. The first phase
  // has no changes, so its queue is empty.
  for (const TourPhase& phase : kTourPhases) {
    changes_.push_back(std::make_unique<ParameterChanges>());
    for (int32_t c = 0; c < phase.changeCount; ++c)
      changes_.back()->Add(static_cast<ParamID>(phase.changes[c].param), phase.changes[c].normalized, 0);
  }
  // At a block size of 2500, TourBlocksPerPhase gives 4, so 2500 × 4 × 6 = 60000 samples.
  const size_t samples = static_cast<size_t>(blockSize_) * TourBlocksPerPhase(blockSize_) * kTourPhaseCount;
  if (sampleSize_ == kSample64) {
    for (size_t i = 0; i < samples; ++i) in64_.push_back(Signal(i));
    out64_.resize(samples);
  } else {
    for (size_t i = 0; i < samples; ++i) in32_.push_back(static_cast<float>(Signal(i)));
    out32_.resize(samples);
  }
}

void ModelTourRender::Process(IAudioProcessor* processor, int32_t block, int32_t frames, IParameterChanges* changes) {
  // frames is always the tour's block size. The offset of block b is therefore b × blockSize, and
  // the last block ends at the buffers' end.
  const size_t offset = static_cast<size_t>(block) * static_cast<size_t>(frames);
  tresult result;
  if (sampleSize_ == kSample64) {
    MonoProcessData<double> data(in64_.data() + offset, out64_.data() + offset, frames, changes);
    result = processor->process(data.data);
  } else {
    MonoProcessData<float> data(in32_.data() + offset, out32_.data() + offset, frames, changes);
    result = processor->process(data.data);
  }
  if (result != kResultOk) ++failures_;
}

bool ModelTourRender::AllFinite() const { return Finite(out64_) && Finite(out32_); }

double ModelTourRender::Peak() const { return std::max(PeakOf(out64_), PeakOf(out32_)); }

}  // namespace vst3host
