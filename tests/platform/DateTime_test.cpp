/*
 * Tests the date class against two clocks: TotalSeconds counts local time from 1904,
 * SecondsFrom1970 counts from the 1970 epoch in UTC. The zone belongs to the whole process, so the
 * fixture sets it for each case and puts the old one back.
 */
#include "platform/data/DateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/base/Exceptions.h"

using fw::DateTime;

namespace {
// Each case sets its own zone; the old one comes back afterwards.
class DateTimeZone : public ::testing::Test {
protected:
  void SetZone(const char* tz) {
    setenv("TZ", tz, 1);
    // Makes the C library read TZ again after the change.
    tzset();
  }
  void TearDown() override {
    if (saved_) setenv("TZ", saved_->c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

private:
  // Filled when the fixture is built, before a test can call SetZone. The text is copied because
  // setenv may invalidate what getenv returned; null means TZ was unset.
  std::unique_ptr<std::string> saved_ = getenv("TZ") ? std::make_unique<std::string>(getenv("TZ")) : nullptr;
};
}  // namespace

TEST_F(DateTimeZone, TotalSecondsCountTheLocalClockFrom1904) {
  struct Case { const char* tz; double offsetHours; };
  // POSIX zone texts count westwards, so XST-5:30 lies 5.5 hours ahead of UTC.
  const Case cases[] = {{"UTC0", 0}, {"XST-5:30", 5.5}, {"YST3:30", -3.5}, {"ZST5", -5}};
  for (const Case& c : cases) {
    SetZone(c.tz);
    DateTime d(1970, 1, 2, 0, 0, 0);  // one local day after 1970 began on the local clock
    EXPECT_DOUBLE_EQ(d.GMTOffset(), c.offsetHours) << c.tz;
    EXPECT_DOUBLE_EQ(d.TotalSeconds(), DateTime::kSecondsFrom1904To1970 + 86400) << c.tz;
    // For 5.5 hours this is 86400 - 19800 = 66600, while TotalSeconds stays the same in every
    // zone.
    EXPECT_DOUBLE_EQ(d.SecondsFrom1970(), 86400 - c.offsetHours * 3600) << c.tz;
    DateTime back = DateTime::FromTotalSeconds(d.TotalSeconds() + 3661.5);
    EXPECT_EQ(back.SQLDateTime(), "1970-01-02 01:01:01") << c.tz;
  }
  SetZone("UTC0");
  EXPECT_DOUBLE_EQ(DateTime(1904, 1, 1).TotalSeconds(), 0);
}

TEST_F(DateTimeZone, FieldsAndSQLTexts) {
  SetZone("UTC0");
  DateTime d(2024, 2, 29, 13, 5, 7);
  EXPECT_EQ(d.Year(), 2024);
  EXPECT_EQ(d.Month(), 2);
  EXPECT_EQ(d.Day(), 29);
  EXPECT_EQ(d.Hour(), 13);
  EXPECT_EQ(d.Minute(), 5);
  EXPECT_EQ(d.Second(), 7);
  EXPECT_EQ(d.DayOfWeek(), 5);  // a Thursday
  EXPECT_EQ(d.DayOfYear(), 60);
  EXPECT_EQ(d.SQLDate(), "2024-02-29");
  EXPECT_EQ(d.SQLDateTime(), "2024-02-29 13:05:07");
  EXPECT_EQ(DateTime(2023, 14, 1).SQLDate(), "2024-02-01");  // months carry into years
  EXPECT_EQ(DateTime(2024, 0, 1).SQLDate(), "2023-12-01");
  EXPECT_EQ(DateTime::FromSQLDateTime("2024-02-29 13:05:07"), d);
  EXPECT_EQ(DateTime::FromSQLDateTime("2024-02-29").SQLDateTime(), "2024-02-29 00:00:00");
  // A text with month 13 is refused, although the constructor carries such months into the next
  // year.
  for (const char* bad : {"", "2024-13-01", "2024-02-29x", "yesterday"})
    EXPECT_THROW(DateTime::FromSQLDateTime(bad), fw::InvalidArgumentException) << bad;
  DateTime now;
  EXPECT_NEAR(now.SecondsFrom1970(), static_cast<double>(std::time(nullptr)), 2.0);
  EXPECT_EQ(d.AddSeconds(86400).SQLDate(), "2024-03-01");
}
