// Preloaded into a program under test: one allocation that memory cannot hold, as on a
// machine that has run out. KC_FAILING_ALLOCATION="<bytes>:<kept>:<switch file>" makes the
// allocation by operator new of exactly <bytes> that follows the first <kept> of that size
// made while the switch file exists fail with std::bad_alloc, once; every other allocation
// goes to the operator new the program would have had (the sanitizers' under them).
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

namespace {

struct Rule {
  size_t bytes = 0;
  long long kept = 0;
  std::string switchFile;
};

const Rule& rule() {
  static const Rule r = [] {
    Rule out;
    const char* setting = std::getenv("KC_FAILING_ALLOCATION");
    if (!setting) return out;
    const std::string s = setting;
    const size_t a = s.find(':'), b = a == std::string::npos ? a : s.find(':', a + 1);
    if (b == std::string::npos) return out;
    out.kept = std::atoll(s.substr(a + 1, b - a - 1).c_str());
    out.switchFile = s.substr(b + 1);
    out.bytes = size_t(std::atoll(s.substr(0, a).c_str()));
    return out;
  }();
  return r;
}

std::atomic<long long> seen {0};

bool fails(size_t n) {
  // The size first: the rule's own set-up allocates, of other sizes.
  static thread_local bool inRule = false;
  if (inRule) return false;
  inRule = true;
  const Rule& r = rule();
  bool out = false;
  if (r.bytes && n == r.bytes && ::access(r.switchFile.c_str(), F_OK) == 0) out = seen.fetch_add(1) == r.kept;
  inRule = false;
  return out;
}

using New = void* (*)(size_t);
New next(const char* name) {
  void* p = ::dlsym(RTLD_NEXT, name);
  if (!p) std::abort();
  return reinterpret_cast<New>(p);
}

}  // namespace

void* operator new(size_t n) {
  static const New real = next("_Znwm");
  if (fails(n)) throw std::bad_alloc();
  return real(n);
}

void* operator new[](size_t n) {
  static const New real = next("_Znam");
  if (fails(n)) throw std::bad_alloc();
  return real(n);
}
