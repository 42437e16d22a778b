// A global operator new the tests can make fail: linked into a test executable in place of the
// standard one (malloc and free underneath, so AddressSanitizer still sees every block). It also
// counts the blocks still allocated through it, so a test can show that a failure leaked none.
#pragma once

#include <cstdint>

namespace throwing_new {
// After `succeeding` more allocations, the next `count` fail: std::bad_alloc, or null from the
// nothrow forms (0, 0 restores normal service).
void FailAfter(int succeeding, int count);
// Allocations refused since the last FailAfter.
int64_t Refused();
// Blocks allocated through operator new and not yet deleted.
int64_t LiveBlocks();
}  // namespace throwing_new
