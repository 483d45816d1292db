#include "platform/media/Speech.h"

#include <glib.h>
#include <sys/wait.h>

#include <memory>

namespace fw::Speech {

std::string Command = "/usr/bin/spd-say";

namespace {
// The speech command hands its text to the desktop's speech service and ends at once; a room
// script speaking in a loop would else start a process for every pass.
constexpr int kMaxRunning = 16;
int running = 0;
}  // namespace

bool Run(const std::vector<std::string>& args, std::function<void(int64_t exitCode)> ended) {
  if (running >= kMaxRunning) return false;
  std::vector<std::string> all;
  all.push_back(Command);
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  // Reaped by GLib: no zombie is left however many lines are spoken.
  const auto flags = GSpawnFlags(G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL | G_SPAWN_DO_NOT_REAP_CHILD);
  GError* err = nullptr;
  GPid pid = 0;
  const bool ok = g_spawn_async(nullptr, argv.data(), nullptr, flags, nullptr, nullptr, &pid, &err);
  if (err) g_error_free(err);
  if (!ok) return false;
  ++running;
  using Ended = std::function<void(int64_t)>;
  g_child_watch_add(pid, [](GPid p, gint status, gpointer data) {
    g_spawn_close_pid(p);
    --running;
    std::unique_ptr<Ended> ended(static_cast<Ended*>(data));
    if (*ended) (*ended)(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  }, new Ended(std::move(ended)));
  return ok;
}

bool Speak(const std::string& text, bool interrupt) {
  // The cancel goes with the text in one command, so it cannot cut the new text off.
  if (interrupt) return Run({"-C", "--", text});
  return Run({"--", text});
}

}  // namespace fw::Speech
