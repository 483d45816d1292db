/*
 * Pins the ten built-in palettes colour by colour, along with the rules for looking up a slot,
 * choosing a contrasting text colour, reading and writing hex colours and listing theme names. The
 * tests work on Theme's static members, which the fixture resets around each test, so they may set
 * mCurrent or change mPalettes directly. The store is built by the first request that needs it; a
 * test that goes through mPalettes must have made such a request or called EnsurePalettesLoaded
 * before.
 */
#include <vector>

#include "tests/ui/ThemeTestSupport.h"

namespace {
using kc_test::ThemeTest;

// Text that does not parse is reported as a failure, but the test goes on with a default colour.
fw::Color Hex(const char* text) {
  fw::Color c;
  EXPECT_TRUE(Theme::TryParseHexColor(text, c)) << text;
  return c;
}

// The built-in table as the palette design gives it, one row per theme, slots in order.
struct Row {
  const char* name;
  bool dark;
  // The colour at index i belongs to the slot at index i of Theme::GetSlotNames, so adding or
  // moving a slot means changing every row, and the counts of 14 in the tests too.
  const char* colours[14];
};
const Row kTable[] = {
    {"classic", false, {"#d4d4d4", "#dcdcdc", "#ffffff", "#000000", "#505050", "#0066cc", "#1a7fdf", "#0052a3",
                        "#909090", "#000000", "#cc0000", "#006633", "#e8e8e8", "#c8c8c8"}},
    {"dark", true, {"#1e1e1e", "#252526", "#3c3c3c", "#cccccc", "#888888", "#0e639c", "#1177bb", "#0a4f7f",
                    "#3e3e42", "#000000", "#f44336", "#4caf50", "#2d2d30", "#252526"}},
    {"light", false, {"#f3f3f3", "#ffffff", "#ffffff", "#202020", "#666666", "#0066cc", "#1a7fdf", "#0052a3",
                      "#d4d4d4", "#000000", "#d32f2f", "#388e3c", "#ffffff", "#e6e6e6"}},
    {"Ocean", true, {"#0e1a2d", "#142640", "#1f3554", "#dce7f2", "#7a94b0", "#5ab0f0", "#7ec2f5", "#3d95d5",
                     "#2d466a", "#000000", "#ff6b6b", "#51c97d", "#1a2e47", "#0c1726"}},
    {"Dracula", true, {"#282a36", "#343746", "#44475a", "#f8f8f2", "#b4b8c6", "#bd93f9", "#d0aefc", "#9d77d3",
                       "#44475a", "#000000", "#ff5555", "#50fa7b", "#21222c", "#1e1f29"}},
    {"Solarized Dark", true, {"#002b36", "#073642", "#05303c", "#93a1a1", "#839496", "#268bd2", "#4aa9e8",
                              "#1a6fb0", "#586e75", "#000000", "#dc322f", "#859900", "#053744", "#002028"}},
    {"Solarized Light", false, {"#fdf6e3", "#eee8d5", "#ffffff", "#586e75", "#657b83", "#268bd2", "#4aa9e8",
                                "#1a6fb0", "#d6d0bc", "#786e2d", "#dc322f", "#859900", "#fbf1d5", "#e8e0c5"}},
    {"Monokai", true, {"#272822", "#34352f", "#3e3d32", "#f8f8f2", "#908f89", "#66d9ef", "#92e3f5", "#4fb5cc",
                       "#49483e", "#000000", "#f92672", "#a6e22e", "#21221d", "#1d1e19"}},
    {"Nord", true, {"#2e3440", "#3b4252", "#434c5e", "#eceff4", "#8fbcbb", "#88c0d0", "#acd3dc", "#6a9eae",
                    "#4c566a", "#000000", "#bf616a", "#a3be8c", "#353c4a", "#252a35"}},
    {"Sunset", false, {"#fff6ee", "#ffeedf", "#ffffff", "#6b2c24", "#a45a47", "#f26b3f", "#fb8460", "#c04f2a",
                       "#ebc5ab", "#7a4b2a", "#d32f2f", "#5a8f3f", "#fff1e4", "#fce5d2"}},
};

TEST_F(ThemeTest, EveryBuiltinSlotHoldsTheTablesColourAndDarkFlag) {
  const std::vector<std::string> slots = Theme::GetSlotNames();
  // Has to stop the test on a mismatch, because the loop below indexes slots up to 13 and would
  // run past the end of a shorter list.
  ASSERT_EQ(slots, (std::vector<std::string>{"bg_window", "bg_panel", "bg_input", "text_primary", "text_secondary",
                                             "accent", "accent_hover", "accent_pressed", "border", "shadow", "error",
                                             "success", "bg_toolbar", "bg_chrome"}));
  Theme::EnsurePalettesLoaded();
  EXPECT_EQ(Theme::mPalettes->size(), 10u);
  for (const Row& row : kTable) {
    // GetColor reads from the current theme. The member is set directly because SetTheme would
    // change Pref::themeName as well.
    Theme::mCurrent = row.name;
    EXPECT_TRUE(Theme::IsBuiltinTheme(row.name));
    EXPECT_EQ(Theme::mPaletteIsDark->at(row.name), row.dark) << row.name;
    EXPECT_EQ(Theme::mPalettes->at(row.name).size(), 14u) << row.name;
    for (size_t i = 0; i < 14; ++i)
      EXPECT_EQ(Theme::HexFromColor(Theme::GetColor(slots[i])), row.colours[i]) << row.name << " " << slots[i];
  }
}

TEST_F(ThemeTest, LookupFallsBackToBlackAndAnEmptyNameReadsAsClassic) {
  EXPECT_EQ(Theme::GetColor("bg_window"), Hex("#d4d4d4"));  // the first request builds the store
  ASSERT_TRUE(Theme::mPalettes.has_value());
  // An unknown slot and an unknown theme both give black, with no fallback to classic's #d4d4d4;
  // only the empty name is read as classic. Slot names compare with letter case too, as BG_WINDOW
  // shows.
  const struct {
    const char* current;
    const char* slot;
    const char* expected;
  } cases[] = {
      {"classic", "no_such_slot", "#000000"}, {"Nord", "BG_WINDOW", "#000000"}, {"unregistered", "bg_window", "#000000"},
      {"unregistered", "accent", "#000000"},  {"", "bg_window", "#d4d4d4"},     {"dark", "bg_toolbar", "#2d2d30"},
      {"dark", "bg_chrome", "#252526"},       {"Classic", "bg_window", "#000000"},  // names compare with case
  };
  for (const auto& k : cases) {
    Theme::mCurrent = k.current;
    EXPECT_EQ(Theme::HexFromColor(Theme::GetColor(k.slot)), k.expected) << k.current << " " << k.slot;
  }
  Theme::mCurrent = "";
  // Current does more than answer: it writes "classic" back into mCurrent, which the next line
  // checks.
  EXPECT_EQ(Theme::Current(), "classic");
  EXPECT_EQ(Theme::mCurrent, "classic");
  Theme::mCurrent = "classic";
  EXPECT_EQ(Theme::StatusMsgColor(true), Hex("#0066cc"));
  EXPECT_EQ(Theme::StatusMsgColor(false), Hex("#000000"));
}

TEST_F(ThemeTest, ContrastTurnsAtALumaOf150AndIgnoresTheTopByte) {
  // Greys are used because a weighted mean of three equal channels is that channel, whatever the
  // weights: 150 still gets white text and 151 gets #1a1a1a. The last two rows repeat a colour
  // with an alpha, which must not change the answer.
  const struct {
    fw::Color background;
    const char* expected;
  } cases[] = {
      {fw::Color::RGB(150, 150, 150), "#ffffff"}, {fw::Color::RGB(151, 151, 151), "#1a1a1a"},
      {fw::Color::RGB(255, 255, 255), "#1a1a1a"}, {fw::Color::RGB(0, 0, 0), "#ffffff"},
      {fw::Color::RGB(151, 151, 151, 200), "#1a1a1a"}, {fw::Color::RGB(0, 0, 0, 255), "#ffffff"},
  };
  for (const auto& k : cases) EXPECT_EQ(Theme::HexFromColor(Theme::ContrastOn(k.background)), k.expected);
}

TEST_F(ThemeTest, HexColoursParseOnlyAsSixDigitsWithOneOptionalHash) {
  // Its alpha of 4 serves both outcomes: after a refusal the colour must still equal this one,
  // alpha included, and after a success the alpha must have been set to 0.
  const fw::Color untouched = fw::Color::RGB(1, 2, 3, 4);
  // "#-1-1-1" has six characters after the hash and would pass if each pair were read as a signed
  // number. "000066cc" shows that extra leading digits are not dropped.
  const struct {
    const char* text;
    bool ok;
    fw::Color expected;
  } cases[] = {
      {"  #0066CC \t", true, fw::Color::RGB(0, 0x66, 0xcc)}, {"0066cc", true, fw::Color::RGB(0, 0x66, 0xcc)},
      {"#ABCDEF", true, fw::Color::RGB(0xab, 0xcd, 0xef)},   {"#0066c", false, untouched},
      {"#0066ccd", false, untouched},                        {"##0066cc", false, untouched},
      {"&h0066cc", false, untouched},                        {"", false, untouched},
      {"000066cc", false, untouched},                        {"#00g6cc", false, untouched},
      {"#-1-1-1", false, untouched},
  };
  for (const auto& k : cases) {
    fw::Color c = untouched;
    EXPECT_EQ(Theme::TryParseHexColor(k.text, c), k.ok) << k.text;
    EXPECT_EQ(c, k.expected) << k.text;
    if (k.ok) {
      EXPECT_EQ(c.alpha, 0) << "colours read are opaque";
    }
  }
  // Each channel is padded to two digits, so 10, 11, 12 gives 0a0b0c, and an alpha such as 99 is
  // left out.
  const struct {
    fw::Color colour;
    const char* text;
  } written[] = {
      {fw::Color::RGB(10, 11, 12), "#0a0b0c"},
      {fw::Color::RGB(255, 171, 0, 99), "#ffab00"},
      {fw::Color::RGB(0, 0, 0), "#000000"},
  };
  for (const auto& k : written) EXPECT_EQ(Theme::HexFromColor(k.colour), k.text);
}

TEST_F(ThemeTest, NamesListsAndDisplayForms) {
  // This call also builds the store, which the lines adding themes to mPalettes depend on.
  EXPECT_EQ(Theme::AllThemeNames(), (std::vector<std::string>{"classic", "dark", "light", "Dracula", "Monokai", "Nord",
                                                             "Ocean", "Solarized Dark", "Solarized Light", "Sunset"}));
  (*Theme::mPalettes)["aurora"] = Theme::mPalettes->at("dark");
  (*Theme::mPalettes)["Beach"] = Theme::mPalettes->at("light");
  const auto names = Theme::AllThemeNames();
  ASSERT_EQ(names.size(), 12u);
  // The three reserved names keep their places at the front and the rest are sorted with capitals
  // before small letters. "Beach" therefore comes at index 3, ahead of "Dracula", and "aurora"
  // goes to the end.
  EXPECT_EQ(names[3], "Beach");
  EXPECT_EQ(names.back(), "aurora");
  EXPECT_FALSE(Theme::IsBuiltinTheme("aurora"));
  EXPECT_FALSE(Theme::IsBuiltinTheme("nord"));
  EXPECT_TRUE(Theme::IsBuiltinTheme("Solarized Light"));

  // Only the first character is raised, also when it is not ASCII, and an empty name stays empty.
  const struct {
    const char* in;
    const char* out;
  } shown[] = {{"classic", "Classic"}, {"Solarized Dark", "Solarized Dark"}, {"", ""}, {"été", "Été"}};
  for (const auto& k : shown) EXPECT_EQ(Theme::DisplayThemeName(k.in), k.out);

  auto slots = Theme::GetSlotNames();
  slots.clear();
  EXPECT_EQ(Theme::GetSlotNames().size(), 14u);
}

TEST_F(ThemeTest, RegisteringWithoutAStoreIsANilObjectAndTheLoadRunsOnce) {
  // The fixture has left mPalettes empty, and RegisterBuiltin throws in that state instead of
  // creating the store itself.
  EXPECT_THROW(Theme::RegisterBuiltin("x", false, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}), fw::NilObjectException);
  Theme::EnsurePalettesLoaded();
  // The missing theme serves as a marker: a second registration would bring it back.
  Theme::mPalettes->erase("Nord");
  Theme::EnsurePalettesLoaded();  // the store exists: nothing is registered again
  EXPECT_FALSE(Theme::mPalettes->count("Nord"));
}

}  // namespace
