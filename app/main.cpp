// For now the program starts, logs its version and user agent, and exits: the windows
// that make it a chat client stand on the layers below and come later.
#include <cstdio>
#include <string>

#include "core/Globals.h"

int main(int, char**) {
  const auto& app = Globals::App;
  const std::string version = app.PackageName + " " + std::to_string(app.MajorVersion) + "." +
                              std::to_string(app.MinorVersion) + "." + std::to_string(app.BugVersion);
  std::printf("%s (%s)\n", version.c_str(), Globals::UserAgent().c_str());
  return 0;
}
