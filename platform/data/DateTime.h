#pragma once
// The framework's date: a moment shown in the local time zone. TotalSeconds counts seconds
// since 1 January 1904 00:00 on the local clock, as the framework's dates always have; the
// moment itself is kept as seconds since 1970 UTC, so zone changes never shift it.
#include <cstdint>
#include <string>

namespace fw {

class DateTime {
public:
  DateTime();  // now
  static DateTime Now() { return DateTime(); }
  // Local date and time; out-of-range fields carry over (month 13 is January next year).
  DateTime(int64_t year, int64_t month, int64_t day, int64_t hour = 0, int64_t minute = 0, double second = 0);
  static DateTime FromTotalSeconds(double totalSeconds);
  static DateTime FromSecondsFrom1970(double secondsUTC);
  // "YYYY-MM-DD" or "YYYY-MM-DD HH:MM[:SS]" on the local clock; raises InvalidArgumentException.
  static DateTime FromSQLDateTime(const std::string& text);

  static constexpr double kSecondsFrom1904To1970 = 2082844800.0;

  double TotalSeconds() const;       // local clock, from 1904
  double SecondsFrom1970() const { return utc_; }  // UTC
  double GMTOffset() const;          // hours, e.g. 5.5 for UTC+5:30
  // Seconds east of UTC of the local zone in effect now, as GLib reads the zone (a change
  // of TZ is seen at the next call).
  static int64_t GMTOffsetSecondsNow();

  int64_t Year() const;
  int64_t Month() const;      // 1..12
  int64_t Day() const;        // 1..31
  int64_t Hour() const;
  int64_t Minute() const;
  int64_t Second() const;
  int64_t DayOfWeek() const;  // 1 Sunday .. 7 Saturday
  int64_t DayOfYear() const;  // 1..366

  std::string SQLDate() const;      // "2024-03-09"
  std::string SQLDateTime() const;  // "2024-03-09 14:05:07"
  std::string ShortDate() const;    // the locale's short forms
  std::string ShortTime() const;
  std::string LongDate() const;
  std::string LongTime() const;

  DateTime AddSeconds(double seconds) const { return FromSecondsFrom1970(utc_ + seconds); }
  bool operator==(const DateTime& o) const { return utc_ == o.utc_; }
  bool operator<(const DateTime& o) const { return utc_ < o.utc_; }

private:
  struct Fields;
  Fields fields() const;
  std::string format(const char* pattern) const;
  double utc_ = 0;
};

}  // namespace fw
