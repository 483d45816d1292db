#pragma once
// A shared library opened at run time, its functions looked up by name.
#include <memory>
#include <string>

namespace fw {

class SharedLibrary {
public:
  // Opens the library with every symbol bound now and visible to libraries opened later.
  // Nil when it cannot be opened; ErrorText() then tells why.
  static std::shared_ptr<SharedLibrary> Open(const std::string& path);
  ~SharedLibrary();
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // The function's address, looked up in the library and what it links; a missing one
  // raises FunctionNotFoundException naming it.
  void* Symbol(const std::string& name) const;
  bool HasSymbol(const std::string& name) const;
  // The loader's text for the last failed Open or lookup on this thread.
  static std::string ErrorText();
  // The folder of the running program, where the libraries it ships beside itself lie;
  // empty when it cannot be read.
  static std::string ProgramFolder();

private:
  explicit SharedLibrary(void* handle) : handle_(handle) {}
  void* handle_;
};

}  // namespace fw
