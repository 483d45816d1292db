#include "mainwindow/menus/SoundMenu.h"

#include "core/audiodeclares.h"
#include "mainwindow/Main.h"
#include "platform/gui/MenuItem.h"

namespace SoundMenu {

namespace {
int64_t checkedStep(Main& w) {
  for (int64_t i = 0;; ++i) {
    auto item = w.Soundvolume(i);
    if (!item) return 0;
    if (item->Checked()) return i;
  }
}
}  // namespace

void Soundvolume(Main& w, int64_t index) {
  for (int64_t i = 0;; ++i) {
    auto item = w.Soundvolume(i);
    if (!item) break;
    item->SetChecked(false);
  }
  if (auto item = w.Soundvolume(index)) item->SetChecked(true);
  if (index == 0) {
    audiodeclares::stop();
    audiodeclares::midistop();
  }
  audiodeclares::volume(index);
}

void OptionsMuteSounds(Main& w) {
  const int64_t step = checkedStep(w);
  if (step > 0) {
    muteMemory = step;
    Soundvolume(w, 0);
    return;
  }
  if (muteMemory <= 0) muteMemory = 10;
  Soundvolume(w, muteMemory);
}

void Bind(Main& w) {
  if (!w.HasMenuHandler("Soundvolume"))
    w.AddMenuHandler("Soundvolume", [&w](fw::MenuItem& item) {
      Soundvolume(w, item.ArrayIndex());
      return true;
    });
  if (!w.HasMenuHandler("OptionsMuteSounds"))
    w.AddMenuHandler("OptionsMuteSounds", [&w](fw::MenuItem&) {
      OptionsMuteSounds(w);
      return true;
    });
}

}  // namespace SoundMenu
