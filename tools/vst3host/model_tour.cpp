/*
 * Defines the tour's six phases in the order RunTour plays them, each naming the parameter changes
 * made before its first block. Alongside them are the helpers that size a phase and report what a
 * counter saw. The first phase makes no changes; the last returns the preamp and cabinet to 0.
 */
#include "tools/vst3host/model_tour.h"

#include <algorithm>

namespace vst3host {

namespace {

// The amplifier's parameter indices and list values (normalised).
constexpr int32_t kPreamp = 10, kCabinet = 11, kPedal = 14, kPedalOn = 18;
constexpr TourChange kStygra[] = {{kPreamp, 1.0}};
constexpr TourChange kTassoven[] = {{kCabinet, 0.5}};
constexpr TourChange kOrrindal[] = {{kCabinet, 1.0}};
constexpr TourChange kPedalStage[] = {{kPedal, 1.0}, {kPedalOn, 1.0}};
constexpr TourChange kBack[] = {{kPreamp, 0.0}, {kCabinet, 0.0}};

// The largest engine of a 512-tap chain has taken and given several blocks by then.
constexpr int32_t kPhaseSamples = 4096;

}  // namespace

const TourPhase kTourPhases[kTourPhaseCount] = {
    {"Borkan and Vellmoth", nullptr, 0}, {"Stygra", kStygra, 1},        {"Tassoven", kTassoven, 1},
    {"Orrindal", kOrrindal, 1},          {"the pedal", kPedalStage, 2}, {"back to Borkan and Vellmoth", kBack, 2},
};

int32_t TourBlocksPerPhase(int32_t blockSize) {
  const int32_t size = std::max(blockSize, 1);
  // Ceiling division with at least four blocks: 1 → 4096, 512 → 8, 1024 → 4, and 2500 → 2, raised
  // to 4. A size below 1 counts as 1.
  return std::max(4, (kPhaseSamples + size - 1) / size);
}

// Sums the six phase counts. Each phase's count includes its beginPhase call as well as its
// blocks.
long long TourCounts::Total() const {
  long long total = 0;
  for (long long n : perPhase) total += n;
  return total;
}

std::string TourCounts::Describe() const {
  std::string text;
  for (int32_t p = 0; p < kTourPhaseCount; ++p)
    text += std::string(p ? ", " : "") + kTourPhases[p].name + " " + std::to_string(perPhase[p]);
  // firstBlock is a tour-wide block index, so a value of 9 at 8 blocks per phase points to the
  // second phase's second block.
  if (firstBlock >= 0) text += "; the first in block " + std::to_string(firstBlock);
  return text;
}

}  // namespace vst3host
