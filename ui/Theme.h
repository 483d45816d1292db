#pragma once
// The colour themes of the whole program. A theme is a palette of fourteen named colour
// slots plus a dark flag; ten are built in and the user's theme files join the same store.
// Windows and controls ask GetColor by slot name at every paint, choose nothing themselves,
// and a switch re-colours every open window. Theme names compare with letter case: every
// name the program makes is spelled as the built-in table spells it.
//
// Everything runs on the loop thread. The store is built once, by the first call that
// needs it, and lives for the run.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Color.h"
#include "platform/files/FolderItem.h"
#include "platform/loop/Loop.h"

namespace fw {
class Control;
class Label;
class Window;
}  // namespace fw

class ThemeSkin;

namespace Theme {

// Slot name to colour; theme name to palette. Keys compare exactly.
using Palette = std::map<std::string, fw::Color, std::less<>>;
using PaletteMap = std::map<std::string, Palette, std::less<>>;
using DarkMap = std::map<std::string, bool, std::less<>>;

// ------------------------------------------------------------------ module state
inline std::optional<PaletteMap> mPalettes;    // absent until the first load
inline std::optional<DarkMap> mPaletteIsDark;  // made together with mPalettes
inline std::string mCurrent = "classic";
inline bool IsDark = false;
inline std::vector<std::weak_ptr<ThemeSkin>> mSkins;  // attached skins and frames, in order made
inline std::unique_ptr<fw::Timer> mSkinTimer;        // the skin clock, made on first attach

// ------------------------------------------------------- palettes and colour slots
void EnsurePalettesLoaded();
// Adds or replaces one theme with the colours of slots 1 to 12 ("bg_window" .. "success").
void RegisterBuiltin(const std::string& name, bool dark, fw::Color bgWindow, fw::Color bgPanel, fw::Color bgInput,
                     fw::Color textPrimary, fw::Color textSecondary, fw::Color accent, fw::Color accentHover,
                     fw::Color accentPressed, fw::Color border, fw::Color shadow, fw::Color error, fw::Color success);
// The slot in the current theme; #000000 for a slot outside the fourteen or an
// unregistered current theme.
fw::Color GetColor(std::string_view slot);
fw::Color GetSlotColor(std::string_view slot);
fw::Color StatusMsgColor(bool highlighted);
// #1a1a1a on light backgrounds, #ffffff on dark ones (luma above 150 is light).
fw::Color ContrastOn(fw::Color background);
std::vector<std::string> GetSlotNames();
// "classic", "dark", "light", then every other registered name sorted.
std::vector<std::string> AllThemeNames();
bool IsBuiltinTheme(std::string_view name);
std::string DisplayThemeName(const std::string& name);
// #rrggbb or rrggbb with blanks around; on failure the colour keeps its value.
bool TryParseHexColor(const std::string& text, fw::Color& colour);
std::string HexFromColor(fw::Color colour);

// ------------------------------------------------- switching and window theming
// The start-up choice from Pref.themeName ("classic" when empty or not registered); writes
// no preference. The application's start-up calls it once, after the preferences load.
void Init();
const std::string& Current();
// Unregistered names are refused silently; otherwise stores Pref.themeName and
// Pref.chatLogDark and re-themes everything open.
void SetTheme(const std::string& name);
void Toggle();
void Apply(fw::Window* window);
void ApplyToControl(fw::Control* control, fw::Color windowBack, fw::Color inputBack, fw::Color text);
// The controls a window or container holds (its control registry), each themed; a failure
// of one is passed over.
void ApplyToContainerProperties(fw::Window* window, fw::Color windowBack, fw::Color inputBack, fw::Color text);
void ApplyToContainerProperties(fw::Control* container, fw::Color windowBack, fw::Color inputBack, fw::Color text);
// The object's own ApplyTheme when it implements ThemeAware; its failures are dropped.
void InvokeApplyThemeIfExists(fw::Window* window);
void InvokeApplyThemeIfExists(fw::Control* container);
void SetLabelEnabledLook(fw::Label* label, bool enabled);
void RefreshOpenWindows();
// Where another platform themes native parts itself; nothing here.
void ApplyWin32Theme(fw::Control* control);
void ApplyWin32EditTheme(fw::Control* control);
void ApplyWin32WindowDarkMode(fw::Window* window);
// The style sheet that colours every native scroll bar from the current theme.
std::string ScrollbarStyleSheet();

// ------------------------------------------------------ scroll-bar skins and frames
void AttachScrollSkin(fw::Control* control, bool vertical, bool showArrows);
void AttachFrame(fw::Control* control);
void LinuxClassicScrollbars(fw::Control* control);
// "(none)" for null, "(unknown)" when the type has no name; at most 64 bytes.
std::string GTypeName(void* widget);
void StartSkinClock();
void SkinClockTick(fw::Timer& timer);

// ------------------------------------------------------------------ user theme files
fw::FolderItem ThemesFolder();
void LoadUserThemes();
// The registered name, or "" when the text is refused. keepOthers: a name another user
// theme has is registered as the next free one ("-2", "-3" ...) instead of replacing it.
std::string RegisterFromJSON(const std::string& json, bool keepOthers = false);
void SetSlotColor(const std::string& themeName, const std::string& slot, fw::Color colour);
std::string BuildThemeJSON(const std::string& name);
bool WriteJSONToFile(const fw::FolderItem& file, const std::string& text);
bool SaveTheme(const std::string& name);
bool ExportThemeFile(const std::string& name, const fw::FolderItem& file);
bool DeleteTheme(const std::string& name);
std::string CreateNewTheme(const std::string& displayName, const std::string& baseName);
// Theme files larger than this are refused before they are read: they come from outside.
inline constexpr int64_t kMaxThemeFileBytes = 1024 * 1024;
// Reads a theme file the user imports or drops (size limit, UTF-8) and registers it;
// "" when refused.
std::string ImportThemeFile(const fw::FolderItem& file);
// One line to the system debug log (the platform's plain channel on stderr).
void SystemDebugLog(const std::string& line);

}  // namespace Theme
