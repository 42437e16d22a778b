/*
 * Replaces the framework's heap functions with malloc, realloc and free, and refuses allocations
 * on request. Either for a set count of next requests or for all requests while a flag is on.
 * Frees are never refused or counted.
 */
#include "tests/support/failing_heap.h"

#include <atomic>
#include <cstdlib>

#include "core/heap.h"

namespace {
std::atomic<int> failuresLeft{0};
std::atomic<bool> failAll{false};
std::atomic<int64_t> requests{0};

bool Refuse() {
  ++requests;
  if (failAll) return true;
  int left = failuresLeft.load();
  // Compare-exchange takes exactly one refusal per request, even when several threads ask at once.
  while (left > 0) {
    if (failuresLeft.compare_exchange_weak(left, left - 1)) return true;
  }
  return false;
}
}  // namespace

namespace failing_heap {
void FailNext(int count) { failuresLeft = count; }
void FailAll(bool fail) { failAll = fail; }
int64_t Requests() { return requests.load(); }
}  // namespace failing_heap

namespace heap {
void* Allocate(std::size_t bytes) { return Refuse() ? nullptr : std::malloc(bytes); }
void* Reallocate(void* block, std::size_t bytes) { return Refuse() ? nullptr : std::realloc(block, bytes); }
void Free(void* block) { std::free(block); }
}  // namespace heap
