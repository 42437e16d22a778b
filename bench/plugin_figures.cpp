// The whole plug-in: ns a sample and real-time factor of one instance at 44.1 kHz with default
// settings, pedal off and on, at several block sizes, driven through the framework's float
// block frame as a binding drives it (both convolutions included); beside it the same signal
// through Guitarix's amplifier gxamp (natively; the run fails when it cannot be loaded). Then
// gated silence long after a note beside the same silence with the gate off.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/measure.h"
#include "bench/plugin_guitarix.h"
#include "bench/plugin_setup.h"
#include "bench/registry.h"
#include "plugin/parameter_table.h"

namespace {

using bench::GuitarSignal;
using bench::PreparedPlugin;
constexpr double kRate = bench::kPluginRate;

void Report(const std::string& name, double ns) {
  bench::Report(name + "_ns_per_sample", ns, "ns");
  bench::Report(name + "_realtime_factor", 1e9 / kRate / ns, "x");
}

void PluginFigures() {
  const std::vector<float> input = GuitarSignal();
  std::unique_ptr<GuitarixAmp> guitarix;
  if (GuitarixAmp::InThisBuild()) {
    std::string failure;
    guitarix = GuitarixAmp::Load(kRate, 1024, &failure);
    if (!guitarix) bench::Fail("cannot load Guitarix's gx_amp: " + failure);
  }
  for (int32_t block : {1, 32, 64, 256, 1024}) {
    const std::string suffix = "_" + std::to_string(block);
    std::unique_ptr<Kavrotel> off = PreparedPlugin(false), on = PreparedPlugin(true);
    std::vector<bench::BlockProcess> processes = {
        [&off](const float* i, float* o, int32_t n) { off->ProcessMono(i, o, n); },
        [&on](const float* i, float* o, int32_t n) { on->ProcessMono(i, o, n); }};
    const bool compare = guitarix && block >= GuitarixAmp::kMinBlock;
    if (compare) {
      processes.push_back([&guitarix](const float* i, float* o, int32_t n) { guitarix->Process(i, o, n); });
    }
    const std::vector<double> ns = bench::NanosecondsPerSample(input, block, processes, 11, 20000);
    Report("plugin_pedal_off" + suffix, ns[0]);
    Report("plugin_pedal_on" + suffix, ns[1]);
    if (compare) {
      Report("guitarix_gxamp" + suffix, ns[2]);
      bench::Report("plugin_vs_guitarix" + suffix, ns[0] / ns[2], "ratio");
    }
  }
}

// Silence long after a loud note, with the gate shut at -50 dB beside the gate off, in blocks of
// 64 through the block frame every binding runs, in the floating-point mode the system starts the
// thread with (subnormals computed, as many hosts leave them): the shut gate's smoother decays
// towards zero, which must cost no more than the open path's silence.
void GatedSilenceFigures() {
  constexpr int32_t kBlock = 64;
  std::unique_ptr<Kavrotel> gated = PreparedPlugin(false), open = PreparedPlugin(false);
  {
    LockGuard guard(gated->GetLock());
    gated->GetParameter(kParamThreshold)->Set(-50);
    gated->ParameterChanged(kParamThreshold);
  }
  // A second of a decaying pluck, then 30 s of silence: the smoother settles within about 11 s.
  std::vector<float> lead(static_cast<size_t>(31 * kRate), 0.0f);
  for (size_t i = 0; i < static_cast<size_t>(kRate); ++i) {
    const double t = static_cast<double>(i) / kRate;
    lead[i] = static_cast<float>(0.9 * std::exp(-4 * t) * std::sin(2 * 3.141592653589793 * 110 * t));
  }
  std::vector<float> out(kBlock);
  for (Kavrotel* plug : {gated.get(), open.get()}) {
    for (size_t start = 0; start + kBlock <= lead.size(); start += kBlock) plug->ProcessMono(&lead[start], out.data(), kBlock);
  }
  const std::vector<float> silence(static_cast<size_t>(kRate), 0.0f);
  const std::vector<double> ns = bench::NanosecondsPerSample(
      silence, kBlock,
      {[&gated](const float* i, float* o, int32_t n) { gated->ProcessMono(i, o, n); },
       [&open](const float* i, float* o, int32_t n) { open->ProcessMono(i, o, n); }},
      11, 20000);
  bench::Report("plugin_gated_silence_64_ns_per_sample", ns[0], "ns");
  bench::Report("plugin_gate_off_silence_64_ns_per_sample", ns[1], "ns");
  bench::Report("plugin_gated_silence_vs_gate_off_64", ns[0] / ns[1], "ratio");
}

}  // namespace

KAVROTEL_BENCH_AREA("plugin", PluginFigures);
KAVROTEL_BENCH_AREA("plugin_gated_silence", GatedSilenceFigures);
