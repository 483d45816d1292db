/*
 * Keeps the menu's volume mark and the player's volume in agreement, going through the replaceable
 * services of ChatBarServices where they are set and to audiodeclares otherwise.
 */
#include "mainwindow/menus/SoundMenu.h"

#include <algorithm>
#include <string>

#include "core/audiodeclares.h"
#include "mainwindow/Main.h"
#include "mainwindow/chatbar/ChatBarServices.h"
#include "mainwindow/menus/MenuState.h"
#include "platform/gui/MenuItem.h"

namespace SoundMenu {

int64_t Step() {
  for (int64_t i = 0;; ++i) {
    auto item = MenuState::Item("Soundvolume" + std::to_string(i));
    if (!item) return 0;
    if (item->Checked()) return i;
  }
}

void SetStep(int64_t step) {
  // All marks are cleared first because Step returns the lowest one it finds; a leftover mark at 2
  // would hide a new one at 7.
  for (int64_t i = 0;; ++i) {
    auto item = MenuState::Item("Soundvolume" + std::to_string(i));
    if (!item) break;
    item->SetChecked(false);
  }
  const int64_t s = std::clamp<int64_t>(step, 0, 10);
  if (auto item = MenuState::Item("Soundvolume" + std::to_string(s))) item->SetChecked(true);
  auto& services = ChatBarServices::Current();
  if (services.SetVolumeStep) services.SetVolumeStep(s);
  else audiodeclares::volume(s);
}

void Soundvolume(Main& w, int64_t index) { w._Soundvolume_Action(index); }

void OptionsMuteSounds(Main& w) { w._OptionsMuteSounds_Action(); }

void Bind(Main&) {
  auto& s = ChatBarServices::Current();
  // Only empty services are filled, so one set earlier stays and a second Bind changes nothing.
  if (!s.SetVolumeStep) s.SetVolumeStep = [](int64_t step) { audiodeclares::volume(step); };
  if (!s.StopSound) s.StopSound = [] { audiodeclares::stop(); };
  if (!s.StopMidi) s.StopMidi = [] { audiodeclares::midistop(); };
}

}  // namespace SoundMenu
