/*
 * Drives a VST2 effect through the model tour on a mono signal of two sines, through the one audio
 * entry point chosen at construction. The constructor fills the input and sizes the output for the
 * whole tour. Process then only offsets into those buffers block by block. BeginPhase sends each
 * phase's changes through setParameter. AllFinite and Peak read what the run left in the output.
 */
#include "tools/vst2host/tour_render.h"

#include <algorithm>
#include <cmath>

namespace vst2host {

// kDoubleReplacing falls to the default branch. Each name is the AEffect entry that Process calls
// for that mode.
const char* TourRender::EntryName(Entry entry) {
  switch (entry) {
    case kReplacing: return "processReplacing";
    case kAccumulating: return "process";
    default: return "processDoubleReplacing";
  }
}

TourRender::TourRender(int32_t blockSize, Entry entry) : blockSize_(std::max(blockSize, 1)), entry_(entry) {
  // One sample per frame of the whole tour. At a block size of 512 that is 512 × 8 × 6 = 24576.
  const size_t samples =
      static_cast<size_t>(blockSize_) * vst3host::TourBlocksPerPhase(blockSize_) * vst3host::kTourPhaseCount;
  for (size_t i = 0; i < samples; ++i) {
    const double v = 0.3 * std::sin(0.0117 * static_cast<double>(i)) + 0.1 * std::sin(0.31 * static_cast<double>(i));
    // Only the pair of buffers matching the entry is filled. The other pair stays empty, and an
    // empty vector counts as finite with a peak of 0.
    if (entry_ == kDoubleReplacing) in64_.push_back(v);
    else in32_.push_back(static_cast<float>(v));
  }
  out32_.resize(in32_.size());
  out64_.resize(in64_.size());
}

void TourRender::BeginPhase(vst2::AEffect* effect, int32_t phase) {
  const vst3host::TourPhase& p = vst3host::kTourPhases[phase];
  for (int32_t c = 0; c < p.changeCount; ++c)
    effect->setParameter(effect, p.changes[c].param, static_cast<float>(p.changes[c].normalized));
}

void TourRender::Process(vst2::AEffect* effect, int32_t block, int32_t frames) {
  // RunTour always passes the tour's block size as frames, so block × frames walks the buffers
  // contiguously to their end.
  const size_t offset = static_cast<size_t>(block) * static_cast<size_t>(frames);
  if (entry_ == kDoubleReplacing) {
    double* ins[] = {in64_.data() + offset};
    double* outs[] = {out64_.data() + offset};
    effect->processDoubleReplacing(effect, ins, outs, frames);
    return;
  }
  float* ins[] = {in32_.data() + offset};
  float* outs[] = {out32_.data() + offset};
  // Both float entries share in32_ and out32_. out32_ starts at zero from resize, and that matters
  // to process, the entry that adds into its outputs.
  if (entry_ == kAccumulating) effect->process(effect, ins, outs, frames);
  else effect->processReplacing(effect, ins, outs, frames);
}

bool TourRender::AllFinite() const {
  return std::all_of(out32_.begin(), out32_.end(), [](float v) { return std::isfinite(v); }) &&
         std::all_of(out64_.begin(), out64_.end(), [](double v) { return std::isfinite(v); });
}

double TourRender::Peak() const {
  double peak = 0;
  for (float v : out32_) peak = std::max(peak, std::fabs(static_cast<double>(v)));
  // A NaN sample leaves peak unchanged, because std::max compares with <. AllFinite is what
  // reports it.
  for (double v : out64_) peak = std::max(peak, std::fabs(v));
  return peak;
}

}  // namespace vst2host
