// The environment colour, the version number, the menu check marks kept for the menu bar,
// and the initial values of every setting.
#include "core/Pref.h"
#include "core/PrefWatch.h"

namespace Pref {

namespace {
// The initial values as the program starts with them, taken once before anything changes.
struct InitialValues {
#define KC_PREF_COPY(type, name, init) type name = init;
  KC_PREF_PROPERTIES(KC_PREF_COPY)
#undef KC_PREF_COPY
};
}  // namespace

void ResetToInitialValues() {
  static const InitialValues initial;
#define KC_PREF_RESET(type, name, init) name = initial.name;
  KC_PREF_PROPERTIES(KC_PREF_RESET)
#undef KC_PREF_RESET
  kdns.reset();
  kdnsMtime = 0;
  menuChecks.clear();
}

bool MenuChecked(const std::string& item) {
  if (GetMenuCheck) return GetMenuCheck(item).value_or(false);
  auto it = menuChecks.find(item);
  return it != menuChecks.end() && it->second;
}

void SetMenuChecked(const std::string& item, bool checked) {
  if (SetMenuCheck) SetMenuCheck(item, checked);
  else menuChecks[item] = checked;
}

void SetCurrentDecoration(int64_t id) {
  if (id < 0) id = 0;
  if (currentDecorationID == id) return;
  currentDecorationID = id;
  PrefWatch::Changed();
}

void SetEnvoColor(fw::Color colour) {
  if (SetToolbarCustomColor) SetToolbarCustomColor(colour);
  if (PropBagOpen && PropBagOpen() && SetBagBackColor) SetBagBackColor(colour);
  if (FocusRoom) FocusRoom();
}

int64_t versionNumber() { return Globals::AppVersionCode(); }

}  // namespace Pref
