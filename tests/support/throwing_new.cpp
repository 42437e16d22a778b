/*
 * Replaces every unaligned global new and delete with malloc and free, so a test can make
 * allocations fail on a schedule and count the blocks still held. FailAfter arms two counters:
 * allocations still owed success, then refusals to make. Each allocation spends one of them, and
 * once both are spent every allocation succeeds. Throwing forms turn a refusal or a malloc failure
 * into std::bad_alloc, and nothrow forms turn either into null. The counters are atomics, so
 * allocations on several threads can share them.
 */
#include "tests/support/throwing_new.h"

// The replacement pair below is malloc/free on both sides, which GCC cannot see once inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<int> successesFirst{0};
std::atomic<int> failuresLeft{0};
std::atomic<int64_t> refused{0};
std::atomic<int64_t> live{0};

// Takes one unit only while the counter is positive. compare_exchange_weak reloads left when it
// loses a race, so two threads cannot both take the last unit.
bool TakeOne(std::atomic<int>& counter) {
  int left = counter.load();
  while (left > 0) {
    if (counter.compare_exchange_weak(left, left - 1)) return true;
  }
  return false;
}

bool Refuse() {
  // Successes owed are spent before any failure. FailAfter(2, 1) passes two allocations, refuses
  // the third, then passes all the rest.
  if (TakeOne(successesFirst) || !TakeOne(failuresLeft)) return false;
  ++refused;
  return true;
}

void* Take(std::size_t bytes) {
  // A zero-byte request still gets a distinct, non-null block.
  void* block = std::malloc(bytes ? bytes : 1);
  if (block) ++live;
  return block;
}

void Give(void* block) {
  if (!block) return;
  --live;
  std::free(block);
}

void* TakeOrThrow(std::size_t bytes) {
  if (!Refuse()) {
    // A malloc failure also throws, but it is not counted in refused.
    if (void* block = Take(bytes)) return block;
  }
  throw std::bad_alloc();
}
}  // namespace

namespace throwing_new {
void FailAfter(int succeeding, int count) {
  refused = 0;
  successesFirst = succeeding;
  failuresLeft = count;
}
int64_t Refused() { return refused.load(); }
int64_t LiveBlocks() { return live.load(); }
}  // namespace throwing_new

// Every unaligned form, so that allocation and release always meet in malloc and free.
void* operator new(std::size_t bytes) { return TakeOrThrow(bytes); }
void* operator new[](std::size_t bytes) { return TakeOrThrow(bytes); }
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept {
  return Refuse() ? nullptr : Take(bytes);
}
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept {
  return Refuse() ? nullptr : Take(bytes);
}
void operator delete(void* block) noexcept { Give(block); }
void operator delete[](void* block) noexcept { Give(block); }
void operator delete(void* block, std::size_t) noexcept { Give(block); }
void operator delete[](void* block, std::size_t) noexcept { Give(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Give(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Give(block); }
