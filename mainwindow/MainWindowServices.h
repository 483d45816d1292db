#pragma once
// What the main window asks of parts of the program that sit beside or above it, or are
// not built yet: the theme, desktop styling, the chat logs, the script editor and engine,
// macro and face keys, bookmarks, the application object's zoom and operator menu, the
// start-up lock. Each hook left empty does nothing and answers the neutral value, so the
// window works without any of them; none of the defaults throws. The owners install
// their hooks at start-up.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Color.h"

class Main;
class TheRoom;
class MainToolbar;
namespace fw { class MenuItem; }

struct MainWindowServices {
  // ---- theme and desktop styling
  // A colour of the current theme by role ("bg_panel", "text_primary", "border", ...).
  std::function<std::optional<fw::Color>(const std::string& role)> ThemeColor;
  // The menu bar, tooltip and scroll-bar styling of the desktop, in this order.
  std::function<void(class Main&)> InjectMenubarCSS, InjectTooltipCSS, ApplyScrollbarCSS;

  // ---- menu bar (empty: the window's own bar with every item it knows)
  std::function<std::shared_ptr<fw::MenuItem>()> BuildMenuBar;

  // ---- application object
  std::function<void(bool maximized)> QuitMaximized;  // what the quit found, for the shutdown
  std::function<void()> Zlarger, Zsmaller;        // one zoom step of the shown room
  std::function<void()> opmenuopen, opmenuclose;  // empty: the window's own Operator menu

  // ---- chat logs
  std::function<void(TheRoom* shown)> ChatLogShowAndReplay;  // the HTML chat log window
  std::function<void(int64_t size)> ChatLogApplyFontSize;
  std::function<std::optional<int64_t>(TheRoom&)> ClassicLogTextSize;
  std::function<void(TheRoom&, int64_t size)> SetClassicLogTextSize;  // and its maxpos to 0

  // ---- script editor and engine
  // Whether the script editor's unsaved edits may be dropped (the editor asks the user);
  // empty or without an editor open: nothing to lose.
  std::function<bool()> ScriptEditsMayBeDropped;
  // The user's script parsed into event handlers on the room's script host.
  std::function<std::any(TheRoom&, const std::string& script)> ParseUserScript;

  // ---- keys, bubbles, name tags and windows of other parts
  std::function<bool(TheRoom&, int64_t code, bool flag)> MacroKeys;
  std::function<bool(TheRoom&, bool flag)> FaceKeys;
  std::function<void(TheRoom&)> RebuildBubbles;
  std::function<void()> SetAuthorMode;     // flips authoring mode
  std::function<void()> CloseAuthorWindow;
  std::function<void()> ListSounds;        // refills the sounds window
  std::function<void()> BookmarksLoad;     // rebuilds the Bookmarks menu from the file
  std::function<void()> ToolbarTogglePropBag;  // the toolbar's Prop Bag button
  std::function<void()> ToolbarToggleDecorationBag;  // its Decoration Bag button
  // Its Live Directory and Chat Log Archive buttons, which close their window when its
  // menu item is ticked (the menu items only show them).
  std::function<void()> ToolbarToggleLiveDirectory;
  std::function<void()> ToolbarToggleChatLogArchive;

  // The hooks of the running program.
  static MainWindowServices& Current() {
    static MainWindowServices services;
    return services;
  }
};
