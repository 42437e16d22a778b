/*
 * Checks the five impulse tables: each one's stored head, single peak, finite samples and last
 * sample, how much energy its tail carries, how the tables lie in memory as raw bytes, and which
 * table each preamp or cabinet model number selects. The parameterised suite runs once per kFacts
 * row, so a new table needs a row there.
 */
#include "plugin/impulse_tables.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

namespace {

// One row per table: head is samples 0 to 4, peakIndex is the only sample allowed to reach
// magnitude 0.966, and last is the final sample.
struct TableFacts {
  ImpulseTableIndex table;
  float head[5];
  int peakIndex;
  float last;
};

// The facts every table must keep; the rest of each response is designed freely.
const TableFacts kFacts[] = {
    {kPreampTable0, {0.384311f, 0.821911f, 0.966f, 0.715537f, 0.265492f}, 2, -0.003249f},
    {kPreampTable1, {0.358463f, 0.74653f, 0.966f, 0.888381f, 0.559598f}, 2, 0.00317f},
    {kCabinetTable0, {0.414427f, 0.414427f, 0.719072f, 0.946448f, 0.966f}, 4, 0.013252f},
    {kCabinetTable1, {0.468397f, 0.468397f, 0.797754f, 0.966f, 0.895477f}, 3, 0.011389f},
    {kCabinetTable2, {0.413715f, 0.413715f, 0.732704f, 0.958652f, 0.966f}, 4, 0.013078f},
};

// Share of squared energy from sample 128 on, summed in double. For example, a total of 2.0 with a
// tail of 0.1 gives 0.05.
double TailFraction(const float* t) {
  double total = 0, tail = 0;
  for (int i = 0; i < kImpulseLength; ++i) {
    total += double(t[i]) * t[i];
    if (i > 127) tail += double(t[i]) * t[i];
  }
  return tail / total;
}

class ImpulseTable : public testing::TestWithParam<TableFacts> {};

TEST_P(ImpulseTable, KeepsItsFixedFacts) {
  const TableFacts& f = GetParam();
  const float* t = kImpulseTables[f.table];
  for (int i = 0; i < 5; ++i) EXPECT_EQ(t[i], f.head[i]) << i;
  // Exact equality works because the values are stored literals. Every other sample must stay
  // strictly below 0.966 in magnitude, so the peak is unique.
  EXPECT_EQ(t[f.peakIndex], 0.966f);
  for (int i = 0; i < kImpulseLength; ++i) {
    ASSERT_TRUE(std::isfinite(t[i])) << i;
    if (i != f.peakIndex) {
      EXPECT_LT(std::fabs(t[i]), 0.966f) << i;
    }
  }
  EXPECT_EQ(t[kImpulseLength - 1], f.last);
}

TEST_P(ImpulseTable, CarriesSignalToItsLastSample) {
  const float* t = kImpulseTables[GetParam().table];
  double lastQuarter = 0;
  // Samples 384 to 511 are the last quarter of a 512-sample table.
  for (int i = 384; i < kImpulseLength; ++i) lastQuarter += double(t[i]) * t[i];
  EXPECT_GT(lastQuarter, 1e-4);
  // Between 1.2 % (preamp 1) and 10 % (cabinet 1) of the energy lies after sample 127.
  const double tail = TailFraction(t);
  // The 1e-4 slack lets the two extreme tables sit on the bounds.
  EXPECT_GE(tail, 0.012 - 1e-4);
  EXPECT_LE(tail, 0.10 + 1e-4);
}

INSTANTIATE_TEST_SUITE_P(AllTables, ImpulseTable, testing::ValuesIn(kFacts));

TEST(ImpulseTables, TailEnergySpansFromPreampOneToCabinetOne) {
  EXPECT_NEAR(TailFraction(kImpulseTables[kPreampTable1]), 0.012, 1e-4);
  EXPECT_NEAR(TailFraction(kImpulseTables[kCabinetTable1]), 0.10, 1e-4);
  for (ImpulseTableIndex i : {kPreampTable0, kCabinetTable0, kCabinetTable2}) {
    EXPECT_GT(TailFraction(kImpulseTables[i]), 0.012);
    EXPECT_LT(TailFraction(kImpulseTables[i]), 0.10);
  }
}

// Read as the bytes they are stored in: five tables of 512 little-endian 32-bit floats, one
// after the other in the order preamp 0, preamp 1, cabinet 0, 1, 2, whatever names the code
// gives them.
TEST(ImpulseTables, AreStoredOneAfterTheOtherAsFloats) {
  static_assert(sizeof(kImpulseTables) == 5 * 512 * 4, "five tables of 2048 bytes");
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(kImpulseTables);
  // Builds the value least significant byte first, so this reads little-endian storage on any
  // host. The memcpy turns the bits into a float without aliasing.
  auto sampleAt = [bytes](size_t offset) {
    const uint32_t bits = uint32_t(bytes[offset]) | uint32_t(bytes[offset + 1]) << 8 |
                          uint32_t(bytes[offset + 2]) << 16 | uint32_t(bytes[offset + 3]) << 24;
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  };
  const float kFirst[] = {0.384311f, 0.358463f, 0.414427f, 0.468397f, 0.413715f};
  const float kLast[] = {-0.003249f, 0.00317f, 0.013252f, 0.011389f, 0.013078f};
  for (size_t table = 0; table < 5; ++table) {
    // Each table starts 2048 bytes after the previous one, and its last sample is 4 * 511 bytes
    // further on.
    EXPECT_EQ(sampleAt(2048 * table), kFirst[table]) << "table " << table;
    EXPECT_EQ(sampleAt(2048 * table + 4 * 511), kLast[table]) << "table " << table;
  }
}

TEST(ImpulseTables, ModelsSelectTheirTables) {
  EXPECT_EQ(PreampImpulse(0), kImpulseTables[kPreampTable0]);
  EXPECT_EQ(PreampImpulse(1), kImpulseTables[kPreampTable1]);
  // Preamp models are 0 and 1, cabinet models 0 to 2; any other number yields nullptr.
  EXPECT_EQ(PreampImpulse(2), nullptr);
  EXPECT_EQ(CabinetImpulse(2), kImpulseTables[kCabinetTable2]);
  EXPECT_EQ(CabinetImpulse(-1), nullptr);
  EXPECT_EQ(CabinetImpulse(3), nullptr);
}

}  // namespace
