#pragma once
// The smiley window: the 13 faces as buttons in the own user's colour, a grid of the 16
// face colours, the smiley set popup and the number-pad hint. A face or colour chosen here
// goes to the server of the tab on show and to the own user's record there; the set
// changes only what this client draws. One window, through Instance.
//
// Edges: with no own user (no tab, not signed on) the faces show grey, from copies of the
// cached pictures, and nothing is sent. A drag through the grid sends each cell once.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/PrefWatch.h"
#include "platform/files/FolderItem.h"
#include "platform/gui/Window.h"

namespace fw {
class Canvas;
class GroupBox;
class Label;
class Picture;
}
class ThemedBevelButton;
class ThemedPopupMenu;
struct UserInfo;
class TheRoom;

class smileys : public fw::Window {
public:
  static std::shared_ptr<smileys> Instance();  // shown
  static std::shared_ptr<smileys> IfOpen();

  smileys();

  bool open { false };  // the popup is filled; its changes count from then on

  std::shared_ptr<fw::Canvas> Canvas1;
  std::shared_ptr<fw::GroupBox> GroupBox1;
  std::shared_ptr<ThemedPopupMenu> PopupMenu1;
  std::shared_ptr<fw::Label> lblSmileySetCaption, lblKeysHint;
  std::shared_ptr<ThemedBevelButton> BevelButton1(int64_t index) const;

  void Canvas1_Open();
  void PopupMenu1_Open();
  void PopupMenu1_Change();
  // The popup on the set the store names, when it lists it.
  void ShowChosenSet();
  void Event_Open() override;
  void Event_Close() override;
  bool Event_KeyDown(const std::string& key) override;

  void loadicons();
  // The set in Pref::smilefile into the bag's faces, the rooms' props, an open window's
  // buttons and the shown room.
  static void TakeChosenSet();
  void selectfacecolor(int64_t x, int64_t y);
  void selectsmiley(int64_t face);

  // ---- without a display
  // The colour cell under a point of a grid this size, -1 for none: two rows of eight,
  // cells ceil((w-2)/8) wide and ceil((h-2)/2) high from (1, 1), counted row by row.
  static int64_t CellAt(int64_t width, int64_t height, int64_t x, int64_t y);
  // The colour of cell n: hue n/16 at full saturation and value.
  static uint32_t CellColour(int64_t n);
  // The set files, in the order the set loader searches their folders, each name once
  // (the first folder holding it is the one the loader reads): visible ".png" entries.
  static std::vector<std::string> ListSets();
  // A grey copy; the picture itself is left as it is (the prop cache shares it).
  static std::shared_ptr<fw::Picture> GreyCopy(const fw::Picture& picture);

private:
  int64_t rowOfChosenSet() const;  // -1: not listed
  PrefWatch::Token watch_;
  // The shown tab and its own user, when signed on.
  static TheRoom* room();
  static UserInfo* ownUser();
};
