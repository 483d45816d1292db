#pragma once
// The value DATETIME and UNIXTIME push for a local date and time in a zone `gmtOffset`
// hours from GMT: seconds from 1970-01-01 on one plain calendar to that date at the hour
// cut toward zero from (hour - gmtOffset), with the local minute and second. Whole-hour
// zones give the Unix time; half-hour zones are off by 1800 seconds, as scripts know it.
#include <cstdint>

namespace ZirnBuiltinsTime {
int64_t dateTimeValue(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute, int64_t second,
                      double gmtOffset);
}
