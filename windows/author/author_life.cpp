// The window's life: opening (owner, saved place, theme, page height, picture list),
// the close request on the script page, closing (saved place, menu marks, the room's edit
// pause), resizing, the two OK buttons back to the spot page, Find and the theme step.
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "mainwindow/menus/MenuState.h"
#include "platform/gui/Label.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/TextField.h"
#include "room/TheRoom.h"
#include "ui/Theme.h"
#include "ui/ThemedCheckBox.h"
#include "ui/controls/SuperTextArea.h"
#include "ui/controls/TexAreaSearch.h"
#include "windows/author/author.h"
#include "windows/layouthelper/LayoutHelper.h"

namespace {
// Holds an object from the first call on, and Install() puts a plain RoomKeyHooks in place of
// null, so Current() may dereference it without a check.
std::shared_ptr<RoomKeyHooks>& keyHooks() {
  static std::shared_ptr<RoomKeyHooks> hooks = std::make_shared<RoomKeyHooks>();
  return hooks;
}
// shared_from_this() needs a window already owned by a shared pointer, so this can't be used from
// the constructor.
Pref::FrameworkWindow placed(fw::Window& w) { return Pref::FrameworkWindow(w.shared_from_this()); }
}  // namespace

// The reference is good until the next Install(), which may destroy the object; fetch it anew for
// each use.
RoomKeyHooks& RoomKeyHooks::Current() { return *keyHooks(); }
void RoomKeyHooks::Install(std::shared_ptr<RoomKeyHooks> hooks) {
  keyHooks() = hooks ? std::move(hooks) : std::make_shared<RoomKeyHooks>();
}

void author::Event_Open() {
  Globals::MakeOwnedByMain(std::static_pointer_cast<fw::Window>(shared_from_this()));
  Globals::LayoutHelperHold(this);
  auto at = placed(*this);
  Pref::loadwindowposition(at, Pref::authorWindow);
  sizeAskedW = sizeAskedH = 0;
  if (MenuState::Item("OperatorDoorInfo")) MenuState::SetChecked("OperatorRoomInfo", true);
  SetMenuBar(nullptr);
  try {
    // Exceptions are caught around this call alone, so that the picture list and the script's
    // scroll bars are still set up below.
    Theme::Apply(this);
  } catch (...) {
    // The window opens unthemed.
  }
  LinuxApplyPageHeight();
  SetupPicList();
  Theme::AttachScrollSkin(EditField1().get(), true, false);
  Theme::AttachScrollSkin(EditField1().get(), false, false);
  Theme::AttachFrame(EditField1().get());
  fw::Window::Event_Open();
}

void author::Event_Activate() {
  // Kept above an open layout helper, which would otherwise cover it.
  Globals::LayoutHelperHold(this);
  fw::Window::Event_Activate();
}

// True refuses the close. On the script page the first request leads back to page 0 and a second
// one closes the window; when the application quits, the window doesn't hold it up.
bool author::Event_CancelClose(bool appQuitting) {
  if (appQuitting || PagePanel1()->Value() != 3) return false;
  auto at = placed(*this);
  // Saved before the page changes, because PagePanel1_Change() moves the window to the place kept
  // for the form.
  Pref::savewindowposition(at, Pref::authorScriptEditor);
  PagePanel1()->SetValue(0);
  Refresh();
  return true;
}

void author::Event_Close() {
  auto at = placed(*this);
  const int64_t page = PagePanel1()->Value();
  // The script page has a saved place of its own. The pictures page saves none, so its larger size
  // doesn't become that of the form pages.
  if (page == 3) Pref::savewindowposition(at, Pref::authorScriptEditor);
  else if (page != 2) Pref::savewindowposition(at, Pref::authorWindow);
  if (MenuState::Item("OperatorDoorInfo")) {
    MenuState::SetChecked("OperatorDoorInfo", false);
    MenuState::SetChecked("OperatorRoomInfo", false);
  }
  if (parentroom) parentroom->SetEditModePaused(false);
  fw::Window::Event_Close();
}

void author::Event_Resizing() {
  if (PagePanel1()->Value() == 2) LayoutPicPage();
  fw::Window::Event_Resizing();
}

void author::Event_Resized() {
  // The resize has come through, so the size noted by ResizeTo() is no longer awaited.
  sizeAskedW = sizeAskedH = 0;
  const int64_t page = PagePanel1()->Value();
  if (page == 2) LayoutPicPage();
  // The script's lines shown from their first character again.
  if (page == 3) EditField1()->SetScrollPositionX(0);
  fw::Window::Event_Resized();
}

bool author::Event_KeyDown(const std::string&) { return false; }

void author::savebutton_Action() {
  PagePanel1()->SetValue(0);
  Refresh();
}

void author::BevelButton6_Action() {
  auto at = placed(*this);
  // The place is stored first, as both the restore and the page change alter it. A maximized
  // window is restored before page 0 sets its fixed width of 300.
  Pref::savewindowposition(at, Pref::authorScriptEditor);
  if (IsMaximized()) Restore();
  PagePanel1()->SetValue(0);
  Refresh();
}

bool author::_EditFind_Action() {
  auto& field = TexAreaSearch1()->search();
  // Focus first, then the old search text selected, so that typing replaces it.
  field.SetFocus();
  field.SelectAll();
  return true;
}

void author::ApplyTheme() {
  const fw::Color text = Theme::GetColor("text_primary");
  for (const char* name : {"StaticText1", "StaticText2", "StaticText3", "StaticText4", "StaticText5", "StaticText6",
                           "StaticText7", "StaticText8", "StaticText9", "StaticText10", "StaticText11", "GroupBox1",
                           "GroupBox3", "lblLooseHdr"})
    if (auto l = ControlAs<fw::Label>(name)) l->SetTextColor(text);
  // These two labels are left out of the list above because their look depends on a check box:
  // lblFreezeRank follows chkFrozen, lblDropRank follows CheckBox8.
  if (auto l = lblFreezeRank()) Theme::SetLabelEnabledLook(l.get(), chkFrozen()->Value());
  if (auto l = lblDropRank()) Theme::SetLabelEnabledLook(l.get(), CheckBox(8)->Value());
  if (auto bar = TexAreaSearch1()) bar->ApplyTheme();
}
