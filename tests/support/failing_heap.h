// A heap that the tests can make refuse: linked into a test executable in place of the
// framework's own heap functions.
#pragma once

#include <cstdint>

namespace failing_heap {
// The next `count` allocations and reallocations fail (0 restores normal service).
void FailNext(int count);
// Every allocation and reallocation fails while set.
void FailAll(bool fail);
// Allocations and reallocations asked of it so far, refused or not.
int64_t Requests();
}  // namespace failing_heap
