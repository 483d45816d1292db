// The animated editor's single instance, its open, activation, keys, close and Cancel, and
// its re-theming.
#include "core/GlobalsHelpers.h"
#include "platform/gui/Application.h"
#include "platform/gui/Label.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/TextArea.h"
#include "ui/Theme.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedPopupMenu.h"
#include "platform/loop/Loop.h"
#include "windows/animedit/PropEditorAdvanced.h"
#include "windows/bag/BagPanel.h"

namespace {
// The slot is a strong reference, so a closed editor stays in memory until Instance puts a new one
// in its place.
std::shared_ptr<PropEditorAdvanced>& slot() {
  static std::shared_ptr<PropEditorAdvanced> instance;
  return instance;
}
}  // namespace

std::shared_ptr<PropEditorAdvanced> PropEditorAdvanced::Instance() {
  auto& s = slot();
  if (!s || s->IsClosed()) {
    // The slot is filled before Show, so code that runs while the window opens already finds it
    // through IfOpen.
    s = std::make_shared<PropEditorAdvanced>();
    s->Show();
  }
  return s;
}

std::shared_ptr<PropEditorAdvanced> PropEditorAdvanced::IfOpen() {
  auto& s = slot();
  return s && !s->IsClosed() ? s : nullptr;
}

PropEditorAdvanced::PropEditorAdvanced() : fw::Window(Kind::Floating, Placement::OverParent, 580, 590) {
  view = this;
  _Layout();
  CreateControls();
}

PropEditorAdvanced::~PropEditorAdvanced() { view = nullptr; }

// shared_from_this needs a shared_ptr owner, so a Hold cannot be made inside the constructor.
PropEditorAdvanced::Hold::Hold(PropEditorAdvanced& w) : window(w.shared_from_this()) {}

PropEditorAdvanced::Hold::~Hold() {
  // The reference moves into a callback for a later turn of the loop, so a handler that calls
  // Close, as btnOK_Action does, does not lose the window while it is still on the stack.
  fw::CallLater(0, [w = std::move(window)] {});
}

PropEditorAdvanced::Panes& PropEditorAdvanced::PaneOpeners() {
  static Panes panes;
  return panes;
}

void PropEditorAdvanced::Event_Open() {
  Globals::flipcancelbuttonwithokbutton(*btnOK(), *btnCancel());
  BagPanel::EditorOpened();
  chkFreeMoveBase()->SetValue(false);
  ctl.chkFreeMoveBase = false;
  // A leftover offset would make TakeFrames apply zoom and pan, so each opening starts at zero.
  mBaseOffsetX = mBaseOffsetY = 0;
  isDraggingBase = false;
  auto fonts = popOvFont();
  // Rows are cleared first so that a second filling cannot double them.
  fonts->DeleteAllRows();
  for (const auto& name : ctl.popOvFontRows) fonts->AddRow(name);
  fonts->SetListIndex(0);
  ctl.popOvFontIndex = 0;
  try {
    Theme::Apply(this);
  } catch (...) {
    // The window opens unthemed.
  }
  Theme::AttachScrollSkin(lstOverlays().get(), true, false);
  Theme::AttachScrollSkin(txtOverlayText().get(), true, false);
  Theme::AttachFrame(txtOverlayText().get());
  BagPanel::KeepAboveBag(this);
  fw::Window::Event_Open();
}

void PropEditorAdvanced::Event_Activate() {
  BagPanel::KeepAboveBag(this);
  fw::Window::Event_Activate();
}

bool PropEditorAdvanced::Event_KeyDown(const std::string& key) { return Globals::DialogKey(this, key); }

// A tracking run lets the loop run; the close waits for its end, and a quit is asked again
// then rather than dropped.
bool PropEditorAdvanced::Event_CancelClose(bool appQuitting) {
  // Returning true refuses the close. A busy editor refuses every close, a tracking run only a
  // quit; MayClose is asked after both.
  if (mBusy > 0 || (appQuitting && trackingRun)) {
    if (appQuitting) mQuitWhenIdle = true;
    return true;
  }
  if (!MayClose()) return true;
  return fw::Window::Event_CancelClose(appQuitting);
}

void PropEditorAdvanced::Event_Close() {
  mAnimTimer.SetRunMode(fw::Timer::Mode::Off);
  windowClosed = true;
  BagPanel::EditorClosed();
  auto& panes = PaneOpeners();
  // Each of the pane callbacks may be unset, so it is tested before it is called.
  if (panes.EditPanelOpen && panes.EditPanelOpen() && panes.CloseEditPanel) panes.CloseEditPanel(*this);
  if (panes.PaintOpen && panes.PaintOpen()) {
    if (panes.ClosePaint) panes.ClosePaint(*this);
    else if (panes.HidePaint) panes.HidePaint(*this);  // told apart by windowClosed
  }
  fw::Window::Event_Close();
}

void PropEditorAdvanced::btnCancel_Action() {
  // If the close is then refused, playback stays stopped.
  mAnimTimer.SetRunMode(fw::Timer::Mode::Off);
  Close();
}

void PropEditorAdvanced::ApplyTheme() {
  // Without the table's controls there is nothing to theme, and the accessors below would have
  // nothing to return.
  if (!ControlByName("chkFitToDuration")) return;
  // With the box ticked the whole video is used, so the segment's labels take the disabled look.
  const bool on = chkFitToDuration()->Value();
  Theme::SetLabelEnabledLook(lblVideoSeg().get(), !on);
  Theme::SetLabelEnabledLook(lblVideoSegVal().get(), !on);
}
