#pragma once
// Whole files read and written for the application's tests, and a wait on the wall clock.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace kc_app_test {

namespace fs = std::filesystem;

inline std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
inline void WriteText(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// The whole text of every file below the folder.
inline std::string AllFilesBelow(const fs::path& folder) {
  std::string out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::end(it); it.increment(ec))
    if (it->is_regular_file()) out += ReadText(it->path());
  return out;
}

// Whether any chat archive page (".html") under root holds the text.
inline bool ArchiveHolds(const fs::path& root, const std::string& text) {
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (ec) break;
    if (it->is_regular_file() && it->path().extension() == ".html" && ReadText(it->path()).find(text) != std::string::npos)
      return true;
  }
  return false;
}

// The desktop's handler for the given kinds (address schemes as "x-scheme-handler/https",
// "inode/directory" for folders) in a profile whose data and config folders are the program's
// XDG ones: it appends each address it is handed to `handed`, one a line.
inline void InstallDesktopHandler(const fs::path& profile, const fs::path& handed, const std::vector<std::string>& kinds) {
  const fs::path script = profile / "handler.sh";
  WriteText(script, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + handed.string() + "'\n");
  fs::permissions(script, fs::perms::owner_all);
  std::string types, defaults;
  for (const auto& k : kinds) {
    types += k + ";";
    defaults += k + "=kc-handed.desktop\n";
  }
  WriteText(profile / "data" / "applications" / "kc-handed.desktop",
            "[Desktop Entry]\nType=Application\nName=Handed\nExec=" + script.string() + " %u\nMimeType=" + types + "\n");
  WriteText(profile / "config" / "mimeapps.list", "[Default Applications]\n" + defaults);
}

// Polls pred until it holds or ms pass, without running any event loop.
template <class Pred>
bool WaitFor(Pred pred, int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return pred();
}

}  // namespace kc_app_test
