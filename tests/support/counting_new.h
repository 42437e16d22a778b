// Global operator new and delete replaced for the tests: linked into a test executable in place
// of the standard ones (malloc and free underneath on both sides, so AddressSanitizer still sees
// every block). They count, so a test can show that a stretch of processing asks operator new
// for nothing or that a failure leaked no block, and they can be made to fail. Lock-free [any
// thread].
#pragma once

#include <cstdint>

namespace counting_new {
// Calls of any operator new form so far, refused ones included.
int64_t Calls();
// Bytes those calls asked for.
int64_t Bytes();
// Blocks allocated through operator new and not yet deleted.
int64_t LiveBlocks();
// After `succeeding` more allocations, the next `count` fail: std::bad_alloc, or null from the
// nothrow forms (0, 0 restores normal service).
void FailAfter(int succeeding, int count);
// Allocations refused since the last FailAfter.
int64_t Refused();
}  // namespace counting_new
