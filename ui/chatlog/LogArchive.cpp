/*
 * Turns a folder of archived log files into per-server groups and date-ordered rows, and copies a
 * single log elsewhere. Scan splits each file name at its last separator and keeps the short and
 * the long date beside the file; DateRows then flattens the chosen groups by SortKey. The date
 * helpers take text in month-day-year order and give some answer for malformed text instead of
 * failing. No state is kept between calls.
 */
#include "ui/chatlog/LogArchive.h"

#include <map>
#include <tuple>

#include "platform/base/String.h"

namespace LogArchive {

namespace {
// The last " - " of a name, overlapping hits included; npos when there is none.
size_t separatorAt(const std::string& name) {
  size_t last = std::string::npos;
  // Stepping by one finds overlapping separators: in "a - - b" the hits are at 1 and 3, and 3 is
  // kept.
  for (size_t at = name.find(" - "); at != std::string::npos; at = name.find(" - ", at + 1)) last = at;
  return last;
}

std::vector<std::string> parts(const std::string& date) { return fw::String::Split(date, "-"); }

// A date part as a number: its leading digits, at most nine of them.
int64_t partValue(const std::string& p) {
  int64_t v = 0;
  size_t digits = 0;
  for (char c : p) {
    // Nine digits keep a part at or below 999999999, so SortKey's multiplication by 10000 fits in
    // 64 bits.
    if (c < '0' || c > '9' || digits == 9) break;
    v = v * 10 + (c - '0');
    ++digits;
  }
  return v;
}
}  // namespace

std::string getservername(const std::string& name) {
  const size_t at = separatorAt(name);
  return at == std::string::npos ? name : name.substr(0, at);
}

std::string getdate(const std::string& name) {
  const size_t at = separatorAt(name);
  // A name without a date has its whole stem as its date, so its row still shows a text.
  std::string date = at == std::string::npos ? name : name.substr(at + 3);
  const std::string lower = fw::String::Lowercase(date);
  if (const size_t html = lower.find(".html"); html != std::string::npos) date.erase(html, 5);
  return date;
}

std::string getlongdate(const std::string& date) {
  static const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};
  const auto p = parts(date);
  // Only the month is checked; day and year go into the result as they stand. "3-7-2024" becomes
  // "March 7, 2024", and "13-7-2024" comes back unchanged.
  if (p.size() < 3 || p[0].empty() || p[0].find_first_not_of("0123456789") != std::string::npos) return date;
  const int64_t m = partValue(p[0]);
  if (m < 1 || m > 12) return date;
  return std::string(kMonths[m - 1]) + " " + p[1] + ", " + p[2];
}

int64_t SortKey(const std::string& date) {
  const auto p = parts(date);
  if (p.size() < 3) return 0;
  // For "3-7-2024" this gives 2024 * 10000 + 3 * 100 + 7 = 20240307.
  return partValue(p[2]) * 10000 + partValue(p[0]) * 100 + partValue(p[1]);
}

int64_t CompareDates(const std::string& first, const std::string& second) {
  auto day = [](const std::string& date) {
    const auto p = parts(date);
    auto at = [&](size_t i) { return i < p.size() ? partValue(p[i]) : 0; };
    return std::tuple(at(2), at(0), at(1));
  };
  return day(first) > day(second) ? -1 : 1;
}

std::vector<ServerFiles> Scan(const fw::FolderItem& folder) {
  std::vector<ServerFiles> servers;
  if (!folder || !folder.Exists()) return servers;
  std::map<std::string, size_t> index;  // folded server name -> position
  for (const auto& entry : folder.Children()) {
    const std::string name = entry.Name();
    // The length test comes first, since size() - 5 would wrap round for a shorter name.
    if (name.size() < 5 || fw::String::Lowercase(name.substr(name.size() - 5)) != ".html") continue;
    const std::string server = getservername(name), date = getdate(name);
    const std::string key = fw::String::CaseFold(server);
    auto it = index.find(key);
    if (it == index.end()) {
      it = index.emplace(key, servers.size()).first;
      servers.push_back({server, {}, {}, {}});
    }
    auto& set = servers[it->second];
    set.files.push_back(entry);
    set.tags.push_back(date);
    set.longs.push_back(getlongdate(date));
  }
  return servers;
}

std::vector<DateRow> DateRows(const std::vector<ServerFiles>& servers, int64_t row) {
  std::vector<std::pair<int64_t, DateRow>> keyed;
  for (size_t s = 0; s < servers.size(); ++s) {
    if (row != 0 && int64_t(s) + 1 != row) continue;
    const auto& set = servers[s];
    for (size_t i = 0; i < set.files.size(); ++i) {
      const int64_t key = SortKey(set.tags[i]);
      // Walks past keys equal to or above this one, so the list stays descending and a later equal
      // date lands after the earlier one.
      auto at = keyed.begin();
      while (at != keyed.end() && at->first >= key) ++at;
      keyed.insert(at, {key, DateRow{set.name, set.files[i], set.tags[i], set.longs[i]}});
    }
  }
  std::vector<DateRow> rows;
  for (auto& [key, r] : keyed) rows.push_back(std::move(r));
  return rows;
}

int64_t Export(const fw::FolderItem& source, const fw::FolderItem& target) {
  fw::FolderItem log = source;
  fw::FolderItem temp = target.Parent().Child(target.Name() + ".tmp");
  if (!log.CopyTo(temp)) {
    // A failed copy must not return 0, which means success, so 106 is used when the item reports
    // no error code.
    const int64_t code = log.LastErrorCode() ? log.LastErrorCode() : 106;
    temp.Delete();
    return code;
  }
  // One rename over the old file: it stays whole until the copy is complete.
  if (!temp.MoveTo(target)) {
    const int64_t code = temp.LastErrorCode() ? temp.LastErrorCode() : 106;
    temp.Delete();
    return code;
  }
  return 0;
}

}  // namespace LogArchive
