// The module scenario: the seven exports, start-up, and the description the registration gives
// (one effect, its names, category, maker, version, procedures, the context's fields and the
// process procedure's properties), then shut-down with nothing held and the library freed.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tools/aaxhost/scenarios.h"

namespace aaxhost {

namespace {

// Looks for an exact match anywhere in the host's call log, so each expected description line must
// appear in full and character for character.
bool Logged(fake_aax::FakeHost& host, const std::string& line) {
  const auto& log = host.Log();
  return std::find(log.begin(), log.end(), line) != log.end();
}

}  // namespace

// Load, registration and shutdown run inside an inner block so that the module is destroyed before
// the host is asked which of its objects still hold references; the host is declared outside that
// block so it outlives the module.
void ScenarioModule(const std::string& plugin, Checks& c) {
  fake_aax::FakeHost host;
  std::string error;
  {
    AaxModule module;
    // A failed load or registration ends the scenario, since every later check reads the
    // description that registration produced.
    if (!c.That(module.Load(plugin, error), "the plug-in file loads with its seven exports " + error)) return;
    uint64_t version = 0;
    c.That(reinterpret_cast<int32_t (*)(uint64_t*)>(module.Export("ACFGetSDKVersion"))(&version) == 0 && version != 0,
           "ACFGetSDKVersion reports a version");
    if (!c.That(module.Register(host, error), "ACFStartup and ACFRegisterPlugin " + error)) return;

    // Exactly one object of each kind must have been made; the lines checked below name these
    // objects by their index 0.
    c.That(host.Made("collection").size() == 1 && host.Made("effectDescriptor").size() == 1 &&
               host.Made("componentDescriptor").size() == 1,
           "one collection, one effect, one component");
    for (const char* line : {"collection0.AddEffect com.Quenvald.aax.Kavrotel effectDescriptor0",
                             "effectDescriptor0.AddCategory 0", "collection0.SetPackageVersion 65536",
                             "effectDescriptor0.AddComponent componentDescriptor0",
                             "componentDescriptor0.AddMIDINode 6 3 Transport 65535"})
      c.That(Logged(host, line), std::string("the description says ") + line);
    // Both lines of the names, each to the effect and to the package, then the maker's name.
    std::vector<std::string> names;
    // Keeps only the naming calls, in the order they were logged, so the comparison below checks
    // order and count as well as presence: the two names each go to the effect and then to the
    // package, and the maker's name comes last.
    for (const std::string& line : host.Log())
      if (line.find(".AddName ") != std::string::npos || line.find("PackageName ") != std::string::npos ||
          line.find("ManufacturerName ") != std::string::npos)
        names.push_back(line);
    const std::vector<std::string> expectedNames = {
        "effectDescriptor0.AddName Kavrotel", "collection0.AddPackageName Kavrotel", "effectDescriptor0.AddName Kavrotel",
        "collection0.AddPackageName Kavrotel", "collection0.SetManufacturerName Quen Vald"};
    c.That(names == expectedNames,
           "the names Kavrotel and Kavrotel, each to the effect and the package, then the maker Quen Vald");

    const fake_aax::ComponentDescriptor* component = module.Component();
    std::map<int32_t, std::string> fields;
    // Each field becomes its kind, with the byte size added for private data and the node kind
    // added for MIDI nodes. For example, a private-data field of size 4 becomes "PrivateData 4".
    // Because the maps are compared whole, an extra field or a missing one fails the check, and so
    // does a field at index 3.
    for (const auto& [field, f] : component->fields)
      fields[field] = f.kind + (f.kind == "PrivateData" ? " " + std::to_string(f.size) : "") +
                      (f.kind == "MIDINode" ? " " + std::to_string(f.nodeKind) : "");
    const std::map<int32_t, std::string> expected = {
        {0, "AudioIn"},       {1, "AudioOut"},      {2, "AudioBufferLength"}, {4, "PrivateData 4"},
        {5, "PrivateData 4"}, {6, "MIDINode 3"},    {7, "PrivateData 8"},     {8, "PrivateData 4"}};
    c.That(fields == expected, "the render context: audio in 0, out 1, length 2, transport node 6, instance 7");

    // The component holds only a pointer to its render properties. The host maps that pointer back
    // to the property map it made, and a null result fails the check below.
    const auto* properties = static_cast<const fake_aax::PropertyMap*>(host.FindByPointer(component->renderProperties));
    const std::map<int32_t, int32_t> expectedProperties = {
        {11, 0x514E5644}, {12, 0x4B56524C}, {13, 0x45464E31}, {14, 0x45464131}, {51, 1}, {52, 1}, {56, 0}, {60, 1}};
    c.That(component->renderProc && properties && properties->properties == expectedProperties,
           "the process procedure with its properties: QNVD, KVRL, EFN1, EFA1, mono in and out");
    c.That(module.Procedure(0) && module.Procedure(1), "creation procedures 0 (effect) and 1 (editor)");
    c.That(module.CanUnloadNow() == 0, "after registration nothing of the plug-in's is alive");
    c.That(module.Shutdown() == 0, "ACFShutdown");
  }
  // Runs after the module's block has closed. Only the first unreleased reference is quoted in the
  // failure text.
  const std::vector<std::string> held = host.Unbalanced();
  c.That(held.empty(), "every reference to the host's objects is released" + (held.empty() ? "" : ": " + held[0]));
}

}  // namespace aaxhost
