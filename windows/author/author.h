#pragma once
// The room authoring window "Author": one page panel whose four pages edit one spot of a
// room (page 0), the room's own settings (1), the spot's pictures (2) and its script (3).
// There is one; Instance() makes it on first use or after a close, IfOpen() never does.
// The room fills it (the spot page through the room input's ShowSpotInfo, the room page
// through the room model's ShowRoomInfo); its OK buttons write the room's records and send
// the whole room to the server.
//
// Edges:
// - The window keeps the spot object it was opened on beside its index: an apply writes
//   only to that object while it is still one of the room's spots, else it closes and
//   writes nothing (another operator's save or a delete may have moved the list).
// - Prompts, file dialogs and the delete alert run nested loops in which a room may
//   arrive and close or refill the window: after each wait a handler acts only while the
//   window is still open on the same room and spot (`StillOn`).
// - Closing ends the room's edit pause and clears the Operator menu's two marks.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Color.h"
#include "platform/gui/Window.h"
#include "ui/ThemeAware.h"

namespace fw {
class Canvas;
class Graphics;
class Label;
class PagePanel;
class Picture;
class Separator;
class TextField;
}  // namespace fw
class DoorInfo;
class SuperTextArea;
class TexAreaSearch;
class TheRoom;
class ThemedBevelButton;
class ThemedButton;
class ThemedCheckBox;
class ThemedList;
class ThemedListRow;
class ThemedPopupMenu;
struct RoomInfoPage;
struct SpotInfoPage;

// The window's fields that are no controls, defaults beside them.
struct authorState {
  bool dontchange { false };
  int64_t doorindex { 0 };
  bool lock { false };
  std::shared_ptr<TheRoom> parentroom;
  std::weak_ptr<DoorInfo> doorspot;  // the spot the spot page was filled from
  int64_t picClickCol { -1 };
  double picClickUS { 0 };
  bool picQuiet { false };
  bool RoomInfoRanks { true };
  fw::Color picThumbBg {};
  bool picThumbsMade { false };
  std::map<std::string, std::shared_ptr<fw::Picture>> picThumbs;  // folded name -> picture
  double picThumbScale { 0 };
  // The size last asked for, until the window reports its new size (0: none pending).
  int64_t sizeAskedW { 0 }, sizeAskedH { 0 };
  // The last switch to the script page gave it its stored size.
  bool scriptPageSizeRestored { false };
};

// The room key window opens from the lock canvas; until it exists, nothing answers.
struct RoomKeyHooks {
  virtual ~RoomKeyHooks() = default;
  virtual void Show(class author& window, bool ISlocked, bool authorlock) { (void)window, (void)ISlocked, (void)authorlock; }
  static RoomKeyHooks& Current();
  static void Install(std::shared_ptr<RoomKeyHooks> hooks);
};

#define KC_AUTHOR_CONTROLS(X) \
  X(fw::PagePanel, PagePanel1) \
  X(fw::Canvas, Canvas1) \
  X(fw::Canvas, picPreview) \
  X(fw::Label, lblDropRank) \
  X(fw::Label, lblFreezeRank) \
  X(fw::Label, lblLooseHdr) \
  X(fw::TextField, doorname) \
  X(fw::TextField, doordest) \
  X(fw::TextField, doorid) \
  X(fw::TextField, state) \
  X(fw::TextField, points) \
  X(fw::TextField, roomid) \
  X(fw::TextField, roomname) \
  X(fw::TextField, roompict) \
  X(fw::TextField, roomartist) \
  X(ThemedPopupMenu, doorType) \
  X(ThemedPopupMenu, roomlist) \
  X(ThemedPopupMenu, doorimagelayer) \
  X(ThemedPopupMenu, popDropRank) \
  X(ThemedPopupMenu, popFreezeRank) \
  X(ThemedCheckBox, chkFrozen) \
  X(ThemedButton, PushButton1) \
  X(ThemedButton, PushButton2) \
  X(ThemedButton, PushButton3) \
  X(ThemedButton, PushButton4) \
  X(ThemedButton, PushButton5) \
  X(ThemedButton, PushButton6) \
  X(ThemedButton, savebutton) \
  X(ThemedButton, BevelButton6) \
  X(ThemedButton, BevelButton8) \
  X(ThemedButton, BevelButton81) \
  X(ThemedBevelButton, BevelButton1) \
  X(ThemedBevelButton, BevelButton2) \
  X(ThemedBevelButton, BevelButton3) \
  X(ThemedBevelButton, BevelButton7) \
  X(ThemedBevelButton, entrypassBtn) \
  X(ThemedList, picList) \
  X(SuperTextArea, EditField1) \
  X(TexAreaSearch, TexAreaSearch1)

class author : public fw::Window, public ThemeAware, public authorState {
public:
  static std::shared_ptr<author> Instance();
  static std::shared_ptr<author> IfOpen();

  author();

  // ---- what the room hands in
  void ShowSpotInfo(TheRoom& room, const SpotInfoPage& page);
  void FillRoomInfo(TheRoom& room, const RoomInfoPage& page);
  void ShowRoomPage();

  // ---- controls, by name
#define KC_AUTHOR_DECLARE(type, name) std::shared_ptr<type> name() const;
  KC_AUTHOR_CONTROLS(KC_AUTHOR_DECLARE)
#undef KC_AUTHOR_DECLARE
  // The option boxes and labels that carry a number in their name.
  std::shared_ptr<ThemedCheckBox> option(int64_t n) const;    // options1 ... options9
  std::shared_ptr<ThemedCheckBox> CheckBox(int64_t n) const;  // CheckBox1 ... CheckBox8
  std::shared_ptr<fw::Label> Label(const std::string& name) const;

  // ---- pages and lock canvas
  void PagePanel1_Change();
  void PagePanel1_Open();
  void BevelButton1_Action();
  void BevelButton2_Action();
  void Canvas1_Paint(fw::Graphics& g);
  bool Canvas1_MouseDown();
  // ---- spot page
  void loadsomeinfo();
  void loaddoorlist();
  void loadroomlist();
  void doorType_Open();
  void doorType_Change();
  void roomlist_Change();
  void doordest_TextChange();
  void doorimagelayer_Open();
  void PushButton1_Action();
  void PushButton2_Action();
  void PushButton3_Action();
  // ---- room page
  void BevelButton3_Action();
  void entrypassBtn_Action();
  void PushButton4_Action();
  void PushButton5_Action();
  void PushButton6_Action();
  void CheckBox8_Action();
  void chkFrozen_Action();
  void LayoutRoomInfo(bool showRanks);
  void PropRanksArrived(int64_t dropRank, int64_t freezeRank);
  int64_t RoomPageHeight() const;
  void LinuxEnsureMinHeight();
  void LinuxApplyPageHeight();
  // ---- pictures page
  void SetupPicList();
  void LayoutPicPage();
  std::shared_ptr<ThemedListRow> PicAddRow(const std::string& name, int64_t transparency, int64_t x, int64_t y);
  void PicRowXY(const ThemedListRow* row, int64_t& x, int64_t& y) const;
  void PicSetTransparency(ThemedListRow& row, int64_t value);
  void PicEditTransparency(ThemedListRow& row);
  void PicRename(ThemedListRow& row);
  void PicQuietSelect(const ThemedListRow* row);
  bool picList_CellClick(int64_t row, int64_t column, int64_t x, int64_t y);
  void picList_RowAction(int64_t row);
  void picList_SelectionChanged();
  void BevelButton7_BuildMenu();
  void BevelButton7_Action();
  void BevelButton8_Action();
  void BevelButton81_Action();
  bool picList_PaintCell(fw::Graphics& g, int64_t column, ThemedListRow& row, bool selected);
  void picPreview_Paint(fw::Graphics& g);
  std::shared_ptr<fw::Picture> PicThumb(const std::string& name);
  std::shared_ptr<fw::Picture> PicImageFor(const std::string& name) const;
  double PicDeviceScale() const { return 1.0; }
  // ---- script page and life
  void BevelButton6_Action();
  void savebutton_Action();
  bool _EditFind_Action();

  void Event_Open() override;
  void Event_Activate() override;
  bool Event_CancelClose(bool appQuitting) override;
  void Event_Close() override;
  void Event_Resized() override;
  void Event_Resizing() override;
  bool Event_KeyDown(const std::string& key) override;
  void ApplyTheme() override;

  // Resize, remembered until the display has carried it out: what the window reports lags
  // behind a request, and a page switch reads it straight after its own.
  void ResizeTo(int64_t w, int64_t h);
  int64_t W() const { return sizeAskedW ? sizeAskedW : Width(); }
  int64_t H() const { return sizeAskedH ? sizeAskedH : Height(); }

  // The edited spot when it is still one of the room's spots (its index follows it).
  std::shared_ptr<DoorInfo> EditedSpot();
  // The window is still open on this room and spot: a handler goes on after a wait.
  bool StillOn(const TheRoom* room, const DoorInfo* spot) const;

private:
  void CreateControls();
  void BindEvents();
  void SetPageGeometry(int64_t minW, int64_t minH, int64_t maxW, int64_t maxH, int64_t w, int64_t h);
  void say(const std::string& line);  // a talk line of the edited room
};
