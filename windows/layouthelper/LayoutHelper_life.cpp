// The layout helper's life: its controls from one table, opening (theme, place, authoring
// switched on for it, the label options, the authoring windows kept above it), closing
// (place saved, pins gone, windows handed back, authoring and the room's cursor as they
// were), its keys, the room and spots it works on, and the one-window operations.
#include <algorithm>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "mainwindow/Main.h"
#include "mainwindow/menus/MenuState.h"
#include "mainwindow/roomview/ChatEnvironment.h"
#include "mainwindow/MainTabsHooks.h"
#include "platform/gui/Application.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/Label.h"
#include "platform/gui/LayoutTable.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/TextField.h"
#include "room/TheRoom.h"
#include "room/authoring/LayoutShared.h"
#include "room/model/DoorInfo.h"
#include "room/model/RoomViewState.h"
#include "ui/Theme.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedKinds.h"
#include "ui/ThemedPopupMenu.h"
#include "windows/author/author.h"
#include "windows/layouthelper/LayoutHelper.h"
#include "windows/layouthelper/LayoutRows.h"

namespace {
using fw::ControlSpec;
using LayoutRows::Row;
using LayoutRows::Settings;

// The text comes first and the extra settings are appended after it, so a caller passes only what
// differs from a plain label.
ControlSpec label(const char* name, int64_t l, int64_t t, int64_t w, int64_t h, int64_t tab, const std::string& text,
                  Settings more = {}) {
  Settings s {{"Text", text}};
  s.insert(s.end(), more.begin(), more.end());
  return Row(name, "Label", l, t, w, h, tab, s);
}
ControlSpec field(const char* name, int64_t l, int64_t t, int64_t tab) {
  // Five characters include a minus sign, so the lowest number that can be typed is -9999.
  return Row(name, "TextField", l, t, 70, 22, tab, {{"MaximumCharactersAllowed", "5"}});
}
// The themed buttons and check boxes take no keyboard focus: it moves among the four
// fields and the two lists.
ControlSpec clickable(const char* name, const char* kind, int64_t l, int64_t t, int64_t w, int64_t h, int64_t tab,
                      const std::string& caption) {
  return Row(name, kind, l, t, w, h, tab, {{"Caption", caption}}, [](fw::Control& c) { c.SetTabStop(false); });
}

// Each name must match an entry of KC_LAYOUT_CONTROLS letter for letter, because the accessors
// look controls up by that text and the compiler cannot notice a difference. The numbers after the
// name are left, top, width, height and the tab position. Rows stand in two columns, from 12 to
// 308 and from 332 to 628, inside the 640 wide window. A new control needs both a row here and an
// entry in the macro.
std::vector<ControlSpec> controlRows() {
  using namespace Strings;
  const Settings bold {{"Bold", "true"}}, hint {{"Multiline", "true"}, {"TextSize", "11"}};
  return {
      label("lblMouse", 12, 12, 296, 18, 0, ""),
      label("lblRoom", 12, 32, 296, 18, 1, ""),
      label("lblUnder", 12, 52, 296, 18, 2, ""),
      clickable("chkNumbers", "ThemedCheckBox", 12, 78, 296, 20, 3, layoutNumbers()),
      clickable("chkNames", "ThemedCheckBox", 12, 100, 296, 20, 4, layoutNames()),
      label("lblGrid", 12, 130, 150, 18, 5, layoutGrid()),
      Row("popGrid", "ThemedPopupMenu", 166, 127, 100, 22, 6, {}, [](fw::Control& c) { c.SetTabStop(false); }),
      label("lblSelHead", 12, 162, 296, 18, 7, layoutSelected(), bold),
      label("lblSel", 12, 182, 296, 18, 8, ""),
      label("lblSelScript", 12, 202, 296, 32, 9, "", {{"Multiline", "true"}}),
      label("lblSelPics", 12, 236, 296, 18, 10, ""),
      label("lblLeft", 12, 264, 58, 18, 11, layoutLeft()),
      field("txtLeft", 72, 262, 12),
      label("lblTop", 164, 264, 58, 18, 13, layoutTop()),
      field("txtTop", 224, 262, 14),
      label("lblWidth", 12, 294, 58, 18, 15, doorshapeWidth()),
      field("txtWidth", 72, 292, 16),
      label("lblHeight", 164, 294, 58, 18, 17, doorshapeHeight()),
      field("txtHeight", 224, 292, 18),
      clickable("btnApply", "ThemedButton", 12, 324, 90, 22, 19, layoutApply()),
      clickable("btnCenterH", "ThemedButton", 108, 324, 96, 22, 20, layoutCenterH()),
      clickable("btnCenterV", "ThemedButton", 210, 324, 98, 22, 21, layoutCenterV()),
      clickable("btnCopy", "ThemedButton", 12, 354, 190, 22, 22, layoutCopy()),
      clickable("btnShape", "ThemedButton", 210, 354, 98, 22, 23, layoutShape()),
      clickable("btnUndo", "ThemedButton", 12, 384, 190, 22, 24, layoutUndo()),
      label("lblKeysHint", 12, 416, 296, 50, 25, layoutKeysHint(), hint),
      label("lblDoorsHead", 332, 12, 178, 18, 26, layoutDoors(), bold),
      Row("lstDoors", "ListBox", 332, 32, 296, 120, 27,
          {{"ColumnCount", "4"}, {"ColumnWidths", "22,22,40,*"}, {"HasHeading", "false"}}),
      clickable("btnDoorDelete", "ThemedButton", 514, 8, 114, 22, 37, deletedoor()),
      label("lblPinsHead", 332, 164, 296, 18, 28, layoutPins(), bold),
      clickable("chkPins", "ThemedCheckBox", 332, 186, 296, 20, 29, layoutPinsChk()),
      Row("lstPins", "ListBox", 332, 212, 196, 100, 30, {{"HasHeading", "false"}, {"MultiSelect", "true"}}),
      clickable("btnRemove", "ThemedButton", 536, 212, 92, 22, 31, layoutRemove()),
      clickable("btnClear", "ThemedButton", 536, 242, 92, 22, 32, layoutClear()),
      label("lblMeasure", 332, 318, 296, 18, 33, ""),
      clickable("btnPinsNew", "ThemedButton", 332, 342, 296, 22, 34, layoutPinsNew()),
      clickable("btnPinsFit", "ThemedButton", 332, 372, 296, 22, 35, layoutPinsFit()),
      label("lblHint", 332, 404, 296, 38, 36, layoutPinsHint(), hint),
  };
}

// shared_from_this needs a shared pointer that already owns the window, so this works from
// Event_Open and Event_Close but would throw in the constructor.
Pref::FrameworkWindow placed(fw::Window& w) { return Pref::FrameworkWindow(w.shared_from_this()); }
}  // namespace

// Turns each entry of the control list into an accessor that finds the control by its own name:
// lblMouse() asks for "lblMouse".
#define KC_LAYOUT_DEFINE(type, name) \
  std::shared_ptr<type> LayoutHelper::name() const { return ControlAs<type>(#name); }
KC_LAYOUT_CONTROLS(KC_LAYOUT_DEFINE)
#undef KC_LAYOUT_DEFINE

LayoutHelper::LayoutHelper() : fw::Window(Kind::Floating, Placement::WindowSystem, 640, 478) {
  SetResizeable(false);
  SetTitleBarBoxes(true, false, false);
  // The themed kinds come before the table, whose rows name ThemedButton, ThemedCheckBox and
  // ThemedPopupMenu.
  InstallThemedControlKinds();
  fw::LayoutTable::Apply(*this, controlRows());
  btnApply()->SetDefault(true);
  btnDoorDelete()->SetEnabled(false);
  // A short list keeps its whole width: no bar over nothing to scroll.
  for (auto list : {lstDoors(), lstPins()}) list->SetScrollBarWhenNeeded(true);
  // The handlers are attached through the accessors, so the table must have made the controls by
  // now.
  bindHandlers();
  tmrPoll.SetPeriod(150);
  tmrPoll.Action = [this](fw::Timer&) { tmrPoll_Action(); };
  tmrPoll.SetRunMode(fw::Timer::Mode::Multiple);
  // Only the delay and the action are set here. FieldArrow starts the timer and resets it at each
  // arrow press, so presses at 0, 200 and 400 ms lead to one apply at about 850 ms.
  tmrApply.SetPeriod(450);
  tmrApply.Action = [this](fw::Timer&) { tmrApply_Action(); };
}

LayoutHelper::~LayoutHelper() = default;

// The handlers capture a plain this: a shared pointer kept in the window's own controls would hold
// the window alive through itself.
void LayoutHelper::bindHandlers() {
  chkNumbers()->OnAction = [this](ThemedCheckBox&) { chkNumbers_Action(); };
  chkNames()->OnAction = [this](ThemedCheckBox&) { chkNames_Action(); };
  chkPins()->OnAction = [this](ThemedCheckBox&) { chkPins_Action(); };
  popGrid()->OnChange = [this](ThemedPopupMenu&) { popGrid_Change(); };
  // One handler serves all four fields. FieldArrow is told which field was pressed and compares
  // its address to find out whether it is a width or height, which has a lower limit.
  for (auto f : {txtLeft(), txtTop(), txtWidth(), txtHeight()})
    f->OnKeyDown = [this](fw::TextField& field, const std::string& key) { return FieldArrow(field, key); };
  const std::pair<std::shared_ptr<ThemedButton>, void (LayoutHelper::*)()> buttons[] = {
      {btnApply(), &LayoutHelper::btnApply_Action},     {btnCenterH(), &LayoutHelper::btnCenterH_Action},
      {btnCenterV(), &LayoutHelper::btnCenterV_Action}, {btnCopy(), &LayoutHelper::btnCopy_Action},
      {btnShape(), &LayoutHelper::btnShape_Action},     {btnUndo(), &LayoutHelper::btnUndo_Action},
      {btnDoorDelete(), &LayoutHelper::btnDoorDelete_Action}, {btnRemove(), &LayoutHelper::btnRemove_Action},
      {btnClear(), &LayoutHelper::btnClear_Action},     {btnPinsNew(), &LayoutHelper::btnPinsNew_Action},
      {btnPinsFit(), &LayoutHelper::btnPinsFit_Action},
  };
  // The member pointer is copied into the lambda under its own name, because the table is local
  // and is gone by the time a button is pressed.
  for (auto& [button, action] : buttons) button->OnAction = [this, action = action](ThemedButton&) { (this->*action)(); };
  auto doors = lstDoors();
  // Single selection lets the change and key handlers work from one SelectedRowIndex.
  doors->SetSelectionType(fw::ListBox::Selection::Single);
  doors->OnChange = [this](fw::ListBox&) { lstDoors_Change(); };
  doors->OnCellBackgroundPaint = [this](fw::ListBox&, fw::Graphics& g, int64_t r, int64_t c) {
    return lstDoors_CellBackgroundPaint(g, r, c);
  };
  doors->OnCellTextPaint = [this](fw::ListBox&, fw::Graphics& g, int64_t r, int64_t c, int64_t, int64_t) {
    return lstDoors_CellTextPaint(g, r, c);
  };
  doors->OnCellClick = [this](fw::ListBox&, int64_t r, int64_t c, int64_t, int64_t) { return lstDoors_CellClick(r, c); };
  doors->OnKeyDown = [this](fw::ListBox&, const std::string& key) { return lstDoors_KeyDown(key); };
  doors->OnMouseMove = [this](fw::ListBox&, int64_t x, int64_t y) { lstDoors_MouseMove(x, y); };
  doors->OnMouseExit = [this](fw::ListBox&) { lstDoors_MouseExit(); };
  auto pins = lstPins();
  pins->OnCellBackgroundPaint = [this](fw::ListBox&, fw::Graphics& g, int64_t r, int64_t) {
    return lstPins_CellBackgroundPaint(g, r);
  };
  pins->OnCellTextPaint = [this](fw::ListBox&, fw::Graphics& g, int64_t r, int64_t, int64_t, int64_t) {
    return lstPins_CellTextPaint(g, r);
  };
}

// ---- the room it works on

std::shared_ptr<TheRoom> LayoutHelper::RoomNow() {
  // The caller gets shared ownership, so a room it is working on outlives a modal wait even if
  // another tab is shown meanwhile.
  auto w = MainIfOpen();
  if (!w || !w->currentroom || w->currentroom->error) return nullptr;
  return w->currentroom;
}

std::shared_ptr<DoorInfo> LayoutHelper::SelectedSpot(const TheRoom* room) {
  // Authoring is on only while the Operator menu, with its authoring item, is in the bar.
  const auto& view = RoomViewState::Shared();
  if (!room || !view.authoring) return nullptr;
  const int64_t i = view.authoringSpot;
  // The authoring selection is a position, not an id, so it is checked against the present list,
  // which may have become shorter.
  if (i < 0 || i >= int64_t(room->door.size())) return nullptr;
  return room->door[size_t(i)];
}

std::shared_ptr<DoorInfo> LayoutHelper::SpotAt(const TheRoom* room, int64_t x, int64_t y) {
  if (!room) return nullptr;
  std::shared_ptr<DoorInfo> found;
  // Walking from the end with a strict comparison lets the later spot win a tie. With layers 0, 1
  // and 1 at positions 0, 1 and 2, all holding the point, position 2 is found first, position 1
  // does not exceed it and position 0 is lower, so position 2 is returned.
  for (size_t i = room->door.size(); i-- > 0;) {
    const auto& d = room->door[i];
    if (!d || !d->IsWithin(x, y)) continue;
    if (!found || d->drawlayer > found->drawlayer) found = d;
  }
  return found;
}

// Empty entries are skipped but still counted, so the result is a true position in the room's
// list; -1 stands for no room or no such spot.
int64_t LayoutHelper::DoorIndexOf(const TheRoom* room, int64_t spotId) {
  if (!room) return -1;
  for (size_t i = 0; i < room->door.size(); ++i)
    if (room->door[i] && room->door[i]->id == spotId) return int64_t(i);
  return -1;
}

// ---- opening and closing

void LayoutHelper::Event_Open() {
  // Set first, because LayoutHelperHold, called further down for the authoring windows, does
  // nothing while this is empty.
  Globals::LayoutHelperWin = std::static_pointer_cast<LayoutHelper>(shared_from_this());
  try {
    Theme::Apply(this);
  } catch (...) {
    // The window opens unthemed.
  }
  // The labels are coloured by hand, and this happens whether or not the theme could be applied
  // above.
  const fw::Color text = Theme::GetColor("text_primary");
  for (const auto& c : Controls())
    if (auto l = std::dynamic_pointer_cast<fw::Label>(c)) l->SetTextColor(text);
  for (auto list : {lstDoors(), lstPins()}) Theme::AttachScrollSkin(list.get(), true, false);
  SetTitle(Strings::layoutTitle());
  auto main = MainIfOpen();
  // The default place is 24 pixels inside the main window's right edge: with main at 100 and 1200
  // wide, 100 + 1200 - 640 - 24 = 636. A narrow main window could push this below 0, so it is held
  // there. It is set before the saved position is loaded, so that a saved one can replace it.
  if (main) Move(std::max<int64_t>(0, main->Left() + main->Width() - Width() - 24), main->Top() + 90);
  auto at = placed(*this);
  Pref::loadwindowposition(at, Pref::layoutHelperXY);
  auto& view = RoomViewState::Shared();
  // Authoring is switched on only if it was off and the operator may use it. The flag records what
  // isAuthoring says afterwards, not the request, so closing does not undo a switch that never
  // took effect.
  if (main && !main->isAuthoring() && MenuState::Item("OptionsOperator") && view.operatorOn) {
    main->AuthorModeSet(true);
    mAuthorByUs = main->isAuthoring();
  }
  // The preference holds two bits, 1 for numbers and 2 for names: a value of 2 shows names only
  // and 3 shows both.
  Globals::LayoutShowNumbers = (Pref::layoutHelperLabels & 1) != 0;
  Globals::LayoutShowNames = (Pref::layoutHelperLabels & 2) != 0;
  chkNumbers()->SetValue(Globals::LayoutShowNumbers);
  chkNames()->SetValue(Globals::LayoutShowNames);
  popGrid_Open();
  // Authoring windows that were open before the helper are given it as their owner here, so they
  // stay above it.
  if (auto* app = fw::Application::Current())
    for (int64_t i = app->WindowCount() - 1; i >= 0; --i)
      if (auto a = std::dynamic_pointer_cast<author>(app->WindowAt(i)); a && !a->IsClosed())
        Globals::LayoutHelperHold(a.get());
  // No real count of pins is -1, so the first comparison with it sees a change.
  mPinCount = -1;
  // The selection section has shown nothing yet: the first refresh writes it, also when
  // no spot is chosen (an empty key), which no box key can match.
  mLastBox.assign(1, '\n');
  UpdateInfo();
  fw::Window::Event_Open();
}

void LayoutHelper::Event_Close() {
  // Both timers stop before anything is taken down, so neither runs on a closing window. An arrow
  // edit still waiting for tmrApply is dropped, not applied.
  tmrPoll.SetRunMode(fw::Timer::Mode::Off);
  tmrApply.SetRunMode(fw::Timer::Mode::Off);
  auto at = placed(*this);
  Pref::savewindowposition(at, Pref::layoutHelperXY);
  // Pin mode and the pins go before the repaint further down, which then draws the room without
  // them.
  Globals::LayoutPinMode = false;
  Globals::LayoutClearPins();
  // This has to come before the base class closes the window, since LayoutHelperRelease returns at
  // once for a helper without a handle.
  Globals::LayoutHelperRelease(this);
  // The global is cleared only if it still names this window, so closing one helper cannot forget
  // another.
  if (Globals::LayoutHelperWin.get() == this) Globals::LayoutHelperWin.reset();
  auto main = MainIfOpen();
  if (!Globals::MainClosed && main) {
    // Authoring the operator had switched on before the helper opened is left on.
    if (mAuthorByUs && main->isAuthoring()) main->AuthorModeSet(false);
    auto room = main->currentroom;
    // The cross-hair gives way to the cursor the room's scripts chose, or the arrow.
    auto script = room ? MainTabsHooks::Get().ScriptCursor(*room) : nullptr;
    main->SetBGcursor(script ? script : fw::MouseCursor::StandardArrow());
    // A room with an error still gets its cursor back but is not repainted.
    if (room && !room->error) room->LayoutRepaintAll();
  }
  fw::Window::Event_Close();
}

bool LayoutHelper::Event_KeyDown(const std::string& key) { return Globals::DialogKey(this, key); }

// ---- the one window

namespace Globals {

void LayoutHelperShow() {
  if (auto open = LayoutHelperWin) {
    open->Show();
    return;
  }
  auto w = std::make_shared<LayoutHelper>();
  w->Show();
  // A window that closed again while being shown is not stored, since the next call would then try
  // to bring a closed window forward instead of making a new one.
  if (!w->IsClosed()) LayoutHelperWin = w;
}

void LayoutHelperHold(fw::Window* window) {
  auto helper = LayoutHelperWin;
  if (!window || !helper || window == helper.get() || MainClosed) return;
  // Ownership is set between native windows, so both must already have a handle; a window passed
  // in before it has one is left as it is.
  if (!window->Handle() || !helper->Handle()) return;
  // A window already owned by the helper is left alone, so repeated calls change nothing.
  if (window->Owner() == helper.get()) return;
  window->SetOwner(helper.get());
}

void LayoutHelperRelease(fw::Window* helper) {
  // The helper is passed in and the global is not consulted, so the result does not depend on
  // whether LayoutHelperWin has been cleared yet.
  if (!helper || !helper->Handle()) return;
  // A null main window is a valid outcome: the windows below then end up with no owner instead of
  // keeping one that is closing.
  auto main = MainClosed ? nullptr : MainIfOpen();
  auto* app = fw::Application::Current();
  if (!app) return;
  for (int64_t i = app->WindowCount() - 1; i >= 0; --i) {
    auto w = app->WindowAt(i);
    if (!w || w.get() == helper || !w->Handle()) continue;
    // Only windows owned by this helper are moved; those with another owner, or none, keep what
    // they have.
    if (w->Owner() == helper) w->SetOwner(main.get());
  }
}

}  // namespace Globals
