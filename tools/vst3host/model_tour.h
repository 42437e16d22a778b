// The model tour: the render every host's heap-counting test runs on a fresh instance, counted
// from the first block after activation. It plays the amplifier's default models, then switches
// to each model not yet used in the instance (preamp Stygra, cabinets Tassoven and Orrindal),
// turns the pedal on, and goes back to Borkan and Vellmoth; each phase lasts long enough for
// every convolution engine of the chains switched to to take and give its first blocks. Each
// host applies a phase's changes in its own way before the phase's first block (a queue in that
// block, setParameter, a host update). Host side, portable; [any thread; no allocation].
#pragma once

#include <cstdint>
#include <string>

namespace vst3host {

// The sizes of the tour, each in its own instance: the maximum block size the host announces and
// the blocks it then sends. Blocks of the announced size, from 1 up; smaller blocks than
// announced; and a block beyond the announced size, which the plug-in runs in slices. A host
// that announces nothing (AAX) sends the blocks alone.
struct TourSize {
  int32_t announced;
  int32_t block;
};
constexpr int32_t kTourAnnounced = 1024;
constexpr TourSize kTourSizes[] = {
    {1, 1}, {64, 64}, {100, 100}, {512, 512}, {kTourAnnounced, kTourAnnounced}, {kTourAnnounced, 64},
    {kTourAnnounced, 2500}};

struct TourChange {
  int32_t param;  // the plug-in's parameter index
  double normalized;
};

struct TourPhase {
  const char* name;
  const TourChange* changes;  // applied before the phase's first block
  int32_t changeCount;
};

constexpr int32_t kTourPhaseCount = 6;
extern const TourPhase kTourPhases[kTourPhaseCount];

// The blocks of one phase at a block size: at least 4096 samples and four blocks.
int32_t TourBlocksPerPhase(int32_t blockSize);

// What a counter saw during a tour: per phase, and the first block during which it moved (-1
// for none).
struct TourCounts {
  long long perPhase[kTourPhaseCount] = {};
  int32_t firstBlock = -1;
  long long Total() const;
  // "Stygra 1, Tassoven 1, ..." [allocates]
  std::string Describe() const;
};

// Runs the tour at one block size: for each phase, beginPhase(index) (the host's way of making
// the phase's changes, which the count includes), then the phase's blocks through
// render(block, frames), block counting from 0 over the whole tour; count() is the counter's
// running total. Nothing of its own allocates.
template <class BeginPhase, class Render, class Count>
TourCounts RunTour(int32_t blockSize, BeginPhase beginPhase, Render render, Count count) {
  TourCounts counts;
  int32_t block = 0;
  for (int32_t p = 0; p < kTourPhaseCount; ++p) {
    const long long phaseStart = count();
    beginPhase(p);
    for (int32_t b = 0; b < TourBlocksPerPhase(blockSize); ++b, ++block) {
      const long long before = count();
      render(block, blockSize);
      if (counts.firstBlock < 0 && count() != before) counts.firstBlock = block;
    }
    counts.perPhase[p] = count() - phaseStart;
  }
  return counts;
}

}  // namespace vst3host
