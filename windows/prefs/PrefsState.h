#pragma once
// The preferences window's own fields beside its controls.
#include <cstdint>
#include <vector>

struct PrefsState {
  // Closing writes nothing back; set by the reset of all settings just before its close.
  bool dontSave { false };
  // One flag per page index, true once that pane was filled from the store; sized when
  // the window opens (13 flags, indexes 0 to 11 used).
  std::vector<bool> iViewedTab;
  // True while the window itself sets the app-lock check box, whose handler then ignores it.
  bool mAppLockSync { false };
  // How often each pane was filled (a pane is filled once per window): what the opening,
  // the sidebar and the page panel led to.
  std::vector<int64_t> mLoads = std::vector<int64_t>(12, 0);
  int64_t mSaves { 0 };  // how often closing saved
  // Wrong answers to the lock's current-password question in this window's life.
  int64_t mLockWrongAnswers { 0 };
};
