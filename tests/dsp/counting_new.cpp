/*
 * Replaces every global operator new and delete with forms over malloc and free. Each new form
 * goes through Counted, which tallies the call and the bytes asked with relaxed atomics before
 * allocating, so failed requests count too. The throwing forms turn a null block into bad_alloc,
 * and the nothrow forms return the null. The deletes only free, ignoring their size and nothrow
 * arguments.
 */
#include "tests/dsp/counting_new.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The replacement pair below is malloc/free on both sides, which GCC cannot see once inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<int64_t> calls{0};
std::atomic<int64_t> bytesAsked{0};

void* Counted(std::size_t bytes) {
  calls.fetch_add(1, std::memory_order_relaxed);
  bytesAsked.fetch_add(static_cast<int64_t>(bytes), std::memory_order_relaxed);
  // A zero-byte request asks malloc for one byte, so operator new(0) still gets a distinct block
  // rather than malloc's possibly null answer for zero.
  return std::malloc(bytes ? bytes : 1);
}
void* CountedOrThrow(std::size_t bytes) {
  if (void* block = Counted(bytes)) return block;
  throw std::bad_alloc();
}
}  // namespace

namespace counting_new {
int64_t Calls() { return calls.load(); }
int64_t Bytes() { return bytesAsked.load(); }
}  // namespace counting_new

void* operator new(std::size_t bytes) { return CountedOrThrow(bytes); }
void* operator new[](std::size_t bytes) { return CountedOrThrow(bytes); }
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept { return Counted(bytes); }
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept { return Counted(bytes); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
