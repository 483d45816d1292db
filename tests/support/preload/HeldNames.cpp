// Preloaded into a program under test: name look-ups the test answers when it chooses, as a
// slow resolver would. With KC_HELD_NAMES="<folder>", a look-up of a name for which the file
// <folder>/<name> exists adds a line to <folder>/<name>.asked, waits until the test removes
// the file, and then finds nothing. A file that lists IPv4 addresses instead answers at once:
// the first look-up the first address, the next the next, the last one every look-up after
// (a name that answers a public address, then this machine's); IPv6-only look-ups of it find
// nothing and count for none. Every other name is looked up as it would be.
#include <dlfcn.h>
#include <fcntl.h>
#include <netdb.h>
#include <unistd.h>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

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

std::vector<std::string> wordsOf(const std::string& path) {
  std::ifstream in(path);
  std::istringstream text(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  std::vector<std::string> out;
  for (std::string w; text >> w;) out.push_back(w);
  return out;
}

// The answer of the listed addresses for this look-up, in one block as the C library frees it.
int answer(const std::string& gate, const std::vector<std::string>& listed, const char* service, const addrinfo* hints,
           addrinfo** res) {
  if (hints && hints->ai_family == AF_INET6) return EAI_NONAME;
  const size_t asked = wordsOf(gate + ".asked").size();
  markAsked(gate);
  const std::string& address = listed[asked < listed.size() ? asked : listed.size() - 1];
  auto* block = static_cast<char*>(std::calloc(1, sizeof(addrinfo) + sizeof(sockaddr_in)));
  if (!block) return EAI_MEMORY;
  auto* ai = reinterpret_cast<addrinfo*>(block);
  auto* in = reinterpret_cast<sockaddr_in*>(block + sizeof(addrinfo));
  in->sin_family = AF_INET;
  in->sin_port = htons(uint16_t(service ? std::atoi(service) : 0));
  if (inet_pton(AF_INET, address.c_str(), &in->sin_addr) != 1) {
    std::free(block);
    return EAI_FAIL;
  }
  ai->ai_family = AF_INET;
  ai->ai_socktype = hints && hints->ai_socktype ? hints->ai_socktype : SOCK_STREAM;
  ai->ai_protocol = hints ? hints->ai_protocol : 0;
  ai->ai_addrlen = sizeof(sockaddr_in);
  ai->ai_addr = reinterpret_cast<sockaddr*>(in);
  *res = ai;
  return 0;
}

}  // namespace

extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints, addrinfo** res) {
  const std::string gate = gateOf(node);
  if (gate.empty()) {
    static const auto next = reinterpret_cast<LookUp>(::dlsym(RTLD_NEXT, "getaddrinfo"));
    return next ? next(node, service, hints, res) : EAI_FAIL;
  }
  if (const auto listed = wordsOf(gate); !listed.empty()) return answer(gate, listed, service, hints, res);
  markAsked(gate);
  const timespec step {0, 5'000'000};
  while (::access(gate.c_str(), F_OK) == 0) ::nanosleep(&step, nullptr);
  return EAI_NONAME;
}
