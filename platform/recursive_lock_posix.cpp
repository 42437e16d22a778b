/*
 * Builds a std::recursive_mutex in place in RecursiveLock's storage and forwards Enter and Leave
 * to it, so a thread holding it may enter again.
 */
#include "platform/recursive_lock.h"

#include <mutex>
#include <new>

static_assert(sizeof(std::recursive_mutex) <= 64, "RecursiveLock storage too small");

static std::recursive_mutex* Mutex(unsigned char* storage) {
  // launder reaches the mutex that placement new created there.
  return std::launder(reinterpret_cast<std::recursive_mutex*>(storage));
}

RecursiveLock::RecursiveLock() { new (storage_) std::recursive_mutex; }
RecursiveLock::~RecursiveLock() { Mutex(storage_)->~recursive_mutex(); }
void RecursiveLock::Enter() { Mutex(storage_)->lock(); }
void RecursiveLock::Leave() { Mutex(storage_)->unlock(); }
