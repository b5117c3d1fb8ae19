/*
 * Checks how GUID builds its identifiers: time, device text, a random number and a counter are
 * joined, hashed with SHA-1 and cut to a fixed length behind a prefix. The tests swap in fixed
 * sources to make the joined text predictable, then compare each stage with the finished id.
 * Sources and counter are shared by the process, so the fixture resets the sources and the tests
 * read the counter instead of assuming its value.
 */
#include <gtest/gtest.h>

#include <set>

#include "model/util/GUID.h"

using model::GUID;

namespace {

class GUIDTest : public ::testing::Test {
 protected:
  // Empty sources bring back the built-in ones, which the last test depends on.
  void TearDown() override { GUID::setSources({}); }
};

// The prefix takes 6 characters and leaves 26 hexadecimal digits, the first part of the 40 that
// SHA-1 gives.
bool isId(const std::string& id) {
  if (id.size() != 32 || id.rfind("_ZRWP_", 0) != 0) return false;
  for (size_t i = 6; i < id.size(); ++i) {
    char c = id[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace

TEST_F(GUIDTest, Sha1OfKnownTexts) {
  EXPECT_EQ(GUID::sha1Hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_EQ(GUID::sha1Hex(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
  EXPECT_EQ(GUID::idFromText("abc"), "_ZRWP_a9993e364706816aba3e257178");
  // One byte per character: a character beyond ASCII is hashed as the low 8 bits of its
  // UTF-16 code unit, not as its UTF-8 bytes.
  EXPECT_EQ(GUID::hashedBytes("d\xC3\xA9v\xE2\x82\xAC"), std::string("d\xE9v\xAC"));
  EXPECT_EQ(GUID::idFromText("\xC3\xA9"), "_ZRWP_" + GUID::sha1Hex("\xE9").substr(0, 26));
}

TEST_F(GUIDTest, HashesTimeDeviceRandomAndCounterInThatOrder) {
  GUID::setSources(
      {[] { return 1700000000123.0; }, [] { return std::string("V%3D6.4&OS=Debian"); }, [] { return 0.5; }});
  // Must be read before create(), which uses this value and then raises it by one.
  std::uint64_t n = GUID::counter();
  std::string joined = GUID::joinInputs(1700000000123.0, "V%3D6.4&OS=Debian", 0.5, n);
  // The random number times the largest double, written with an exponent.
  EXPECT_EQ(joined, "1700000000123V%3D6.4&OS=Debian8.988465674311579e+307" + std::to_string(n));
  std::string id = GUID::create();
  EXPECT_EQ(id, GUID::idFromText(joined));
  EXPECT_EQ(GUID::counter(), n + 1);
  // Whole numbers are written without a decimal point, so the parts are 5, d, 0 and 0.
  EXPECT_EQ(GUID::joinInputs(5, "d", 0, 0), "5d00");
}

TEST_F(GUIDTest, SameInputsInTheSameMillisecondStillDiffer) {
  // With time, device and random number all frozen, only the counter can tell the 50 ids apart.
  GUID::setSources({[] { return 42.0; }, [] { return std::string("dev"); }, [] { return 0.25; }});
  std::set<std::string> ids;
  for (int i = 0; i < 50; ++i) {
    std::string id = GUID::create();
    EXPECT_TRUE(isId(id)) << id;
    ids.insert(id);
  }
  EXPECT_EQ(ids.size(), 50u);
}

TEST_F(GUIDTest, DefaultSourcesGiveWellFormedDistinctIds) {
  std::string a = GUID::create();
  std::string b = GUID::create();
  EXPECT_TRUE(isId(a)) << a;
  EXPECT_TRUE(isId(b)) << b;
  EXPECT_NE(a, b);
  std::string device = GUID::deviceDescription();
  EXPECT_FALSE(device.empty());
  // Limits the text to codes 33 to 126, which rules out spaces and control characters.
  for (char c : device) EXPECT_TRUE(c > 32 && c < 127) << device;
}
