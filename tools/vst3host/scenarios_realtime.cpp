// The real-time scenario: the DLL as shipped, its heap imports counted through its import
// table, each render in a fresh instance and counted from the first block after activation.
// Blocks whose parameter queues change all 19 parameters, the bypass and the preset; and the
// model tour at every size of its table, both sample sizes, which switches to every model not
// yet used in the instance (a block beyond the announced size among them). The set-up must
// allocate (so the count is live); the process calls must not, nor free.
#include <algorithm>
#include <string>

#include "tools/vst3host/allocation_counter.h"
#include "tools/vst3host/automation_render.h"
#include "tools/vst3host/scenario_support.h"

namespace vst3host {

namespace {

bool Has(const std::vector<std::string>& names, const char* name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::string SizeText(int32 sampleSize) { return sampleSize == kSample64 ? " (64-bit)" : " (32-bit)"; }

// One instance of the loaded module, started for the announced block size, through which render
// runs once; false when it could not be made.
template <class Render>
bool CountedInstance(Vst3Module& module, AllocationCounter& counter, int32 announced, int32 sampleSize,
                     Checks& c, Render render) {
  HostApplication host{"Kavrotel test host"};
  PluginInstance instance;
  std::string error;
  const long long beforeSetUp = counter.Calls();
  if (!c.That(instance.Create(module, host, error), "create: " + error)) return false;
  if (!c.That(instance.StartProcessing(44100, announced, sampleSize, error), "start: " + error)) return false;
  c.That(counter.Calls() > beforeSetUp, "the set-up's allocations are counted" + SizeText(sampleSize));
  render(instance);
  instance.Destroy();
  return true;
}

void RenderCounted(Vst3Module& module, AllocationCounter& counter, int32 sampleSize, Checks& c) {
  const std::string size = SizeText(sampleSize);
  AutomationRender render(kBlock, sampleSize);
  CountedInstance(module, counter, kBlock, sampleSize, c, [&](PluginInstance& instance) {
    const long long before = counter.Calls();
    const int32 failures = render.Run(instance.processor);
    const long long during = counter.Calls() - before;
    c.That(failures == 0, "every process call answers kResultOk" + size);
    c.That(during == 0, "process with every parameter, bypass and preset changing makes no heap call" + size + ": " +
                            std::to_string(during) + " in " + std::to_string(render.BlockCount()) + " blocks");
  });
  c.That(render.AllFinite() && render.Peak() > 1e-3, "the render is heard and finite" + size);
}

void TourCounted(Vst3Module& module, AllocationCounter& counter, int32 sampleSize, TourSize tour, Checks& c) {
  const std::string what = SizeText(sampleSize) + ", blocks of " + std::to_string(tour.block) + " after announcing " +
                           std::to_string(tour.announced);
  ModelTourRender render(tour.block, sampleSize);
  CountedInstance(module, counter, tour.announced, sampleSize, c, [&](PluginInstance& instance) {
    const TourCounts counts = render.Run(instance.processor, [&] { return counter.Calls(); });
    c.That(render.Failures() == 0, "every process call of the tour answers kResultOk" + what);
    c.That(counts.Total() == 0,
           "the first switch to every model makes no heap call inside process" + what + ": " + counts.Describe());
  });
  c.That(render.AllFinite() && render.Peak() > 1e-3, "the tour is heard and finite" + what);
}

}  // namespace

void ScenarioRealtime(const std::string& bundle, Checks& c) {
  Vst3Module module;
  std::string error;
  if (!c.That(module.Load(bundle, error), "load: " + error)) return;
  AllocationCounter counter;  // unhooked before the module unloads
  const std::vector<std::string> hooked = counter.Hook(BundleBinaryPath(bundle));
  if (!c.That(Has(hooked, "malloc") && Has(hooked, "free"), "the module's malloc and free imports hooked")) return;
  for (int32 sampleSize : {kSample32, kSample64}) {
    RenderCounted(module, counter, sampleSize, c);
    for (const TourSize& tour : kTourSizes) TourCounted(module, counter, sampleSize, tour, c);
  }
  counter.Unhook();
}

}  // namespace vst3host
