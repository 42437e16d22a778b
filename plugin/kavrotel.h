// Kavrotel: the amplifier plug-in class, one mono guitar amplifier with 19 parameters. It derives
// from the format binding of its deliverable (PluginBinding, named by the binding target's
// "plugin_binding.h"), so this class is compiled once per binding; the signal path itself lives
// in AmpChain. The object owns the chain; parameters and editor belong to the plug-in base.
//
// The binding runs Reset and ParameterChanged for every parameter before the first block.
#pragma once

#include <cstdint>

#include "plugin/amp_chain.h"
#include "plugin_binding.h"

class Kavrotel : public PluginBinding {
 public:
  // Editor control indices the plug-in drives: the meters, and the pedal group (the pedal
  // image, its three knobs, its switch area and its light, in that order).
  static constexpr int32_t kOutputMeterControl = 10;
  static constexpr int32_t kInputMeterControl = 12;
  static constexpr int kPedalGroupSize = 6;
  static constexpr int32_t kPedalGroupControls[kPedalGroupSize] = {18, 20, 21, 22, 23, 24};
  static constexpr int32_t kPedalLightControl = kPedalGroupControls[kPedalGroupSize - 1];

  // [UI thread, creation lock held; allocates] Builds the editor (kavrotel_layout.cpp) and
  // declares the 19 parameters between its controls; designs nothing and loads no response
  // (Reset and ParameterChanged do). Throws std::bad_alloc when the base could not make room
  // for every parameter.
  explicit Kavrotel(const PluginInstanceInfo& info);
  // [UI thread; frees]
  ~Kavrotel() override;

  // [UI thread; allocates, without the lock, only for a block size the models were not yet
  // prepared for; then takes the lock] The five chains prepared for blocks of the current block
  // size, bounded by PreparedModels::kMaxBlockSize, then the fixed designs and both selected
  // chains restarted from silence. False when the chains cannot be prepared: the models prepared
  // before play on untouched (an instance with none yet still gets its fixed designs).
  bool Reset() override;
  // [any thread, the audio thread included; takes the lock; no allocation] Recomputes what the
  // parameter drives; a model change selects prepared chains and restarts both, while a value
  // that names the models already heard leaves the chains playing.
  void ParameterChanged(int32_t paramIdx) override;
  // [audio thread, lock held; no allocation] Only channel 0 in and out; the input is never
  // written. Any frame count: one longer than the block size prepared for is convolved in
  // slices of that size.
  void ProcessBlock(double** inputs, double** outputs, int32_t frames) override;

  // [any thread, lock held; no allocation] Selects the current preamp and cabinet models: their
  // designs, and their prepared chains restarted from silence.
  void UpdateModels();

  // Diagnostics [any thread].
  const AmpChain& chain() const { return chain_; }
  int32_t preampModel() const { return preampModel_; }
  int32_t cabinetModel() const { return cabinetModel_; }

 private:
  void BuildEditor();
  void DeclareParameter(int32_t index);
  bool PrepareModels(int32_t blockSize);
  void SelectModels(int32_t preampModel, int32_t cabinetModel);
  BlockControls ReadBlockControls() const;
  void ShowPedal(bool shown);
  void ShowPedalLight(bool lit);
  void ShowMeters();

  int32_t preampModel_ = 0;
  int32_t cabinetModel_ = 0;
  AmpChain chain_;
};

// [any thread; takes the process-wide creation lock; allocates] A new instance, or null when
// it cannot be allocated. Exceptions from the constructor pass to the caller.
Kavrotel* CreatePluginInstance();
