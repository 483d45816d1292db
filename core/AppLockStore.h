#pragma once
// The start-up lock's store: password and recovery code are kept only as a random salt and
// a PBKDF2-HMAC-SHA-256 hash (10000 rounds, 32 bytes, lowercase hex) in the preferences.
// These change the preferences in memory only; saving is the caller's job.
#include <string>

namespace Pref {

inline constexpr int64_t kAppLockIterations = 10000;
inline constexpr const char* kAppLockAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";

// The salted hash of the text (UTF-8 as given); empty when the text or the salt is empty.
std::string AppLockHashOf(const std::string& text, const std::string& saltHex);
// New salt and hash; lock on; a pending removal dropped.
void AppLockSetPassword(const std::string& password);
// A new recovery code (stored as salt and hash only), in its grouped form ABCD-EFGH-....
std::string AppLockNewCode();
// Upper case, "-" and blanks dropped; empty when any other character is not of the alphabet.
std::string AppLockNormalizeCode(const std::string& typed);
bool AppLockCheck(const std::string& password);
bool AppLockCheckCode(const std::string& typed);
// Lock off, password and code forgotten, no removal pending; the waiting period stays.
void AppLockOff();

}  // namespace Pref
