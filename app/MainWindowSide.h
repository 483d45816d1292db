#pragma once
// The start-up's and shutdown's view of the main window, over the real window. Nothing
// here builds the window except the calls that show it: the shutdown and the menu
// enabling only ever see a window that is already open.
#include "app/StartupServices.h"

class MainWindowSide : public StartupServices::MainWindow {
public:
  void Hide() override;
  void Show() override;
  void SetDebugEnabled(bool on) override;
  void ToggleToolBar(bool shown, bool animate) override;
  void Resizer(bool a, bool b, bool c) override;
  void ApplySavedWindowPosition() override;
  void LinuxSplashResizeAgain() override;
  void Maximize() override;
  void SetFitHold(bool hold) override;
  void SetAuthoringButtonEnabled(bool enabled) override;
  void MarkShownRoomUnconnected() override;
  void RefreshToolbar() override;
  void RefreshEmojiButtonIcon() override;
  void ApplyChatBarStyle(bool relayout) override;
  std::string ShownRoomAddress() override;
  void LogToShownRoom(const std::string& text, fw::Color colour) override;
  void LocalChatInShownRoom(const std::string& text) override;
  std::vector<std::shared_ptr<Globals::ConnectionTarget>> Connections() override;
  std::vector<std::string> ShownRoomHistory() override;
  int64_t ShownRoomHistoryIndex() override;
  // The Operator menu left the bar: the authoring window goes with it.
  void CloseRoomInfoWindow() override;
};

// The colour theme's start-up choice.
class ThemeSide : public StartupServices::Theme {
public:
  void Init() override;
};

// The user's own script (Cyborg.txt): parsed on the shown tab's script host and kept for
// every tab's events.
class ScriptEngineSide : public StartupServices::ScriptEngine {
public:
  void ParseUserScript(const std::string& text) override;
};
// The main window's own re-reading of the user's script goes the same way.
void InstallUserScriptParser();
// The main window's texts re-applied draw every live bubble again.
void InstallBubbleRebuild();
