#pragma once
// The sounds window: the sound files of the shown tab's server and of the shared media
// folder, played to the room as a ")name" line; Stop ends local playback; the slider sets
// the volume step the Edit menu shows. One window, through Instance.
//
// Edges: the list is rebuilt on each tab switch and server-info message while the window
// is open, losing its selection. A name the room could not play back whole (a blank, say)
// is not sent: the tab's log says why.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/PrefWatch.h"
#include "platform/files/FolderItem.h"
#include "platform/gui/Window.h"

namespace fw {
class Label;
class Slider;
}
class SuperListBox;
class ThemedBevelButton;

class sounds : public fw::Window {
public:
  static std::shared_ptr<sounds> Instance();  // shown
  static std::shared_ptr<sounds> IfOpen();

  sounds();

  std::shared_ptr<ThemedBevelButton> BevelButton1, BevelButton2;  // Play, Stop
  std::shared_ptr<SuperListBox> ListBox1;
  std::shared_ptr<fw::Slider> Slider1;
  std::shared_ptr<fw::Label> volumelabel;

  void BevelButton1_Action();
  void BevelButton2_Action();
  void ListBox1_DoubleClick();
  void Slider1_ValueChanged();
  void Event_Open() override;
  void Event_Close() override;
  bool Event_KeyDown(const std::string& key) override;
  void listsounds();

  // ---- without a display
  // The rows of these folders in order: every item but hidden ones, names starting with
  // "." and names ending in ".tmp" (downloads still under way); missing folders are skipped.
  static std::vector<std::string> ListSoundFiles(const std::vector<fw::FolderItem>& folders);
  // The folders listed for a server's media folder name (empty: none known yet).
  static std::vector<fw::FolderItem> SoundFolders(const fw::FolderItem& data, const std::string& serverMedia);
  // Whether a room plays this name back whole: letters, digits, ".", "_" and "-" only.
  static bool PlayableByName(const std::string& name);
  static std::string VolumeText(int64_t step);

  // The slider and its label at the step the menu has.
  void ShowVolumeStep();

private:
  void play(const std::string& name);
  PrefWatch::Token watch_;
  bool following_ { false };  // the slider set from the menu's step: not the user's move
};
