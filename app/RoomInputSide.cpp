// The room input's hooks as the running program has them: the window's press state, the
// main bar's commands and the records kept with its items, the room view's canvas
// (focus, cursor, repaint, prop drags), the status line, the chat field, the paint tools and the prop bag as the room
// view's own hooks reach them, and the connect window.
#include "app/RoomInputSide.h"

#include "app/AppMenuServices.h"
#include "services/logon/Connect.h"
#include "app/PaintSide.h"
#include "core/GlobalsHelpers.h"
#include "host/KeldarController.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/menus/MenuState.h"
#include "mainwindow/menus/PaintCursors.h"
#include "mainwindow/roomview/ChatEnvironment.h"
#include "mainwindow/roomview/RoomViewHooks.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/DragDrop.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/Label.h"
#include "platform/gui/Mouse.h"
#include "platform/gui/Screen.h"
#include "platform/gui/TextField.h"
#include "platform/draw/Picture.h"
#include "room/TheRoom.h"
#include "room/authoring/LayoutShared.h"
#include "room/input/RoomInputHooks.h"
#include "room/model/RoomModelHooks.h"
#include "ui/Theme.h"
#include "ui/htmllog/ChatLogPrototype.h"
#include "windows/author/author.h"
#include "windows/layouthelper/DoorShapeWindow.h"
#include "windows/paint/paint.h"

namespace {

// A prop taken from a loose prop's menu or dropped on the own avatar is worn as the room's
// script host wears one: on top, nine at most.
void wearProp(TheRoom& room, int64_t propId) { KeldarController::Of(room).DONPROP(propId); }

std::shared_ptr<fw::Canvas> canvas() {
  auto w = MainIfOpen();
  auto view = w ? w->ChatEnvironment1() : nullptr;
  return view ? view->bg : nullptr;
}

class Side : public RoomInputHooks {
public:
  // The user menu's "Get user details": the HTML chat log asks the server and shows the answer.
  void RequestUserDetails(TheRoom& room, int64_t userId, const std::string& name) override {
    ChatLogPrototypeInstance()->RequestUserDetails(room, userId, name);
  }
  bool Blegging() override {
    auto w = MainIfOpen();
    return w && w->blegging;
  }
  void SetBlegging(bool on) override {
    if (auto w = MainIfOpen()) w->blegging = on;
  }
  std::vector<int64_t>& paintpoints() override {
    if (auto w = MainIfOpen()) return w->paintpoints;
    return RoomInputHooks::paintpoints();
  }

  bool MenuExists(const std::string& name) override { return MenuState::Item(name) != nullptr; }
  std::string MenuCaption(const std::string& name) override {
    auto item = MenuState::Item(name);
    return item ? item->Caption() : std::string();
  }
  bool MenuChecked(const std::string& name) override {
    auto item = MenuState::Item(name);
    return item && item->Checked();
  }
  void SetMenuCaption(const std::string& name, const std::string& caption) override {
    if (auto item = MenuState::Item(name)) item->SetCaption(caption);
  }
  void SetAuthoringSpot(int64_t index) override { MenuState::SetAuthoringSpot(index); }
  void SetPictureGrab(const std::string& record) override { MenuState::SetPictureGrab(record); }

  bool IsContextualClick() override { return fw::Mouse::IsContextualClick(); }
  void FocusCanvas() override {
    if (auto c = canvas()) c->SetFocus();
  }
  void InvalidateCanvas() override {
    if (auto c = canvas()) c->Refresh(false);
  }
  int64_t RoomViewLeft() override {
    auto w = MainIfOpen();
    auto view = w ? w->ChatEnvironment1() : nullptr;
    return view ? view->Left() + (view->bg ? view->bg->Left() : 0) : 0;
  }
  int64_t RoomViewTop() override {
    auto w = MainIfOpen();
    auto view = w ? w->ChatEnvironment1() : nullptr;
    return view ? view->Top() + (view->bg ? view->bg->Top() : 0) : 0;
  }
  void SetCursor(Cursor kind) override {
    auto c = canvas();
    if (!c) return;
    std::shared_ptr<fw::MouseCursor> cursor;
    switch (kind) {
      case Cursor::Arrow: cursor = fw::MouseCursor::StandardArrow(); break;
      case Cursor::Finger: cursor = fw::MouseCursor::FingerPointer(); break;
      case Cursor::IBeam: cursor = fw::MouseCursor::IBeam(); break;
      case Cursor::OpenHand: cursor = fw::MouseCursor::HandOpen(); break;
      case Cursor::Pencil: cursor = PaintCursors::Pencil(); break;
      case Cursor::Eyedropper: cursor = PaintCursors::eyedropper(); break;
      case Cursor::Layout: cursor = Globals::LayoutCursor(); break;
    }
    // A cursor the shown room's scripts chose stays in force, and stands for the arrow;
    // only the layout helper shows its own over it.
    auto w = MainIfOpen();
    auto script = w && w->currentroom && w->currentroom->KeldarControl ? w->currentroom->KeldarControl->customCursor
                                                                       : nullptr;
    if (script && kind != Cursor::Layout) cursor = script;
    // Only a change is handed to the desktop.
    if (cursor && c->Cursor() != cursor) c->SetMouseCursor(cursor);
  }
  bool RoomPointer(int64_t& x, int64_t& y) override {
    auto w = MainIfOpen();
    if (!w || !w->currentroom) return false;
    x = w->BGmouseX();
    y = w->BGmouseY();
    return true;
  }
  void SetStatus(const std::string& text, bool accent) override {
    auto w = MainIfOpen();
    if (!w) return;
    w->StatusKind = 1;
    w->SetStatusMsg(text);
    if (auto label = w->StaticText2()) label->SetTextColor(Theme::StatusMsgColor(accent));
  }
  void SetChatField(const std::string& text) override {
    auto w = MainIfOpen();
    if (auto field = w ? w->TextField2() : nullptr) {
      field->SetText(text);
      field->Refresh(false);
    }
  }
  void UpdateEnvironment() override {
    if (auto w = MainIfOpen()) w->UpdateEnvironment();
  }
  // An offline tab's room: the connect window, with that tab's room when it had one.
  void ShowConnect(int64_t roomId) override {
    auto w = Connect::Instance();
    w->Show();
    if (roomId > 0) w->roomid()->SetText(std::to_string(roomId));
  }
  void Beep() override { fw::Beep(); }
  std::shared_ptr<TheRoom> Hold(TheRoom& room) override {
    auto w = MainIfOpen();
    if (!w) return nullptr;
    for (const auto& r : w->roomarray)
      if (r.get() == &room) return r;
    return nullptr;
  }

  bool TextToolOn() override {
    auto& f = RoomViewHooks::Current().TextToolOn;
    return f && f();
  }
  bool StampToolOn() override {
    auto& f = RoomViewHooks::Current().StampToolOn;
    return f && f();
  }
  // The paint tools window's entries, while Draw is ticked.
  bool TextPressActive() override {
    auto p = PaintToolsIfDrawing();
    return p && p->TextPressActive();
  }
  bool StampActive() override {
    auto p = PaintToolsIfDrawing();
    return p && p->StampActive();
  }
  bool PickerArmed() override {
    auto p = PaintToolsIfDrawing();
    return p && p->PickerArmed;
  }
  void SetControlPaint(bool on) override {
    if (auto p = PaintToolsIfDrawing()) p->controlPaint = on;
  }
  void TextPressBegin(int64_t x, int64_t y) override {
    if (auto p = PaintToolsIfDrawing()) p->TextPressBegin(x, y);
  }
  void TextPressEnd(int64_t x, int64_t y) override {
    if (auto p = PaintToolsIfDrawing()) p->TextPressEnd(x, y);
  }
  void StampBegin(int64_t x, int64_t y) override {
    if (auto p = PaintToolsIfDrawing()) p->StampBegin(x, y);
  }
  void StampDragTo(int64_t x, int64_t y) override {
    if (auto p = PaintToolsIfDrawing()) p->StampDragTo(x, y);
  }
  void StampEnd() override {
    if (auto p = PaintToolsIfDrawing()) p->StampEnd();
  }
  void HoverAt(int64_t x, int64_t y) override {
    if (auto p = PaintToolsIfDrawing()) p->HoverAt(x, y);
  }
  void TakePickedColor(fw::Color colour) override {
    if (auto p = PaintToolsIfDrawing()) p->TakePickedColor(colour);
  }
  void DrawNthLine(TheRoom&, bool filled, bool behind, fw::Color colour, int64_t size,
                   const std::vector<int64_t>& points) override {
    if (auto w = MainIfOpen()) w->DrawNthLine(filled, behind, colour, size, points);
  }

  bool RectHitsEmbed(int64_t left, int64_t top, int64_t width, int64_t height) override {
    auto w = MainIfOpen();
    auto view = w ? w->ChatEnvironment1() : nullptr;
    return view && view->RectHitsEmbed(left, top, width, height);
  }

  bool LayoutHelperOpen() override { return Globals::LayoutHelperWin != nullptr; }
  void LayoutHelperShow() override { AppMenuServices::Get().ShowLayoutHelper(); }
  bool SetAuthoring(bool on) override {
    if (!MenuState::Item("OperatorAuthoring")) return false;
    MenuState::SetChecked("OperatorAuthoring", on);
    return true;
  }
  int64_t LayoutSnapStep() override { return Globals::LayoutSnapStep(); }
  // Made anew for each use; its outline is read once its modal loop has returned.
  std::vector<int64_t> OpenDoorShapeWindow(TheRoom&) override {
    auto w = std::make_shared<DoorShapeWindow>();
    w->ShowModal();
    return w->shape;
  }
  // The authoring window on the spot; the check mark says it is open for one.
  void ShowSpotInfo(TheRoom& room, const SpotInfoPage& page) override {
    MenuState::SetChecked("OperatorDoorInfo", true);
    author::Instance()->ShowSpotInfo(room, page);
  }
  void CloseSpotInfo() override {
    if (auto w = author::IfOpen()) w->Close();
    MenuState::SetChecked("OperatorDoorInfo", false);
  }

  void StartPropDrag(const PropDragRecord& record, int64_t left, int64_t top, int64_t width, int64_t height,
                     const std::shared_ptr<fw::Picture>& picture) override {
    auto w = MainIfOpen();
    auto c = canvas();
    if (!w || !c || record.props.empty()) return;
    // The rectangle comes in window pixels; the drag starts from the canvas.
    fw::DragItem drag(*c, left - RoomViewLeft(), top - RoomViewTop(), width, height);
    drag.SetText(std::to_string(record.props.front().first));
    if (picture) drag.DragPicture = picture;
    drag.Cursor = fw::MouseCursor::HandClosed();
    w->SetBGcursor(drag.Cursor);
    w->Show();  // the drag goes out from the window in front
    PropDragScope scope(record);
    drag.Drag();
  }
  bool PropBagSaveFav(int64_t id, uint32_t crc) override {
    auto& f = RoomViewHooks::Current().PropBagSaveFav;
    return f && f(int32_t(id), crc, true);
  }
  void updatepropwindow() override {
    if (auto& f = RoomViewHooks::Current().updatepropwindow) f();
  }
  void DONPROP(TheRoom& room, int64_t propId) override { wearProp(room, propId); }
};

}  // namespace

void InstallRoomInput() {
  RoomInputHooks::Install(std::make_shared<Side>());
  auto& v = RoomViewHooks::Current();
  v.DONPROP = wearProp;
  v.bgmousedown = [](TheRoom& room, int64_t x, int64_t y) {
    // A press may pop up a menu, whose nested loop could see the tab closed.
    const auto keep = RoomInputHooks::Current().Hold(room);
    return room.bgmousedown(x, y);
  };
  v.bgmousedrag = [](TheRoom& room, int64_t x, int64_t y) { room.bgmousedrag(x, y); };
  v.BGmousemove = [](TheRoom& room, int64_t x, int64_t y) { room.BGmousemove(x, y); };
  v.bgmouseup = [](TheRoom& room, int64_t x, int64_t y) { room.bgmouseup(x, y); };
  v.MouseOverUser = [](TheRoom& room, int64_t x, int64_t y) { room.MouseOverUser(x, y); };
  v.MouseOverDoor = [](TheRoom& room, int64_t x, int64_t y) { room.MouseOverDoor(x, y); };
  v.MouseOverUserINDEX = [](TheRoom& room, int64_t x, int64_t y) { return room.MouseOverUserINDEX(x, y); };
  v.PaintCanvasTip = [](TheRoom& room, fw::Graphics& g, int64_t width, int64_t height) {
    room.PaintCanvasTip(g, width, height);
  };
  v.LayoutAddPin = [](TheRoom& room, int64_t x, int64_t y) { Globals::LayoutAddPin(room, x, y); };
  MainWindowServices::Current().FaceKeys = [](TheRoom& room, bool checkOnly) { return room.keydownface(checkOnly); };
  RoomModelHooks::Current().SetEditModePaused = [](TheRoomModel& model, bool paused) {
    if (auto* room = dynamic_cast<TheRoom*>(&model)) room->SetEditModePaused(paused);
  };
}

void UninstallRoomInput() {
  RoomInputHooks::Install(nullptr);
  auto& v = RoomViewHooks::Current();
  v.bgmousedown = nullptr;
  v.bgmousedrag = v.BGmousemove = v.bgmouseup = nullptr;
  v.MouseOverUser = v.MouseOverDoor = nullptr;
  v.MouseOverUserINDEX = nullptr;
  v.PaintCanvasTip = nullptr;
  v.LayoutAddPin = nullptr;
  MainWindowServices::Current().FaceKeys = nullptr;
  RoomModelHooks::Current().SetEditModePaused = nullptr;
}
