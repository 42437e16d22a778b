#include <atomic>
#include <memory>
#include <new>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "plugin/kavrotel.h"
#include "tests/support/failing_heap.h"

namespace {

TEST(Factory, CreatesAnUnpreparedInstance) {
  std::unique_ptr<Kavrotel> plug(CreatePluginInstance());
  ASSERT_NE(plug, nullptr);
  EXPECT_EQ(plug->GetParameterCount(), 19);
  ASSERT_NE(plug->GetEditor(), nullptr);  // the editor is built with the instance
  EXPECT_EQ(plug->GetEditor()->Width(), 541);
  EXPECT_EQ(plug->chain().modelLoadCount(), 0);  // Reset loads the models, not the factory
}

// When the framework's heap cannot hold the parameter table (or refuses any later part of the
// construction), there is no instance: the constructor throws std::bad_alloc, which every
// binding's create routine turns into a failed creation, instead of using a parameter that is
// not there. Each point of refusal from the first on.
TEST(Factory, AHeapThatRefusesMakesNoInstanceAndNoFault) {
  for (int refusals = 1; refusals <= 64; refusals *= 2) {
    failing_heap::FailNext(refusals);
    try {
      std::unique_ptr<Kavrotel> plug(CreatePluginInstance());
      ASSERT_NE(plug, nullptr);
      EXPECT_EQ(plug->GetParameterCount(), 19) << refusals << " refused";
    } catch (const std::bad_alloc&) {
    }
    failing_heap::FailNext(0);
  }
  failing_heap::FailAll(true);
  EXPECT_THROW(delete CreatePluginInstance(), std::bad_alloc);
  failing_heap::FailAll(false);
  std::unique_ptr<Kavrotel> plug(CreatePluginInstance());
  ASSERT_NE(plug, nullptr);
  EXPECT_EQ(plug->GetParameterCount(), 19);
}

// Host threads creating the first instances at the same moment: the creation lock comes into
// being once, the constructions run one after the other, and every instance is built whole.
TEST(Factory, ConcurrentCreationFromManyThreads) {
  constexpr int kThreads = 8, kEach = 4;
  ConstructionProbe::mostAtOnce = 0;
  ConstructionProbe::enabled = true;
  std::atomic<int> waiting{kThreads};
  std::vector<std::vector<std::unique_ptr<Kavrotel>>> made(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      --waiting;
      while (waiting.load() > 0) std::this_thread::yield();
      for (int i = 0; i < kEach; ++i) made[t].emplace_back(CreatePluginInstance());
    });
  }
  for (auto& thread : threads) thread.join();
  ConstructionProbe::enabled = false;
  EXPECT_EQ(ConstructionProbe::mostAtOnce.load(), 1);
  for (const auto& list : made) {
    for (const auto& plug : list) {
      ASSERT_NE(plug, nullptr);
      EXPECT_STREQ(plug->GetParameter(18)->GetName(), "PedalBypass");
    }
  }
}

}  // namespace
