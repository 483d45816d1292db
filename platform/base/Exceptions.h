#pragma once
// The framework's exception family. Every failure the program raises is one of these
// (or ZirnError); an uncaught one reaches the application's handler.
#include <cstdint>
#include <exception>
#include <string>

namespace fw {

class RuntimeException : public std::exception {
public:
  explicit RuntimeException(std::string message = {}, int64_t errorNumber = 0)
      : message_(std::move(message)), errorNumber_(errorNumber) {}

  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& Message() const { return message_; }
  int64_t ErrorNumber() const { return errorNumber_; }
  virtual const char* TypeName() const { return "RuntimeException"; }

private:
  std::string message_;
  int64_t errorNumber_;
};

#define FW_DECLARE_EXCEPTION(Name)                                         \
  class Name : public RuntimeException {                                   \
  public:                                                                  \
    using RuntimeException::RuntimeException;                              \
    const char* TypeName() const override { return #Name; }                \
  };

FW_DECLARE_EXCEPTION(NilObjectException)
FW_DECLARE_EXCEPTION(OutOfBoundsException)
FW_DECLARE_EXCEPTION(IOException)
FW_DECLARE_EXCEPTION(UnsupportedFormatException)
FW_DECLARE_EXCEPTION(UnsupportedOperationException)
FW_DECLARE_EXCEPTION(FunctionNotFoundException)
FW_DECLARE_EXCEPTION(InvalidArgumentException)
FW_DECLARE_EXCEPTION(KeyNotFoundException)
FW_DECLARE_EXCEPTION(TypeMismatchException)

#undef FW_DECLARE_EXCEPTION

}  // namespace fw
