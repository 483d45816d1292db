#pragma once
// The script error: a message and the byte offset in the script where the fault lies
// (-1 when the raiser does not know it). Its error number is always -1.
#include <cstdint>
#include <string>

#include "platform/base/Exceptions.h"

class ZirnError : public fw::RuntimeException {
public:
  ZirnError(std::string message, int64_t offset)
      : fw::RuntimeException(NoStack {}, std::move(message), -1), characterOffset(offset) {}
  const char* TypeName() const override { return "ZirnError"; }

  int64_t characterOffset;
};
