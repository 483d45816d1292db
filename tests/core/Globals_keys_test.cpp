/*
 * Checks the key codes looked up from the keyboard's names and the questions asked about keys
 * being held down. LoadKeyboardMap fills the code arrays, and the same call also prepares the
 * block list and the string tables. The second test then replaces the key-state function with a
 * set of codes, so that no real keyboard is needed.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/Globals.h"
#include "core/StringUtils.h"
#include "platform/gui/Keyboard.h"

namespace {

// The key map is module state: each test loads its own and leaves none behind.
class GlobalsKeys : public ::testing::Test {
protected:
  void TearDown() override {
    Globals::blockList.reset();
    Globals::Keys = {};
    Globals::FunctionKeys = {};
    Globals::NumberKeys = {};
    Globals::NumberPadKeys = {};
  }
};

}  // namespace

TEST_F(GlobalsKeys, MapFromTheKeyboardsNames) {
  Globals::LoadKeyboardMap();
  // The order is that of the slots in Globals::Keys, so a change there has to be made here too.
  const char* names[13] = {"Left", "Right", "Down", "Up", "Return", "Enter", "Delete", "Backspace", "Esc", "KP-",
                           "KP+",  "Space", "Tab"};
  for (size_t i = 0; i < 13; ++i) {
    EXPECT_NE(Globals::Keys[i], 0) << names[i];
    EXPECT_EQ(fw::Keyboard::KeyName(Globals::Keys[i]), names[i]);
  }
  for (size_t i = 0; i < 12; ++i) EXPECT_EQ(fw::Keyboard::KeyName(Globals::FunctionKeys[i]), "F" + std::to_string(i + 1));
  for (size_t d = 0; d < 10; ++d) EXPECT_EQ(fw::Keyboard::KeyName(Globals::NumberKeys[d]), std::to_string(d));
  const char* pad[13] = {"KP0", "KP1", "KP2", "KP3", "KP4", "KP5", "KP6", "KP7", "KP8", "KP9", "KP.", "KP/", "KP*"};
  for (size_t i = 0; i < 13; ++i) EXPECT_EQ(fw::Keyboard::KeyName(Globals::NumberPadKeys[i]), pad[i]);

  ASSERT_TRUE(Globals::blockList);
  EXPECT_EQ(Globals::blockList->count("127.0.0.1"), 1u);
  EXPECT_EQ(Globals::blockList->count("LocalHost"), 1u);
  // Takes the first address that is not empty; the machine's own address must be on the block list
  // beside the loopback names.
  std::string own;
  for (const std::string& a : Globals::NetworkInterfaceAddresses())
    if (own.empty()) own = a;
  EXPECT_EQ(Globals::blockList->count(own), 1u);
  for (auto& [key, value] : *Globals::blockList) EXPECT_EQ(value, "") << key;
  EXPECT_EQ(StringUtils::AccentFilters.size(), 76u);
  EXPECT_EQ(StringUtils::AsciiConverter.Size(), 4);
}

TEST_F(GlobalsKeys, HeldKeyQuestions) {
  Globals::LoadKeyboardMap();
  std::set<int64_t> down;
  auto saved = Globals::AsyncKeyDown;
  Globals::AsyncKeyDown = [&](int64_t code) { return down.count(code) > 0; };
  auto pad = [](int i) { return Globals::NumberPadKeys[i]; };
  // When several keys are down the higher pad index wins, so 3 and 7 give 7, and minus wins over
  // plus. Function keys are judged apart from the pad: F1 with pad 0 gives face 0 and true.
  struct Case {
    std::vector<int64_t> keys;
    int64_t face, colour;
    bool function;
  } cases[] = {
      {{}, -1, 0, false},
      {{pad(3), pad(7)}, 7, 0, false},
      {{pad(12)}, 12, 0, false},
      {{Globals::Keys[Globals::kPadMinus], Globals::Keys[Globals::kPadPlus]}, -1, -1, false},
      {{Globals::Keys[Globals::kPadPlus]}, -1, 1, false},
      {{Globals::FunctionKeys[11]}, -1, 0, true},
      {{Globals::FunctionKeys[0], pad(0)}, 0, 0, true},
      {{0}, -1, 0, false},  // code 0 is a letter key, never an unmapped entry
  };
  for (const Case& c : cases) {
    // The hook reads this set by reference, so a new value changes which keys appear held.
    down = std::set<int64_t>(c.keys.begin(), c.keys.end());
    EXPECT_EQ(Globals::KeyDownFaceChange(), c.face);
    EXPECT_EQ(Globals::KeyDownFaceColorChange(), c.colour);
    EXPECT_EQ(Globals::FunctionKeyHeld(), c.function);
  }
  // The hook refers to the local set, so the saved function must be back before the test ends.
  Globals::AsyncKeyDown = saved;
}
