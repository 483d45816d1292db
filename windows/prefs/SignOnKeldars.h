#pragma once
// The servers the sign-on sound is played on: the stored form of Pref.signOnSoundKeldars
// (one line per chosen server: key, a tab, its name; lines joined by line feeds) and the
// list the operator pane shows from it and from the servers the user is a wizard on.
#include <string>
#include <utility>
#include <vector>

namespace SignOnKeldars {

struct Entry {
  std::string key;    // host as given, ":", port, lower-cased
  std::string name;   // the server's name; may be empty
  bool chosen = false;
  std::string Label() const { return name.empty() ? key : name; }
};

// The stored entries, key to name, in first-seen order: keys trimmed and lower-cased, lines
// with an empty key skipped, the name of a key's last line kept.
std::vector<std::pair<std::string, std::string>> Read(const std::string& stored);
// The rows: the offered servers (key, server name) once per key, named by the server or by
// the stored name; then every stored entry not offered. Stored keys are chosen. Sorted by
// lower-cased label, then key.
std::vector<Entry> Rows(const std::string& stored, const std::vector<std::pair<std::string, std::string>>& offered);
// The stored form of the chosen rows, in their order; tabs and line ends in names become spaces.
std::string Write(const std::vector<Entry>& rows);

}  // namespace SignOnKeldars
