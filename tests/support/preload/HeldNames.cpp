// Preloaded into a program under test: name look-ups the test answers when it chooses, as a
// slow resolver would. With KC_HELD_NAMES="<folder>", a look-up of a name for which the file
// <folder>/<name> exists adds a line to <folder>/<name>.asked, waits until the test removes
// the file, and then finds nothing. Every other name is looked up as it would be.
#include <dlfcn.h>
#include <fcntl.h>
#include <netdb.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

using LookUp = int (*)(const char*, const char*, const addrinfo*, addrinfo**);

std::string gateOf(const char* node) {
  const char* folder = std::getenv("KC_HELD_NAMES");
  if (!folder || !node || !*node || std::strchr(node, '/')) return {};
  std::string gate = std::string(folder) + "/" + node;
  return ::access(gate.c_str(), F_OK) == 0 ? gate : std::string();
}

void markAsked(const std::string& gate) {
  const int fd = ::open((gate + ".asked").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  if (fd < 0) return;
  const ssize_t written = ::write(fd, "asked\n", 6);
  (void)written;
  ::close(fd);
}

}  // namespace

extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints, addrinfo** res) {
  const std::string gate = gateOf(node);
  if (gate.empty()) {
    static const auto next = reinterpret_cast<LookUp>(::dlsym(RTLD_NEXT, "getaddrinfo"));
    return next ? next(node, service, hints, res) : EAI_FAIL;
  }
  markAsked(gate);
  const timespec step {0, 5'000'000};
  while (::access(gate.c_str(), F_OK) == 0) ::nanosleep(&step, nullptr);
  return EAI_NONAME;
}
