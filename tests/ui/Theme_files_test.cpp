/*
 * Follows themes between JSON text, the store in memory and the files of the Themes folder:
 * loading, registering, creating, saving, deleting, importing and exporting. Each test starts with
 * an empty data folder and no store, so a file the load is to find has to be written before the
 * first call that builds the store. Results are mostly read straight from Theme::mPalettes and
 * Theme::mPaletteIsDark or from the files on disk. Where a refusal or a failed save is expected,
 * the tests capture standard error, in several places to check what was logged.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/data/JSONItem.h"
#include "tests/ui/ThemeTestSupport.h"

namespace {
namespace fs = std::filesystem;

// Theme files in a fresh data folder; the store is loaded by the test itself.
struct ThemeFilesTest : kc_test::ThemeTest {
  fs::path themes() const { return fs::path(dataFolder.NativePath()) / "Themes"; }
  // Creates the folder on demand, since the fixture starts without one, and replaces a file of the
  // same name.
  void write(const std::string& name, const std::string& text) {
    fs::create_directories(themes());
    std::ofstream(themes() / name, std::ios::binary) << text;
  }
  // A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
  // comparison.
  std::string read(const std::string& name) const {
    std::ifstream in(themes() / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Needs a loaded store: going through an empty mPalettes is undefined, while a theme or slot
  // that is not there makes at throw.
  fw::Color colour(const std::string& theme, const char* slot) const { return Theme::mPalettes->at(theme).at(slot); }
};

// Gives eleven colours in every case and the accent unless it is empty; bg_toolbar and bg_chrome
// are left to extraColours. The comma before extraColours is added here, but top is pasted in as
// it stands and must bring its own, as in ",\"isDark\":true". Nothing is escaped, so a quote in an
// argument would break the JSON.
std::string ThemeJson(const std::string& name, const std::string& extraColours = "", const std::string& accent = "#112233",
                      const std::string& top = "") {
  std::string colours = "\"bg_window\":\"#010203\",\"bg_panel\":\"#020304\",\"bg_input\":\"#030405\","
                        "\"text_primary\":\"#040506\",\"text_secondary\":\"#050607\",\"accent_hover\":\"#060708\","
                        "\"accent_pressed\":\"#070809\",\"border\":\"#08090a\",\"shadow\":\"#090a0b\","
                        "\"error\":\"#0a0b0c\",\"success\":\"#0b0c0d\"";
  if (!accent.empty()) colours += ",\"accent\":\"" + accent + "\"";
  if (!extraColours.empty()) colours += "," + extraColours;
  return "{\"name\":\"" + name + "\"" + top + ",\"colors\":{" + colours + "}}";
}

TEST_F(ThemeFilesTest, TheThemesFolderIsReadByExtensionAndTheNameComesFromInside) {
  // The name is stored without its blanks, and the upper-case extension still counts, while the
  // .bak file below is passed over.
  write("Mine.JSON", ThemeJson("  Midnight  ", "\"bg_toolbar\":\"nope\"", "#112233", ",\"isDark\":true"));
  write("mine.json.bak", ThemeJson("Backup"));
  // A folder whose name ends like a theme file; the load has to get past it and still register the
  // others.
  fs::create_directories(themes() / "x.json");
  write("reserved.json", ThemeJson("classic"));
  write("reserved2.json", ThemeJson("light"));
  write("capital.json", ThemeJson("Classic"));
  write("nord.json", ThemeJson("Nord", "\"bg_chrome\":\" #ABCDEF \""));
  write("noaccent.json", ThemeJson("NoAccent", "", ""));
  write("shortaccent.json", ThemeJson("ShortAccent", "", "#12345"));
  // One byte over the limit. Blank text registers nothing anyway and logs nothing, so it is the
  // log line checked below that shows the size was the reason.
  write("huge.json", std::string(Theme::kMaxThemeFileBytes + 1, ' '));
  testing::internal::CaptureStderr();
  Theme::EnsurePalettesLoaded();
  const std::string log = testing::internal::GetCapturedStderr();

  EXPECT_TRUE(Theme::mPalettes->count("Midnight"));
  EXPECT_TRUE(Theme::mPaletteIsDark->at("Midnight"));
  EXPECT_EQ(colour("Midnight", "bg_toolbar"), colour("Midnight", "bg_window")) << "no colour: bg_window's";
  EXPECT_EQ(colour("Midnight", "bg_chrome"), colour("Midnight", "bg_window")) << "missing: bg_window's";
  EXPECT_FALSE(Theme::mPalettes->count("Backup"));
  EXPECT_EQ(Theme::HexFromColor(colour("classic", "bg_window")), "#d4d4d4");
  EXPECT_EQ(Theme::HexFromColor(colour("light", "bg_window")), "#f3f3f3");
  EXPECT_TRUE(Theme::mPalettes->count("Classic")) << "names compare with letter case";
  // Without a usable accent the whole theme is refused, whereas a bad bg_toolbar costs only that
  // slot.
  EXPECT_FALSE(Theme::mPalettes->count("NoAccent"));
  EXPECT_FALSE(Theme::mPalettes->count("ShortAccent"));
  EXPECT_EQ(Theme::mPalettes->size(), 12u);  // the ten, Midnight and Classic
  EXPECT_NE(log.find("Theme.LoadUserThemes: skip huge.json: "), std::string::npos) << log;

  // A built-in name other than the three reserved ones replaces that theme for the run,
  // which still counts as built in.
  EXPECT_EQ(Theme::HexFromColor(colour("Nord", "bg_chrome")), "#abcdef");
  // The file names no isDark, which reads as false, although the built-in Nord is dark.
  EXPECT_FALSE(Theme::mPaletteIsDark->at("Nord"));
  EXPECT_TRUE(Theme::IsBuiltinTheme("Nord"));
  // Has no effect on a built-in name: the accent stays #112233, the value ThemeJson put into
  // nord.json.
  Theme::SetSlotColor("Nord", "accent", fw::Color::RGB(1, 1, 1));
  EXPECT_EQ(Theme::HexFromColor(colour("Nord", "accent")), "#112233");
  EXPECT_FALSE(Theme::SaveTheme("Nord"));
  EXPECT_FALSE(Theme::DeleteTheme("Nord"));
  EXPECT_NE(Theme::BuildThemeJSON("Nord").find("\"bg_chrome\":\"#abcdef\""), std::string::npos);

  // Saving Midnight writes Midnight.json beside the file it came from.
  EXPECT_TRUE(Theme::SaveTheme("Midnight"));
  EXPECT_TRUE(fs::exists(themes() / "Midnight.json"));
}

// Bad text ends in one of two ways. The texts in the list give an empty name and log nothing; a
// name that is an object, or an isDark that is a string, throws instead. Either way the store
// keeps its size.
TEST_F(ThemeFilesTest, RefusedTextsRegisterNothing) {
  Theme::EnsurePalettesLoaded();
  const size_t before = Theme::mPalettes->size();
  const std::string refused[] = {
      "", "   \n ", "not json", "[1,2]", "{\"name\":\"A\"}", "{\"colors\":{}}",
      "{\"name\":\"A\",\"colors\":\"#ffffff\"}", "{\"name\":\"A\",\"colors\":null}",
      "{\"name\":\"  \",\"colors\":{}}", "{\"name\":null,\"colors\":{}}", ThemeJson("dark"), ThemeJson("A", "", "#1122334"),
      ThemeJson("A", "", "&h112233"), std::string(300, '[') + std::string(300, ']'),
  };
  testing::internal::CaptureStderr();
  for (const std::string& text : refused) EXPECT_EQ(Theme::RegisterFromJSON(text), "") << text;
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(Theme::mPalettes->size(), before);

  EXPECT_THROW(Theme::RegisterFromJSON("{\"name\":{\"x\":1},\"colors\":{}}"), fw::RuntimeException);
  EXPECT_THROW(Theme::RegisterFromJSON(ThemeJson("A", "", "#112233", ",\"isDark\":\"maybe\"")), fw::RuntimeException);
  EXPECT_EQ(Theme::mPalettes->size(), before);

  // Upper-case digits, no "#", blanks and members of other names are all taken.
  EXPECT_EQ(Theme::RegisterFromJSON(ThemeJson("Odd", "\"extra\":\"x\"", " AbCdEf ", ",\"other\":[1]")), "Odd");
  EXPECT_EQ(Theme::HexFromColor(colour("Odd", "accent")), "#abcdef");
  EXPECT_FALSE(Theme::mPaletteIsDark->at("Odd"));
}

TEST_F(ThemeFilesTest, ASavedThemeIsOneCompactLineThatReadsBackEqual) {
  // The display name turns into "grove", and the palette and dark flag are copied from Solarized
  // Dark, which is where #002b36 and "isDark":true in the saved text come from.
  const std::string name = Theme::CreateNewTheme("Grove", "Solarized Dark");
  ASSERT_EQ(name, "grove");
  EXPECT_NE(Theme::Current(), "grove") << "a new theme does not become current by itself";
  // The alpha of 0x40 has no place in six hex digits: the file gets #ab0cef, and the theme read
  // back is opaque. The slot comparison below therefore uses c.Opaque().
  Theme::SetSlotColor("grove", "accent", fw::Color::RGB(0xAB, 0x0C, 0xEF, 0x40));
  ASSERT_TRUE(Theme::SaveTheme("grove"));
  const std::string text = read("grove.json");
  EXPECT_EQ(text.find('\n'), std::string::npos);
  EXPECT_EQ(text.rfind("{\"name\":\"grove\",\"isDark\":true,\"colors\":{\"bg_window\":\"#002b36\"", 0), 0u) << text;
  EXPECT_NE(text.find("\"accent\":\"#ab0cef\""), std::string::npos);
  EXPECT_FALSE(fs::exists(themes() / "grove.json.tmp"));

  // A copy, taken before the entry is erased; erasing it makes sure that what is compared
  // afterwards was built from the text alone.
  const Theme::Palette saved = Theme::mPalettes->at("grove");
  Theme::mPalettes->erase("grove");
  EXPECT_EQ(Theme::RegisterFromJSON(text), "grove");
  Theme::Palette back = Theme::mPalettes->at("grove");
  ASSERT_EQ(back.size(), 14u);
  for (const auto& [slot, c] : saved) EXPECT_EQ(back.at(slot), c.Opaque()) << slot;
  EXPECT_TRUE(Theme::mPaletteIsDark->at("grove"));

  // A save that cannot complete leaves the old file whole.
  fs::create_directories(themes() / "grove.json.tmp");
  // The folder made above sits where the temporary file would go, so the write fails. The accent
  // is changed first, because otherwise a save that did go through would leave the same text and
  // pass unnoticed.
  Theme::SetSlotColor("grove", "accent", fw::Color::RGB(1, 2, 3));
  testing::internal::CaptureStderr();
  EXPECT_FALSE(Theme::SaveTheme("grove"));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Theme.WriteJSONToFile: "), std::string::npos);
  EXPECT_EQ(read("grove.json"), text);
}

TEST_F(ThemeFilesTest, NewThemeNamesFromDisplayNames) {
  Theme::EnsurePalettesLoaded();
  const std::string letters45 = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRS";
  // Letters become lower case, digits stay, other characters turn into one hyphen each, and
  // hyphens at the ends go: "Été 2024" gives "-t--2024", then "t--2024". If nothing is left the
  // name is "custom". The 45 letters are cut to 40, 26 and then 14. A name already taken gets the
  // first free number from 2 on.
  const struct {
    std::string display;
    std::string expected;
  } cases[] = {
      {"My Theme!", "my-theme"},     {"", "custom"},        {"   ", "custom-2"},    {"!!!", "custom-3"},
      {"Été 2024", "t--2024"},       {"a_b c", "a-b-c"},    {"Dark", "dark-2"},    {"Custom", "custom-4"},
      {letters45, "abcdefghijklmnopqrstuvwxyzabcdefghijklmn"},
  };
  // The rows share one store, so their order matters: "Custom" ends as "custom-4" only because the
  // three rows that came out empty have taken "custom", "custom-2" and "custom-3".
  for (const auto& k : cases) {
    const std::string name = Theme::CreateNewTheme(k.display, "dark");
    EXPECT_EQ(name, k.expected) << k.display;
    EXPECT_TRUE(fs::exists(themes() / (name + ".json"))) << name;
  }
  EXPECT_EQ(Theme::mPalettes->at("custom"), Theme::mPalettes->at("dark"));
  EXPECT_TRUE(Theme::mPaletteIsDark->at("custom"));
  // An unknown base theme gives an empty name and registers nothing.
  EXPECT_EQ(Theme::CreateNewTheme("x", "not registered"), "");
  EXPECT_FALSE(Theme::mPalettes->count("x"));
}

TEST_F(ThemeFilesTest, DeletingRemovesStoreAndFileAndTheCurrentThemeFallsBackToClassic) {
  const std::string name = Theme::CreateNewTheme("Gone Soon", "Sunset");
  Theme::SetTheme(name);
  EXPECT_EQ(Pref::themeName, name);
  EXPECT_TRUE(Theme::DeleteTheme(name));
  EXPECT_FALSE(Theme::mPalettes->count(name));
  EXPECT_FALSE(fs::exists(themes() / (name + ".json")));
  EXPECT_EQ(Theme::Current(), "classic");
  EXPECT_EQ(Pref::themeName, "classic");
  // The second delete finds no such theme in the store; classic is refused because it is built in.
  EXPECT_FALSE(Theme::DeleteTheme(name));
  EXPECT_FALSE(Theme::DeleteTheme("classic"));

  const std::string other = Theme::CreateNewTheme("Other", "light");
  fs::remove(themes() / (other + ".json"));
  EXPECT_TRUE(Theme::DeleteTheme(other)) << "true also when the file is gone";
}

TEST_F(ThemeFilesTest, OutsideFilesAndNamesStayInsideTheThemesFolder) {
  Theme::EnsurePalettesLoaded();
  const fs::path outside = fs::path(dataFolder.NativePath()) / "import.json";
  std::ofstream(outside) << ThemeJson("../escape");
  // Import registers the name as it is; the slash matters only once a file name has to be made
  // from it. Deleting still succeeds, since the theme is in the store.
  EXPECT_EQ(Theme::ImportThemeFile(fw::FolderItem(outside.string())), "../escape");
  EXPECT_FALSE(Theme::SaveTheme("../escape")) << "a name with a slash has no file";
  EXPECT_TRUE(Theme::DeleteTheme("../escape"));

  std::ofstream(outside) << ThemeJson("..");
  ASSERT_EQ(Theme::ImportThemeFile(fw::FolderItem(outside.string())), "..");
  EXPECT_TRUE(Theme::SaveTheme("..")) << "\"...json\" is one file name inside the folder";
  EXPECT_TRUE(fs::exists(themes() / "...json"));

  // A valid theme followed by blanks, which JSON allows, so only the size can be the reason for
  // refusing it.
  std::ofstream(outside, std::ios::trunc) << ThemeJson("Big") << std::string(Theme::kMaxThemeFileBytes, ' ');
  testing::internal::CaptureStderr();
  EXPECT_EQ(Theme::ImportThemeFile(fw::FolderItem(outside.string())), "");
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(Theme::mPalettes->count("Big"));

  const fs::path exported = fs::path(dataFolder.NativePath()) / "dark-export.json";
  // A reserved theme can be exported, but its file cannot be imported again under that name.
  ASSERT_TRUE(Theme::ExportThemeFile("dark", fw::FolderItem(exported.string())));
  EXPECT_EQ(Theme::ImportThemeFile(fw::FolderItem(exported.string())), "") << "\"dark\" is reserved";
  EXPECT_FALSE(Theme::ExportThemeFile("not registered", fw::FolderItem(exported.string())));
}

TEST_F(ThemeFilesTest, WithoutADataFolderNothingIsReadOrSavedButThemesStillWork) {
  // Replaces the folder the fixture has set; TearDown puts the saved one back.
  Globals::App.UserSupport = fw::FolderItem();
  testing::internal::CaptureStderr();
  // The failed save is only logged: the name is still returned, and the theme lives in the store
  // until it is deleted.
  const std::string name = Theme::CreateNewTheme("Loose", "classic");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Theme.CreateNewTheme: disk save failed for loose"),
            std::string::npos);
  EXPECT_EQ(name, "loose");
  EXPECT_FALSE(Theme::SaveTheme(name));
  EXPECT_TRUE(Theme::DeleteTheme(name));
}

}  // namespace
