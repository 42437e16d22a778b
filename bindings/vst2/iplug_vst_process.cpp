// IPlugVST's audio callbacks: the accumulating and replacing float entries and the double entry,
// all through the plug-in base's block frame, which runs a block longer than announced in slices
// of the block size. Each holds the instance lock for the whole block; the host's input buffers
// are only ever read. [audio thread; no allocation]
#include "bindings/vst2/iplug_vst.h"

using namespace vst2;

void VSTCALLBACK IPlugVST::ProcessCallback(AEffect* effect, float** inputs, float** outputs, VstInt32 frames) {
  if (IPlugVST* plug = FromEffect(effect)) plug->RunFloat(inputs, outputs, frames, true);
}

void VSTCALLBACK IPlugVST::ProcessReplacingCallback(AEffect* effect, float** inputs, float** outputs,
                                                    VstInt32 frames) {
  if (IPlugVST* plug = FromEffect(effect)) plug->RunFloat(inputs, outputs, frames, false);
}

void VSTCALLBACK IPlugVST::ProcessDoubleReplacingCallback(AEffect* effect, double** inputs, double** outputs,
                                                          VstInt32 frames) {
  if (IPlugVST* plug = FromEffect(effect)) plug->RunDouble(inputs, outputs, frames);
}

void IPlugVST::RunFloat(float** inputs, float** outputs, VstInt32 frames, bool accumulate) {
  if (frames <= 0) return;
  try {
    LockGuard lock(GetLock());
    if (DoesMidi()) CallHost(audioMasterWantMidi);
    BindInputBuffers(0, GetInputCount(), inputs);
    BindOutputBuffers(0, GetOutputCount(), outputs);
    if (accumulate) RunFloatBlockAccumulating(frames);
    else RunFloatBlock(frames);
  } catch (...) {
  }
}

// Connected outputs are written straight into the host's buffers.
void IPlugVST::RunDouble(double** inputs, double** outputs, VstInt32 frames) {
  if (frames <= 0) return;
  try {
    LockGuard lock(GetLock());
    if (DoesMidi()) CallHost(audioMasterWantMidi);
    BindInputBuffersDouble(0, GetInputCount(), inputs);
    BindOutputBuffersDouble(0, GetOutputCount(), outputs);
    RunDoubleBlock(frames);
  } catch (...) {
  }
}
