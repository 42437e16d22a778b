// Gated silence as a host plays it into the amplifier: one loud plucked note, then 20 s of
// silence with the gate at -50 dB, in blocks through a binding's own process entry; and which of
// the chain's states (every biquad section's history, the preamp filters' carried states, the
// two meters) hold a subnormal number. Each binding's tests drive it through their entry.
// Test code only [one thread; allocates].
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/float_mode.h"
#include "plugin/amp_chain.h"

namespace amp_test {

constexpr double kGatedSilenceRate = 44100;
constexpr double kGateAtMinus50Db = 0.5;  // "Threshold" normalised: -90 .. -10 dB
constexpr int32_t kGateParam = 12;

// The note (a second of a decaying 110 Hz pluck at 0.9) and the silence after it.
inline std::vector<float> LoudNoteThenSilence(double silenceSeconds = 20) {
  const int note = static_cast<int>(kGatedSilenceRate);
  std::vector<float> signal(static_cast<size_t>(note + silenceSeconds * kGatedSilenceRate), 0.0f);
  for (int i = 0; i < note; ++i) {
    const double t = i / kGatedSilenceRate;
    signal[static_cast<size_t>(i)] = static_cast<float>(0.9 * std::exp(-4 * t) * std::sin(2 * 3.141592653589793 * 110 * t));
  }
  return signal;
}

// Every state of the chain that holds a subnormal number, named with its value.
inline std::vector<std::string> SubnormalStates(const AmpChain& chain) {
  std::vector<std::string> found;
  auto check = [&found](const std::string& name, double v) {
    if (std::fpclassify(v) != FP_SUBNORMAL) return;
    char value[32];
    std::snprintf(value, sizeof value, " %.3g", v);
    found.push_back(name + value);
  };
  const AmpStages::Sections& s = chain.stages().sections();
  const std::pair<const char*, const Biquad*> sections[] = {
      {"treble", &s.treble},
      {"mid", &s.mid},
      {"low-mid", &s.lowMid},
      {"bass", &s.bass},
      {"bass low-pass", &s.bassLowPass},
      {"envelope follower", &s.envelopeFollower},
      {"envelope low-pass", &s.envelopeLowPass},
      {"envelope high-pass", &s.envelopeHighPass},
      {"presence shelf", &s.presenceShelf},
      {"depth shelf", &s.depthShelf},
      {"output low-pass", &s.outputLowPass},
      {"output high-pass", &s.outputHighPass},
      {"gate smoother", &s.gateSmoother},
      {"pedal low-pass", &s.pedalLowPass},
      {"pedal high-pass", &s.pedalHighPass},
  };
  for (const auto& [name, b] : sections) {
    const std::string n = name;
    check(n + " y1", b->y1);
    check(n + " y2", b->y2);
    check(n + " x1", b->x1);
    check(n + " x2", b->x2);
  }
  int k = 1;
  for (const StateVariableFilter* f : chain.stages().preampFilters()) {
    const std::string n = "SVF " + std::to_string(k++);
    check(n + " low", f->lowState);
    check(n + " band", f->bandState);
  }
  check("input meter", chain.InputMeterLevel());
  check("output meter", chain.OutputMeterLevel());
  return found;
}

// Whether this thread computes with subnormals, as an operating system starts a thread.
inline bool SubnormalsAsTheSystemLeavesThem() {
  return (float_mode::Read() & (float_mode::kFlushToZero | float_mode::kDenormalsAreZero)) == 0;
}

// Plays signal in blocks of `block` frames through process(in, out, frames) and counts the calls
// after which this thread's floating-point mode (control bits and status flags) was not as
// before the call.
template <class Process>
int64_t PlayInBlocks(const std::vector<float>& signal, int32_t block, Process process) {
  std::vector<float> out(static_cast<size_t>(block));
  int64_t modeChanged = 0;
  for (size_t start = 0; start < signal.size(); start += static_cast<size_t>(block)) {
    const int32_t n = static_cast<int32_t>(std::min<size_t>(static_cast<size_t>(block), signal.size() - start));
    const unsigned before = float_mode::Read();
    process(signal.data() + start, out.data(), n);
    modeChanged += float_mode::Read() != before;
  }
  return modeChanged;
}

}  // namespace amp_test
