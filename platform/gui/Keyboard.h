#pragma once
// The keyboard's state at the moment of the call, by the framework's raw key codes
// (0 to 255). GTK has no global key query, so held keys are tracked from the event
// stream of our own windows.
#include <cstdint>
#include <string>

namespace fw::Keyboard {

bool AsyncKeyDown(int64_t code);
bool AsyncShiftKey();
bool AsyncControlKey();
bool AsyncAltKey();
bool AsyncOptionKey();   // the same key as Alt here
bool AsyncCommandKey();  // the Super key
// Forgets every key held, as when the focus leaves the program (a test starts afresh).
void ForgetHeldKeys();
// True while a press or release of a key that stands for no character is handled and key is
// the text it came with: F1 to F12 (the characters 200 to 211) and the keypad's 5 and 0
// without Num Lock (their digits, so that the face keys hear them). The key, not a typed
// character of that code: such a key is typed nowhere.
bool IsUntypedKey(const std::string& key);
// "A", "5", "Left", "Return", "Enter", "KP-", "F1", ...; empty for a code with no key.
std::string KeyName(int64_t code);

// Raw codes of the modifier keys, for callers that ask by code.
constexpr int64_t kCommand = 55, kShift = 56, kCapsLock = 57, kOption = 58, kControl = 59,
                  kRightShift = 60, kRightOption = 61, kRightControl = 62, kRightCommand = 54;

}  // namespace fw::Keyboard
