#include "plugin/prepared_models.h"

#include <cstring>
#include <new>

#include "plugin/impulse_tables.h"

namespace {

constexpr double kImpulseRate = 44100;

bool IsModel(int model, int count) { return model >= 0 && model < count; }

// One block of silence, as the chains have always been started: it sets where each FFT engine's
// blocks fall against the signal, so it is part of the sound. Silence into a fresh chain leaves
// its history silent.
void Prime(ConvolutionChain& chain, int blockSize) {
  chain.Add(nullptr, blockSize, 1);
  chain.Advance(chain.SamplesReady(blockSize));
}

}  // namespace

std::unique_ptr<PreparedModels> PreparedModels::Build(int blockSize) {
  std::unique_ptr<PreparedModels> models(new (std::nothrow) PreparedModels(BlockSizeFor(blockSize)));
  if (!models) return nullptr;
  for (int m = 0; m < kPreampModels; ++m) {
    if (!models->Load(models->preamps_[m], PreampImpulse(m))) return nullptr;
  }
  for (int m = 0; m < kCabinetModels; ++m) {
    if (!models->Load(models->cabinets_[m], CabinetImpulse(m))) return nullptr;
  }
  return models;
}

// False when the table or the chain's room for its blocks cannot be had.
bool PreparedModels::Load(Model& model, const float* table) {
  model.impulse.sampleRate = kImpulseRate;
  model.impulse.SetChannelCount(1);
  if (model.impulse.SetLength(kImpulseLength) != kImpulseLength) return false;
  std::memcpy(model.impulse.GetChannel(0), table, sizeof(float) * kImpulseLength);
  model.chain.SetImpulse(model.impulse, 0, 0, 0, 0, 0);
  // Priming alone leaves larger engines short of what their first own blocks need.
  if (!model.chain.Reserve(blockSize_, 1)) return false;
  Prime(model.chain, blockSize_);
  return true;
}

ConvolutionChain* PreparedModels::Restart(Model& model) {
  model.chain.Clear();
  Prime(model.chain, blockSize_);
  return &model.chain;
}

ConvolutionChain* PreparedModels::RestartPreamp(int model) {
  return IsModel(model, kPreampModels) ? Restart(preamps_[model]) : nullptr;
}

ConvolutionChain* PreparedModels::RestartCabinet(int model) {
  return IsModel(model, kCabinetModels) ? Restart(cabinets_[model]) : nullptr;
}

const ImpulseBuffer* PreparedModels::preampImpulse(int model) const {
  return IsModel(model, kPreampModels) ? &preamps_[model].impulse : nullptr;
}

const ImpulseBuffer* PreparedModels::cabinetImpulse(int model) const {
  return IsModel(model, kCabinetModels) ? &cabinets_[model].impulse : nullptr;
}
