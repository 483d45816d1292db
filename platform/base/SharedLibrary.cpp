/*
 * Wraps the dynamic loader: Open hands out a shared object that closes its handle when the last
 * owner goes, so addresses from Symbol may be used only while an owner remains. Failures store the
 * loader's text per thread for ErrorText, and a later success does not clear it.
 */
#include "platform/base/SharedLibrary.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

#include "platform/base/Exceptions.h"

namespace fw {

namespace {
thread_local std::string lastError;
void noteError() {
  const char* e = dlerror();
  lastError = e ? e : "";
}
}  // namespace

std::shared_ptr<SharedLibrary> SharedLibrary::Open(const std::string& path) {
  // Discards any older loader error, so that noteError reports this call's own.
  dlerror();
  void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (!h) {
    noteError();
    return nullptr;
  }
  return std::shared_ptr<SharedLibrary>(new SharedLibrary(h));
}

SharedLibrary::~SharedLibrary() {
  if (handle_) dlclose(handle_);
}

void* SharedLibrary::Symbol(const std::string& name) const {
  dlerror();
  void* p = dlsym(handle_, name.c_str());
  if (!p) {
    noteError();
    throw FunctionNotFoundException("Function not found: " + name);
  }
  return p;
}

bool SharedLibrary::HasSymbol(const std::string& name) const {
  dlerror();
  bool found = dlsym(handle_, name.c_str()) != nullptr;
  if (!found) noteError();
  return found;
}

std::string SharedLibrary::ErrorText() { return lastError; }

std::string SharedLibrary::ProgramFolder() {
  char buf[PATH_MAX];
  // readlink adds no terminator, so the path is built from the returned length.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  std::string path(buf, size_t(n));
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace fw
