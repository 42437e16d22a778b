// RedrawFlags: a control's dirty and redraw-again flags in one atomic byte. A change (from the
// audio thread too: meters, the pedal group shown or hidden inside a block) sets bits; the paint
// hands redraw-again over to dirty in one compare-and-swap. Two separate flags, read and then
// stored, would let a change landing between the read and the store leave both clear, and
// that redraw would never happen; here no change is lost. [any thread; no lock, no allocation]
//
// The atomic is a parameter only so that a test can land a change between the paint's read and
// its swap; the control uses std::atomic<uint8_t>.
#pragma once

#include <atomic>
#include <cstdint>

template <class Atomic>
class BasicRedrawFlags {
 public:
  static constexpr uint8_t kDirty = 1;
  static constexpr uint8_t kAgain = 2;  // redraw-again: still dirty after the next draw

  explicit BasicRedrawFlags(uint8_t bits = kDirty) : bits_(bits) {}

  // Sets the given bits, keeping the others. Changes that want two draws set kAgain before (or
  // with) kDirty, so that a paint between the two still leaves the control dirty.
  void Set(uint8_t bits) { bits_.fetch_or(bits, std::memory_order_release); }
  // [UI thread, paint] dirty = redraw-again, redraw-again = false, as one step.
  void Drawn() {
    uint8_t bits = bits_.load(std::memory_order_relaxed);
    while (!bits_.compare_exchange_weak(bits, (bits & kAgain) ? kDirty : 0, std::memory_order_acq_rel,
                                        std::memory_order_relaxed)) {
    }
  }
  bool IsDirty() const { return (bits_.load(std::memory_order_acquire) & kDirty) != 0; }
  bool RedrawAgain() const { return (bits_.load(std::memory_order_acquire) & kAgain) != 0; }

 private:
  Atomic bits_;
};

using RedrawFlags = BasicRedrawFlags<std::atomic<uint8_t>>;
static_assert(std::atomic<uint8_t>::is_always_lock_free, "the flags are shared with the audio thread");
