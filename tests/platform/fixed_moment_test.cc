#include "platform/fixed_moment.h"

#include <gtest/gtest.h>

#include <string>

namespace moldux {
namespace {

TEST(FixedMomentTest, SourceDateEpochIsWholeSecondsUpToTheYear9999) {
  EXPECT_EQ(ParseSourceDateEpoch(nullptr), std::nullopt);
  EXPECT_EQ(ParseSourceDateEpoch(""), std::nullopt);  // set but empty counts as not set
  const std::pair<const char*, long long> accepted[] = {
      {"0", 0},
      {"000", 0},
      {"1324476309", 1324476309},
      {"0253402300799", 253402300799},
      {"253402300799", 253402300799},
  };
  for (auto [text, seconds] : accepted) EXPECT_EQ(ParseSourceDateEpoch(text), seconds) << text;
  const char* const refused[] = {
      "253402300800",  // 10000-01-01
      "999999999999", "99999999999999999999999999",
      "-1",           "+1",
      " 1",           "1 ",
      "1\n",          "1.5",
      "1e3",          "0x10",
      "abc",          "\xd9\xa1",  // a digit outside ASCII
  };
  for (const char* text : refused) {
    try {
      ParseSourceDateEpoch(text);
      ADD_FAILURE() << text << " was accepted";
    } catch (const SourceDateEpochError& error) {
      EXPECT_STREQ(error.what(),
                   "SOURCE_DATE_EPOCH must be a whole number of seconds from 0 to 253402300799");
    }
  }
}

TEST(FixedMomentTest, UtcReadingsAtTheEdges) {
  struct Case {
    long long seconds;
    int year, month, day, hour, minute, second;
  } cases[] = {
      {0, 1970, 1, 1, 0, 0, 0},
      {1324476309, 2011, 12, 21, 14, 5, 9},
      {951782400, 2000, 2, 29, 0, 0, 0},
      {kLatestSourceDateEpoch, 9999, 12, 31, 23, 59, 59},
  };
  for (const Case& c : cases) {
    const ClockReading reading = UtcReading(c.seconds);
    EXPECT_EQ(reading.year, c.year) << c.seconds;
    EXPECT_EQ(reading.month, c.month) << c.seconds;
    EXPECT_EQ(reading.day, c.day) << c.seconds;
    EXPECT_EQ(reading.hour, c.hour) << c.seconds;
    EXPECT_EQ(reading.minute, c.minute) << c.seconds;
    EXPECT_EQ(reading.second, c.second) << c.seconds;
    EXPECT_EQ(reading.hundredths, 0) << c.seconds;
  }
}

}  // namespace
}  // namespace moldux
