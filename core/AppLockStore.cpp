/*
 * Derives and checks the hashes behind the app lock: one for a chosen password, one for a
 * generated code. Each has its own random salt, and only salts and hashes go into the shared
 * appLock settings. Setting and checking both pass through AppLockHashOf, so changing its
 * parameters invalidates stored hashes. Once AppLockOff has cleared the settings, both checks
 * fail, because an empty salt or hash matches nothing.
 */
#include "core/AppLockStore.h"

#include <cctype>
#include <cstring>

#include "core/Pref.h"
#include "platform/data/Codec.h"
#include "platform/data/Digest.h"

namespace Pref {
namespace {

std::string lowerHex(const std::string& bytes) { return fw::Codec::EncodeHex(bytes, true); }

std::string newSalt() { return lowerHex(fw::Digest::SecureRandomBytes(16)); }

bool matches(const std::string& text, const std::string& salt, const std::string& stored) {
  if (text.empty() || salt.empty() || stored.empty()) return false;
  return fw::Digest::ConstantTimeEqual(AppLockHashOf(text, salt), stored);
}

}  // namespace

std::string AppLockHashOf(const std::string& text, const std::string& saltHex) {
  if (text.empty() || saltHex.empty()) return {};
  return lowerHex(fw::Digest::PBKDF2_HMAC_SHA256(text, fw::Codec::DecodeHex(saltHex), kAppLockIterations, 32));
}

void AppLockSetPassword(const std::string& password) {
  appLockSalt = newSalt();
  appLockHash = AppLockHashOf(password, appLockSalt);
  appLockOn = true;
  appLockResetAt = 0;
}

std::string AppLockNewCode() {
  const std::string random = fw::Digest::SecureRandomBytes(16);
  std::string code;
  // 256 is a multiple of 32, so random bytes pick each index equally often; byte 200 gives 8.
  for (unsigned char b : random) code += kAppLockAlphabet[b % 32];
  appLockCodeSalt = newSalt();
  // The hash covers the 16 characters without dashes, which is the form AppLockNormalizeCode
  // restores.
  appLockCodeHash = AppLockHashOf(code, appLockCodeSalt);
  return code.substr(0, 4) + "-" + code.substr(4, 4) + "-" + code.substr(8, 4) + "-" + code.substr(12, 4);
}

std::string AppLockNormalizeCode(const std::string& typed) {
  std::string out;
  for (char c : typed) {
    if (c == '-' || c == ' ') continue;
    const char up = char(std::toupper(static_cast<unsigned char>(c)));
    // strchr also finds the terminating zero, so a zero character has to be refused separately.
    if (up == 0 || !std::strchr(kAppLockAlphabet, up)) return {};
    out += up;
  }
  return out;
}

bool AppLockCheck(const std::string& password) { return matches(password, appLockSalt, appLockHash); }

bool AppLockCheckCode(const std::string& typed) {
  const std::string code = AppLockNormalizeCode(typed);
  if (code.size() != 16) return false;
  return matches(code, appLockCodeSalt, appLockCodeHash);
}

void AppLockOff() {
  appLockOn = false;
  appLockSalt.clear();
  appLockHash.clear();
  appLockCodeSalt.clear();
  appLockCodeHash.clear();
  appLockResetAt = 0;
}

}  // namespace Pref
