// The theme store: the ten built-in palettes, lookup by slot name, and the colour and name
// helpers.
#include <algorithm>
#include <array>

#include "platform/base/Exceptions.h"
#include "platform/base/String.h"
#include "ui/Theme.h"

namespace Theme {

namespace {
constexpr fw::Color C(uint32_t rgb) { return fw::Color::FromInteger(rgb); }

// The order is shared by position with two other places. RegisterBuiltin pairs the first twelve
// names with its colour parameters, and each kBuiltins row lists its values in the same order. The
// last two names are not parameters of RegisterBuiltin; EnsurePalettesLoaded sets them by name
// from columns 12 and 13. Moving a name here without moving the columns would swap colours with no
// error.
constexpr std::array<const char*, 14> kSlots = {
    "bg_window", "bg_panel", "bg_input",  "text_primary", "text_secondary", "accent",     "accent_hover",
    "accent_pressed", "border", "shadow", "error",        "success",        "bg_toolbar", "bg_chrome"};

struct Builtin {
  const char* name;
  bool dark;
  // A row with too many values does not compile, but one with too few does, and the missing
  // columns become 0.
  std::array<uint32_t, 14> colours;  // slot order
};

// One row per theme in registration order; columns in slot order.
constexpr std::array<Builtin, 10> kBuiltins = {{
    {"classic", false, {0xd4d4d4, 0xdcdcdc, 0xffffff, 0x000000, 0x505050, 0x0066cc, 0x1a7fdf, 0x0052a3, 0x909090,
                        0x000000, 0xcc0000, 0x006633, 0xe8e8e8, 0xc8c8c8}},
    {"dark", true, {0x1e1e1e, 0x252526, 0x3c3c3c, 0xcccccc, 0x888888, 0x0e639c, 0x1177bb, 0x0a4f7f, 0x3e3e42,
                    0x000000, 0xf44336, 0x4caf50, 0x2d2d30, 0x252526}},
    {"light", false, {0xf3f3f3, 0xffffff, 0xffffff, 0x202020, 0x666666, 0x0066cc, 0x1a7fdf, 0x0052a3, 0xd4d4d4,
                      0x000000, 0xd32f2f, 0x388e3c, 0xffffff, 0xe6e6e6}},
    {"Ocean", true, {0x0e1a2d, 0x142640, 0x1f3554, 0xdce7f2, 0x7a94b0, 0x5ab0f0, 0x7ec2f5, 0x3d95d5, 0x2d466a,
                     0x000000, 0xff6b6b, 0x51c97d, 0x1a2e47, 0x0c1726}},
    {"Dracula", true, {0x282a36, 0x343746, 0x44475a, 0xf8f8f2, 0xb4b8c6, 0xbd93f9, 0xd0aefc, 0x9d77d3, 0x44475a,
                       0x000000, 0xff5555, 0x50fa7b, 0x21222c, 0x1e1f29}},
    {"Solarized Dark", true, {0x002b36, 0x073642, 0x05303c, 0x93a1a1, 0x839496, 0x268bd2, 0x4aa9e8, 0x1a6fb0,
                              0x586e75, 0x000000, 0xdc322f, 0x859900, 0x053744, 0x002028}},
    {"Solarized Light", false, {0xfdf6e3, 0xeee8d5, 0xffffff, 0x586e75, 0x657b83, 0x268bd2, 0x4aa9e8, 0x1a6fb0,
                                0xd6d0bc, 0x786e2d, 0xdc322f, 0x859900, 0xfbf1d5, 0xe8e0c5}},
    {"Monokai", true, {0x272822, 0x34352f, 0x3e3d32, 0xf8f8f2, 0x908f89, 0x66d9ef, 0x92e3f5, 0x4fb5cc, 0x49483e,
                       0x000000, 0xf92672, 0xa6e22e, 0x21221d, 0x1d1e19}},
    {"Nord", true, {0x2e3440, 0x3b4252, 0x434c5e, 0xeceff4, 0x8fbcbb, 0x88c0d0, 0xacd3dc, 0x6a9eae, 0x4c566a,
                    0x000000, 0xbf616a, 0xa3be8c, 0x353c4a, 0x252a35}},
    {"Sunset", false, {0xfff6ee, 0xffeedf, 0xffffff, 0x6b2c24, 0xa45a47, 0xf26b3f, 0xfb8460, 0xc04f2a, 0xebc5ab,
                       0x7a4b2a, 0xd32f2f, 0x5a8f3f, 0xfff1e4, 0xfce5d2}},
}};

// Gives 0 to 15, or -1 for anything that is not a hex digit; 'c' gives 2 + 10 = 12.
// TryParseHexColor relies on the negative result to reject a text.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

// Lookups call this each time, so after the first call it is only a test. Because mPalettes is set
// before the work starts, a nested call made while themes are loading, for example through
// GetColor, returns at once instead of recursing.
void EnsurePalettesLoaded() {
  if (mPalettes) return;
  // Stored before anything is registered: a failure below leaves what was registered and
  // the load is not tried again.
  mPalettes.emplace();
  // Both stores must exist before the loop, since RegisterBuiltin throws if either is missing.
  mPaletteIsDark.emplace();
  for (const Builtin& b : kBuiltins) {
    const auto& c = b.colours;
    RegisterBuiltin(b.name, b.dark, C(c[0]), C(c[1]), C(c[2]), C(c[3]), C(c[4]), C(c[5]), C(c[6]), C(c[7]),
                    C(c[8]), C(c[9]), C(c[10]), C(c[11]));
    // The find cannot miss, because the call above has just stored this name. The toolbar and
    // chrome colours have to come after that call, which replaces the whole palette.
    Palette& p = mPalettes->find(b.name)->second;
    p["bg_toolbar"] = C(c[12]);
    p["bg_chrome"] = C(c[13]);
  }
  LoadUserThemes();
}

// Replaces any palette already stored under the name rather than merging into it, so slots outside
// the twelve parameters are gone until they are set again.
void RegisterBuiltin(const std::string& name, bool dark, fw::Color bgWindow, fw::Color bgPanel, fw::Color bgInput,
                     fw::Color textPrimary, fw::Color textSecondary, fw::Color accent, fw::Color accentHover,
                     fw::Color accentPressed, fw::Color border, fw::Color shadow, fw::Color error, fw::Color success) {
  if (!mPalettes || !mPaletteIsDark) throw fw::NilObjectException("the theme store is not made yet");
  // Must stay in step with the first twelve entries of kSlots, as the loop below joins them by
  // index.
  const fw::Color colours[12] = {bgWindow, bgPanel,       bgInput, textPrimary,
                                 textSecondary, accent, accentHover, accentPressed, border, shadow, error, success};
  Palette p;
  for (size_t i = 0; i < 12; ++i) p[kSlots[i]] = colours[i];
  (*mPalettes)[name] = std::move(p);
  (*mPaletteIsDark)[name] = dark;
}

// An unknown theme or slot gives a default fw::Color instead of an error, so a misspelt slot name
// shows up only as a wrong colour. Current() falls back to "classic", which lets this work before
// Init has run.
fw::Color GetColor(std::string_view slot) {
  EnsurePalettesLoaded();
  if (!mPalettes) throw fw::NilObjectException("the theme store is missing");
  auto theme = mPalettes->find(Current());
  if (theme == mPalettes->end()) return fw::Color{};
  auto colour = theme->second.find(slot);
  return colour == theme->second.end() ? fw::Color{} : colour->second;
}

fw::Color GetSlotColor(std::string_view slot) { return GetColor(slot); }

fw::Color StatusMsgColor(bool highlighted) { return GetColor(highlighted ? "accent" : "text_primary"); }

fw::Color ContrastOn(fw::Color background) {
  // The weights add up to 1, so channels of 0 to 255 give a luma of 0 to 255. Accent 0x0066cc
  // gives 59.9 + 23.3 = 83.1 and gets white text; 0x66d9ef gives about 185.1 and gets the dark
  // one. Exactly 150 still gets white.
  const double luma = (0.299 * background.red + 0.587 * background.green) + 0.114 * background.blue;
  return luma > 150 ? C(0x1a1a1a) : C(0xffffff);
}

std::vector<std::string> GetSlotNames() { return {kSlots.begin(), kSlots.end()}; }

// The three plain themes lead in fixed order and the rest follow sorted, whatever order the store
// yields. The sort compares bytes, so capitals come before small letters: a theme named "aqua"
// would follow "Sunset".
std::vector<std::string> AllThemeNames() {
  EnsurePalettesLoaded();
  if (!mPalettes) throw fw::NilObjectException("the theme store is missing");
  std::vector<std::string> names = {"classic", "dark", "light"};
  std::vector<std::string> others;
  for (const auto& [name, palette] : *mPalettes)
    if (name != "classic" && name != "dark" && name != "light") others.push_back(name);
  std::sort(others.begin(), others.end());
  names.insert(names.end(), others.begin(), others.end());
  return names;
}

// Reads the constant table, not the store, so it needs no loading. The match is exact, including
// case: "nord" is not "Nord".
bool IsBuiltinTheme(std::string_view name) {
  return std::any_of(kBuiltins.begin(), kBuiltins.end(), [&](const Builtin& b) { return name == b.name; });
}

// For showing only: "classic" becomes "Classic", which no longer matches the stored name. Keep the
// original name for lookups and for SetTheme.
std::string DisplayThemeName(const std::string& name) {
  if (name.empty()) return name;
  return fw::String::Uppercase(fw::String::Left(name, 1)) + fw::String::Mid(name, 2);
}

// Accepts six hex digits in either case, with outer blanks and one leading '#' allowed; the
// three-digit short form is refused. On false, colour is left untouched, so a caller can keep its
// earlier value. "#1a7fdf" gives 26, 127, 223.
bool TryParseHexColor(const std::string& text, fw::Color& colour) {
  const std::string trimmed = fw::String::Trim(text);
  // The view points into trimmed, which therefore has to be a named local that outlives it.
  std::string_view digits(trimmed);
  if (!digits.empty() && digits[0] == '#') digits.remove_prefix(1);
  if (digits.size() != 6) return false;
  int channel[3];
  for (int i = 0; i < 3; ++i) {
    const int hi = HexDigit(digits[2 * i]), lo = HexDigit(digits[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    channel[i] = hi * 16 + lo;
  }
  colour = fw::Color::RGB(channel[0], channel[1], channel[2]);
  return true;
}

// Always seven characters, in lower case, in a form TryParseHexColor reads back. The two halves of
// each byte are written separately, which keeps leading zeros: 0x0e gives '0' then 'e'.
std::string HexFromColor(fw::Color colour) {
  static const char* kDigits = "0123456789abcdef";
  std::string out = "#";
  for (uint8_t v : {colour.red, colour.green, colour.blue}) {
    out += kDigits[v >> 4];
    out += kDigits[v & 15];
  }
  return out;
}

}  // namespace Theme
