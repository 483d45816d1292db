#pragma once
// The chat log archive's folder scan and date order, apart from the window: the archive
// files are named "<server>[ <n>tab] - <month>-<day>-<year>.html" by the rooms' writer.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files/FolderItem.h"

namespace LogArchive {

// One server's files in listing order, with each file's short and long date.
struct ServerFiles {
  std::string name;
  std::vector<fw::FolderItem> files;
  std::vector<std::string> tags, longs;
};

// One row of the date list.
struct DateRow {
  std::string server;
  fw::FolderItem file;
  std::string tag, longDate;
};

std::string getservername(const std::string& name);
std::string getdate(const std::string& name);
std::string getlongdate(const std::string& date);
// Year, month and day packed so that numeric order is calendar order; 0 for fewer than
// three parts. Each part is read as a bounded number, so no text overflows it.
int64_t SortKey(const std::string& date);
// The date list's order of two short dates (month-day-year): -1 when the first is the later
// day, else 1, equal days included. Missing parts count as 0.
int64_t CompareDates(const std::string& first, const std::string& second);

// The ".html" files of the folder grouped by server (case-insensitive names, the first
// listed spelling wins), in the order the listing first yields each server.
std::vector<ServerFiles> Scan(const fw::FolderItem& folder);
// The rows for server row `row` (0: every server), newest first; equal dates keep the
// order they were met in.
std::vector<DateRow> DateRows(const std::vector<ServerFiles>& servers, int64_t row);

// Copies the log to target through target + ".tmp", then renames it over the target, so a
// failed copy leaves an existing target as it was. 0 on success, else the error code.
int64_t Export(const fw::FolderItem& log, const fw::FolderItem& target);

}  // namespace LogArchive
