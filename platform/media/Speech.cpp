#include "platform/media/Speech.h"

#include <glib.h>

#include <vector>

namespace fw::Speech {

std::string Command = "/usr/bin/spd-say";

namespace {
bool run(std::vector<std::string> args, bool wait) {
  std::vector<char*> argv;
  argv.push_back(Command.data());
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const auto flags = GSpawnFlags(G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL);
  GError* err = nullptr;
  bool ok = wait ? g_spawn_sync(nullptr, argv.data(), nullptr, flags, nullptr, nullptr, nullptr, nullptr, nullptr, &err)
                 : g_spawn_async(nullptr, argv.data(), nullptr, flags, nullptr, nullptr, nullptr, &err);
  if (err) g_error_free(err);
  return ok;
}
}  // namespace

bool Speak(const std::string& text, bool interrupt) {
  // The cancel finishes before the new text goes out, so it cannot cut the new one off.
  if (interrupt) run({"-C"}, true);
  return run({"--", text}, false);
}

}  // namespace fw::Speech
