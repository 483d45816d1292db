/*
 * Installs one GLib log writer for the process, which copies warnings and criticals into the
 * vector of the watch in force. gSeen points at that vector, and gSeenLock guards both the pointer
 * and the contents, since messages may be logged from other threads.
 */
#include "tests/support/ToolkitWarnings.h"

#include <glib.h>

#include <cstring>
#include <mutex>
#include <utility>

namespace kc_test {

namespace {
// The watch in force, if any; the toolkit's messages come through one writer for the process.
std::vector<std::string>* gSeen = nullptr;
std::mutex gSeenLock;

GLogWriterOutput write(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer) {
  if (level & (G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL)) {
    std::string domain, message;
    for (gsize i = 0; i < count; ++i) {
      const auto text = [&] {
        // A negative length marks a null-terminated string; otherwise the length counts the bytes.
        return fields[i].length < 0 ? std::string(static_cast<const char*>(fields[i].value))
                                    : std::string(static_cast<const char*>(fields[i].value), size_t(fields[i].length));
      };
      if (std::strcmp(fields[i].key, "GLIB_DOMAIN") == 0) domain = text();
      else if (std::strcmp(fields[i].key, "MESSAGE") == 0) message = text();
    }
    std::lock_guard<std::mutex> hold(gSeenLock);
    if (gSeen) gSeen->push_back(domain + ((level & G_LOG_LEVEL_CRITICAL) ? "-CRITICAL: " : "-WARNING: ") + message);
  }
  return g_log_writer_default(level, fields, count, nullptr);
}
}  // namespace

ToolkitWarnings::ToolkitWarnings() {
  static std::once_flag installed;
  // GLib allows the writer to be set only once per process, so it stays installed between watches
  // and then just passes messages on.
  std::call_once(installed, [] { g_log_set_writer_func(write, nullptr, nullptr); });
  std::lock_guard<std::mutex> hold(gSeenLock);
  gSeen = &seen_;
}

ToolkitWarnings::~ToolkitWarnings() {
  std::lock_guard<std::mutex> hold(gSeenLock);
  // A later watch may have taken over, and its pointer must stay.
  if (gSeen == &seen_) gSeen = nullptr;
}

std::vector<std::string> ToolkitWarnings::Take() {
  std::lock_guard<std::mutex> hold(gSeenLock);
  return std::exchange(seen_, {});
}

}  // namespace kc_test
