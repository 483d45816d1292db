// The user's own themes: one JSON file per theme in the Themes folder of the data folder.
#include "core/GlobalsHelpers.h"
#include "platform/base/Exceptions.h"
#include "platform/base/String.h"
#include "platform/base/TextEncoding.h"
#include "platform/data/JSONItem.h"
#include "platform/files/AtomicSave.h"
#include "platform/files/BinaryStream.h"
#include "platform/gui/NativeLook.h"
#include "ui/Theme.h"
#include "ui/ThemeStore.h"

namespace Theme {

using store::DarkFlagOf;
using store::Registered;

namespace {
// RegisterFromJSON counts this many entries from the front of GetSlotNames, so the required slots
// must stay first in that list.
constexpr size_t kRequiredSlotCount = 12;  // "bg_window" .. "success"; the last two are optional
constexpr size_t kMaxNewNameLength = 40;
constexpr int kMaxNameSuffix = 999;

bool IsReserved(const std::string& name) { return name == "classic" || name == "dark" || name == "light"; }

// The name itself when no theme has it, else the first free of name-2 .. name-999; "" when
// every one is taken.
std::string FreeName(const std::string& name) {
  // Built-in names count as taken whether registered or not. With "sunset" and "sunset-2" in use
  // the answer is "sunset-3".
  if (!IsBuiltinTheme(name) && !Registered(name)) return name;
  for (int n = 2; n <= kMaxNameSuffix; ++n) {
    std::string candidate = name + "-" + std::to_string(n);
    if (!IsBuiltinTheme(candidate) && !Registered(candidate)) return candidate;
  }
  return {};
}

// A JSON value as text: strings as they are, numbers and booleans in their JSON spelling.
// Objects, arrays and null are no text.
std::optional<std::string> ValueText(const fw::JSONItem& obj, std::string_view member) {
  switch (obj.TypeOf(member)) {
    case fw::JSONItem::Type::String:
    // A colour written as the bare number 112233 thus reads as the text "112233", which passes as
    // rrggbb.
    case fw::JSONItem::Type::Integer:
    case fw::JSONItem::Type::Double: return obj.Value(member).StringValue();
    case fw::JSONItem::Type::Boolean: return obj.Value(member).BooleanValue() ? "true" : "false";
    default: return std::nullopt;
  }
}

// The whole file as UTF-8 text; theme files over the size limit are refused unread.
std::string ReadThemeText(const fw::FolderItem& file) {
  // The length is tested before the file is opened, so an oversized file is not loaded into
  // memory. LoadUserThemes and ImportThemeFile catch the exception and log it.
  if (file.Length() > kMaxThemeFileBytes)
    throw fw::IOException("the file is larger than " + std::to_string(kMaxThemeFileBytes) + " bytes");
  auto stream = fw::BinaryStream::Open(file);
  std::string bytes = stream->Read(stream->Length());
  stream->Close();
  return fw::IsValidUTF8(bytes) ? bytes : fw::MakeValidUTF8(bytes);
}

bool EndsWithJsonExtension(const std::string& name) {
  const std::string lower = fw::String::Lowercase(name);
  return lower.size() >= 5 && lower.compare(lower.size() - 5, 5, ".json") == 0;
}
}  // namespace

void SystemDebugLog(const std::string& line) { fw::NativeLook::SystemDebugLog(line); }

// Makes the folder on first need. Every failure, a throwing CreateFolder included, comes back as
// an empty item, so callers test the result before using it.
fw::FolderItem ThemesFolder() {
  const fw::FolderItem& data = Globals::App.UserSupport;
  if (!data || !data.Exists()) return {};
  fw::FolderItem themes = data.Child("Themes");
  if (!themes) return {};
  if (!themes.Exists()) {
    try {
      if (!themes.CreateFolder()) return {};
    } catch (...) {
      return {};
    }
  }
  return themes;
}

void LoadUserThemes() {
  fw::FolderItem folder = ThemesFolder();
  if (!folder || !folder.Exists()) return;
  // Folder items count from 1.
  for (int64_t i = 1; i <= folder.Count(); ++i) {
    fw::FolderItem item;
    try {
      item = folder.Item(i);
    } catch (...) {
      continue;
    }
    if (!item || !item.Exists() || item.IsFolder()) continue;
    if (!EndsWithJsonExtension(item.Name())) continue;
    // Each file is tried on its own, so a bad one does not keep the rest from loading. Only
    // exceptions are logged; a text refused with "" is passed over silently.
    try {
      RegisterFromJSON(ReadThemeText(item));
    } catch (const std::exception& e) {
      SystemDebugLog("Theme.LoadUserThemes: skip " + item.Name() + ": " + e.what());
    }
  }
}

// The colours are gathered in a local palette and stored only after every check has passed, so a
// refused or throwing text never leaves a half-read theme behind. Broken JSON and missing members
// give "", while a "name" or "isDark" of the wrong type raises TypeMismatchException for the
// caller to handle.
std::string RegisterFromJSON(const std::string& json, bool keepOthers) {
  const std::string text = fw::String::Trim(json);
  if (text.empty()) return {};
  // Both maps must exist before the name checks and the final stores, which dereference them.
  EnsurePalettesLoaded();
  fw::JSONItem root;
  try {
    root = fw::JSONItem::Parse(text);
  } catch (...) {
    return {};
  }
  if (root.IsArray() || !root.HasName("name") || !root.HasName("colors")) return {};

  std::optional<std::string> nameText = ValueText(root, "name");
  // A null name is refused quietly, an array or object raises, and a number is taken as text, so
  // 42 names the theme "42".
  if (!nameText && root.TypeOf("name") == fw::JSONItem::Type::Null) return {};  // no name at all
  if (!nameText) throw fw::TypeMismatchException("the theme's \"name\" is not text");
  std::string name = fw::String::Trim(*nameText);
  if (name.empty() || IsReserved(name)) return {};
  // Under another user theme's name the import would take that theme's place, and its Save
  // would write over that theme's file.
  if (keepOthers && Registered(name) && !IsBuiltinTheme(name) && (name = FreeName(name)).empty()) return {};

  bool dark = false;
  if (root.HasName("isDark")) {
    switch (root.TypeOf("isDark")) {
      case fw::JSONItem::Type::Boolean:
      case fw::JSONItem::Type::Integer:
      case fw::JSONItem::Type::Double: dark = root.Value("isDark").BooleanValue(); break;
      default: throw fw::TypeMismatchException("the theme's \"isDark\" is not a boolean");
    }
  }

  if (root.TypeOf("colors") != fw::JSONItem::Type::Object) return {};
  fw::JSONItem colors = root.Child("colors");
  Palette palette;
  // Gives no colour for an absent slot, a value that is not text, or text that is no hex colour.
  // What that means is left to the two loops below.
  auto readSlot = [&](const char* slot) -> std::optional<fw::Color> {
    if (!colors.HasName(slot)) return std::nullopt;
    std::optional<std::string> t = ValueText(colors, slot);
    fw::Color c;
    if (!t || !TryParseHexColor(*t, c)) return std::nullopt;
    return c;
  };
  const std::vector<std::string> slots = GetSlotNames();
  for (size_t i = 0; i < kRequiredSlotCount; ++i) {
    const char* slot = slots[i].c_str();
    std::optional<fw::Color> c = readSlot(slot);
    // One bad colour among the required slots refuses the whole theme.
    if (!c) return {};
    palette[slot] = *c;
  }
  // Must follow the loop above, since it reads "bg_window". With that at #202020 and no usable
  // "bg_toolbar", the toolbar becomes #202020 too; a bad colour here does not refuse the theme.
  for (const char* slot : {"bg_toolbar", "bg_chrome"}) palette[slot] = readSlot(slot).value_or(palette["bg_window"]);

  (*mPalettes)[name] = std::move(palette);
  (*mPaletteIsDark)[name] = dark;
  return name;
}

// Changes the theme in memory only; SaveTheme writes it to disk. Open windows are refreshed only
// when the edited theme is the current one.
void SetSlotColor(const std::string& themeName, const std::string& slot, fw::Color colour) {
  EnsurePalettesLoaded();
  if (IsBuiltinTheme(themeName) || !Registered(themeName)) return;
  (*mPalettes)[themeName][slot] = colour;
  if (themeName == Current()) RefreshOpenWindows();
}

// Produces the form that RegisterFromJSON reads. Slots the palette lacks are left out.
std::string BuildThemeJSON(const std::string& name) {
  EnsurePalettesLoaded();
  if (!Registered(name)) return {};
  const Palette& palette = mPalettes->find(name)->second;
  fw::JSONItem root;
  root.SetValue("name", name);
  root.SetValue("isDark", DarkFlagOf(name));
  fw::JSONItem colors;
  for (const std::string& slot : GetSlotNames()) {
    auto it = palette.find(slot);
    if (it != palette.end()) colors.SetValue(slot, HexFromColor(it->second));
  }
  root.SetChild("colors", colors);
  return root.ToString(false);
}

bool WriteJSONToFile(const fw::FolderItem& file, const std::string& text) {
  if (!file) return false;
  try {
    // Through a temporary file and a rename: a crash or a full disk keeps the old theme.
    fw::SaveAtomically(file, text);
    return true;
  } catch (const std::exception& e) {
    SystemDebugLog(std::string("Theme.WriteJSONToFile: ") + e.what());
    return false;
  }
}

bool SaveTheme(const std::string& name) {
  if (IsBuiltinTheme(name)) return false;
  EnsurePalettesLoaded();
  if (!Registered(name)) return false;
  // The name becomes a file name, and a slash would point into another folder. A theme imported as
  // "a/b" therefore lives only in memory, though ExportThemeFile can still write it.
  if (name.find('/') != std::string::npos) return false;
  fw::FolderItem folder = ThemesFolder();
  if (!folder) return false;
  const std::string text = BuildThemeJSON(name);
  if (text.empty()) return false;
  // A name that is no single file name ("..", one with a NUL) gives no file.
  return WriteJSONToFile(folder.Child(name + ".json"), text);
}

// Accepts built-in themes and names with a slash, which SaveTheme refuses, because the caller
// supplies the file.
bool ExportThemeFile(const std::string& name, const fw::FolderItem& file) {
  if (!file) return false;
  EnsurePalettesLoaded();
  if (!Registered(name)) return false;
  const std::string text = BuildThemeJSON(name);
  if (text.empty()) return false;
  return WriteJSONToFile(file, text);
}

bool DeleteTheme(const std::string& name) {
  if (IsBuiltinTheme(name)) return false;
  EnsurePalettesLoaded();
  if (!Registered(name)) return false;
  mPalettes->erase(name);
  if (mPaletteIsDark) mPaletteIsDark->erase(name);
  fw::FolderItem folder = ThemesFolder();
  // The same slash test as in SaveTheme, which writes no file for such a name.
  if (folder && folder.Exists() && name.find('/') == std::string::npos) {
    fw::FolderItem file = folder.Child(name + ".json");
    if (file && file.Exists()) file.Delete();
  }
  // Until this switch the current name has no palette, and GetColor would answer #000000 for each
  // slot.
  if (Current() == name) SetTheme("classic");
  return true;
}

// Copies a theme under a name reduced to a-z, 0-9 and "-": "My Théme!" is lowered, turns into
// "my-th-me-" and is trimmed to "my-th-me". The two bytes of é give a single "-". The caller must
// use the returned name, since the display name is not kept.
std::string CreateNewTheme(const std::string& displayName, const std::string& baseName) {
  EnsurePalettesLoaded();
  if (!Registered(baseName)) return {};
  std::string lowered = fw::String::Lowercase(fw::String::Trim(displayName));
  if (lowered.empty()) lowered = "custom";
  std::string name;
  for (unsigned char c : lowered) {
    if ((c & 0xC0) == 0x80) continue;  // the rest of a character already turned into "-"
    const bool keep = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    name += keep ? char(c) : '-';
  }
  const size_t first = name.find_first_not_of('-');
  name = first == std::string::npos ? std::string() : name.substr(first, name.find_last_not_of('-') - first + 1);
  if (name.empty()) name = "custom";
  // Cut before FreeName adds its suffix, so the final name can reach 44 characters, as with
  // "-999".
  if (name.size() > kMaxNewNameLength) name.resize(kMaxNewNameLength);
  name = FreeName(name);
  if (name.empty()) return {};
  const Palette& base = mPalettes->find(baseName)->second;
  Palette copy;
  for (const std::string& slot : GetSlotNames()) {
    auto it = base.find(slot);
    if (it != base.end()) copy[slot] = it->second;
  }
  const bool dark = DarkFlagOf(baseName);
  (*mPalettes)[name] = std::move(copy);
  (*mPaletteIsDark)[name] = dark;
  // The theme has to be registered by now, as SaveTheme refuses unknown names. A failed save is
  // only logged: the theme stays usable for this run and its name is still returned.
  if (!SaveTheme(name)) SystemDebugLog("Theme.CreateNewTheme: disk save failed for " + name);
  return name;
}

// Registers the theme without writing to the Themes folder; SaveTheme with the returned name makes
// it last. That name can differ from the one in the file when another user theme already has it.
std::string ImportThemeFile(const fw::FolderItem& file) {
  if (!file || !file.Exists() || file.IsFolder()) return {};
  try {
    return RegisterFromJSON(ReadThemeText(file), true);
  } catch (const std::exception& e) {
    SystemDebugLog("Theme.ImportThemeFile: refused " + file.Name() + ": " + e.what());
    return {};
  }
}

}  // namespace Theme
