/*
 * Converts between one stored number, seconds since 1970 UTC, and the local calendar. Going in,
 * calendar dates pass through fromLocal and mktime; going out, the parts and texts are read from
 * fields, which calls localtime_r afresh each time, so the object keeps nothing about the zone.
 * Totals from 1904 are local clock readings and therefore depend on the zone.
 */
#include "platform/data/DateTime.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <sys/time.h>

#include <glib.h>

#include "platform/base/Exceptions.h"

namespace fw {

struct DateTime::Fields {
  std::tm tm{};
  double fraction = 0;
};

namespace {

double fromLocal(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute, double second) {
  std::tm tm{};
  // Carry months into years ourselves; mktime normalises the rest.
  int64_t m0 = month - 1;
  // The division rounds down for negative months as well: month 0 gives m0 = -1, so the year
  // changes by (-1 - 11) / 12 = -1 and the month becomes 11, December.
  year += m0 >= 0 ? m0 / 12 : (m0 - 11) / 12;
  m0 = ((m0 % 12) + 12) % 12;
  // mktime takes whole seconds, so the fraction is set aside and added back at the end: 59.75
  // becomes 59 and 0.75.
  double whole = std::floor(second);
  tm.tm_year = static_cast<int>(year - 1900);
  tm.tm_mon = static_cast<int>(m0);
  tm.tm_mday = static_cast<int>(day);
  tm.tm_hour = static_cast<int>(hour);
  tm.tm_min = static_cast<int>(minute);
  tm.tm_sec = static_cast<int>(whole);
  // -1 leaves it to mktime to find whether daylight saving time applies on that date.
  tm.tm_isdst = -1;
  return static_cast<double>(mktime(&tm)) + (second - whole);
}

}  // namespace

DateTime::DateTime() {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  utc_ = static_cast<double>(tv.tv_sec) + tv.tv_usec / 1e6;
}

DateTime::DateTime(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute, double second)
    : utc_(fromLocal(year, month, day, hour, minute, second)) {}

DateTime DateTime::FromSecondsFrom1970(double secondsUTC) {
  DateTime d;
  d.utc_ = secondsUTC;
  return d;
}

DateTime DateTime::FromTotalSeconds(double totalSeconds) {
  // The local clock's reading, taken apart as if it were UTC, then put back on the local clock.
  double local = totalSeconds - kSecondsFrom1904To1970;
  double whole = std::floor(local);
  std::time_t t = static_cast<std::time_t>(whole);
  std::tm tm{};
  gmtime_r(&t, &tm);
  // A total of 2082844800 leaves local = 0, which gmtime_r reads as 1 January 1970 00:00; the
  // constructor then takes those fields as local time.
  return DateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec + (local - whole));
}

DateTime DateTime::FromSQLDateTime(const std::string& text) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, n = 0;
  // Each %n records how far the text was read, at the three places where it may end. "2024-03-09
  // 14:05:" gives five values but n = 16 of 17 characters, so it is refused.
  int got = std::sscanf(text.c_str(), "%4d-%2d-%2d%n %2d:%2d%n:%2d%n", &y, &mo, &d, &n, &h, &mi, &n, &s, &n);
  bool ok = (got == 3 || got == 5 || got == 6) && static_cast<size_t>(n) == text.size() && mo >= 1 && mo <= 12 &&
            d >= 1 && d <= 31 && h < 24 && mi < 60 && s < 61;
  if (!ok) throw InvalidArgumentException("not an SQL date: \"" + text + "\"");
  return DateTime(y, mo, d, h, mi, s);
}

DateTime::Fields DateTime::fields() const {
  Fields f;
  // floor, not a plain cast, so that moments before 1970 land in the right second: -0.25 belongs
  // to second -1.
  double whole = std::floor(utc_);
  std::time_t t = static_cast<std::time_t>(whole);
  localtime_r(&t, &f.tm);
  f.fraction = utc_ - whole;
  return f;
}

double DateTime::GMTOffset() const { return static_cast<double>(fields().tm.tm_gmtoff) / 3600.0; }

int64_t DateTime::GMTOffsetSecondsNow() {
  GDateTime* now = g_date_time_new_now_local();
  if (!now) return 0;
  // GLib counts the offset in microseconds; the division makes it seconds.
  const int64_t offset = g_date_time_get_utc_offset(now) / G_TIME_SPAN_SECOND;
  g_date_time_unref(now);
  return offset;
}

double DateTime::TotalSeconds() const {
  return utc_ + static_cast<double>(fields().tm.tm_gmtoff) + kSecondsFrom1904To1970;
}

int64_t DateTime::Year() const { return fields().tm.tm_year + 1900; }
int64_t DateTime::Month() const { return fields().tm.tm_mon + 1; }
int64_t DateTime::Day() const { return fields().tm.tm_mday; }
int64_t DateTime::Hour() const { return fields().tm.tm_hour; }
int64_t DateTime::Minute() const { return fields().tm.tm_min; }
int64_t DateTime::Second() const { return fields().tm.tm_sec; }
int64_t DateTime::DayOfWeek() const { return fields().tm.tm_wday + 1; }
int64_t DateTime::DayOfYear() const { return fields().tm.tm_yday + 1; }

std::string DateTime::format(const char* pattern) const {
  Fields f = fields();
  char buf[128];
  // strftime returns 0 when the text does not fit in the buffer, which gives an empty string.
  size_t n = std::strftime(buf, sizeof buf, pattern, &f.tm);
  return std::string(buf, n);
}

std::string DateTime::SQLDate() const { return format("%Y-%m-%d"); }
std::string DateTime::SQLDateTime() const { return format("%Y-%m-%d %H:%M:%S"); }
std::string DateTime::ShortDate() const { return format("%x"); }
std::string DateTime::ShortTime() const { return format("%H:%M"); }
std::string DateTime::LongDate() const { return format("%A, %B %e, %Y"); }
std::string DateTime::LongTime() const { return format("%X"); }

}  // namespace fw
