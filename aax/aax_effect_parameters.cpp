/*
 * Implements the host-facing effect-parameter slots over a parameter table. Most slots look up a
 * parameter by identifier and forward to it, the heavier ones inside AAX_GuardHostCall so that an
 * exception becomes a result code. Initialize makes the controller, automation and transport
 * wrappers, hands them to the table and packet router, runs InitEffect, and then excludes the
 * master bypass identifier from chunks. The default chunk is built by walking the parameters in
 * index order into chunkParser_. GetChunk needs a GetChunkSize first, because it compares against
 * the size cached there. SetChunk and CompareChunk load a chunk into the same parser and look each
 * parameter up in it.
 */
#include "aax/aax_effect_parameters.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

#include "aax/aax_host_call_guard.h"
#include "aax/aax_taper_delegates.h"

namespace {

// Narrowing as single precision compares, without the undefined conversion of a finite double
// beyond the float range (a host's chunk may hold any bits).
float Narrow(double v) {
  // A finite 1e300 becomes FLT_MAX and -1e300 becomes -FLT_MAX; infinities and NaN go on to the
  // cast, which keeps them.
  if (std::isfinite(v) && std::fabs(v) > FLT_MAX) return v > 0 ? FLT_MAX : -FLT_MAX;
  return static_cast<float>(v);
}

void SetText(AAX_IString* out, const char* text) { out->Set(text); }

// current + delta limited to 0..1. A NaN goes on as it came: the parameter ignores it.
double RelativeTarget(double current, double delta) {
  // Current 0.9 with delta 0.3 gives 1.2, which is clamped to 1.
  const double target = current + delta;
  return std::isnan(target) ? target : AAX_ClampNormalized(target);
}

// A parameter's value as the default chunk holds it, by the first value-as operation the
// parameter answers: float, int32, bool, double, string; none when it answers none.
struct ChunkValue {
  enum Kind { kNone, kFloat, kInt32, kBool, kDouble, kString };
  Kind kind = kNone;
  float f = 0.0f;
  int32_t n = 0;
  bool b = false;
  double d = 0.0;
  AAX_CString s;
};

// The first probe that succeeds decides the kind, so a parameter answering both float and int32 is
// stored as a float. BuildDefaultChunk, SetChunk and CompareChunk all probe the same way, so they
// agree on each parameter's entry type.
ChunkValue ValueOf(const AAX_IParameter& p) {
  ChunkValue v;
  if (p.GetValueAsFloat(&v.f)) {
    v.kind = ChunkValue::kFloat;
  } else if (p.GetValueAsInt32(&v.n)) {
    v.kind = ChunkValue::kInt32;
  } else if (p.GetValueAsBool(&v.b)) {
    v.kind = ChunkValue::kBool;
  } else if (p.GetValueAsDouble(&v.d)) {
    v.kind = ChunkValue::kDouble;
  } else if (p.GetValueAsString(&v.s)) {
    v.kind = ChunkValue::kString;
  }
  return v;
}

// The parameters the default chunk holds, in index order: the first `count` of the table but
// the excluded identifiers. Stops when fn answers false.
template <class Fn>
void ForEachChunkParameter(const AAX_CParameterTable& table, const std::set<std::string>& excluded, int32_t count,
                           Fn&& fn) {
  // Excluded parameters are skipped but still use up an index: with count 3 and the bypass at
  // index 1, only indexes 0 and 2 reach fn.
  for (int32_t i = 0; i < count; ++i) {
    AAX_IParameter* p = table.GetParameterAt(i);
    if (!p || excluded.count(p->Identifier())) continue;
    if (!fn(*p)) return;
  }
}

// Whether a slot's body runs through AAX_GuardHostCall. Only the reads of one stored number run
// bare: they make no text and call nothing that allocates.
enum class Guard { kHostCall, kNone };

// The body the per-parameter slots share: the parameter `id` names, handed to the slot's
// action, whose answer is the slot's (an action answering nothing answers kAaxOk); no parameter
// by that identifier answers kAaxUnknownParameter. The caller checks its out pointers first.
template <Guard kGuard, class Action>
AAX_Result WithParameter(const AAX_CParameterTable& table, const char* id, Action&& action) {
  auto body = [&]() -> AAX_Result {
    AAX_IParameter* p = table.GetParameterByID(id);
    if (!p) return kAaxUnknownParameter;
    // A void action has no answer of its own, so the slot answers kAaxOk once the action has run.
    if constexpr (std::is_void_v<decltype(action(*p))>) {
      action(*p);
      return kAaxOk;
    } else {
      return action(*p);
    }
  };
  if constexpr (kGuard == Guard::kHostCall) {
    return AAX_GuardHostCall(body);
  } else {
    return body();
  }
}

}  // namespace

AAX_CEffectParameters::~AAX_CEffectParameters() {
  // The host may release the object without Uninitialize: the parameters go first, through the
  // delegate they registered with, then the wrappers and their host references.
  parameters_.RemoveAllParameters();
  ReleaseHostWrappers();
}

void AAX_CEffectParameters::ReleaseHostWrappers() {
  // The table's delegate and the router's controller are detached before the wrappers they point
  // to are destroyed.
  parameters_.SetAutomationDelegate(nullptr);
  packetRouter_.SetController(nullptr);
  controller_.reset();
  automation_.reset();
  transport_.reset();
}

AAX_Result AAX_CEffectParameters::Initialize(IACFUnknown* host) {
  return AAX_GuardHostCall([&]() -> AAX_Result {
    // A second Initialize starts over: the first set of wrappers is released and every
    // parameter goes, those a derived constructor added before the first one included (InitEffect
    // does not make those again).
    if (controller_) {
      // A set controller means an earlier Initialize ran.
      parameters_.RemoveAllParameters();
      ReleaseHostWrappers();
      excluded_.clear();
    }
    controller_ = std::make_unique<AAX_VController>(host);
    automation_ = std::make_unique<AAX_VAutomationDelegate>(host);
    transport_ = std::make_unique<AAX_VTransport>(host);
    parameters_.SetAutomationDelegate(automation_.get());
    packetRouter_.SetController(controller_.get());
    packetRouter_.SetOwner(this);
    const AAX_Result r = InitEffect();
    // When InitEffect fails, its result is returned with the wrappers kept and no bypass
    // identifier excluded.
    if (r != kAaxOk) return r;
    AAX_CString bypass;
    // GetMasterBypassID writes the empty identifier when there is no bypass parameter, and that is
    // what gets excluded then.
    GetMasterBypassID(&bypass);
    excluded_.insert(bypass.Get());
    return kAaxOk;
  });
}

AAX_Result AAX_CEffectParameters::Uninitialize() {
  return AAX_GuardHostCall([&]() -> AAX_Result {
    parameters_.RemoveAllParameters();
    ReleaseHostWrappers();
    return kAaxOk;
  });
}

AAX_Result AAX_CEffectParameters::HandleNotification(int32_t type, const void* data, uint32_t size) {
  return AAX_GuardHostCall([&]() -> AAX_Result {
    // The payload must hold at least an int32; it is copied out with memcpy rather than read in
    // place through a cast pointer.
    if (type == kAaxNotificationPreview && data && size >= sizeof(int32_t)) {
      if (AAX_IParameter* p = parameters_.GetParameterByID("PreviewID")) {
        int32_t on;
        std::memcpy(&on, data, sizeof on);
        p->SetValueWithBool(on != 0);
      }
    }
    return kAaxOk;
  });
}

AAX_Result AAX_CEffectParameters::GetNumberOfParameters(int32_t* count) const {
  if (!count) return kAaxTextNotConvertible;
  *count = parameters_.NumParameters();
  return kAaxOk;
}

AAX_Result AAX_CEffectParameters::GetMasterBypassID(AAX_IString* id) const {
  return AAX_GuardHostCall([&]() -> AAX_Result {
    if (!id) return kAaxTextNotConvertible;
    SetText(id, parameters_.GetParameterByID(kMasterBypassID) ? kMasterBypassID : "");
    return kAaxOk;
  });
}

AAX_Result AAX_CEffectParameters::GetParameterIsAutomatable(const char* id, bool* automatable) const {
  if (!automatable) return kAaxTextNotConvertible;
  *automatable = false;
  // automatable is set false before the lookup, so an unknown identifier leaves it false.
  return WithParameter<Guard::kNone>(parameters_, id, [&](const AAX_IParameter& p) { *automatable = p.Automatable(); });
}

AAX_Result AAX_CEffectParameters::GetParameterNumberOfSteps(const char* id, int32_t* steps) const {
  if (!steps) return kAaxTextNotConvertible;
  return WithParameter<Guard::kNone>(parameters_, id, [&](const AAX_IParameter& p) -> AAX_Result {
    // A negative step count gives kAaxNegativeSteps and leaves *steps as it was.
    const int32_t n = static_cast<int32_t>(p.NumberOfSteps());
    if (n < 0) return kAaxNegativeSteps;
    *steps = n;
    return kAaxOk;
  });
}

AAX_Result AAX_CEffectParameters::GetParameterName(const char* id, AAX_IString* name) const {
  return AAX_GuardHostCall([&]() -> AAX_Result {
    if (!name) return kAaxTextNotConvertible;
    const AAX_IParameter* p = parameters_.GetParameterByID(id);
    // An unknown identifier yields an empty name and kAaxOk, not kAaxUnknownParameter.
    SetText(name, p ? p->Name().Get() : "");
    return kAaxOk;
  });
}

AAX_Result AAX_CEffectParameters::GetShortParameterName(const char* id, AAX_IString* name, int32_t maxLength) const {
  return AAX_GuardHostCall([&]() -> AAX_Result {
    if (!name) return kAaxTextNotConvertible;
    const AAX_IParameter* p = parameters_.GetParameterByID(id);
    if (!p) {
      SetText(name, "");
      return kAaxOk;
    }
    const AAX_CString& shortened = p->ShortenedName(maxLength);
    // Only the first 255 bytes of the shortened name are considered.
    const std::string buffer(shortened.Get(), shortened.Length() < 255 ? shortened.Length() : 255);
    if (buffer.empty()) {
      SetText(name, "");  // rather than leave the host's old text
      return kAaxOk;
    }
    size_t best = 0;
    // The buffer is split at newlines, and the longest line that fits maxLength is kept. A later
    // line replaces it only when strictly longer, so ties keep the earlier line. "Gain\nGn" with
    // maxLength 3 gives "Gn"; with 10 it gives "Gain".
    for (size_t start = 0; start <= buffer.size();) {
      size_t end = buffer.find('\n', start);
      if (end == std::string::npos) end = buffer.size();
      const size_t length = end - start;
      // A negative maxLength matches no line.
      if (length > best && maxLength >= 0 && length <= static_cast<size_t>(maxLength)) {
        SetText(name, buffer.substr(start, length).c_str());
        best = length;
      }
      if (end == buffer.size()) break;
      start = end + 1;
    }
    // When no line fits, or every line is empty, the result falls back to SubString of the whole
    // shortened name from 0 with maxLength, or to empty text when maxLength is 0 or less.
    if (best == 0) {
      if (maxLength > 0) {
        AAX_CString first;
        shortened.SubString(0, static_cast<uint32_t>(maxLength), &first);
        SetText(name, first.Get());
      } else {
        SetText(name, "");
      }
    }
    return kAaxOk;
  });
}

AAX_Result AAX_CEffectParameters::GetParameterDefaultNormalizedValue(const char* id, double* value) const {
  if (!value) return kAaxTextNotConvertible;
  return WithParameter<Guard::kNone>(parameters_, id,
                                     [&](const AAX_IParameter& p) { *value = p.GetNormalizedDefaultValue(); });
}

AAX_Result AAX_CEffectParameters::SetParameterDefaultNormalizedValue(const char* id, double value) {
  return WithParameter<Guard::kHostCall>(parameters_, id,
                                         [&](AAX_IParameter& p) { p.SetNormalizedDefaultValue(value); });
}

AAX_Result AAX_CEffectParameters::GetParameterType(const char* id, int32_t* type) const {
  if (!type) return kAaxTextNotConvertible;
  return WithParameter<Guard::kNone>(parameters_, id, [&](const AAX_IParameter& p) { *type = p.Type(); });
}

AAX_Result AAX_CEffectParameters::GetParameterOrientation(const char* id, int32_t* orientation) const {
  if (!orientation) return kAaxTextNotConvertible;
  return WithParameter<Guard::kNone>(parameters_, id, [&](const AAX_IParameter& p) { *orientation = p.Orientation(); });
}

AAX_Result AAX_CEffectParameters::GetParameter(const char* id, AAX_IParameter** parameter) {
  // The parameter stays owned by the table; a miss writes null.
  if (!parameter) return kAaxTextNotConvertible;
  *parameter = parameters_.GetParameterByID(id);
  return *parameter ? kAaxOk : kAaxUnknownParameter;
}

AAX_Result AAX_CEffectParameters::GetParameterIndex(const char* id, int32_t* index) const {
  if (!index) return kAaxTextNotConvertible;
  *index = parameters_.GetParameterIndex(id);
  // The table reports an unknown identifier as a negative index.
  return *index < 0 ? kAaxUnknownParameter : kAaxOk;
}

AAX_Result AAX_CEffectParameters::GetParameterIDFromIndex(int32_t index, AAX_IString* id) const {
  return AAX_GuardHostCall([&]() -> AAX_Result {
    if (!id) return kAaxTextNotConvertible;
    const AAX_IParameter* p = parameters_.GetParameterAt(index);
    // An index out of range writes empty text and answers kAaxUnknownParameter.
    SetText(id, p ? p->Identifier() : "");
    return p ? kAaxOk : kAaxUnknownParameter;
  });
}

AAX_Result AAX_CEffectParameters::Reserved19(void*, void*, int32_t* out) const {
  if (out) *out = 0;
  // The out value is zeroed even though the slot answers kAaxNotSupported.
  return kAaxNotSupported;
}

AAX_Result AAX_CEffectParameters::GetParameterValueFromString(const char* id, double* value, const AAX_IString* text) const {
  if (!value || !text) return kAaxTextNotConvertible;
  return WithParameter<Guard::kHostCall>(parameters_, id, [&](const AAX_IParameter& p) -> AAX_Result {
    // The host's text is copied into a local AAX_CString, the type the parameter's conversion
    // takes.
    const AAX_CString local(text->Get());
    double normalized = 0.0;
    if (!p.GetNormalizedValueFromString(local, &normalized)) return kAaxTextNotConvertible;
    *value = normalized;
    return kAaxOk;
  });
}

AAX_Result AAX_CEffectParameters::GetParameterStringFromValue(const char* id, double value, AAX_IString* text,
                                                              int32_t maxLength) const {
  if (!text) return kAaxTextNotConvertible;
  return WithParameter<Guard::kHostCall>(parameters_, id, [&](const AAX_IParameter& p) -> AAX_Result {
    AAX_CString local;
    if (!p.GetStringFromNormalizedValueOfLength(value, maxLength, local)) return kAaxTextNotConvertible;
    // text is written only after the conversion succeeds.
    text->AssignString(&local);
    return kAaxOk;
  });
}

AAX_Result AAX_CEffectParameters::GetParameterValueString(const char* id, AAX_IString* text, int32_t maxLength) const {
  if (!text) return kAaxTextNotConvertible;
  return WithParameter<Guard::kHostCall>(parameters_, id, [&](const AAX_IParameter& p) {
    AAX_CString local;
    // The conversion's own result is not checked, so whatever it leaves in local is written and
    // the slot answers kAaxOk.
    p.GetValueStringOfLength(maxLength, &local);
    SetText(text, local.Get());
  });
}

AAX_Result AAX_CEffectParameters::GetParameterNormalizedValue(const char* id, double* value) const {
  if (!value) return kAaxTextNotConvertible;
  return WithParameter<Guard::kNone>(parameters_, id,
                                     [&](const AAX_IParameter& p) { *value = p.GetNormalizedValue(); });
}

AAX_Result AAX_CEffectParameters::SetParameterNormalizedValue(const char* id, double value) {
  return WithParameter<Guard::kHostCall>(parameters_, id, [&](AAX_IParameter& p) { p.SetNormalizedValue(value); });
}

AAX_Result AAX_CEffectParameters::SetParameterNormalizedRelative(const char* id, double delta) {
  return AAX_GuardHostCall([&]() -> AAX_Result {
    double current = 0.0;
    // The current value is read through the slot getter, so an unknown identifier returns its
    // kAaxUnknownParameter before any set is made.
    const AAX_Result r = GetParameterNormalizedValue(id, &current);
    if (r != kAaxOk) return r;
    return SetParameterNormalizedValue(id, RelativeTarget(current, delta));
  });
}

AAX_Result AAX_CEffectParameters::TouchParameter(const char* id) {
  return WithParameter<Guard::kHostCall>(parameters_, id, [](AAX_IParameter& p) { p.Touch(); });
}

AAX_Result AAX_CEffectParameters::ReleaseParameter(const char* id) {
  return WithParameter<Guard::kHostCall>(parameters_, id, [](AAX_IParameter& p) { p.Release(); });
}

AAX_Result AAX_CEffectParameters::UpdateParameterNormalizedValue(const char* id, double value, int32_t) {
  return WithParameter<Guard::kHostCall>(parameters_, id, [&](AAX_IParameter& p) {
    p.UpdateNormalizedValue(value);
    // The identifier is marked dirty in the packet router, and the change count goes up even when
    // SetDirty fails; SetDirty's result is the slot's answer.
    const AAX_Result r = packetRouter_.SetDirty(id, true);
    AddToChangeCount();
    return r;
  });
}

AAX_Result AAX_CEffectParameters::UpdateParameterNormalizedRelative(const char* id, double delta) {
  return AAX_GuardHostCall([&]() -> AAX_Result {
    double current = 0.0;
    const AAX_Result r = GetParameterNormalizedValue(id, &current);
    if (r != kAaxOk) return r;
    // The unnamed third argument of UpdateParameterNormalizedValue is passed as 0.
    return UpdateParameterNormalizedValue(id, RelativeTarget(current, delta), 0);
  });
}

AAX_Result AAX_CEffectParameters::DispatchDirtyPackets() {
  return AAX_GuardHostCall([&]() -> AAX_Result { return packetRouter_.Dispatch(); });
}

AAX_Result AAX_CEffectParameters::InitPrivateField(int32_t, void* data, uint32_t size) {
  // Null data is accepted only with size 0; otherwise size bytes are zeroed.
  if (!data) return size ? kAaxTextNotConvertible : kAaxOk;
  std::memset(data, 0, size);
  return kAaxOk;
}

AAX_Result AAX_CEffectParameters::GetNumberOfChunks(int32_t* count) const {
  // There is only ever one chunk, the default one.
  if (!count) return kAaxTextNotConvertible;
  *count = 1;
  return kAaxOk;
}

AAX_Result AAX_CEffectParameters::GetChunkIDFromIndex(int32_t index, int32_t* chunkId) const {
  if (!chunkId) return kAaxTextNotConvertible;
  // Only index 0 exists; any other index writes chunk identifier 0.
  if (index != 0) {
    *chunkId = 0;
    return kAaxChunkIndexOutOfRange;
  }
  *chunkId = kAaxDefaultChunkId;
  return kAaxOk;
}

int32_t AAX_CEffectParameters::ParameterCountForChunk() const {
  int32_t count = 0;
  if (GetNumberOfParameters(&count) != kAaxOk) return 0;
  // The smaller of the reported count and the table's count, so the walk never indexes past the
  // table; 0 when the count cannot be read.
  return count < parameters_.NumParameters() ? count : parameters_.NumParameters();
}

void AAX_CEffectParameters::BuildDefaultChunk() {
  // Clear resets the version to -1 and drops every entry before the current values are stored.
  chunkParser_.Clear();
  ForEachChunkParameter(parameters_, excluded_, ParameterCountForChunk(), [&](const AAX_IParameter& p) {
    const char* id = p.Identifier();
    const ChunkValue v = ValueOf(p);
    switch (v.kind) {
      // Floats are stored as double entries; SetChunk and CompareChunk narrow them back.
      case ChunkValue::kFloat: chunkParser_.AddDouble(id, static_cast<double>(v.f)); break;
      case ChunkValue::kInt32: chunkParser_.AddInt32(id, v.n); break;
      // Booleans are stored as int32 1 or 0.
      case ChunkValue::kBool: chunkParser_.AddInt32(id, v.b ? 1 : 0); break;
      case ChunkValue::kDouble: chunkParser_.AddDouble(id, v.d); break;
      case ChunkValue::kString: chunkParser_.AddString(id, v.s); break;
      case ChunkValue::kNone: break;  // not stored
    }
    return true;
  });
}

AAX_Result AAX_CEffectParameters::GetChunkSize(int32_t chunkId, int32_t* size) {
  return AAX_GuardHostCall([&]() -> AAX_Result {
    if (!size) return kAaxTextNotConvertible;
    if (chunkId != kAaxDefaultChunkId) {
      *size = 0;
      return kAaxUnknownChunk;
    }
    BuildDefaultChunk();
    const int32_t n = chunkParser_.GetChunkDataSize();
    // The cache takes whatever size was computed, -1 included, and GetChunk checks against it.
    cachedChunkSize_ = n;
    if (n < 0) return kAaxChunkSizeInvalid;
    *size = n;
    return kAaxOk;
  });
}

AAX_Result AAX_CEffectParameters::GetChunk(int32_t chunkId, AAX_SStateChunk* chunk) {
  return AAX_GuardHostCall([&]() -> AAX_Result {
    if (chunkId != kAaxDefaultChunkId) return kAaxUnknownChunk;
    if (!chunk) return kAaxTextNotConvertible;
    BuildDefaultChunk();
    const int32_t n = chunkParser_.GetChunkDataSize();
    // The record was sized by GetChunkSize for the state as it was then.
    if (cachedChunkSize_ == 0 || n != cachedChunkSize_) return kAaxChunkSizeInvalid;
    // BuildDefaultChunk's Clear left the parser's version at -1, so that is the version written
    // here.
    chunk->version = chunkParser_.GetVersion();
    std::memset(chunk->name, 0, sizeof chunk->name);
    // The name is zeroed first and copied with one byte to spare, so it always ends in a NUL.
    std::strncpy(chunk->name, kDefaultChunkName, sizeof chunk->name - 1);
    // The parser's result, 0 or kOverflow, is the slot's answer.
    return chunkParser_.GetChunkData(chunk);
  });
}

AAX_Result AAX_CEffectParameters::SetChunk(int32_t chunkId, const AAX_SStateChunk* chunk) {
  return AAX_GuardHostCall([&]() -> AAX_Result {
    if (chunkId != kAaxDefaultChunkId) return kAaxUnknownChunk;
    if (!chunk) return kAaxTextNotConvertible;
    // A chunk whose entries run past its size is refused before any parameter changes.
    if (!chunkParser_.LoadChunk(chunk)) return kAaxChunkSizeInvalid;
    ForEachChunkParameter(parameters_, excluded_, ParameterCountForChunk(), [&](AAX_IParameter& p) {
      const char* id = p.Identifier();
      int32_t n;
      double d;
      AAX_CString s;
      // The parameter's current kind picks the lookup, not the entry's stored type. A lookup fails
      // on a type mismatch, so for example an int32 entry for a float parameter changes nothing.
      switch (ValueOf(p).kind) {  // a missing entry leaves the parameter as it is
        case ChunkValue::kFloat:
          // Narrow keeps an out-of-range double from a host's chunk within float range before it
          // is set.
          if (chunkParser_.FindDouble(id, &d)) p.SetValueWithFloat(Narrow(d));
          break;
        case ChunkValue::kInt32:
          if (chunkParser_.FindInt32(id, &n)) p.SetValueWithInt32(n);
          break;
        case ChunkValue::kBool:
          if (chunkParser_.FindInt32(id, &n)) p.SetValueWithBool(n != 0);
          break;
        case ChunkValue::kDouble:
          if (chunkParser_.FindDouble(id, &d)) p.SetValueWithDouble(d);
          break;
        case ChunkValue::kString:
          if (chunkParser_.FindString(id, &s)) p.SetValueWithString(s);
          break;
        case ChunkValue::kNone:
          break;
      }
      return true;
    });
    return kAaxOk;
  });
}

AAX_Result AAX_CEffectParameters::CompareChunk(const AAX_SStateChunk* chunk, bool* equal) {
  return AAX_GuardHostCall([&]() -> AAX_Result {
    if (!chunk || !equal) return kAaxTextNotConvertible;
    // A chunk with another identifier is reported as equal without being read.
    if (chunk->identifier != kAaxDefaultChunkId) {
      *equal = true;
      return kAaxOk;
    }
    *equal = false;
    // LoadChunk replaces the parser's entries, but GetChunkSize and GetChunk rebuild them before
    // use.
    if (!chunkParser_.LoadChunk(chunk)) return kAaxOk;  // not a chunk we could restore: differs
    const int32_t count = ParameterCountForChunk();
    if (count < 1) {
      *equal = true;
      return kAaxOk;
    }
    bool same = true;
    ForEachChunkParameter(parameters_, excluded_, count, [&](const AAX_IParameter& p) {
      const char* id = p.Identifier();
      const ChunkValue v = ValueOf(p);
      int32_t stored;
      double saved;
      AAX_CString text;
      switch (v.kind) {  // a parameter that answers no value-as operation counts as equal
        // Floats are compared in single precision: Narrow(saved) against the float the parameter
        // reports.
        case ChunkValue::kFloat: same = chunkParser_.FindDouble(id, &saved) && Narrow(saved) == v.f; break;
        case ChunkValue::kInt32: same = chunkParser_.FindInt32(id, &stored) && stored == v.n; break;
        case ChunkValue::kBool: same = chunkParser_.FindInt32(id, &stored) && (stored != 0) == v.b; break;
        // Doubles are also compared after narrowing both sides, so values differing only below
        // float precision count as equal.
        case ChunkValue::kDouble: same = chunkParser_.FindDouble(id, &saved) && Narrow(saved) == Narrow(v.d); break;
        case ChunkValue::kString:
          same = chunkParser_.FindString(id, &text) && std::strcmp(text.Get(), v.s.Get()) == 0;
          break;
        case ChunkValue::kNone: break;
      }
      // A false answer stops the walk at the first difference, leaving same false.
      return same;
    });
    if (!same) return kAaxOk;
    *equal = true;
    return kAaxOk;
  });
}

AAX_Result AAX_CEffectParameters::GetChangeCount(int32_t* count) const {
  if (!count) return kAaxTextNotConvertible;
  // A negative count leaves *count as it was, yet the slot still answers kAaxOk.
  const int32_t n = changeCount_.load();
  if (n >= 0) *count = n;
  return kAaxOk;
}

AAX_Result AAX_CEffectParameters::Reserved42(void*, void*, void*, int32_t* out) {
  // The out value is zeroed and the slot answers kAaxOk.
  if (out) *out = 0;
  return kAaxOk;
}
