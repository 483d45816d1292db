// The key maps, built once from the keyboard's key names, and the held-key questions.
#include "core/Globals.h"
#include "core/StringUtils.h"
#include "platform/gui/Keyboard.h"

namespace Globals {

// Held in variables so that another source of key states can be put in. The held() function treats
// an empty AsyncKeyDown as no key down.
std::function<bool(int64_t)> AsyncKeyDown = [](int64_t code) { return fw::Keyboard::AsyncKeyDown(code); };
std::function<bool()> AsyncControlKey = [] { return fw::Keyboard::AsyncControlKey(); };
std::function<bool()> AsyncCommandKey = [] { return fw::Keyboard::AsyncCommandKey(); };
std::function<bool()> ShownRoomWebFocusHeld;

namespace {

// The order is fixed: mapKey stores the code of name i in Keys[i], so the indexes used elsewhere,
// such as kEsc and kPadMinus, must match these positions.
constexpr const char* kKeyNames[13] = {"Left",      "Right", "Down", "Up",  "Return", "Enter", "Delete",
                                       "Backspace", "Esc",   "KP-",  "KP+", "Space",  "Tab"};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// An entry no key name filled stays 0, which is a real key ("A") in the keyboard's code
// space: it is never asked for, so that key cannot pass for an unmapped one.
bool held(uint8_t code) { return code != 0 && AsyncKeyDown && AsyncKeyDown(code); }

// When two codes carry the same name, the later call wins, which is the higher code as
// LoadKeyboardMap counts upward.
void mapKey(uint8_t code, const std::string& name) {
  for (size_t i = 0; i < Keys.size(); ++i) {
    if (name == kKeyNames[i]) {
      Keys[i] = code;
      return;
    }
  }
  if (name.size() == 1 && isDigit(name[0])) {
    NumberKeys[name[0] - '0'] = code;
  } else if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F' && isDigit(name[1]) &&
             (name.size() == 2 ? name[1] != '0' : name[1] == '1' && name[2] >= '0' && name[2] <= '2')) {
    // Only F1 to F12 get here, so stoi cannot fail and the index stays within 0 to 11.
    FunctionKeys[std::stoi(name.substr(1)) - 1] = code;
  } else if (name.size() == 3 && name.compare(0, 2, "KP") == 0) {
    // "KP-" and "KP+" were already taken by the name table above.
    char c = name[2];
    if (isDigit(c)) NumberPadKeys[c - '0'] = code;
    else if (c == '.') NumberPadKeys[10] = code;
    else if (c == '/') NumberPadKeys[11] = code;
    else if (c == '*') NumberPadKeys[12] = code;
  }
}

}  // namespace

void LoadKeyboardMap() {
  std::string own;
  std::vector<std::string> interfaces = NetworkInterfaceAddresses();
  // Runs backward and overwrites, so the first address that is not empty remains.
  for (size_t i = interfaces.size(); i-- > 0;)
    if (!interfaces[i].empty()) own = interfaces[i];
  blockList = std::make_shared<TextMap>();
  for (const std::string& local : {std::string("127.0.0.1"), std::string("localhost"), own}) (*blockList)[local] = "";

  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never end.
  for (int code = 0; code <= 255; ++code) {
    std::string name = fw::Keyboard::KeyName(code);
    if (!name.empty()) mapKey(static_cast<uint8_t>(code), name);
  }
  StringUtils::LoadAccentFilters();
  StringUtils::LoadAsciiConverter();
}

bool FunctionKeyHeld() {
  for (size_t i = FunctionKeys.size(); i-- > 0;)
    if (held(FunctionKeys[i])) return true;
  return false;
}

// Returns 0 to 9 for the digits and 10, 11 and 12 for the point, slash and star. With several keys
// held the highest index wins; -1 means none.
int64_t KeyDownFaceChange() {
  for (size_t i = NumberPadKeys.size(); i-- > 0;)
    if (held(NumberPadKeys[i])) return static_cast<int64_t>(i);
  return -1;
}

int64_t KeyDownFaceColorChange() {
  // Minus is asked first, so it wins when both keys are held.
  if (held(Keys[kPadMinus])) return -1;
  if (held(Keys[kPadPlus])) return 1;
  return 0;
}

bool EscapeHeld() { return held(Keys[kEsc]); }

bool WebFocusHeld() { return ShownRoomWebFocusHeld && ShownRoomWebFocusHeld(); }

}  // namespace Globals
