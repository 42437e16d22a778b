// PreparedModels: the five impulse responses (two preamps, three cabinets), each loaded whole
// into a convolution chain of its own and primed for one block size, so that a model change
// during blocks selects a chain and restarts it instead of building one. Built on the UI thread
// without the instance lock; the AmpChain holding it uses it under the lock.
#pragma once

#include <memory>

#include "core/iplug_base.h"
#include "dsp/convolution_chain.h"
#include "dsp/impulse_buffer.h"

class PreparedModels {
 public:
  static constexpr int kPreampModels = 2;
  static constexpr int kCabinetModels = 3;
  // The longest block the chains are prepared for, whatever the host announces: memory and
  // set-up time stay bounded, and the owner runs longer blocks in slices of it. The plug-in
  // base's bound, so that the chains cover every block it hands on.
  static constexpr int kMaxBlockSize = IPlugBase::kMaxPreparedBlock;

  // The block size Build prepares for when asked for that one: 1 to kMaxBlockSize.
  static int BlockSizeFor(int blockSize) {
    return blockSize < 1 ? 1 : blockSize > kMaxBlockSize ? kMaxBlockSize : blockSize;
  }

  // [UI thread, no lock needed; allocates] Every table in its chain, each chain's queues and
  // work buffers reserved for blocks of up to BlockSizeFor(blockSize) samples and then run once
  // over that many samples of silence, so that from the first block after a restart blocks up
  // to that size allocate nothing. Null when any of it cannot be had (the object, a table, a
  // chain's room), so that the caller keeps the models it has rather than a chain that would
  // fall silent or allocate in its blocks.
  static std::unique_ptr<PreparedModels> Build(int blockSize);

  PreparedModels(const PreparedModels&) = delete;
  PreparedModels& operator=(const PreparedModels&) = delete;

  // The block size prepared for: no block the chains are given may be longer.
  int blockSize() const { return blockSize_; }

  // [any thread, owner's lock held; no allocation] The model's chain back to silence and primed
  // again: the state it had when built, so the sound is that of a chain built afresh. Null for
  // a model without a table.
  ConvolutionChain* RestartPreamp(int model);
  ConvolutionChain* RestartCabinet(int model);

  // The model's loaded response, or null for a model without a table.
  const ImpulseBuffer* preampImpulse(int model) const;
  const ImpulseBuffer* cabinetImpulse(int model) const;

 private:
  struct Model {
    ImpulseBuffer impulse;
    ConvolutionChain chain;
  };

  explicit PreparedModels(int blockSize) : blockSize_(blockSize) {}
  bool Load(Model& model, const float* table);
  ConvolutionChain* Restart(Model& model);

  int blockSize_;
  Model preamps_[kPreampModels];
  Model cabinets_[kCabinetModels];
};
