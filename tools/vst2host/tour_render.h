// TourRender: the model tour (tools/vst3host/model_tour.h) through one of a VST2 effect's three
// audio entries at one block size, each phase's changes made with setParameter before its first
// block, on a signal of two sines. Everything handed to the effect is made by the constructor:
// Run allocates nothing on the host's side, so a heap counter around it counts the plug-in's own
// calls. Host side, portable.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/vst2/vst2_abi.h"
#include "tools/vst3host/model_tour.h"

namespace vst2host {

class TourRender {
 public:
  enum Entry { kReplacing, kAccumulating, kDoubleReplacing };
  static const char* EntryName(Entry entry);

  // [host; allocates]
  TourRender(int32_t blockSize, Entry entry);

  // [the process thread; no allocation on the host's side] count() is a heap counter's running
  // total.
  template <class Count>
  vst3host::TourCounts Run(vst2::AEffect* effect, Count count) {
    return vst3host::RunTour(
        blockSize_, [&](int32_t phase) { BeginPhase(effect, phase); },
        [&](int32_t block, int32_t frames) { Process(effect, block, frames); }, count);
  }

  // After Run: whether every output sample is finite, and the largest magnitude.
  bool AllFinite() const;
  double Peak() const;

 private:
  void BeginPhase(vst2::AEffect* effect, int32_t phase);
  void Process(vst2::AEffect* effect, int32_t block, int32_t frames);

  int32_t blockSize_;
  Entry entry_;
  std::vector<float> in32_, out32_;
  std::vector<double> in64_, out64_;
};

}  // namespace vst2host
