/*
 * Places a CRITICAL_SECTION in RecursiveLock's storage, initialized at construction and deleted at
 * destruction; Enter and Leave map onto it, and a thread holding it may enter again.
 */
#include "platform/recursive_lock.h"

#include <windows.h>

#include <new>

static_assert(sizeof(CRITICAL_SECTION) <= 64, "RecursiveLock storage too small");

static CRITICAL_SECTION* Section(unsigned char* storage) {
  return reinterpret_cast<CRITICAL_SECTION*>(storage);
}

RecursiveLock::RecursiveLock() { InitializeCriticalSection(new (storage_) CRITICAL_SECTION); }
RecursiveLock::~RecursiveLock() { DeleteCriticalSection(Section(storage_)); }
void RecursiveLock::Enter() { EnterCriticalSection(Section(storage_)); }
void RecursiveLock::Leave() { LeaveCriticalSection(Section(storage_)); }
