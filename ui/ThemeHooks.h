#pragma once
// The main window's chrome that a theme switch recolours. The main window installs these;
// each answers only for a main window that exists already and never makes one. With none
// installed, a switch leaves the main window's chrome to the main window.
#include <functional>

namespace fw {
class Label;
class TextField;
}  // namespace fw

namespace ThemeHooks {
// True when the main window is open (it must not be made by asking).
inline std::function<bool()> MainExists;
// The main window back to painting no background of its own, as it opens: its chat bar
// then shows the same ground after a switch as at start-up.
inline std::function<void()> ClearMainBackColor;
// The toolbar's and the connection tab strip's own theming, when they exist.
inline std::function<void()> ApplyToolbarTheme;
inline std::function<void()> ApplyTabStripTheme;
// The chat input field (nullptr when none), then its frame and scroll skins brought in line.
inline std::function<fw::TextField*()> ChatInputField;
inline std::function<void()> UpdateFieldFrame;
inline std::function<void()> SyncScrollSkins;
// The user-count label and the status label (nullptr when none).
inline std::function<fw::Label*()> PopulationLabel;
inline std::function<fw::Label*()> StatusLabel;
// Has the current room colour the status label itself; false when no room is connected.
inline std::function<bool()> SetWhisperStatusOfCurrentRoom;

inline void Clear() {
  MainExists = nullptr;
  ClearMainBackColor = nullptr;
  ApplyToolbarTheme = ApplyTabStripTheme = UpdateFieldFrame = SyncScrollSkins = nullptr;
  ChatInputField = nullptr;
  PopulationLabel = StatusLabel = nullptr;
  SetWhisperStatusOfCurrentRoom = nullptr;
}
}  // namespace ThemeHooks
