/*
 * Tests the effect parameters base class against a fake host. Init registers the test effect's
 * parameters n, b and d with automation, and queries by identifier or index answer from that
 * table. Host-style setters post touch, set and release requests through the automation delegate,
 * while Update calls change the stored value. The default chunk is written, compared and restored
 * with the chunk parser, and tests that end without Uninitialize rely on the fixture's reference
 * ledgers to check release on destruction.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <vector>

#include "tests/aax/chunk_record.h"
#include "tests/aax/effect_fixture.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Keeps the log lines that contain part, in log order.
std::vector<std::string> Matching(const std::vector<std::string>& log, const std::string& part) {
  std::vector<std::string> out;
  for (const auto& line : log)
    if (line.find(part) != std::string::npos) out.push_back(line);
  return out;
}

TEST_F(EffectTest, InitializeRegistersTheParametersAndExcludesTheBypassIdentifier) {
  ASSERT_EQ(Init(), 0);
  EXPECT_THAT(Matching(Log(), "RegisterParameter"),
              ElementsAre("automation.RegisterParameter n", "automation.RegisterParameter b", "automation.RegisterParameter d"));
  // With no bypass parameter the excluded identifier is the empty string, and GetMasterBypassID
  // overwrites the stale text with it.
  EXPECT_THAT(effect->Excluded(), ElementsAre(""));
  int32_t count = 0;
  EXPECT_EQ(effect->GetNumberOfParameters(&count), 0);
  EXPECT_EQ(count, 3);
  fake_aax::HostString id;
  id.text = "stale";
  EXPECT_EQ(effect->GetMasterBypassID(Str(id)), 0);
  EXPECT_EQ(id.text, "");
  EXPECT_EQ(effect->Uninitialize(), 0);
  EXPECT_THAT(Matching(Log(), "UnregisterParameter"), ElementsAre("automation.UnregisterParameter n",
                                                                  "automation.UnregisterParameter b",
                                                                  "automation.UnregisterParameter d"));
  // Uninitialize unregisters the same three parameters and releases both host interfaces.
  EXPECT_EQ(host.controller().refs, 0);
  EXPECT_EQ(host.automation().refs, 0);
}

TEST_F(EffectTest, MasterBypassIdentifierWhenThatParameterExists) {
  effect->withBypass = true;
  ASSERT_EQ(Init(), 0);
  fake_aax::HostString id;
  EXPECT_EQ(effect->GetMasterBypassID(Str(id)), 0);
  EXPECT_EQ(id.text, "MasterBypassID");
  EXPECT_THAT(effect->Excluded(), ElementsAre("MasterBypassID"));
}

TEST_F(EffectTest, AFailedInitEffectIsReturned) {
  effect->initResult = -7;
  EXPECT_EQ(Init(), -7);
  // A failing derived init result is returned unchanged, and nothing is excluded.
  EXPECT_THAT(effect->Excluded(), IsEmpty());
}

TEST_F(EffectTest, AnExceptionInsideASlotAnswersUnexpected) {
  effect->throwInInit = true;
  EXPECT_EQ(Init(), static_cast<AAX_Result>(0x8000FFFF));
}

TEST_F(EffectTest, SecondInitializeReleasesTheFirstSetAndTheDestructorTheLast) {
  ASSERT_EQ(Init(), 0);
  // A second Init releases the first set of host interfaces, so each reference count stays at 1.
  ASSERT_EQ(Init(), 0);
  EXPECT_EQ(host.controller().refs, 1);
  EXPECT_EQ(host.automation().refs, 1);
  EXPECT_EQ(host.transport().refs, 1);
  EXPECT_EQ(Matching(Log(), "UnregisterParameter").size(), 3u);
  // The leading dot keeps UnregisterParameter lines out, which "RegisterParameter" alone would
  // also match: 3 registrations per Init give 6.
  EXPECT_EQ(Matching(Log(), ".RegisterParameter").size(), 6u);
  int32_t count = 0;
  effect->GetNumberOfParameters(&count);
  EXPECT_EQ(count, 3);
  // Released without Uninitialize: the fixture's ledgers must still come back to zero.
}

TEST_F(EffectTest, ASecondInitializeRemovesAlsoTheParametersAddedBeforeTheFirst) {
  ASSERT_TRUE(effect->Add(aax_test::MakeInt("early")));  // as a derived constructor would
  ASSERT_EQ(Init(), 0);
  int32_t count = 0;
  effect->GetNumberOfParameters(&count);
  // The early parameter plus n, b and d gives 4; the second Init clears the whole table, leaving
  // 3.
  EXPECT_EQ(count, 4);
  ASSERT_EQ(Init(), 0);
  effect->GetNumberOfParameters(&count);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(effect->Find("early"), nullptr);
}

// Every identifier-taking query on an identifier the table does not hold.
TEST_F(EffectTest, UnknownIdentifiers) {
  ASSERT_EQ(Init(), 0);
  fake_aax::HostString s;
  s.text = "stale";
  // Name queries on an unknown identifier succeed with an empty string. Every other query fails
  // with -20001 and clears its out value where it has one.
  EXPECT_EQ(effect->GetParameterName("nope", Str(s)), 0);
  EXPECT_EQ(s.text, "");
  s.text = "stale";
  EXPECT_EQ(effect->GetShortParameterName("nope", Str(s), 4), 0);
  EXPECT_EQ(s.text, "");
  bool automatable = true;
  EXPECT_EQ(effect->GetParameterIsAutomatable("nope", &automatable), -20001);
  EXPECT_FALSE(automatable);
  int32_t index = 7;
  EXPECT_EQ(effect->GetParameterIndex("nope", &index), -20001);
  // A null identifier is treated as unknown.
  EXPECT_EQ(index, -1);
  EXPECT_EQ(effect->GetParameterIndex(nullptr, &index), -20001);
  s.text = "stale";
  EXPECT_EQ(effect->GetParameterIDFromIndex(99, Str(s)), -20001);
  EXPECT_EQ(s.text, "");
  // Index 99 is past the three parameters and -1 is below zero; both fail.
  EXPECT_EQ(effect->GetParameterIDFromIndex(-1, Str(s)), -20001);
  AAX_IParameter* p = reinterpret_cast<AAX_IParameter*>(1);
  EXPECT_EQ(effect->GetParameter("nope", &p), -20001);
  EXPECT_EQ(p, nullptr);
  double v = 0;
  int32_t n = 0;
  EXPECT_EQ(effect->GetParameterNormalizedValue("nope", &v), -20001);
  EXPECT_EQ(effect->SetParameterNormalizedValue("nope", 0.5), -20001);
  EXPECT_EQ(effect->SetParameterNormalizedRelative("nope", 0.5), -20001);
  EXPECT_EQ(effect->UpdateParameterNormalizedValue("nope", 0.5, 0), -20001);
  EXPECT_EQ(effect->UpdateParameterNormalizedRelative("nope", 0.5), -20001);
  EXPECT_EQ(effect->GetParameterNumberOfSteps("nope", &n), -20001);
  EXPECT_EQ(effect->GetParameterDefaultNormalizedValue("nope", &v), -20001);
  EXPECT_EQ(effect->SetParameterDefaultNormalizedValue("nope", 0.5), -20001);
  EXPECT_EQ(effect->GetParameterType("nope", &n), -20001);
  EXPECT_EQ(effect->GetParameterOrientation("nope", &n), -20001);
  EXPECT_EQ(effect->TouchParameter("nope"), -20001);
  EXPECT_EQ(effect->ReleaseParameter("nope"), -20001);
  EXPECT_EQ(effect->GetParameterValueString("nope", Str(s), 8), -20001);
  EXPECT_EQ(effect->GetParameterStringFromValue("nope", 0.5, Str(s), 8), -20001);
  AAX_CString text("1");
  EXPECT_EQ(effect->GetParameterValueFromString("nope", &v, &text), -20001);
  // None of the failed updates counts as a change.
  int32_t changes = -1;
  effect->GetChangeCount(&changes);
  EXPECT_EQ(changes, 0);
}

TEST_F(EffectTest, KnownIdentifiers) {
  ASSERT_EQ(Init(), 0);
  fake_aax::HostString s;
  // d is the third parameter, named "Double", at index 2.
  EXPECT_EQ(effect->GetParameterName("d", Str(s)), 0);
  EXPECT_EQ(s.text, "Double");
  EXPECT_EQ(effect->GetParameterIDFromIndex(2, Str(s)), 0);
  EXPECT_EQ(s.text, "d");
  int32_t index = -1, steps = 0;
  EXPECT_EQ(effect->GetParameterIndex("d", &index), 0);
  EXPECT_EQ(index, 2);
  bool automatable = false;
  EXPECT_EQ(effect->GetParameterIsAutomatable("b", &automatable), 0);
  EXPECT_FALSE(automatable);
  EXPECT_EQ(effect->GetParameterNumberOfSteps("n", &steps), 0);
  // n reports 128 steps. A step count of 0x80000000 does not fit the signed out value, so the
  // query fails with -20033 and leaves steps at 9.
  EXPECT_EQ(steps, 128);
  effect->Find("n")->SetNumberOfSteps(0x80000000u);
  steps = 9;
  EXPECT_EQ(effect->GetParameterNumberOfSteps("n", &steps), -20033);
  EXPECT_EQ(steps, 9);
  double v = 0;
  EXPECT_EQ(effect->GetParameterNormalizedValue("d", &v), 0);
  // d is stored at 0.25 and its strings scale by 100: normalised 0.5 reads "50.00", and "75"
  // parses back to 0.75.
  EXPECT_EQ(v, 0.25);
  EXPECT_EQ(effect->GetParameterValueString("n", Str(s), 8), 0);
  EXPECT_EQ(s.text, "5");
  EXPECT_EQ(effect->GetParameterStringFromValue("d", 0.5, Str(s), 8), 0);
  EXPECT_EQ(s.text, "50.00");
  AAX_CString text("75");
  EXPECT_EQ(effect->GetParameterValueFromString("d", &v, &text), 0);
  EXPECT_EQ(v, 0.75);
  AAX_CString letters("abc");
  v = 9;
  // Text holding no number fails with -20002 and leaves the out value as it was.
  EXPECT_EQ(effect->GetParameterValueFromString("d", &v, &letters), -20002);
  EXPECT_EQ(v, 9);
  AAX_IParameter* p = nullptr;
  EXPECT_EQ(effect->GetParameter("b", &p), 0);
  EXPECT_EQ(p, effect->Find("b"));
}

TEST_F(EffectTest, NullOutPointersAreNotWritten) {
  ASSERT_EQ(Init(), 0);
  const AAX_Result kNull = -20002;
  // Each null out pointer gives -20002; HandleNotification with null data and size 4 is the
  // exception and returns 0.
  EXPECT_EQ(effect->GetNumberOfParameters(nullptr), kNull);
  EXPECT_EQ(effect->GetMasterBypassID(nullptr), kNull);
  EXPECT_EQ(effect->GetParameterIsAutomatable("n", nullptr), kNull);
  EXPECT_EQ(effect->GetParameterNumberOfSteps("n", nullptr), kNull);
  EXPECT_EQ(effect->GetParameterName("n", nullptr), kNull);
  EXPECT_EQ(effect->GetShortParameterName("n", nullptr, 3), kNull);
  EXPECT_EQ(effect->GetParameterDefaultNormalizedValue("n", nullptr), kNull);
  EXPECT_EQ(effect->GetParameterType("n", nullptr), kNull);
  EXPECT_EQ(effect->GetParameterOrientation("n", nullptr), kNull);
  EXPECT_EQ(effect->GetParameter("n", nullptr), kNull);
  EXPECT_EQ(effect->GetParameterIndex("n", nullptr), kNull);
  EXPECT_EQ(effect->GetParameterIDFromIndex(0, nullptr), kNull);
  EXPECT_EQ(effect->GetParameterValueFromString("n", nullptr, nullptr), kNull);
  double v = 0;
  EXPECT_EQ(effect->GetParameterValueFromString("n", &v, nullptr), kNull);
  EXPECT_EQ(effect->GetParameterStringFromValue("n", 0.5, nullptr, 4), kNull);
  EXPECT_EQ(effect->GetParameterValueString("n", nullptr, 4), kNull);
  EXPECT_EQ(effect->GetParameterNormalizedValue("n", nullptr), kNull);
  EXPECT_EQ(effect->InitPrivateField(0, nullptr, 8), kNull);
  EXPECT_EQ(effect->GetNumberOfChunks(nullptr), kNull);
  EXPECT_EQ(effect->GetChunkIDFromIndex(0, nullptr), kNull);
  EXPECT_EQ(effect->GetChunkSize(kAaxDefaultChunkId, nullptr), kNull);
  EXPECT_EQ(effect->GetChunk(kAaxDefaultChunkId, nullptr), kNull);
  EXPECT_EQ(effect->SetChunk(kAaxDefaultChunkId, nullptr), kNull);
  bool equal = false;
  EXPECT_EQ(effect->CompareChunk(nullptr, &equal), kNull);
  EXPECT_EQ(effect->GetChangeCount(nullptr), kNull);
  EXPECT_EQ(effect->HandleNotification(kAaxNotificationPreview, nullptr, 4), 0);
}

struct ShortNameCase {
  int32_t max;
  const char* expected;
};

TEST_F(EffectTest, ShortNamesPickTheLongestLineThatFits) {
  ASSERT_EQ(Init(), 0);
  // Lines of 13, 8 and 3 characters. The longest line that fits max is chosen, and with max 2,
  // where none fits, the A line comes back cut to 2 characters. A max of 0 or below gives the
  // empty string.
  effect->Find("n")->SetName(AAX_CString("AAAAAAAAAAAAA\nBBBBBBBB\nCCC"));
  const ShortNameCase cases[] = {{8, "BBBBBBBB"}, {5, "CCC"}, {2, "AA"}, {0, ""}, {-1, ""}, {13, "AAAAAAAAAAAAA"}};
  for (const ShortNameCase& c : cases) {
    fake_aax::HostString s;
    s.text = "stale";
    EXPECT_EQ(effect->GetShortParameterName("n", Str(s), c.max), 0);
    EXPECT_EQ(s.text, c.expected) << c.max;
  }
  effect->Find("b")->SetName(AAX_CString(""));
  fake_aax::HostString s;
  s.text = "stale";
  // An empty name gives an empty short name.
  EXPECT_EQ(effect->GetShortParameterName("b", Str(s), 4), 0);
  EXPECT_EQ(s.text, "");
}

TEST_F(EffectTest, HostRequestsGoThroughTheDelegateAndOnlyUpdatesStore) {
  ASSERT_EQ(Init(), 0);
  Log().clear();
  EXPECT_EQ(effect->SetParameterNormalizedValue("d", 0.5), 0);
  // A host-side set posts touch, set and release requests through automation; the stored value
  // stays 0.25 until an Update call stores one.
  EXPECT_THAT(Log(), ElementsAre("automation.PostTouchRequest d", "automation.PostSetValueRequest d 0.5",
                                 "automation.PostReleaseRequest d"));
  double v = 0;
  effect->GetParameterNormalizedValue("d", &v);
  EXPECT_EQ(v, 0.25);
  Log().clear();
  EXPECT_EQ(effect->SetParameterNormalizedRelative("d", 2.0), 0);
  // Relative moves from 0.25 are clamped to the range: +2.0 requests 1 and -5.0 requests 0.
  EXPECT_EQ(effect->SetParameterNormalizedRelative("d", -5.0), 0);
  EXPECT_THAT(Matching(Log(), "PostSetValueRequest"),
              ElementsAre("automation.PostSetValueRequest d 1", "automation.PostSetValueRequest d 0"));
  EXPECT_EQ(effect->TouchParameter("d"), 0);
  EXPECT_EQ(effect->ReleaseParameter("d"), 0);
  // Each Update stores its value and counts one change, so three updates give a change count of 3.
  for (double x : {0.5, 0.6, 0.7}) EXPECT_EQ(effect->UpdateParameterNormalizedValue("d", x, 0), 0);
  effect->GetParameterNormalizedValue("d", &v);
  EXPECT_DOUBLE_EQ(v, 0.7);
  int32_t changes = 0;
  EXPECT_EQ(effect->GetChangeCount(&changes), 0);
  EXPECT_EQ(changes, 3);
  // 0.7 + 1.0 is clamped to 1.0.
  EXPECT_EQ(effect->UpdateParameterNormalizedRelative("d", 1.0), 0);
  effect->GetParameterNormalizedValue("d", &v);
  EXPECT_EQ(v, 1.0);
  EXPECT_EQ(effect->DispatchDirtyPackets(), 0);
}

TEST_F(EffectTest, NotificationSetsAPreviewParameter) {
  ASSERT_EQ(Init(), 0);
  effect->Add(aax_test::MakeBool("PreviewID"));
  Log().clear();
  const int32_t on = 1;
  EXPECT_EQ(effect->HandleNotification(kAaxNotificationPreview, &on, 2), 0);  // too short to read
  // An unknown notification is ignored.
  EXPECT_EQ(effect->HandleNotification(0x1234, &on, 4), 0);
  EXPECT_THAT(Log(), IsEmpty());
  // A 4-byte preview notification holding 1 posts a set request of 1 for PreviewID.
  EXPECT_EQ(effect->HandleNotification(kAaxNotificationPreview, &on, 4), 0);
  EXPECT_THAT(Matching(Log(), "PostSetValueRequest"), ElementsAre("automation.PostSetValueRequest PreviewID 1"));
}

TEST_F(EffectTest, PrivateFieldIsZeroed) {
  unsigned char block[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // All 8 bytes are zeroed; a null block of size 0 is accepted.
  EXPECT_EQ(effect->InitPrivateField(7, block, 8), 0);
  for (unsigned char b : block) EXPECT_EQ(b, 0);
  EXPECT_EQ(effect->InitPrivateField(7, nullptr, 0), 0);
}

TEST_F(EffectTest, ChunkIdentifiers) {
  int32_t n = 9;
  // There is one chunk, and index 0 gives 0x656C636B. Index 1 fails with -20006 and the other
  // identifier tried fails with -20007, each zeroing the out value; GetChunk and SetChunk refuse
  // that identifier too.
  EXPECT_EQ(effect->GetNumberOfChunks(&n), 0);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(effect->GetChunkIDFromIndex(0, &n), 0);
  EXPECT_EQ(n, 0x656C636B);
  EXPECT_EQ(effect->GetChunkIDFromIndex(1, &n), -20006);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(effect->GetChunkSize(0x4B56524C, &n), -20007);
  EXPECT_EQ(n, 0);
  ChunkRecord r(64);
  EXPECT_EQ(effect->GetChunk(0x4B56524C, r.Get()), -20007);
  EXPECT_EQ(effect->SetChunk(0x4B56524C, r.Get()), -20007);
}

class EffectChunkTest : public EffectTest {
 protected:
  // The effect's default chunk, as a host would fetch it.
  ChunkRecord Fetch() {
    int32_t size = 0;
    EXPECT_EQ(effect->GetChunkSize(kAaxDefaultChunkId, &size), 0);
    ChunkRecord r(static_cast<size_t>(size));
    EXPECT_EQ(effect->GetChunk(kAaxDefaultChunkId, r.Get()), 0);
    // The identifier is set on the record so CompareChunk and SetChunk see it as the default
    // chunk.
    r.Get()->identifier = kAaxDefaultChunkId;
    return r;
  }
};

TEST_F(EffectChunkTest, DefaultChunkBytes) {
  ASSERT_EQ(Init(), 0);
  ChunkRecord early(64);
  // A 64-byte record does not match the 32-byte chunk, so GetChunk fails with -20008.
  EXPECT_EQ(effect->GetChunk(kAaxDefaultChunkId, early.Get()), -20008);
  ChunkRecord r = Fetch();
  EXPECT_EQ(r.Get()->version, -1);
  char name[32] = "Complete Controls State";
  // The name is compared over all 32 bytes, so every byte after the text must be zero.
  EXPECT_EQ(std::memcmp(r.Get()->name, name, 32), 0);
  // Entries n = 5, b = 0 and d = 25.0, the last as the big-endian double 40 39 and six zeros, each
  // after its padded "l_" or "d_" name.
  const std::vector<uint8_t> expected = {1,   1,   1, 1, 'l', '_', 'n', 0, 0,    0,    0, 5, 'l', '_', 'b', 0,
                                         0,   0,   0, 0, 'd', '_', 'd', 0, 0x40, 0x39, 0, 0, 0,   0,   0,   0};
  EXPECT_EQ(r.Data(), expected);
}

TEST_F(EffectChunkTest, SizeMustNotChangeBetweenSizeAndFetch) {
  ASSERT_EQ(Init(), 0);
  int32_t size = 0;
  ASSERT_EQ(effect->GetChunkSize(kAaxDefaultChunkId, &size), 0);
  effect->Add(aax_test::MakeInt("extra"));
  ChunkRecord r(static_cast<size_t>(size));
  // The parameter added after GetChunkSize makes the chunk larger than the record, so GetChunk
  // fails with -20008.
  EXPECT_EQ(effect->GetChunk(kAaxDefaultChunkId, r.Get()), -20008);
}

TEST_F(EffectChunkTest, AForeignIdentifierComparesEqual) {
  ASSERT_EQ(Init(), 0);
  ChunkRecord other(4);
  other.Get()->identifier = 0x4B56524C;
  bool equal = false;
  // A chunk with another identifier answers equal.
  EXPECT_EQ(effect->CompareChunk(other.Get(), &equal), 0);
  EXPECT_TRUE(equal);
}

// A default chunk as a host hands one back, holding the entries `fill` adds.
ChunkRecord ChunkOf(void (*fill)(AAX_CChunkDataParser&)) {
  AAX_CChunkDataParser parser;
  fill(parser);
  ChunkRecord r(static_cast<size_t>(parser.GetChunkDataSize()));
  EXPECT_EQ(parser.GetChunkData(r.Get()), 0);
  r.Get()->identifier = kAaxDefaultChunkId;
  return r;
}

// One entry changed at a time against the effect's values (n 5, b off, d 25): what CompareChunk
// answers, and what SetChunk then asks the host for (a missing or mistyped entry: nothing).
struct CompareCase {
  const char* what;
  void (*fill)(AAX_CChunkDataParser&);
  bool equal;
  std::vector<std::string> requests;
  bool boolOn = false;  // the host turned b on first
};

// Requests show normalised values: n's 5 and 7 become 0.5 and 0.7, d's 25 becomes 0.25. b stored
// as -2 is read as on, requests 1, and equals b once the effect turned it on. d compares in single
// precision, so 25.0000001 equals 25 but 25.001 does not. A missing or mistyped entry requests
// nothing and makes the chunk unequal. Order and extra entries do not matter, and requests follow
// the effect's order n, b, d.
const CompareCase kCompareCases[] = {
    {"the effect's own values",
     [](AAX_CChunkDataParser& c) { c.AddInt32("n", 5); c.AddInt32("b", 0); c.AddDouble("d", 25.0); }, true,
     {"n 0.5", "b 0", "d 0.25"}},
    {"the int differs", [](AAX_CChunkDataParser& c) { c.AddInt32("n", 7); c.AddInt32("b", 0); c.AddDouble("d", 25.0); },
     false, {"n 0.7", "b 0", "d 0.25"}},
    {"the bool differs", [](AAX_CChunkDataParser& c) { c.AddInt32("n", 5); c.AddInt32("b", 1); c.AddDouble("d", 25.0); },
     false, {"n 0.5", "b 1", "d 0.25"}},
    {"the bool on, stored as a value other than 1",
     [](AAX_CChunkDataParser& c) { c.AddInt32("n", 5); c.AddInt32("b", -2); c.AddDouble("d", 25.0); }, true,
     {"n 0.5", "b 1", "d 0.25"}, true},
    {"the double differs in single precision",
     [](AAX_CChunkDataParser& c) { c.AddInt32("n", 5); c.AddInt32("b", 0); c.AddDouble("d", 25.001); }, false,
     {"n 0.5", "b 0", "d 0.25001"}},
    {"the double differs only beyond single precision",
     [](AAX_CChunkDataParser& c) { c.AddInt32("n", 5); c.AddInt32("b", 0); c.AddDouble("d", 25.0000001); }, true,
     {"n 0.5", "b 0", "d 0.25"}},
    {"an entry missing", [](AAX_CChunkDataParser& c) { c.AddInt32("b", 0); c.AddDouble("d", 25.0); }, false,
     {"b 0", "d 0.25"}},
    {"an entry of another type",
     [](AAX_CChunkDataParser& c) { c.AddDouble("n", 5.0); c.AddInt32("b", 0); c.AddDouble("d", 25.0); }, false,
     {"b 0", "d 0.25"}},
    {"entries in another order and one more",
     [](AAX_CChunkDataParser& c) { c.AddDouble("d", 25.0); c.AddInt32("zz", 1); c.AddInt32("b", 0); c.AddInt32("n", 5); },
     true, {"n 0.5", "b 0", "d 0.25"}},
};

void PrintTo(const CompareCase& c, std::ostream* os) { *os << c.what; }

class EffectCompareTest : public EffectChunkTest, public testing::WithParamInterface<CompareCase> {};

TEST_P(EffectCompareTest, ComparesAndRestoresEachEntryByItsType) {
  ASSERT_EQ(Init(), 0);
  if (GetParam().boolOn) {
    ASSERT_EQ(effect->UpdateParameterNormalizedValue("b", 1.0, 0), 0);
  }
  ChunkRecord r = ChunkOf(GetParam().fill);
  // equal starts at the opposite of the expected answer, so the check proves that CompareChunk
  // wrote it.
  bool equal = !GetParam().equal;
  EXPECT_EQ(effect->CompareChunk(r.Get(), &equal), 0);
  EXPECT_EQ(equal, GetParam().equal);
  Log().clear();
  EXPECT_EQ(effect->SetChunk(kAaxDefaultChunkId, r.Get()), 0);
  // With the host's delegate the values are requested, not stored.
  std::vector<std::string> requests;
  // Drops the first 31 characters, "automation.PostSetValueRequest" and its space, keeping the
  // identifier and value.
  for (const std::string& line : Matching(Log(), "PostSetValueRequest")) requests.push_back(line.substr(31));
  EXPECT_EQ(requests, GetParam().requests);
}

INSTANTIATE_TEST_SUITE_P(Cases, EffectCompareTest, testing::ValuesIn(kCompareCases));

TEST_F(EffectChunkTest, TheMasterBypassIsLeftOutOfTheDefaultChunk) {
  effect->withBypass = true;
  ASSERT_EQ(Init(), 0);
  // Written: the three parameters only.
  ChunkRecord r = Fetch();
  AAX_CChunkDataParser written;
  ASSERT_TRUE(written.LoadChunk(r.Get()));
  std::vector<std::string> names;
  for (const AAX_CChunkDataParser::Entry& e : written.GetEntries()) names.push_back(e.name);
  EXPECT_THAT(names, ElementsAre("n", "b", "d"));
  // Restored and compared: a bypass entry in a chunk changes nothing and differs from nothing.
  ChunkRecord withBypass = ChunkOf([](AAX_CChunkDataParser& c) {
    // kMasterBypassID is added as the last entry.
    c.AddInt32("n", 5); c.AddInt32("b", 0); c.AddDouble("d", 25.0); c.AddInt32(AAX_CEffectParameters::kMasterBypassID, 1);
  });
  bool equal = false;
  EXPECT_EQ(effect->CompareChunk(withBypass.Get(), &equal), 0);
  EXPECT_TRUE(equal);
  Log().clear();
  EXPECT_EQ(effect->SetChunk(kAaxDefaultChunkId, withBypass.Get()), 0);
  // The bypass entry draws no request; only n, b and d are requested.
  EXPECT_THAT(Matching(Log(), "MasterBypassID"), IsEmpty());
  EXPECT_EQ(Matching(Log(), "PostSetValueRequest").size(), 3u);
}

TEST_F(EffectChunkTest, TruncatedChunkIsRefusedAndChangesNothing) {
  ASSERT_EQ(Init(), 0);
  ChunkRecord full = Fetch();
  std::vector<uint8_t> data = full.Data();
  data.resize(data.size() - 3);  // the double cut short
  ChunkRecord cut = ChunkRecord::WithData(data);
  cut.Get()->identifier = kAaxDefaultChunkId;
  Log().clear();
  // The truncated chunk is refused with -20008 before any request is posted, and it compares
  // unequal.
  EXPECT_EQ(effect->SetChunk(kAaxDefaultChunkId, cut.Get()), -20008);
  EXPECT_THAT(Log(), IsEmpty());
  bool equal = true;
  EXPECT_EQ(effect->CompareChunk(cut.Get(), &equal), 0);
  EXPECT_FALSE(equal);
}

TEST_F(EffectChunkTest, ChunkOfAnEffectWithoutParametersComparesEqual) {
  // Without Init the effect has no parameters, so a chunk of the magic bytes alone compares equal.
  effect->initResult = 0;
  ChunkRecord r = ChunkRecord::WithData({1, 1, 1, 1});
  r.Get()->identifier = kAaxDefaultChunkId;
  bool equal = false;
  EXPECT_EQ(effect->CompareChunk(r.Get(), &equal), 0);
  EXPECT_TRUE(equal);
}

}  // namespace
