// Global operator new and delete replaced by counting ones: linked into a test executable, it
// lets a test show that a stretch of processing asks operator new for nothing. Every form meets
// malloc and free on both sides. Counting is lock-free [any thread].
#pragma once

#include <cstdint>

namespace counting_new {
// Calls of any operator new form so far.
int64_t Calls();
// Bytes those calls asked for.
int64_t Bytes();
}  // namespace counting_new
