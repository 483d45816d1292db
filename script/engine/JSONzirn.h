#pragma once
// JSON text to script tokens and back. Objects become hash tokens, arrays array tokens;
// strings, numbers, true and false become string tokens, null an empty slot. The writer
// writes compact JSON.
//
// The reader keeps its state in module variables, so one text is read at a time. Reader
// and writer refuse nesting deeper than 256 (and so a hash or array that holds itself)
// with a script error instead of exhausting the native stack.
#include <cstdint>
#include <string>

#include "script/engine/ZirnHostTokens.h"

namespace JSONzirn {

constexpr int kMaxNesting = 256;

// The hash of the text's top object; nothing for an empty text or one whose first value is
// not an object. Faults raise ZirnError "Could not parse content as json..." (offset -1).
ZirnRef<HashToken> parseZirn(const std::string& text);
// The JSON text of a token; "" for nothing. Tokens other than integers, strings, hashes
// and arrays raise ZirnError "Cannot pa".
std::string serialise(const ZirnToken* token);

extern std::string mText;
extern int64_t pointer;
extern std::string resultString;

}  // namespace JSONzirn
