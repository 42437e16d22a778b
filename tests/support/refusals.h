// How a test heap refuses on request: after `succeeding` more requests, the next `count` are
// refused. Lock-free, so any thread's allocation may ask [any thread; no allocation].
#pragma once

#include <atomic>
#include <cstdint>

class Refusals {
 public:
  void Set(int succeeding, int count) {
    refused_ = 0;
    successesFirst_ = succeeding;
    failuresLeft_ = count;
  }
  // Whether this request is refused.
  bool Refuse() {
    if (TakeOne(successesFirst_) || !TakeOne(failuresLeft_)) return false;
    refused_.fetch_add(1, std::memory_order_relaxed);
    return true;
  }
  // Requests refused since the last Set.
  int64_t Refused() const { return refused_.load(); }

 private:
  static bool TakeOne(std::atomic<int>& counter) {
    int left = counter.load();
    while (left > 0) {
      if (counter.compare_exchange_weak(left, left - 1)) return true;
    }
    return false;
  }

  std::atomic<int> successesFirst_{0};
  std::atomic<int> failuresLeft_{0};
  std::atomic<int64_t> refused_{0};
};
