#include "mainwindow/menus/SoundMenu.h"

#include "core/audiodeclares.h"
#include "mainwindow/Main.h"
#include "mainwindow/chatbar/ChatBarServices.h"

namespace SoundMenu {

void Soundvolume(Main& w, int64_t index) { w._Soundvolume_Action(index); }

void OptionsMuteSounds(Main& w) { w._OptionsMuteSounds_Action(); }

void Bind(Main&) {
  auto& s = ChatBarServices::Current();
  if (!s.SetVolumeStep) s.SetVolumeStep = [](int64_t step) { audiodeclares::volume(step); };
  if (!s.StopSound) s.StopSound = [] { audiodeclares::stop(); };
  if (!s.StopMidi) s.StopMidi = [] { audiodeclares::midistop(); };
}

}  // namespace SoundMenu
