// The dirty and redraw-again flags' hand-over at a paint, with a change landing between the
// paint's read of the flags and its write, as a SetHidden or ShowValue from the audio thread can:
// the change must still be drawn. Deterministic: the byte the flags live in runs the change
// right after the paint's read.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <utility>

#include "gui/redraw_flags.h"

namespace {

// An atomic byte that runs meddle (once) right after its next load.
struct MeddledByte {
  explicit MeddledByte(uint8_t bits) : value(bits) {}
  uint8_t load(std::memory_order order) const {
    const uint8_t bits = value.load(order);
    if (meddle) std::exchange(meddle, nullptr)();
    return bits;
  }
  bool compare_exchange_weak(uint8_t& expected, uint8_t desired, std::memory_order success,
                             std::memory_order failure) {
    return value.compare_exchange_weak(expected, desired, success, failure);
  }
  uint8_t fetch_or(uint8_t bits, std::memory_order order) { return value.fetch_or(bits, order); }
  void store(uint8_t bits, std::memory_order order) { value.store(bits, order); }

  std::atomic<uint8_t> value;
  static inline std::function<void()> meddle;
};

using RF = RedrawFlags;

TEST(RedrawFlagsTest, ADrawHandsRedrawAgainOverToDirty) {
  struct Case {
    uint8_t before, after;
  };
  const Case cases[] = {
      {0, 0}, {RF::kDirty, 0}, {RF::kAgain, RF::kDirty}, {RF::kDirty | RF::kAgain, RF::kDirty},
  };
  for (const Case& c : cases) {
    RedrawFlags flags(c.before);
    flags.Drawn();
    EXPECT_EQ(flags.IsDirty(), (c.after & RF::kDirty) != 0) << int(c.before);
    EXPECT_EQ(flags.RedrawAgain(), (c.after & RF::kAgain) != 0) << int(c.before);
  }
}

// What a change from another thread sets (redraw-again before dirty, or both at once), landing
// between the paint's read and its write, from every state the paint can find: afterwards the
// control is still dirty, so the next paint draws the change; that paint then clears it.
TEST(RedrawFlagsTest, AChangeLandingInsideTheHandOverIsDrawnAtTheNextPaint) {
  struct Landing {
    const char* what;
    uint8_t beforeRead;  // set before the paint reads
    uint8_t afterRead;   // set between the read and the write
  };
  const Landing landings[] = {
      {"both bits between", 0, RF::kAgain | RF::kDirty},
      {"redraw-again before, dirty between", RF::kAgain, RF::kDirty},
  };
  for (uint8_t start : {uint8_t{0}, RF::kDirty, uint8_t(RF::kDirty | RF::kAgain)}) {
    for (const Landing& l : landings) {
      BasicRedrawFlags<MeddledByte> flags(start);
      flags.Set(l.beforeRead);
      MeddledByte::meddle = [&] { flags.Set(l.afterRead); };
      flags.Drawn();
      ASSERT_FALSE(MeddledByte::meddle) << "the paint read the flags";
      EXPECT_TRUE(flags.IsDirty()) << l.what << ", from " << int(start);
      flags.Drawn();
      EXPECT_FALSE(flags.IsDirty()) << l.what << ", from " << int(start);
    }
  }
}

}  // namespace
