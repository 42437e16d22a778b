// What a host sees of Kavrotel: the texts of the VST3 factory's information records, written
// out; its class id and the plug-in base of an instance made by the deliverable's create
// function, which carry the product's record of facts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "bindings/vst3/iplug_vst3.h"
#include "bindings/vst3/vst3_factory.h"
#include "plugin/kavrotel_descriptor.h"

namespace {

using namespace Steinberg;

// The factory's records, read through its interfaces as a host reads them.
struct FactoryRecords {
  PFactoryInfo factory{};
  PClassInfo2 cls{};
  PClassInfoW wide{};
};

FactoryRecords ReadFactory() {
  FactoryRecords r;
  IPluginFactory* factory = vst3_binding::GetFactory();
  EXPECT_EQ(factory->getFactoryInfo(&r.factory), kResultOk);
  IPluginFactory3* f3 = nullptr;
  EXPECT_EQ(factory->queryInterface(IPluginFactory3::iid.bytes, reinterpret_cast<void**>(&f3)), kResultOk);
  if (f3) {
    EXPECT_EQ(f3->getClassInfo2(0, &r.cls), kResultOk);
    EXPECT_EQ(f3->getClassInfoUnicode(0, &r.wide), kResultOk);
    f3->release();
  }
  factory->release();
  return r;
}

// ASCII out of a UTF-16 field (the record's texts are ASCII).
std::string Narrow(const char16* text) {
  std::string out;
  while (*text) out += static_cast<char>(*text++);
  return out;
}

// The texts a host reads, written out: a wrong value in the record fails here as well as a field
// filled from the wrong entry of it.
struct TextCase {
  const char* field;
  std::string (*read)(const FactoryRecords&);
  const char* expected;
};

const TextCase kTexts[] = {
    {"FactoryVendor", [](const FactoryRecords& r) { return std::string(r.factory.vendor); }, "Quenvald"},
    {"FactoryUrl", [](const FactoryRecords& r) { return std::string(r.factory.url); }, "https://www.quenvald.example"},
    {"FactoryEmail", [](const FactoryRecords& r) { return std::string(r.factory.email); }, "support@quenvald.example"},
    {"ClassCategory", [](const FactoryRecords& r) { return std::string(r.cls.category); }, "Audio Module Class"},
    {"ClassName", [](const FactoryRecords& r) { return std::string(r.cls.name); }, "Kavrotel"},
    {"ClassSubCategories", [](const FactoryRecords& r) { return std::string(r.cls.subCategories); }, "Fx"},
    {"ClassVendor", [](const FactoryRecords& r) { return std::string(r.cls.vendor); }, ""},
    {"ClassVersion", [](const FactoryRecords& r) { return std::string(r.cls.version); }, "1.0.0"},
    {"ClassSdkVersion", [](const FactoryRecords& r) { return std::string(r.cls.sdkVersion); }, "VST 3.6.0"},
    {"UnicodeName", [](const FactoryRecords& r) { return Narrow(r.wide.name); }, "Kavrotel"},
    {"UnicodeVendor", [](const FactoryRecords& r) { return Narrow(r.wide.vendor); }, ""},
    {"UnicodeVersion", [](const FactoryRecords& r) { return Narrow(r.wide.version); }, "1.0.0"},
};

class FactoryText : public ::testing::TestWithParam<TextCase> {};

TEST_P(FactoryText, IsTheProducts) {
  const TextCase& c = GetParam();
  EXPECT_EQ(c.read(ReadFactory()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Kavrotel, FactoryText, ::testing::ValuesIn(kTexts),
                         [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.field); });

TEST(FactoryClassId, IsTheRecordsAndSpellsTheMakerAndProductCodes) {
  static_assert(sizeof(kKavrotelDescriptor.vst3ClassId) == sizeof(TUID), "a class id is 16 bytes");
  const FactoryRecords r = ReadFactory();
  const unsigned char* id = kKavrotelDescriptor.vst3ClassId.data();
  EXPECT_EQ(std::memcmp(r.cls.cid, id, 16), 0);
  EXPECT_EQ(std::memcmp(r.wide.cid, id, 16), 0);
  for (int i = 0; i < 4; ++i) {
    const int shift = 24 - 8 * i;
    EXPECT_EQ(id[8 + i], (uint32_t(kKavrotelDescriptor.makerId) >> shift) & 0xFF) << i;
    EXPECT_EQ(id[12 + i], (uint32_t(kKavrotelDescriptor.uniqueId) >> shift) & 0xFF) << i;
  }
}

TEST(PlugInBase, IdentityLayoutAndFlagsAreTheRecords) {
  const PluginDescriptor& d = kKavrotelDescriptor;
  IPlugVST3* plug = CreateVST3Plugin();
  ASSERT_NE(plug, nullptr);
  EXPECT_STREQ(plug->GetEffectName(), d.effectName);
  EXPECT_STREQ(plug->GetProductName(), d.productName);
  EXPECT_STREQ(plug->GetMakerName(), d.vendorName);
  EXPECT_EQ(plug->GetVersion(), d.version);
  EXPECT_EQ(plug->GetUniqueId(), d.uniqueId);
  EXPECT_EQ(plug->GetMakerId(), d.makerId);
  EXPECT_EQ(plug->GetParameterCount(), d.paramCount);
  EXPECT_EQ(plug->GetPresetCount(), d.presetCount);
  ASSERT_EQ(plug->GetChannelIOCount(), 1);
  const std::string io = std::to_string(plug->GetChannelIO(0)->inputs) + "-" +
                         std::to_string(plug->GetChannelIO(0)->outputs);
  EXPECT_EQ(io, d.channelIO);
  EXPECT_EQ(plug->GetLatency(), d.latency);
  EXPECT_EQ(plug->DoesMidi(), d.doesMidi);
  EXPECT_EQ(plug->DoesStateChunks(), d.doesStateChunks);
  EXPECT_EQ(plug->IsInstrument(), d.isInstrument);
  EXPECT_EQ(plug->GetPluginApi(), IPlugBase::kApiVst3);
  EXPECT_EQ(plug->release(), 0u);
}

}  // namespace
