/*
 * Turns the bytes of the bookmarks file into typed lines and back. Parse cuts the bytes with
 * SplitLines and hands each piece to Classify; BookmarkLine builds text that Classify reads as a
 * bookmark again. Both directions find the address through findScheme, so reader and writer agree
 * on where it begins. Nothing is kept between calls.
 */
#include "services/bookmarks/BookmarksFile.h"

#include <algorithm>

#include "core/GlobalsHelpers.h"
#include "platform/base/String.h"

namespace BookmarksFile {

namespace {
constexpr std::string_view kScheme = "keldar://";

// Only the line's letters A to Z are folded, so kScheme itself must stay in lower case.
size_t findScheme(std::string_view line) {
  if (line.size() < kScheme.size()) return std::string_view::npos;
  for (size_t i = 0; i + kScheme.size() <= line.size(); ++i) {
    size_t k = 0;
    while (k < kScheme.size()) {
      char c = line[i + k];
      if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
      if (c != kScheme[k]) break;
      ++k;
    }
    if (k == kScheme.size()) return i;
  }
  return std::string_view::npos;
}
}  // namespace

Line Classify(std::string_view line) {
  Line out;
  out.text = std::string(line);
  const size_t scheme = findScheme(line);
  if (scheme != std::string_view::npos) {
    out.kind = Kind::Bookmark;
    out.name = std::string(line.substr(0, line.find('\t')));
    out.address = std::string(line.substr(scheme + kScheme.size()));
  } else if (line.empty()) {
    out.kind = Kind::Empty;
  } else if (line[0] == '-') {
    out.kind = Kind::Separator;
  } else {
    out.kind = Kind::Caption;
  }
  return out;
}

// The views point into bytes, which must outlive them.
std::vector<std::string_view> SplitLines(std::string_view bytes) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') continue;
    out.push_back(bytes.substr(start, i - start));
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < bytes.size()) out.push_back(bytes.substr(start));
  return out;
}

std::vector<Line> Parse(std::string_view bytes) {
  std::vector<Line> out;
  for (std::string_view l : SplitLines(bytes)) out.push_back(Classify(l));
  return out;
}

std::string LineSafe(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == '\r' || c == '\n') c = ' ';
  return out;
}

std::string BookmarkLine(std::string_view name, std::string_view address) {
  std::string n = LineSafe(name), a = LineSafe(address);
  for (char& c : n)
    if (c == '\t') c = ' ';
  // The address begins after the line's first scheme: one in the name would take it over.
  for (size_t at; (at = findScheme(n)) != std::string::npos;) n.erase(at, kScheme.size());
  return n + "\t" + std::string(kScheme) + a;
}

std::string RowName(const Line& line) {
  const size_t scheme = line.text.size() - line.address.size() - kScheme.size();
  return line.text.substr(0, std::min(line.text.find('\t'), scheme));
}

fw::FolderItem File() {
  const fw::FolderItem& data = Globals::App.UserSupport;
  return data ? data.Child("Keldar Bookmarks") : fw::FolderItem();
}

}  // namespace BookmarksFile
