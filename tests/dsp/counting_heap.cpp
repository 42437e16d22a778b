/*
 * Stands in for the framework's heap functions. Each allocation or reallocation first asks the
 * refusal schedule whether to fail, then counts the call and the bytes asked before returning
 * malloc's or realloc's block. The totals add the operator new counts, so both paths show, and
 * Free counts nothing.
 */
#include "tests/dsp/counting_heap.h"

#include <atomic>
#include <cstdlib>

#include "core/heap.h"
#include "tests/support/counting_new.h"
#include "tests/support/refusals.h"

namespace {
std::atomic<int64_t> allocations{0};
std::atomic<int64_t> allocatedBytes{0};
Refusals refusals;

bool Refuse() { return refusals.Refuse(); }

void* Counted(void* block, std::size_t bytes) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  allocatedBytes.fetch_add(static_cast<int64_t>(bytes), std::memory_order_relaxed);
  return block;
}
}  // namespace

namespace counting_heap {
int64_t Allocations() { return allocations.load() + counting_new::Calls(); }
int64_t AllocatedBytes() { return allocatedBytes.load() + counting_new::Bytes(); }
void FailNext(int count) { FailAfter(0, count); }
void FailAfter(int succeeding, int count) { refusals.Set(succeeding, count); }
}  // namespace counting_heap

namespace heap {
// A refused call returns null without touching malloc and is not counted, while a granted one is
// counted even if malloc then returns null.
void* Allocate(std::size_t bytes) { return Refuse() ? nullptr : Counted(std::malloc(bytes), bytes); }
void* Reallocate(void* block, std::size_t bytes) {
  return Refuse() ? nullptr : Counted(std::realloc(block, bytes), bytes);
}
void Free(void* block) { std::free(block); }
}  // namespace heap
