#pragma once
// The preferences window's own fields beside its controls.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace fw {
class Control;
}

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
  // What a control shows: a box's or slider's value, a popup's row and its text, a field's
  // text, a swatch's colour.
  struct Shown {
    int64_t number { 0 };
    std::string text;
    bool operator==(const Shown&) const = default;
  };
  // Per pane: the settings record and every control as they stood when the pane was filled
  // (or last followed the store). A control showing otherwise now is the user's change.
  struct Filled {
    std::string record;
    std::map<const fw::Control*, Shown> shown;
  };
  std::vector<Filled> mFilled = std::vector<Filled>(12);
  int64_t mSaves { 0 };  // how often closing saved
  // Wrong answers to the lock's current-password question in this window's life.
  int64_t mLockWrongAnswers { 0 };
};
