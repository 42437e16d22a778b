#include "tests/support/counting_new.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/support/refusals.h"

// The replacement pair below is malloc/free on both sides, which GCC cannot see once inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<int64_t> calls{0};
std::atomic<int64_t> bytesAsked{0};
std::atomic<int64_t> live{0};
Refusals refusals;

// Null when refused or when malloc has nothing.
void* Take(std::size_t bytes) {
  calls.fetch_add(1, std::memory_order_relaxed);
  bytesAsked.fetch_add(static_cast<int64_t>(bytes), std::memory_order_relaxed);
  if (refusals.Refuse()) return nullptr;
  void* block = std::malloc(bytes ? bytes : 1);
  if (block) live.fetch_add(1, std::memory_order_relaxed);
  return block;
}

void* TakeOrThrow(std::size_t bytes) {
  if (void* block = Take(bytes)) return block;
  throw std::bad_alloc();
}

void Give(void* block) {
  if (!block) return;
  live.fetch_sub(1, std::memory_order_relaxed);
  std::free(block);
}
}  // namespace

namespace counting_new {
int64_t Calls() { return calls.load(); }
int64_t Bytes() { return bytesAsked.load(); }
int64_t LiveBlocks() { return live.load(); }
void FailAfter(int succeeding, int count) { refusals.Set(succeeding, count); }
int64_t Refused() { return refusals.Refused(); }
}  // namespace counting_new

// Every unaligned form, so that allocation and release always meet in malloc and free.
void* operator new(std::size_t bytes) { return TakeOrThrow(bytes); }
void* operator new[](std::size_t bytes) { return TakeOrThrow(bytes); }
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept { return Take(bytes); }
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept { return Take(bytes); }
void operator delete(void* block) noexcept { Give(block); }
void operator delete[](void* block) noexcept { Give(block); }
void operator delete(void* block, std::size_t) noexcept { Give(block); }
void operator delete[](void* block, std::size_t) noexcept { Give(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Give(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Give(block); }
