/*
 * Runs the opening steps common to the import dialogs and turns a size value into a bound for the
 * picture.
 */
#include "windows/avatar/ImportDialogs.h"

#include <algorithm>

#include "core/GlobalsHelpers.h"
#include "platform/gui/Label.h"
#include "platform/gui/Window.h"
#include "props/PropPaste.h"
#include "ui/Theme.h"
#include "ui/ThemedButton.h"
#include "windows/bag/BagPanel.h"

namespace ImportDialogs {

void Opened(fw::Window& dialog, ThemedButton& ok, ThemedButton& cancel, fw::Label& sizeLabel) {
  Globals::flipcancelbuttonwithokbutton(ok, cancel);
  try {
    Theme::Apply(&dialog);
  } catch (...) {
    // The dialog opens unthemed.
  }
  // Set after the theme, so this colour is the one that stays.
  sizeLabel.SetTextColor(Theme::GetColor("text_primary"));
  BagPanel::KeepAboveBag(&dialog);
}

void SizeFor(int64_t value, int64_t cap, int64_t& w, int64_t& h) {
  // Value 44 gives a bound of 88; with cap 220, values above 176 stay at 220.
  PropM::FitInto(std::min<int64_t>(value + 44, cap), w, h);
}

}  // namespace ImportDialogs
