/*
 * Fakes the host side of a binary interface for a plug-in library under test. Each host object is
 * an Object whose vtable field points at one of the function tables here, and the library calls
 * through those tables. QueryInterface answers from an object's answers list first, then from its
 * foreign list of library objects. Create builds further objects by class identifier and hands
 * each over with one reference. When logging is on, most slots append "name.call" to the host's
 * log and return the object's result field, so a test sets result to make calls fail; Unbalanced
 * reports leftover or underflowed reference counts afterwards.
 */
#include "tools/aaxhost/fake_host.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace fake_aax {

namespace {

// Identifiers, as registry text, written out here from the interface facts.
const char* const kUnknown = "{00000000-0000-0000-C000-000000000046}";
const char* const kFactory = "{382B6A96-7FD0-11D6-BCFE-00306542A024}";
const char* const kController = "{9D5E3E3D-52DC-5EFB-2018-DE1DE2E63F4E}";
const char* const kControllerV2 = "{4C59AA0E-D7C0-4205-8B6C-32468D42D202}";
const char* const kTransport = "{5CEE4EF4-6337-4359-B63B-FE58DC36543A}";
const char* const kTransportV2 = "{203CBD9F-982C-4FE6-A827-07480257AEC3}";
const char* const kAutomation = "{9D5E3D3D-42DC-5EFA-2217-EEE2E8E53E2E}";
const char* const kViewContainer = "{22DA0BBC-D550-4D5E-8CC6-734483B8837F}";
const char* const kPluginDefinition = "{00EEF015-7FD0-11D6-8485-00306542A024}";
const char* const kEffectParameters = "{964E333D-334C-533F-C2C7-3834C3C23E3E}";
// One class the host can make. Create requires both clsid and iid to match; newer is the
// identifier of a second object that the made object answers, null where there is none.
struct HostClass {
  const char* kind;
  const char* clsid;
  const char* iid;
  const char* newer;  // or null
};
const HostClass kClasses[] = {
    {"hostServices", "{88882C2D-EBBC-42EF-C0AB-8981B0BD0CCA}", "{96D42C2D-EBBC-41EF-B0AB-9991A0ED0CCA}", nullptr},
    {"propertyMap", "{A587AD3D-D53C-4ADC-D0DD-D9D12DDDDCDA}", "{96EE2C2D-EECC-5EFF-E2D7-E849E3E2EEEE}",
     "{7177DF80-7C9C-11E2-B92A-0800200C9A66}"},
    {"collection", "{89882C2D-77BC-42EF-707B-7981B7BD0CCA}", "{96D42C2D-EBBC-41DF-B1AB-9991A2EE0CCA}", nullptr},
    {"effectDescriptor", "{89872C2D-75BC-423F-401B-F9A1BAAD0CCA}", "{96D42C2D-EBBC-41EF-D1CB-499442E40FDA}",
     "{41ECCC52-416B-4072-84BD-40B05210A74C}"},
    {"componentDescriptor", "{94872C3D-95BC-413D-D0DB-D9B12AAD0CCA}", "{96E42C2D-E2BC-51EF-61C7-48994AEB0CDA}",
     "{1895259E-AAA9-4F0F-A985-149837B76F89}"},
};

// Returned for a null out pointer, an unanswered identifier, or a class Create refuses.
constexpr int32_t kNoInterface = static_cast<int32_t>(0x80000004u);
// Returned by every Unexpected slot so that a stray call yields a non-zero result as well as a log
// line.
constexpr int32_t kUnexpectedSlot = 0x7777;

// Every pointer the host hands out is one of its Objects, so each slot recovers its own object
// from the self argument.
Object* Self(void* p) { return static_cast<Object*>(p); }
template <class T>
T* As(void* p) {
  return static_cast<T*>(Self(p));
}
// Log entries read "name.what", for example "controller.GetSampleRate", so a test can tell which
// object was called.
void Note(void* self, const std::string& what) {
  Object* o = Self(self);
  if (o->host->logging()) o->host->Log().push_back(o->name + "." + what);
}
// A fixed text is not even turned into a string while the log is off.
void Note(void* self, const char* what) {
  if (Self(self)->host->logging()) Note(self, std::string(what));
}
// Null text logs as "(null)" rather than building a std::string from a null pointer.
std::string Text(const char* s) { return s ? std::string(s) : std::string("(null)"); }
// %g keeps log values short: 97.5 gives "97.5" and 0.0000001 gives "1e-07".
std::string Num(double v) {
  char b[64];
  std::snprintf(b, sizeof b, "%g", v);
  return b;
}
// Casts a function pointer into a table entry; the lambdas below take a leading + so they decay to
// plain function pointers first.
template <class F>
void* S(F f) {
  return reinterpret_cast<void*>(f);
}

// Slots 0 to 2 of every object.
int32_t QueryInterface(void* self, const unsigned char* iid, void** out) {
  Object* o = Self(self);
  // With a null out pointer nothing can be handed back, so the call fails before any lookup.
  if (!out) return kNoInterface;
  *out = nullptr;
  Iid16 id;
  std::memcpy(id.bytes, iid, 16);
  Object* answer = nullptr;
  static const Iid16 unknown = IidFromText(kUnknown);  // once: a query allocates nothing
  if (id == unknown) answer = o;
  // The first matching entry wins, and an identity match on the unknown identifier takes
  // precedence over the list.
  for (auto& [candidate, object] : o->answers)
    if (!answer && candidate == id) answer = object;
  if (!answer) {
    for (auto& [candidate, object] : o->foreign) {
      if (candidate == id) {
        // A library object is counted through slot 1 of its own table, its AddRef, because the
        // host does not own its count; this object's refs stays unchanged.
        reinterpret_cast<uint32_t (*)(void*)>((*static_cast<void***>(object))[1])(object);
        *out = object;
        return 0;
      }
    }
    return kNoInterface;
  }
  // A host object that is answered gains one reference, which the library must balance with
  // Release for Unbalanced to stay empty.
  ++answer->refs;
  *out = answer;
  return 0;
}
uint32_t AddRef(void* self) { return static_cast<uint32_t>(++Self(self)->refs); }
// Releasing at zero sets underflow and returns 0 instead of wrapping, so Unbalanced can report the
// over-release.
uint32_t Release(void* self) {
  Object* o = Self(self);
  if (o->host->logReleases()) Note(self, "Release");
  if (o->refs == 0) {
    o->underflow = true;
    return 0;
  }
  return static_cast<uint32_t>(--o->refs);
}

// A slot the library must never call: it says so in the log.
template <int N>
int32_t Unexpected(void* self) {
  Note(self, "unexpected slot " + std::to_string(N));
  return kUnexpectedSlot;
}

// The first three entries of every table the library reaches through QueryInterface.
#define KV_UNKNOWN S(&QueryInterface), S(&AddRef), S(&Release)

// The context has no calls of its own; everything it offers comes from the answers set up in the
// constructor.
void* gContext[] = {KV_UNKNOWN};

// The outer pointer only changes the log line; aggregation is not performed. On success the new
// object already carries the reference that Create set.
int32_t CreateInstance(void* self, const unsigned char* clsid, void* outer, const unsigned char* iid, void** out) {
  Iid16 c, i;
  std::memcpy(c.bytes, clsid, 16);
  std::memcpy(i.bytes, iid, 16);
  Note(self, std::string("CreateInstance") + (outer ? " with outer" : ""));
  if (!out) return kNoInterface;
  *out = nullptr;
  Object* made = Self(self)->host->Create(c, i);
  if (!made) return kNoInterface;
  *out = made;
  return 0;
}
void* gFactory[] = {KV_UNKNOWN, S(&CreateInstance)};

void* gController[] = {
    KV_UNKNOWN,
    S(&Unexpected<1>),
    S(+[](void* self, float* rate) -> int32_t {
      Note(self, "GetSampleRate");
      *rate = Self(self)->host->sampleRate();
      return 0;
    }),
    S(+[](void* self, int32_t* stem) -> int32_t {
      Note(self, "GetInputStemFormat");
      *stem = Self(self)->host->stem(0);
      return 0;
    }),
    S(+[](void* self, int32_t* stem) -> int32_t {
      Note(self, "GetOutputStemFormat");
      *stem = Self(self)->host->stem(1);
      return 0;
    }),
    S(&Unexpected<5>),
    S(&Unexpected<6>),
    S(&Unexpected<7>),
    S(+[](void* self, int32_t samples) -> int32_t {
      Note(self, "SetSignalLatency " + std::to_string(samples));
      // Returns the object's result field, so a test can make the latency call fail.
      return Self(self)->result;
    }),
    S(&Unexpected<9>),
    S(+[](void* self, uint32_t id, const void* data, uint32_t size) -> int32_t {
      // Logs the packet's id and size, and whether data was null; the bytes themselves are neither
      // read nor kept.
      Note(self, "PostPacket " + std::to_string(id) + " " + (data ? "data" : "null") + " " + std::to_string(size));
      return Self(self)->result;
    }),
    S(&Unexpected<12>),
    S(&Unexpected<13>),
    S(&Unexpected<14>),
    S(&Unexpected<15>),
    S(&Unexpected<16>),
    S(&Unexpected<17>),
    S(&Unexpected<18>),
};
void* gControllerV2[] = {
    KV_UNKNOWN, S(&Unexpected<11>), S(&Unexpected<19>),
    S(+[](void* self, void** out) -> int32_t {
      // Hands back the controller's second face itself without adding a reference.
      Note(self, "Operation20");
      *out = self;
      return 0;
    }),
    S(&Unexpected<21>)};

void* gHostServices[] = {KV_UNKNOWN, S(&Unexpected<1>), S(+[](void* self, int32_t priority, const char* text) -> int32_t {
                           Note(self, "Trace " + std::to_string(priority) + " " + Text(text));
                           return Self(self)->result;
                         })};

void* gTransport[] = {
    KV_UNKNOWN,
    S(+[](void* self, double* bpm) -> int32_t {
      // The fixed values here (97.5, 7/8, tick 1234567, loop 11 to 22, sample 333) are distinct
      // from HostTransport's, so a test can tell which transport answered.
      Note(self, "GetTempo");
      *bpm = 97.5;
      return 0;
    }),
    S(+[](void* self, int32_t* n, int32_t* d) -> int32_t {
      Note(self, "GetTimeSignature");
      *n = 7;
      *d = 8;
      return 0;
    }),
    S(+[](void* self, bool* playing) -> int32_t {
      Note(self, "IsPlaying");
      *playing = true;
      return 0;
    }),
    S(+[](void* self, int64_t* ticks) -> int32_t {
      Note(self, "GetTickPosition");
      *ticks = 1234567;
      return 0;
    }),
    S(+[](void* self, bool* looping, int64_t* start, int64_t* end) -> int32_t {
      Note(self, "GetLoop");
      *looping = true;
      *start = 11;
      *end = 22;
      return 0;
    }),
    S(+[](void* self, int64_t* sample) -> int32_t {
      Note(self, "GetSamplePosition");
      *sample = 333;
      return 0;
    }),
    S(&Unexpected<7>),
    S(&Unexpected<8>),
    S(&Unexpected<9>),
    S(&Unexpected<10>),
};
void* gTransportV2[] = {KV_UNKNOWN, S(&Unexpected<11>), S(&Unexpected<12>), S(&Unexpected<13>), S(&Unexpected<14>)};

// Shared by the slots that take a single text argument; it logs "op text" and returns the object's
// result field.
int32_t Record1(void* self, const char* op, const char* id) {
  // Nothing allocated while the log is off: a host's call never throws into the plug-in.
  if (Self(self)->host->logging()) Note(self, std::string(op) + " " + Text(id));
  return Self(self)->result;
}
void* gAutomation[] = {
    KV_UNKNOWN,
    S(+[](void* self, const char* id) -> int32_t { return Record1(self, "RegisterParameter", id); }),
    S(+[](void* self, const char* id) -> int32_t { return Record1(self, "UnregisterParameter", id); }),
    S(+[](void* self, const char* id, double v) -> int32_t {
      Note(self, "PostSetValueRequest " + Text(id) + " " + Num(v));
      // Besides logging, the request goes to FakeHost::Request, which queues it or echoes it back
      // according to the automation mode.
      Self(self)->host->Request(Text(id), v);
      return Self(self)->result;
    }),
    S(+[](void* self, const char* id, double v) -> int32_t {
      Note(self, "PostCurrentValue " + Text(id) + " " + Num(v));
      return Self(self)->result;
    }),
    S(+[](void* self, const char* id) -> int32_t { return Record1(self, "PostTouchRequest", id); }),
    S(+[](void* self, const char* id) -> int32_t { return Record1(self, "PostReleaseRequest", id); }),
    S(&Unexpected<7>),
};

void* gPropertyMap[] = {
    KV_UNKNOWN,
    S(+[](void* self, int32_t property, int32_t* value) -> bool {
      // The getter returns false and leaves *value untouched when the property was never added.
      auto& p = As<PropertyMap>(self)->properties;
      auto it = p.find(property);
      if (it == p.end()) return false;
      *value = it->second;
      return true;
    }),
    S(+[](void* self, int32_t property, int32_t value) -> int32_t {
      Note(self, "AddProperty " + std::to_string(property) + " " + std::to_string(value));
      // A repeated AddProperty overwrites the earlier value for that property.
      As<PropertyMap>(self)->properties[property] = value;
      return Self(self)->result;
    }),
    S(+[](void* self, int32_t property) -> int32_t {
      Note(self, "RemoveProperty " + std::to_string(property));
      As<PropertyMap>(self)->properties.erase(property);
      return Self(self)->result;
    }),
};
void* gPropertyMapV2[] = {KV_UNKNOWN, S(&Unexpected<4>), S(&Unexpected<5>)};

// Names an argument in the log: "null", the host object's own name, or "foreign" for any pointer
// this host did not make.
std::string Who(FakeHost* host, void* p) {
  if (!p) return "null";
  Object* o = host->FindByPointer(p);
  return o ? o->name : "foreign";
}

void* gCollection[] = {
    KV_UNKNOWN,
    S(+[](void* self, const char* id, void* descriptor) -> int32_t {
      Note(self, "AddEffect " + Text(id) + " " + Who(Self(self)->host, descriptor));
      return Self(self)->result;
    }),
    S(+[](void* self, const char* name) -> int32_t { return Record1(self, "SetManufacturerName", name); }),
    S(+[](void* self, const char* name) -> int32_t { return Record1(self, "AddPackageName", name); }),
    S(+[](void* self, uint32_t version) -> int32_t {
      Note(self, "SetPackageVersion " + std::to_string(version));
      return Self(self)->result;
    }),
    S(+[](void* self, void* map) -> int32_t {
      Note(self, "SetProperties " + Who(Self(self)->host, map));
      return Self(self)->result;
    }),
};

void* gEffectDescriptor[] = {
    KV_UNKNOWN,
    S(+[](void* self, void* component) -> int32_t {
      Note(self, "AddComponent " + Who(Self(self)->host, component));
      return Self(self)->result;
    }),
    S(+[](void* self, const char* name) -> int32_t { return Record1(self, "AddName", name); }),
    S(+[](void* self, uint32_t category) -> int32_t {
      Note(self, "AddCategory " + std::to_string(category));
      return Self(self)->result;
    }),
    S(&Unexpected<5>),
    S(+[](void* self, void* proc, uint32_t id) -> int32_t {
      Note(self, "AddProcPtr " + std::to_string(id));
      // Keeps the procedure under its id so that a test can call it later; a second registration
      // with the same id replaces the first.
      As<EffectDescriptor>(self)->procedures[id] = proc;
      return Self(self)->result;
    }),
    S(+[](void* self, void* map) -> int32_t {
      Note(self, "SetProperties " + Who(Self(self)->host, map));
      return Self(self)->result;
    }),
    S(&Unexpected<9>),
    S(&Unexpected<10>),
};
void* gEffectDescriptorV2[] = {KV_UNKNOWN, S(&Unexpected<11>)};

int32_t RecordField(void* self, const char* op, int32_t field) {
  Note(self, std::string(op) + " " + std::to_string(field));
  // op + 3 drops the three-letter prefix, so "AddAudioIn" is stored as the kind "AudioIn" under
  // the field index.
  As<ComponentDescriptor>(self)->fields[field] = ContextField{op + 3, 0, 0};  // the kind without "Add"
  return Self(self)->result;
}
void* gComponentDescriptor[] = {
    KV_UNKNOWN,
    S(&Unexpected<1>),
    S(+[](void* self, int32_t f) -> int32_t { return RecordField(self, "AddAudioIn", f); }),
    S(+[](void* self, int32_t f) -> int32_t { return RecordField(self, "AddAudioOut", f); }),
    S(+[](void* self, int32_t f) -> int32_t { return RecordField(self, "AddAudioBufferLength", f); }),
    S(&Unexpected<5>),
    S(&Unexpected<6>),
    S(&Unexpected<7>),
    S(&Unexpected<8>),
    S(+[](void* self, int32_t f, int32_t stem, const char* name) -> int32_t {
      Note(self, "AddAuxOutputStem " + std::to_string(f) + " " + std::to_string(stem) + " " + Text(name));
      return Self(self)->result;
    }),
    S(+[](void* self, int32_t f, int32_t size, uint32_t options) -> int32_t {
      Note(self, "AddPrivateData " + std::to_string(f) + " " + std::to_string(size) + " " + std::to_string(options));
      As<ComponentDescriptor>(self)->fields[f] = ContextField{"PrivateData", size, 0};
      return Self(self)->result;
    }),
    S(&Unexpected<12>),
    S(+[](void* self, int32_t f, const uint32_t* ids, uint32_t count) -> int32_t {
      std::string list;
      // A null ids pointer yields an empty list in the log, while the recorded size still follows
      // count.
      for (uint32_t i = 0; ids && i < count; ++i) list += " " + std::to_string(ids[i]);
      Note(self, "AddMeters " + std::to_string(f) + list);
      // Each meter takes four bytes, so three meter ids record a field of size 12.
      As<ComponentDescriptor>(self)->fields[f] = ContextField{"Meters", static_cast<int32_t>(4 * count), 0};
      return Self(self)->result;
    }),
    S(+[](void* self, int32_t f, int32_t kind, const char* name, uint32_t mask) -> int32_t {
      Note(self, "AddMIDINode " + std::to_string(f) + " " + std::to_string(kind) + " " + Text(name) + " " + std::to_string(mask));
      As<ComponentDescriptor>(self)->fields[f] = ContextField{"MIDINode", 0, kind};
      return Self(self)->result;
    }),
    S(&Unexpected<15>),
    S(+[](void* self, void* proc, void* map, void* a, void* b, void* c) -> int32_t {
      // The process procedure and its property map are stored for later rendering; any non-null
      // extra pointer only adds " extras" to the log line.
      Note(self, std::string("AddProcessProc ") + Who(Self(self)->host, map) + ((a || b || c) ? " extras" : ""));
      As<ComponentDescriptor>(self)->renderProc = proc;
      As<ComponentDescriptor>(self)->renderProperties = map;
      return Self(self)->result;
    }),
    S(&Unexpected<19>),
};
void* gComponentDescriptorV2[] = {KV_UNKNOWN, S(&Unexpected<11>)};
void* gDefinition[] = {KV_UNKNOWN};

void* gViewContainer[] = {
    KV_UNKNOWN,
    S(&Unexpected<1>),
    S(+[](void* self) -> void* {
      Note(self, "GetNativeWindow");
      // Whatever the test put in nativeWindow is returned as is, null included.
      return As<ViewContainer>(self)->nativeWindow;
    }),
    S(+[](void* self, uint32_t* modifiers) -> int32_t {
      Note(self, "GetModifiers");
      *modifiers = As<ViewContainer>(self)->modifiers;
      return 0;
    }),
    S(+[](void* self, const float* point) -> int32_t {
      Note(self, "SetViewSize " + Num(point[0]) + " " + Num(point[1]));
      return Self(self)->result;
    }),
    S(+[](void* self, const char* id, uint32_t modifiers) -> int32_t {
      Note(self, "HandleParameterMouseDown " + Text(id) + " " + std::to_string(modifiers));
      // Returns mouseDownResult rather than result, so the mouse-down answer can be set apart from
      // the other calls.
      return As<ViewContainer>(self)->mouseDownResult;
    }),
    S(&Unexpected<6>),
    S(&Unexpected<7>),
};

EffectParameters* Fx(void* p) { return static_cast<EffectParameters*>(p); }
void* gEffectParameters[] = {
    KV_UNKNOWN,
    S(&Unexpected<3>), S(&Unexpected<4>), S(&Unexpected<5>),
    S(+[](void* self, int32_t* count) -> int32_t {
      Note(self, "GetNumberOfParameters");
      *count = static_cast<int32_t>(Fx(self)->ids.size());
      // The count always reflects ids.size(), while the return value comes from countResult, so a
      // test can report a failure alongside a valid count.
      return Fx(self)->countResult;
    }),
    S(&Unexpected<7>), S(&Unexpected<8>), S(&Unexpected<9>), S(&Unexpected<10>), S(&Unexpected<11>),
    S(&Unexpected<12>), S(&Unexpected<13>), S(&Unexpected<14>), S(&Unexpected<15>), S(&Unexpected<16>),
    S(&Unexpected<17>),
    S(+[](void* self, int32_t index, void* text) -> int32_t {
      Note(self, "GetParameterIDFromIndex " + std::to_string(index));
      const auto& ids = Fx(self)->ids;
      // An out-of-range index or an empty id both return -20001, and the text object is left
      // untouched.
      if (index < 0 || static_cast<size_t>(index) >= ids.size() || ids[static_cast<size_t>(index)].empty()) {
        return -20001;
      }
      // On a HostString, slot 4 is the setter in gHostString, which stores a copy of the text.
      Call<void>(text, 4, ids[static_cast<size_t>(index)].c_str());  // the string's Set
      return 0;
    }),
};

// The host's string: slot 0 is the Microsoft deleting destructor (flags; returns this).
HostString* Str(void* p) { return static_cast<HostString*>(p); }
void* gHostString[] = {
    S(+[](void* self, uint32_t flags) -> void* {
      // Counts the call and keeps the flags but frees nothing, so the test can inspect the string
      // afterwards.
      ++Str(self)->destructorCalls;
      Str(self)->lastDestructorFlags = flags;
      return self;
    }),
    S(+[](void* self) -> uint32_t { return static_cast<uint32_t>(Str(self)->text.size()); }),
    S(+[](void*) -> uint32_t { return 1000u; }),
    S(+[](void* self) -> const char* { return Str(self)->text.c_str(); }),
    S(+[](void* self, const char* text) { Str(self)->text = text ? text : "(null)"; }),
    S(+[](void* self, const char* text) -> void* {
      Str(self)->text = text ? text : "(null)";
      return self;
    }),
    S(+[](void* self, void* other) -> void* {
      // Copies from another string through its slot 3, the text getter in gHostString.
      Str(self)->text = other ? Call<const char*>(other, 3) : "(null)";
      return self;
    }),
};

HostTransport* Tr(void* p) { return static_cast<HostTransport*>(p); }
void* gHostTransport[] = {
    S(+[](void* self, uint32_t) -> void* {
      // This transport logs into its own log, not the host's, and it has no query slots.
      Tr(self)->log.push_back("destructor");
      return self;
    }),
    S(+[](void* self, double* bpm) -> int32_t {
      Tr(self)->log.push_back("GetTempo");
      *bpm = 120.0;
      return 0;
    }),
    S(+[](void* self, int32_t* n, int32_t* d) -> int32_t {
      Tr(self)->log.push_back("GetTimeSignature");
      *n = 3;
      *d = 4;
      return 0;
    }),
    S(+[](void* self, bool* playing) -> int32_t {
      Tr(self)->log.push_back("IsPlaying");
      *playing = true;
      return 0;
    }),
    S(+[](void* self, int64_t* ticks) -> int32_t {
      Tr(self)->log.push_back("GetTickPosition");
      *ticks = 4800000;
      return 0;
    }),
    S(+[](void* self, bool* looping, int64_t* start, int64_t* end) -> int32_t {
      Tr(self)->log.push_back("GetLoop");
      *looping = true;
      *start = 0;
      *end = 3840000;
      return 0;
    }),
    S(+[](void* self, int64_t* sample) -> int32_t {
      Tr(self)->log.push_back("GetSamplePosition");
      *sample = 88200;
      return 0;
    }),
};

}  // namespace

// Compares all 16 bytes, so two identifiers are equal only if they are equal byte for byte.
bool Iid16::operator==(const Iid16& other) const { return std::memcmp(bytes, other.bytes, 16) == 0; }

Iid16 IidFromText(const char* t) {
  // Only the braced form with 38 characters is accepted; any other form throws invalid_argument,
  // and malformed hex digits make std::stoul throw.
  if (!t || std::strlen(t) != 38 || t[0] != '{' || t[37] != '}') throw std::invalid_argument("identifier text");
  std::string hex;
  for (const char* p = t + 1; *p && *p != '}'; ++p)
    if (*p != '-') hex += *p;
  unsigned char v[16];
  for (int i = 0; i < 16; ++i) v[i] = static_cast<unsigned char>(std::stoul(hex.substr(2 * i, 2), nullptr, 16));
  // The first three groups are little-endian words; the last eight bytes stand as written.
  Iid16 id{{v[3], v[2], v[1], v[0], v[5], v[4], v[7], v[6], v[8], v[9], v[10], v[11], v[12], v[13], v[14], v[15]}};
  return id;
}

// Parses text on every call, so malformed text throws here too.
bool SameIid(const void* raw, const char* text) { return std::memcmp(raw, IidFromText(text).bytes, 16) == 0; }

template <class T>
T* FakeHost::Add(std::string name, void** table) {
  // objects_ owns each object through a shared_ptr, so the raw pointer returned stays valid for
  // the host's lifetime even as the vector grows.
  auto object = std::make_shared<T>();
  object->vtable = table;
  object->host = this;
  object->name = std::move(name);
  T* raw = object.get();
  objects_.push_back(std::move(object));
  return raw;
}

FakeHost::FakeHost() {
  context_ = Add<Object>("context", gContext);
  factory_ = Add<Object>("factory", gFactory);
  controller_ = Add<Object>("controller", gController);
  controllerV2_ = Add<Object>("controllerV2", gControllerV2);
  transport_ = Add<Object>("transport", gTransport);
  transportV2_ = Add<Object>("transportV2", gTransportV2);
  automation_ = Add<Object>("automation", gAutomation);
  // Every interface the context answers at first; Refuse and AnswerEffectParameters later change
  // this list.
  context_->answers = {{IidFromText(kFactory), factory_},         {IidFromText(kController), controller_},
                       {IidFromText(kControllerV2), controllerV2_}, {IidFromText(kTransport), transport_},
                       {IidFromText(kTransportV2), transportV2_},   {IidFromText(kAutomation), automation_}};
}

FakeHost::~FakeHost() = default;

void FakeHost::Refuse(const char* iidText) {
  const Iid16 id = IidFromText(iidText);
  auto& a = context_->answers;
  // Removes every entry with the identifier, so a QueryInterface for it then fails unless the
  // foreign list answers it.
  for (auto it = a.begin(); it != a.end();) it = (it->first == id) ? a.erase(it) : it + 1;
}

// Create checks each class's identifier text from kClasses against this set and returns null for a
// refused class.
void FakeHost::RefuseClass(const char* clsidText) { refusedClasses_.insert(clsidText); }

void FakeHost::Request(const std::string& id, double value) {
  // Under kDefer the request waits for DeliverRequests; under kEcho it is sent back at once when
  // an effect is set; in any other mode it is only logged.
  if (automationMode_ == Automation::kDefer) pending_.emplace_back(id, value);
  if (automationMode_ != Automation::kEcho || !automationEffect_) return;
  Call<int32_t>(automationEffect_, 29, id.c_str(), value, int32_t{0});  // UpdateParameterNormalizedValue
}

size_t FakeHost::DeliverRequests() {
  std::vector<std::pair<std::string, double>> requests;
  // The pending list is swapped out first, so requests posted while these are delivered wait for
  // the next call instead of joining this loop.
  requests.swap(pending_);
  for (const auto& [id, value] : requests)
    if (automationEffect_) Call<int32_t>(automationEffect_, 29, id.c_str(), value, int32_t{0});
  // The count includes requests dropped because no effect was set.
  return requests.size();
}

ViewContainer& FakeHost::NewViewContainer() {
  ViewContainer* v = Add<ViewContainer>("viewContainer", gViewContainer);
  // The container answers only its own interface identifier, plus the unknown identifier that
  // every object answers.
  v->answers = {{IidFromText(kViewContainer), v}};
  return *v;
}

EffectParameters& FakeHost::NewEffectParameters(std::vector<std::string> ids) {
  EffectParameters* e = Add<EffectParameters>("effectParameters", gEffectParameters);
  e->ids = std::move(ids);
  return *e;
}

void FakeHost::AnswerEffectParameters(Object& effect) {
  // A host object placed in answers is reference-counted by this host; AnswerEffectParametersWith
  // instead puts a library object in foreign, counted through its own table.
  context_->answers.push_back({IidFromText(kEffectParameters), &effect});
}

void FakeHost::AnswerEffectParametersWith(void* libraryObject) {
  context_->foreign.push_back({IidFromText(kEffectParameters), libraryObject});
}

Object* FakeHost::Create(const Iid16& clsid, const Iid16& iid) {
  for (const HostClass& c : kClasses) {
    if (!(IidFromText(c.clsid) == clsid)) continue;
    // A known class with a refused identifier or a different interface identifier returns null at
    // once rather than trying the other classes.
    if (refusedClasses_.count(c.clsid) || !(IidFromText(c.iid) == iid)) return nullptr;
    const std::string kind = c.kind;
    // Objects are numbered by kind: when two property maps already exist, the next one is named
    // "propertyMap2".
    const std::string name = kind + std::to_string(Made(kind).size());
    Object* made = nullptr;
    Object* newer = nullptr;
    if (kind == "hostServices") {
      made = Add<Object>(name, gHostServices);
    } else if (kind == "collection") {
      made = Add<Object>(name, gCollection);
      if (!collectionsWithoutDefinition_)
        made->answers.push_back({IidFromText(kPluginDefinition), Add<Object>(name + "Definition", gDefinition)});
    } else if (kind == "propertyMap") {
      made = Add<PropertyMap>(name, gPropertyMap);
      if (!mapsWithoutNewer_) newer = Add<Object>(name + "V2", gPropertyMapV2);
    } else if (kind == "effectDescriptor") {
      made = Add<EffectDescriptor>(name, gEffectDescriptor);
      newer = Add<Object>(name + "V2", gEffectDescriptorV2);
    } else {
      made = Add<ComponentDescriptor>(name, gComponentDescriptor);
      newer = Add<Object>(name + "V2", gComponentDescriptorV2);
    }
    if (newer) made->answers.push_back({IidFromText(c.newer), newer});
    // Only the made object starts with a reference; its V2 and Definition companions start at zero
    // and gain one each time QueryInterface answers them.
    made->refs = 1;  // handed over
    return made;
  }
  return nullptr;
}

std::vector<Object*> FakeHost::Made(const std::string& kind) const {
  std::vector<Object*> out;
  for (const auto& o : objects_)
    if (o->name.rfind(kind, 0) == 0 && o->name.size() > kind.size() &&
        o->name.find_first_not_of("0123456789", kind.size()) == std::string::npos)
      out.push_back(o.get());
  return out;
}

Object* FakeHost::FindByPointer(void* p) const {
  for (const auto& o : objects_)
    if (o.get() == p) return o.get();
  return nullptr;
}

// An empty list means every reference handed out was released exactly once.
std::vector<std::string> FakeHost::Unbalanced() const {
  std::vector<std::string> out;
  for (const auto& o : objects_) {
    if (o->refs != 0) out.push_back(o->name + " holds " + std::to_string(o->refs));
    if (o->underflow) out.push_back(o->name + " released below zero");
  }
  return out;
}

HostString::HostString() : vtable(gHostString) {}
HostTransport::HostTransport() : vtable(gHostTransport) {}

namespace {
// Slot 0 returns null and frees nothing; the other two return the node's empty stream and its
// transport.
void* gTransportNode[] = {
    S(+[](void*, uint32_t) -> void* { return nullptr; }),
    S(+[](void* self) -> void* { return static_cast<HostTransportNode*>(self)->emptyStream; }),
    S(+[](void* self) -> void* { return static_cast<HostTransportNode*>(self)->transport; }),
};
}  // namespace

HostTransportNode::HostTransportNode(HostTransport* t) : vtable(gTransportNode), transport(t) {}

}  // namespace fake_aax
