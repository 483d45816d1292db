#pragma once
// The framework's exception family. Every failure the program raises is one of these
// (or ZirnError); an uncaught one reaches the application's handler.
#include <array>
#include <cstdint>
#include <exception>
#include <string>

namespace fw {

class RuntimeException : public std::exception {
public:
  // Notes the call stack where it is made, for a crash report of a failure nothing caught.
  explicit RuntimeException(std::string message = {}, int64_t errorNumber = 0)
      : message_(std::move(message)), errorNumber_(errorNumber) {
    captureStack();
  }

  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& Message() const { return message_; }
  int64_t ErrorNumber() const { return errorNumber_; }
  virtual const char* TypeName() const { return "RuntimeException"; }
  // The frames where it was made, innermost first, one a line ("" when none were noted).
  std::string Stack() const;

protected:
  // For failures raised often and always caught (a script's errors): no stack is noted.
  struct NoStack {};
  RuntimeException(NoStack, std::string message, int64_t errorNumber)
      : message_(std::move(message)), errorNumber_(errorNumber) {}

private:
  void captureStack();
  std::string message_;
  int64_t errorNumber_;
  std::array<void*, 32> frames_ {};
  int frameCount_ { 0 };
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

// The frames where the failure was made, joined with " < " and cut to their first maxChars
// characters, as a failure line writes them; "" for a failure that noted none.
std::string StackText(const std::exception& error, int64_t maxChars);

}  // namespace fw
